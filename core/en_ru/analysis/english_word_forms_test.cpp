#include "core/en_ru/analysis/english_word_forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/en_ru/analysis/analysis_memo.h"
#include "core/en_ru/analysis/translation_readings.h"
#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/data/retained_files.h"
#include "core/frame/model/model_notation.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

std::vector<uint8_t> ReadBinary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The starter irregular verbs, endings and paradigms, and the fixture
// dictionary of base forms.
class EnglishWordFormsTest : public ModelTest {
 protected:
  static void SetUpTestSuite() {
    const std::string bin = VESK_BIN_DIR;
    ASSERT_TRUE(ParseEndingList(ReadBinary(bin + "/flex0.dat"), linguistic_data));
    ASSERT_TRUE(ParseIrregularVerbs(ReadBinary(bin + "/irve0.dat"), linguistic_data));
    ASSERT_TRUE(ParseParadigms(ReadBinary(bin + "/armoks.dat"), linguistic_data));
  }
  static void TearDownTestSuite() { linguistic_data = LinguisticData(); }

  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_TRUE(AllocArticleBuffer());
    InitDictionarySet(dictionary_set);
    Text255 names[kMaxDictionaries];
    names[0] = Text255(std::string(VESK_BIN_DIR) + "/testdata/en_ru/forms_");
    int status = -9;
    ASSERT_TRUE(OpenDictionarySet(dictionary_set, names, 0, status, 0)) << status;
    current_dictionary = 1;
    for (int p = 1; p <= kMaxPendingForms; ++p) ClearWordForms(p);
  }
  void TearDown() override {
    CloseDictionarySet(dictionary_set);
    FreeArticleBuffer();
    ModelTest::TearDown();
  }

  // Analyses the first of `words` (a phrase may cover `phrase` of them) and
  // dumps the pending readings.
  static std::string Analyze(std::vector<std::string> words, int phrase = 1) {
    std::vector<PendingForm> forms;
    for (const std::string& w : words) forms.emplace_back(w);
    FreeReadingList(sentence_model.pending_readings);
    AnalyzeEnglishWord(phrase, forms);
    return DumpReadings(sentence_model.pending_readings);
  }
};

// The candidates of one position as "a,b,*self,c"; the self candidate is
// starred, an empty candidate shows as "-".
std::string Candidates(int position) {
  const FormCandidates& c = english_word_forms.words[static_cast<size_t>(position - 1)];
  std::string out;
  for (int i = 1; i <= c.count; ++i) {
    if (i > 1) out += ',';
    if (i == c.self) out += '*';
    std::string_view text = c.texts[static_cast<size_t>(i - 1)].view();
    out += text.empty() ? "-" : std::string(text);
  }
  return out;
}

struct StripCase {
  const char* word;
  int position;
  const char* candidates;
  bool stripped;
};

TEST(StripEndingTest, BuildsTheBaseFormsOfEachEnding) {
  const StripCase cases[] = {
      {"stopped", 1, "stop,stopp,stoppe,*stopped", true},  // doubled consonant
      {"walked", 1, "walk,walke,*walked", true},
      {"tried", 1, "tri,trie,*tried,try", true},
      {"bigger", 1, "big,bigg,bigge,*bigger", true},
      {"copier", 1, "copi,copie,*copier,copy", true},
      {"biggest", 1, "big,bigg,bigge,*biggest", true},
      {"newest", 1, "new,newe,*newest", true},
      {"happiest", 1, "happi,happie,*happiest,happy", true},
      {"running", 1, "run,runn,*running", true},
      {"dying", 1, "die,dy,*dying", true},
      {"shaping", 1, "shape,*shaping", true},
      {"reading", 1, "read,reade,*reading", true},
      {"quickly", 1, "quick,*quickly", true},
      {"happily", 1, "happi,*happily,happy", true},
      {"possibly", 1, "possib,*possibly,possible", true},
      {"sleeping", 1, "sleepe,sleep,*sleeping", true},
      {"developing", 1, "develope,develop,*developing", true},
      {"hoping", 1, "hope,*hoping", true},
      {"books", 1, "book,*books", true},
      {"knives", 1, "knife,kniv,knive,*knives", true},
      {"buses", 1, "buse,bus,*buses,busis", true},
      {"masses", 1, "mass,masse,*masses,massis", true},
      {"uses", 1, "use,us,*uses,usis", true},
      // A word that lost its "e" before the ending is tried with it first:
      // an undoubled consonant after one short vowel ("hop" doubles it).
      {"hopes", 1, "hope,hop,*hopes", true},
      {"rates", 1, "rate,rat,*rates", true},
      {"goes", 1, "go,goe,*goes", true},
      {"watches", 1, "watch,watche,*watches", true},
      {"hoped", 1, "hope,hop,*hoped", true},
      {"used", 1, "use,us,*used", true},
      {"heated", 1, "heat,heate,*heated", true},
      {"rating", 1, "rate,rat,*rating", true},
      {"coding", 1, "code,cod,*coding", true},
      {"later", 1, "late,lat,*later", true},
      {"indices", 1, "index,indic,indice,*indices,indix", true},
      {"studies", 1, "studi,studie,*studies,study", true},
      {"boxes", 1, "box,boxe,*boxes", true},
      {"john's", 1, "*john's", false},  // a possessive is no plural
      {"happy", 1, "*happy", false},
      {"went", 1, "*went", false},
      {"bed", 1, "*bed", false},          // too short to strip
      {"written", 1, "*written", false},  // a listed participle stays whole
      {"books", 2, "book,*books", true},
      {"books", 3, "-,book,*books", true},  // a phrase may end before it
      {"happy", 5, "-,*happy", false},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.position));
    StripEnding(c.position, c.word);
    EXPECT_EQ(Candidates(c.position), c.candidates);
    EXPECT_EQ(english_word_forms.words[static_cast<size_t>(c.position - 1)].stripped, c.stripped);
  }
}

