// A label of the dictionary-browsing descriptions in the eight message
// languages. The texts are held as UTF-16, which is what widening each
// language's own 8-bit text (GBK for Chinese, Windows-1252 for the others)
// gives, so a label reads the same whatever the process's code page.
#ifndef SERVER_USERDICT_LOCALIZED_LABEL_H_
#define SERVER_USERDICT_LOCALIZED_LABEL_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace maravel {

struct LocalizedLabel {
  std::u16string_view en;
  std::u16string_view zh;
  std::u16string_view nl;
  std::u16string_view fr;
  std::u16string_view de;
  std::u16string_view it;
  std::u16string_view pt;
  std::u16string_view es;

  // The text for message language `language` (a UiLanguage number): the
  // seven languages with texts of their own take theirs, every other
  // number the English one.
  std::u16string_view In(int32_t language) const;
};

// Throws StringException with `message` in the current UiLanguage, in that
// language's own code page.
[[noreturn]] void ThrowLocalizedMessage(const LocalizedLabel& message);

// Sets UiLanguage to the language of a request's "UILanguage" option value
// (English for an empty or unknown code) for the guard's life, and puts the
// earlier value back when it ends, also by an exception.
class ScopedUiLanguage {
 public:
  explicit ScopedUiLanguage(const std::u16string& ui_language_code);
  ~ScopedUiLanguage();
  ScopedUiLanguage(const ScopedUiLanguage&) = delete;
  ScopedUiLanguage& operator=(const ScopedUiLanguage&) = delete;

 private:
  int32_t saved_;
};

}  // namespace maravel

#endif  // SERVER_USERDICT_LOCALIZED_LABEL_H_
