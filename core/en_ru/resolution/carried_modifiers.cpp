#include "core/en_ru/resolution/carried_modifiers.h"

#include <cstdint>
#include <string_view>

#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

// Written as a term: two characters or more, a Latin letter first, then
// letters, digits and underscores only, with a capital after the first
// character or a digit (PNG, GnuPG, MIPS16, x86_64; not Linux, not foo,
// not 53rd). An acronym in the plural (URIs, GPs) is a noun of its own.
bool WrittenAsTerm(std::string_view text) {
  if (text.size() < 2 || !IsLatinLetter(static_cast<uint8_t>(text[0]))) return false;
  if (text.back() == 's' && IsCapital(text[text.size() - 2])) return false;
  bool letter = false;
  bool marked = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (IsLatinLetter(static_cast<uint8_t>(ch))) {
      letter = true;
      if (i > 0 && IsCapital(ch)) marked = true;
    } else if (IsDigit(ch)) {
      marked = true;
    } else if (ch != '_') {
      return false;
    }
  }
  return letter && marked;
}

// A word the sentence carries in Latin letters, written as a term: one no
// dictionary knows, or a name whose translation is in Latin letters (a
// brand, a term in capitals carried as it is written).
bool IsCarriedTerm(int w) {
  if (w < 1 || w > WordCount()) return false;
  const WordSlot& slot = Words().Word(w);
  if (slot.first == nullptr || ApostrophesOf(slot.case_pattern) != 0) return false;
  const Reading& r = *slot.first;
  if (r.span == 0) return WrittenAsTerm(r.source.view());
  if (r.span != 1 || r.name_mark.view() != "n") return false;
  std::string_view text = r.ReadVariant(1).translation.view();
  return WrittenAsTerm(text);
}

std::string_view SourceAt(int w) { return Words().FirstReading(w).source.view(); }

// A word written in small letters whose first reading, from a dictionary
// and no name, is of class `code`.
bool IsSmallWordOf(int w, std::string_view code) {
  if (w < 1 || w > WordCount()) return false;
  const WordSlot& slot = Words().Word(w);
  if (slot.first == nullptr || slot.case_pattern != 0) return false;
  const Reading& r = *slot.first;
  return r.span > 0 && r.name_mark.view() != "n" && r.ReadVariant(1).code == code;
}

// A common noun that may stand in a noun compound: no pronoun (their
// marks come after 4), no word in a closed list.
bool IsGroupNoun(int w) {
  if (!IsSmallWordOf(w, kCodeNoun)) return false;
  const Variant& v = Words().FirstReading(w).ReadVariant(1);
  if (v.mark > Mark("4") || (!v.translation.empty() && v.translation[0] == '-')) return false;
  const std::string_view source = SourceAt(w);
  for (std::string_view excluded : {"who", "it", "he", "she", "they", "me", "one", "ones"}) {
    if (source == excluded) return false;
  }
  return true;
}

bool IsSlash(int w) {
  if (w < 1 || w > WordCount()) return false;
  const std::string_view source = SourceAt(w);
  return source == "/" || source == "\\";
}

bool JoinsTerms(int w) {
  const std::string_view source = SourceAt(w);
  return source == "and" || source == "or" || source == ",";
}

// Moves word `from` to `to` (to < from) by swaps of neighbours, so that the
// writer's markup moves with the words.
void MoveWordDownTo(int from, int to) {
  for (int j = from; j > to; --j) SwapWords(j - 1, j);
}

}  // namespace

void PlaceCarriedModifiers() {
  for (int w = 1; w < WordCount(); ++w) {
    if (!IsCarriedTerm(w)) continue;
    // The terms that move as one: written apart or joined by "and", "or"
    // or a comma.
    int last = w;
    for (;;) {
      if (IsCarriedTerm(last + 1)) {
        ++last;
      } else if (last + 2 <= WordCount() && JoinsTerms(last + 1) && IsCarriedTerm(last + 2)) {
        last += 2;
      } else {
        break;
      }
    }
    const int first = w;
    w = last;
    // After a number a term is a unit (10 MB); terms joined by a slash
    // (EU/EEA) stand for a list of their own.
    if (first > 1 && !SourceAt(first - 1).empty() && IsDigit(SourceAt(first - 1)[0])) continue;
    if (IsSlash(first - 1) || IsSlash(last + 1)) continue;
    int end = last + 1;
    while (IsSmallWordOf(end, kCodeAdjective)) ++end;
    if (!IsGroupNoun(end)) continue;
    while (IsGroupNoun(end + 1)) ++end;
    // The noun group goes in front of the terms, word by word.
    for (int k = last + 1; k <= end; ++k) MoveWordDownTo(k, first + (k - last - 1));
    w = end;
  }
}

}  // namespace vesk
