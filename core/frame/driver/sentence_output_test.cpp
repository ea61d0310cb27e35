// The sentence output on tables built in the model notation: a writer that
// records every word, flag word and item list it is handed shows exactly
// what EmitSentence decides (capitals, which variants and readings are
// written, where markup goes, the alternatives groups).
#include "core/frame/driver/sentence_output.h"

#include <memory>
#include <string>
#include <vector>

#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/translation_job.h"

namespace vesk {
namespace {

// Records "word{flags}[kinds]" per PutWord and "[kinds]" per PutItems, the
// words in UTF-8; frees every item it is handed.
class RecordingWriter : public TextWriter {
 public:
  RecordingWriter(std::vector<std::string>* log, const MarkupKindSet& kinds)
      : TextWriter(nullptr, kinds, 16), log_(log) {}
  void PutWord(std::string_view word, MarkupItem* items, uint16_t flags) override {
    std::string entry = Cp1251ToUtf8ForDump(word);
    if (flags != 0) entry += "{" + std::to_string(flags) + "}";
    log_->push_back(entry + Kinds(items));
    FreeItems(items);
  }
  void PutItems(MarkupItem* items) override {
    log_->push_back(Kinds(items));
    FreeItems(items);
  }

 private:
  static std::string Kinds(const MarkupItem* items) {
    if (items == nullptr) return "";
    std::string out = "[";
    for (const MarkupItem* i = items; i != nullptr; i = i->next) {
      if (out.size() > 1) out += ",";
      out += std::to_string(i->kind);
    }
    return out + "]";
  }
  std::vector<std::string>* log_;
};

class SentenceOutputTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    driver = DriverState();
    g_job_flags = JobFlags();
    InstallRecorder(MarkupKindSet());
  }
  void TearDown() override {
    FreeItems(pending.lead_items);
    pending.lead_items = nullptr;
    g_job_flags = JobFlags();
    driver = DriverState();
    ModelTest::TearDown();
  }
  void InstallRecorder(const MarkupKindSet& kinds) {
    DestroyJobWriter(false);
    InstallJobWriter(std::make_unique<RecordingWriter>(&log_, kinds));
  }
  // EmitSentence on the table of `notation`; the words and item lists
  // written, joined by blanks.
  std::string Emit(std::string_view notation) {
    Build(notation);
    log_.clear();
    EmitSentence();
    ExpectInvariants();
    std::string out;
    for (const std::string& entry : log_) out += (out.empty() ? "" : " ") + entry;
    return out;
  }

  std::vector<std::string> log_;
};

