// Display names of languages by language code, in English or in the current
// message language (UiLanguage), and the look-ups back from a displayed name
// to its code. Names are 8-bit texts: Chinese in GBK, every other language in
// Windows-1252 (widen them with LocalizedToWide and the language they were
// read in). The table is constant; the column is chosen by reading
// UiLanguage at the time of each call.
//
// Every look-up compares whole texts, byte for byte, with no case folding and
// no trimming, and answers a copy of its input when no row matches.
#ifndef SERVER_LANGTABLES_LANGUAGE_NAMES_H_
#define SERVER_LANGTABLES_LANGUAGE_NAMES_H_

#include <string>
#include <string_view>

namespace maravel {

// The English name of the language `code` ("zh_t" gives "Chinese
// (Traditional)"); `code` itself for a code the table does not hold.
std::string EnglishLanguageName(std::string_view code);

// The code of the language whose English name is `name`; `name` itself when
// no English name is spelt so.
std::string LanguageCodeFromEnglishName(std::string_view name);

// The name of the language `code` in the current message language; `code`
// itself for a code the table does not hold. The wide form converts `code`
// with the ANSI code page first.
std::string LocalizedLanguageName(std::string_view code);
std::string LocalizedLanguageName(std::u16string_view code);

// The code of the language whose name in the current message language is
// `name` (only that language's names are searched); `name` itself when none
// is.
std::string LanguageCodeFromLocalizedName(std::string_view name);

// True when `code` is the code of a row of the table ("zh_s" and "ps" are,
// "xx" and the empty text are not).
bool IsKnownLanguageCode(std::string_view code);

// A copy of `text`.
std::string CopyNarrowText(std::string_view text);

}  // namespace maravel

#endif  // SERVER_LANGTABLES_LANGUAGE_NAMES_H_