TEST(StripEndingTest, LongWordsKeepTheirStemWithinTheField) {
  std::string word(60, 'a');
  word += "ked";
  StripEnding(2, word);
  const FormCandidates& c = english_word_forms.words[1];
  ASSERT_EQ(c.count, 3);
  EXPECT_EQ(c.texts[0].size(), 29u);  // W-2 is cut to 29 letters
  EXPECT_EQ(c.texts[1].view(), std::string(29, 'a') + "e");
  EXPECT_EQ(c.texts[2].size(), FormText::kCapacity);  // the word itself, cut to 40
}

TEST(StripEndingTest, ShiftingIntoPositionTwoDropsTheEmptyCandidate) {
  for (int p = 1; p <= kMaxPendingForms; ++p) ClearWordForms(p);
  StripEnding(3, "books");
  StripEnding(4, "knives");
  ShiftWordForms();
  EXPECT_EQ(Candidates(2), "book,*books");
  EXPECT_EQ(Candidates(3), "-,knife,kniv,knive,*knives");
  EXPECT_EQ(english_word_forms.words[1].source.view(), "books");
}

TEST_F(EnglishWordFormsTest, ListedParticiplesNeedAnIrregularRecord) {
  EXPECT_TRUE(IsListedParticiple("written"));
  EXPECT_TRUE(IsListedParticiple("known"));
  EXPECT_FALSE(IsListedParticiple("noted"));  // listed, but a regular verb
  EXPECT_FALSE(IsListedParticiple("wrote"));  // irregular, but not listed
}

struct AnalysisCase {
  const char* sentence;  // the words already in the sentence, in the notation
  std::vector<std::string> words;
  int phrase;
  const char* readings;
};

