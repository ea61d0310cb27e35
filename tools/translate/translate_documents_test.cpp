// Documents through the translate program as a user gives them: RTF and
// HTML are recognised without --format, input that is plainly not the
// format given is refused with a message and loses nothing, and HTML pages
// in every encoding keep their text.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;

using translate_test::ProgramRun;

class TranslateDocumentsTest : public translate_test::TranslateInFolderTest {};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// UTF-16 of ASCII text, with a byte-order mark.
std::string Utf16(const std::string& ascii, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    bytes.push_back(big_endian ? '\0' : c);
    bytes.push_back(big_endian ? c : '\0');
  }
  return bytes;
}

TEST_F(TranslateDocumentsTest, RtfAndHtmlAreRecognisedWithoutAFormat) {
  ProgramRun run = Translate("", "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0 Here.\\par}");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("{\\rtf1\\ansi\\ansicpg1251")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Times New Roman;")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\\'c7\\'e4\\'e5\\'f1\\'fc.")) << run.out;  // "Здесь."

  const struct {
    const char* what;
    std::string page;
  } pages[] = {
      {"a doctype", "<!DOCTYPE html>\n<p>Here.</p>\n"},
      {"an html tag after a comment", "\n<!-- made by hand -->\n<HTML><p>Here.</p></HTML>\n"},
      {"an XML declaration first", "<?xml version=\"1.0\"?>\n<html xmlns=\"x\"><p>Here.</p></html>\n"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.what);
    run = Translate("", p.page);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "<p>Здесь.</p>")) << run.out;
  }
  // Text that merely mentions a tag stays text.
  run = Translate("", "Here <html> stands.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "<html>")) << run.out;
}

TEST_F(TranslateDocumentsTest, InputThatIsNotTheFormatGivenIsRefused) {
  const struct {
    const char* arguments;
    std::string input;
    const char* message;
  } cases[] = {
      {"--format rtf", "Here is some text.\n", "not an RTF document"},
      {"--format utf16", "Here is some English text in UTF-8.\n", "not UTF-16"},
      {"--format html", "{\\rtf1\\ansi Here.}", "is an RTF document"},
      {"--format rtf", std::string("{\\rtf1\\ansi Here.\0 There.}", 25), "NUL character at byte offset 17"},
      {"--format html", std::string("<p>Here.</p>\0<p>There.</p>", 26), "NUL character at byte offset 12"},
      {"", std::string("<!DOCTYPE html><p>Here.</p>\0", 28), "NUL character at byte offset 27"},
      {"--format ansi --spans", std::string("Here.\0 There.\n", 15), "NUL character at byte offset 5"},
      {"--format ansi --spans", "Here.\n\nThere.\x1A\n", "end-of-file character (0x1A) at byte offset 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + std::string(" ") + c.message);
    ProgramRun run = Translate(c.arguments, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(TranslateDocumentsTest, HtmlPagesKeepTheirTextInEveryEncoding) {
  // No declaration and not UTF-8: windows-1252 for English,
  // windows-1251 for Russian.
  ProgramRun run = Translate("--format html", "<p>Here J\xe9r\xf4me sits in Z\xfcrich.</p>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "Jérôme")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Zürich")) << run.out;
  run = Translate("--format html --direction ru-en", "<p>\xdf \xe2\xe8\xe6\xf3 \xe4\xee\xec.</p>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "I see")) << run.out;

  // A UTF-16 page, in either byte order, is translated into UTF-8.
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    run = Translate("--format html", Utf16("<html><body><p>Here.</p></body></html>\n", big_endian));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "<p>Здесь.</p>")) << run.out;
  }

  // A page that comes back as it was is named on standard error.
  const std::string unknown = "<meta charset=\"x-unheard-of\"><p>Here.</p>";
  run = Translate("--format html", unknown);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, unknown);
  EXPECT_TRUE(Contains(run.err, "left as it was")) << run.err;
}

TEST_F(TranslateDocumentsTest, APageInAnotherLanguageComesBackAsItWas) {
  // Its capitalised words would pass for names, and most of its small
  // words are short enough to look like English ones.
  const std::string german =
      "<html><body><h1>Willkommen</h1><p>Der Hund ist heute sehr m\xC3\xBC" "de, und die Katze "
      "schl\xC3\xA4" "ft schon den ganzen Tag auf dem Sofa im Wohnzimmer.</p><p>Wir gehen morgen "
      "mit den Kindern in den Park, wenn das Wetter sch\xC3\xB6" "n bleibt und die Sonne "
      "scheint.</p></body></html>\n";
  ProgramRun run = Translate("--format html", german);
  EXPECT_EQ(run.out, german);
  EXPECT_TRUE(Contains(run.err, "left as it was")) << run.err;

  // An English page quoting a German sentence is translated.
  run = Translate("--format html",
                  "<html><body><p>The quick brown fox jumps over the lazy dog. He said \"Ich bin "
                  "ein Berliner\" and left. We went home after that and slept well.</p></body></html>\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA")) << run.out;  // собак
  EXPECT_FALSE(Contains(run.err, "left as it was")) << run.err;
}

