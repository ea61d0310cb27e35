// The sentence driver through the core's exports, as the engine server
// drives it: the library is loaded from the program folder, a context is
// opened on the driver's test dictionary, and English text travels in
// UTF-16 global memory blocks through TranslateMem. Each test compares the
// whole output block: the text, and with spans the two span tables and the
// final zero.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "core/frame/vesk_api.h"
#include "platform/global_memory.h"

namespace {

using vesk::harness::OutputBlock;
using vesk::harness::SpanRecord;

[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const SpanRecord& r) {
  return os << "{" << r.position << "," << r.length << "," << r.id << "}";
}

// One loaded copy of the core whose contexts open on the driver's dictionary.
class Core : public vesk::harness::LoadedCore {
 public:
  int32_t Open(uint8_t direction = 0, uint8_t alternatives = 0, int32_t options = 0,
               VeskProgressCallback progress = nullptr, uint8_t suppress = 0) {
    return LoadedCore::Open("testdata/driver/driver_", direction, alternatives, options, progress,
                            suppress);
  }
};

class SentenceDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  // The translation of `text` in a fresh context of `direction`.
  std::string Run(const std::string& text, uint8_t direction = 0) {
    if (core_.Open(direction) != 0) return "<no context>";
    OutputBlock out;
    int32_t result = core_.Translate(text, &out);
    if (result != 0) return "<result " + std::to_string(result) + ">";
    if (!out.well_formed) return "<malformed block>";
    return out.text;
  }

  Core core_;
  size_t blocks_before_ = 0;
};

int32_t StopAfterFirstSentence(int32_t /*percent*/) { return 1; }

std::string Repeat(const std::string& word, int n, const std::string& separator = " ") {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i == 0 ? "" : separator) + word;
  return out;
}

struct Case {
  const char* input;
  const char* output;
};

