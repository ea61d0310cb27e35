// Russian letter case and the case patterns of the sentence model. A word's
// CasePattern records how the source word was capitalised and whether
// apostrophes enclosed it; the rules compare keys taken without the capitals
// and apostrophes (ReadingKey, VariantText), and the output puts them back on
// translations (SetTranslation, ApplyCasePattern). All texts are cp1251.
#ifndef CORE_FRAME_MODEL_CASE_PATTERN_H_
#define CORE_FRAME_MODEL_CASE_PATTERN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"
#include "core/frame/short_string.h"

namespace vesk {

// The 33 Russian letters of cp1251 (Ё/ё included) and their case partners.
bool IsRussianUpper(uint8_t ch);
bool IsRussianLower(uint8_t ch);
bool IsRussianLetter(uint8_t ch);
// A Latin letter, A-Z or a-z.
bool IsLatinLetter(uint8_t ch);
// The partner of a letter of the other case; any other byte unchanged.
uint8_t RussianToLower(uint8_t ch);
uint8_t RussianToUpper(uint8_t ch);
// Lowers `ch` when it is a Russian capital; `changed` says whether it did.
void LowerRussianInPlace(uint8_t& ch, uint8_t& changed);

// The key of `reading` as slot `word` wrote it: its source text without the
// apostrophes and capitals of the slot's pattern (Latin letters lowered). A
// word outside the sentence has pattern 0.
SourceText ReadingKey(int word, const Reading& reading);
// A key held in place, as the rules compare it with texts: no string is
// built for it.
class WordKey {
 public:
  explicit WordKey(const SourceText& text) : text_(text) {}
  std::string_view view() const { return text_.view(); }
  operator std::string_view() const { return text_.view(); }  // NOLINT: read as a view
  bool empty() const { return text_.empty(); }
  bool ends_with(std::string_view tail) const { return view().ends_with(tail); }
  friend bool operator==(const WordKey& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const WordKey& a, const WordKey& b) { return a.text_ == b.text_; }

 private:
  SourceText text_;
};

// The key of the first reading of slot `word`. A word written with pattern
// 0 is its source with the capitals A-Z lowered, taken without the case walk.
WordKey FirstReadingKey(int word);
// Whether the key of the first reading of slot `word` may begin with one of
// `letters` (small letters a-z): a key is its source with the capitals lowered,
// less a leading apostrophe. Rules that compare a word's key with a few
// texts ask this first, so that most words are passed without their key.
// Inline: the letters are constants where it is asked.
inline bool FirstKeyMayBeginWith(int word, std::string_view letters) {
  std::string_view source = Words().FirstReading(word).source.view();
  if (!source.empty() && source[0] == '\'') source.remove_prefix(1);
  if (source.empty()) return false;
  const char first = static_cast<char>(source[0] | 0x20);
  for (char letter : letters) {
    if (letter == first) return true;
  }
  return false;
}
// The same on the reading's base text.
SourceText ReadingBaseKey(int word, const Reading& reading);
// The same on the translation text of variant n (Russian letters lowered);
// empty when the reading has no variant n.
TranslationText VariantText(int word, int n, const Reading& reading);

// The output form of `text` under pattern `p`: capitals and apostrophes put
// back, Russian and Latin letters upper-cased. Not cut.
std::string TranslationForm(CasePattern p, std::string_view text);
// Writes the output form of `text` (cut to 29 characters) as the translation
// of variant n of every reading of `word` that has at least n variants.
// REQUIRES: 1 <= word <= word count, n >= 1 (else range violation).
void SetTranslation(int word, int n, std::string_view text);
// The same into variant n of the one given reading, by the pattern of
// `word`. REQUIRES: the reading has a variant n (else range violation).
void SetReadingTranslation(int word, int n, Reading& reading, std::string_view text);

// Puts the letters of `written`, a word as it was written, back into
// `text`, the cased form of that word or of a part of it (which may carry a
// separator or apostrophes of its own): a word that is not translated keeps
// its mixed case (iPhone, OpenSSH, H2O, -46AaCf). Only Latin letters are
// compared without case; `text` is left as it is when `written` does not
// hold its letters.
void KeepWrittenCase(std::string& text, std::string_view written);

// Puts pattern `p` on an output text. `english` is set when the output
// alphabet is Latin; `mark` is the reading's class mark (a name led by
// "the " keeps "the" lower case inside a sentence). Reads the word count.
std::string ApplyCasePattern(bool english, CasePattern p, std::string_view text,
                             std::string_view mark);
template <size_t N>
void ApplyCasePattern(bool english, CasePattern p, ShortString<N>& text, std::string_view mark) {
  text = ShortString<N>(ApplyCasePattern(english, p, text.view(), mark));
}

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_CASE_PATTERN_H_