TEST_F(TranslateDocumentsTest, PathsAreCarriedWholeInTextAndHtml) {
  ProgramRun run = Translate("", "Look in /bin and /home and /etc, or in ~/notes and src/main.c.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* path : {" /bin ", " /home ", " /etc,", " ~/notes ", " src/main.c."}) {
    EXPECT_TRUE(Contains(run.out, path)) << path << " in " << run.out;
  }
  run = Translate("--format html", "<p>Look in <tt>/etc/passwd</tt> and /home.</p>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "<tt>/etc/passwd</tt>")) << run.out;
  EXPECT_TRUE(Contains(run.out, " /home.")) << run.out;
}

TEST_F(TranslateDocumentsTest, EightBitMarkersAddNoLineEnd) {
  const struct {
    const char* what;
    std::string input;
    std::string output;
  } cases[] = {
      {"copied to the end", "Here.\n{TROFF}\nkeep this\n", "\xc7\xe4\xe5\xf1\xfc.\n\nkeep this\n"},
      {"copied to the end, CR LF", "Here.\r\n{TROFF}keep this\r\n", "\xc7\xe4\xe5\xf1\xfc.\r\nkeep this\r\n"},
      {"every line a paragraph", "{ContOn}\nHere.\nHere.\n", "\xc7\xe4\xe5\xf1\xfc.\n\xc7\xe4\xe5\xf1\xfc.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = Translate("--format ansi", c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.output);
  }
}

// The lines of a text: a deliberate break stays, a wrapped paragraph comes
// back wrapped at its own width and indentation, and a document long
// enough to go in pieces comes out as its parts do alone.
TEST_F(TranslateDocumentsTest, PlainTextKeepsItsLines) {
  ProgramRun run = Translate("", "Here\nThere\nHere\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь\nТам\nЗдесь\n");

  const std::string block =
      "DESCRIPTION\n"
      "     The old man was sitting by the window when his daughter came home\n"
      "     from work, and she told him that she had seen a new house near the\n"
      "     river.\n"
      "\n"
      "     The dog barks.\n";
  run = Translate("", block);
  EXPECT_EQ(run.status, 0) << run.err;
  size_t lines = 0;
  for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = run.out.substr(at, end - at);
    ++lines;
    size_t columns = 0;  // UTF-8 characters
    for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(columns, 72u) << line;
    if (lines == 1) {
      EXPECT_EQ(line.find(' '), std::string::npos) << line;  // the heading alone
    } else if (!line.empty()) {
      EXPECT_TRUE(line.starts_with("     ")) << line;
    }
  }
  EXPECT_GE(lines, 5u) << run.out;

  // Many copies, several pieces: the same lines as one copy.
  std::string document;
  while (document.size() < 200000) document += block + "\n";
  ProgramRun one = Translate("", block + "\n");
  ProgramRun many = Translate("", document);
  EXPECT_EQ(many.status, 0) << many.err;
  std::string expected;
  while (expected.size() < many.out.size()) expected += one.out;
  EXPECT_TRUE(many.out == expected);
}

// Markup inside a word keeps every character where it stood: a number, a
// formula or a word no dictionary knows is carried in its pieces, and a
// footnote's mark stays beside the translated word it follows.
TEST_F(TranslateDocumentsTest, MarkupInsideAWordKeepsItsPieces) {
  const struct {
    const char* format;
    std::string input;
    std::vector<std::string> parts;
  } cases[] = {
      {"html", "<p>There are 2<sup>32</sup> values of x<sub>i</sub> in H<sub>2</sub>O.</p>",
       {"2<sup>32</sup>", "x<sub>i</sub>", "H<sub>2</sub>O."}},
      {"html", "<p>The house<sup>1</sup> is big. The cat sat on the mat.<a href=\"#n\"><sup>2</sup></a> The dog barks.</p>",
       {"Дом<sup>1</sup> большой.", "коврике.<a href=\"#n\"><sup>2</sup></a> Собака лает."}},
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 Water is H{\\sub 2}O and 2{\\super 32} is big.\\par}",
       {"H}{\\sub {\\lang1033\\langnp1033 2}}{\\lang1033\\langnp1033 O}", " 2{\\super 32} "}},
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 The house{\\super 3} is new.\\par}",
       {"\\'c4\\'ee\\'ec{\\super 3} \\'ed\\'ee\\'e2\\'fb\\'e9."}},  // Дом{\super 3} новый.
      // A drop cap whose word has no translation closes after the next
      // word; markup after a decimal point stays inside the number.
      {"html", "<p><b>T</b>he dog sleeps. It weighs 2.<b>5</b> kg.</p>", {"<p><b>Собака</b> спит.", " 2.<b>5</b> kg."}},
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 {\\b T}he dog sleeps. It weighs 2.{\\b 5} kg.\\par}",
       {"{\\b \\'d1\\'ee\\'e1\\'e0\\'ea\\'e0} ", " 2.{\\b 5} "}},  // {\b Собака}
      // A footnote mark after a full stop keeps the blank where it stood:
      // before its group, after it, or none.
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 The dog sleeps.{\\super 4}The cat sleeps. {\\super 5}It is here."
              "{\\super 6} The cat sleeps.\\par}",
       {".{\\super 4}\\'ca", ". {\\super 5}\\'ce", ".{\\super 6} \\'ca"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ProgramRun run = Translate(std::string("--format ") + c.format, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& part : c.parts) EXPECT_TRUE(Contains(run.out, part)) << part << " in " << run.out;
  }
}