TEST_F(EnglishWordFormsTest, InflectedWordsFindTheirBaseFormAndCarryTheEnding) {
  const AnalysisCase cases[] = {
      // -ed: the past of the verb; after a subject also the reflexive-form
      // reading the clause rules choose from.
      {"", {"stopped"}, 1, "stopped extra:а1 base:stop = останавлива/4а/2/а1 .second:а1"},
      {"i = я/33",
       {"stopped"},
       1,
       "stopped extra:а1 base:stop = останавлива/4а/2/а1 .second:а1 | "
       "stopped extra:а1 base:stop = останавлива/4б/2/а1 .second:а1"},
      // -ied from -y.
      {"", {"tried"}, 1, "tried extra:в6 base:try = пробова/4а/2/в6 .second:в6"},
      // A perfective verb with a passive participle.
      {"",
       {"closed"},
       1,
       "closed extra:в5 base:close = закр/4а/4/в5 .second:в5 | "
       "closed extra:в5 base:close = закр/20/e/в5 .second:в5"},
      {"i = я/33\nhaving = име/4а",
       {"closed"},
       1,
       "closed extra:в5 base:close = закр/4а/4/в5 .second:в5 | "
       "closed extra:в5 base:close = закр/4б/4/в5 .second:в5 | "
       "closed extra:в5 base:close = закр/20/e/в5 .second:в5 | "
       "closed extra:в5 base:close = закр/25/*/в5 .second:в5 | "
       "closed extra:в5 base:close = закр/88/3/в5 .second:в5"},
      // -ing: present tense, present participle and verbal adverb readings.
      {"",
       {"running"},
       1,
       "running extra:а1 base:run = бега/4а/1/а1 .second:а1 | "
       "running extra:а1 base:run = бега/20/i/а1 .second:а1 | "
       "running extra:а1 base:run = бега/88/3/а1 .second:а1"},
      {"",
       {"dying"},
       1,
       "dying extra:а1 base:die = умира/4а/1/а1 .second:а1 | "
       "dying extra:а1 base:die = умира/20/i/а1 .second:а1 | "
       "dying extra:а1 base:die = умира/88/3/а1 .second:а1"},
      {"",
       {"shaping"},
       1,
       "shaping extra:в6 base:shape = формирова/4а/1/в6 .second:в6 | "
       "shaping extra:в6 base:shape = формирова/20/i/в6 .second:в6 | "
       "shaping extra:в6 base:shape = формирова/88/3/в6 .second:в6"},
      // A word found as written and ending in -ing is also tried as a verb.
      {"",
       {"meeting"},
       1,
       "meeting extra:ж3 base:meeting = собрани/33/4/в3 .second:ж3 | "
       "meeting extra:а1 base:meet = встреча/4а/1/а1 .second:а1 | "
       "meeting extra:а1 base:meet = встреча/20/i/а1 .second:а1 | "
       "meeting extra:а1 base:meet = встреча/88/3/а1 .second:а1"},
      // Plurals: the plural paradigm becomes the ending class.
      {"", {"books"}, 1, "books extra:б2 base:book = книг/33/2/д3 .attr:3 .second:б2"},
      {"", {"knives"}, 1, "knives extra:а1 base:knife = нож/33/2/г1 .attr:1 .second:а1"},
      {"", {"indices"}, 1, "indices extra:а3 base:index = указател/33/2/г5 .attr:1 .second:а3"},
      // -s on a word that is a noun and a verb: plural and present.
      {"",
       {"works"},
       1,
       "works extra:б1 base:work = работ/33/2/д1 .attr:3 .second:б1 | "
       "works extra:а1 base:work = работа/4а/\\ /а1 .second:а1"},
      // -ly adverbs from adjectives: -ски, -ще, -о.
      {"", {"quickly"}, 1, "quickly base:quick = быстро/66/\\ /а1"},
      {"", {"critically"}, 1, "critically base:critical = критически/66/\\ /а3"},
      {"", {"generally"}, 1, "generally base:general = обще/66/\\ /а4"},
      {"", {"happily"}, 1, "happily base:happy = счастливо/66/\\ /а1"},
      {"",
       {"sleeping"},
       1,
       "sleeping extra:г5 base:sleep = сп/4а/1/г5 .second:г5 | "
       "sleeping extra:г5 base:sleep = сп/20/i/г5 .second:г5 | "
       "sleeping extra:г5 base:sleep = сп/88/3/г5 .second:г5"},
      // Comparatives and superlatives, doubled consonants included.
      {"", {"newer"}, 1, "newer base:new = более\\ нов/22/\\ /а1"},
      {"", {"bigger"}, 1, "bigger base:big = более\\ больш/22/\\ /а6"},
      {"", {"newest"}, 1, "newest base:new = наиболее\\ нов/22/\\ /а1"},
      {"", {"biggest"}, 1, "biggest base:big = наиболее\\ больш/22/\\ /а6"},
      // Irregular verbs: looked up as the base form, marked past.
      {"i = я/33",
       {"went"},
       1,
       "went extra:а5 base:go = хо/4а/2/а5 .second:а5 | "
       "went extra:а5 base:go = хо/4б/2/а5 .second:а5"},
      {"", {"gone"}, 1, "gone extra:а5 base:go = хо/4а/2/а5 .second:а5"},
      {"", {"is"}, 1, "is extra:дб base:be = б/45/1/дб .second:дб"},
      {"", {"has"}, 1, "has extra:а8 base:have = име/46/0/а8 .second:а8"},
      // A listed participle: the verb's past and the word of its own.
      {"",
       {"written"},
       1,
       "written extra:б1 base:write = пи/4а/2/б1 .second:б1 + */11/4 | "
       "written base:written = письменн/22/\\ /а1"},
      // A translation class is taken once per word.
      {"",
       {"spring"},
       1,
       "spring class:1 extra:д1 base:spring = весн/33/3/б1 .second:д1 | "
       "spring class:2 extra:г1 base:spring = родник/33/1/а1 .second:г1"},
      // Unknown words and possessives find nothing here.
      {"", {"zzzs"}, 1, "\"\" span:0"},
      {"", {"john's"}, 1, "\"\" span:0"},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.words[0] + " after \"" + c.sentence + "\"");
    Build(c.sentence);
    EXPECT_EQ(Analyze(c.words, c.phrase), c.readings);
    ExpectInvariants();
  }
}

