// The message language: one process-wide number that selects the language of
// every message text and localised label of the engine server, its mapping to
// and from two-letter codes, and the widening of a localised text to UTF-16.
//
// Localised texts are held as 8-bit bytes: Chinese in GBK (code page 936),
// every other language in Windows-1252. Widen them with LocalizedToWide and
// the language they were chosen in, never with the ANSI code page, so Chinese
// reads correctly whatever the process's code page is.
#ifndef SERVER_SUPPORT_MESSAGES_UI_LANGUAGE_H_
#define SERVER_SUPPORT_MESSAGES_UI_LANGUAGE_H_

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace maravel {

// The numbers of the message languages.
constexpr int32_t kUiArabic = 1;
constexpr int32_t kUiChinese = 2;
constexpr int32_t kUiDutch = 3;
constexpr int32_t kUiEnglish = 4;
constexpr int32_t kUiFarsi = 5;
constexpr int32_t kUiFrench = 6;
constexpr int32_t kUiGerman = 7;
constexpr int32_t kUiHebrew = 8;
constexpr int32_t kUiIndonesian = 9;
constexpr int32_t kUiItalian = 10;
constexpr int32_t kUiJapanese = 11;
constexpr int32_t kUiKorean = 12;
constexpr int32_t kUiPashto = 13;
constexpr int32_t kUiPolish = 14;
constexpr int32_t kUiPortuguese = 15;
constexpr int32_t kUiRussian = 16;
constexpr int32_t kUiSpanish = 17;
constexpr int32_t kUiTagalog = 18;
constexpr int32_t kUiTurkish = 19;
constexpr int32_t kUiUkrainian = 20;
constexpr int32_t kUiUrdu = 21;

// The current message language. Set before the main function from the
// user's default locale; operations that produce text for a request set it
// for their own duration and put the saved value back when they end (also
// when they fail). Readers on other threads see whichever value is current.
extern std::atomic<int32_t> UiLanguage;

// The message language for the user's default locale: Chinese, German,
// Spanish, French, Italian, Dutch and Portuguese by their primary language,
// English for every other one.
int32_t DetectUiLanguage();

// Sets UiLanguage to DetectUiLanguage() and returns the new value.
int32_t ResetUiLanguage();

// The number whose code equals `code` exactly ("de", "zh", ...), else
// kUiEnglish. Case matters and no region part is accepted: "RU" and "en-US"
// give kUiEnglish.
int32_t UiLanguageFromCode(std::u16string_view code);
int32_t UiLanguageFromCodeA(std::string_view code);

// The two-letter code of the current UiLanguage; "en" for the languages
// without a code of their own (5, 9, 13, 18, 19, 21) and for unknown numbers.
// The returned text is a constant.
const char* UiLanguageCode();

// The Windows primary language id of a message language; 9 (English) for a
// number outside 1-21.
int32_t UiLanguageToLangId(int32_t language);

// The code page in which the localised texts of `language` are held: 936 for
// Chinese, 1252 for every other language.
int32_t LocalizedCodePage(int32_t language);

// A localised text of `language` as UTF-16, widened with that language's own
// code page. The text ends at its first zero byte.
std::u16string LocalizedToWide(std::string_view text, int32_t language);

// The name of the resource `name` for the language `code`: name + "_" +
// code when the program carries a resource of that name and `type`
// (platform/resource.h), otherwise `name` itself. The name is never cut,
// however long, and the result is the caller's own copy.
std::string LocalizedResourceName(std::string_view name, std::string_view code, int type);

// LocalizedResourceName with the current UiLanguageCode() and the resource
// type of a dialog, a menu or a bitmap.
std::string LocalizedDialogName(std::string_view name);
std::string LocalizedMenuName(std::string_view name);
std::string LocalizedBitmapName(std::string_view name);

}  // namespace maravel

#endif  // SERVER_SUPPORT_MESSAGES_UI_LANGUAGE_H_
