// The private commands of the dictionary-browsing interface, with which the
// host's dictionary editor asks for help with one entry. The request is an
// entry text with a "Command" element; the answer is a text of elements:
//
//   "GetInflectionPatterns"  "Inflection_Pattern" elements (the patterns of
//                            the main table that fit the entry's "Source"),
//                            then "SpecialInflections" elements (those of the
//                            second table)
//   "Inflect"                one "Source_Inflections" element: the forms of
//                            "Source" under its chosen patterns
//   "GetAlterationPatterns"  the empty text (there are no alteration tables)
//   "GetPrefixAndSuffixLists" the empty text
//   anything else            the empty text
//
// Everything is computed from the inflection tables (`tables`, the
// process-wide set unless another is given); the dictionary server is not
// involved. Values in the answers are escaped for XML.
#ifndef SERVER_USERDICT_PRIVATE_COMMANDS_H_
#define SERVER_USERDICT_PRIVATE_COMMANDS_H_

#include <string>

#include "server/userdict/inflection_table.h"

namespace maravel {

// Reads the entry's "Command" (compared exactly, case included) and answers
// it by the table above.
std::u16string RunPrivateCommand(const std::u16string& entry,
                                 InflectionTableSet& tables = InflectionTables());

std::u16string GetInflectionPatterns(const std::u16string& entry,
                                     InflectionTableSet& tables = InflectionTables());
std::u16string Inflect(const std::u16string& entry,
                       InflectionTableSet& tables = InflectionTables());
std::u16string GetAlterationPatterns(const std::u16string& entry);
std::u16string GetPrefixAndSuffixLists(const std::u16string& entry);

}  // namespace maravel

#endif  // SERVER_USERDICT_PRIVATE_COMMANDS_H_
