/*
 * Turns POSIX locale names into numeric locale identifiers. GetUserDefaultLCID consults one
 * process-wide override first; while that is 0, it picks a name out of the environment and hands
 * it to LocaleFromPosixName. The parser splits off language and region and looks both up in
 * constant tables, where a matching region row wins over the language's default. Nothing is
 * cached, so a changed environment shows in the next call.
 */
#include "platform/locale.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// 0 means that no answer is fixed, so 0 itself cannot be fixed as a locale. Relaxed order is
// enough because the value stands alone and publishes no other data.
std::atomic<LCID> fixed_lcid{0};

struct LanguageRow {
  const char* code;  // ISO 639 code as it appears in a POSIX locale name
  LANGID primary;
  // Used when the name has no region or one that kRegions does not list for this language: "es"
  // takes 3 and gives 0x0C0A.
  LANGID default_sub;
};

// Primary language identifiers by ISO 639 code.
constexpr LanguageRow kLanguages[] = {
    {"ar", 0x01, 1}, {"bg", 0x02, 1}, {"ca", 0x03, 1}, {"zh", 0x04, 2},
    {"cs", 0x05, 1}, {"da", 0x06, 1}, {"de", 0x07, 1}, {"el", 0x08, 1},
    {"en", 0x09, 1}, {"es", 0x0A, 3}, {"fi", 0x0B, 1}, {"fr", 0x0C, 1},
    {"he", 0x0D, 1}, {"hu", 0x0E, 1}, {"is", 0x0F, 1}, {"it", 0x10, 1},
    {"ja", 0x11, 1}, {"ko", 0x12, 1}, {"nl", 0x13, 1}, {"nb", 0x14, 1},
    {"no", 0x14, 1}, {"nn", 0x14, 2}, {"pl", 0x15, 1}, {"pt", 0x16, 1},
    {"ro", 0x18, 1}, {"ru", 0x19, 1}, {"hr", 0x1A, 1}, {"sr", 0x1A, 3},
    {"sk", 0x1B, 1}, {"sq", 0x1C, 1}, {"sv", 0x1D, 1}, {"th", 0x1E, 1},
    {"tr", 0x1F, 1}, {"ur", 0x20, 1}, {"id", 0x21, 1}, {"uk", 0x22, 1},
    {"be", 0x23, 1}, {"sl", 0x24, 1}, {"et", 0x25, 1}, {"lv", 0x26, 1},
    {"lt", 0x27, 1}, {"fa", 0x29, 1}, {"vi", 0x2A, 1}, {"hy", 0x2B, 1},
    {"az", 0x2C, 1}, {"eu", 0x2D, 1}, {"mk", 0x2F, 1}, {"af", 0x36, 1},
    {"ka", 0x37, 1}, {"fo", 0x38, 1}, {"hi", 0x39, 1}, {"ms", 0x3E, 1},
    {"kk", 0x3F, 1}, {"sw", 0x41, 1}, {"uz", 0x43, 1}, {"bn", 0x45, 1},
    {"ta", 0x49, 1}, {"te", 0x4A, 1}, {"mr", 0x4E, 1}, {"gl", 0x56, 1},
    {"ps", 0x63, 1}, {"fil", 0x64, 1}, {"tl", 0x64, 1},
};

struct RegionRow {
  LANGID primary;
  const char* region;  // ISO 3166 code
  LANGID sub;
};

// Sub-languages that differ from a language's default.
constexpr RegionRow kRegions[] = {
    {0x09, "US", 1}, {0x09, "GB", 2}, {0x09, "AU", 3}, {0x09, "CA", 4},
    {0x09, "NZ", 5}, {0x09, "IE", 6}, {0x09, "ZA", 7},
    {0x07, "DE", 1}, {0x07, "CH", 2}, {0x07, "AT", 3}, {0x07, "LU", 4},
    {0x07, "LI", 5},
    {0x0C, "FR", 1}, {0x0C, "BE", 2}, {0x0C, "CA", 3}, {0x0C, "CH", 4},
    {0x0C, "LU", 5},
    {0x0A, "ES", 3}, {0x0A, "MX", 2}, {0x0A, "AR", 11}, {0x0A, "CO", 9},
    {0x10, "IT", 1}, {0x10, "CH", 2},
    {0x13, "NL", 1}, {0x13, "BE", 2},
    {0x16, "BR", 1}, {0x16, "PT", 2},
    {0x04, "TW", 1}, {0x04, "CN", 2}, {0x04, "HK", 3}, {0x04, "SG", 4},
    {0x04, "MO", 5},
};

// The environment variable that decides the language of messages, as the C
// library looks it up; null when none is set to a non-empty value.
const char* MessageLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

}  // namespace

LCID LocaleFromPosixName(const char* name) {
  if (name == nullptr) return kLocaleEnglishUs;
  // "ll[l]" then optionally "_RR", then ".codeset" and "@modifier" which
  // do not change the language.
  char language[4] = {0};
  char region[4] = {0};
  size_t i = 0;
  size_t n = 0;
  while (name[i] >= 'a' && name[i] <= 'z') {
    // A fourth lower-case letter rules out an ISO code, as in "deutsch". Stopping at three also
    // leaves language[3] as the terminator strcmp needs.
    if (n == 3) return kLocaleEnglishUs;
    language[n++] = name[i++];
  }
  // "C" and "POSIX" end here with n == 0, since the loop accepts no capitals.
  if (n < 2) return kLocaleEnglishUs;
  if (name[i] == '_') {
    ++i;
    size_t r = 0;
    while ((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= '0' && name[i] <= '9')) {
      // Keeps region[3] as the terminator.
      if (r == 3) break;
      region[r++] = name[i++];
    }
  }
  for (const LanguageRow& row : kLanguages) {
    if (std::strcmp(row.code, language) != 0) continue;
    for (const RegionRow& r : kRegions) {
      // The region alone is ambiguous: "CH" is 2 for German and Italian but 4 for French.
      if (r.primary == row.primary && std::strcmp(r.region, region) == 0) {
        // For "de_CH" this is (2 << 10) | 0x07 = 0x0807.
        return MakeLcid(row.primary, r.sub);
      }
    }
    return MakeLcid(row.primary, row.default_sub);
  }
  return kLocaleEnglishUs;
}

LCID GetUserDefaultLCID() {
  LCID fixed = fixed_lcid.load(std::memory_order_relaxed);
  if (fixed != 0) return fixed;
  return LocaleFromPosixName(MessageLocaleName());
}

void SetUserDefaultLCID(LCID lcid) { fixed_lcid.store(lcid, std::memory_order_relaxed); }

}  // namespace platform
