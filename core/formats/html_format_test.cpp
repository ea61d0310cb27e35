// The HTML format through the core's exports, on the format's test
// dictionary (hello привет, world мир, page страница, text текст, ...).
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/html_charset.h"
#include "core/formats/html_reader.h"
#include "core/formats/html_test_support.h"
#include "core/formats/html_writer.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/testing/loaded_core.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using html_testing::ExpectSoundOutput;
using html_testing::HtmlFormat;
using html_testing::TagSequence;

// A std::string, so that the expected pages below can be put together with "+".
const std::string kDeclaration(kUtf8Declaration);

// Gives each test a freshly loaded core, opened on the HTML test dictionary, and checks that a job
// leaves no global memory block behind.
class HtmlFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test calls into a core that
    // did not load.
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("testdata/formats/html_"), 0);
    // Counted after Open, so blocks the core holds while it is open are not taken for leaks of a
    // job.
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  // The translation of `page` as a memory job, checked for soundness.
  std::string Translate(const std::string& page) {
    // The text stands for a job that wrote nothing, so the comparison that follows fails with a
    // readable message.
    std::string out = "<no output>";
    int32_t result = html_testing::TranslatePage(core_, page, &out);
    // An EXPECT, not an ASSERT, because an ASSERT cannot leave a function that returns a value.
    // The soundness check therefore runs even after a failed job.
    EXPECT_EQ(result, 0) << page;
    ExpectSoundOutput(page, out);
    return out;
  }

  harness::LoadedCore core_;
  size_t blocks_before_ = 0;
};

// `input` holds the page's raw bytes in the page's own character set; `output` is the whole
// expected page in UTF-8.
struct PageCase {
  const char* what;
  std::string input;
  std::string output;
};

TEST_F(HtmlFormatTest, PagesTranslateWithTheirMarkupKept) {
  // Each output is compared whole, so a blank moved or a quote changed fails the case. Words the
  // test dictionary does not translate, such as "and" and "km", show that unknown text passes
  // through. The declaration goes right after HEAD's tag, or before BODY when there is no HEAD; a
  // bare fragment gets none. Rewriting an attribute can also add quotes to its neighbours, as
  // title=x becoming title="x" shows.
  const PageCase cases[] = {
      {"tags kept", "<p>Hello <b>world</b>.</p>", "<p>Привет <b>мир</b>.</p>"},
      {"a tag name ends at / and tab", "<p>Hello<br/>world</p><p\tclass=x>hello</p>",
       "<p>Привет<br/>Мир</p><p\tclass=x>Привет</p>"},
      {"nbsp parts words and stays in its place, amp written back",
       "<p>Hello&nbsp;world &amp; text</p>", "<p>Привет&nbsp;мир &amp; текст</p>"},
      {"every form of the non-breaking space", "<p>10&nbsp;km, hello&#160;world, hello\xc2\xa0page</p>",
       "<p>10&nbsp;km, привет&#160;мир, привет\xc2\xa0страница</p>"},
      {"runs of hyphens stay whole", "<p>hello -- world ------ page</p>",
       "<p>Привет -- мир ------ страница</p>"},
      {"a path is carried whole", "<p>hello /etc and <tt>/etc/passwd</tt> and src/page.c</p>",
       "<p>Привет /etc and <tt>/etc/passwd</tt> and src/page.c</p>"},
      {"code elements are carried as one word in their place",
       "<p>hello <code>tar</code> world <tt>/bin</tt>, <kbd>ls -l</kbd> text <var>name</var>.</p>",
       "<p>Привет <code>tar</code> мир <tt>/bin</tt>, <kbd>ls -l</kbd> текст <var>name</var>.</p>"},
      {"no blank right inside a link or an emphasis", "<p><a href=x>hello</a> world and <u>text</u></p>",
       "<p><a href=x>Привет</a> мир and <u>текст</u></p>"},
      {"a code element with markup inside is copied as before", "<p>hello <code>a&lt;b</code> world</p>",
       "<p>Привет <code>a&lt;b</code> мир</p>"},
      {"the page's language becomes Russian",
       "<html lang=\"en\"><p xml:lang=\"en-US\" lang=en_GB title=x>hello</p><p lang=\"de\">hello</p></html>",
       "<html lang=\"ru\"><p xml:lang=\"ru\" lang=ru title=\"x\">Привет</p><p lang=\"de\">Привет</p></html>"},
      {"unquoted ALT quoted and translated", "<p><img alt=Hello src=a.png></p>",
       "<p><img alt=\"Привет\" src=a.png></p>"},
      {"quoted ALT and VALUE", "<img alt='Hello world'><input type=submit value=\"Search\">",
       "<img alt='Привет мир'><input type=submit value=\"Поиск\">"},
      {"INPUT of another type: ALT, not VALUE", "<input type=text value=Hello alt=Text>",
       "<input type=text value=Hello alt=\"Текст\">"},
      {"PRE CODE SCRIPT STYLE untranslated",
       "<pre>Hello world</pre><code>hello</code><script>hello()</script><style>p{}</style><kbd>text</kbd>",
       "<pre>Hello world</pre><code>hello</code><script>hello()</script><style>p{}</style><kbd>text</kbd>"},
      {"a script ends at its first </script", "<script>/* it's */ var s = \"</p>\";</script><p>Hello</p>",
       "<script>/* it's */ var s = \"</p>\";</script><p>Привет</p>"},
      {"comments and URLs kept", "<!-- hello --><p>Hello http://hello.example/page here</p>",
       "<!-- hello --><p>Привет http://hello.example/page здесь</p>"},
      {"HEAD gets the declaration", "<html><head><title>Hello</title></head><body>Text</body></html>",
       "<html><head>" + kDeclaration + "<title>Привет</title></head><body>Текст</body></html>"},
      {"BODY gets it without HEAD", "<html><body>Text</body></html>",
       "<html>" + kDeclaration + "<body>Текст</body></html>"},
      {"untranslated words keep their case", "<p>Hello iPhone, OpenSSH, H2O <b>SARS-CoV-2</b> world</p>",
       "<p>Привет iPhone, OpenSSH, H2O <b>SARS-CoV-2</b> мир</p>"},
      {"double quotation marks come back as written",
       "<p>&ldquo;hello&rdquo; &quot;world&quot; \"text\" \xc2\xabpage\xc2\xbb &#8220;here&#8221;</p>",
       "<p>&ldquo;Привет&rdquo; &quot;мир&quot; \"текст\" \xc2\xabстраница\xc2\xbb &#8220;здесь&#8221;</p>"},
      {"markup inside an untranslated word keeps its characters",
       "<p>Hello 2<sup>32</sup> and x<sub>i</sub> in H<sub>2</sub>O world</p>",
       "<p>Привет 2<sup>32</sup> and x<sub>i</sub> in H<sub>2</sub>O мир</p>"},
      {"a footnote's mark stays beside its word", "<p>Hello world<sup>1</sup>. Text.<sup>2</sup> Here.</p>",
       "<p>Привет мир<sup>1</sup>. Текст.<sup>2</sup> Здесь.</p>"},
  };
  for (const PageCase& c : cases) {
    // Names the failing case in the message, since the cases share one EXPECT line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Translate(c.input), c.output);
  }
}

