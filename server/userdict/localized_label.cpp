/*
 * Picks a label's text by message language, throws such a text as an exception, and switches
 * UiLanguage for a scope. ThrowLocalizedMessage reads the language that a ScopedUiLanguage guard
 * may have set, so the guard must still be alive when the message is thrown.
 */
#include "server/userdict/localized_label.h"

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"

namespace maravel {

std::u16string_view LocalizedLabel::In(int32_t language) const {
  switch (language) {
    case kUiChinese:
      return zh;
    case kUiDutch:
      return nl;
    case kUiFrench:
      return fr;
    case kUiGerman:
      return de;
    case kUiItalian:
      return it;
    case kUiPortuguese:
      return pt;
    case kUiSpanish:
      return es;
    default:
      return en;
  }
}

void ThrowLocalizedMessage(const LocalizedLabel& message) {
  const int32_t language = UiLanguage.load();
  // A language without texts of its own gets the English text, which the
  // English code page holds.
  const std::u16string_view text = message.In(language);
  // Compares contents, so a translation spelled like the English text also takes the English code
  // page.
  const int32_t text_language = text == message.en ? kUiEnglish : language;
  throw StringException(
      WideToNarrow(text, LocalizedCodePage(text_language)));
}

ScopedUiLanguage::ScopedUiLanguage(const std::u16string& ui_language_code)
    : saved_(UiLanguage.load()) {
  UiLanguage.store(UiLanguageFromCode(ui_language_code));
}

ScopedUiLanguage::~ScopedUiLanguage() { UiLanguage.store(saved_); }

}  // namespace maravel
