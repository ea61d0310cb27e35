// The two-letter language codes (ISO 639-1, lower case) that the language
// tables know, in two disjoint groups: the main languages and the extended
// ones. The lists are constants; every accessor hands out a copy, so callers
// on any thread may use them at any time, before the main function included.
#ifndef SERVER_LANGTABLES_LANGUAGE_CODES_H_
#define SERVER_LANGTABLES_LANGUAGE_CODES_H_

#include <string>
#include <string_view>
#include <vector>

namespace maravel {

// The 19 main codes, "en" first, in their fixed order.
std::vector<std::u16string> GetMainLanguageCodes();

// The 34 extended codes ("af" ... "yi"); with `include_main`, the 53 codes of
// both groups: the extended ones followed by the main ones.
std::vector<std::u16string> GetExtendedLanguageCodes(bool include_main);

// True when `code` is one of the extended codes, or with `include_main` one of
// either group. The comparison is exact: no case folding, no trimming. There
// is no test for the main group alone.
bool IsExtendedLanguageCode(std::u16string_view code, bool include_main);

}  // namespace maravel

#endif  // SERVER_LANGTABLES_LANGUAGE_CODES_H_