TEST_F(HtmlFormatTest, CharacterSetsAreDecodedAndDeclaredAsUtf8) {
  const std::string head = "<html><head>";
  // The same word is written in several pages' bytes: F0 D2 C9 in KOI8-R, BF E0 D8 in ISO-8859-5
  // and 8F E0 A8 in IBM866 must each come out as the same three Cyrillic letters. Without a
  // declaration the bytes decide: in "J\xe9r" the E9 calls for a continuation byte and "r" is
  // none, so the page is not UTF-8 and is read as windows-1252.
  const PageCase cases[] = {
      {"KOI8-R with its META after HEAD",
       head + "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"><title>\xf0\xd2\xc9</title></head>"
              "<body>Hello</body></html>",
       head + kDeclaration + "<title>При</title></head><body>Привет</body></html>"},
      {"a META without HEAD becomes the declaration",
       "<meta http-equiv=\"content-type\" content=\"text/html; charset=KOI8-R\"><p>\xf0\xd2\xc9</p>",
       kDeclaration + "<p>При</p>"},
      {"an XML declaration names UTF-8",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html><head><meta charset=iso-8859-1></head></html>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><head><meta http-equiv=\"Content-Type\" "
       "content=\"text/html; charset=utf-8\" /></head></html>"},
      {"a second META is dropped", head + "<meta charset=utf-8><meta charset=\"utf-8\"></head>",
       head + kDeclaration + "</head>"},
      {"meta charset and a title before it", "<title>\xf0\xd2\xc9</title><meta charset=\"koi8-r\">",
       "<title>При</title>" + kDeclaration},
      {"windows-1250 translates", "<meta charset=windows-1250><p>Hello \x9a\xe8</p>",
       kDeclaration + "<p>Привет šč</p>"},
      {"Latin-1 é is é", "<meta charset=iso-8859-1><p>caf\xe9</p>", kDeclaration + "<p>café</p>"},
      {"cp1252 quotes", "<meta charset=cp1252><p>\x80 5</p>", kDeclaration + "<p>€ 5</p>"},
      {"iso-8859-5", "<meta charset=iso-8859-5><p>\xbf\xe0\xd8</p>", kDeclaration + "<p>При</p>"},
      {"ibm866", "<meta charset=ibm866><p>\x8f\xe0\xa8</p>", kDeclaration + "<p>При</p>"},
      {"koi8-u", "<meta charset=koi8-u><p>\xa4</p>", kDeclaration + "<p>є</p>"},
      {"utf8", "<meta charset=utf8><p>\xd0\x9f\xd1\x80\xd0\xb8</p>", kDeclaration + "<p>При</p>"},
      {"no declaration, valid UTF-8", "<p>caf\xc3\xa9 \xd0\x9f\xd1\x80\xd0\xb8</p>", "<p>café При</p>"},
      {"no declaration, not UTF-8: windows-1252 for an English page",
       "<p>J\xe9r\xf4me caf\xe9 Z\xfcrich</p>", "<p>Jérôme café Zürich</p>"},
      {"a byte-order mark means UTF-8", "\xef\xbb\xbf<p>\xd0\x9f\xd1\x80\xd0\xb8 Hello</p>",
       "\xef\xbb\xbf<p>При Привет</p>"},
      {"items of a windows-1252 page in UTF-8", "<p title=\"caf\xe9\">Hello</p>",
       "<p title=\"café\">Привет</p>"},
      {"characters outside cp1251 carried", "<p>\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \xce\xb1</p>",
       "<p>日本 😀 α</p>"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Translate(c.input), c.output);
  }
}

