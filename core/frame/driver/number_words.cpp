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
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

bool IsReal(std::string_view text) {
  long double value = 0;
  return !text.empty() && StrToReal(Text255(text), &value);
}

void SetTranslation(Reading& r, std::string_view text) {
  r.variant(1).translation = TranslationText(text);
  KeepFullText(&r, text);
}

bool IsNumberWord(std::string_view w, const DirectionRules& rules) {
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
  if (w.size() >= 4 && w.starts_with("us$")) return true;
  return rules.is_number_form != nullptr && rules.is_number_form(w);
}

}  // namespace

bool IsIntegerOrReal(std::string_view text) { return IsInteger(text) || IsReal(text); }

Reading& NewNumberReading() {
  Reading& r = NewReadyReading();
  driver.ready = true;
  return r;
}

bool RenderNumber() {
  const DirectionRules& rules = SentenceDirection();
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
  if (!IsNumberWord(pending.words(n).view(), rules)) return false;
  std::string w(pending.words(n).view());
  std::string translation;
  if (rules.read_number != nullptr) {
    const std::string written = w;
    if (!rules.read_number(w, translation, pending.Case(n))) return false;
    if (w != written) pending.words(n) = WordTextType(w);
  }
  if (translation.empty()) translation = w;
  Reading& r = NewNumberReading();
  r.variant(1).code = GrammarCode(kCodeNumeral);
  r.source = SourceText(w);
  SetTranslation(r, translation);
  return true;
}

void RenderTitle() {
  const DirectionRules& rules = SentenceDirection();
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
  bool title = (w == "mr" || w == "mrs" || w == "dr" || w == "prof") && c == '.';
  bool marker = w.size() == 1 && c == ')';
  if (title || marker) {
    Reading& r = NewNumberReading();
    Variant& v = r.variant(1);
    v.code = GrammarCode(marker ? kCodeComma : kCodeNone);
    if (marker) {
      r.source = SourceText(w + ")");
      v.translation = TranslationText(w + ")");
    } else {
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
    }
  } else if (rules.read_abbreviation == nullptr || !rules.read_abbreviation(w, capital, c)) {
    return;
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
  const DirectionRules& rules = SentenceDirection();
  std::string w(pending.unfound_word_text.view());
  size_t n = w.size();
  if (n == 0) return;
  std::string added;
  const size_t b = n - (rules.number_ending != nullptr ? rules.number_ending(w, added) : 0);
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
  std::string translation = w.substr(0, b) + added;
  v.translation = TranslationText(translation);
  KeepFullText(&r, translation);
  r.source = SourceText(translation);
}

}  // namespace vesk
