#include "core/frame/driver/number_words.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/number_text.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/transliteration.h"

namespace vesk {

namespace {

// " долларов США"
constexpr std::string_view kUsDollars = " долларов США"_cp1251;

bool IsReal(std::string_view text) {
  long double value = 0;
  return !text.empty() && StrToReal(Text255(text), &value);
}

bool IsIntegerOrReal(std::string_view text) { return IsInteger(text) || IsReal(text); }

// A new ready reading for the newest pending word, which the driver takes
// as it stands.
Reading& NewNumberReading() {
  Reading& r = NewReadyReading();
  driver.ready = true;
  return r;
}

void SetTranslation(Reading& r, std::string_view text) {
  r.variant(1).translation = TranslationText(text);
  KeepFullText(&r, text);
}

// The English ordinal of an integer written with digits: 1st, 2nd, 3d, 4th.
std::string EnglishOrdinal(std::string_view digits) {
  size_t n = digits.size();
  char last = n > 0 ? digits[n - 1] : '0';
  bool teen = n > 1 && digits[n - 2] == '1';
  std::string out(digits);
  if (!teen && last == '1') return out + "st";
  if (!teen && last == '2') return out + "nd";
  if (!teen && last == '3') return out + "d";
  return out + "th";
}

bool IsNumberWord(std::string_view w, uint8_t direction) {
  // Every number below holds a digit but for a "us$" amount: most words are
  // told at once.
  bool digit = std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digit && !(w.size() >= 4 && w.starts_with("us$"))) {
    return false;
  }
  size_t e = w.find('e');
  if (e != std::string_view::npos && e > 0 && IsReal(w.substr(0, e)) && IsInteger(w.substr(e + 1))) {
    return true;
  }
  if (IsIntegerOrReal(w)) return true;
  size_t hyphen = w.find('-');
  if (direction == 1 && hyphen != std::string_view::npos && IsInteger(w.substr(0, hyphen))) return true;
  if (direction == 0 && w.size() >= 2) {
    char last = w.back();
    if ((last == 'm' || last == 't' || last == '%' || last == '$') &&
        IsIntegerOrReal(w.substr(0, w.size() - 1))) {
      return true;
    }
  }
  if (w.size() >= 4 && w.starts_with("us$")) return true;
  // A leading dollar sign: "$20" is the amount as much as "20$" is.
  if (direction == 0 && w.size() >= 2 && w[0] == '$' && IsIntegerOrReal(w.substr(1))) return true;
  return false;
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

bool RenderNumber() {
  uint8_t direction = sentence_model.direction;
  int n = pending.count;
  if (IsCarriedNumber(pending.words(n).view())) {
    // A number the reader carried (1,200,000, 10:45, $1,250.75) is a
    // numeral of the sentence, written back as it stands.
    std::string w(pending.words(n).view());
    Reading& r = NewNumberReading();
    r.variant(1).code = GrammarCode(kCodeNumeral);
    r.source = SourceText(std::string_view(w).substr(0, CarriedSafeCut(w, SourceText::kCapacity)));
    KeepFullSource(&r, w);
    SetTranslation(r, w);
    return true;
  }
  if (!IsNumberWord(pending.words(n).view(), direction)) return false;
  std::string w(pending.words(n).view());
  size_t hyphen = w.find('-');
  if (direction == 1 && hyphen != std::string::npos && IsInteger(std::string_view(w).substr(0, hyphen)) &&
      !IsIntegerOrReal(w)) {
    std::string digits = w.substr(0, hyphen);
    std::string ending = w.substr(hyphen + 1);
    // A present active participle ending (-щий, -щего, ... -щую) or -й
    // makes an English ordinal; -е, -м, -х, -я leave the integer; any other
    // ending makes no number.
    bool participle = IsParticipleEnding(ending);
    if (participle || ending == "й"_cp1251) {
      w = EnglishOrdinal(digits);
    } else if (ending == "е"_cp1251 || ending == "м"_cp1251 || ending == "х"_cp1251 ||
               ending == "я"_cp1251) {
      w = digits;
    } else {
      return false;
    }
    pending.words(n) = WordTextType(w);
  }
  Reading& r = NewNumberReading();
  r.variant(1).code = GrammarCode(kCodeNumeral);
  r.source = SourceText(w);
  std::string translation = w;
  if (direction == 0) {
    if (w[0] == '$') {
      translation = w.substr(1) + std::string(kUsDollars);
    } else if (w.starts_with("us$")) {
      translation = w.substr(3) + std::string(kUsDollars);
      CasePattern& c = pending.Case(n);
      c = static_cast<CasePattern>(c - c % 3);
    } else if (w.back() == '$') {
      translation = w.substr(0, w.size() - 1) + std::string(kUsDollars);
    } else if (w.back() == 'm' && IsIntegerOrReal(std::string_view(w).substr(0, w.size() - 1))) {
      translation = w.substr(0, w.size() - 1) + "м"_cp1251;
    } else if (w.back() == 't' && IsIntegerOrReal(std::string_view(w).substr(0, w.size() - 1))) {
      translation = w.substr(0, w.size() - 1) + "т"_cp1251;
    }
  }
  SetTranslation(r, translation);
  return true;
}

void RenderTitle() {
  uint8_t direction = sentence_model.direction;
  int n = pending.count;
  std::string w(pending.words(n).view());
  uint8_t c = driver.current_char;
  if (w.find('.') != std::string::npos) {
    if (c != '.') return;
    w.push_back('.');
    pending.words(n) = WordTextType(w);
    AppendItem(pending.Items(n), pending.dot_items);
    pending.dot_items = nullptr;
    driver.current_char = ' ';
    return;
  }
  CasePattern case_pattern = pending.Case(n);
  bool capital = case_pattern % 3 == 1 || case_pattern % 3 == 2;
  bool initial = w.size() == 1 && capital && w != "i" && c == '.';
  bool title = (w == "mr" || w == "mrs" || w == "dr" || w == "prof") && c == '.';
  bool marker = w.size() == 1 && c == ')';
  bool centimetre = direction == 1 && w == "см"_cp1251;
  if (!initial && !title && !marker && !centimetre) return;
  Reading& r = NewNumberReading();
  Variant& v = r.variant(1);
  v.code = GrammarCode(marker ? kCodeComma : kCodeNone);
  if (marker) {
    r.source = SourceText(w + ")");
    v.translation = TranslationText(w + ")");
  } else if (initial && direction == 0) {
    std::string letter(1, static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]));
    r.source = SourceText(letter + ".");
    v.translation = TranslationText(letter + ".");
  } else if (initial) {
    Text255 latin = Transliterate(true, w);
    std::string source(latin.view());
    if (!source.empty() && source[0] >= 'a' && source[0] <= 'z') source[0] = static_cast<char>(source[0] - 32);
    r.source = SourceText(source + ".");
    v.translation = TranslationText(std::string(1, static_cast<char>(RussianToUpper(static_cast<uint8_t>(w[0])))));
  } else if (title) {
    r.source = SourceText(w);
    v.code = GrammarCode(kCodeNoun);
    if (w == "mrs") {
      v.translation = "миссис"_cp1251;
      v.mark = "3";
    } else {
      v.mark = "1";
      v.ending_class = "06";
      v.translation = w == "mr"   ? "мистер"_cp1251
                      : w == "dr" ? "доктор"_cp1251
                                  : "профессор"_cp1251;
    }
  } else {
    // "см": centimetres after a number, else the verb "see".
    const Reading& last = Words().FirstReading(WordCount());
    int used = last.variants_used;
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
  }
  // The full stop after a title or an initial belongs to it, with the markup
  // read after it.
  if (c == '.') {
    AppendItem(pending.Items(n), pending.dot_items);
    pending.dot_items = nullptr;
  }
  driver.current_char = ' ';
}

