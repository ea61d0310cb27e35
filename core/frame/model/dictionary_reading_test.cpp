/*
 * Checks the dictionary look-up helpers by comparing text. Small blocks are built by hand and
 * passed to AddDictionaryReading, and the pending list in sentence_model is then dumped as
 * notation, so one comparison covers span, marks, codes and variants at once. The ending and
 * irregular-verb tests put their own records into the global linguistic_data and swap the earlier
 * ones back afterwards, because later tests in the same process see the same tables.
 */
#include "core/frame/model/dictionary_reading.h"

#include <initializer_list>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

// One translation word: its text (UTF-8), its six attribute letters ("."
// for none) and its two code strings (UTF-8).
struct Word {
  const char* text;
  // Position decides the meaning. For a verb, index 1 comes out as the mark, index 2 is the
  // governed case and index 5 the attribute: "v24..2" gives mark 2, a marker for case 4 and
  // .attr:2.
  const char* attributes;
  const char* code1 = "";
  // Comes out as .second of the variant and, in the cases here, also as the reading's extra code
  // if that is still empty.
  const char* code2 = "";
};

// The noun type and sense go into the block's own attributes, which are separate from the six of
// each word. Words are stored from index 0, although the tested functions number them from 1.
UnpackedBlock Block(std::initializer_list<Word> words, uint8_t noun_type = 0, uint8_t sense = 0) {
  UnpackedBlock b;
  b.block.attributes[1] = noun_type;
  b.block.attributes[2] = sense;
  int k = 0;
  for (const Word& w : words) {
    ArticleWord& a = b.block.words[k++];
    a.text.Assign(Cp(w.text));
    // A short string ends the loop early and leaves the remaining attributes as constructed. A dot
    // stores 0 and so keeps later letters in place: "v...i" puts i at index 4.
    for (int i = 0; i < 6 && w.attributes[i] != '\0'; ++i) {
      a.attributes[i] = w.attributes[i] == '.' ? 0 : static_cast<uint8_t>(w.attributes[i]);
    }
    a.code1.Assign(Cp(w.code1));
    a.code2.Assign(Cp(w.code2));
  }
  b.block.word_count = static_cast<uint8_t>(k);
  return b;
}

class DictionaryReadingTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The list starts with one cleared reading, so the first AddDictionaryReading refills it
    // instead of making a new one.
    sentence_model.pending_readings = new Reading;
    ClearReading(*sentence_model.pending_readings);
  }
  static std::string Pending() { return DumpReadings(sentence_model.pending_readings); }
};

// 0xE0 is the cp1251 byte of а, so the third code reads 4а. The fourth expectation passes a length
// of 1 because a string_view built from the literal alone would end at its zero byte and be empty.
TEST_F(DictionaryReadingTest, GrammarCodesFromTheBlock) {
  UnpackedBlock b = Block({{"быть", "v...i"}, {"иметь", "v...h"}, {"идти", "v"}, {"x", "q"}});
  EXPECT_EQ(MakeGrammarCode(b, 1, 'v').view(), "45");
  EXPECT_EQ(MakeGrammarCode(b, 2, 'v').view(), "46");
  EXPECT_EQ(MakeGrammarCode(b, 3, 'v').view(), "4\xE0");
  EXPECT_EQ(MakeGrammarCode(b, 4, 'q').view(), std::string_view("\0", 1));
  EXPECT_THROW(MakeGrammarCode(b, 9, 'v'), RunTimeError);
  EXPECT_THROW(MakeGrammarCode(b, 0, 'v'), RunTimeError);
}

