/*
 * Checks the field-name labels from both ends: the XML text that GetFieldUINamesXml returns for a
 * language code, and the FieldUINamesMap that BuildFieldUINames fills for the current UiLanguage.
 * The tests pin the text's layout, the sort order, the labels per language, their fit to each code
 * page, and the round trip through WriteXml and ReadXml. UiLanguage is shared state, so a test
 * that stores to it first saves the old value and puts it back.
 */
#include "server/userdict/field_ui_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

// Code page 65001 is UTF-8, so any label, Chinese included, can appear in a failure message.
std::string Narrow(const std::u16string& text) { return WideToNarrow(text, 65001); }

// Counts overlapping matches too, since each search resumes one unit after the last hit: "aa"
// occurs twice in "aaa".
size_t Count(const std::u16string& text, const std::u16string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::u16string::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(FieldUINamesTest, EnglishTextHasTheDesignedShape) {
  const std::u16string xml = GetFieldUINamesXml(u"en");
  const std::u16string start =
      u"<FieldUINames><Field><Name>Adjective_Short</Name>\n"
      u"<Value><V>0</V>\n"
      u"<U>false</U>\n"
      u"</Value>\n"
      u"<Value><V>1</V>\n"
      u"<U>true</U>\n"
      u"</Value>\n"
      u"</Field>\n"
      u"<Field><Name>AttributeType</Name>\n";
  // substr stops at the end of a shorter text, so a truncated answer fails the comparison instead
  // of throwing.
  EXPECT_EQ(Narrow(xml.substr(0, start.size())), Narrow(start));
  const std::u16string end =
      u"<Field><Name>Verbal</Name>\n"
      u"<Value><V>0</V>\n<U>false</U>\n</Value>\n"
      u"<Value><V>1</V>\n<U>true</U>\n</Value>\n"
      u"</Field>\n</FieldUINames>\n";
  // Must stop the test here: with a shorter text the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(xml.size(), end.size());
  EXPECT_EQ(Narrow(xml.substr(xml.size() - end.size())), Narrow(end));
  // The closing bracket in the search text keeps the root element "<FieldUINames>" out of the
  // count.
  EXPECT_EQ(Count(xml, u"<Field>"), 12u);
  EXPECT_EQ(Count(xml, u"<Value>"), 64u);
}

// Order by code unit puts capitals before small letters, which is why "VerbType" precedes
// "Verbal": "T" is 0x54 and "a" is 0x61.
TEST(FieldUINamesTest, FieldsAndValuesAreSortedByCodeUnits) {
  const FieldUINamesMap map = BuildFieldUINames();
  std::vector<std::u16string> fields;
  for (const auto& [field, values] : map.fields()) fields.push_back(field);
  EXPECT_EQ(fields, (std::vector<std::u16string>{
                        u"Adjective_Short", u"AttributeType", u"FixedGender",
                        u"Gender", u"Noun_AnimateObject", u"POS", u"Requires",
                        u"SemanticFeatures", u"VerbAspect", u"VerbRequiresThat",
                        u"VerbType", u"Verbal"}));
  std::vector<std::u16string> genders;
  for (const auto& [value, label] : map.fields().at(u"Gender")) genders.push_back(value);
  EXPECT_EQ(genders, (std::vector<std::u16string>{
                         u"Feminine", u"Masculine", u"Neuter", u"Plural",
                         u"RequiresAccusative", u"RequiresDative",
                         u"RequiresGenitive", u"RequiresNominative", u"Special"}));
  std::vector<std::u16string> verb_types;
  for (const auto& [value, label] : map.fields().at(u"VerbType")) {
    verb_types.push_back(value);
  }
  EXPECT_EQ(verb_types.front(), u"AuxiliaryBeen");
  // Five values sort before "Simple"; adding a verb type that sorts ahead of it shifts this index.
  EXPECT_EQ(verb_types[5], u"Simple");
  EXPECT_EQ(verb_types.back(), u"VerbType_RequiresZijn");
}

TEST(FieldUINamesTest, LabelsFollowTheRequestLanguage) {
  struct Case {
    std::u16string code;
    std::u16string verbal_true;
    std::u16string genitive;
    std::u16string phrase;
    std::u16string time;
  };
  // "xx" stands for an unknown code and must read as English. Some rows expect English inside
  // another language: "true" for Chinese and "Prepositional Phrase" for Portuguese.
  const std::vector<Case> cases = {
      {u"en", u"true", u"genitive", u"Prepositional Phrase", u"time"},
      {u"xx", u"true", u"genitive", u"Prepositional Phrase", u"time"},
      {u"zh", u"true", u"属格", u"介词短语", u"时间"},
      {u"nl", u"waar", u"genitief", u"Voorzetselgroep", u"tijd"},
      {u"fr", u"vrai", u"génitif", u"Locution prépositionnelle", u"heure"},
      {u"de", u"wahr", u"Genitiv", u"Präpositionalphrase", u"Zeit"},
      {u"it", u"vero", u"genitivo", u"Locuzione preposizionale", u"tempo"},
      {u"pt", u"verdadeiro", u"genitivo", u"Prepositional Phrase", u"horas"},
      {u"es", u"verdadero", u"genitivo", u"Locución preposicional", u"tiempo"},
  };
  const int32_t before = UiLanguage.load();
  // Italian is stored as the surrounding language so that a code that fell back to the current
  // language, not to English, would show up in the "xx" row.
  UiLanguage.store(kUiItalian);
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.code));
    const std::u16string xml = GetFieldUINamesXml(c.code);
    // The call may switch the language only while it runs; afterwards the caller's Italian must be
    // back.
    EXPECT_EQ(UiLanguage.load(), kUiItalian);
    FieldUINamesMap map;
    map.ReadXml(xml);
    EXPECT_EQ(map.GetUIName(u"Verbal", u"1"), c.verbal_true);
    EXPECT_EQ(map.GetUIName(u"Gender", u"RequiresGenitive"), c.genitive);
    EXPECT_EQ(map.GetUIName(u"Requires", u"RequiresGenitive"), c.genitive);
    EXPECT_EQ(map.GetUIName(u"POS", u"Prepositional Phrase"), c.phrase);
    EXPECT_EQ(map.GetUIName(u"SemanticFeatures", u"Time"), c.time);
    // The label of "Simple" is a single space in every language, not an empty text, and must
    // survive into the XML.
    EXPECT_NE(xml.find(u"<Value><V>Simple</V>\n<U> </U>\n</Value>\n"),
              std::u16string::npos);
  }
  UiLanguage.store(before);
}

