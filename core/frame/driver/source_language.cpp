#include "core/frame/driver/source_language.h"

#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/languages.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

struct Counts {
  int64_t counted = 0;
  int64_t known = 0;
  int64_t other_alphabet = 0;
};
Counts counts;

// A Latin letter the core's 8-bit text cannot hold (a, c, e, n, o, u
// with their marks, sharp s), escaped as 0x7F and four hex digits.
bool IsEscapedLatinLetter(std::string_view text, size_t at) {
  if (at + 5 > text.size() || static_cast<uint8_t>(text[at]) != 0x7F) return false;
  unsigned value = 0;
  for (size_t k = at + 1; k < at + 5; ++k) {
    char ch = text[k];
    unsigned digit = ch >= '0' && ch <= '9' ? static_cast<unsigned>(ch - '0')
                     : ch >= 'A' && ch <= 'F' ? static_cast<unsigned>(ch - 'A' + 10)
                                              : 16u;
    if (digit == 16) return false;
    value = value * 16 + digit;
  }
  return value >= 0xC0 && value <= 0x24F && value != 0xD7 && value != 0xF7;
}

// Whether `ch` is a vowel letter of either alphabet, small or capital.
bool IsVowel(uint8_t ch) {
  static constexpr std::string_view kVowels = "aeiouyAEIOUY";
  static constexpr std::string_view kRussianVowels = "аеёиоуыэюяАЕЁИОУЫЭЮЯ"_cp1251;
  const char c = static_cast<char>(ch);
  return kVowels.find(c) != std::string_view::npos || kRussianVowels.find(c) != std::string_view::npos;
}

struct WordAlphabet {
  int alphabet = 0;       // 1 Latin, 2 Russian, 0 neither or mixed
  bool marked = false;    // it holds an escaped Latin letter
};

// Whether every letter of `text` is a Latin one or every one a Russian
// one; fewer than two letters are no word.
WordAlphabet AlphabetOf(std::string_view text) {
  WordAlphabet word;
  bool latin = true;
  bool russian = true;
  bool vowel = false;
  int letters = 0;
  for (size_t k = 0; k < text.size(); ++k, ++letters) {
    if (IsEscapedLatinLetter(text, k)) {
      word.marked = true;
      russian = false;
      k += 4;
      continue;
    }
    vowel = vowel || IsVowel(static_cast<uint8_t>(text[k]));
    latin = latin && IsLatinLetter(static_cast<uint8_t>(text[k]));
    russian = russian && IsRussianLetter(static_cast<uint8_t>(text[k]));
  }
  // A run of letters without a vowel (a long token entered in pieces,
  // qqqq, an abbreviation) is no word of any language.
  if (letters >= 2 && (word.marked || vowel)) word.alphabet = latin ? 1 : russian ? 2 : 0;
  return word;
}

}  // namespace

void ResetSourceLanguageCounts() { counts = Counts(); }

void CountSourceLanguageWords(const Language& source) {
  const int source_alphabet = source.latin ? 1 : 2;
  const int n = WordCount();
  for (int word = 1; word <= n; ++word) {
    const WordSlot& slot = Words().Word(word);
    if (slot.first == nullptr) continue;
    WordAlphabet written = AlphabetOf(slot.first->source.view());
    if (written.alphabet == 0) continue;
    // A word a dictionary holds is of the source language (from Russian
    // its reading already holds the English word).
    bool known = !written.marked && slot.reading_count > 0 && slot.first->span > 0;
    if (!known && written.alphabet != source_alphabet) {
      ++counts.other_alphabet;
      continue;
    }
    // A name no dictionary knows is no sign of another language; a word
    // with letters English does not write is one.
    if (!known && !written.marked && CapitalsOf(slot.case_pattern) != 0) continue;
    ++counts.counted;
    if (known) ++counts.known;
  }
}

SourceLanguage JudgeSourceLanguage() {
  constexpr int64_t kFewest = 5;
  if (counts.other_alphabet >= kFewest && counts.other_alphabet > 3 * counts.counted) {
    return SourceLanguage::kOtherOfPair;
  }
  if (counts.counted >= kFewest && counts.known * 2 < counts.counted) return SourceLanguage::kOther;
  return SourceLanguage::kSource;
}

}  // namespace vesk
