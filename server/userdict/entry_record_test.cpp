/*
 * Tests how a dictionary entry travels from its text form through two binary blocks and back,
 * using small inflection tables that the fixture writes to a folder. The usual path is entry text
 * into an EntryRecord, Encode into a source and a translation block, then a second record filled
 * from those blocks and by Decode. Further tests pin the block bytes, the entries that Encode
 * refuses and the wording of that refusal, the part-of-speech filter, and tables that cannot be
 * loaded. The last group needs no table files and covers the entry text, word splitting and the
 * list of inflected forms.
 */
#include "server/userdict/entry_record.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/testdata/table_folder.h"

namespace maravel {
namespace {

using Fields = std::map<EntryField, std::u16string>;

// Small pattern tables: column 0 is a sample stem, the others endings, so
// a row's pattern name is the sample word's first form.
class EntryRecordTest : public ::testing::Test {
 protected:
  // tables_ is already constructed when this body runs, so the files appear after the set was
  // given the folder path. That works because the set reads a table later than its construction;
  // one that loaded at once would find no files.
  EntryRecordTest() {
    // The first code is "1" plus a Cyrillic letter, written as an escape so that it is not taken
    // for a Latin a. An empty cell is an ending too: стол plus nothing gives the pattern name
    // стол, while the second row gives ламп + а = лампа.
    folder_.Write("Noun_Singular.txt",
                  u"; code\tstem\tnom\tgen\tdat\tacc\tins\tprep\n"
                  u"1\u0430\tстол\t\tа\tу\t\tом\tе\n"
                  u"2\tламп\tа\tы\tе\tу\tой\tе\n");
    folder_.Write("Noun_Plural.txt", u"1\tстол\tы\tов\tам\tы\tами\tах\n");
    // Supplies the pattern of nouns whose gender is Plural: ножниц + ы gives ножницы. Both plural
    // tables have a code "1", so a lookup in the wrong one would show up as столы.
    folder_.Write("Noun_PluralOnly.txt", u"1\tножниц\tы\t\tам\tы\tами\tах\n");
    folder_.Write("Verb.txt", u"1\tдела\tть\tю\tешь\tет\tем\tете\tют\tй\n");
    // Holds the past forms. Its pattern name, делал, belongs in kSpecialInflections, while делать
    // from Verb.txt belongs in kInflectionPattern.
    folder_.Write("Verb_Other.txt", u"1\tдела\tл\tла\tло\tли\n");
    folder_.Write("Adjective.txt", u"1\tкрасн\tый\tая\tое\tые\n");
    folder_.Write("Adjective_Short.txt", u"1\tкрасив\t\tа\tо\tы\n");
  }

  // The entry text of `fields`, as the host writes one.
  static std::u16string EntryText(const Fields& fields) {
    std::u16string text;
    // The map iterates in EntryField order and a field that is absent gets no element, so
    // FromEntryText is also exercised with incomplete entries.
    for (const auto& [field, value] : fields) {
      text += MakeXmlElement(std::u16string(EntryFieldKey(field)), value);
    }
    return text;
  }

  // What a search gives back for the two blocks.
  EntryRecord ReadBack(const EntryBlock& source, const EntryBlock& translation,
                       const std::u16string& pos_filter = u"*") {
    EntryRecord record(tables_);
    // The source is in code page 1252 and the translation in 1251. With the two swapped, the bytes
    // of стол would come back as accented Latin letters.
    record.Set(EntryField::kSource, JoinBlockWords(source, 1252));
    record.Set(EntryField::kTranslation, JoinBlockWords(translation, 1251));
    decoded_ = record.Decode(translation.Codes(), pos_filter);
    // The semantic type comes from the block itself and not from the codes handed to Decode, so it
    // is filled in separately, even when the filter rejects the entry.
    record.Set(EntryField::kSemanticFeatures, NounTypeName(translation.NounType()));
    return record;
  }

