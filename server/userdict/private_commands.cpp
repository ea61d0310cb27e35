/*
 * Answers an entry's command with XML elements built from the inflection tables. RunPrivateCommand
 * picks the handler by the "Command" element. GetInflectionPatterns offers the pattern names that
 * fit the source word, and Inflect takes the chosen names back from the entry and turns them into
 * forms. Both must choose tables by the same part of speech, gender and short-adjective rules, or
 * a name offered by one would not be found by the other.
 */
#include "server/userdict/private_commands.h"

#include <vector>

#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/entry_record.h"

namespace maravel {

namespace {

// An estimate per element that only saves reallocation; longer answers still grow as needed.
constexpr size_t kReservedPerPattern = 30;

std::u16string Field(const std::u16string& entry, EntryField field) {
  return GetXmlElement(entry, EntryFieldKey(field));
}

void AppendElements(std::u16string& answer, std::u16string_view tag,
                    const std::vector<std::u16string>& values) {
  for (const std::u16string& value : values) {
    answer += MakeXmlElement(tag, XmlEscape(value, false, nullptr, true));
  }
}

void Append(std::vector<std::u16string>& list, const std::vector<std::u16string>& more) {
  list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

std::u16string RunPrivateCommand(const std::u16string& entry, InflectionTableSet& tables) {
  const std::u16string command = GetXmlElement(entry, u"Command");
  if (command == u"GetInflectionPatterns") return GetInflectionPatterns(entry, tables);
  if (command == u"Inflect") return Inflect(entry, tables);
  if (command == u"GetAlterationPatterns") return GetAlterationPatterns(entry);
  if (command == u"GetPrefixAndSuffixLists") return GetPrefixAndSuffixLists(entry);
  return std::u16string();
}

std::u16string GetInflectionPatterns(const std::u16string& entry, InflectionTableSet& tables) {
  const std::u16string source = Field(entry, EntryField::kSource);
  // Without a source word there is nothing to match; otherwise rows with an empty ending would
  // still fit and be offered.
  if (source.empty()) return std::u16string();
  const std::u16string pos = Field(entry, EntryField::kPos);
  std::vector<std::u16string> main;
  std::vector<std::u16string> special;
  if (pos == u"Noun") {
    if (Field(entry, EntryField::kGender) == u"Plural") {
      // Only column 1, the first ending, is held against the source word here; adjectives below
      // may fit by any of columns 1 to 4.
      main = tables.noun_plural_only.MatchingPatterns(source, 1, 1);
    } else {
      main = tables.noun_singular.MatchingPatterns(source, 1, 1);
      // Every plural pattern is offered: the fitting ones first, then the
      // whole table.
      special = tables.noun_plural.MatchingPatterns(source, 1, 1);
      // Fitting patterns therefore appear twice: if only A fits in a table of A and B, the answer
      // lists A, A, B.
      Append(special, tables.noun_plural.AllPatterns());
    }
  } else if (pos == u"Verb") {
    main = tables.verb.MatchingPatterns(source, 1, 1);
    special = tables.verb_other.MatchingPatterns(source, 1, 1);
  } else if (pos == u"Adjective") {
    InflectionTable& table = Field(entry, EntryField::kAdjectiveShort) == u"1"
                                 ? tables.adjective_short
                                 : tables.adjective;
    main = table.MatchingPatterns(source, 1, 4);
  }
  // Any other part of speech leaves both lists empty, and the answer is the empty text.
  std::u16string answer;
  answer.reserve((main.size() + special.size()) * kReservedPerPattern);
  AppendElements(answer, EntryFieldKey(EntryField::kInflectionPattern), main);
  AppendElements(answer, EntryFieldKey(EntryField::kSpecialInflections), special);
  return answer;
}

std::u16string Inflect(const std::u16string& entry, InflectionTableSet& tables) {
  const std::u16string source = Field(entry, EntryField::kSource);
  const std::u16string pos = Field(entry, EntryField::kPos);
  const std::u16string main_pattern = Field(entry, EntryField::kInflectionPattern);
  const std::u16string special_pattern = Field(entry, EntryField::kSpecialInflections);
  std::u16string forms;
  // Shared by both add_forms calls of a noun or verb, so the second table continues from what the
  // first one left in forms and produced.
  std::vector<std::u16string> produced;
  auto add_forms = [&](InflectionTable& table, const std::u16string& pattern) {
    // A pattern name the table does not hold adds no forms and is not reported.
    if (const auto* row = table.FindRowByPattern(pattern)) {
      AppendInflectedForms(source, forms, produced, row->second);
    }
  };
  if (pos == u"Noun") {
    if (Field(entry, EntryField::kGender) == u"Plural") {
      add_forms(tables.noun_plural_only, main_pattern);
    } else {
      add_forms(tables.noun_singular, main_pattern);
      // The main pattern belongs to the singular table and the special one to the plural table,
      // just as GetInflectionPatterns hands them out.
      add_forms(tables.noun_plural, special_pattern);
    }
  } else if (pos == u"Verb") {
    add_forms(tables.verb, main_pattern);
    add_forms(tables.verb_other, special_pattern);
  } else if (pos == u"Adjective") {
    add_forms(Field(entry, EntryField::kAdjectiveShort) == u"1" ? tables.adjective_short
                                                               : tables.adjective,
              main_pattern);
  }
  // The element is returned even when no form was made, unlike the empty text that
  // GetInflectionPatterns gives when it has nothing to offer.
  return MakeXmlElement(u"Source_Inflections", XmlEscape(forms, false, nullptr, true));
}

std::u16string GetAlterationPatterns(const std::u16string&) {
  // No table of alteration patterns exists for Russian translations.
  return std::u16string();
}

std::u16string GetPrefixAndSuffixLists(const std::u16string&) { return std::u16string(); }

}  // namespace maravel
