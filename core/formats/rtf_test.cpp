// The RTF reader and writer through TranslateMem, on the formats' fixture
// dictionary. Every output is checked for balanced braces.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/rtf_test_support.h"
#include "core/frame/testing/loaded_core.h"
#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

using harness::LoadedCore;
using rtf_testing::BracesBalance;
using rtf_testing::R;

// Runs whole RTF documents through the loaded core and looks for fragments of the expected output,
// so reader, translation and writer are tested together. A test opens the core with its options,
// wraps a body with Doc (or builds a full document when the header or the ending matters) and
// passes it to Translate, which also checks the braces. Most tests then walk a table of cases on
// one opened core, so state left by one document would show in the next. The file and clipboard
// tests call their own entry points instead. SetUp records the number of global memory blocks and
// TearDown compares it, so a block that a test or a job leaves behind fails that test.
class RtfTest : public ::testing::Test {
 protected:
  // The block count is taken after the library is loaded but before a test calls Open, so whatever
  // Open or a job still holds at TearDown counts as a leak. A failed ASSERT here makes gtest skip
  // the test body.
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    rtf_format_ = platform::RegisterClipboardFormat("Rich Text Format");
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  // Returns the core's result code, which the tests require to be 0. Options and alternatives are
  // fixed at opening, so a test that varies them opens the core again for each case.
  int32_t Open(int32_t options = 0, uint8_t alternatives = 0) {
    return core_.Open("testdata/formats/rtf_", 0, alternatives, options);
  }

  // Translates `rtf` (bytes; a zero is appended) as a memory job; the
  // output up to its zero, or "<result N>".
  std::string Translate(const std::string& rtf) {
    std::string text;
    int32_t result = rtf_testing::TranslateDocument(core_, rtf_format_, rtf, &text);
    // A failed job comes back as readable text instead of stopping the test: the caller's search
    // for expected text then fails and prints the code. The brace check is skipped because there
    // is no output.
    if (result != 0) return "<result " + std::to_string(result) + ">";
    std::string why;
    EXPECT_TRUE(BracesBalance(text, &why)) << why << " in: " << text;
    return text;
  }

  LoadedCore core_;
  uint32_t rtf_format_ = 0;
  size_t blocks_before_ = 0;
};

// The root group is left open on purpose: Doc closes it, and tests of cut-off input leave it so.
// The last blank only ends \plain, so a body starts right after it and its own first blank counts
// as text. Font 0 has charset 0 and font 1 charset 204, which lets a body switch between Western
// and Cyrillic bytes with \f1.
const char kHead[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fcharset204 Times New Roman;}}\n\\pard\\plain ";

