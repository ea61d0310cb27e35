// A word or phrase in quotation marks comes out in the same marks, standing
// around its translation: in capitals or not, in the middle of a sentence
// or at its end, with each kind of marks, in text and HTML, both
// directions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/translate/testdata/program_run.h"

namespace {

using translate_test::ProgramRun;

class QuotedWordsTest : public translate_test::TranslateInFolderTest {};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(QuotedWordsTest, QuotesStandAroundTheTranslationOfWhatTheyEnclosed) {
  // "Q" and "q" stand for the opening and the closing mark.
  const struct {
    const char* direction;
    const char* sentence;
  } sentences[] = {
      {"en-ru", "Type QHELPq for a list."},
      {"en-ru", "Type Qhelpq for a list."},
      {"en-ru", "I see QTHE BIG HOUSESq."},
      {"en-ru", "I see Qthe big housesq."},
      {"en-ru", "Press QENTERq now."},
      {"ru-en", "Введите QПОМОЩЬq для списка."},
      {"ru-en", "Введите Qпомощьq для списка."},
      {"ru-en", "Я вижу QБОЛЬШИЕ ДОМАq."},
      {"ru-en", "Я вижу Qбольшие домаq."},
  };
  const struct {
    const char* open;
    const char* close;
  } quotes[] = {{"\"", "\""}, {"'", "'"}, {"\u201C", "\u201D"}, {"\u00AB", "\u00BB"}};
  for (const char* format : {"text", "html"}) {
    for (const auto& s : sentences) {
      for (const auto& q : quotes) {
        std::string sentence = s.sentence;
        sentence.replace(sentence.find('Q'), 1, q.open);
        sentence.replace(sentence.find('q'), 1, q.close);
        SCOPED_TRACE(std::string(format) + " " + s.direction + ": " + sentence);
        const bool html = std::string(format) == "html";
        const std::string input =
            html ? "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<p>" + sentence +
                       "</p>\n</body></html>\n"
                 : sentence + "\n";
        ProgramRun run = Translate(std::string("--format ") + format + " --direction " + s.direction, input);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string out = run.out;
        if (html) {
          const size_t from = out.find("<p>");
          ASSERT_NE(from, std::string::npos) << out;
          out = out.substr(from + 3, out.find("</p>") - from - 3);
        }
        // The marks of the input, no more and no fewer, the opening one
        // before the closing one, with a translated word between them.
        if (std::string(q.open) == q.close) {
          EXPECT_EQ(Count(out, q.open), 2u) << out;
        } else {
          EXPECT_EQ(Count(out, q.open), 1u) << out;
          EXPECT_EQ(Count(out, q.close), 1u) << out;
        }
        const size_t open = out.find(q.open);
        ASSERT_NE(open, std::string::npos) << out;
        const size_t inside = open + std::string(q.open).size();
        const size_t close = out.find(q.close, inside);
        ASSERT_NE(close, std::string::npos) << out;
        const std::string enclosed = out.substr(inside, close - inside);
        EXPECT_FALSE(enclosed.empty()) << out;
        EXPECT_NE(enclosed.front(), ' ') << out;
        EXPECT_NE(enclosed.back(), ' ') << out;
        // A sentence that ended with the quote ends with it still.
        if (std::string(s.sentence).ends_with("q.")) {
          EXPECT_EQ(out.substr(close), std::string(q.close) + (html ? "." : ".\n")) << out;
        } else {
          EXPECT_EQ(out[close + std::string(q.close).size()], ' ') << out;
        }
      }
    }
  }
}

}  // namespace