TEST_F(EnglishWordFormsTest, APastFormFirstInTheSentenceKeepsItsTranslation) {
  // With no subject before it the finite past gets no derived reading; the
  // plain one stays so that the word is not taken for an unknown word.
  EXPECT_EQ(Analyze({"went"}), "went extra:а5 base:go = хо/4а/2/а5 .second:а5");
  EXPECT_EQ(Analyze({"wrote"}), "wrote extra:б1 base:write = пи/4а/2/б1 .second:б1 + */11/4");
}

TEST_F(EnglishWordFormsTest, PresentFormsOfIrregularVerbsAreNotMadePast) {
  EXPECT_EQ(Analyze({"goes"}), "goes extra:а5 base:go = хо/4а/0/а5 .second:а5");
}

TEST_F(EnglishWordFormsTest, ThePhraseReadingsWinOverTheWordsOwn) {
  const AnalysisCase cases[] = {
      {"",
       {"look", "after", "him"},
       3,
       "look\\ after span:2 extra:а1 base:look\\ after = присматрива/4а/0/а1 .second:а1 + "
       "за/11/5 + */11/4"},
      // The first word found through its ending; the phrase keeps the
      // English inflection.
      {"",
       {"looks", "after", "him"},
       3,
       "looks\\ after span:2 extra:а1 base:look\\ after = присматрива/4а/\\ /а1 .second:а1 + "
       "за/11/5 + */11/4"},
      {"",
       {"looking", "after"},
       2,
       "looking\\ after span:2 extra:а1 base:look\\ after = присматрива/4а/1/а1 .second:а1 + "
       "за/11/5 + */11/4 | "
       "looking\\ after span:2 extra:а1 base:look\\ after = присматрива/20/i/а1 .second:а1 + "
       "за/11/5 + */99/4 | "
       "looking\\ after span:2 extra:а1 base:look\\ after = присматрива/88/3/а1 .second:а1 + "
       "за/11/5 + */11/4"},
      // No phrase possible: the word alone.
      {"", {"look", "after"}, 1, "look extra:г7 base:look = смотр/4а/0/г7 .second:г7"},
      // A word ending in -ing that makes a phrase is not taken apart ...
      {"", {"meeting", "room"}, 2,
       "meeting\\ room span:2 extra:г1 base:meeting\\ room = зал/33/1/а1 .second:г1"},
      // ... but without the phrase its verb readings join the noun's.
      {"", {"meeting", "people"}, 2,
       "meeting extra:ж3 base:meeting = собрани/33/4/в3 .second:ж3 | "
       "meeting extra:а1 base:meet = встреча/4а/1/а1 .second:а1 | "
       "meeting extra:а1 base:meet = встреча/20/i/а1 .second:а1 | "
       "meeting extra:а1 base:meet = встреча/88/3/а1 .second:а1"},
      // An open group whose second word follows: a phrase of two words.
      {"",
       {"take", "part", "in"},
       3,
       "take\\ part span:2 extra:в6 base:take\\ part = участвова/4а/0/в6 .second:в6"},
      // Otherwise its sense stands beside the word's own readings.
      {"",
       {"take", "care"},
       2,
       "take extra:в1 base:take = бра/4а/0/в1 .second:в1 | "
       "take\\ part class:& extra:в6 base:take\\ part = участвова/4а/0/в6 .second:в6"},
      // Every group of "be" is offered as a sense of the word itself.
      {"",
       {"is", "able", "to"},
       3,
       "is extra:дб base:be = б/45/1/дб .second:дб | "
       "is\\ able\\ to class:* extra:к6 base:be\\ able\\ to = мо/4а/0/к6 .second:к6"},
      // The following words do not make the phrase.
      {"", {"look", "at", "him"}, 3, "look extra:г7 base:look = смотр/4а/0/г7 .second:г7"},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    Build(c.sentence);
    EXPECT_EQ(Analyze(c.words, c.phrase), c.readings);
  }
}