TEST_F(DictionaryReadingTest, ReadingsFromTranslations) {
  struct Case {
    const char* name;
    UnpackedBlock source;
    UnpackedBlock translation;
    int16_t span;
    int n;
    const char* source_text;
    const char* base_text;
    const char* expected;
  };
  const UnpackedBlock plain;
  const Case cases[] = {
      {"one noun", plain, Block({{"дом", "m1....", "1а", "xy"}}), 1, 1, "house", "house",
       "house extra:xy base:house = дом/33/1/1а .second:xy"},
      {"a governed case adds a marker", plain,
       Block({{"с", "p"}, {"помог", "v24..2", "ж1"}, {"ему", "n"}}), 1, 3, "help", "help",
       "help base:help = с/11 + помог/4а/2/ж1 .attr:2 + ему/33 + */11/4"},
      {"a participle governing the accusative gets a 99 marker", plain, Block({{"сдел", "r14"}}), 1,
       1, "made", "make", "made base:make = сдел/20/1 + */99/4"},
      {"a noun governs by its fourth attribute", plain, Block({{"нужда", "n3.2"}, {"в", "p"}}), 1,
       2, "need", "need", "need base:need = нужда/33/3 + в/11 + */11/2"},
      {"a reflexive verb governing the accusative gets none", plain, Block({{"мыл", "w04"}}), 1, 1,
       "wash", "wash", "wash base:wash = мыл/4б/0"},
      {"a dropped trailing word still gets the marker", plain, Block({{"жд", "v04"}, {"от", "p"}}),
       2, 1, "wait for", "wait for", "wait\\ for span:2 base:wait\\ for = жд/4а/0 + */11/4"},
      {"eight words never get a marker", plain,
       Block({{"а", "v04"},
              {"б", "p"},
              {"в", "p"},
              {"г", "p"},
              {"д", "p"},
              {"е", "p"},
              {"ж", "p"},
              {"з", "p"}}),
       1, 8, "x", "x", "x base:x = а/4а/0 + б/11 + в/11 + г/11 + д/11 + е/11 + ж/11 + з/11"},
      {"has been with a last verb of type i marks every variant 3", plain,
       Block({{"уже", "d"}, {"был", "v1..i"}}), 2, 2, "has been", "have been",
       "has\\ been span:2 base:have\\ been = уже/66/3 + был/45/3"},
      {"wasn't with another last verb marks 2", plain, Block({{"не", "d"}, {"был", "v1..b"}}), 1, 2,
       "wasn't", "wasn't", "wasn't base:wasn't = не/66/2 + был/49/2"},
      {"don't with a do verb marks 2", plain, Block({{"не", "d"}, {"дел", "v0..d"}}), 2, 2, "don't",
       "do not", "don't span:2 base:do\\ not = не/66/2 + дел/48/2"},
      {"don't with a form mark 1 keeps the words' own marks", plain,
       Block({{"не", "d"}, {"дел", "v1..d"}}), 2, 2, "don't", "do not",
       "don't span:2 base:do\\ not = не/66 + дел/48/1"},
      {"a phrase ending in is marks its be verb 1", plain, Block({{"это", "t"}, {"есть", "v0..i"}}),
       2, 2, "that is", "that is", "that\\ is span:2 base:that\\ is = это/77 + есть/45/1"},
      {"an animate noun marks the reading o over *", plain, Block({{"друг", "n1a"}}, 0, '*'), 1, 1,
       "friend", "friend", "friend class:o base:friend = друг/33/1"},
      {"& from the source block, a clause verb", Block({{"x", ""}}, 0, '&'),
       Block({{"сказ", "v0.+"}}), 1, 1, "say", "say", "say class:& base:say = сказ/4а/0 .clause:1"},
      {"* wins over the noun-type letter", plain, Block({{"Париж", "m1"}}, 'n', '*'), 1, 1, "paris",
       "paris", "paris class:* name:n base:paris = Париж/33/1"},
      {"a proper noun", plain, Block({{"Париж", "m1"}}, 'n'), 1, 1, "paris", "paris",
       "paris class:n name:n base:paris = Париж/33/1"},
      {"a plural-only noun takes its second code as ending class", plain,
       Block({{"ножниц", "m2", "", "5ж"}}), 1, 1, "scissors", "scissors",
       "scissors extra:5ж base:scissors = ножниц/33/2/5ж .second:5ж"},
      {"attribute marks", plain, Block({{"синий", "a....3"}}), -1, 1, "blue", "blue",
       "blue span:-1 base:blue = синий/22 .attr:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the text of the previous case would still be there, the call would append, and
    // the dump would hold two readings.
    ClearReading(*sentence_model.pending_readings);
    AddDictionaryReading(c.source, c.translation, c.span, c.n, c.source_text, c.base_text);
    EXPECT_EQ(Pending(), c.expected);
    ExpectInvariants();
  }
}

TEST_F(DictionaryReadingTest, ReadingsAreAppendedOrRefilled) {
  UnpackedBlock plain;
  AddDictionaryReading(plain, Block({{"дом", "m1"}, {"в", "p"}, {"саду", "m1"}}), 1, 3, "house",
                       "house");
  Reading* first = sentence_model.pending_readings;
  EXPECT_EQ(first->variants_allocated(), 3);
  AddDictionaryReading(plain, Block({{"жил", "v0"}}), 1, 1, "house", "house");
  EXPECT_EQ(Pending(),
            "house base:house = дом/33/1 + в/11 + саду/33/1 | house base:house = жил/4а/0");
  // Appending must leave the head of the list in place.
  EXPECT_EQ(sentence_model.pending_readings, first);
  ExpectInvariants();

  // The first reading cleared (as a higher span does) is refilled; an array
  // of the wrong size is replaced.
  FreePendingReadings();
  first->source.Clear();
  // This code must outlive the refill: the dump still has extra:s, while zz of the first word
  // appears just as .second.
  first->extra_code = "s";
  AddDictionaryReading(plain, Block({{"a", "m1", "", "zz"}, {"b", "p"}, {"c", "v04"}}), 2, 3,
                       "houses", "house");
  EXPECT_EQ(sentence_model.pending_readings, first);
  EXPECT_EQ(Pending(),
            "houses span:2 extra:s base:house = a/33/1 .second:zz + b/11 + c/4а/0 + */11/4");
  // Three words plus the marker for the case governed by c make four, so the array of three could
  // not be kept.
  EXPECT_EQ(first->variants_allocated(), 4);
}

TEST_F(DictionaryReadingTest, NothingPendingStartsAList) {
  FreeReadingList(sentence_model.pending_readings);
  UnpackedBlock plain;
  AddDictionaryReading(plain, Block({{"кот", "m1"}}), 1, 1, "cat", "cat");
  EXPECT_EQ(Pending(), "cat base:cat = кот/33/1");
  EXPECT_THROW(AddDictionaryReading(plain, Block({{"кот", "m1"}}), 1, 9, "cat", "cat"),
               RunTimeError);
}

class GuessTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // saved_ is empty here, so the swap keeps the loaded records and leaves the table empty. The
    // index is copied, and Table overwrites it.
    saved_.swap(linguistic_data.guesses), saved_index_ = linguistic_data.guess_index;
  }
  void TearDown() override {
    linguistic_data.guesses.swap(saved_);
    linguistic_data.guess_index = saved_index_;
  }
  // Records in ascending order of reversed ending; the index is rebuilt.
  static void Table(std::initializer_list<EnglishGuess> records) {
    linguistic_data.guesses.assign(records.begin(), records.end());
    linguistic_data.guess_index.fill(0);
    // Going from the last record to the first lets the lowest position for a letter be written
    // last. Positions are stored 1-based, so 0 means that no ending starts with the letter: with
    // two de records followed by gni, d gets 1 and g gets 3.
    for (size_t i = linguistic_data.guesses.size(); i-- > 0;) {
      uint8_t c = linguistic_data.guesses[i].reversed_ending[0];
      linguistic_data.guess_index[c - 'a'] = static_cast<uint16_t>(i + 1);
    }
  }
  static std::string Guess(std::string_view word) {
    // Value initialisation empties the guesses, as MatchEnglishEnding requires, and lets an empty
    // code mark an unused place below.
    EndingGuesses guesses{};
    MatchEnglishEnding(word, guesses);
    std::string out;
    for (const EndingGuess& g : guesses) {
      if (g.code.empty()) continue;
      if (!out.empty()) out += " ";
      out += Utf8(g.code.view()) + "/" + g.mark.str();
    }
    return out;
  }

 private:
  std::vector<EnglishGuess> saved_;
  std::array<uint16_t, 26> saved_index_{};
};

