// Small helpers of the English sentence passes for words of English text
// (ASCII letters; other bytes are left as they are).
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_WORDS_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_WORDS_H_

#include <string>
#include <string_view>

namespace vesk {

// `text` with its capital letters made small.
inline std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// The first word of a text of words parted by blanks.
inline std::string_view FirstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_WORDS_H_
