/*
 * Rewrites numbers with a written Russian ending as English digits, and reads initials and "см"
 * straight into a reading. For a number, the integer before the first hyphen is kept and the text
 * after it chooses between an ordinal and bare digits. An abbreviation gets a new reading whose
 * source holds the Latin-letter text and whose translation holds the Russian. "см" depends on the
 * word stored before it, so words must be read in sentence order.
 */
#include "core/ru_en/analysis/russian_numbers.h"

#include "core/frame/driver/number_words.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/number_text.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/transliteration.h"

namespace vesk {

namespace {

// The English ordinal of an integer written with digits: 1st, 2nd, 3d, 4th.
std::string EnglishOrdinal(std::string_view digits) {
  size_t n = digits.size();
  char last = n > 0 ? digits[n - 1] : '0';
  // 11, 12, 13 and 112 take th whatever their last digit; 22 has no 1 before it and gives 22nd.
  bool teen = n > 1 && digits[n - 2] == '1';
  std::string out(digits);
  if (!teen && last == '1') return out + "st";
  if (!teen && last == '2') return out + "nd";
  if (!teen && last == '3') return out + "d";
  return out + "th";
}

// The endings of the present active participle table (every case and
// gender-number row), cp1251.
bool IsParticipleEnding(std::string_view ending) {
  static constexpr std::string_view kEndings[] = {
      "щий"_cp1251, "щего"_cp1251, "щему"_cp1251, "щим"_cp1251, "щем"_cp1251, "щие"_cp1251,
      "щих"_cp1251, "щими"_cp1251, "щая"_cp1251,  "щей"_cp1251, "щую"_cp1251, "щее"_cp1251,
  };
  for (std::string_view e : kEndings) {
    if (ending == e) return true;
  }
  return false;
}

}  // namespace

// The ending is not checked here: 5-ти passes, though ReadRussianNumber then answers false for it.
bool IsRussianNumberForm(std::string_view w) {
  size_t hyphen = w.find('-');
  return hyphen != std::string_view::npos && IsInteger(w.substr(0, hyphen));
}

bool ReadRussianNumber(std::string& w, std::string& /*translation*/, CasePattern& /*case_pattern*/) {
  size_t hyphen = w.find('-');
  // Words of another shape, or that are numbers as a whole, pass unchanged with true. False means
  // an integer with an unlisted ending, and also leaves the word unchanged.
  if (hyphen == std::string::npos || !IsInteger(std::string_view(w).substr(0, hyphen)) || IsIntegerOrReal(w)) {
    return true;
  }
  std::string digits = w.substr(0, hyphen);
  std::string ending = w.substr(hyphen + 1);
  if (IsParticipleEnding(ending) || ending == "й"_cp1251) {
    w = EnglishOrdinal(digits);
  } else if (ending == "е"_cp1251 || ending == "м"_cp1251 || ending == "х"_cp1251 || ending == "я"_cp1251) {
    w = digits;
  } else {
    return false;
  }
  return true;
}

bool ReadRussianAbbreviation(std::string_view w, bool capital, uint8_t next) {
  const bool initial = w.size() == 1 && capital && w != "i" && next == '.';
  // Decided before a reading is made, so a refused word leaves none behind.
  if (!initial && w != "см"_cp1251) return false;
  Reading& r = NewNumberReading();
  Variant& v = r.variant(1);
  v.code = GrammarCode(kCodeNone);
  if (initial) {
    Text255 latin = Transliterate(true, w);
    std::string source(latin.view());
    // Raises only the first letter, as one Cyrillic letter may give several Latin ones.
    if (!source.empty() && source[0] >= 'a' && source[0] <= 'z') source[0] = static_cast<char>(source[0] - 32);
    r.source = SourceText(source + ".");
    v.translation = TranslationText(std::string(1, static_cast<char>(RussianToUpper(static_cast<uint8_t>(w[0])))));
    return true;
  }
  // "см": centimetres after a number, else the verb "see".
  const Reading& last = Words().FirstReading(WordCount());
  int used = last.variants_used;
  // With no variant used, variant 1 is read, so the index is never below 1.
  const GrammarCode& code = last.ReadVariant(used < 1 ? 1 : used).code;
  v.translation = "см"_cp1251;
  if (code == kCodeNumeral || code == kCodeAdjective) {
    r.source = "cm";
    v.code = GrammarCode(kCodeNoun);
    v.mark = "2";
  } else {
    r.source = "see";
    v.code = GrammarCode(kCodePlainVerb);
    v.mark = "0";
  }
  return true;
}

size_t RussianNumberEnding(std::string_view w, std::string& /*added*/) {
  size_t n = w.size();
  // The length returned counts the hyphen, and the size test leaves at least one character before
  // it: 5-ти has four bytes and gives 3.
  if (n >= 4 && (w.ends_with("-ти"_cp1251) || w.ends_with("-ое"_cp1251))) return 3;
  if (n >= 3 && (w.ends_with("-й"_cp1251) || w.ends_with("-е"_cp1251))) return 2;
  if (n >= 5 && (w.ends_with("-ого"_cp1251) || w.ends_with("-его"_cp1251))) return 4;
  return 0;
}

}  // namespace vesk