void RenderOrdinal() {
  uint8_t direction = sentence_model.direction;
  std::string w(pending.unfound_word_text.view());
  size_t n = w.size();
  if (n == 0) return;
  size_t b = n;
  if (direction == 0) {
    if (n >= 3 && (w.ends_with("st") || w.ends_with("th") || w.ends_with("nd"))) {
      b = n - 2;
    } else if (n >= 2 && w.ends_with("s")) {
      b = n - 1;
    }
  } else {
    if (n >= 4 && (w.ends_with("-ти"_cp1251) || w.ends_with("-ое"_cp1251))) {
      b = n - 3;
    } else if (n >= 3 && (w.ends_with("-й"_cp1251) || w.ends_with("-е"_cp1251))) {
      b = n - 2;
    } else if (n >= 5 && (w.ends_with("-ого"_cp1251) || w.ends_with("-его"_cp1251))) {
      b = n - 4;
    }
  }
  size_t i = w[0] == '$' ? 1 : 0;
  if (w[0] == '.' || w[0] == '-' || b <= i) return;
  bool has_digit = false;
  for (size_t k = i; k < b; ++k) {
    char ch = w[k];
    if (ch >= '0' && ch <= '9') {
      has_digit = true;
    } else if (ch != '.' && ch != '-') {
      return;
    }
  }
  if (!has_digit) return;
  Reading& r = *sentence_model.pending_readings;
  r.AllocateVariants(1);
  r.span = 1;
  r.variants_used = 1;
  Variant& v = r.variant(1);
  if (w[0] == '$') {
    v.code = GrammarCode(kCodeNoun);
    v.mark = "1";
    v.ending_class.Clear();
    r.class_mark = "d";
  } else {
    v.code = GrammarCode(kCodeNumeral);
  }
  std::string translation = w.substr(0, b);
  if (direction == 0 && n == b + 1 && w[b] == 's') translation += "е"_cp1251;  // the decade: 1990е
  v.translation = TranslationText(translation);
  KeepFullText(&r, translation);
  r.source = SourceText(translation);
}

