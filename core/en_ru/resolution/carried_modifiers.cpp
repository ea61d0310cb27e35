#include "core/en_ru/resolution/carried_modifiers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/markup_item.h"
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

// A token carried byte for byte, also one whose source was cut at the
// field's length (a long option's name in quotation marks).
bool IsCarriedToken(std::string_view source) {
  return !source.empty() && static_cast<uint8_t>(source[0]) == kCarriedCharMark;
}

bool FirstCodeIs(int w, std::string_view code) { return Words().FirstReading(w).ReadVariant(1).code == code; }

// Whether a carried token starts as an option, a path or an identifier
// does: a Latin letter, "-", "/", "~", "." or "_" (not ≥19, not +5).
bool StartsAsName(std::string_view source) {
  if (source.size() < kCarriedCharLength || source.substr(1, 2) != "00") return false;
  int unit = 0;
  for (char ch : source.substr(3, 2)) {
    const int digit = IsDigit(ch) ? ch - '0' : (ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1);
    if (digit < 0) return false;
    unit = unit * 16 + digit;
  }
  return IsLatinLetter(static_cast<uint8_t>(unit)) || unit == '-' || unit == '/' || unit == '~' ||
         unit == '.' || unit == '_';
}

// `text` without the quotation marks it was written in.
std::string_view Unquoted(std::string_view text) {
  while (!text.empty() && (text.front() == '\'' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\'' || text.back() == '"')) text.remove_suffix(1);
  return text;
}

// An option's name carried as written (-n, --all).
bool IsOption(int w) {
  const std::string_view source = Unquoted(Words().FirstReading(w).source.view());
  return IsCarriedToken(source) && source.substr(1, 4) == "002D";
}

// A word no dictionary knows written in small letters that is rather a
// program's or a file's name (rodata, fontconfig, mbox) than an English
// word of a form the dictionary lacks (structured, unopened, trendy,
// avian): letters and digits, no ending of an English derived word.
bool WrittenAsProgramWord(std::string_view text) {
  if (text.size() < 2 || !IsLatinLetter(static_cast<uint8_t>(text[0]))) return false;
  for (char ch : text) {
    if (!(ch >= 'a' && ch <= 'z') && !IsDigit(ch)) return false;
  }
  for (std::string_view ending : {"ed", "ing", "ly", "able", "ible", "ful", "less", "ous", "ive", "al",
                                  "ic", "est", "er", "s", "y", "an"}) {
    if (text.size() > ending.size() + 1 && text.ends_with(ending)) return false;
  }
  return true;
}

// A word the sentence carries as it is written, a term: one no dictionary
// knows written as a term or a program's name, a token carried byte for
// byte that is no number (an option, a path, an identifier: --verbose,
// /etc/hosts, GREP_COLOR), a section's name guessed by its ending
// (.dynamic), or a name whose translation is in Latin letters written as a
// term (a brand, a term in capitals).
bool IsCarriedTerm(int w) {
  if (w < 1 || w > WordCount()) return false;
  const WordSlot& slot = Words().Word(w);
  if (slot.first == nullptr) return false;
  const Reading& r = *slot.first;
  const std::string_view source = Unquoted(r.source.view());
  if (r.span == 0) {
    if (IsCarriedToken(source)) return StartsAsName(source) && !IsCarriedNumber(source.substr(0, CarriedSafeCut(source, source.size())));
    if (WrittenAsTerm(source)) return true;
    // After a noun such a word is rather a verb the dictionary lacks
    // (officials redirect children).
    return WrittenAsProgramWord(source) && !(w > 1 && FirstCodeIs(w - 1, kCodeNoun));
  }
  if (r.span < 0) {
    return source.size() > 1 && source[0] == '.' && IsLatinLetter(static_cast<uint8_t>(source[1]));
  }
  if (r.span != 1 || r.name_mark.view() != "n") return false;
  return WrittenAsTerm(Unquoted(r.ReadVariant(1).translation.view()));
}

