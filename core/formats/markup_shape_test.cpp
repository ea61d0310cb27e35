// Documents keep their shape through a translation: RTF runs keep the
// blanks between their words, formatting covers translated words (never
// nothing), quotation marks stand with the words they enclose, and HTML
// words beside inline elements are translated. Each case is a small
// document translated by the shipped core through its exports.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/html_test_support.h"
#include "core/formats/rtf_test_support.h"
#include "core/frame/testing/loaded_core.h"
#include "platform/clipboard.h"

namespace vesk {
namespace {

struct Case {
  std::string input;
  std::vector<std::string> present;  // pieces of the output (RTF: UTF-8, escaped by R)
  std::vector<std::string> absent = {};
};

// Translates each case's RTF document with `core`: the output's braces
// balance, and its pieces (UTF-8, written as the writer escapes them) are
// there or not.
void CheckRtfCases(harness::LoadedCore& core, const std::vector<Case>& cases) {
  uint32_t format = platform::RegisterClipboardFormat("Rich Text Format");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out;
    ASSERT_EQ(rtf_testing::TranslateDocument(core, format, c.input, &out), 0);
    EXPECT_TRUE(rtf_testing::BracesBalance(out));
    for (const std::string& piece : c.present) EXPECT_NE(out.find(rtf_testing::R(piece)), std::string::npos) << piece << "\n" << out;
    for (const std::string& piece : c.absent) EXPECT_EQ(out.find(rtf_testing::R(piece)), std::string::npos) << piece << "\n" << out;
  }
}

// Translates each case's page with `core` and looks for its pieces.
void CheckHtmlCases(harness::LoadedCore& core, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out;
    ASSERT_EQ(html_testing::TranslatePage(core, c.input, &out), 0);
    for (const std::string& piece : c.present) EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;
    for (const std::string& piece : c.absent) EXPECT_EQ(out.find(piece), std::string::npos) << piece << "\n" << out;
  }
}

class MarkupShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded());
    ASSERT_EQ(core_.Open(), 0);
  }
  harness::LoadedCore core_;
};

TEST_F(MarkupShapeTest, RtfRunsKeepTheirBlanksAndFormattingCoversWords) {
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0 ";
  const std::vector<Case> cases = {
      // a blank at a run's start, at its end, after a control word's line end
      {head + "{\\loch I saw a big}{\\loch  house today.}\\par}", {"большой}{\\loch  дом"}},
      {head + "I saw the {\\i old}{ house today.}\\par}", {"старый}{ дом"}},
      {head + "{\\loch I saw a }{\\loch\\b\\loch\nbig}{\\loch\n house today.}\\par}",
       {"увидел }{\\loch\\b\\loch большой}{\\loch  дом"}},
      // a paragraph's indent
      {head + "\\pard    The old dog ran.\\par}", {"\\pard    Старая"}},
      // a run whose word is written as nothing covers the next word
      {head + "Do {\\b not} delete the file.\\par}", {"{\\b удаляйте}"}, {"{\\b }"}},
      // formatting follows the words the translation puts in another order
      {head + "He is a {\\b software} engineer.\\par}", {"инженер {\\b программного обеспечения}."}, {"{\\b инженер"}},
      {head + "He is a {\\b software engineer}.\\par}", {"{\\b инженер программного обеспечения}."}},
      {head + "{\\b Bold} {\\i italic} {\\ul underlined} text.\\par}", {"{\\b Смелый} {\\i курсив} {\\ul "}},
      // a quotation mark beside a group stands inside it with its words
      {head + "Use \"{\\b the old cat}\" now.\\par}", {"{\\b \\'22старого кота\\'22}"}},
  };
  CheckRtfCases(core_, cases);
}

TEST_F(MarkupShapeTest, RtfHeaderNamesItsCodePageAndKeepsFacesWithoutFamily) {
  uint32_t format = platform::RegisterClipboardFormat("Rich Text Format");
  std::string out;
  ASSERT_EQ(rtf_testing::TranslateDocument(core_, format,
                                           "{\\rtf1\\deff0{\\fonttbl{\\f0 Courier;}}\\pard \\f0 The cat sat.\\par}", &out),
            0);
  EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg1251\\uc1 ", 0), 0u) << out;
  EXPECT_NE(out.find("{\\f0 Courier;}"), std::string::npos) << out;
}