// Double quotation marks come back as the document wrote them, around the
// whole translation of the words they enclose.
TEST_F(TranslateDocumentsTest, QuotationMarksStayAsWrittenAroundTheTranslation) {
  const struct {
    const char* format;
    std::string input;
    std::string part;
  } cases[] = {
      {"text", "He said \"goodbye\" and left.\n", "\"до свидания\""},
      {"text", "He said \xe2\x80\x9cgoodbye\xe2\x80\x9d and left.\n", "\xe2\x80\x9c" "до свидания\xe2\x80\x9d"},
      {"html", "<p>He said &ldquo;goodbye&rdquo; and left.</p>", "&ldquo;до свидания&rdquo;"},
      {"html", "<p>He said &quot;goodbye&quot; and left.</p>", "&quot;до свидания&quot;"},
      {"html", "<p>My friend wrote &quot;thank you&quot; on the letter.</p>", "&quot;спасибо&quot;"},
      {"html", "<p>He said \xc2\xabgoodbye\xc2\xbb and left.</p>", "\xc2\xab" "до свидания\xc2\xbb"},
      {"html", "<p>He said \"goodbye\" and left.</p>", "\"до свидания\""},
      {"html", "<p>He said &#8220;goodbye&#8221; and left.</p>", "&#8220;до свидания&#8221;"},
      {"html", "<p>He said \xe2\x80\x9cgoodbye\xe2\x80\x9d to the &ldquo;old man&rdquo;.</p>",
       "\xe2\x80\x9c" "до свидания\xe2\x80\x9d"},
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 He said \\ldblquote goodbye\\rdblquote  and left.\\par}",
       "\\ldblquote \\'e4\\'ee \\'f1\\'e2\\'e8\\'e4\\'e0\\'ed\\'e8\\'ff\\rdblquote "},
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 My friend wrote \\ldblquote thank you\\rdblquote  on it.\\par}",
       "\\ldblquote \\'f1\\'ef\\'e0\\'f1\\'e8\\'e1\\'ee\\rdblquote "},
      // Marks standing apart between blanks keep their blanks.
      {"html", "<p>My friend wrote \" thank you \" on the letter.</p>", " \" спасибо \" "},
      {"html", "<p>My friend wrote &ldquo; thank you &rdquo; on it.</p>", " &ldquo; спасибо &rdquo; "},
      {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 My friend wrote \\ldblquote  thank you \\rdblquote  on it.\\par}",
       " \\ldblquote  \\'f1\\'ef\\'e0\\'f1\\'e8\\'e1\\'ee \\rdblquote "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ProgramRun run = Translate(std::string("--format ") + c.format, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, c.part)) << run.out;
    if (std::string(c.format) != "rtf") {
      EXPECT_FALSE(Contains(run.out, "'")) << run.out;
    }
  }
}

// A non-breaking space parts words like a blank and comes back in its
// place, alone, in every text format.
TEST_F(TranslateDocumentsTest, NonBreakingSpacesPartWordsAndStayInTheirPlace) {
  const std::string nbsp_utf8 = "\xc2\xa0";
  ProgramRun run = Translate("--format text", "I saw the" + nbsp_utf8 + "cat 10" + nbsp_utf8 + "km away.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Я увидел" + nbsp_utf8 + "кота 10" + nbsp_utf8 + "km ")) << run.out;

  run = Translate("--format ansi", "I saw the\xa0" "cat.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\xdf \xf3\xe2\xe8\xe4\xe5\xeb\xa0\xea\xee\xf2\xe0.\n");  // Я увидел кота.
}

}  // namespace
