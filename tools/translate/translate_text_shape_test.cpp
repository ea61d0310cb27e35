// Plain text through the translate program keeps its shape: code comes
// back as it stood, blanks, tabs, columns and line ends stay, lines join
// only within a wrapped paragraph, 8-bit text keeps its lines, and input
// plainly in another encoding is refused with the option that reads it.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/translate/testdata/program_run.h"

namespace {

using translate_test::ProgramRun;

class TranslateTextShapeTest : public translate_test::TranslateInFolderTest {};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

// UTF-16 (little-endian, with its mark) of ASCII text.
std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// Code is carried as it stands in both directions: a block indented under
// a line ending in a colon, a prompt line and what it prints, a fenced
// block, a command or path quoted as code with the full stop after it.
TEST_F(TranslateTextShapeTest, CodeComesBackAsItStood) {
  const struct {
    const char* direction;
    std::string input;
    std::vector<std::string> kept;
  } cases[] = {
      {"en-ru", "To build the tool, type:\n\n    ./configure\n    make\n    make install\n\nThe tool is ready.\n",
       {"\n    ./configure\n    make\n    make install\n\n"}},
      {"en-ru", "Run the tests.\n\n    $ make check\n    All tests passed.\n\nThe tool is ready.\n",
       {"\n    $ make check\n    All tests passed.\n\n"}},
      {"en-ru", "Build it.\n\n```\nmake all\n\nmake install\n```\n\nThe tool is ready.\n",
       {"\n```\nmake all\n\nmake install\n```\n\n"}},
      {"en-ru", "Then type `./configure' to build it, or run `make install` now.\n",
       {"`./configure' ", "`make install` "}},
      {"en-ru", "The manual is in `doc/garden.texi'.\n", {"`doc/garden.texi'.\n"}},
      {"ru-en", "\xd0\x9d\xd0\xb0\xd0\xb1\xd0\xb5\xd1\x80\xd0\xb8\xd1\x82\xd0\xb5:\n\n    make install\n    make clean\n",
       {"\n    make install\n    make clean\n"}},  // Наберите:
      {"ru-en", "\xd0\xa1\xd0\xb4\xd0\xb5\xd0\xbb\xd0\xb0\xd0\xb9\xd1\x82\xd0\xb5 \xd1\x82\xd0\xb0\xd0\xba.\n\n  $ make check\n",
       {"\n  $ make check\n"}},  // Сделайте так.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ProgramRun run = Translate(std::string("--direction ") + c.direction, c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& part : c.kept) EXPECT_TRUE(Contains(run.out, part)) << part << " in\n" << run.out;
  }
}

// Blanks that are not the translation's own stay: a run of blanks, a tab
// at a line's start, the columns of a table, a signature mark's blank,
// bare-CR line ends; a tab inside a sentence stays a blank of the
// sentence (no capital after it), in UTF-8 and UTF-16 alike.
TEST_F(TranslateTextShapeTest, BlanksTabsColumnsAndLineEndsStay) {
  ProgramRun run = Translate("", "\tCC=cc ./configure\n\tThe cat sat.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0], "\tCC=cc ./configure");
  EXPECT_TRUE(lines[1].starts_with("\t\xd0\x9a")) << lines[1];  // a tab, then "К"

  run = Translate("", "Name        Price   Count\nApple       12      3\n");
  ASSERT_EQ(run.status, 0) << run.err;
  lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_TRUE(lines[1].ends_with("      12      3")) << lines[1];
  EXPECT_TRUE(Contains(lines[0], "   ")) << lines[0];

  for (const char* direction : {"en-ru", "ru-en"}) {
    SCOPED_TRACE(direction);
    const std::string input = std::string(direction) == "en-ru"
                                  ? "The  old  cat  sat.\n"
                                  : "\xd0\x9a\xd0\xbe\xd1\x82  \xd1\x81\xd0\xb8\xd0\xb4\xd0\xb5\xd0\xbb.\n";
    run = Translate(std::string("--direction ") + direction, input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "  ")) << run.out;
  }

  run = Translate("", "I saw the dog.\n\n-- \nMary\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\n-- \n")) << run.out;

