/*
 * Builds the description of searches, parts of speech and entry fields from constant tables, and
 * converts it to and from its XML text. GetDictionaryMetaDataXml sets the message language,
 * BuildDictionaryMetaData copies the table rows into items with the label of that language, and
 * WriteXml nests the items' elements inside four list elements. ReadXml goes the other way: it
 * cuts out each list by its tag, then lets each item read its own content. Writer and reader share
 * nothing but the tag names, so a tag changed on one side must be changed on the other.
 */
#include "server/userdict/dictionary_metadata.h"

#include <string_view>

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/localized_label.h"

namespace maravel {
namespace {

// Labels of the search places, search kinds, parts of speech and fields:
// en, zh, nl, fr, de, it, pt, es.
constexpr LocalizedLabel kSearchWhereSource = {
    u"Source", u"源文件", u"Bron", u"Source", u"Ausgangstext", u"Origine",
    u"Original", u"Origen"};

constexpr LocalizedLabel kSearchExact = {
    u"Exact Match", u"精确匹配", u"Exacte Gelijkheid", u"Correspondance exacte",
    u"Exakte Übereinstimmung", u"Corrispondenza esatta", u"Palavra exata",
    u"Coincidencia exacta"};
constexpr LocalizedLabel kSearchStart = {
    u"Starts With", u"开始与", u"Start Met", u"Commence par", u"Beginnt mit",
    u"Inizia con", u"Começa em", u"Empieza por"};
constexpr LocalizedLabel kSearchAll = {
    u"All Entries", u"所有条目", u"Alle Invoer", u"Toutes les entrées",
    u"Alle Einträge", u"Tutte le voci", u"Todas as entradas",
    u"Todas las entradas"};

// The name is the same in every language and only the abbreviation varies: "Noun" is "s" in German
// and Portuguese, the fifth and seventh places, and "n" in the other six.
struct PosRow {
  std::u16string_view name;
  LocalizedLabel abbr;
};

// Row order is the order of the "P" elements in the text.
constexpr PosRow kPartsOfSpeech[] = {
    {u"Noun", {u"n", u"n", u"n", u"n", u"s", u"n", u"s", u"n"}},
    {u"Verb", {u"v", u"v", u"v", u"v", u"v", u"v", u"v", u"v"}},
    {u"Adjective",
     {u"adj", u"adj", u"adj", u"adj", u"adj", u"agg", u"adj", u"adj"}},
    {u"Adverb", {u"adv", u"adv", u"adv", u"adv", u"adv", u"avv", u"adv", u"adv"}},
    {u"Article", {u"art", u"art", u"art", u"art", u"art", u"art", u"art", u"art"}},
    {u"Conjunction",
     {u"conj", u"conj", u"conj", u"conj", u"konj", u"cong", u"conj", u"conj"}},
    {u"Participle",
     {u"part", u"part", u"part", u"part", u"part", u"part", u"part", u"part"}},
    {u"Preposition",
     {u"prep", u"prep", u"prep", u"prép", u"präp", u"prep", u"prep", u"prep"}},
    {u"Special",
     {u"Special", u"特殊词", u"Speciaal", u"Spécial", u"Spezial", u"Speciale",
      u"Especial", u"Especial"}},
};

// The first three members share a type, so a row with its type and binding swapped would still
// compile. Rows give type before binding, although the XML has "Binding" before "Type".
struct FieldRow {
  std::u16string_view name;
  std::u16string_view type;
  std::u16string_view binding;
  int32_t column;
  bool shown;
  LocalizedLabel label;
};

// Row order is the order of the "F" elements, so inserting a row moves the index of each field
// after it. A field without a label still needs its eight empty texts, as "SpecialInflections"
// has; it is then written with an empty "UIName".
constexpr FieldRow kFields[] = {
    {u"Source", u"String", u"Source", 120, true,
     {u"Source", u"源文件", u"Bron", u"Source", u"Ausgangstext", u"Origine",
      u"Original", u"Origen"}},
    {u"Translation", u"String", u"Translation", 120, true,
     {u"Translation", u"译文", u"Vertaling", u"Traduction", u"Übersetzung",
      u"Traduzione", u"Tradução", u"Traducción"}},
    {u"POS", u"String", u"Source", 60, true,
     {u"POS", u"POS", u"POS", u"POS", u"POS", u"POS", u"Função gramatical",
      u"POS"}},
    {u"Gender", u"String", u"Translation", 60, false,
     {u"Gender", u"性别", u"Geslacht", u"Genre", u"Geschlecht", u"Genere",
      u"Gênero", u"Género"}},
    {u"Noun_AnimateObject", u"Boolean", u"Translation", 60, false,
     {u"Animate Object", u"动画对象", u"Telbaar Object", u"Objet animé",
      u"Lebendiges Objekt", u"Oggetto animato", u"Objeto animado",
      u"Objeto animado"}},
    {u"AttributeType", u"String", u"Translation", 60, false,
     {u"Type", u"类型", u"Type", u"Type", u"Typ", u"Tipo", u"Tipo", u"Tipo"}},
    {u"FixedGender", u"String", u"Translation", 60, false,
     {u"Fixed Gender", u"固定的性别", u"Vast Geslacht", u"Genre fixe",
      u"Feststehendes Geschlecht", u"Genere fissato", u"Gênero fixo",
      u"Género único"}},
    {u"VerbType", u"String", u"Source", 60, false,
     {u"Type", u"类型", u"Type", u"Type", u"Typ", u"Tipo", u"Tipo", u"Tipo"}},
    {u"VerbAspect", u"String", u"Translation", 60, false,
     {u"Aspect", u"外表", u"Aspect", u"Aspect", u"Aspekt", u"Aspetto",
      u"Aspecto", u"Aspecto"}},
    {u"VerbRequiresThat", u"Boolean", u"Translation", 40, false,
     {u"Requires 'that'", u"命令 '是'", u"Vereist 'dat'", u"Exige 'que'",
      u"Erfordert 'dass'", u"Richiede 'that'", u"Exige \"que\"",
      u"Necesita 'that'"}},
    {u"Verbal", u"Boolean", u"Translation", 40, false,
     {u"Verbal", u"口头的", u"Werkwoordelijk", u"Verbal", u"Verbal", u"Verbale",
      u"Verbal", u"Verbal"}},
    {u"Adjective_Short", u"Boolean", u"Translation", 40, false,
     {u"Short", u"短的", u"Kort", u"Court", u"Kurz", u"Corto", u"Curto",
      u"corto"}},
    {u"Requires", u"String", u"Translation", 60, false,
     {u"Requires", u"命令", u"Vereist", u"Exige", u"Erfordert", u"Richiede",
      u"Exige", u"Necesita"}},
    {u"Inflection_Pattern", u"String", u"Translation", 120, true,
     {u"Inflection Pattern", u"变形模式", u"Verbuigings Patroon",
      u"Schéma de flexion", u"Beugungsmuster", u"Modello di coniugazione",
      u"Padrão de flexão", u"Pauta de inflexión"}},
    {u"SpecialInflections", u"String", u"Translation", 120, false,
     {u"", u"", u"", u"", u"", u"", u"", u""}},
    {u"Translation_Inflections", u"String", u"Translation", 120, true,
     {u"Translation Inflections", u"译文变形", u"Vertaalverbuigingen",
      u"Flexions de la traduction", u"Beugungen Übersetzung",
      u"Coniugazioni traduzione", u"Flexões da tradução",
      u"Inflexiones de traducción"}},
    {u"SemanticFeatures", u"String", u"Both", 120, true,
     {u"Semantic Features", u"语义的特性", u"Semantische Aspecten",
      u"Traits sémantiques", u"Semantische Merkmale", u"Funzioni semantiche",
      u"Recursos semânticos", u"Funciones semánticas"}},
    {u"Dictionary", u"String", u"Both", 120, true,
     {u"Dictionary", u"词典", u"Woordenboek", u"Dictionnaire", u"Wörterbuch",
      u"Dizionario", u"Dicionário", u"Diccionario"}},
};

// Walks the `tag` elements of `content` and reads each non-empty one into a
// new item appended to `items`.
template <typename Item>
void ReadItems(const std::u16string& content, std::u16string_view tag,
               std::vector<Item>& items) {
  for (const std::u16string& item_text : GetXmlElements(content, tag)) {
    // A fresh item for each element matters because SearchChoice::ReadXml appends to allowed_for;
    // a reused item would carry characters over from the one before.
    Item item;
    item.ReadXml(item_text);
    items.push_back(std::move(item));
  }
}

template <typename Item>
std::u16string WriteItems(std::u16string_view tag, const std::vector<Item>& items) {
  // An empty list still produces its element, with nothing inside, and reads back as no items.
  std::u16string content;
  // The reservation only saves regrowth; longer content is still written in full.
  content.reserve(1000);
  for (const Item& item : items) content += item.WriteXml();
  return MakeXmlElement(tag, content);
}

}  // namespace

// The shared content of both choice kinds; the derived WriteXml adds the "SW" or "ST" element
// around it. A choice without allowed characters gets no "AllowedFor" element at all.
std::u16string SearchChoice::WriteContent() const {
  std::u16string content;
  content.reserve(1000);
  content += MakeXmlElement(u"Name", name);
  content += MakeXmlElement(u"UIName", ui_name);
  for (char16_t c : allowed_for) {
    content += MakeXmlElement(u"AllowedFor", std::u16string(1, c));
  }
  return content;
}

// The name and label are replaced, but the allowed characters are added to those already held, so
// reading twice into one object doubles them.
void SearchChoice::ReadXml(const std::u16string& content) {
  name = GetXmlElement(content, u"Name");
  ui_name = GetXmlElement(content, u"UIName");
  for (const std::u16string& allowed : GetXmlElements(content, u"AllowedFor")) {
    // Only the first character counts: "Tx" gives 'T'. Indexing needs a non-empty text, which
    // holds because GetXmlElements leaves out empty elements.
    allowed_for.push_back(allowed[0]);
  }
}

// The tag must stay the one DictionaryMetaData::ReadXml passes to ReadItems for this list, or
// written items would not be found again.
std::u16string SearchWhereItem::WriteXml() const {
  return MakeXmlElement(u"SW", WriteContent());
}

std::u16string SearchTypeItem::WriteXml() const {
  return MakeXmlElement(u"ST", WriteContent());
}

std::u16string PosItem::WriteXml() const {
  return MakeXmlElement(u"P", MakeXmlElement(u"Name", name) + MakeXmlElement(u"Abbr", abbr));
}

void PosItem::ReadXml(const std::u16string& content) {
  name = GetXmlElement(content, u"Name");
  abbr = GetXmlElement(content, u"Abbr");
}

std::u16string FieldItem::WriteXml() const {
  std::u16string content;
  content.reserve(1000);
  content += MakeXmlElement(u"Name", name);
  content += MakeXmlElement(u"UIName", ui_name);
  content += MakeXmlElement(u"Binding", binding);
  content += MakeXmlElement(u"Type", type);
  // to_string yields nothing but ASCII digits and perhaps a minus sign, so widening it char by
  // char is exact: 120 becomes u"120".
  const std::string digits = std::to_string(column);
  content += MakeXmlElement(u"Column", std::u16string(digits.begin(), digits.end()));
  content += MakeXmlElement(u"Shown", shown ? u"1" : u"0");
  return MakeXmlElement(u"F", content);
}

// Each value is looked up by its tag, so the order of the elements does not matter here, and a
// missing text element leaves an empty string.
void FieldItem::ReadXml(const std::u16string& content) {
  name = GetXmlElement(content, u"Name");
  ui_name = GetXmlElement(content, u"UIName");
  type = GetXmlElement(content, u"Type");
  binding = GetXmlElement(content, u"Binding");
  // Text around the number is tolerated: " -40px" reads as -40.
  column = WideToInt(GetXmlElement(content, u"Column"));
  // Nothing but exactly "1" means shown; "yes" or a missing element gives false.
  shown = GetXmlElement(content, u"Shown") == u"1";
}

std::u16string DictionaryMetaData::WriteXml() const {
  std::u16string content;
  content.reserve(1000);
  content += WriteItems(u"SearchWhere", search_where);
  content += WriteItems(u"SearchType", search_types);
  content += WriteItems(u"POS", parts_of_speech);
  content += WriteItems(u"Fields", fields);
  return MakeXmlElement(u"DictionaryMetaData", content);
}

void DictionaryMetaData::ReadXml(const std::u16string& text) {
  // The source text is replaced on each call while the lists below grow, so after two reads it
  // matches only the later half of the items.
  source_text = text;
  // Each list is cut out before its items are read, so the short item tags are searched for only
  // inside their own list. The outer "DictionaryMetaData" element is not looked for.
  ReadItems(GetXmlElement(text, u"SearchWhere"), u"SW", search_where);
  ReadItems(GetXmlElement(text, u"SearchType"), u"ST", search_types);
  ReadItems(GetXmlElement(text, u"POS"), u"P", parts_of_speech);
  ReadItems(GetXmlElement(text, u"Fields"), u"F", fields);
}

DictionaryMetaData BuildDictionaryMetaData() {
  // The language is read once, so all labels come out in the same language even if UiLanguage
  // changes while the items are being built.
  const int32_t language = UiLanguage.load();
  DictionaryMetaData metadata;

  SearchWhereItem source;
  source.name = u"S";
  source.ui_name = kSearchWhereSource.In(language);
  metadata.search_where.push_back(source);

  SearchTypeItem exact;
  exact.name = u"Exact";
  exact.ui_name = kSearchExact.In(language);
  metadata.search_types.push_back(exact);
  SearchTypeItem start;
  start.name = u"Start";
  start.ui_name = kSearchStart.In(language);
  metadata.search_types.push_back(start);
  SearchTypeItem all;
  all.name = u"All";
  all.ui_name = kSearchAll.In(language);
  // Written as two "AllowedFor" elements, U before T. The other choices leave the list empty.
  all.allowed_for = {u'U', u'T'};
  metadata.search_types.push_back(all);

  for (const PosRow& row : kPartsOfSpeech) {
    PosItem item;
    item.name = row.name;
    item.abbr = row.abbr.In(language);
    metadata.parts_of_speech.push_back(item);
  }

  // The assignments copy the table's views into strings the item owns, so a caller may change the
  // result freely.
  for (const FieldRow& row : kFields) {
    FieldItem item;
    item.name = row.name;
    item.ui_name = row.label.In(language);
    item.type = row.type;
    item.binding = row.binding;
    item.column = row.column;
    item.shown = row.shown;
    metadata.fields.push_back(item);
  }
  return metadata;
}

std::u16string GetDictionaryMetaDataXml(const std::u16string& ui_language_code) {
  // This must be a named object: a temporary would restore the old language at the end of this
  // statement, before the labels are picked. As it stands, the language is put back only once the
  // finished text has been made.
  const ScopedUiLanguage language(ui_language_code);
  return BuildDictionaryMetaData().WriteXml();
}

}  // namespace maravel