TEST_F(MarkupShapeTest, RtfCodeInFixedPitchFontsAndCodeStylesIsCarried) {
  // f1..f4 are code faces by family, pitch or name; s20 and cs15 are code
  // styles by name; f0 is running text.
  const std::string head =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
      "{\\f1\\fmodern\\fcharset0 Courier New;}{\\f2\\fswiss\\fprq1\\fcharset0 Fixed;}"
      "{\\f3\\fnil\\fcharset0 Liberation Mono;}{\\f4\\fnil Consolas;}}"
      "{\\stylesheet{\\s0\\snext0 Normal;}{\\s20\\sbasedon0\\snext20 Preformatted Text;}"
      "{\\*\\cs15\\snext15 Source Text;}{\\s21\\sbasedon0 Code;}}\\pard\\plain\\f0 ";
  const std::vector<Case> cases = {
      {head + "{\\f1 #  define SET_BINARY_MODE(file)}\\par}", {"{\\f1 #  define SET_BINARY_MODE(file)}"}},
      {head + "Type {\\f3 make install} now.\\par}", {" {\\f3 make install}"}, {"make }"}},
      {head + "{\\f2 open the file}\\par}", {"{\\f2 open the file}"}},
      {head + "{\\f4 find the cat}\\par The cat sat.\\par}", {"{\\f4 find the cat}", "Кот"}},
      {head + "\\pard\\s20 if (x) return the cat;\\par\\pard The cat sat.\\par}",
       {"\\s20 if (x) return the cat;\\par", "Кот"}},
      {head + "\\pard\\s21 print the value\\par}", {"\\s21 print the value\\par"}},
      {head + "Run {\\cs15 make all} first.\\par}", {"{\\cs15 make all}"}},
  };
  CheckRtfCases(core_, cases);
}

TEST_F(MarkupShapeTest, HtmlWordsBesideInlineElementsAndAttributes) {
  const std::vector<Case> cases = {
      // a heading's link mark, a back-link, code beside a sign
      {"<h2>Installing the packages<a class=\"headerlink\" href=\"#x\">\u00b6</a></h2>",
       {"пакеты<a class=\"headerlink\" href=\"#x\">\u00b6</a>"}, {"packages"}},
      {"<p>The dog ran home<a href=\"#r\">\u21a9</a></p>", {"домой<a href=\"#r\">\u21a9</a>"}},
      {"<p><var>nfixedargs</var>=<var>ntotalargs</var></p>", {"<var>nfixedargs</var>=<var>ntotalargs</var>"}},
      // no blank after a block tag when the first word is written as nothing
      {"<div><p>The old man saw the sea.</p><ul><li>The dog ran.</li></ul></div>",
       {"<p>Старый", "<li>Собака"}, {"<p> ", "<li> "}},
      // formatting covers the word its own merged into
      {"<p>It is <strong>not</strong> allowed.</p>", {"<strong>не</strong> позволяется"}, {"<strong></strong>"}},
      // formatting follows the words the translation puts in another order
      {"<p>He is a <b>software</b> engineer.</p>", {"инженер <b>программного обеспечения</b>."}, {"<b>инженер"}},
      {"<p>He is a <em>software engineer</em>.</p>", {"<em>инженер программного обеспечения</em>."}},
      // quotation marks beside inline elements, and as entities
      {"<p>See \"<b>The big house</b>\".</p>", {"<b>\"большой дом\"</b>."}},
      {"<p>Read &quot;trixie&quot; or &quot;testing&quot;?</p>", {"&quot;trixie&quot;"}, {"&quot;&quot;"}},
      // title values as alt values; the page's language
      {"<p><img src=\"a.png\" alt=\"The old house\" title=\"The old house\"></p>",
       {"alt=\"Старый дом\" title=\"Старый дом\""}},
      {"<html><head><meta http-equiv=\"content-language\" content=\"en\"></head><body><p>The cat sat.</p></body></html>",
       {"content=\"ru\""}},
      // XHTML gets a closed declaration
      {"<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Chapter</title></head>"
       "<body><p>The old man saw the sea.</p></body></html>",
       {"charset=utf-8\" />"}},
  };
  CheckHtmlCases(core_, cases);
}

// Russian to English: a word translated around characters it keeps leaves
// each of them inside the markup it stood in.
TEST(MarkupShapeRussianTest, MarkupInsideATranslatedWordStaysAroundItsCharacters) {
  harness::LoadedCore core;
  ASSERT_TRUE(core.loaded());
  ASSERT_EQ(core.Open("DIC/gen_", 1), 0);
  const std::vector<Case> pages = {
      {"<p>Площадь 25 м<sup>2</sup>.</p>", {"m<sup>2</sup>."}, {"<sup></sup>", "m2"}},
      {"<p>Объём бака 3 м<sup>3</sup>.</p>", {"m<sup>3</sup>."}, {"<sup></sup>"}},
      {"<p>Вода H<sub>2</sub>O кипит.</p>", {"H<sub>2</sub>O"}},
  };
  CheckHtmlCases(core, pages);
  const std::string head = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\\f0 ";
  const std::vector<Case> documents = {
      {head + rtf_testing::R("Площадь 25 м") + "{\\up8 2}.\\par}", {"m{\\up8 2}."}, {"{\\up8 }"}},
      {head + rtf_testing::R("Площадь 25 м") + "{\\super 2}.\\par}", {"m{\\super 2}"}, {"{\\super }"}},
  };
  CheckRtfCases(core, documents);
}

}  // namespace
}  // namespace vesk