// A term carried byte for byte that opens its line is an option's name
// before its description ("-l  use a long listing format"): the
// description's layout stays.
bool OpensALine(int w) {
  int before = w - 1;
  while (before >= 1 && Words().FirstReading(before).ReadVariant(1).code == kCodePunctuation) --before;
  return before < 1;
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

// Whether the word's translation is written in Latin letters: a program's
// name the sentence carries (tar), which moves no carried term.
bool WrittenInLatin(int w) {
  const std::string_view text = Words().FirstReading(w).ReadVariant(1).translation.view();
  return std::any_of(text.begin(), text.end(), [](char ch) { return IsLatinLetter(static_cast<uint8_t>(ch)); });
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

// Whether a word of first..last was cut at the token limit and goes on in
// the next word, or `first` goes on from the word before it: a long token
// entered in pieces stays where it stands.
bool HoldsACutToken(int first, int last) {
  for (int k = first > 1 ? first - 1 : first; k <= last; ++k) {
    for (int list = 1; list <= WordSlot::kItemLists; ++list) {
      for (const MarkupItem* i = Words().Word(k).item_list(list); i != nullptr; i = i->next) {
        if (i->kind == kJoinNextItem) return true;
      }
    }
  }
  return false;
}

// Moves word `from` to `to` (to < from) by swaps of neighbours, so that the
// writer's markup moves with the words.
void MoveWordDownTo(int from, int to) {
  for (int j = from; j > to; --j) SwapWords(j - 1, j);
}

// The input's gap marks (a blank or none after a word) of positions
// first..last, taken out of their words and put back on the same positions
// once the words have moved: "the /etc/hosts file." keeps its blanks as
// "файл /etc/hosts.".
class GapMarks {
 public:
  GapMarks(int first, int last) : first_(first) {
    MarkupKindSet others;
    others.set();
    others.reset(kBlankNextItem);
    others.reset(kNoBlankNextItem);
    for (int k = first; k <= last; ++k) {
      held_.emplace_back();
      for (int list = 1; list <= WordSlot::kItemLists; ++list) {
        ExtractItemsByKind(others, Words().MutableWord(k).item_list(list), held_.back()[list - 1]);
      }
    }
  }
  GapMarks(const GapMarks&) = delete;
  GapMarks& operator=(const GapMarks&) = delete;

  void Restore() {
    for (size_t i = 0; i < held_.size(); ++i) {
      WordSlot& slot = Words().MutableWord(first_ + static_cast<int>(i));
      for (int list = 1; list <= WordSlot::kItemLists; ++list) {
        AppendItem(slot.item_list(list), held_[i][list - 1]);
        held_[i][list - 1] = nullptr;
      }
    }
  }

 private:
  int first_;
  std::vector<std::array<MarkupItem*, WordSlot::kItemLists>> held_;
};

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
    if (IsCarriedToken(Unquoted(SourceAt(first))) && OpensALine(first)) continue;
    if (HoldsACutToken(first, last)) continue;
    // A program's name in small letters that opens its line is a command
    // before its arguments ("info tar"): the line is code and keeps its order.
    if (OpensALine(first) && WrittenAsProgramWord(Unquoted(SourceAt(first)))) continue;
    int end = last + 1;
    while (IsSmallWordOf(end, kCodeAdjective)) ++end;
    if (!IsGroupNoun(end) || WrittenInLatin(end)) continue;
    while (IsGroupNoun(end + 1) && !WrittenInLatin(end + 1)) ++end;
    // One option before a plural is its count ("print -n lines").
    if (first == last && IsOption(first) && Words().FirstReading(end).ReadVariant(1).mark.view() == "2") continue;
    // The noun group goes in front of the terms, word by word; the input's
    // blanks between the words stay where they were.
    GapMarks gaps(first, end);
    for (int k = last + 1; k <= end; ++k) MoveWordDownTo(k, first + (k - last - 1));
    gaps.Restore();
    w = end;
  }
}

}  // namespace vesk