TEST_F(EnglishWordFormsTest, ALaterDictionaryAddsToTheWordsReadings) {
  CloseDictionarySet(dictionary_set);
  Text255 names[kMaxDictionaries];
  names[0] = Text255(std::string(VESK_BIN_DIR) + "/testdata/en_ru/forms_");
  names[1] = names[0];
  int status = -9;
  ASSERT_TRUE(OpenDictionarySet(dictionary_set, names, 0, status, 0)) << status;
  Analyze({"books"});
  current_dictionary = 2;
  std::vector<PendingForm> forms = {PendingForm("books")};
  AnalyzeEnglishWord(1, forms);
  current_dictionary = 1;
  EXPECT_EQ(DumpReadings(sentence_model.pending_readings),
            "books extra:б2 base:book = книг/33/2/д3 .attr:3 .second:б2 | "
            "books extra:б2 base:book = книг/33/2/д3 .attr:3 .second:б2");
}

TEST_F(EnglishWordFormsTest, AWordOutsideEveryDictionaryLeavesAnEmptyReading) {
  EXPECT_EQ(Analyze({""}), "\"\" span:0");
  std::vector<PendingForm> none;
  FreeReadingList(sentence_model.pending_readings);
  AnalyzeEnglishWord(3, none);
  EXPECT_EQ(DumpReadings(sentence_model.pending_readings), "\"\" span:0");
}

// The analyses the memo is checked on: words found as written, through
// their ending, through the irregular-verb table, in phrases, and nowhere;
// with and without a sentence before them.
struct MemoCase {
  const char* sentence;
  std::vector<std::string> words;
  int phrase;
};

const MemoCase kMemoCases[] = {
    {"", {"book"}, 1},
    {"", {"books"}, 1},
    {"", {"stopped"}, 1},
    {"i = я/33", {"stopped"}, 1},
    {"", {"closed"}, 1},
    {"i = я/33\nhaving = име/4а", {"closed"}, 1},
    {"i = я/33\nhaving = име/4а\nquickly = быстро/66", {"closed"}, 1},
    {"it = он/33\nis = б/45", {"closed"}, 1},
    {"", {"went"}, 1},
    {"i = я/33", {"went"}, 1},
    {"", {"look", "after", "him"}, 3},
    {"", {"look", "after", "him"}, 1},
    {"", {"look", "at", "him"}, 3},
    {"", {"looks", "after", "him"}, 3},
    {"", {"is", "able", "to"}, 3},
    {"", {"is", "able", "to"}, 2},
    {"", {"is", "able"}, 2},
    {"", {"unknownword"}, 1},
    {"", {"unknownword", "after"}, 2},
};

// Every case analysed afresh, then from the memo in every order: the
// readings must be the same.
TEST_F(EnglishWordFormsTest, RememberedAnalysesEqualFreshOnes) {
  std::vector<std::string> fresh;
  for (const MemoCase& c : kMemoCases) {
    ResetSentenceModel();
    Build(c.sentence);
    ClearAnalysisMemo();
    fresh.push_back(Analyze(c.words, c.phrase));
  }
  ClearAnalysisMemo();
  // Forwards, backwards, then the odd cases before the even ones.
  std::vector<size_t> order;
  for (size_t k = 0; k < std::size(kMemoCases); ++k) order.push_back(k);
  for (size_t k = std::size(kMemoCases); k > 0; --k) order.push_back(k - 1);
  for (size_t k = 1; k < std::size(kMemoCases); k += 2) order.push_back(k);
  for (size_t k = 0; k < std::size(kMemoCases); k += 2) order.push_back(k);
  for (size_t i : order) {
    const MemoCase& c = kMemoCases[i];
    SCOPED_TRACE(std::string(c.sentence) + " / " + c.words[0] + " x" + std::to_string(c.phrase));
    ResetSentenceModel();
    Build(c.sentence);
    EXPECT_EQ(Analyze(c.words, c.phrase), fresh[i]);
  }
  // Each case was kept once: the others were answered from the memo.
  EXPECT_LE(AnalysisMemoEntries(), std::size(kMemoCases));
  EXPECT_GT(AnalysisMemoEntries(), 0u);
}