// Adds exactly the one brace that kHead owes, so a body must close its own groups.
std::string Doc(const std::string& body) { return std::string(kHead) + body + "}"; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts matches that do not overlap, because the search goes on behind each match. `part` must
// not be empty: the position would then never advance.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(RtfTest, HeaderIsRewrittenForRussian) {
  ASSERT_EQ(Open(), 0);
  std::string out = Translate(Doc("The cat is here.\\par"));
  // rfind with position 0 can match only at the very start, so this is a "starts with" test:
  // nothing may come before the rewritten header or between its control words.
  EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg1251\\uc1 \\deff0\\deflang1049\\deflangfe1049 {\\fonttbl", 0), 0u)
      << out;
  EXPECT_FALSE(Contains(out, "ansicpg1252")) << out;
  EXPECT_TRUE(Contains(out, "{\\f0\\fswiss\\fcharset204 Arial;}")) << out;
  // "The" leaves no word of its own but passes its capital to the noun. "is" has no translation
  // here, so it stays English in a group that marks it as language 1033.
  EXPECT_TRUE(Contains(out, "\\pard\\plain " + R("Кот") + " {\\lang1033\\langnp1033 is} " + R("здесь") + ".\\par}"))
      << out;
}

TEST_F(RtfTest, DocumentCases) {
  ASSERT_EQ(Open(), 0);
  // `present` and `absent` work as a pair: `absent` catches text that was translated though it
  // should have been copied (the Russian for "dog" from hidden text), or left in English though it
  // should have been translated.
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The same string goes into the input and the expected output, so a single changed byte fails
  // the case.
  const std::string picture = "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0000000d49484452}";
  const Case cases[] = {
      {"English language ids become Russian, others stay",
       "{\\lang2057 The cat.}{\\lang1036 Le chat.}",
       {"{\\lang1049 " + R("Кот") + ".}", "{\\lang1036 "}, {"lang2057"}},
      {"a \\u character drops its fallback", "\\uc1\\u1078\\'3f cat.", {R("Ж") + " " + R("кот")}, {"\\'3f", "?"}},
      {"a generator and a picture pass byte for byte", "{\\*\\generator Foo 1.0;}" + picture + "cat.",
       {"{\\*\\generator Foo 1.0;}" + picture + R("Кот") + "."}, {}},
      {"hidden text is copied untranslated", "The cat{\\v the dog} is here.", {"{\\v the dog}", R("здесь")}, {R("пес")}},
      {"text after \\v up to \\v0 is copied", "cat \\v dog\\v0  here.", {"\\v dog\\v0 ", R("Здесь")}, {R("пес")}},
      {"a footnote is translated in place", "The cat{\\footnote The dog.} is here.",
       {R("Кот") + "{\\footnote " + R("Пес") + ".} {\\lang1033\\langnp1033 is} " + R("здесь") + "."}, {}},
      {"an ignorable footnote is translated too", "The cat{\\*\\footnote The dog.} is here.",
       {R("Кот") + "{\\*\\footnote " + R("Пес") + ".}"}, {"dog"}},
      {"two footnotes in one sentence", "The cat{\\footnote dog.} is{\\footnote well.} here.",
       {R("Кот") + "{\\footnote " + R("Пес") + ".}", "{\\footnote " + R("Хорошо") + ".} " + R("здесь") + "."}, {"dog", "well"}},
      {"quotes and dashes come back", "\\ldblquote cat\\rdblquote  \\emdash  dog.",
       {"\\ldblquote " + R("Кот") + "\\rdblquote ", "\\emdash ", R("пес")}, {}},
      {"a single quote pair", "\\lquote cat\\rquote  dog.", {"\\lquote " + R("Кот") + "\\rquote "}, {}},
      {"a lone hyphen stays a hyphen", "cat - dog.", {R("Кот") + " - " + R("пес")}, {std::string(1, '\0')}},
      {"raw dash bytes are escaped", "cat \\'96 dog \\'97 here.", {" \\'96 ", " \\'97 "}, {}},
      {"bookmark names are never translated", "{\\bkmkstart cat}dog{\\bkmkend cat}.",
       {"{\\bkmkstart cat}" + R("Пес") + "{\\bkmkend cat}"}, {}},
      {"unstarred userprops is copied whole", "{\\userprops {\\propname cat}}dog.", {"{\\userprops {\\propname cat}}"}, {}},
      {"a word with a brace keeps it escaped", "a\\{b.", {"a\\{b"}, {}},
      {"\\line keeps the words apart", "cat\\line dog.", {R("Кот") + "\\line " + R("пес")}, {}},
      {"nested cells and rows part the words",
       "cat\\nestcell dog\\nestcell{\\*\\nesttableprops\\nestrow}here\\cell",
       {R("Кот") + "\\nestcell " + R("Пес") + "\\nestcell", R("Здесь") + "\\cell"}, {"catdog"}},
      {"page and column breaks part the words", "cat\\page dog\\column here.",
       {R("Кот") + "\\page " + R("Пес") + "\\column " + R("Здесь")}, {}},
      {"soft breaks and typographic spaces part the words", "cat\\softline dog\\emspace here.",
       {R("Кот") + "\\softline " + R("пес") + "\\emspace " + R("здесь")}, {}},
      {"a non-breaking space parts words and stays", "cat\\~dog.", {R("Кот") + "\\~" + R("пес")}, {}},
      {"runs of hyphens stay whole", "cat -- dog ------ here.",
       {R("Кот") + " -- " + R("пес") + " ------ " + R("здесь")}, {}},
      {"the stylesheet's languages become Russian",
       "{\\stylesheet{\\s0\\lang1033\\langfe1033 Normal;}{\\s1\\lang1036 Titre;}}cat.",
       {"{\\stylesheet{\\s0\\lang1049\\langfe1049 Normal;}{\\s1\\lang1036 Titre;}}"}, {"lang1033"}},
      {"untranslated words keep their case", "cat iPhone H2O OpenSSH dog.", {"iPhone", "H2O", "OpenSSH", R("пес")},
       {"iphone", "H2o", "Openssh"}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the trace adds the
  // case name to each message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = Translate(Doc(c.body));
    for (const std::string& p : c.present) EXPECT_TRUE(Contains(out, p)) << "missing " << p << " in " << out;
    for (const std::string& a : c.absent) EXPECT_FALSE(Contains(out, a)) << "unexpected " << a << " in " << out;
  }
}

TEST_F(RtfTest, AlternativesStyles) {
  // The three translations of "bank" in dictionary order: the first stands in the text, and the
  // style decides how the others are attached.
  const std::string r1 = R("берег");
  const std::string r2 = R("банк");
  const std::string r3 = R("вал");
  struct Case {
    int32_t style;
    std::string expected;
  };
  // Style 0 shows the other variants in brackets; style 1 puts them in hidden text behind a star.
  // Styles 2 and 3 list all three, the first one again included, in a MACROBUTTON field and in
  // hidden text.
  const Case cases[] = {
      {0, r1 + "[" + r2 + "|" + r3 + "]"},
      {1, r1 + "*{\\v " + r2 + "|" + r3 + "}"},
      {2, r1 + "{\\field{\\fldinst  MACROBUTTON TrVar{\\v " + r1 + "|" + r2 + "|" + r3 + "} *}}"},
      {3, r1 + "*{\\v " + r1 + "|" + r2 + "|" + r3 + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(Open(c.style, 1), 0);
    std::string out = Translate(Doc("cat bank."));
    // The blank before and the full stop after pin both ends of the fragment, so style 1 output
    // cannot pass for style 3 or the reverse.
    EXPECT_TRUE(Contains(out, " " + c.expected + ".")) << out;
  }
}

TEST_F(RtfTest, UntranslatedWordMarks) {
  struct Case {
    int32_t options;
    std::string expected;
  };
  // 0x100 and 0x200 are not independent flags: together, as 0x300, they select italics, not
  // underline plus strikeout. 0x10 drops the language group as well, leaving the bare word.
  const Case cases[] = {
      {0, " {\\lang1033\\langnp1033 is} "},
      {0x100, " {\\lang1033\\langnp1033 {\\uld is}} "},
      {0x200, " {\\lang1033\\langnp1033 {\\strike is}} "},
      {0x300, " {\\lang1033\\langnp1033 {\\i is}} "},
      {0x10, " is "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(Open(c.options), 0);
    std::string out = Translate(Doc("cat is here."));
    EXPECT_TRUE(Contains(out, c.expected)) << out;
  }
}

TEST_F(RtfTest, ElevenDestinationsInOneSentence) {
  ASSERT_EQ(Open(), 0);
  std::string body = "The cat";
  // The footnotes follow one another without a sentence end, so all eleven belong to the one
  // sentence around them.
  for (int i = 0; i < 11; ++i) body += "{\\footnote dog}";
  body += " is here.";
  std::string out = Translate(Doc(body));
  // Ten destinations are translated out of line; the eleventh is copied as it stands. 10 + 1 = 11
  // shows that none is lost or written twice.
  EXPECT_EQ(Count(out, "{\\footnote " + R("Пес") + "}"), 10u) << out;
  EXPECT_EQ(Count(out, "{\\footnote dog}"), 1u) << out;
  // The untranslated footnote is the last one, still in its place before "is", and the sentence
  // after it is translated as usual.
  EXPECT_TRUE(Contains(out, "{\\footnote dog} {\\lang1033\\langnp1033 is} " + R("здесь") + ".")) << out;
}

TEST_F(RtfTest, CharactersOutsideCp1251SurviveInTheirWords) {
  ASSERT_EQ(Open(), 0);
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  const Case cases[] = {
      {"an accented letter stays inside its word", "Z\\u252\\'fcrich.", "Z\\u252 ?rich"},
      {"a bullet", "cat \\u8226\\'95 dog.", " \\'95 "},
      {"the euro sign", "cat \\u8364? dog.", " \\'88 "},
      {"a CJK character", "cat \\u28450? dog.", "{\\uc1\\u28450 ?}"},
      {"a value above 32767 is written negative", "cat \\u65281? dog.", "{\\uc1\\u-255 ?}"},
      {"a negative value reads as its unit", "cat \\u-255? dog.", "{\\uc1\\u-255 ?}"},
      {"a Western byte is read in cp1252", "caf\\'e9 cat.", "caf\\u233 ?"},
      {"Cyrillic under a charset-204 font stays Cyrillic", "cat {\\f1 \\'e6} dog.", " {\\f1 " + R("ж") + "}"},
      {"\\u0 keeps the rest", "cat \\u0?here dog.", R("пес")},
      {"\\u26 keeps the rest", "cat \\u26?here dog.", R("пес")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = Translate(Doc(c.body));
    EXPECT_TRUE(Contains(out, c.expected)) << out;
  }
}

TEST_F(RtfTest, GroupsStayBalanced) {
  ASSERT_EQ(Open(), 0);
  // Holds a whole document, not a body, because some cases are cut off before the root group
  // closes or bring their own font table.
  struct Case {
    const char* name;
    std::string rtf;
    std::string expected;
  };
  // 5000 groups are opened and none is closed. With the root group the output owes 5001 braces,
  // which Translate's balance check verifies.
  std::string deep = std::string(kHead);
  for (int i = 0; i < 5000; ++i) deep += "{\\uc3";
  deep += " cat";
  std::string many_hidden = std::string(kHead);
  for (int i = 0; i < 50000; ++i) many_hidden += "{\\v x}";
  many_hidden += " cat.}";
  // The text uses font 5999, the last of 6000 entries, so the table must be read to its end
  // without losing the text behind it.
  std::string many_fonts = "{\\rtf1\\ansi{\\fonttbl";
  for (int i = 0; i < 6000; ++i) many_fonts += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset0 Arial;}";
  many_fonts += "}\\f5999 cat.}";
  const Case cases[] = {
      {"input cut off inside groups gets its braces", std::string(kHead) + "{\\b The cat", "{\\b " + R("Кот") + "}}"},
      {"fallback skipping stops at a group end", Doc("cat {\\uc2\\u1078} dog."), " {\\uc2 " + R("ж") + "} " + R("пес")},
      {"binary data is skipped by its length", Doc("cat {\\pict\\bin4 }{{\\'} dog."), "{\\pict\\bin4 }{{\\'}"},
      {"binary data outside a picture", Doc("cat \\bin3 {}} dog."), "\\bin3 {}}"},
      {"hostile depth", deep, R("Кот")},
      {"many fonts", many_fonts, R("Кот")},
      {"many hidden groups in a row", many_hidden, "{\\v x}{\\v x} " + R("Кот")},
      {"huge parameters", Doc("\\fs99999999999999999999 \\u99999999999 \\uc99999999999 cat."), "cat."},
      {"a very long control word", Doc("\\" + std::string(100000, 'x') + " cat."), R("от") + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = Translate(c.rtf);
    // Prints only the first and last 1000 characters, since an output can run to hundreds of
    // kilobytes: 50000 hidden groups of 6 bytes are 300000 bytes.
    EXPECT_TRUE(Contains(out, c.expected)) << out.substr(0, 1000) << " ... " << out.substr(out.size() > 1000 ? out.size() - 1000 : 0);
  }
}

TEST_F(RtfTest, TextInFontsTheCoreCannotTranslateIsCarriedByteForByte) {
  ASSERT_EQ(Open(), 0);
  // A table of its own is needed because kHead has only charsets 0 and 204; here fonts 1 to 3 have
  // charsets 2, 161 and 128.
  const std::string head =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\ftech\\fcharset2 Symbol;}"
      "{\\f2\\froman\\fcharset161 Times New Roman Greek;}{\\f3\\fnil\\fcharset128 MS Mincho;}}\n\\pard ";
  const struct {
    const char* name;
    std::string body;
    std::string carried;
  } cases[] = {
      // A blank before carried text stays where it stood, before the group.
      {"a symbol letter", "The cat {\\f1 a} is here.\\par", " {\\f1 a}"},
      {"a symbol byte", "cat {\\f1 \\'b3} dog.\\par", " {\\f1 \\'b3}"},
      {"a symbol inside a word", "H{\\f1 \\'b3}2 cat.\\par", "{\\f1 \\'b3}"},
      {"Greek words", "cat {\\f2 \\'e1\\'e2 \\'e3} dog.\\par", " {\\f2 \\'e1\\'e2 \\'e3}"},
      {"a Unicode character and its fallback", "cat {\\f3 \\u26085\\'93\\'fa} dog.\\par",
       " {\\f3 \\u26085\\'93\\'fa}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = Translate(head + c.body + "}");
    EXPECT_TRUE(Contains(out, c.carried)) << out;
    // The noun opens the sentence in some cases and follows other text in others, so either letter
    // case is accepted. The check proves that carrying foreign text does not stop translation
    // around it.
    EXPECT_TRUE(Contains(out, R("кот")) || Contains(out, R("Кот"))) << out;
  }
}

TEST_F(RtfTest, FontTablesAreRewrittenWithBalancedBraces) {
  ASSERT_EQ(Open(), 0);
  struct Case {
    const char* name;
    std::string table;
    std::vector<std::string> present;
  };
  // Charset 0 becomes 204 and the family helps choose the face: Foo under \froman turns into Times
  // New Roman, Helv under \fswiss into Arial. Nested groups such as \panose and \falt must come
  // through unchanged, with the semicolon after them still in place.
  const Case cases[] = {
      {"panose and falt groups",
       "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}}",
       {"{\\f0\\froman\\fprq2\\fcharset204{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}"}},
      {"an fname group", "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helv{\\*\\fname Helvetica;};}}",
       {"{\\f0\\fswiss\\fcharset204 Arial{\\*\\fname Helvetica;};}"}},
      {"entries without braces", "{\\fonttbl\\f0\\fswiss\\fcharset0 Arial;\\f1\\froman\\fcharset0 Foo;}",
       {"{\\fonttbl\\f0\\fswiss\\fcharset204 Arial;\\f1\\froman\\fcharset204 Times New Roman;}"}},
      {"a long face name is searched whole",
       "{\\fonttbl{\\f0\\fswiss\\fcharset0 A Very Long Face Name That Goes On And On And On And On;}}",
       {"{\\f0\\fswiss\\fcharset204 Arial;}"}},
      {"a symbol font keeps its face and charset", "{\\fonttbl{\\f0\\ftech\\fcharset2 Symbol;}}",
       {"{\\f0\\ftech\\fcharset2 Symbol;}"}},
      {"a Cyr face", "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier CE;}}", {"{\\f0\\fmodern\\fcharset204 Courier New;}"}},
      {"Greek and Japanese fonts keep their face and charset",
       "{\\fonttbl{\\f0\\froman\\fcharset161 Times New Roman Greek;}{\\f1\\fnil\\fcharset128 MS Mincho;}}",
       {"{\\f0\\froman\\fcharset161 Times New Roman Greek;}{\\f1\\fnil\\fcharset128 MS Mincho;}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = Translate("{\\rtf1\\ansi" + c.table + "\\pard cat.}");
    for (const std::string& p : c.present) EXPECT_TRUE(Contains(out, p)) << "missing " << p << " in " << out;
  }
}

TEST_F(RtfTest, ABigPictureCrossesBufferRefills) {
  ASSERT_EQ(Open(), 0);
  // `lead` is the offset at which the picture's group opens. Around 10240 this puts the boundary
  // at different points: with 10235 it falls after "{\pic", with 10239 right after the brace, and
  // with 10240 just before it.
  for (size_t lead : {10230u, 10235u, 10239u, 10240u}) {
    SCOPED_TRACE(lead);
    std::string head = Doc("cat ");
    // Removes Doc's closing brace so that the picture lands inside the root group; the brace is
    // put back when the document is assembled.
    head.pop_back();
    // Blanks pad the head up to `lead`; the comparison keeps the unsigned subtraction from
    // wrapping.
    head += std::string(lead > head.size() ? lead - head.size() : 0, ' ');
    std::string picture = "{\\pict\\wmetafile8 ";
    // Seven bytes a round make 21000, so the data itself runs over more than one further multiple
    // of 10240. The backslash is escaped and the braces pair up, which keeps the document valid
    // for the balance check.
    for (int i = 0; i < 3000; ++i) picture += "\\\\{}\x05\x03\x1a";
    picture += "}";
    std::string out = Translate(head + picture + " dog.}");
    EXPECT_TRUE(Contains(out, picture + " " + R("пес"))) << out.size();
  }
}

TEST_F(RtfTest, AFileJobReadsPastZerosAndKeepsBinaryData) {
  ASSERT_EQ(Open(), 0);
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "vesk_rtf_file_job";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The explicit length is needed because the data starts with a zero byte, where a plain C string
  // would end. It must agree with the 5 in \bin5.
  std::string binary("\x00}{\x00\\", 5);
  std::string rtf = Doc("cat \\u0?here" + std::string(1, '\0') + " dog {\\pict\\bin5 " + binary + "} well.");
  {
    // The inner scope closes the stream, so the file is complete on disk before the core reads it.
    std::ofstream out(folder / "in.rtf", std::ios::binary);
    out << rtf;
  }
  ASSERT_EQ(core_.translate_file()(static_cast<int32_t>(rtf_format_), (folder / "in.rtf").string().c_str(),
                                   (folder / "out.rtf").string().c_str()),
            0);
  // Read back in full and in binary mode: Translate would cut the text at its first zero, and here
  // the picture data holds zeros. For the same reason the brace check is made by hand below.
  std::ifstream in(folder / "out.rtf", std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(folder);
  EXPECT_NE(out.find(R("пес")), std::string::npos) << out;
  EXPECT_NE(out.find("{\\pict\\bin5 " + binary + "} " + R("хорошо") + ".}"), std::string::npos) << out;
  std::string why;
  EXPECT_TRUE(BracesBalance(out, &why)) << why;
}

TEST_F(RtfTest, TheClipboardFormatRichTextFormatTranslates) {
  ASSERT_EQ(Open(), 0);
  std::string rtf = Doc("The cat is here.");
  // One byte more than the text, for the closing zero at which a clipboard block ends.
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, rtf.size() + 1);
  std::memcpy(platform::GlobalLock(block), rtf.c_str(), rtf.size() + 1);
  platform::GlobalUnlock(block);
  ASSERT_TRUE(platform::OpenClipboard());
  platform::EmptyClipboard();
  // From here the clipboard owns the block, so the test must not free it.
  ASSERT_NE(platform::SetClipboardData(rtf_format_, block), nullptr);
  // The clipboard has to be closed before the job starts, as the job needs to open it itself.
  platform::CloseClipboard();
  ASSERT_EQ(core_.translate_clipboard()(static_cast<int32_t>(rtf_format_)), 0);
  ASSERT_TRUE(platform::OpenClipboard());
  platform::HGLOBAL data = platform::GetClipboardData(rtf_format_);
  ASSERT_NE(data, nullptr);
  // Copies the text while the block is locked; the handle belongs to the clipboard and is no
  // longer valid once that is emptied.
  std::string out(static_cast<const char*>(platform::GlobalLock(data)));
  platform::GlobalUnlock(data);
  // Emptying the clipboard releases the result block, which the block count in TearDown relies on.
  platform::EmptyClipboard();
  platform::CloseClipboard();
  EXPECT_NE(out.find("\\ansicpg1251"), std::string::npos) << out;
  EXPECT_NE(out.find(R("Кот")), std::string::npos) << out;
}

}  // namespace
}  // namespace vesk
