/*
 * Recognizes numbers with a mark joined to them and rewrites them for the Russian text, and
 * handles initials and the endings of ordinals and decades. Only the function for initials makes a
 * reading; the others answer through their result and reference arguments.
 */
#include "core/en_ru/analysis/english_numbers.h"

#include "core/frame/driver/number_words.h"
#include "core/frame/io/cp1251_literal.h"

namespace vesk {

namespace {

// " долларов США"
constexpr std::string_view kUsDollars = " долларов США"_cp1251;

}  // namespace

bool IsEnglishNumberForm(std::string_view w) {
  if (w.size() >= 2) {
    char last = w.back();
    if ((last == 'm' || last == 't' || last == '%' || last == '$') &&
        IsIntegerOrReal(w.substr(0, w.size() - 1))) {
      return true;
    }
  }
  // A leading dollar sign: "$20" is the amount as much as "20$" is.
  return w.size() >= 2 && w[0] == '$' && IsIntegerOrReal(w.substr(1));
}

// Needs a word that is not empty. "12%" matches no branch and leaves `translation` as the caller
// passed it.
bool ReadEnglishNumber(std::string& w, std::string& translation, CasePattern& c) {
  if (w[0] == '$') {
    translation = w.substr(1) + std::string(kUsDollars);
  } else if (w.starts_with("us$")) {
    translation = w.substr(3) + std::string(kUsDollars);
    // Rounds down to a multiple of three, which drops the capitals held in the remainder: 5
    // becomes 3, 1 becomes 0.
    c = static_cast<CasePattern>(c - c % 3);
  } else if (w.back() == '$') {
    translation = w.substr(0, w.size() - 1) + std::string(kUsDollars);
  } else if (w.back() == 'm' && IsIntegerOrReal(std::string_view(w).substr(0, w.size() - 1))) {
    translation = w.substr(0, w.size() - 1) + "м"_cp1251;
  } else if (w.back() == 't' && IsIntegerOrReal(std::string_view(w).substr(0, w.size() - 1))) {
    translation = w.substr(0, w.size() - 1) + "т"_cp1251;
  }
  return true;
}

// The checks come first, so a refused word creates no reading.
bool ReadEnglishInitial(std::string_view w, bool capital, uint8_t next) {
  if (w.size() != 1 || !capital || w == "i" || next != '.') return false;
  Reading& r = NewNumberReading();
  Variant& v = r.variant(1);
  v.code = GrammarCode(kCodeNone);
  std::string letter(1, static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]));
  r.source = SourceText(letter + ".");
  v.translation = TranslationText(letter + ".");
  return true;
}

// Returns the length of the ending, 2 for "21st" and 0 for none; `added` is written only for a
// decade.
size_t EnglishNumberEnding(std::string_view w, std::string& added) {
  size_t n = w.size();
  if (n >= 3 && (w.ends_with("st") || w.ends_with("th") || w.ends_with("nd"))) return 2;
  if (n >= 2 && w.ends_with("s")) {
    added = "е"_cp1251;  // the decade: 1990е
    return 1;
  }
  return 0;
}

}  // namespace vesk