// Words of the test dictionary: here здесь, now сейчас, very очень, well
// хорошо, where где, from из (a preposition), you вы, not не, will
// будет, can может, is есть, it это, on/in в, monday понедельник, march
// маршировать, cat кот, have иметь, been быть, the (written as nothing),
// e-mail and email почтой; phrases "very much" очень, "of course" конечно,
// "by the way" кстати, "right now" прямо сейчас же. Every other word is
// found nowhere and written as it stands.
TEST_F(SentenceDriverTest, TokensBecomeTheWordsTheyStandFor) {
  const Case cases[] = {
      // Numbers with separators: a decimal comma joins its group; groups of
      // thousands stay as written.
      {"3,5 and 2.5e3.", "3.5 and 2.5e3."},
      {"1,234,567 here.", "1,234,567 здесь."},
      {"5m and 3t and 12.5%.", "5м and 3т and 12.5%."},
      // Ordinals and decades; "3rd" is no written ordinal.
      {"The 21st, 3rd and 1990s.", "21, 3rd and 1990е."},
      // Dates: weekday and month names lose the English capital inside a
      // sentence; a capitalised March there is the month.
      {"On Monday now.", "В понедельник сейчас."},
      {"In March.", "В март."},
      // A date written with dots is one number word.
      {"On 12.05.2020 here.", "В 12.05.2020 здесь."},
      {"March here.", "Маршировать здесь."},
      // Titles and initials keep the sentence going; the name after a title
      // that no dictionary knows is transcribed.
      {"Mr. Smith is here.", "Мистер Смит is здесь."},
      {"Here J. R. Smith now.", "Здесь J. R. Смит сейчас."},
      // An apostrophe or hyphen standing alone after a title is no name and
      // keeps its character.
      {"Mr.' Smith here.", "Мистер' Смит здесь."},
      {"Mr. ' here.", "Мистер ' здесь."},
      {"Mr. - here.", "Мистер - здесь."},
      {"Now. Here.", "Сейчас. Здесь."},
      // Inner dots: after one capital each dot ends an initial; after a
      // lower-case letter the dots stay in the word.
      {"Here U.S.A. now.", "Здесь U. S. A. сейчас."},
      {"Here e.g. now.", "Здесь e.g. сейчас."},
      // A list marker.
      {"Here a) now b) here.", "Здесь a) сейчас b) здесь."},
      // Currency, every spelling with its number.
      {"$20, US$20 and 20$.", "20 долларов США, 20 долларов США and 20 долларов США."},
      // Contractions, the character after them kept in place.
      {"(John won't.)", "(John будет не.)"},
      {"John won't", "John будет не"},
      {"here (John won't)", "Здесь (Джон будет не)"},
      {"don't, can't, shan't, didn't, isn't.", "do не, может не, shall не, did не, is не."},
      {"We'll, they'll, it's, John's.", "We shall, they будет, это is, John's."},
      {"I'm here, you're here.", "I am здесь, вы are здесь."},
      // Hyphenated and slashed words: joined, or in parts.
      {"e-mail now", "Почтой сейчас"},
      {"here/now", "Здесь/сейчас"},
      {"here-now", "Здесь-сейчас"},
      {"here-", "Здесь-"},
      {"xyzzy- now", "xyzzy- сейчас"},
      {"foo-bar/baz now", "foo-bar/baz сейчас"},
      // A compound with a part that no dictionary knows stays whole, in
      // English, wherever that part stands.
      {"here-xyzzy now", "here-xyzzy сейчас"},
      {"xyzzy-here now", "xyzzy-here сейчас"},
      {"now here-xyzzy-now", "Сейчас here-xyzzy-now"},
      {"now here-now-here", "Сейчас здесь-сейчас-здесь"},
      // Words between slashes are alternatives, each read on its own.
      {"now here/xyzzy", "Сейчас здесь/xyzzy"},
      // Quotes around a split word: the first part keeps the opening one,
      // the last part the closing one.
      {"'foo-bar' now", "'foo-bar' сейчас"},
      {"'here-now' now", "'Здесь-сейчас' сейчас"},
      // Capitals and quotes.
      {"HERE NOW.", "ЗДЕСЬ СЕЙЧАС."},
      {"\"here\" and 'now'", "\"Здесь\" and 'сейчас'"},
      {"' here now.", "' Здесь сейчас."},
      // Words spelled with spaces; a capital letter before a word is no such
      // word.
      {"W O R D here.", "WORD здесь."},
      {"X am here.", "X am здесь."},
      // Sentences and clauses: after ":" and ";" no new capital.
      {"now: here. now; here.", "Сейчас: здесь. Сейчас; здесь."},
      {"Where from?", "Где?"},
      {"here", "Здесь"},
      {"", ""},
      // Phrases of two and three words.
      {"Right now.", "Прямо сейчас же."},
      {"By the way, here.", "Кстати, здесь."},
      {"Very much.", "Очень."},
      {"Of course.", "Конечно."},
      // A number or title after earlier words leaves them their own readings.
      {"He has 20 cats.", "He has 20 cats."},
      {"Here now 20.", "Здесь сейчас 20."},
      {"Well Mr. Smith.", "Хорошо мистер Смит."},
      // "been" without a "have been" phrase stays a word of its own.
      {"We have been here.", "We иметь been здесь."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Run(c.input), c.output);
  }
}

TEST_F(SentenceDriverTest, MarkupTravelsWithTheWordBeforeIt) {
  const Case cases[] = {
      // A paragraph break ends the sentence and goes with its last word.
      {"Here\n\nnow.", "Здесь\n\nСейчас."},
      {"Now.\n\nHere.", "Сейчас.\n\nЗдесь."},
      {"Right now\n\nhere.", "Прямо сейчас же\n\nЗдесь."},
      // Lines that end in CR LF are written with CR LF.
      {"Here\r\n\r\nnow.", "Здесь\r\n\r\nСейчас."},
      // A phrase of two English words in three Russian ones: the quotation
      // mark of its second word follows the third.
      {"Right \"now\" here.", "Прямо сейчас \"же\" здесь."},
      {"\"Right now\" here.", "\"Прямо сейчас же\" здесь."},
      {"RIGHT NOW here.", "ПРЯМО СЕЙЧАС ЖЕ здесь."},
      // A quotation mark right after a full stop joins the full stop's word
      // and comes back as the mark it was, typographic ones as ASCII; the
      // two close up to the word before them.
      {"\"Here now.\"", "\"Здесь сейчас.\""},
      {"Now. \"Here.\" Now.", "Сейчас. \"Здесь.\" Сейчас."},
      {"\u201CHere.\u201D", "\u201CЗдесь.\u201D"},
      {"'Here.'", "'Здесь.'"},
      {"\"Here!\"", "\"Здесь!\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Run(c.input), c.output);
  }
}

TEST_F(SentenceDriverTest, NoLimitLosesACharacter) {
  std::string word50(50, 'q');
  std::string word100(100, 'z');
  std::string digits79(79, '7');
  std::string digits90(90, '9');
  std::string cjk30;
  for (int i = 0; i < 30; ++i) cjk30 += "日";
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      // Unknown words and numbers longer than a translation field.
      {word50 + " here.", word50 + " здесь."},
      {"Now " + digits79 + ".", "Сейчас " + digits79 + "."},
      {"$" + digits79.substr(0, 40) + ".", digits79.substr(0, 40) + " долларов США."},
      // A token longer than 80 characters goes on as the next word,
      // written on without a blank: it comes out as it went in.
      {word100 + ".", word100 + "."},
      {digits90 + ".", digits90 + "."},
      {"Here " + word100 + word100 + " now.", "Здесь " + word100 + word100 + " сейчас."},
      // Characters outside cp1251 are never cut by the split.
      {"a" + cjk30 + ".", "a" + cjk30 + "."},
      // Joined digits that no longer fit begin the next word.
      {digits79 + ",5.", digits79 + ",5."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Run(c.input), c.output);
  }
}

