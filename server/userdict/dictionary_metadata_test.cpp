/*
 * Checks the metadata text and its reader, mostly by passing the output of
 * GetDictionaryMetaDataXml through DictionaryMetaData::ReadXml and looking at the items. Literal
 * text is compared only for the English beginning, one field and the end; the other tests cover
 * item order, labels per language, code pages, repeated reading and irregular input. UiLanguage is
 * shared by the whole process, so the tests that store to it save the old value first and put it
 * back at the end. Several checks address fields by index and therefore depend on the row order of
 * the field table.
 */
#include "server/userdict/dictionary_metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

// Converts to UTF-8 (code page 65001), so that failure messages show readable text instead of
// character codes.
std::string Narrow(const std::u16string& text) { return WideToNarrow(text, 65001); }

TEST(DictionaryMetaDataTest, EnglishTextHasTheDesignedShape) {
  const std::u16string xml = GetDictionaryMetaDataXml(u"en");
  const std::u16string start =
      u"<DictionaryMetaData><SearchWhere><SW><Name>S</Name>\n"
      u"<UIName>Source</UIName>\n"
      u"</SW>\n"
      u"</SearchWhere>\n"
      u"<SearchType><ST><Name>Exact</Name>\n"
      u"<UIName>Exact Match</UIName>\n"
      u"</ST>\n"
      u"<ST><Name>Start</Name>\n"
      u"<UIName>Starts With</UIName>\n"
      u"</ST>\n"
      u"<ST><Name>All</Name>\n"
      u"<UIName>All Entries</UIName>\n"
      u"<AllowedFor>U</AllowedFor>\n"
      u"<AllowedFor>T</AllowedFor>\n"
      u"</ST>\n"
      u"</SearchType>\n"
      u"<POS><P><Name>Noun</Name>\n"
      u"<Abbr>n</Abbr>\n"
      u"</P>\n";
  // Comparing a prefix of the same length leaves the rest of the text free, so this check does not
  // depend on the rows after "Noun".
  EXPECT_EQ(Narrow(xml.substr(0, start.size())), Narrow(start));
  const std::u16string first_field =
      u"<Fields><F><Name>Source</Name>\n"
      u"<UIName>Source</UIName>\n"
      u"<Binding>Source</Binding>\n"
      u"<Type>String</Type>\n"
      u"<Column>120</Column>\n"
      u"<Shown>1</Shown>\n"
      u"</F>\n";
  EXPECT_NE(xml.find(first_field), std::u16string::npos);
  // A field with an empty label must still have its "UIName" element rather than lose it.
  EXPECT_NE(xml.find(u"<F><Name>SpecialInflections</Name>\n<UIName></UIName>\n"),
            std::u16string::npos);
  const std::u16string end = u"</F>\n</Fields>\n</DictionaryMetaData>\n";
  // Without this guard the unsigned subtraction below would wrap for a text shorter than the
  // expected end.
  ASSERT_GE(xml.size(), end.size());
  EXPECT_EQ(xml.substr(xml.size() - end.size()), end);
}

