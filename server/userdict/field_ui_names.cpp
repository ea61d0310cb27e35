/*
 * Holds labels in eight languages for the coded values of dictionary entry fields and turns them
 * into an XML text in one language. GetFieldUINamesXml sets the interface language for its own
 * duration; BuildFieldUINames then reads that language, picks one label from each table row and
 * adds it to a map from field to value to label. WriteXml walks the map and nests the elements,
 * and ReadXml goes the other way, feeding what it finds through the same Add. Because the map
 * sorts its keys, the order of the table rows has no effect on the text.
 */
#include "server/userdict/field_ui_names.h"

#include <string_view>

#include "server/support/messages/ui_language.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/localized_label.h"

namespace maravel {
namespace {

// Labels shared by several rows: en, zh, nl, fr, de, it, pt, es.
constexpr LocalizedLabel kTrue = {u"true", u"true", u"waar", u"vrai",
                                  u"wahr", u"vero", u"verdadeiro", u"verdadero"};
// Together with kTrue this labels "1" and "0" in four fields: Verbal, Adjective_Short,
// VerbRequiresThat and Noun_AnimateObject. Entries are positional, so the second one, which
// repeats the English word, has to stay: without it the Dutch label would move into the Chinese
// place.
constexpr LocalizedLabel kFalse = {u"false", u"false", u"onwaar", u"faux",
                                   u"falsch", u"falso", u"falso", u"falso"};
constexpr LocalizedLabel kSpecial = {u"Special", u"特殊词", u"Speciaal",
                                     u"Spécial", u"Spezial", u"Speciale",
                                     u"Especial", u"Especial"};
// This label and those for feminine, plural and neuter serve both Gender and FixedGender, so a
// changed wording shows up in both fields.
constexpr LocalizedLabel kMasculine = {u"Masculine", u"阳性", u"Mannelijk",
                                       u"Masculin", u"Maskulinum", u"Maschile",
                                       u"Masculino", u"Masculino"};
constexpr LocalizedLabel kFeminine = {u"Feminine", u"阴性", u"Vrouwelijk",
                                      u"Féminin", u"Femininum", u"Femminile",
                                      u"Feminino", u"Femenino"};
// Plural stands among the genders because a noun without a singular is stored with it as its
// Gender value.
constexpr LocalizedLabel kPlural = {u"Plural", u"复数", u"Meervoud", u"Pluriel",
                                    u"Plural", u"Plurale", u"Plural", u"Plural"};
constexpr LocalizedLabel kNeuter = {u"Neuter", u"中性", u"Onzijdig", u"Neutre",
                                    u"Neutrum", u"Neutro", u"Neutro", u"Neutro"};
// The four case labels from here to kAccusative are shared by Gender and Requires, since both
// fields have rows for these Requires... values. The instrumental and prepositional labels stand
// directly in their rows because they occur under Requires alone.
constexpr LocalizedLabel kNominative = {
    u"nominative", u"主格", u"nominatief", u"nominatif",
    u"Nominativ", u"nominativo", u"nominativo", u"nominativo"};
constexpr LocalizedLabel kGenitive = {u"genitive", u"属格", u"genitief",
                                      u"génitif", u"Genitiv", u"genitivo",
                                      u"genitivo", u"genitivo"};
constexpr LocalizedLabel kDative = {u"dative", u"与格", u"datief", u"datif",
                                    u"Dativ", u"dativo", u"dativo", u"dativo"};
constexpr LocalizedLabel kAccusative = {
    u"accusative", u"宾格", u"accusatief", u"accusatif",
    u"Akkusativ", u"accusativo", u"acusativo", u"acusativo"};

// One label set for one pair of field and value. A pair should have a single row: rows are added
// one after another, and a second row for the same pair would replace the label of the first.
struct LabelRow {
  // The views refer to string literals, which last as long as the program, so the table can be
  // constexpr and BuildFieldUINames makes the owned copies.
  std::u16string_view field;
  // The code as it stands in an entry record, not a display text. It is matched exactly, so a
  // spelling such as AttributeType_Possesive must stay the same in both places.
  std::u16string_view value;
  // Holds all eight languages, of which In(language) picks one. VerbType Simple has a single blank
  // in each, which shows no word but still differs from the empty text that GetUIName returns for
  // an absent pair.
  LocalizedLabel label;
};

// The labels, in the order they are added.
constexpr LabelRow kLabels[] = {
    {u"POS", u"Noun",
     {u"Noun", u"名词", u"Zelfstandig naamwoord", u"Nom", u"Substantiv",
      u"Sostantivo", u"Substantivo", u"Sustantivo"}},
    {u"POS", u"Verb",
     {u"Verb", u"动词", u"Werkwoord", u"Verbe", u"Verb", u"Verbo", u"Verbo",
      u"Verbo"}},
    {u"POS", u"Adjective",
     {u"Adjective", u"形容词", u"Bijvoeglijk naamwoord", u"Adjectif",
      u"Adjektiv", u"Aggettivo", u"Adjetivo", u"Adjetivo"}},
    {u"POS", u"Adverb",
     {u"Adverb", u"副词", u"Bijwoord", u"Adverbe", u"Adverb", u"Avverbio",
      u"Advérbio", u"Adverbio"}},
    {u"POS", u"Conjunction",
     {u"Conjunction", u"连词", u"Voegwoord", u"Conjonction", u"Konjunktion",
      u"Congiunzione", u"Conjunção", u"Conjunción"}},
    {u"POS", u"Interjection",
     {u"Interjection", u"感叹词", u"Tussenwerpsel", u"Interjection",
      u"Interjektion", u"Interiezione", u"Interjeição", u"Interjección"}},
    {u"POS", u"Preposition",
     {u"Preposition", u"介词", u"Voorzetsel", u"Préposition", u"Präposition",
      u"Preposizione", u"Preposição", u"Preposición"}},
    {u"POS", u"Prepositional Phrase",
     {u"Prepositional Phrase", u"介词短语", u"Voorzetselgroep",
      u"Locution prépositionnelle", u"Präpositionalphrase",
      u"Locuzione preposizionale", u"Prepositional Phrase",
      u"Locución preposicional"}},
    {u"POS", u"Special", kSpecial},
    {u"Gender", u"Masculine", kMasculine},
    {u"Gender", u"Feminine", kFeminine},
    {u"Gender", u"Plural", kPlural},
    {u"Gender", u"Neuter", kNeuter},
    {u"Gender", u"Special", kSpecial},
    {u"Gender", u"RequiresNominative", kNominative},
    {u"Gender", u"RequiresGenitive", kGenitive},
    {u"Gender", u"RequiresDative", kDative},
    {u"Gender", u"RequiresAccusative", kAccusative},
    {u"SemanticFeatures", u"Geography",
     {u"geography", u"地理", u"geografie", u"géographie", u"Geografie",
      u"geografia", u"geografia", u"geografía"}},
    {u"SemanticFeatures", u"Time",
     {u"time", u"时间", u"tijd", u"heure", u"Zeit", u"tempo", u"horas",
      u"tiempo"}},
    {u"SemanticFeatures", u"Quantity",
     {u"quantity", u"数量", u"hoeveelheid", u"quantité", u"Menge",
      u"quantità", u"quantidade", u"cantidad"}},
    {u"SemanticFeatures", u"Nationality",
     {u"nationality", u"国籍", u"nationaliteit", u"nationalité",
      u"Nationalität", u"nazionalità", u"nacionalidade", u"nacionalidad"}},
    {u"SemanticFeatures", u"Name",
     {u"name", u"名称", u"naam", u"nom", u"Name", u"nome", u"nome", u"nombre"}},
    {u"SemanticFeatures", u"Profession",
     {u"profession", u"职业", u"beroep", u"profession", u"Beruf",
      u"professione", u"profissão", u"profesión"}},
    {u"Verbal", u"1", kTrue},
    {u"Verbal", u"0", kFalse},
    {u"Adjective_Short", u"1", kTrue},
    {u"Adjective_Short", u"0", kFalse},
    {u"Requires", u"RequiresNominative", kNominative},
    {u"Requires", u"RequiresGenitive", kGenitive},
    {u"Requires", u"RequiresDative", kDative},
    {u"Requires", u"RequiresAccusative", kAccusative},
    {u"Requires", u"RequiresInstrumental",
     {u"instrumental", u"工具格", u"instrumentalis", u"instrumental",
      u"instrumental", u"strumentale", u"instrumental", u"instrumental"}},
    {u"Requires", u"RequiresPrepositional",
     {u"prepositional", u"前置格", u"prepositief", u"prépositionnel",
      u"präpositional", u"preposizionale", u"preposicional",
      u"preposicional"}},
    {u"Requires", u"RequiresDativeAnimateAccusativeInanimate",
     {u"dative animate/accusative inanimate", u"与格（有生）/宾格（无生）",
      u"datief bezield/accusatief onbezield", u"datif animé/accusatif inanimé",
      u"Dativ belebt/Akkusativ unbelebt", u"dativo animato/accusativo inanimato",
      u"dativo animado/acusativo inanimado",
      u"dativo animado/acusativo inanimado"}},
    {u"AttributeType", u"AttributeType_Adjective",
     {u"simple", u"简单", u"eenvoudig", u"simple", u"einfach", u"semplice",
      u"simples", u"simple"}},
    {u"AttributeType", u"AttributeType_Possesive",
     {u"possessive/demonstrative", u"所有格/指示", u"bezittelijk/aanwijzend",
      u"possessif/démonstratif", u"possessiv/demonstrativ",
      u"possessivo/dimostrativo", u"possessivo/demonstrativo",
      u"posesivo/demostrativo"}},
    {u"AttributeType", u"AttributeType_Numeral",
     {u"numeral", u"数词", u"telwoord", u"numéral", u"Zahlwort", u"numerale",
      u"numeral", u"numeral"}},
    {u"FixedGender", u"Masculine", kMasculine},
    {u"FixedGender", u"Feminine", kFeminine},
    {u"FixedGender", u"Neuter", kNeuter},
    {u"FixedGender", u"Both",
     {u"Both", u"两者", u"Beide", u"Les deux", u"Beide", u"Entrambi", u"Ambos",
      u"Ambos"}},
    {u"FixedGender", u"Plural", kPlural},
    {u"VerbRequiresThat", u"1", kTrue},
    {u"VerbRequiresThat", u"0", kFalse},
    {u"Noun_AnimateObject", u"1", kTrue},
    {u"Noun_AnimateObject", u"0", kFalse},
    {u"VerbAspect", u"imperfect infinitive/present",
     {u"imperfect infinitive/present", u"未完成体 不定式/现在时",
      u"onvoltooid infinitief/tegenwoordige tijd",
      u"imperfectif infinitif/présent", u"imperfektiv Infinitiv/Präsens",
      u"imperfettivo infinito/presente", u"imperfectivo infinitivo/presente",
      u"imperfectivo infinitivo/presente"}},
    {u"VerbAspect", u"imperfect past",
     {u"imperfect past", u"未完成体 过去时", u"onvoltooid verleden tijd",
      u"imperfectif passé", u"imperfektiv Vergangenheit",
      u"imperfettivo passato", u"imperfectivo passado",
      u"imperfectivo pasado"}},
    {u"VerbAspect", u"perfect infinitive/present",
     {u"perfect infinitive/present", u"完成体 不定式/现在时",
      u"voltooid infinitief/tegenwoordige tijd", u"perfectif infinitif/présent",
      u"perfektiv Infinitiv/Präsens", u"perfettivo infinito/presente",
      u"perfectivo infinitivo/presente", u"perfectivo infinitivo/presente"}},
    {u"VerbAspect", u"perfect past",
     {u"perfect past", u"完成体 过去时", u"voltooid verleden tijd",
      u"perfectif passé", u"perfektiv Vergangenheit", u"perfettivo passato",
      u"perfectivo passado", u"perfectivo pasado"}},
    {u"VerbType", u"Simple", {u" ", u" ", u" ", u" ", u" ", u" ", u" ", u" "}},
    {u"VerbType", u"Modal",
     {u"modal", u"情态", u"modaal", u"modal", u"modal", u"modale", u"modal",
      u"modal"}},
    {u"VerbType", u"AuxiliaryHave",
     {u"auxiliary 'have'", u"助动词 'have'", u"hulpwerkwoord 'hebben'",
      u"auxiliaire 'have'", u"Hilfsverb 'haben'", u"ausiliare 'have'",
      u"auxiliar 'have'", u"auxiliar 'have'"}},
    {u"VerbType", u"AuxiliaryIs",
     {u"is", u"is", u"is", u"is", u"is", u"is", u"is", u"is"}},
    {u"VerbType", u"AuxiliaryDo",
     {u"do", u"do", u"doen", u"do", u"do", u"do", u"do", u"do"}},
    {u"VerbType", u"AuxiliaryBeen",
     {u"been", u"been", u"geweest", u"been", u"been", u"been", u"been",
      u"been"}},
    {u"VerbType", u"VerbType_AuxiliaryHebben",
     {u"auxiliary 'hebben'", u"助动词 'hebben'", u"hulpwerkwoord 'hebben'",
      u"auxiliaire 'hebben'", u"Hilfsverb 'hebben'", u"ausiliare 'hebben'",
      u"auxiliar 'hebben'", u"auxiliar 'hebben'"}},
    {u"VerbType", u"VerbType_AuxiliaryZijn",
     {u"auxiliary 'zijn'", u"助动词 'zijn'", u"hulpwerkwoord 'zijn'",
      u"auxiliaire 'zijn'", u"Hilfsverb 'zijn'", u"ausiliare 'zijn'",
      u"auxiliar 'zijn'", u"auxiliar 'zijn'"}},
    {u"VerbType", u"VerbType_AuxiliaryWorden",
     {u"auxiliary 'worden'", u"助动词 'worden'", u"hulpwerkwoord 'worden'",
      u"auxiliaire 'worden'", u"Hilfsverb 'worden'", u"ausiliare 'worden'",
      u"auxiliar 'worden'", u"auxiliar 'worden'"}},
    {u"VerbType", u"VerbType_AuxiliaryOther",
     {u"other auxiliary", u"其他助动词", u"ander hulpwerkwoord",
      u"autre auxiliaire", u"anderes Hilfsverb", u"altro ausiliare",
      u"outro auxiliar", u"otro auxiliar"}},
    {u"VerbType", u"VerbType_RequiresHebben",
     {u"requires 'hebben'", u"需要 'hebben'", u"vereist 'hebben'",
      u"exige 'hebben'", u"'hebben' erforderlich", u"richiede 'hebben'",
      u"exige 'hebben'", u"necesita 'hebben'"}},
    {u"VerbType", u"VerbType_RequiresZijn",
     {u"requires 'zijn'", u"需要 'zijn'", u"vereist 'zijn'", u"exige 'zijn'",
      u"'zijn' erforderlich", u"richiede 'zijn'", u"exige 'zijn'",
      u"necesita 'zijn'"}},
    {u"VerbType", u"VerbType_RequiresHebbenAndZijn",
     {u"requires 'hebben' and 'zijn'", u"需要 'hebben' 和 'zijn'",
      u"vereist 'hebben' en 'zijn'", u"exige 'hebben' et 'zijn'",
      u"'hebben' und 'zijn' erforderlich", u"richiede 'hebben' e 'zijn'",
      u"exige 'hebben' e 'zijn'", u"necesita 'hebben' y 'zijn'"}},
};

}  // namespace

void FieldUINamesMap::Add(const std::u16string& field, const std::u16string& value,
                          const std::u16string& label) {
  // The first subscript creates an empty inner map for a new field and the second creates the
  // value, so no field has to be registered beforehand. Adding Verbal 1 and then Verbal 0 gives
  // one field with two values.
  fields_[field][value] = label;
}

// Matches exact UTF-16 units, so "verb" does not find "Verb". A pair stored with an empty label
// gives the same result as an absent one; a caller that must tell them apart has to look in
// fields().
std::u16string FieldUINamesMap::GetUIName(const std::u16string& field,
                                          const std::u16string& value) const {
  // Uses find at both levels because the method is const and a subscript would insert the missing
  // key.
  const auto field_it = fields_.find(field);
  if (field_it == fields_.end()) return std::u16string();
  const auto value_it = field_it->second.find(value);
  if (value_it == field_it->second.end()) return std::u16string();
  return value_it->second;
}

// Builds from the inside out: a V and a U make the content of a Value, the Values follow the Name
// in the content of a Field, and the Fields fill the outer element. An empty map still gives the
// outer element, with nothing in it.
std::u16string FieldUINamesMap::WriteXml() const {
  std::u16string text;
  // A starting capacity and not a limit; longer content makes the string grow. The same holds for
  // the two reserve calls below.
  text.reserve(1000);
  for (const auto& [field, values] : fields_) {
    std::u16string field_content;
    field_content.reserve(1000);
    field_content += MakeXmlElement(u"Name", field);
    // Values come in key order. The table lists Verbal 1 before Verbal 0, yet 0 with its label for
    // false is written first, as '0' sorts before '1'.
    for (const auto& [value, label] : values) {
      std::u16string value_content;
      value_content.reserve(100);
      value_content += MakeXmlElement(u"V", value);
      value_content += MakeXmlElement(u"U", label);
      field_content += MakeXmlElement(u"Value", value_content);
    }
    text += MakeXmlElement(u"Field", field_content);
  }
  return MakeXmlElement(u"FieldUINames", text);
}

// Merges into the map instead of replacing it: existing labels stay unless the text has the same
// field and value, and then the label from the text wins. Start from a fresh map to hold the
// contents of one text alone.
void FieldUINamesMap::ReadXml(const std::u16string& text) {
  for (const std::u16string& field_content : GetXmlElements(text, u"Field")) {
    ReadFieldValues(GetXmlElement(field_content, u"Name"), field_content);
  }
}

// A field without any Value leaves no trace in the map, since its entry is created by Add. If a
// value is repeated, the one handled last sets the label.
void FieldUINamesMap::ReadFieldValues(const std::u16string& field,
                                      const std::u16string& field_content) {
  for (const std::u16string& value_content : GetXmlElements(field_content, u"Value")) {
    Add(field, GetXmlElement(value_content, u"V"),
        GetXmlElement(value_content, u"U"));
  }
}

FieldUINamesMap BuildFieldUINames() {
  // Read once before the loop, so the whole map is in one language even if UiLanguage changes
  // while the rows are being added.
  const int32_t language = UiLanguage.load();
  FieldUINamesMap map;
  for (const LabelRow& row : kLabels) {
    map.Add(std::u16string(row.field), std::u16string(row.value),
            std::u16string(row.label.In(language)));
  }
  return map;
}

std::u16string GetFieldUINamesXml(const std::u16string& ui_language_code) {
  // Has to be a named local: it lives until the function returns, whereas an unnamed temporary
  // would end with this statement and the map would be built in the previous language.
  const ScopedUiLanguage language(ui_language_code);
  // The returned text is complete before the local is destroyed, so restoring the language cannot
  // affect it.
  return BuildFieldUINames().WriteXml();
}

}  // namespace maravel
