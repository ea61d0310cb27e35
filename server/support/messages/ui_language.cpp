/*
 * Keeps the process-wide message language and derives codes, language ids, code pages and resource
 * names from it or from a given number. A table indexed by number - 1 links the numbers to codes
 * and ids, and numbers outside it fall back to English. The start value is detected from the
 * user's locale without using that table. The dialog, menu and bitmap lookups read the current
 * language anew on each call.
 */
#include "server/support/messages/ui_language.h"

#include "platform/locale.h"
#include "platform/resource.h"
#include "server/support/codepages/text_conversion.h"

namespace maravel {

namespace {

// The two codes differ for languages that are accepted but answered as English: "fa" gives 5, yet
// 5 answers "en", which reads back as 4.
struct LanguageRow {
  const char* accepted_code;  // what UiLanguageFromCode accepts
  const char* code;           // what UiLanguageCode answers
  int32_t lang_id;            // Windows primary language id
};

// Rows 1 to 21, indexed by number - 1.
constexpr LanguageRow kLanguageRows[] = {
    {"ar", "ar", 1},  {"zh", "zh", 4},   {"nl", "nl", 19}, {"en", "en", 9},
    {"fa", "en", 41}, {"fr", "fr", 12},  {"de", "de", 7},  {"he", "he", 13},
    {"id", "en", 33}, {"it", "it", 16},  {"ja", "ja", 17}, {"ko", "ko", 18},
    {"ps", "en", 99}, {"pl", "pl", 21},  {"pt", "pt", 22}, {"ru", "ru", 25},
    {"es", "es", 10}, {"tl", "en", 177}, {"tr", "en", 31}, {"uk", "uk", 34},
    {"ur", "en", 32},
};
constexpr int32_t kLanguageCount = sizeof(kLanguageRows) / sizeof(kLanguageRows[0]);

// The range check must come before the subtraction is used as an index; null leaves the English
// default to the caller.
const LanguageRow* RowOf(int32_t language) {
  if (language < 1 || language > kLanguageCount) return nullptr;
  return &kLanguageRows[language - 1];
}

template <typename Char>
int32_t FromCode(std::basic_string_view<Char> code) {
  // The length test comes first so that a shorter code is never indexed past its end. "de" matches
  // at index 6 and gives 7.
  for (int32_t i = 0; i < kLanguageCount; ++i) {
    const char* accepted = kLanguageRows[i].accepted_code;
    if (code.size() == 2 && code[0] == static_cast<Char>(accepted[0]) &&
        code[1] == static_cast<Char>(accepted[1])) {
      return i + 1;
    }
  }
  return kUiEnglish;
}

}  // namespace

// Initialised at run time, so static initialisers in other source files must not rely on it being
// set yet.
std::atomic<int32_t> UiLanguage{DetectUiLanguage()};

int32_t DetectUiLanguage() {
  switch (platform::PrimaryLangId(platform::GetUserDefaultLCID())) {
    case platform::kLangChinese: return kUiChinese;
    case platform::kLangGerman: return kUiGerman;
    case platform::kLangSpanish: return kUiSpanish;
    case platform::kLangFrench: return kUiFrench;
    case platform::kLangItalian: return kUiItalian;
    case platform::kLangDutch: return kUiDutch;
    case platform::kLangPortuguese: return kUiPortuguese;
    default: return kUiEnglish;
  }
}

int32_t ResetUiLanguage() {
  int32_t language = DetectUiLanguage();
  // The local value is returned instead of a second load, which could see another thread's store.
  UiLanguage.store(language);
  return language;
}

int32_t UiLanguageFromCode(std::u16string_view code) { return FromCode(code); }

int32_t UiLanguageFromCodeA(std::string_view code) { return FromCode(code); }

const char* UiLanguageCode() {
  const LanguageRow* row = RowOf(UiLanguage.load());
  return row == nullptr ? "en" : row->code;
}

int32_t UiLanguageToLangId(int32_t language) {
  const LanguageRow* row = RowOf(language);
  return row == nullptr ? 9 : row->lang_id;
}

int32_t LocalizedCodePage(int32_t language) { return language == kUiChinese ? 936 : 1252; }

std::u16string LocalizedToWide(std::string_view text, int32_t language) {
  return NarrowToWide(text, LocalizedCodePage(language));
}

std::string LocalizedResourceName(std::string_view name, std::string_view code, int type) {
  std::string combined;
  combined.reserve(name.size() + 1 + code.size());
  combined.append(name).append(1, '_').append(code);
  // The type takes part in the lookup, so "Options_de" held only as a dialog does not satisfy a
  // menu request.
  if (platform::FindResource(combined, type)) return combined;
  return std::string(name);
}

std::string LocalizedDialogName(std::string_view name) {
  return LocalizedResourceName(name, UiLanguageCode(), platform::kRtDialog);
}

std::string LocalizedMenuName(std::string_view name) {
  return LocalizedResourceName(name, UiLanguageCode(), platform::kRtMenu);
}

std::string LocalizedBitmapName(std::string_view name) {
  return LocalizedResourceName(name, UiLanguageCode(), platform::kRtBitmap);
}

}  // namespace maravel