// A label that CodePageOfLabel does not know is no error: the job ends with 0 and the page comes
// back as it was, with neither translation nor declaration.
TEST_F(HtmlFormatTest, AnUnknownCharacterSetLeavesThePageWholeAndUntranslated) {
  std::string late(12000, ' ');
  const std::string pages[] = {
      "<html><head><meta charset=x-unknown></head><body><p>Hello world</p></body></html>",
      "<html><head><meta http-equiv=Content-Type content='text/html; charset=shift_jis'>"
      "</head><body>Hello</body></html>",
      // Declared only after the first buffer: the text before it was
      // already read, and still the page comes back whole.
      "<p>Hello world.</p><p>Hello.</p>" + late + "<meta charset=big5><p>Hello world</p><p>Text</p>",
  };
  for (const std::string& page : pages) {
    // Only the start of the page goes into the message, because the last page is over 12000 bytes
    // long.
    SCOPED_TRACE(page.substr(0, 60));
    std::string out;
    // The job is run directly, without the soundness check of Translate; equality with the input
    // is the whole test.
    EXPECT_EQ(html_testing::TranslatePage(core_, page, &out), 0);
    EXPECT_EQ(out, page);
  }
}

// The number of replacement characters follows DecodePageChar. E0 80 BC gives three, since 80 may
// not follow E0 and each byte then stands alone; E2 82 gives one, since both bytes belong to the
// same cut sequence. C0 BC must not turn into "<", which would start a tag, and a real "<" or "&"
// after a cut sequence keeps its meaning.
TEST_F(HtmlFormatTest, BadUtf8BecomesReplacementCharactersAndMarkupStaysMarkup) {
  const PageCase cases[] = {
      // The word the bad byte joins is found nowhere: it keeps its letters.
      {"stray continuation byte", "<p>\x80<b>Hello</b></p>", "<p>\xef\xbf\xbd<b>Hello</b></p>"},
      {"overlong <", "<p>\xc0\xbc b</p>", "<p>\xef\xbf\xbd\xef\xbf\xbd b</p>"},
      {"overlong three bytes", "<p>\xe0\x80\xbc</p>", "<p>\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd</p>"},
      {"five-byte form", "<p>\xf8\x88\x80\x80\x80</p>",
       "<p>\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd</p>"},
      {"cut sequence before an entity", "<p>\xe2\x82&amp;</p>", "<p>\xef\xbf\xbd&amp;</p>"},
      {"cut sequence before a tag", "<p>\xe2<b>x</b></p>", "<p>\xef\xbf\xbd<b>x</b></p>"},
      {"cut at the end", "<p>x</p>\xf0\x9f", "<p>x</p>\xef\xbf\xbd"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // These pages are told to be UTF-8: without a declaration bad bytes
    // would make them windows-1251.
    std::string page = "<meta charset=utf-8>" + c.input;
    // The META put in front is itself rewritten, so each expected page starts with the
    // declaration.
    EXPECT_EQ(Translate(page), kDeclaration + c.output);
  }
}

// 233 is E9, the letter é, and 1055 is 41F, a Cyrillic capital. 150 and 128 are control codes in
// Unicode but a dash and the euro sign in windows-1252. 110000 in hexadecimal is one past the last
// code point, so that reference is kept as written, while the twenty-digit number is taken as text
// and its "&" is escaped.
TEST_F(HtmlFormatTest, EntitiesAndReferences) {
  const PageCase cases[] = {
      {"numeric references are code points", "<p>&#233;t&#xE9; &#1055;</p>", "<p>été П</p>"},
      {"C1 references read as windows-1252", "<p>&#150; &#128;</p>", "<p>– €</p>"},
      {"zero and past U+10FFFF stay as written", "<p>a&#0;b &#x110000; &#99999999999999999999;</p>",
       "<p>a&#0; b&#x110000; &amp;#99999999999999999999;</p>"},
      {"an entity inside a word stays in it", "<p>r&eacute;sum&eacute; hello</p>", "<p>résumé привет</p>"},
      {"an unknown name is text", "<p>?a=1&category=x &frac34x &unknownname; &</p>",
       "<p>? a=1&amp;category=x &amp;frac34x &amp;unknownname; &amp;</p>"},
      {"lt gt amp quot", "<p>&lt;hello&gt; &amp; &quot;world&quot;</p>",
       "<p>&lt; привет &gt; &amp; &quot;мир&quot;</p>"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Translate(c.input), c.output);
  }
}

// An unquoted value is written back in double quotes, so a straight mark inside it has to become
// &quot;. HtmlWriterTest checks the same rule on the writer alone.
TEST_F(HtmlFormatTest, QuotesInsideTranslatedAttributesAreEscaped) {
  // Double quotation marks come back as written, apostrophes as
  // apostrophes; a mark that would end the value is written as a reference.
  const PageCase cases[] = {
      {"single-quoted", "<img alt='&ldquo;Hello&rdquo; world'>", "<img alt='&ldquo;Привет&rdquo; мир'>"},
      {"apostrophes", "<img alt='&apos;Hello&apos; world'>", "<img alt='&#39;Привет&#39; мир'>"},
      {"double-quoted", "<img alt=\"&ldquo;Hello&rdquo; world\">", "<img alt=\"&ldquo;Привет&rdquo; мир\">"},
      {"straight quotation marks in a single-quoted value", "<img alt='\"Hello\" world'>",
       "<img alt='\"Привет\" мир'>"},
      {"a straight quotation mark in an unquoted value", "<img alt=Hello\">", "<img alt=\"Привет&quot;\">"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = Translate(c.input);
    EXPECT_EQ(out, c.output);
  }
}

TEST_F(HtmlFormatTest, AMostlyUntranslatablePageComesBackByteForByte) {
  std::string words;
  // Twenty-five made-up words stand against the two known ones of the second paragraph, which
  // makes the page mostly untranslatable. It then comes back without even the declaration that a
  // page with BODY otherwise gets.
  for (int i = 0; i < 25; ++i) words += " qwx" + std::to_string(i);
  const std::string page = "<html><body>\n<p>" + words + ".</p>\n<p>Hello world.</p>\n</body></html>\n";
  std::string out;
  EXPECT_EQ(html_testing::TranslatePage(core_, page, &out), 0);
  EXPECT_EQ(out, page);
}

// Very long or cut-off input must still end with result 0 and valid UTF-8; what the text looks
// like is not checked. The pages include an entity name of 5000 letters where kMaxEntityName is 8,
// a tag name of 70000 letters, a quoted value holding 30000 ">" characters, and pages that end
// inside a tag, a comment, a script or an attribute.
TEST_F(HtmlFormatTest, HostileInputNeverEndsAJobBadly) {
  std::string many_amps(20000, '&');
  std::string many_tags;
  for (int i = 0; i < 3000; ++i) many_tags += "<b x=1 y='2' z>";
  std::string long_name = "<p>&" + std::string(5000, 'a') + ";</p>";
  std::string long_tag = "<" + std::string(70000, 'Q') + " a=\"" + std::string(30000, '>') + "\">Hello";
  std::string open_quote = "<img alt=\"Hello world";
  std::string numbers = "<p>" + std::string(3000, '#') + "&#" + std::string(4000, '9') + ";</p>";
  const std::string pages[] = {many_amps, many_tags, long_name, long_tag, open_quote, numbers,
                               "<", "&", "<!--", "<script>", "<img alt=", "\xef\xbb\xbf"};
  for (const std::string& page : pages) {
    // Forty characters are enough to tell the pages apart without printing tens of thousands of
    // them.
    SCOPED_TRACE(page.substr(0, 40));
    std::string out;
    EXPECT_EQ(html_testing::TranslatePage(core_, page, &out), 0);
    EXPECT_TRUE(html_testing::IsValidUtf8(out));
  }
}

TEST_F(HtmlFormatTest, MarkupStaysInItsOrderBetweenSentences) {
  // Tags and the white space between them come out as they stand, in
  // their order, also where a tag follows a full stop.
  EXPECT_EQ(Translate("<b>\n<p>Hello</p>\n<i></i>\n<p>World</p>\n"),
            "<b>\n<p>Привет</p>\n <i></i>\n<p>Мир</p>\n");
  // Here nothing is closed: both tags follow the full stop directly and must stay between the two
  // sentences.
  EXPECT_EQ(Translate("<p>Hello.<b><p>World"), "<p>Привет.<b><p>Мир");
}

// Read as a little-endian 32-bit number, FF FF FF 7F is 2147483647, far past the end of the block.
// A copy that started from such an offset could not give the page back.
TEST_F(HtmlFormatTest, AnUntranslatedMemoryPageIsCopiedFromItsFirstByte) {
  // The unknown words make the job return the page untranslated, which is the path under test.
  std::string words;
  for (int i = 0; i < 25; ++i) words += " qwx" + std::to_string(i);
  // The first four bytes would be a huge offset if anything took them for one.
  const std::string page = "\xff\xff\xff\x7f<p>" + words + ".</p><p>Hello.</p>";
  std::string out;
  EXPECT_EQ(html_testing::TranslatePage(core_, page, &out), 0);
  EXPECT_EQ(out, page);
}

// Opens a core of its own instead of using the fixture, because the last argument of Open differs
// here. With 1 in that place a job reads its page, ends with 0 and leaves the output handle null.
TEST(HtmlSuppressedOutputTest, APageIsReadAndNothingWritten) {
  harness::LoadedCore core;
  ASSERT_TRUE(core.loaded());
  ASSERT_EQ(core.Open("testdata/formats/html_", 0, 0, 0, nullptr, 1), 0);
  // Counted before the input block is made, so the count must be the same again once that block is
  // freed.
  size_t blocks = platform::GlobalBlockCount();
  platform::HGLOBAL input = html_testing::ByteBlock("<html><body><p>Hello <b>world</b>.</p>");
  platform::HGLOBAL output = nullptr;
  EXPECT_EQ(core.translate_mem()(HtmlFormat(), input, &output), 0);
  EXPECT_EQ(output, nullptr);
  // The input block still belongs to the caller after the job, so the test frees it.
  platform::GlobalFree(input);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks);
}

// The kind of the opening item tells the writer which quotation mark to escape until the closing
// item. The same two marks are written three times: between double quotes only the double one is
// escaped, between single quotes only the apostrophe, and outside a tag neither, while "<", "&"
// and ">" are.
TEST(HtmlWriterTest, QuotationMarksOfTheAttributeAreEscapedInsideIt) {
  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);
  HtmlWriter writer(out.get());
  auto item = [](uint8_t kind, std::string_view text) {
    // The size given to NewItem must cover the text, because the copy below writes straight into
    // the item's data.
    MarkupItem* i = NewItem(kind, text.size());
    std::copy(text.begin(), text.end(), i->data.begin());
    return i;
  };
  writer.PutItems(item(kHtmlAttributeOpenDouble, "<img alt=\""));
  writer.PutWord("\"a'", nullptr, 0);
  writer.PutItems(item(kHtmlAttributeClose, "\">"));
  writer.PutItems(item(kHtmlAttributeOpenSingle, "<img alt='"));
  writer.PutWord("\"a'", nullptr, 0);
  writer.PutItems(item(kHtmlAttributeClose, "'>"));
  writer.PutWord("\"a' <&>", nullptr, 0);
  // Flushed before the stream is read, so that no bytes are still held in the writer.
  writer.FlushWriter();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->data()), out->GetSize()),
            "<img alt=\"&quot;a'\"><img alt='\"a&#39;'>\"a' &lt;&amp;&gt;");
}