TEST(DictionaryMetaDataTest, HoldsTheItemsInTheirOrder) {
  DictionaryMetaData metadata;
  // An empty language code gives the English labels. Reading the written text back tests writer
  // and reader together.
  metadata.ReadXml(GetDictionaryMetaDataXml(u""));
  ASSERT_EQ(metadata.search_where.size(), 1u);
  ASSERT_EQ(metadata.search_types.size(), 3u);
  EXPECT_TRUE(metadata.search_types[0].allowed_for.empty());
  EXPECT_TRUE(metadata.search_types[1].allowed_for.empty());
  EXPECT_EQ(metadata.search_types[2].allowed_for,
            (std::vector<char16_t>{u'U', u'T'}));

  std::vector<std::u16string> pos_names;
  for (const PosItem& item : metadata.parts_of_speech) pos_names.push_back(item.name);
  EXPECT_EQ(pos_names, (std::vector<std::u16string>{
                           u"Noun", u"Verb", u"Adjective", u"Adverb", u"Article",
                           u"Conjunction", u"Participle", u"Preposition",
                           u"Special"}));

  // Labels are left out because they depend on the language; what is compared here is the same in
  // all of them.
  struct FieldRow {
    std::u16string name, type, binding;
    int32_t column;
    bool shown;
  };
  const std::vector<FieldRow> fields = {
      {u"Source", u"String", u"Source", 120, true},
      {u"Translation", u"String", u"Translation", 120, true},
      {u"POS", u"String", u"Source", 60, true},
      {u"Gender", u"String", u"Translation", 60, false},
      {u"Noun_AnimateObject", u"Boolean", u"Translation", 60, false},
      {u"AttributeType", u"String", u"Translation", 60, false},
      {u"FixedGender", u"String", u"Translation", 60, false},
      {u"VerbType", u"String", u"Source", 60, false},
      {u"VerbAspect", u"String", u"Translation", 60, false},
      {u"VerbRequiresThat", u"Boolean", u"Translation", 40, false},
      {u"Verbal", u"Boolean", u"Translation", 40, false},
      {u"Adjective_Short", u"Boolean", u"Translation", 40, false},
      {u"Requires", u"String", u"Translation", 60, false},
      {u"Inflection_Pattern", u"String", u"Translation", 120, true},
      {u"SpecialInflections", u"String", u"Translation", 120, false},
      {u"Translation_Inflections", u"String", u"Translation", 120, true},
      {u"SemanticFeatures", u"String", u"Both", 120, true},
      {u"Dictionary", u"String", u"Both", 120, true},
  };
  // Equal sizes must be certain before the loop, which indexes both lists with the same counter.
  ASSERT_EQ(metadata.fields.size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(Narrow(fields[i].name));
    EXPECT_EQ(metadata.fields[i].name, fields[i].name);
    EXPECT_EQ(metadata.fields[i].type, fields[i].type);
    EXPECT_EQ(metadata.fields[i].binding, fields[i].binding);
    EXPECT_EQ(metadata.fields[i].column, fields[i].column);
    EXPECT_EQ(metadata.fields[i].shown, fields[i].shown);
  }
}

TEST(DictionaryMetaDataTest, LabelsFollowTheRequestLanguage) {
  struct Case {
    std::u16string code;
    std::u16string exact_label;
    std::u16string noun_abbr;
    std::u16string translation_label;
  };
  // Codes without labels of their own ("ar", "ja", "ru") and the empty code give English. So does
  // "DE", since codes are matched with their case. The noun abbreviation is "s" for German and
  // Portuguese only.
  const std::vector<Case> cases = {
      {u"", u"Exact Match", u"n", u"Translation"},
      {u"en", u"Exact Match", u"n", u"Translation"},
      {u"ar", u"Exact Match", u"n", u"Translation"},
      {u"ja", u"Exact Match", u"n", u"Translation"},
      {u"ru", u"Exact Match", u"n", u"Translation"},
      {u"DE", u"Exact Match", u"n", u"Translation"},
      {u"zh", u"精确匹配", u"n", u"译文"},
      {u"nl", u"Exacte Gelijkheid", u"n", u"Vertaling"},
      {u"fr", u"Correspondance exacte", u"n", u"Traduction"},
      {u"de", u"Exakte Übereinstimmung", u"s", u"Übersetzung"},
      {u"it", u"Corrispondenza esatta", u"n", u"Traduzione"},
      {u"pt", u"Palavra exata", u"s", u"Tradução"},
      {u"es", u"Coincidencia exacta", u"n", u"Traducción"},
  };
  const int32_t before = UiLanguage.load();
  // German differs from the English fallback, so the test can tell a true restore from a reset to
  // the default. It also shows that an unknown code selects English instead of keeping the current
  // language.
  UiLanguage.store(kUiGerman);
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.code));
    DictionaryMetaData metadata;
    metadata.ReadXml(GetDictionaryMetaDataXml(c.code));
    EXPECT_EQ(UiLanguage.load(), kUiGerman);  // put back after the call
    ASSERT_EQ(metadata.search_types.size(), 3u);
    EXPECT_EQ(metadata.search_types[0].ui_name, c.exact_label);
    EXPECT_EQ(metadata.parts_of_speech[0].abbr, c.noun_abbr);
    // Index 1 is "Translation", the second row of the field table.
    EXPECT_EQ(metadata.fields[1].ui_name, c.translation_label);
    EXPECT_EQ(metadata.fields[14].ui_name, u"");  // "SpecialInflections"
  }
  UiLanguage.store(before);
}