  run = Translate("", "The cat sat.\rThe dog ran.\r");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\r'), 2) << run.out;
  EXPECT_FALSE(Contains(run.out, "\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with(".\r")) << run.out;

  // "for" after the tab stays small: the sentence goes on.
  run = Translate("", "grep searches\tfor patterns in each file.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\t\xd0\xb4\xd0\xbb\xd1\x8f")) << run.out;  // "\tдля"
  run = Translate("--format utf16", Utf16("grep searches\tfor patterns in each file.\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, std::string("\t\0\x34\x04\x3b\x04", 6))) << run.out;  // "\tдл"
}

// The words of a text: runs of letters (any byte of a UTF-8 letter) and
// digits.
size_t WordCount(const std::string& text) {
  size_t words = 0;
  bool in_word = false;
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    const bool letter = b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    if (letter && !in_word) ++words;
    in_word = letter;
  }
  return words;
}

// A sentence whose every word would translate to nothing (an article, "one"
// read as a pronoun) keeps its words: no word of it vanishes, the sentence
// is not left as its full stop alone.
TEST_F(TranslateTextShapeTest, NoSentenceLosesEveryWord) {
  for (const std::string text : {"One.", "The.", "An.", "Of the.", "THE.", "The one.", "One"}) {
    SCOPED_TRACE(text);
    ProgramRun run = Translate("", text + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(WordCount(run.out), WordCount(text)) << run.out;
    EXPECT_TRUE(text.back() != '.' || Contains(run.out, ".")) << run.out;
  }
  // A word that writes nothing beside one that writes something is left
  // out as the translation wants.
  ProgramRun run = Translate("", "The cat.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WordCount(run.out), 1u) << run.out;
}

// A zero-width space before a word comes back before its translation, and
// the word is translated, in both directions, in UTF-8 and UTF-16.
TEST_F(TranslateTextShapeTest, ZeroWidthSpaceBeforeAWordIsCarried) {
  const std::string zwsp = "\xe2\x80\x8b";
  const struct {
    const char* direction;
    std::string input;
    const char* word;  // the source word, which must not come back
  } cases[] = {
      {"en-ru", "Set the " + zwsp + "colour now.\n", "colour"},
      {"en-ru", zwsp + "Friends came.\n", "Friends"},
      {"ru-en", "\xd0\x97\xd0\xb0\xd0\xb4\xd0\xb0\xd0\xb9\xd1\x82\xd0\xb5 " + zwsp +
                    "\xd1\x86\xd0\xb2\xd0\xb5\xd1\x82 \xd1\x81\xd0\xb5\xd0\xb9\xd1\x87\xd0\xb0\xd1\x81.\n",
       "\xd1\x86\xd0\xb2\xd0\xb5\xd1\x82"},  // Задайте цвет сейчас.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ProgramRun run = Translate(std::string("--direction ") + c.direction, c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Contains(run.out, c.word)) << run.out;
    const size_t at = run.out.find(zwsp);
    ASSERT_NE(at, std::string::npos) << run.out;
    // A letter follows it, not a blank.
    EXPECT_TRUE(at + 3 < run.out.size() && run.out[at + 3] != ' ' && run.out[at + 3] != '\n') << run.out;
  }
  // UTF-16: the unit, then a letter.
  ProgramRun run = Translate("--format utf16", Utf16("Set the ") + std::string("\x0b\x20", 2) +
                                                   Utf16("colour now.\n").substr(2));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Contains(run.out, Utf16("colour").substr(2))) << run.out;
  EXPECT_TRUE(Contains(run.out, std::string("\x0b\x20", 2))) << run.out;
}

// Whether UTF-8 `text` holds a small Cyrillic letter.
bool HasSmallCyrillic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto a = static_cast<uint8_t>(text[i]);
    const auto b = static_cast<uint8_t>(text[i + 1]);
    if ((a == 0xD0 && b >= 0xB0 && b <= 0xBF) || (a == 0xD1 && b >= 0x80 && b <= 0x9F)) return true;
  }
  return false;
}

// A word written in capitals comes out wholly in capitals, its ending too,
// in quotes or not.
TEST_F(TranslateTextShapeTest, AWordInCapitalsComesOutInCapitals) {
  for (const std::string text : {"Use \"HELP\".", "USE THE BIG HOUSES."}) {
    SCOPED_TRACE(text);
    ProgramRun run = Translate("", text + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t open = run.out.find('"');
    const std::string capitals =
        open == std::string::npos ? run.out : run.out.substr(open, run.out.find('"', open + 1) - open);
    EXPECT_TRUE(Contains(capitals, "\xd0")) << run.out;  // translated
    EXPECT_FALSE(HasSmallCyrillic(capitals)) << run.out;
  }
}

// Typographic quotation marks stay as the text wrote them.
TEST_F(TranslateTextShapeTest, TypographicQuotesStayAsWritten) {
  ProgramRun run = Translate("", "He said \xe2\x80\x9cyes\xe2\x80\x9d and \xc2\xabno\xc2\xbb then.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\xe2\x80\x9c\xd0\xb4\xd0\xb0\xe2\x80\x9d")) << run.out;  // “да”
  EXPECT_TRUE(Contains(run.out, "\xc2\xab")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\xc2\xbb")) << run.out;
  EXPECT_FALSE(Contains(run.out, "\"")) << run.out;
}

// A hyphenated compound keeps its shape where a part of it writes nothing
// (of in a genitive, an article) or takes no word of its own: no doubled
// hyphen, no hyphen spaced from one side, no article inside the compound;
// compounds the dictionaries know are read as before.
TEST_F(TranslateTextShapeTest, HyphenatedCompoundsKeepTheirShape) {
  const struct {
    const char* direction;
    const char* text;
    const char* expected;  // a part of the translation, or ""
  } cases[] = {
      {"en-ru", "Go to end-of-line now.", ""},
      {"en-ru", "It is a state-of-the-art tool.", ""},
      {"en-ru", "The end-of-file mark is here.", ""},
      {"en-ru", "This is a well-known fact.", "\xd0\xb8\xd0\xb7\xd0\xb2\xd0\xb5\xd1\x81\xd1\x82\xd0\xbd"},  // известн
      {"en-ru", "A red-green light.", "-"},
      {"ru-en", "\xd0\xad\xd1\x82\xd0\xbe \xd0\xba\xd0\xbe\xd0\xbd\xd0\xb5\xd1\x86-\xd1\x81\xd1\x82\xd1\x80\xd0\xbe\xd0\xba\xd0\xb8.", "end-"},  // Это конец-строки.
      {"ru-en", "\xd0\x9e\xd0\xbd \xd0\xbf\xd1\x80\xd0\xb8\xd1\x88\xd1\x91\xd0\xbb \xd0\xb8\xd0\xb7-\xd0\xb7\xd0\xb0 \xd0\xb4\xd0\xbe\xd0\xb6\xd0\xb4\xd1\x8f.", "because of"},  // Он пришёл из-за дождя.
      {"ru-en", "\xd0\x9a\xd1\x82\xd0\xbe-\xd1\x82\xd0\xbe \xd0\xbf\xd1\x80\xd0\xb8\xd1\x88\xd1\x91\xd0\xbb.", "Someone"},  // Кто-то пришёл.
      {"ru-en", "\xd0\xad\xd1\x82\xd0\xbe \xd1\x81\xd0\xb5\xd0\xb2\xd0\xb5\xd1\x80\xd0\xbe-\xd0\xb7\xd0\xb0\xd0\xbf\xd0\xb0\xd0\xb4\xd0\xbd\xd1\x8b\xd0\xb9 \xd0\xb2\xd0\xb5\xd1\x82\xd0\xb5\xd1\x80.", ""},  // Это северо-западный ветер.
  };
  // A hyphen glued to one word and spaced from the other, or an article
  // right before a hyphen.
  static const std::regex kBadHyphen(R"((^|[ ])-[^ -]|[^ -]-( |$)|\b(a|an|the)-)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramRun run = Translate(std::string("--direction ") + c.direction, std::string(c.text) + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string line = run.out.substr(0, run.out.find('\n'));
    EXPECT_FALSE(Contains(line, "--")) << line;
    EXPECT_FALSE(std::regex_search(line, kBadHyphen)) << line;
    EXPECT_TRUE(Contains(line, c.expected)) << line;
  }
}

// Lines join only within one wrapped paragraph.
TEST_F(TranslateTextShapeTest, LinesJoinOnlyWithinAWrappedParagraph) {
  // The line after the longest one, ending its sentence, stays apart.
  ProgramRun run = Translate("", "Thank you for the letter that you sent to me last week.\nBest wishes,\nMary\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 3u) << run.out;

  // Quotation marks of an e-mail stay at the line starts.
  run = Translate("",
                  "> We saw the big house near the river that we had given to our son\n"
                  "> in the summer, and then we went home to our mother and father.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : Lines(run.out)) EXPECT_TRUE(line.starts_with("> ")) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '>'), static_cast<long>(Lines(run.out).size()));

  // A word hyphenated at a line end (U+2010 as manual pages set it) is
  // read whole: no line starts with punctuation, no half is left.
  run = Translate("",
                  "       The program reads the files and the folders, and it writes what it speci\xe2\x80\x90\n"
                  "       fied, in the report for the user at the end of the long run.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Contains(run.out, "\xe2\x80\x90")) << run.out;
  EXPECT_FALSE(Contains(run.out, "fied")) << run.out;
  for (const std::string& line : Lines(run.out)) EXPECT_TRUE(line.starts_with("       ")) << run.out;

  // A copyright line is not read into the next sentence.
  run = Translate("",
                  "Copyright (C) 2007 Garden Tools Group <https://garden.example/>\n"
                  "Everyone is permitted to copy and distribute verbatim copies\n"
                  "of this license document, but changing it is not allowed.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "<https://garden.example/>\n")) << run.out;
}

// 8-bit text keeps its lines as UTF-8 text does: a list stays a list.
TEST_F(TranslateTextShapeTest, EightBitTextKeepsItsLines) {
  ProgramRun run = Translate("--format ansi", "Here\nThere\nHere\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\xc7\xe4\xe5\xf1\xfc\n\xd2\xe0\xec\n\xc7\xe4\xe5\xf1\xfc\n");  // Здесь Там Здесь
  run = Translate("--format ansi", "\tThe cat sat.\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("\t\xca")) << run.out;  // a tab, then "К"
}

// Input plainly in another encoding than the format given is refused with
// the option that reads it; UTF-16 is known by its mark.
TEST_F(TranslateTextShapeTest, WrongEncodingsAreRefusedNamingTheRightOption) {
  const struct {
    const char* arguments;
    std::string input;
    const char* message;
  } cases[] = {
      {"--format utf16", "Hi there.\n", "give --format text"},
      {"--format ansi", "The caf\xc3\xa9 is open.\n", "give --format text"},
      {"--format ansi", "\xef\xbb\xbfThe cat.\n", "give --format text"},
      {"--format text", Utf16("The cat sat.\n"), "give --format utf16"},
      {"--format ansi", Utf16("The cat sat.\n"), "give --format utf16"},
      {"--format rtf", Utf16("The cat sat.\n"), "give --format utf16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + std::string(" ") + c.message);
    ProgramRun run = Translate(c.arguments, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Without --format a UTF-16 text or page is read as one.
  ProgramRun run = Translate("", Utf16("Here.\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\xFF\xFE\x17\x04\x34\x04\x35\x04\x41\x04\x4C\x04.\0\n\0", 16));
  run = Translate("", Utf16("<html><body><p>Here.</p></body></html>\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "<p>\xd0\x97\xd0\xb4\xd0\xb5\xd1\x81\xd1\x8c.</p>")) << run.out;  // Здесь.

  // A page's UTF-8 mark settles its character set over its declaration.
  run = Translate("--format html",
                  "\xef\xbb\xbf<html><head><meta charset=\"iso-8859-1\"></head><body><p>The caf\xc3\xa9 is "
                  "big.</p></body></html>\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "caf\xc3\xa9")) << run.out;
}

}  // namespace