TEST_F(EnglishWordFormsTest, TheMemoFollowsTheIrregularVerbTable) {
  std::string with_table = Analyze({"went"});
  EXPECT_EQ(with_table, "went extra:а5 base:go = хо/4а/2/а5 .second:а5");
  std::vector<IrregularVerb> saved;
  saved.swap(linguistic_data.irregular_verbs);
  std::string without_table = Analyze({"went"});
  saved.swap(linguistic_data.irregular_verbs);
  EXPECT_NE(without_table, with_table);
  ClearAnalysisMemo();
  linguistic_data.irregular_verbs.swap(saved);
  EXPECT_EQ(Analyze({"went"}), without_table);
  linguistic_data.irregular_verbs.swap(saved);
  EXPECT_EQ(Analyze({"went"}), with_table);
}

TEST_F(EnglishWordFormsTest, TheMemoFollowsTheDictionaries) {
  auto reopen = [](const char* prefix) {
    CloseDictionarySet(dictionary_set);
    Text255 names[kMaxDictionaries];
    names[0] = Text255(std::string(VESK_BIN_DIR) + prefix);
    int status = -9;
    ASSERT_TRUE(OpenDictionarySet(dictionary_set, names, 0, status, 0)) << status;
  };
  std::string forms = Analyze({"book"});
  // Another dictionary in the same slot knows the word otherwise.
  reopen("/testdata/formats/ansi_");
  std::string other = Analyze({"book"});
  EXPECT_NE(other, forms);
  ClearAnalysisMemo();
  EXPECT_EQ(Analyze({"book"}), other);
  // A dictionary set with no dictionary open finds nothing.
  uint8_t count = dictionary_set.count;
  dictionary_set.count = 0;
  EXPECT_EQ(Analyze({"book"}), "\"\" span:0");
  dictionary_set.count = count;
  EXPECT_EQ(Analyze({"book"}), other);
  reopen("/testdata/en_ru/forms_");
  EXPECT_EQ(Analyze({"book"}), forms);
}

TEST_F(EnglishWordFormsTest, TheMemoOutlivesAReopeningOfTheSameFiles) {
  SetSettledNsForTesting(0);
  // Closes and opens the dictionary; `forget` drops what the closed one
  // kept, so that the files are read afresh.
  auto reopen = [](bool forget = false) {
    CloseDictionarySet(dictionary_set);
    if (forget) {
      DropRetainedFiles();
      DropRetainedAnswers();
    }
    Text255 names[kMaxDictionaries];
    names[0] = Text255(std::string(VESK_BIN_DIR) + "/testdata/en_ru/forms_");
    int status = -9;
    ASSERT_TRUE(OpenDictionarySet(dictionary_set, names, 0, status, 0)) << status;
  };
  reopen();
  ClearAnalysisMemo();
  std::string books = Analyze({"books"});
  std::string went = Analyze({"went"});
  EXPECT_EQ(AnalysisMemoEntries(), 2u);
  // The same files in the same state: what was learnt still holds.
  reopen();
  EXPECT_EQ(Analyze({"books"}), books);
  EXPECT_EQ(AnalysisMemoEntries(), 2u);
  // The tables loaded again with the same contents keep it too.
  std::vector<IrregularVerb> copy = linguistic_data.irregular_verbs;
  copy.swap(linguistic_data.irregular_verbs);
  EXPECT_EQ(Analyze({"went"}), went);
  EXPECT_EQ(AnalysisMemoEntries(), 2u);
  // Files read afresh are new contents.
  reopen(true);
  EXPECT_EQ(Analyze({"books"}), books);
  EXPECT_EQ(AnalysisMemoEntries(), 1u);
  DropRetainedFiles();
  DropRetainedAnswers();
  SetSettledNsForTesting(kSettledNs);
}

TEST_F(EnglishWordFormsTest, TheMemoStaysWithinItsBounds) {
  ClearAnalysisMemo();
  for (int i = 0; i < 5000; ++i) {
    std::string word = "unknown" + std::to_string(i);
    EXPECT_EQ(Analyze({word}), "\"\" span:0");
    ASSERT_LE(AnalysisMemoEntries(), 4096u);
  }
  EXPECT_EQ(Analyze({"books"}), Analyze({"books"}));
}

}  // namespace
}  // namespace vesk