TEST_F(GuessTableTest, GuessesFromEndings) {
  Table({
      {"de", "4\xE0", "4"},  // -ed
      {"de", "20", "e"},     // -ed
      {"gni", "88", "3"},    // -ing
      {"s", "33", "2"},      // -s
      {"s", "4\xE0", "0"},
      {"ss", "33", "1"},    // -ss
      {"ssen", "33", "3"},  // -ness
      {"y", "22", "1"},
      {"yl", "66", "1"},  // -ly
  });
  struct Case {
    const char* word;
    const char* guesses;
  };
  // Read backwards, kindness is ssendnik, so it matches both s records, then ss, then ssen, which
  // fills all four places. For ly the record yl would need the first letter, which does not count,
  // so y alone matches.
  const Case cases[] = {
      {"walked", "4а/4 20/e"},
      {"running", "88/3"},
      {"cats", "33/2 4а/0"},
      {"glass", "33/2 4а/0 33/1"},
      {"kindness", "33/2 4а/0 33/1 33/3"},
      {"quickly", "22/1 66/1"},
      {"ly", "22/1"},  // two letters: only one-letter endings
      {"ed", ""},      // no one-letter ending "d"
      {"xyz", ""},     // no record for z
      {"WALKED", ""},  // not a lower-case last letter
      {"", ""},
      {"s", "33/2 4а/0"},  // one letter: its own ending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Guess(c.word), c.guesses);
  }
  // At most four guesses.
  Table({{"s", "01", "1"}, {"s", "02", "2"}, {"s", "03", "3"}, {"s", "04", "4"}, {"s", "05", "5"}});
  EXPECT_EQ(Guess("cats"), "01/1 02/2 03/3 04/4");
  // Only the first 60 characters count.
  Table({{"a", "22", "1"}, {"b", "33", "1"}});
  // The 59 letters x and the a make 60 characters, so b is cut off and the word is taken to end in
  // a.
  EXPECT_EQ(Guess(std::string(59, 'x') + "ab"), "22/1");
}

