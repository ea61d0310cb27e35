// Small helpers of the English sentence passes for words of English text
// (ASCII letters; other bytes are left as they are).
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_WORDS_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_WORDS_H_

#include <string>
#include <string_view>

#include "core/frame/io/one_of.h"
#include "core/frame/model/word_table.h"
#include "core/ru_en/english_text/rendering_fields.h"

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

// Whether the sentence in the word table is a heading or a message that
// opens with the kind of thing it is, its head noun `noun` (in small
// letters) being error, failure, warning, list or number and its first
// clause (up to a comma or a colon) holding no verb (Internal error; Error
// reading the file; List of users: ...). Such a heading takes no article.
inline bool OpensKindHeading(std::string_view noun) {
  static constexpr std::string_view kKinds[] = {"error", "failure", "warning", "list", "number"};
  if (!OneOf(noun, kKinds)) return false;
  for (int k = 1; k < WordCount(); ++k) {
    std::string_view text = TextOf(k);
    if (text == "," || text == ":") break;
    if (IsVerbClass(CodeOf(k)) || CodeOf(k) == kCodeShortAdjective) return false;
  }
  return true;
}

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_WORDS_H_
