/*
 * Runs tables of input and expected text through the letter tables, the two name transcriptions
 * and the word-level function. The string functions are called directly, while the word-level
 * tests first build a sentence, then set the direction, then hand the first reading of word 1 to
 * TransliterateWord. Russian text is written in UTF-8 here, so it passes through Cp on the way in
 * and Utf8 on the way out. The trace names the failing row.
 */
#include "core/frame/model/transliteration.h"

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

struct Case {
  const char* from;  // UTF-8
  const char* to;
};

// In экспорт the pair кс is taken as one x, giving e-x-p-o-r-t. The ъ of подъезд yields an empty
// group and vanishes, which differs from a character no rule names, such as a hyphen, which is
// copied.
TEST(TransliterationTest, RussianToLatin) {
  const Case cases[] = {
      {"щука", "shchuka"},
      {"подъезд", "podezd"},
      {"ульяновск", "ulianovsk"},
      {"джем", "jem"},
      {"экспорт", "export"},
      {"ёж", "ezh"},
      {"чайка", "chaika"},
      {"хлеб", "khleb"},
      {"цирк", "tsirk"},
      {"мышь", "mysh"},
      {"бульон", "bulion"},
      {"семья", "semia"},
      {"пьют", "piut"},
      {"яблоко", "yabloko"},
      {"юг", "iug"},
      {"гвоздь", "gvozd"},
      {"такси", "taxi"},
      {"кот и пёс", "kot i pes"},
      {"Мир",
       "\xD0\x9C"
       "ir"},  // capitals are copied unchanged
      {"ibm-2", "ibm-2"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // Even a Latin result needs Utf8: the copied capital М is one cp1251 byte and must become the
    // two bytes D0 9C to match.
    EXPECT_EQ(Utf8(Transliterate(true, Cp(c.from)).view()), c.to);
  }
}

TEST(TransliterationTest, LatinToRussian) {
  // A final e is dropped only at the end of the whole text: rose loses it, rose garden keeps it,
  // and a lone e stays because the text has one character. In knee the pair ee matches before the
  // last e is reached.
  const Case cases[] = {
      {"shchuka", "щука"},
      {"rose", "рос"},
      {"e", "е"},
      {"box", "бокс"},
      {"rose garden", "росе гарден"},
      {"cherry", "черри"},
      {"check", "чек"},
      {"city", "сити"},
      {"cat", "кат"},
      {"philosophy", "философи"},
      {"school", "шул"},
      {"john", "джохн"},
      {"gym", "джим"},
      {"yes", "ес"},
      {"yuri", "ьюри"},
      {"station", "стацион"},
      {"moscow", "москоу"},
      {"thanks", "танкс"},
      {"tsar", "цар"},
      {"zhukov", "жуков"},
      {"maria", "марья"},
      {"knee", "кни"},
      {"o'neil", "о'нил"},
      {"Rose", "Rос"},
      {"queen", "куин"},
      {"biology", "бьолоджи"},
      {"dance", "дансе"},
      {"kharkiv", "харкив"},
      {"phoebe", "фоеб"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(Utf8(Transliterate(false, c.from).view()), c.to);
  }
}

TEST(TransliterationTest, ResultIsCutTo255Characters) {
  // The byte is already cp1251, so no Cp is needed. The full result would be 400 letters; the cut
  // at 255 leaves 63 whole groups and the first three letters of the next.
  std::string many(100, '\xF9');  // щ, four Latin letters each
  Text255 out = Transliterate(true, many);
  EXPECT_EQ(out.size(), 255u);
  EXPECT_EQ(out.view().substr(0, 8), "shchshch");
}

// The transcription of names: letter groups by their place in the word, the
// usual exceptions (a silent final e, c and g before e, wr-, kn-, -igh).
TEST(TransliterationTest, EnglishNamesByTheirTranscription) {
  // In blake the a stands three places from the end before a single consonant and a final e, so it
  // becomes ей and the e is silent. In joel the e follows a vowel and becomes э.
  const Case cases[] = {
      {"smith", "смит"},         {"barcelona", "барселона"}, {"boston", "бостон"},
      {"johnson", "джонсон"},    {"wright", "райт"},         {"knight", "найт"},
      {"bailey", "бейли"},       {"bridge", "бридж"},        {"springfield", "спрингфилд"},
      {"blake", "блейк"},        {"pike", "пайк"},           {"duke", "дюк"},
      {"joel", "джоэл"},         {"mckenzie", "маккензи"},   {"cecil", "сесил"},
      {"gorrister", "горристер"}, {"ellis", "эллис"},        {"thatcher", "татчер"},
      {"oakhaven", "окхавен"},   {"o'neil", "о'нейл"},       {"fox", "фокс"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(Utf8(TranscribeEnglishName(c.from)), c.to);
  }
}

// Read the other way the table gives English spellings, not romanisation:
// х is h, ю yu, й y, дж j, кс x.
TEST(TransliterationTest, RussianNamesByTheTranscriptionReadBackwards) {
  // The x rule holds only at the end of the name, so макс gives max while джексон falls back to k
  // and s.
  const Case cases[] = {
      {"бостон", "boston"},     {"льюис", "lewis"},     {"джексон", "jekson"},
      {"макс", "max"},          {"бейли", "beyli"},     {"горристер", "gorrister"},
      {"юма", "yuma"},          {"щукин", "shchukin"},  {"ильич", "ilich"},
      {"улан-батор", "ulan-bator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(RomaniseRussianName(Cp(c.from)), c.to);
  }
}

using TransliterateWordTest = ModelTest;

TEST_F(TransliterateWordTest, CapitalsOfAllTwelvePatternsCarryOver) {
  const Case forms[12] = {
      {"москва", "moskva"},     {"Москва", "Moskva"},     {"МОСКВА", "MOSKVA"},
      {"'москва", "'moskva"},   {"'Москва", "'Moskva"},   {"'МОСКВА", "'MOSKVA"},
      {"москва'", "moskva'"},   {"Москва'", "Moskva'"},   {"МОСКВА'", "MOSKVA'"},
      {"'москва'", "'moskva'"}, {"'Москва'", "'Moskva'"}, {"'МОСКВА'", "'MOSKVA'"},
  };
  // The index of a row is its pattern number, so the order of the rows must not change.
  for (int p = 0; p <= 11; ++p) {
    SCOPED_TRACE(p);
    Build("@" + std::to_string(p) + " x span:0 = " + forms[p].from + "/99\n");
    SetDirection(1);
    EXPECT_EQ(TransliterateWord(1, *vesk::Words().Word(1).first).view(), forms[p].to);
  }
}

TEST_F(TransliterateWordTest, NamesAndPhrases) {
  struct WordCase {
    uint8_t direction;
    const char* slot;
    const char* expected;
  };
  // Only the first letter of a group is raised under pattern 1: щ gives Shch, not SHCH. For SCHOOL
  // six letters are lowered but three raised, because the range is worked out again from the
  // length of the result.
  const WordCase cases[] = {
      {1, "@1 x span:0 = Щука/99", "Shchuka"},
      {1, "@4 x span:0 = 'Щука/99", "'Shchuka"},
      {1, "@2 x span:0 = ЩУКА/99", "SHCHUKA"},
      {1, "@1 x span:0 = Нижний/99 + новгород/99", "Nizhnii novgorod"},
      {1, "x span:0 used:1 = нижний/99 + новгород/99", "nizhnii"},
      {0, "@1 x span:0 = House/99", "Хоус"},
      {0, "@2 x span:0 = SCHOOL/99", "ШУЛ"},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.slot);
    Build(c.slot);
    SetDirection(c.direction);
    EXPECT_EQ(Utf8(TransliterateWord(1, *vesk::Words().Word(1).first).view()), c.expected);
  }
}

}  // namespace
}  // namespace vesk
