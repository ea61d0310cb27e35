// The user's default locale, as a locale identifier (LCID): the primary
// language in the low 10 bits, the sub-language in the next 6, sort order 0.
// Taken from the process environment the way the C library picks the
// language of messages (LC_ALL, then LC_MESSAGES, then LANG).
#ifndef PLATFORM_LOCALE_H_
#define PLATFORM_LOCALE_H_

#include "platform/base.h"

namespace platform {

// Primary language identifiers that callers compare against.
constexpr LANGID kLangNeutral = 0x00;
constexpr LANGID kLangChinese = 0x04;
constexpr LANGID kLangGerman = 0x07;
constexpr LANGID kLangEnglish = 0x09;
constexpr LANGID kLangSpanish = 0x0A;
constexpr LANGID kLangFrench = 0x0C;
constexpr LANGID kLangItalian = 0x10;
constexpr LANGID kLangJapanese = 0x11;
constexpr LANGID kLangDutch = 0x13;
constexpr LANGID kLangPortuguese = 0x16;
constexpr LANGID kLangRussian = 0x19;

// English (United States): the answer when the environment names no locale,
// names "C" or "POSIX", or names a language this layer does not know.
constexpr LCID kLocaleEnglishUs = 0x0409;

constexpr LANGID PrimaryLangId(LCID lcid) { return static_cast<LANGID>(lcid & 0x3FFu); }
constexpr LANGID SubLangId(LCID lcid) { return static_cast<LANGID>((lcid >> 10) & 0x3Fu); }
constexpr LCID MakeLcid(LANGID primary, LANGID sub) {
  return static_cast<LCID>((static_cast<unsigned>(sub) << 10) | primary);
}

// The user's default locale. Reads the environment on every call unless a
// test has fixed the answer with SetUserDefaultLCID. Never fails.
LCID GetUserDefaultLCID();

// Test hook: makes GetUserDefaultLCID answer `lcid`; 0 goes back to reading
// the environment.
void SetUserDefaultLCID(LCID lcid);

// The locale named by a POSIX locale name such as "de_DE.UTF-8", "pt_BR",
// "zh_CN.GB18030" or "fr". Empty, "C", "POSIX" and unknown languages give
// kLocaleEnglishUs; a known language with an unknown or missing region gives
// that language's default sub-language.
LCID LocaleFromPosixName(const char* name);

}  // namespace platform

#endif  // PLATFORM_LOCALE_H_