TEST_F(SentenceDriverTest, LongSentencesArePiecesOfOneSentence) {
  // 250 words without inner punctuation: three pieces of 99, 99 and 52
  // words; nothing is lost and only the first word gets a capital.
  std::string input = Repeat("here", 250) + ".";
  std::string expected = "Здесь " + Repeat("здесь", 249) + ".";
  EXPECT_EQ(Run(input), expected);
  std::string unknown = Repeat("xy", 120) + ".";
  EXPECT_EQ(Run(unknown), unknown);
}

TEST_F(SentenceDriverTest, SpansFollowThePhraseAndTheMarkup) {
  ASSERT_EQ(core_.Open(0, 0, kVeskRecordSpans), 0);
  OutputBlock out;
  ASSERT_EQ(core_.Translate("Right now here.", &out, true), 0);
  EXPECT_TRUE(out.well_formed);
  EXPECT_EQ(out.text, "Прямо сейчас же здесь.");
  EXPECT_EQ(out.source_spans, (std::vector<SpanRecord>{{0, 5, 1}, {6, 3, 2}, {10, 4, 3}}));
  // The phrase's words share the span of its first word.
  EXPECT_EQ(out.translation_spans,
            (std::vector<SpanRecord>{{0, 5, 1}, {6, 6, 1}, {13, 2, 1}, {16, 5, 3}}));

  ASSERT_EQ(core_.Translate("Here\nnow.\n\nVery much.", &out, true), 0);
  EXPECT_TRUE(out.well_formed);
  EXPECT_EQ(out.text, "Здесь сейчас.\n\nОчень.");
  EXPECT_EQ(out.source_spans, (std::vector<SpanRecord>{{0, 4, 1}, {5, 3, 2}, {11, 4, 3}, {16, 4, 4}}));
  EXPECT_EQ(out.translation_spans, (std::vector<SpanRecord>{{0, 5, 1}, {6, 6, 2}, {15, 5, 3}}));
}

// A name is written as without alternatives (transcribed where it is taken
// for a name) and is offered in no second alphabet.
TEST_F(SentenceDriverTest, AlternativesOfferNoNameInASecondAlphabet) {
  ASSERT_EQ(core_.Open(0, 1, kVeskAlternativesMarks), 0);
  OutputBlock out;
  ASSERT_EQ(core_.Translate("John Smith is here.", &out), 0);
  EXPECT_EQ(out.text, "John Смит is здесь.");
  ASSERT_EQ(core_.Translate("Here is Smith now.", &out), 0);
  EXPECT_EQ(out.text, "Здесь is Смит сейчас.");
}

TEST_F(SentenceDriverTest, AlternativesGroupTheDistinctReadings) {
  ASSERT_EQ(core_.Open(0, 1, kVeskAlternativesMarks), 0);
  OutputBlock out;
  // Three distinct readings: the first is written, the group offers the
  // others (its opening mark carries the first one's length). Two readings
  // with the same text are one.
  ASSERT_EQ(core_.Translate("Now bank, same.", &out), 0);
  EXPECT_EQ(out.text, "Сейчас берег\x03\x05банк|вал\x04, такой.");
  ASSERT_EQ(core_.Open(0), 0);
  ASSERT_EQ(core_.Translate("Now bank, same.", &out), 0);
  EXPECT_EQ(out.text, "Сейчас берег, такой.");
}