TEST_F(SentenceOutputTest, FirstCapitalOfTheSentence) {
  struct Case {
    uint8_t last_punctuation;
    const char* table;
    const char* written;
  };
  const Case cases[] = {
      {0, "дом = дом/33\nстоит = стоит/4а\n. = ./!!", "Дом{4} стоит{4} .{4}"},
      // A word written in capitals or with a first capital keeps its own case.
      {0, "@2 дом = ДОМ/33\n. = ./!!", "ДОМ{4} .{4}"},
      // After ":" and ";" a sentence goes on in lower case; after "|" too.
      {':', "дом = дом/33\n. = ./!!", "дом{4} .{4}"},
      {';', "дом = дом/33\n. = ./!!", "дом{4} .{4}"},
      {'|', "дом = дом/33\n. = ./!!", "дом{4} .{4}"},
      {'.', "дом = дом/33\n. = ./!!", "Дом{4} .{4}"},
      // Every reading of the word gets the capital.
      {0, "a = кот/33 | a = пес/33\n. = ./!!", "Кот{4} .{4}"},
      // A placeholder first word: the first real word takes the capital,
      // after a leading quote at its second letter.
      {0, "x = */99\nдом = дом/33\n. = ./!!", "Дом{4} .{4}"},
      {0, "x = */99\n@3 дом = 'дом/33\n. = ./!!", "'Дом{4} .{4}"},
      {0, "@3 дом = 'дом/33\n. = ./!!", "'Дом{4} .{4}"},
      {0, "@9 дом = 'дом'/33\n. = ./!!", "'Дом'{4} .{4}"},
      // ... but never the last word of the sentence.
      {0, "x = */99\nдом = дом/33", "дом{4}"},
      // An empty first translation reads as no word; nothing is read past
      // the end of a text.
      {0, "x = /99\ny = /99\nдом = дом/33", "дом{4}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    driver.last_punctuation = c.last_punctuation;
    EXPECT_EQ(Emit(c.table), c.written);
  }
}

// A sentence whose every word writes nothing keeps its words as they
// stand, with the capitals they were written with; its punctuation is not
// left alone.
TEST_F(SentenceOutputTest, ASentenceOfWordsThatWriteNothingKeepsThem) {
  const struct {
    const char* table;
    const char* written;
  } cases[] = {
      {"x = */99\n. = ./!!", "x{4} .{4}"},
      {"@1 x = */99\n. = ./!!", "X{4} .{4}"},
      {"x = /99\ny = */99", "x{4} y{4}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    driver.last_punctuation = '|';
    EXPECT_EQ(Emit(c.table), c.written);
  }
}

TEST_F(SentenceOutputTest, LastPunctuationCarriesToTheNextSentence) {
  Emit("дом = дом/33\n: = :/**");
  EXPECT_EQ(driver.last_punctuation, ':');
  EXPECT_EQ(Emit("дом = дом/33\n. = ./!!"), "дом{4} .{4}");
  EXPECT_EQ(driver.last_punctuation, '.');
  // A final "|" is never written and keeps the next sentence in lower case.
  EXPECT_EQ(Emit("дом = дом/33\n\\| = \\|/()"), "Дом{4}");
  EXPECT_EQ(Emit("дом = дом/33\n. = ./!!"), "дом{4} .{4}");
}

TEST_F(SentenceOutputTest, VariantsWrittenAreThoseInUse) {
  const struct {
    const char* table;
    const char* written;
  } cases[] = {
      // Three variants allocated, one in use: the first word only.
      {"a used:1 = один/33 + два/33 + три/33", "один{4}"},
      {"a used:2 = один/33 + два/33 + три/33", "один{4} два"},
      {"a = один/33 + два/33 + три/33", "один{4} два три"},
      // Trailing markers and empty words are not written; inner ones are
      // only skipped.
      {"a = один/33 + */11 + три/33 + */11", "один{4} три"},
      {"a = */99\nb = два/33", "два{4}"},
      // A trailing hyphen of the source word goes on the first word.
      {"a extra:- = один/33 + два/33", "один-{4} два"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    driver.last_punctuation = '|';
    EXPECT_EQ(Emit(c.table), c.written);
  }
}

TEST_F(SentenceOutputTest, MarkupOfAPhraseFollowsItsLastWord) {
  driver.last_punctuation = '|';
  // Two English words in three Russian ones: the second word's markup after
  // the third; lists after the last one used follow the word.
  EXPECT_EQ(Emit("[1:5] [2:6] [4:7] right\\ now span:2 = прямо/66 + сейчас/66 + же/99\n. = ./!!"),
            "прямо{4}[5] сейчас же[6] [7] .{4}");
  // One English word in two Russian ones: its markup after the last.
  driver.last_punctuation = '|';
  EXPECT_EQ(Emit("[1:5] a = один/33 + два/33"), "один{4} два[5]");
  // A placeholder keeps its markup.
  EXPECT_EQ(Emit("[1:5] a = */99\nb = два/33"), "[5] два{4}");
  // Markup before the sentence comes first.
  pending.lead_items = NewItem(9, 0);
  EXPECT_EQ(Emit("a = один/33"), "[9] Один{4}");
  EXPECT_EQ(pending.lead_items, nullptr);
}

TEST_F(SentenceOutputTest, UnknownWordsAreMarkedUntranslated) {
  driver.last_punctuation = '|';
  const struct {
    const char* table;
    const char* written;
  } cases[] = {
      {"xyzzy span:0 = xyzzy/", "xyzzy{5}"},
      {"_x span:0 = _x/", "_x{5}"},
      {"-x span:0 = -x/", "-x{5}"},
      {"'x span:0 = 'x/", "'x{5}"},
      {"20 span:0 = 20/01", "20{4}"},
      {"x = xyzzy/33", "xyzzy{4}"},
      // Guessed readings: the first only, as a word found nowhere.
      {"#2 qwerty span:-1 = qwerty/22 | qwerty span:-1 = qwerty/33", "qwerty{5}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(Emit(c.table), c.written);
  }
  // The guessed slot is written as one found nowhere.
  Build("#2 qwerty span:-1 = qwerty/22 | qwerty span:-1 = qwerty/33");
  EmitSentence();
  EXPECT_EQ(Words().Word(1).reading_count, 0);
  EXPECT_EQ(Words().Word(1).first->next, nullptr);
}

TEST_F(SentenceOutputTest, EqualReadingsAreOne) {
  Build("a = такой/22 | a = другой/22 | a = такой/22 | a = такой/22 + */11\n");
  ComposeWordText(1);
  EXPECT_EQ(DumpWord(1), "a = такой/22 | a = другой/22");
  Build("a = такой/22 + в/11 | a = такой/22 + на/11\n");
  ComposeWordText(1);
  EXPECT_EQ(Words().Word(1).reading_count, 2);
}

TEST_F(SentenceOutputTest, AlternativesGroupTheReadings) {
  g_job_flags.alternatives = 1;
  driver.last_punctuation = '|';
  // Three distinct readings: the first with its length wanted, then the
  // group: the first again (opening), the second, the third (closing).
  EXPECT_EQ(Emit("a = берег/33 | a = банк/33 | a = вал/33"),
            "берег{20} берег{6} банк{4} вал{12}");
  // A reading found nowhere past the first ends the list: with nothing
  // else to offer, no group (no empty one) is written.
  driver.last_punctuation = '|';
  EXPECT_EQ(Emit("a = берег/33 | a span:0 = банк/33"), "берег{4}");
  // Nor for readings that are a placeholder, a repeat or a bare stem of
  // another reading; what remains is grouped as before.
  driver.last_punctuation = '|';
  EXPECT_EQ(Emit("a = берег/33 | a = */33 | a = бер/33"), "берег{4}");
  driver.last_punctuation = '|';
  EXPECT_EQ(Emit("a = берег/33 | a = банк/33 | a = бан/33"), "берег{20} берег{6} банк{12}");
  // One reading: no group.
  driver.last_punctuation = '|';
  EXPECT_EQ(Emit("a = берег/33"), "берег{4}");
}

TEST_F(SentenceOutputTest, AlternativesMarkupOfTheWriterFollowsTheGroup) {
  MarkupKindSet kinds;
  kinds.set(5);
  InstallRecorder(kinds);
  g_job_flags.alternatives = 1;
  driver.last_punctuation = '|';
  EXPECT_EQ(Emit("[1:5,6] a = берег/33 | a = банк/33"), "берег{20}[6] берег{6} банк{12}[5]");
}

// Alternatives are whole Russian words: a capitalised word is offered no
// source text and no transliteration of its own, a reading in Latin letters
// (the English word itself, a name kept as written) is no alternative, and
// neither is a word of a paradigm the synthesis gave no form (a bare stem).
TEST_F(SentenceOutputTest, AlternativesAreWholeRussianWords) {
  g_job_flags.alternatives = 1;
  const struct {
    const char* table;
    const char* written;
  } cases[] = {
      {"a = дом/33\n@1 smith span:0 = Smith/\n. = ./!!", "Дом{4} Smith{5} .{4}"},
      {"a = дом/33\n@1 brown = браун/33\n. = ./!!", "Дом{4} браун{4} .{4}"},
      {"a = дом/33\n@1 license = лицензии/33 | license = License/33 | license = разрешения/33\n. = ./!!",
       "Дом{4} лицензии{20} лицензии{6} разрешения{12} .{4}"},
      {"a = берег/33 | a = bank/33", "Берег{4}"},
      {"a = включает/4а/0/в1 | a = включа/4а/0/в1 | a = содержит/4а/0/в1", "Включает{4}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    driver.last_punctuation = '.';
    EXPECT_EQ(Emit(c.table), c.written);
  }
  // A word the synthesis gave its form is offered.
  driver.last_punctuation = '.';
  Build("a = включает/4а/0/в1 | a = содержит/4а/0/в1");
  Words().MutableWord(1).first->next->variant(1).form_written = true;
  log_.clear();
  EmitSentence();
  std::string out;
  for (const std::string& entry : log_) out += (out.empty() ? "" : " ") + entry;
  EXPECT_EQ(out, "Включает{20} Включает{6} Содержит{12}");
}

TEST_F(SentenceOutputTest, EnglishOutputWritesTheSourceTextWordByWord) {
  const struct {
    bool alternatives;
    const char* table;
    const char* written;
  } cases[] = {
      {false, "[1:5] [2:6] in\\ house = в/11 + доме/33", "in{4}[5] house[6]"},
      // The markup of a one-word translation written as two words follows
      // the last; a trailing marker variant does not count.
      {false, "[1:5] the\\ house = дом/33", "the{4} house[5]"},
      {false, "[1:5] [2:6] the\\ house = дом/33 + */11", "the{4} house[6,5]"},
      // Several readings: a group that opens once and closes once.
      {true, "house = дом/33 | home = дом/33 | flat = квартира/33", "house{20} house{6} home{4} flat{12}"},
      // A leading "of", "by" or "to" stands once, before the group, and an
      // alternative leaves out the article the main word has already.
      {true, "of\\ the\\ house = дома/33 | of\\ the\\ home = дома/33",
       "of{4} the{20} house the{6} house home{12}"},
      {false, "By\\ car = машиной/33", "By{4} car{4}"},
      // A word found nowhere holding Russian letters is untranslated text.
      {false, "@1 мир span:0 = мир/", "Mir{4}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    g_job_flags.alternatives = c.alternatives ? 1 : 0;
    driver.last_punctuation = '|';
    std::string table = c.table;
    Build(table);
    SetDirection(1);
    log_.clear();
    EmitSentence();
    ExpectInvariants();
    std::string out;
    for (const std::string& entry : log_) out += (out.empty() ? "" : " ") + entry;
    EXPECT_EQ(out, c.written);
  }
}

TEST_F(SentenceOutputTest, EnglishAlternativesOfAWordFoundNowhere) {
  g_job_flags.alternatives = 1;
  driver.last_punctuation = '|';
  Build("a = a/66\n@1 мир span:0 = Мир/");
  SetDirection(1);
  log_.clear();
  EmitSentence();
  std::string out;
  for (const std::string& entry : log_) out += (out.empty() ? "" : " ") + entry;
  // Its transliteration, as without alternatives: no group of its own
  // source text and transliteration.
  EXPECT_EQ(out, "a{4} Mir{4}");
}

}  // namespace
}  // namespace vesk