// The fixed width keeps a header's length independent of its values, so offsets can be worked out
// before they are written. 99999999 is the largest that fits; one more, or a negative value, gives
// nullopt instead of a wider field.
TEST(HtmlHeaderTest, OffsetFieldsHoldEightDigits) {
  EXPECT_EQ(HeaderOffsetField(0), ":00000000");
  EXPECT_EQ(HeaderOffsetField(248), ":00000248");
  EXPECT_EQ(HeaderOffsetField(99999999), ":99999999");
  EXPECT_EQ(HeaderOffsetField(100000000), std::nullopt);
  EXPECT_EQ(HeaderOffsetField(-1), std::nullopt);
}

// The lookup takes names in upper case and compares them whole: "a" is not found, and HEADER is
// not taken for HEAD. Zero means no such tag.
TEST(HtmlTagTableTest, TagIds) {
  EXPECT_EQ(HtmlTagId("!--"), 1);
  EXPECT_EQ(HtmlTagId("A"), 2);
  EXPECT_EQ(HtmlTagId("XMP"), 109);
  EXPECT_EQ(HtmlTagId("HEADER"), 0);
  EXPECT_EQ(HtmlTagId("a"), 0);
}

TEST(HtmlCharsetTest, LabelsNameTheirCodePages) {
  // Case, outer blanks and quotes do not matter. The last entries have no table here; shift_jis
  // giving kPageUnknown is what makes a page with that label come back untranslated.
  const std::pair<const char*, uint32_t> cases[] = {
      {"utf-8", 65001},          {"UTF8", 65001},        {" 'utf-8' ", 65001},
      {"windows-1251", 1251},    {"x-cp1251", 1251},     {"cp1251", 1251},
      {"koi8-r", 20866},         {"KOI8", 20866},        {"cskoi8r", 20866},
      {"koi8-u", 21866},         {"koi8-ru", 21866},     {"windows-1250", 1250},
      {"iso-8859-2", 28592},     {"latin2", 28592},      {"iso-8859-5", 28595},
      {"iso-8859-1", 1252},      {"us-ascii", 1252},     {"cp1252", 1252},
      {"iso-8859-15", 28605},    {"ibm866", 866},        {"shift_jis", kPageUnknown},
      {"", kPageUnknown},        {"utf-16", kPageUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageOfLabel(c.first), c.second) << c.first;
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// A clipboard "HTML Format" block: the header with true input offsets
// (and `source_url` when given) before `html`.
std::string ClipboardData(const std::string& html, const std::string& version = "Version:0.9",
                          const std::string& source_url = "") {
  // Dereferences the optional without a test, so offsets must stay within eight digits, as they do
  // for these short pages.
  auto field = [](size_t v) { return *HeaderOffsetField(static_cast<int64_t>(v)); };
  std::string url = source_url.empty() ? "" : "SourceURL:" + source_url + "\r\n";
  // The header's length is summed up before it is written. Each number is a key, its
  // nine-character field and "\r\n": StartHTML takes 9 + 9 + 2 = 20, EndHTML 18, StartFragment 24
  // and EndFragment 22. With "Version:0.9" and no URL the HTML starts at 11 + 2 + 84 = 97.
  size_t start = version.size() + 2 + 20 + 18 + 24 + 22 + url.size();
  size_t fragment = html.find("<!--StartFragment-->");
  size_t fragment_end = html.find("<!--EndFragment-->");
  // The fragment begins after its 20-character opening marker and ends before the closing one. A
  // missing marker moves that end to the edge of the HTML.
  size_t start_fragment = fragment == std::string::npos ? start : start + fragment + 20;
  size_t end_fragment = fragment_end == std::string::npos ? start + html.size() : start + fragment_end;
  return version + "\r\nStartHTML" + field(start) + "\r\nEndHTML" + field(start + html.size()) +
         "\r\nStartFragment" + field(start_fragment) + "\r\nEndFragment" + field(end_fragment) +
         "\r\n" + url + html;
}

// The four offsets of an output header, or -1 where a field is missing.
std::vector<int64_t> HeaderOffsets(const std::string& data) {
  std::vector<int64_t> offsets;
  for (const char* key : {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:"}) {
    // The colon is part of the key, so the marker comments inside the HTML are not taken for
    // header fields.
    size_t at = data.find(key);
    offsets.push_back(at == std::string::npos ? -1 : std::stoll(data.substr(at + std::strlen(key), 8)));
  }
  return offsets;
}

// Sends pages through the clipboard instead of a memory block, with the same core, dictionary and
// block count as the base fixture.
class HtmlClipboardTest : public HtmlFormatTest {
 protected:
  void TearDown() override {
    // The clipboard is emptied before the base class compares the counts, since a translation left
    // lying there would count as a leaked block.
    if (platform::OpenClipboard()) {
      platform::EmptyClipboard();
      platform::CloseClipboard();
    }
    HtmlFormatTest::TearDown();
  }

  // Puts `data` on the clipboard, translates it there; the result code,
  // and the clipboard's data afterwards in `out`.
  int32_t TranslateClipboard(const std::string& data, std::string* out) {
    EXPECT_TRUE(platform::OpenClipboard());
    platform::EmptyClipboard();
    // The block passes to the clipboard, as with the Windows call of that name, so it is not freed
    // here.
    platform::SetClipboardData(static_cast<uint32_t>(HtmlFormat()), html_testing::ByteBlock(data));
    platform::CloseClipboard();
    int32_t result = core_.translate_clipboard()(HtmlFormat());
    EXPECT_TRUE(platform::OpenClipboard());
    // This block stays the clipboard's; its text is copied out before the clipboard is closed.
    platform::HGLOBAL block = platform::GetClipboardData(static_cast<uint32_t>(HtmlFormat()));
    *out = block != nullptr ? html_testing::BlockText(block) : std::string();
    platform::CloseClipboard();
    return result;
  }

  // Each offset of the header is checked against where its marker stands.
  static void ExpectTrueOffsets(const std::string& out) {
    std::vector<int64_t> offsets = HeaderOffsets(out);
    ASSERT_EQ(offsets.size(), 4u);
    for (int64_t offset : offsets) {
      // HeaderOffsets gives -1 for a missing field, so this also fails when one of the four is
      // absent.
      EXPECT_GT(offset, 0);
      EXPECT_LE(offset, static_cast<int64_t>(out.size()));
    }
    // The HTML starts right after the header.
    size_t line = out.find("SourceURL:");
    // A SourceURL line is the last of the header when there is one, otherwise EndFragment is.
    // StartHTML must point just past that line's newline.
    if (line == std::string::npos) line = out.find("EndFragment:");
    EXPECT_EQ(offsets[0], static_cast<int64_t>(out.find('\n', line) + 1)) << out;
    EXPECT_LE(offsets[2], offsets[3]);
  }
};

TEST_F(HtmlClipboardTest, TheRewrittenHeaderNamesTheOutput) {
  const std::string html =
      "<html><body>\r\n<!--StartFragment-->Hello world<!--EndFragment-->\r\n</body>\r\n</html>";
  std::string out;
  ASSERT_EQ(TranslateClipboard(ClipboardData(html), &out), 0);
  // The output header uses bare newlines, so its lines take 12 + 19 + 17 + 23 + 21 = 92 bytes. The
  // fragment starts after "<html>", the 67-byte declaration, "<body>", a line break and the
  // 20-byte marker: 92 + 6 + 67 + 6 + 2 + 20 = 193. Offsets count bytes, not letters: nine
  // Cyrillic letters and a blank take 19, which gives 212.
  EXPECT_EQ(out.substr(0, 92),
            "Version:0.9\nStartHTML:00000092\nEndHTML:00000248\nStartFragment:00000193\n"
            "EndFragment:00000212\n");
  EXPECT_EQ(out.substr(92), "<html>" + kDeclaration +
                                "<body>\r\n<!--StartFragment-->Привет мир<!--EndFragment-->\r\n"
                                "</body>\r\n</html>");
  EXPECT_EQ(out.size(), 248u);
  EXPECT_EQ(out.substr(193, 212 - 193), "Привет мир");
}

TEST_F(HtmlClipboardTest, ASourceUrlLineFollowsTheOffsets) {
  const std::string html = "<html><body><!--StartFragment-->Hello<!--EndFragment--></body></html>";
  std::string out;
  ASSERT_EQ(TranslateClipboard(ClipboardData(html, "Version:1.0", "http://example.com/a"), &out), 0);
  EXPECT_EQ(out.substr(0, 22), "Version:1.0\nStartHTML:");
  EXPECT_EQ(out.substr(92, 31), "SourceURL:http://example.com/a\n");
  // The URL line adds 31 bytes to the 92 of the fixed lines.
  EXPECT_EQ(HeaderOffsets(out)[0], 123);
  EXPECT_EQ(out.compare(123, 6, "<html>"), 0);
  ExpectTrueOffsets(out);
  // Twelve bytes are six Cyrillic letters of two bytes each.
  EXPECT_EQ(out.substr(static_cast<size_t>(HeaderOffsets(out)[2]), 12), "Привет");
}

// Without a pair of markers the fragment is the content of BODY, or the whole text when there is
// no BODY. The offsets are then used to cut the fragment out of the output, so a value that is
// merely in range does not pass.
TEST_F(HtmlClipboardTest, MissingMarkersStillNameTheHtmlAndTheBody) {
  struct {
    const char* what;
    std::string html;
    std::string fragment;  // what the fragment offsets enclose
  } cases[] = {
      {"no StartFragment", "<html><body>Hello<!--EndFragment--></body></html>", "Привет"},
      {"no markers", "<html><body>Hello world</body></html>", "Привет мир"},
      {"no html or body", "Hello", "Привет"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    ASSERT_EQ(TranslateClipboard(ClipboardData(c.html), &out), 0);
    std::vector<int64_t> offsets = HeaderOffsets(out);
    ExpectTrueOffsets(out);
    // The HTML runs to the end of the data, with nothing after it.
    EXPECT_EQ(offsets[1], static_cast<int64_t>(out.size()));
    EXPECT_EQ(out.substr(static_cast<size_t>(offsets[2]), static_cast<size_t>(offsets[3] - offsets[2])),
              c.fragment);
  }
}

TEST_F(HtmlClipboardTest, AnUntranslatedPageCarriesTrueOffsets) {
  std::string words;
  for (int i = 0; i < 25; ++i) words += " qwx" + std::to_string(i);
  const std::string html = "<html><body><!--StartFragment--><p>" + words +
                           ".</p><p>Hello world.</p><!--EndFragment--></body></html>";
  std::string out;
  ASSERT_EQ(TranslateClipboard(ClipboardData(html), &out), 0);
  std::vector<int64_t> offsets = HeaderOffsets(out);
  // The HTML is unchanged but the header is written anew, so the comparison starts at the new
  // StartHTML offset rather than at a fixed place.
  EXPECT_EQ(out.substr(static_cast<size_t>(offsets[0])), html);
  EXPECT_EQ(offsets[1], static_cast<int64_t>(out.size()));
  // The opening marker is 20 bytes long and must end exactly where the fragment starts; the
  // closing one, 18 bytes, must begin where it ends.
  EXPECT_EQ(out.compare(static_cast<size_t>(offsets[2]) - 20, 20, "<!--StartFragment-->"), 0);
  EXPECT_EQ(out.compare(static_cast<size_t>(offsets[3]), 18, "<!--EndFragment-->"), 0);
}

TEST_F(HtmlClipboardTest, AWrongHeaderIsRefusedAndTheClipboardKept) {
  const std::string html = "<p>Hello</p>";
  std::string good = ClipboardData(html);
  // In order: no header, no StartHTML, a negative offset, an offset past the end of the data, an
  // EndHTML before StartHTML, and a number of more than eight digits.
  const std::string bad[] = {
      "<p>Hello</p>",
      "Version:0.9\r\n<p>Hello</p>",
      "Version:0.9\r\nStartHTML:-0000010\r\n<p>Hello</p>",
      "Version:0.9\r\nStartHTML:00099999\r\n<p>Hello</p>",
      "Version:0.9\r\nStartHTML:00000005\r\nEndHTML:00000000\r\n<p>Hello</p>",
      "Version:0.9\r\nStartHTML:99999999999\r\n<p>Hello</p>",
  };
  for (const std::string& data : bad) {
    SCOPED_TRACE(data);
    std::string out;
    EXPECT_EQ(TranslateClipboard(data, &out), 0x1008);
    // After a refusal the clipboard still holds the input, byte for byte.
    EXPECT_EQ(out, data);
  }
  std::string out;
  // A proper header goes through afterwards, so a refused job leaves the core usable.
  EXPECT_EQ(TranslateClipboard(good, &out), 0);
}

class HtmlFileTest : public HtmlFormatTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp returns only from there; the lines below still run.
    HtmlFormatTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("vesk-html-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    HtmlFormatTest::TearDown();
  }
  fs::path folder_;
};

TEST_F(HtmlFileTest, AnUntranslatedFileKeepsExactlyThePage) {
  // Translated words early make the output longer than the page before
  // the page is found mostly untranslatable.
  std::string words;
  // Each "hello" grows from 5 bytes to 12 when translated, so these four make the output 28 bytes
  // longer. If the target were only overwritten from its start, the rest would show as a tail in
  // the comparison below.
  for (int i = 0; i < 4; ++i) words += " hello";
  for (int i = 0; i < 20; ++i) words += " qwx" + std::to_string(i);
  const std::string page = "<p>" + words + ".</p><p>Text.</p>";
  const std::string source = (folder_ / "in.html").string();
  const std::string target = (folder_ / "out.html").string();
  { std::ofstream(source, std::ios::binary) << page; }
  ASSERT_EQ(core_.translate_file()(HtmlFormat(), source.c_str(), target.c_str()), 0);
  EXPECT_EQ(html_testing::ReadFile(target), page);
}

TEST_F(HtmlFileTest, AFileTranslates) {
  const std::string source = (folder_ / "in.html").string();
  const std::string target = (folder_ / "out.html").string();
  { std::ofstream(source, std::ios::binary) << "<html><body><p>Hello world.</p></body></html>\n"; }
  ASSERT_EQ(core_.translate_file()(HtmlFormat(), source.c_str(), target.c_str()), 0);
  // The page's final newline is part of the comparison, and the source is written in binary mode
  // so that it reaches the core as given.
  EXPECT_EQ(html_testing::ReadFile(target),
            "<html>" + kDeclaration + "<body><p>Привет мир.</p></body></html>\n");
}

}  // namespace
}  // namespace vesk