TEST(FieldUINamesTest, EveryLabelFitsItsLanguageCodePage) {
  const int32_t before = UiLanguage.load();
  for (int32_t language : {kUiEnglish, kUiChinese, kUiDutch, kUiFrench, kUiGerman,
                           kUiItalian, kUiPortuguese, kUiSpanish}) {
    SCOPED_TRACE(language);
    UiLanguage.store(language);
    // Each language is tested against its own code page, because a Chinese label could not pass
    // through a Western one.
    const int32_t code_page = LocalizedCodePage(language);
    size_t labels = 0;
    // BuildFieldUINames takes no language argument, so the map has to be built after the store
    // above.
    const FieldUINamesMap map = BuildFieldUINames();
    for (const auto& [field, values] : map.fields()) {
      for (const auto& [value, label] : values) {
        ++labels;
        EXPECT_FALSE(label.empty()) << Narrow(field) << " " << Narrow(value);
        // Narrowing and widening again must give the same text; a character the code page lacks
        // would not come back unchanged.
        EXPECT_EQ(NarrowToWide(WideToNarrow(label, code_page), code_page), label)
            << Narrow(label);
      }
    }
    // The same 64 as in the XML test, so no language may drop or add a value.
    EXPECT_EQ(labels, 64u);
  }
  UiLanguage.store(before);
}

TEST(FieldUINamesTest, AddReplacesAndLookupsOfAbsentPairsAreEmpty) {
  FieldUINamesMap map = BuildFieldUINames();
  map.Add(u"POS", u"Noun", u"thing word");
  EXPECT_EQ(map.GetUIName(u"POS", u"Noun"), u"thing word");
  // The written text must carry the replacement as well, not just the lookup.
  EXPECT_NE(map.WriteXml().find(u"<V>Noun</V>\n<U>thing word</U>\n"),
            std::u16string::npos);
  // Two kinds of absence give the same empty answer: an unknown value in a known field, then an
  // unknown field.
  EXPECT_EQ(map.GetUIName(u"POS", u"Pronoun"), u"");
  EXPECT_EQ(map.GetUIName(u"Color", u"Red"), u"");
}

TEST(FieldUINamesTest, ReadingTheTextGivesTheSameMap) {
  const int32_t before = UiLanguage.load();
  UiLanguage.store(kUiChinese);
  // Built while Chinese is current, so the round trip covers labels outside ASCII; the language
  // can be restored before writing because the labels are already in the map.
  const FieldUINamesMap built = BuildFieldUINames();
  UiLanguage.store(before);
  FieldUINamesMap read;
  read.ReadXml(built.WriteXml());
  EXPECT_EQ(read.fields(), built.fields());
  // Reading the same text into a filled map must leave it as it was.
  read.ReadXml(built.WriteXml());
  EXPECT_EQ(read.fields(), built.fields());
  // A value is read only inside its own field.
  FieldUINamesMap partial;
  // Of these three fields only "A" leaves a trace: the first has no name, and "B" has no values.
  // Within "A" the empty second value is dropped, while value "1" is kept without a label.
  partial.ReadXml(u"<FieldUINames><Field></Field>\n"
                  u"<Field><Name>A</Name>\n<Value><V>1</V>\n</Value>\n<Value></Value>\n"
                  u"</Field>\n<Field><Name>B</Name>\n</Field>\n</FieldUINames>\n");
  EXPECT_EQ(partial.fields().size(), 1u);
  EXPECT_EQ(partial.fields().at(u"A").size(), 1u);
  // The size check above shows that the value is present, so this empty text is its missing label
  // and not a failed lookup.
  EXPECT_EQ(partial.GetUIName(u"A", u"1"), u"");
}

}  // namespace
}  // namespace maravel