  // A field missing from `expected` must be empty, so a value that decoding adds unasked fails the
  // test just as a lost one does.
  static void ExpectFields(const EntryRecord& record, const Fields& expected) {
    for (int i = 0; i < kEntryFieldCount; ++i) {
      const EntryField field = static_cast<EntryField>(i);
      const auto it = expected.find(field);
      const std::u16string want = it == expected.end() ? u"" : it->second;
      EXPECT_EQ(record.Get(field), want)
          << "field " << std::string(EntryFieldKey(field).begin(),
                                     EntryFieldKey(field).end());
    }
  }

  // Must stay declared before tables_, whose initializer uses it: members are constructed in the
  // order of their declaration.
  TableFolder folder_;
  InflectionTableSet tables_{folder_.folder()};
  // Result of Decode in the latest ReadBack call, kept here because ReadBack returns the record.
  bool decoded_ = false;
};

struct RoundTripCase {
  const char* what;
  Fields written;
  std::array<uint8_t, 5> grammar;  // c0..c4 as stored
  // Differs from `written` where storage drops a field, fills in a default or adds the computed
  // list of forms.
  Fields read_back;
};

// Checks the stored bytes as well as the fields read back, so an encoder and a decoder that share
// the same mistake still fail.
TEST_F(EntryRecordTest, EveryPartOfSpeechRoundTrips) {
  using F = EntryField;
  // What comes back differs from what went in. Dictionary is not stored, nor is Verbal on a
  // conjunction. Yes-or-no fields left out of a noun, verb or adjective return as "0". Full and
  // short adjectives differ in c0, 'a' or 's', yet both read back as Adjective. Pronoun has no
  // code, so c0 stays 0 and gives Special. The forms skip repeats: the accusative of стол equals
  // its nominative in both numbers, so 12 endings give 10 words.
  const std::vector<RoundTripCase> cases = {
      {"noun with two patterns",
       {{F::kSource, u"table"}, {F::kTranslation, u"стол"}, {F::kPos, u"Noun"},
        {F::kGender, u"Masculine"}, {F::kRequires, u"RequiresGenitive"},
        {F::kVerbal, u"1"}, {F::kNounAnimateObject, u"1"},
        {F::kSemanticFeatures, u"Profession"}, {F::kInflectionPattern, u"стол"},
        {F::kSpecialInflections, u"столы"}, {F::kDictionary, u"Mine"}},
       {'n', '1', 'a', '2', 1},
       {{F::kSource, u"table"}, {F::kTranslation, u"стол"}, {F::kPos, u"Noun"},
        {F::kGender, u"Masculine"}, {F::kRequires, u"RequiresGenitive"},
        {F::kVerbal, u"1"}, {F::kNounAnimateObject, u"1"},
        {F::kSemanticFeatures, u"Profession"}, {F::kInflectionPattern, u"стол"},
        {F::kSpecialInflections, u"столы"},
        {F::kTranslationInflections,
         u"стол, стола, столу, столом, столе, столы, столов, столам, "
         u"столами, столах"}}},
      {"plural-only noun has no second pattern",
       {{F::kSource, u"scissors"}, {F::kTranslation, u"ножниц"},
        {F::kPos, u"Noun"}, {F::kGender, u"Plural"},
        {F::kInflectionPattern, u"ножницы"}, {F::kSpecialInflections, u"столы"}},
       {'n', '2', 0, 0, 0},
       {{F::kSource, u"scissors"}, {F::kTranslation, u"ножниц"},
        {F::kPos, u"Noun"}, {F::kGender, u"Plural"}, {F::kVerbal, u"0"},
        {F::kNounAnimateObject, u"0"}, {F::kInflectionPattern, u"ножницы"},
        {F::kTranslationInflections,
         u"ножницы, ножниц, ножницам, ножницами, ножницах"}}},
      {"verb keeps its government",
       {{F::kSource, u"do"}, {F::kTranslation, u"дела"}, {F::kPos, u"Verb"},
        {F::kVerbAspect, u"imperfect infinitive/present"},
        {F::kRequires, u"RequiresDative"}, {F::kVerbRequiresThat, u"1"},
        {F::kVerbType, u"Modal"}, {F::kInflectionPattern, u"делать"},
        {F::kSpecialInflections, u"делал"}},
       {'v', '0', '3', '+', 'm'},
       {{F::kSource, u"do"}, {F::kTranslation, u"дела"}, {F::kPos, u"Verb"},
        {F::kVerbAspect, u"imperfect infinitive/present"},
        {F::kRequires, u"RequiresDative"}, {F::kVerbRequiresThat, u"1"},
        {F::kVerbType, u"Modal"}, {F::kInflectionPattern, u"делать"},
        {F::kSpecialInflections, u"делал"},
        {F::kTranslationInflections,
         u"делать, делаю, делаешь, делает, делаем, делаете, делают, делай, "
         u"делал, делала, делало, делали"}}},
      {"verb without a type reads back as Simple",
       {{F::kSource, u"go"}, {F::kTranslation, u"ид"}, {F::kPos, u"Verb"}},
       {'v', 0, 0, 0, 0},
       {{F::kSource, u"go"}, {F::kTranslation, u"ид"}, {F::kPos, u"Verb"},
        {F::kVerbRequiresThat, u"0"}, {F::kVerbType, u"Simple"}}},
      {"full adjective",
       {{F::kSource, u"red"}, {F::kTranslation, u"красн"},
        {F::kPos, u"Adjective"}, {F::kAttributeType, u"AttributeType_Possesive"},
        {F::kFixedGender, u"Feminine"}, {F::kVerbal, u"1"},
        {F::kInflectionPattern, u"красный"}},
       {'a', 1, 2, 1, 0},
       {{F::kSource, u"red"}, {F::kTranslation, u"красн"},
        {F::kPos, u"Adjective"}, {F::kAttributeType, u"AttributeType_Possesive"},
        {F::kFixedGender, u"Feminine"}, {F::kVerbal, u"1"},
        {F::kAdjectiveShort, u"0"}, {F::kInflectionPattern, u"красный"},
        {F::kTranslationInflections, u"красный, красная, красное, красные"}}},
      {"short adjective with nothing else set",
       {{F::kSource, u"pretty"}, {F::kTranslation, u"красив"},
        {F::kPos, u"Adjective"}, {F::kAdjectiveShort, u"1"},
        {F::kInflectionPattern, u"красив"}},
       {'s', 0, 0, 0, 0},
       {{F::kSource, u"pretty"}, {F::kTranslation, u"красив"},
        {F::kPos, u"Adjective"}, {F::kAttributeType, u"AttributeType_Adjective"},
        {F::kFixedGender, u"Masculine"}, {F::kVerbal, u"0"},
        {F::kAdjectiveShort, u"1"}, {F::kInflectionPattern, u"красив"},
        {F::kTranslationInflections, u"красив, красива, красиво, красивы"}}},
      {"adverb",
       {{F::kSource, u"fast"}, {F::kTranslation, u"быстро"},
        {F::kPos, u"Adverb"}, {F::kVerbal, u"1"}},
       {'d', 1, 0, 0, 0},
       {{F::kSource, u"fast"}, {F::kTranslation, u"быстро"},
        {F::kPos, u"Adverb"}, {F::kVerbal, u"1"}}},
      {"preposition",
       {{F::kSource, u"with"}, {F::kTranslation, u"с"},
        {F::kPos, u"Preposition"}, {F::kRequires, u"RequiresInstrumental"}},
       {'p', '5', 0, 0, 0},
       {{F::kSource, u"with"}, {F::kTranslation, u"с"},
        {F::kPos, u"Preposition"}, {F::kRequires, u"RequiresInstrumental"}}},
      {"article", {{F::kSource, u"the"}, {F::kPos, u"Article"}},
       {'t', 0, 0, 0, 0}, {{F::kSource, u"the"}, {F::kPos, u"Article"}}},
      {"conjunction",
       {{F::kSource, u"and"}, {F::kTranslation, u"и"}, {F::kPos, u"Conjunction"},
        {F::kVerbal, u"1"}},
       {'2', 0, 0, 0, 0},
       {{F::kSource, u"and"}, {F::kTranslation, u"и"}, {F::kPos, u"Conjunction"}}},
      {"interjection",
       {{F::kSource, u"oh"}, {F::kTranslation, u"ах"}, {F::kPos, u"Interjection"}},
       {'6', 0, 0, 0, 0},
       {{F::kSource, u"oh"}, {F::kTranslation, u"ах"}, {F::kPos, u"Interjection"}}},
      {"participle",
       {{F::kSource, u"done"}, {F::kTranslation, u"сделан"}, {F::kPos, u"Participle"}},
       {'r', 0, 0, 0, 0},
       {{F::kSource, u"done"}, {F::kTranslation, u"сделан"},
        {F::kPos, u"Participle"}}},
      {"unknown part of speech reads back as Special",
       {{F::kSource, u"it"}, {F::kTranslation, u"оно"}, {F::kPos, u"Pronoun"},
        {F::kSemanticFeatures, u"Geography"}},
       {0, 0, 0, 0, 0},
       {{F::kSource, u"it"}, {F::kTranslation, u"оно"}, {F::kPos, u"Special"},
        {F::kSemanticFeatures, u"Geography"}}},
      {"two blanks between words survive",
       {{F::kSource, u"New  York"}, {F::kTranslation, u"Нью-Йорк"},
        {F::kPos, u"Noun"}, {F::kGender, u"Masculine"}},
       {'n', '1', 0, 0, 0},
       {{F::kSource, u"New  York"}, {F::kTranslation, u"Нью-Йорк"},
        {F::kPos, u"Noun"}, {F::kGender, u"Masculine"}, {F::kVerbal, u"0"},
        {F::kNounAnimateObject, u"0"}}},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    EntryRecord record(tables_);
    record.FromEntryText(EntryText(c.written));
    EntryBlock source, translation;
    record.Encode(source, translation);
    const EntryCodes codes = translation.Codes();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(codes.Grammar(i), c.grammar[i]) << "c" << i;
    }
    // There is a sixth grammar byte, which stays zero for all of these entries.
    EXPECT_EQ(codes.Grammar(5), 0);
    // Grammar is stored with the translation, so the codes of the source block must equal a fresh
    // EntryCodes.
    EXPECT_EQ(source.Codes(), EntryCodes());
    const EntryRecord back = ReadBack(source, translation);
    EXPECT_TRUE(decoded_);
    ExpectFields(back, c.read_back);
  }
}

// Pins byte positions, which a round trip cannot do: a layout shifted in both directions would
// still read back correctly.
TEST_F(EntryRecordTest, BlocksHoldTheWireLayout) {
  EntryRecord record(tables_);
  record.FromEntryText(EntryText({{EntryField::kSource, u"café table"},
                                  {EntryField::kTranslation, u"стол"},
                                  {EntryField::kPos, u"Noun"},
                                  {EntryField::kSemanticFeatures, u"Geography"},
                                  {EntryField::kInflectionPattern, u"стол"}}));
  EntryBlock source, translation;
  record.Encode(source, translation);
  // Source words in code page 1252.
  EXPECT_EQ(source.data()[3], 2);
  // The é takes one byte, 0xE9, in code page 1252.
  EXPECT_EQ(source.Word(0), "caf\xE9");
  EXPECT_EQ(source.Word(1), "table");
  EXPECT_EQ(source.data()[1], 0);
  // Translation words in code page 1251, with the semantic type in byte 1
  // and the pattern code "1а" in slot 0.
  EXPECT_EQ(translation.data()[3], 1);
  EXPECT_EQ(translation.Word(0), "\xF1\xF2\xEE\xEB");
  EXPECT_EQ(translation.data()[1], 0xA3);
  // Slot 0 starts at byte 40 with the length of the code, and the code follows. "1а" takes two
  // bytes: '1', then 0xE0 for the Cyrillic а in code page 1251.
  EXPECT_EQ(translation.data()[40], 2);
  EXPECT_EQ(translation.data()[41], '1');
  EXPECT_EQ(translation.data()[42], 0xE0);
  EXPECT_EQ(translation.data()[43], 0);  // no plural pattern named
}

// An empty text still counts as one word, of length zero, so the word count is 1 and not 0. A
// field that was not set behaves like an empty text here.
TEST_F(EntryRecordTest, EmptyTranslationIsOneEmptyWord) {
  EntryRecord record(tables_);
  record.Set(EntryField::kSource, u"x");
  EntryBlock source, translation;
  record.Encode(source, translation);
  EXPECT_EQ(translation.WordCount(), 1);
  EXPECT_EQ(translation.Word(0), "");
}

TEST_F(EntryRecordTest, EntryThatCannotBeStoredWholeIsRefused) {
  struct Case {
    const char* what;
    std::u16string source;
    std::u16string translation;
  };
  // The limits are 8 words and 29 letters a word. Code page 1252 has no Cyrillic and 1251 has no
  // é, so those texts have no exact stored form. The text with the zero unit is built with an
  // explicit length, because a plain literal would end at the zero.
  const std::vector<Case> cases = {
      {"nine source words", u"a b c d e f g h i", u"x"},
      {"nine translation words", u"a", u"а б в г д е ж з и"},
      {"source word of 30 letters", std::u16string(30, u'w'), u"x"},
      {"translation word of 30 letters", u"a", std::u16string(30, u'ж')},
      {"Cyrillic in the source", u"стол", u"стол"},
      {"accented Latin in the translation", u"cafe", u"café"},
      {"zero unit inside a word", std::u16string(u"ab\0cd", 5), u"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryRecord record(tables_);
    record.Set(EntryField::kSource, c.source);
    record.Set(EntryField::kTranslation, c.translation);
    record.Set(EntryField::kPos, u"Noun");
    EntryBlock source, translation;
    EXPECT_THROW(record.Encode(source, translation), StringException);
    // Encode must leave both blocks as they were. Where the translation is at fault the source is
    // valid, so a source block filled before the translation was checked would be caught here.
    EXPECT_EQ(source, EntryBlock());
    EXPECT_EQ(translation, EntryBlock());
  }
  // The limits themselves are accepted.
  EntryRecord record(tables_);
  // Seven one-letter words and one of 29 letters reach both limits at once.
  record.Set(EntryField::kSource, u"a b c d e f g " + std::u16string(29, u'w'));
  record.Set(EntryField::kTranslation, std::u16string(29, u'ж'));
  EntryBlock source, translation;
  record.Encode(source, translation);
  EXPECT_EQ(source.WordCount(), 8);
  EXPECT_EQ(JoinBlockWords(source, 1252), record.Get(EntryField::kSource));
  EXPECT_EQ(JoinBlockWords(translation, 1251), record.Get(EntryField::kTranslation));
}

// Refuses the same nine-word text under nine language settings. Russian has no wording of its own
// and gets the English one.
TEST_F(EntryRecordTest, RefusalIsWordedInTheMessageLanguage) {
  struct Case {
    int32_t language;
    std::u16string fragment;
  };
  const std::vector<Case> cases = {
      {kUiEnglish, u"at most 8 words"},  {kUiChinese, u"8 个单词"},
      {kUiDutch, u"8 woorden"},          {kUiFrench, u"8 mots"},
      {kUiGerman, u"höchstens 8 Wörter"}, {kUiItalian, u"8 parole"},
      {kUiPortuguese, u"8 palavras"},    {kUiSpanish, u"8 palabras"},
      {kUiRussian, u"at most 8 words"},
  };
  // UiLanguage outlives this test, so the old value is kept and put back after the loop. The
  // checks in between are non-fatal and let the loop run to its end; an ASSERT would return before
  // the restore.
  const int32_t before = UiLanguage.load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    UiLanguage.store(c.language);
    EntryRecord record(tables_);
    record.Set(EntryField::kSource, u"1 2 3 4 5 6 7 8 9");
    EntryBlock source, translation;
    try {
      record.Encode(source, translation);
      ADD_FAILURE() << "not refused";
    } catch (const StringException& e) {
      const std::u16string message = e.WideWhat();
      EXPECT_NE(message.find(c.fragment), std::u16string::npos);
      // A question mark would point to letters replaced in a conversion to a character set that
      // lacks them, as Chinese would be in a single-byte code page.
      EXPECT_EQ(message.find(u'?'), std::u16string::npos);
    }
  }
  UiLanguage.store(before);
}

TEST_F(EntryRecordTest, FilterDropsOtherPartsOfSpeech) {
  EntryRecord record(tables_);
  record.Set(EntryField::kPos, u"Verb");
  record.Set(EntryField::kVerbType, u"Modal");
  EntryBlock source, translation;
  record.Encode(source, translation);
  // None of these matches "Verb": the comparison is case-sensitive, and an empty filter is no
  // wildcard. The part of speech is filled in all the same, but the verb type stays empty.
  for (const std::u16string filter : {u"Noun", u"", u"verb"}) {
    const EntryRecord back = ReadBack(source, translation, filter);
    EXPECT_FALSE(decoded_);
    EXPECT_EQ(back.Get(EntryField::kPos), u"Verb");
    EXPECT_EQ(back.Get(EntryField::kVerbType), u"");
  }
  for (const std::u16string filter : {u"*", u"Verb"}) {
    const EntryRecord back = ReadBack(source, translation, filter);
    EXPECT_TRUE(decoded_);
    EXPECT_EQ(back.Get(EntryField::kVerbType), u"Modal");
  }
}

TEST_F(EntryRecordTest, UnknownPatternNameStoresNoCode) {
  EntryRecord record(tables_);
  record.Set(EntryField::kPos, u"Noun");
  record.Set(EntryField::kInflectionPattern, u"окно");
  record.Set(EntryField::kSpecialInflections, u"столы");
  EntryCodes codes;
  record.EncodeGrammarCodes(codes);
  // No singular row is named окно, so slot 0 has length 0, while столы still gets its code into
  // slot 1. An unknown name in one slot does not block the other.
  EXPECT_EQ(codes.PatternLength(0), 0);
  EXPECT_EQ(PatternCodeText(codes, 1), u"1");
}

TEST_F(EntryRecordTest, MissingTablesLeavePatternsOut) {
  TableFolder empty;
  // The folder does not exist, yet constructing the set and using it raises no exception; the
  // failure is visible in load_failed() once a lookup has been tried.
  InflectionTableSet no_tables(empty.folder() + "missing/");
  EntryRecord record(no_tables);
  record.Set(EntryField::kPos, u"Verb");
  record.Set(EntryField::kInflectionPattern, u"делать");
  EntryCodes codes;
  record.EncodeGrammarCodes(codes);
  EXPECT_EQ(codes.PatternLength(0), 0);

  // Encoding stored no pattern above, so the code is written by hand to make Decode look it up.
  EntryCodes stored;
  stored.SetGrammar(0, 'v');
  WritePatternCode(stored, 0, u"1");
  EntryRecord back(no_tables);
  back.Set(EntryField::kTranslation, u"дела");
  // A code that cannot be resolved does not fail the decoding: the result is true, and the pattern
  // name and the forms stay empty.
  EXPECT_TRUE(back.Decode(stored, u"*"));
  EXPECT_EQ(back.Get(EntryField::kInflectionPattern), u"");
  EXPECT_EQ(back.Get(EntryField::kTranslationInflections), u"");
  EXPECT_TRUE(no_tables.verb.load_failed());
}

TEST(EntryRecordTextTest, EntryTextHasItsFixedOrder) {
  InflectionTableSet tables("/nonexistent/");
  EntryRecord record(tables);
  record.Set(EntryField::kAdjectiveShort, u"0");
  record.Set(EntryField::kVerbal, u"1");
  record.Set(EntryField::kSource, u"a<b");
  record.Set(EntryField::kDictionary, u"Mine");
  // Eight fields are written even when empty. Verbal and Adjective_Short follow because they have
  // a value, while an empty field such as Gender gets no element. The order does not depend on the
  // Set calls: Adjective_Short was set first and comes last.
  EXPECT_EQ(record.ToEntryText(),
            u"<Source>a<b</Source>\n"
            u"<Translation></Translation>\n"
            u"<POS></POS>\n"
            u"<Dictionary>Mine</Dictionary>\n"
            u"<SemanticFeatures></SemanticFeatures>\n"
            u"<Inflection_Pattern></Inflection_Pattern>\n"
            u"<Translation_Inflections></Translation_Inflections>\n"
            u"<SpecialInflections></SpecialInflections>\n"
            u"<Verbal>1</Verbal>\n"
            u"<Adjective_Short>0</Adjective_Short>\n");
  // Read again, every field comes back.
  EntryRecord again(tables);
  // The source has a bare less-than sign, so this also shows that such a sign inside a value does
  // not cut it short.
  again.FromEntryText(record.ToEntryText());
  for (int i = 0; i < kEntryFieldCount; ++i) {
    EXPECT_EQ(again.Get(static_cast<EntryField>(i)),
              record.Get(static_cast<EntryField>(i)));
  }
}

TEST(EntryRecordTextTest, SplitAndJoinWords) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> words;
    std::u16string joined;  // after a trip through a block
  };
  // A blank separates words, so two blanks in a row enclose an empty word. Joining puts a blank in
  // front of a word once some text has been written: "red", "", "car" gets both blanks back, while
  // "", "red" loses the leading one.
  const std::vector<Case> cases = {
      {u"", {u""}, u""},
      {u"red", {u"red"}, u"red"},
      {u"red car", {u"red", u"car"}, u"red car"},
      {u"red  car", {u"red", u"", u"car"}, u"red  car"},
      {u"red ", {u"red", u""}, u"red "},
      {u" red", {u"", u"red"}, u"red"},  // leading empty words add nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(SplitWords(c.text), c.words);
    InflectionTableSet tables("/nonexistent/");
    EntryRecord record(tables);
    record.Set(EntryField::kSource, c.text);
    EntryBlock source, translation;
    record.Encode(source, translation);
    EXPECT_EQ(JoinBlockWords(source, 1252), c.joined);
  }
}

TEST(EntryRecordTextTest, InflectedFormsSkipRepeats) {
  std::u16string forms;
  std::vector<std::u16string> seen;
  // The first cell is the sample stem and adds no form. B with the empty ending gives B, X gives
  // BX, and the last empty ending would repeat B, so it is skipped.
  AppendInflectedForms(u"B", forms, seen, {u"stem", u"", u"X", u""});
  EXPECT_EQ(forms, u"B, BX");
  // `seen` carries over from the first call, so B is not added again and BY alone joins the list.
  // Several table rows can feed one list this way.
  AppendInflectedForms(u"B", forms, seen, {u"stem", u"", u"Y"});
  EXPECT_EQ(forms, u"B, BX, BY");
  // An empty base gives the endings alone.
  std::u16string bare;
  std::vector<std::u16string> bare_seen;
  AppendInflectedForms(u"", bare, bare_seen, {u"s", u"a", u"b"});
  EXPECT_EQ(bare, u"a, b");
}

}  // namespace
}  // namespace maravel
