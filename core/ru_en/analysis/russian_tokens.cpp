#include "core/ru_en/analysis/russian_tokens.h"

#include <utility>

#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/driver/token_analysis.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"

namespace vesk {

// Two Russian forms read as others: "пожалуйста" drops the comma after it,
// "шел" and its forms become "ходил".
void NormaliseRussianForms(std::string& word) {
  if (word == "пожалуйста"_cp1251 && driver.current_char == ',') {
    driver.current_char = ' ';
    return;
  }
  static constexpr std::string_view kWalked = "ходил"_cp1251;
  if (word == "шел"_cp1251 || word == "шёл"_cp1251) {
    word = std::string(kWalked);
  } else if (word == "шла"_cp1251) {
    word = std::string(kWalked) + "а"_cp1251;
  } else if (word == "шло"_cp1251) {
    word = std::string(kWalked) + "о"_cp1251;
  } else if (word == "шли"_cp1251) {
    word = std::string(kWalked) + "и"_cp1251;
  }
}

// A Russian word found nowhere is tried as it may have been meant: its
// first "ё" written "е", then Latin "p" and "c" typed among Cyrillic
// letters read as the Cyrillic "р" and "с". Each try is one more analysis
// of the one word; the first that finds it ends the tries.
void TryOtherSpellings() {
  const uint8_t direction = sentence_model.direction;
  std::string word(WordText().view());
  size_t yo = word.find(u'ё'_cp1251);
  if (yo != std::string::npos) {
    word[yo] = u'е'_cp1251;
    AnalyzeText(direction, word, 1);
    if (PendingReadingsFound()) return;
  }
  // Only a word with a Cyrillic letter may hold a Latin look-alike: an
  // address, a path or a Latin word keeps its letters.
  bool cyrillic = false;
  for (char ch : word) cyrillic = cyrillic || IsRussianLetter(static_cast<uint8_t>(ch));
  if (!cyrillic) return;
  const std::pair<char, char> kLookAlikes[] = {{'p', u'р'_cp1251}, {'c', u'с'_cp1251}};
  for (auto [latin, cyrillic] : kLookAlikes) {
    if (word.find(latin) == std::string::npos) continue;
    for (char& ch : word) {
      if (ch == latin) ch = cyrillic;
    }
    AnalyzeText(direction, word, 1);
    if (PendingReadingsFound()) return;
  }
}

}  // namespace vesk