TEST(DictionaryMetaDataTest, PortugueseQuotesInRequiresThat) {
  DictionaryMetaData metadata;
  metadata.ReadXml(GetDictionaryMetaDataXml(u"pt"));
  EXPECT_EQ(metadata.fields[9].ui_name, u"Exige \"que\"");
  // ReadXml appends, so without this clear index 9 would still be the Portuguese field. The other
  // lists are not cleared and now hold both languages.
  metadata.fields.clear();
  metadata.ReadXml(GetDictionaryMetaDataXml(u"es"));
  EXPECT_EQ(metadata.fields[9].ui_name, u"Necesita 'that'");
}

// Every label is a text of its own language's 8-bit code page, as the
// message texts are.
TEST(DictionaryMetaDataTest, EveryLabelFitsItsLanguageCodePage) {
  const int32_t before = UiLanguage.load();
  // These are the eight languages the label tables have texts for, so each column of the tables is
  // visited once.
  for (int32_t language : {kUiEnglish, kUiChinese, kUiDutch, kUiFrench, kUiGerman,
                           kUiItalian, kUiPortuguese, kUiSpanish}) {
    SCOPED_TRACE(language);
    UiLanguage.store(language);
    const DictionaryMetaData metadata = BuildDictionaryMetaData();
    std::vector<std::u16string> labels;
    for (const auto& item : metadata.search_where) labels.push_back(item.ui_name);
    for (const auto& item : metadata.search_types) labels.push_back(item.ui_name);
    for (const auto& item : metadata.parts_of_speech) labels.push_back(item.abbr);
    for (const auto& item : metadata.fields) labels.push_back(item.ui_name);
    const int32_t code_page = LocalizedCodePage(language);
    for (const std::u16string& label : labels) {
      // A character the code page lacks cannot survive the trip to bytes and back, so the label
      // would come back changed. A new label has to pass this for its own language only.
      EXPECT_EQ(NarrowToWide(WideToNarrow(label, code_page), code_page), label)
          << Narrow(label);
    }
  }
  UiLanguage.store(before);
}

TEST(DictionaryMetaDataTest, ReadingAgainAppendsASecondCopy) {
  const std::u16string xml = GetDictionaryMetaDataXml(u"fr");
  DictionaryMetaData metadata;
  metadata.ReadXml(xml);
  EXPECT_EQ(metadata.source_text, xml);
  // Holds only before the second read; after it the lists would be written with each item twice.
  EXPECT_EQ(metadata.WriteXml(), xml);
  metadata.ReadXml(xml);
  // Each list has doubled: 2 x 3 search kinds, 2 x 9 parts of speech and 2 x 18 fields. Index 18
  // is thus the first field of the second copy.
  EXPECT_EQ(metadata.search_types.size(), 6u);
  EXPECT_EQ(metadata.parts_of_speech.size(), 18u);
  EXPECT_EQ(metadata.fields.size(), 36u);
  EXPECT_EQ(metadata.fields[18].ui_name, metadata.fields[0].ui_name);
}

TEST(DictionaryMetaDataTest, FieldReaderToleratesOddContent) {
  FieldItem item;
  // The column has a leading space and a trailing unit, "Shown" is neither 0 nor 1, and "Type" is
  // missing; the reader must take what it can without failing.
  item.ReadXml(u"<Name>X</Name>\n<Column> -40px</Column>\n<Shown>yes</Shown>\n");
  EXPECT_EQ(item.name, u"X");
  EXPECT_EQ(item.column, -40);
  EXPECT_FALSE(item.shown);
  EXPECT_EQ(item.type, u"");
  SearchTypeItem choice;
  // The empty element must be skipped, as the reader takes the first character of each one it
  // gets; the two-character element gives only its 'T'.
  choice.ReadXml(u"<Name>All</Name>\n<AllowedFor></AllowedFor>\n"
                 u"<AllowedFor>Tx</AllowedFor>\n");
  EXPECT_EQ(choice.allowed_for, std::vector<char16_t>{u'T'});
}

}  // namespace
}  // namespace maravel