// A failed EXPECT does not leave the function, so the swap that restores the loaded table still
// runs after one.
TEST(IrregularVerbSearchTest, FindsEveryRecordAndNothingElse) {
  std::vector<IrregularVerb> saved;
  saved.swap(linguistic_data.irregular_verbs);
  for (const char* text :
       {"be", "began", "begin", "begun", "did", "do", "done", "go", "gone", "went"}) {
    IrregularVerb v;
    v.text = text;
    linguistic_data.irregular_verbs.push_back(v);
  }
  const char* const texts[] = {"be", "began", "begin", "begun", "did",
                               "do", "done",  "go",    "gone",  "went"};
  // Record numbers start at 1 and the array at 0, so began, at index 1, must be found as 2.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(texts[k - 1]);
    EXPECT_EQ(FindIrregularVerb(texts[k - 1]), k);
  }
  // These include beginnings of a record (b, beg), a record with letters added (bee, goes) and
  // texts before and after the whole table (a, zz), so a partial match would show up.
  for (const char* absent : {"", "a", "bee", "beg", "zz", "goes", "b"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(FindIrregularVerb(absent), 0);
  }
  linguistic_data.irregular_verbs.clear();
  EXPECT_EQ(FindIrregularVerb("be"), 0);
  linguistic_data.irregular_verbs.swap(saved);
}

}  // namespace
}  // namespace vesk