TEST_F(SentenceDriverTest, LaterDictionariesAddToSingleWordsOnly) {
  // The driver's dictionary first, then a second one.
  std::string list = std::string(VESK_BIN_DIR) + "/testdata/driver/driver_";
  list.push_back('\0');
  list += std::string(VESK_BIN_DIR) + "/testdata/driver/second_";
  list.push_back('\0');
  list.push_back('\0');
  for (uint8_t alternatives : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(alternatives));
    ASSERT_EQ(core_.init()(0, list.data(), 0, alternatives, 0,
                           alternatives != 0 ? kVeskAlternativesMarks : 0, nullptr, 1),
              0);
    OutputBlock out;
    // A word of the first dictionary collects the senses of the second (every
    // reading of a sentence's first word takes the capital); a word only the
    // second knows is found there; a phrase of the first ends the search.
    ASSERT_EQ(core_.Translate("Now here, zebra. Right. Right now.", &out), 0);
    EXPECT_EQ(out.text, alternatives != 0
                            ? "Сейчас здесь\x03\x05тут\x04, зебра. Прямо\x03\x05Справа\x04. Прямо "
                              "сейчас же."
                            : "Сейчас здесь, зебра. Прямо. Прямо сейчас же.");
  }
}

TEST_F(SentenceDriverTest, BeenFoldsIntoAHaveThatKnowsHaveBeen) {
  std::string list = std::string(VESK_BIN_DIR) + "/testdata/driver/driver_";
  list.push_back('\0');
  list += std::string(VESK_BIN_DIR) + "/testdata/driver/second_";
  list.push_back('\0');
  list.push_back('\0');
  ASSERT_EQ(core_.init()(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  // "have" keeps only its "have been" sense; "been" adds no word, and its
  // markup goes with "have".
  EXPECT_EQ(core_.TranslateText("We have been here."), "We был здесь.");
  EXPECT_EQ(core_.TranslateText("We have been\n\nhere."), "We был\n\nЗдесь.");
  // Without that sense (the driver's dictionary alone) "been" stays a word.
  ASSERT_EQ(core_.Open(0), 0);
  EXPECT_EQ(core_.TranslateText("We have been\n\nhere."), "We иметь been\n\nЗдесь.");
}

TEST_F(SentenceDriverTest, ProgressHookStopsAfterTheSentence) {
  ASSERT_EQ(core_.Open(0, 0, 0, StopAfterFirstSentence), 0);
  OutputBlock out;
  ASSERT_EQ(core_.Translate("Here now. Very much. Of course.", &out), 0);
  EXPECT_EQ(out.text, "Здесь сейчас.");
}

TEST_F(SentenceDriverTest, SuppressedOutputWritesNothingAndKeepsNothing) {
  ASSERT_EQ(core_.Open(0, 0, kVeskRecordSpans, nullptr, 1), 0);
  OutputBlock out;
  out.text = "untouched";
  EXPECT_EQ(core_.Translate("Right now\n\nhere. \"Very much\", Mr. Smith.", &out, true), 0);
  EXPECT_EQ(out.text, "untouched");
}

TEST_F(SentenceDriverTest, EveryJobStartsAfresh) {
  // A job that ends after ":" leaves no lower-case start to the next one.
  ASSERT_EQ(core_.Open(0), 0);
  OutputBlock out;
  ASSERT_EQ(core_.Translate("now:", &out), 0);
  EXPECT_EQ(out.text, "Сейчас:");
  ASSERT_EQ(core_.Translate("now here.", &out), 0);
  EXPECT_EQ(out.text, "Сейчас здесь.");
}

TEST_F(SentenceDriverTest, RussianToEnglishWritesWordsFoundNowhereTransliterated) {
  // The fixture dictionary knows "мир" only: it is analysed and written in
  // English, every other word transliterated; "шел" reads as "ходил" and
  // "пожалуйста" drops its comma.
  EXPECT_EQ(Run("Привет мир. Шел домой, пожалуйста, сейчас.", 1),
            "Privet world. Khodil domoi, pozhaluista seichas.");
  // Numbers with Russian endings.
  // The full stop after "см" belongs to the abbreviation.
  EXPECT_EQ(Run("5-й 21-й 3-е 12-х 2,5 см.", 1), "5th 21st 3 12 2.5 cm");
  // Latin "p" and "c" typed among Cyrillic letters are read as Cyrillic; a
  // Latin word keeps its letters.
  EXPECT_EQ(Run("Пpивет, cад, pc.", 1), "Privet, sad, pc.");
  // A participle ending makes an ordinal too.
  EXPECT_EQ(Run("3-щая 2-щий.", 1), "3d 2nd.");
}

}  // namespace