namespace {

bool IsWeekdayOrMonth(std::string_view s) {
  static constexpr std::string_view kNames[] = {
      "sunday",  "monday",   "tuesday", "wednesday", "thursday", "friday",  "saturday",
      "january", "february", "march",   "april",     "may",      "june",    "july",
      "august",  "september", "october", "november", "december"};
  for (std::string_view name : kNames) {
    if (s == name) return true;
  }
  return false;
}

void LowerFirstLetter(TranslationText& text, uint8_t direction) {
  if (text.empty()) return;
  uint8_t c = text[0];
  if (direction == 0) {
    text.Set(0, RussianToLower(c));
  } else if (c >= 'A' && c <= 'Z') {
    text.Set(0, static_cast<uint8_t>(c + 32));
  }
}

}  // namespace

void CaseReadingVariants(Reading& reading, EntryCase& entry) {
  uint8_t direction = entry.direction;
  int& c = entry.case_pattern;
  int n = reading.variants_allocated();
  while (n > 1 && reading.variant(n).translation == std::string_view("*")) --n;
  std::string_view source = reading.source.view();
  if (WordCount() > 0 && c % 3 == 1 &&
      (IsWeekdayOrMonth(source) || reading.class_mark == std::string_view("l") || source == "i" ||
       source.starts_with("i "))) {
    c -= 1;
    if (pending.Case(1) > 0) pending.Case(1) = static_cast<CasePattern>(pending.Case(1) - 1);
  }
  int s = entry.span;
  auto source_case = [&](int k) -> int {
    return (k >= 1 && k <= kMaxPendingWords) ? pending.Case(k) : 12;
  };
  int k = c;
  for (int i = 1; i <= n; ++i) {
    if (n == 1) {
      k = c;
    } else if (i == 1) {
      k = c >= 6 ? c - 6 : c;
      if (k == 0 && reading.class_mark.size() == 1 && reading.class_mark[0] == kTheNameMark) k = 1;
    } else if (i == n) {
      if (s == 0 || source_case(s) > 11) {
        k = ((c >= 3 && c <= 5) || c > 8) ? c - 3 : c;
      } else {
        k = source_case(s);
        if (n > s && (k == 1 || k == 4 || k == 7 || k == 10)) k -= 1;
      }
    } else if (i <= s && s > 0 && source_case(i) <= 11) {
      // A word inside the phrase takes its source word's capitals; the
      // apostrophes belong to the phrase's first and last words only.
      k = source_case(i) % 3;
    } else {
      k = c % 3 == 1 ? 0 : c % 3;
    }
    TranslationText& text = reading.variant(i).translation;
    if (text == std::string_view("*")) continue;
    if (i > 1 && k % 3 != 2 && reading.name_mark == std::string_view("n")) {
      // The later words of a name keep the letter case the dictionary gives
      // them (Соединённые Штаты, Тихий океан); only the quotes are the
      // source's.
      k -= k % 3;
      if (k == 0) continue;
    }
    if (k == 0) {
      LowerFirstLetter(text, direction);
    } else {
      ApplyCasePattern(direction == 1, static_cast<CasePattern>(k), text, "");
    }
  }
  if (entry.separator != ' ' && n >= 1) {
    // A part written as nothing still shows its separator, but for one
    // inside a hyphenated compound (of, the in state-of-the-art): the part
    // after it brings its own hyphen, and two would stand together.
    TranslationText& text = reading.variant(1).translation;
    std::string separator(1, static_cast<char>(entry.separator));
    const bool nothing = text.empty() || text == std::string_view("*");
    const bool inner_part = entry.separator == '-' && reading.extra_code == std::string_view("1");
    if (!nothing) {
      text = TranslationText(separator + text.str());
    } else if (!inner_part) {
      text = TranslationText(separator);
    }
  }
  // A name after a title is written as it is. A reading without a source
  // text (the apostrophe or hyphen the driver reads as a word of its own) is
  // no name: writing its empty source would lose the character.
  std::string_view before = Words().FirstReading(WordCount()).source.view();
  if (WordCount() > 0 && (before == "mr" || before == "mrs" || before == "dr" || before == "prof") &&
      reading.name_mark != std::string_view("n") && !reading.source.empty() && n >= 1) {
    Variant& v = reading.variant(1);
    std::string name = ApplyCasePattern(direction == 0, static_cast<CasePattern>(k), reading.source.view(), "");
    v.translation = TranslationText(name);
    v.code = GrammarCode(kCodeAdverb);
    v.ending_class.Clear();
    for (int i = 2; i <= reading.variants_allocated(); ++i) {
      reading.variant(i).translation.Clear();
      reading.variant(i).ending_class.Clear();
    }
  }
}

}  // namespace vesk
