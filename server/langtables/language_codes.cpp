/*
 * Keeps the language codes in constexpr arrays of views on literals and builds the joined list
 * from the two groups during compilation. The accessors copy a list into owning strings, while the
 * membership test searches the arrays directly and allocates nothing. The flag include_main merely
 * chooses between the extended array and the joined one.
 */
#include "server/langtables/language_codes.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace maravel {

namespace {

constexpr std::array<std::u16string_view, 19> kMainLanguageCodes = {
    u"en", u"ar", u"zh", u"nl", u"fa", u"fr", u"de", u"he", u"id", u"it",
    u"ja", u"ko", u"pl", u"pt", u"ru", u"es", u"tl", u"tr", u"uk",
};

constexpr std::array<std::u16string_view, 34> kExtendedLanguageCodes = {
    u"af", u"sq", u"be", u"bg", u"ca", u"hr", u"cs", u"da", u"et", u"fi", u"gl", u"el",
    u"ht", u"hi", u"hu", u"is", u"ga", u"lv", u"lt", u"mk", u"ms", u"ml", u"mt", u"no",
    u"ro", u"sr", u"sk", u"sl", u"sw", u"sv", u"th", u"vi", u"cy", u"yi",
};

// The extended codes followed by the main ones, put together at compile time
// so that no list is ever seen half filled.
constexpr auto MakeAllLanguageCodes() {
  // The size is derived from both groups, 34 + 19 = 53, so a code added to either list makes room
  // for itself.
  std::array<std::u16string_view, kExtendedLanguageCodes.size() + kMainLanguageCodes.size()> all{};
  std::size_t next = 0;
  // The extended codes must go first, as the header promises that order: they fill places 0 to 33,
  // and "en" lands at 34.
  for (std::u16string_view code : kExtendedLanguageCodes) all[next++] = code;
  for (std::u16string_view code : kMainLanguageCodes) all[next++] = code;
  return all;
}

constexpr auto kAllLanguageCodes = MakeAllLanguageCodes();

template <std::size_t N>
std::vector<std::u16string> CopyOf(const std::array<std::u16string_view, N>& codes) {
  // The range constructor turns each view into a string of its own, so changes made by a caller
  // cannot reach the constants.
  return std::vector<std::u16string>(codes.begin(), codes.end());
}

template <std::size_t N>
bool Contains(const std::array<std::u16string_view, N>& codes, std::u16string_view code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

std::vector<std::u16string> GetMainLanguageCodes() { return CopyOf(kMainLanguageCodes); }

std::vector<std::u16string> GetExtendedLanguageCodes(bool include_main) {
  return include_main ? CopyOf(kAllLanguageCodes) : CopyOf(kExtendedLanguageCodes);
}

bool IsExtendedLanguageCode(std::u16string_view code, bool include_main) {
  return include_main ? Contains(kAllLanguageCodes, code) : Contains(kExtendedLanguageCodes, code);
}

}  // namespace maravel
