#include "core/ru_en/sentence_pass/subject_order.h"

#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/markup_item.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"

namespace vesk {

namespace {

constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kWhether = "ли"_cp1251;
constexpr std::string_view kBe = "б"_cp1251;  // быть
constexpr std::string_view kAt = "у"_cp1251;   // у меня есть: a possessor
constexpr std::string_view kWhich = "котор"_cp1251;
constexpr std::string_view kAnd = "и"_cp1251;
constexpr std::string_view kRequire = "треб"_cp1251;
constexpr std::string_view kOr = "или"_cp1251;

bool Hidden(int slot) { return TextOf(slot) == "*" || TextOf(slot).empty(); }

int Last() { return WordCount() - 1; }  // the last word before the sentence's end

bool IsNot(int slot) { return StemOf(slot) == kNot && VariantsOf(slot) == 1; }

bool IsWhether(int slot) { return StemOf(slot) == kWhether && VariantsOf(slot) == 1; }

// A word the analysis did not read: a name, a number or a token of Latin
// letters (FPU, -y, URL).
bool IsUnread(int slot) { return Words().Word(slot).reading_count == 0 || CodeOf(slot).empty(); }

// A token of Latin letters, digits and signs that no dictionary reads (FPU,
// -y, URL), as opposed to a Russian word the analysis did not know.
bool IsLatinToken(int slot) {
  if (!IsUnread(slot)) return false;
  for (char c : TextOf(slot)) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

bool BreaksClause(int slot) {
  std::string_view text = TextOf(slot);
  std::string_view code = CodeOf(slot);
  return text == "," || text == ";" || text == ":" || text == "-" || code == kCodeComma ||
         code == kCodeConjunction || code == kCodeSubordinator1 || code == kCodeSubordinator2 ||
         code == kCodeSubordinator3 || code == kCodeSentenceEnd;
}

bool IsModifier(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeAdjective || code == kCodeParticiple || code == kCodeNumeral;
}

// The Russian word as written, in small letters.
std::string RussianWordOf(int slot) {
  std::string word(StemOf(slot));
  word += FirstVariantOf(slot).ending.view();
  for (char& c : word) c = static_cast<char>(RussianToLower(static_cast<uint8_t>(c)));
  return word;
}

// The number a short form's ending shows: '2' plural, '3' feminine, '4'
// neuter, '1' masculine.
char NumberOfShortEnding(int slot) {
  std::string word = RussianWordOf(slot);
  if (word.empty()) return '1';
  char last = word.back();
  if (last == "ы"_cp1251[0] || last == "и"_cp1251[0]) return '2';
  if (last == "а"_cp1251[0] || last == "я"_cp1251[0]) return '3';
  if (last == "о"_cp1251[0] || last == "е"_cp1251[0]) return '4';
  return '1';
}

// An adjective's short form (необходим, необходима): a variant of the
// adjective class whose ending is one letter or none.
bool IsShortAdjectiveForm(int slot) {
  if (CodeOf(slot) == kCodeShortAdjective) return true;
  // The short stems of pronouns (это, то, всё) are no predicates.
  return CodeOf(slot) == kCodeAdjective && FirstVariantOf(slot).ending.view().size() <= 1 &&
         StemOf(slot).size() >= 4 && VariantsOf(slot) == 1;
}

// The number a predicate of state asks of its subject ('1' singular of any
// gender for a present verb), or 0 when the word is no such predicate.
char PassivePredicateNumber(int slot) {
  if (IsShortAdjectiveForm(slot)) return NumberOfShortEnding(slot);
  if (CodeOf(slot) != kCodeReflexiveVerb) return 0;
  FormPair p = FirstPairOf(slot);
  if (p.form == '3') return p.number == '2' ? '2' : 's';
  if (p.form == '0' && p.number >= '1' && p.number <= '4') return static_cast<char>(p.number);
  return 0;
}

// A reading of the slot in the nominative with variant 1 coded `code`
// (the first such), or null.
Reading* NominativeReading(int slot, std::string_view code) {
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    const Variant& v = r->variant(1);
    if (v.code.view() != code) continue;
    for (int k = 0; k < v.form_count && k < Variant::kFormPairs; ++k) {
      if (v.form_pairs[k].form == '1') return r;
    }
  }
  return nullptr;
}

// The number of a noun in the nominative (0 when it has no nominative);
// read from its first nominative reading.
char NominativeNumber(int slot) {
  if (FirstVariantOf(slot).form_count == 0 || FirstPairOf(slot).form == ' ') return ' ';
  Reading* r = NominativeReading(slot, kCodeNoun);
  if (r == nullptr) return 0;

  const Variant& v = r->variant(1);
  for (int k = 0; k < v.form_count && k < Variant::kFormPairs; ++k) {
    if (v.form_pairs[k].form == '1') return static_cast<char>(v.form_pairs[k].number);
  }
  return 0;
}

bool HasNominative(const Reading& r) {
  if (r.variants_allocated() < 1) return false;
  const Variant& v = r.ReadVariant(1);
  for (int k = 0; k < v.form_count && k < Variant::kFormPairs; ++k) {
    if (v.form_pairs[k].form == '1') return true;
  }
  return false;
}

// The subject group [from, to] keeps the nominative readings of its words.
void KeepNominatives(int from, int to) {
  for (int k = from; k <= to; ++k) {
    if (NominativeReading(k, CodeOf(k)) == nullptr) continue;
    DeleteReadingsWhere(k, [](const Reading& r) { return !HasNominative(r); });
  }
}

bool Agrees(char predicate, char noun) {
  if (predicate == 'x' || noun == ' ') return true;
  if (predicate == 's') return noun == '1' || noun == '3' || noun == '4';
  return predicate == noun;
}

// The subject group that begins at `start`: не before все, modifiers, a
// nominative noun (or a word not read) and what depends on it in the
// genitive. Answers the group's last word, 0 when there is none; `number`
// gets the noun's number and `head` its place.
int SubjectGroupEnd(int start, char& number, int& head) {
  int k = start;
  if (IsNot(k) && k + 1 <= Last() && IsModifier(k + 1)) ++k;
  // A modifier's own forms may miss the nominative (сетевой read as a
  // genitive only): the head noun's decide.
  while (k <= Last() && (Hidden(k) || IsModifier(k))) ++k;
  if (k > Last()) return 0;
  if (CodeOf(k) == kCodeNoun) {
    number = NominativeNumber(k);
    if (number == 0) return 0;
  } else if (IsUnread(k) && k == start) {
    number = ' ';
  } else {
    return 0;
  }
  head = k;
  int end = k;
  for (int j = k + 1; j <= Last(); ++j) {
    if (IsLatinToken(j) || Hidden(j)) {
      end = j;
      continue;
    }
    if ((CodeOf(j) == kCodeNoun || IsModifier(j)) && HasPairFirst(j, 1, '2')) {
      if (CodeOf(j) == kCodeNoun) end = j;
      continue;
    }
    break;
  }
  return end;
}

// A short participle of the verb's class shows no number of its own: it
// takes its subject's.
void TakeSubjectNumber(int predicate, char number) {
  if (CodeOf(predicate) != kCodeShortAdjective || number < '1' || number > '4') return;
  uint8_t own = FirstPairOf(predicate).number;
  if (number != '2' && own >= '1' && own <= '4') return;
  Variant& v = Words().MutableWord(predicate).first->variant(1);
  if (v.form_count > 0) v.form_pairs[0].number = static_cast<uint8_t>(number);
}

// Capitals at the sentence start: the first shown word of [from, to] loses
// its capital (a name and "I" keep theirs).
void LowerStart(int slot) {
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    std::string text = FullSource(*r);
    bool name = (!r->class_mark.empty() && r->class_mark[0] == kTheNameMark) || r->name_mark.view() == "n";
    if (name || text == "I" || text.starts_with("I ") || text.size() < 2) continue;
    if (text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z')) {
      text[0] = static_cast<char>(text[0] + 32);
      StoreReadingText(*r, text);
    }
  }
  WordSlot& w = Words().MutableWord(slot);
  if (CapitalsOf(w.case_pattern) == 1) w.case_pattern = static_cast<CasePattern>(w.case_pattern - 1);
}

void RaiseStart(int slot) {
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    std::string text = FullSource(*r);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
      text[0] = static_cast<char>(text[0] - 32);
      StoreReadingText(*r, text);
    }
  }
  WordSlot& w = Words().MutableWord(slot);
  if (CapitalsOf(w.case_pattern) == 0) w.case_pattern = static_cast<CasePattern>(w.case_pattern + 1);
}

int FirstShown() {
  for (int k = 1; k <= Last(); ++k) {
    if (!Hidden(k)) return k;
  }
  return 0;
}

bool IsPunctuation(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation;
}

// Markup stays with the positions: a format's items, and a gap without a
// blank between two words (the pieces of one token), tie the words [from,
// to] and the one before them to their places. A gap at a punctuation
// mark, which never moves, stays right.
bool Movable(int from, int to) {
  for (int k = from > 1 ? from - 1 : from; k <= to; ++k) {
    for (int list = 1; list <= WordSlot::kItemLists; ++list) {
      for (const MarkupItem* item = Words().Word(k).item_list(list); item != nullptr; item = item->next) {
        if (item->kind == kBlankNextItem) continue;
        if (item->kind == kNoBlankNextItem && (IsPunctuation(k) || IsPunctuation(k + 1))) continue;
        return false;
      }
    }
  }
  return true;
}

// Moves the words [from, to] to `at` (at < from), keeping their order, and
// keeps the sentence's capital on its first word.
void MoveGroup(int at, int from, int to) {
  int first = FirstShown();
  bool capital = first != 0 && first >= at && first <= to && CapitalsOf(Words().Word(first).case_pattern) == 1;
  if (capital) LowerStart(first);
  for (int k = from; k <= to; ++k) MoveWord(at + (k - from), k);
  if (capital && FirstShown() != 0) RaiseStart(FirstShown());
}

// The prepositional group that opens a clause at `start`: its last word, or
// start - 1 when the clause opens with none.
int OpeningGroupEnd(int start) {
  if (CodeOf(start) != kCodePreposition) return start - 1;
  int k = start + 1;
  while (k <= Last() && !IsShortAdjectiveForm(k) &&
         (CodeOf(k) == kCodeNoun || IsModifier(k) || IsUnread(k) || Hidden(k) ||
          CodeOf(k) == kCodePreposition)) {
    ++k;
  }
  return k - 1;
}

// A clause that opens with a noun group in the dative and требуется
// (Программе требуется память): the dative is the one who needs, the
// English subject (The program needs memory; a pronoun's subject form is
// the dative's own pass's). True when it applied.
bool RenderDativeNeed(int c) {
  int k = c;
  while (k <= Last() && (Hidden(k) || IsModifier(k) || (CodeOf(k) == kCodeNoun && k > c && HasPairFirst(k, 1, '2')))) {
    ++k;
  }
  if (k > Last() || CodeOf(k) != kCodeNoun || NominativeReading(k, kCodeNoun) != nullptr) return false;
  const Variant& noun = FirstVariantOf(k);
  if (noun.form_count < 1 || noun.form_pairs[0].form != '3') return false;
  // The dative's own genitives.
  int verb = k + 1;
  while (verb <= Last() && (Hidden(verb) || ((CodeOf(verb) == kCodeNoun || IsModifier(verb)) &&
                                             HasPairFirst(verb, 1, '2')))) {
    ++verb;
  }
  if (verb > Last() || StemOf(verb) != kRequire || CodeOf(verb) != kCodeReflexiveVerb) return false;
  FormPair p = FirstPairOf(verb);
  std::string_view text;
  if (p.form == '3') text = noun.form_pairs[0].number == '2' ? "need" : "needs";
  if (p.form == '0') text = "needed";
  if (text.empty()) return false;
  RenderWord(verb, text);
  SetFirstCode(verb, kCodePlainVerb);
  return true;
}

// Reorders the clause that begins at `start`; answers the first word after
// the part it read.
int OrderClause(int start) {
  int c = start;
  while (c <= Last() && (Hidden(c) || (CodeOf(c) == kCodeAdverb && !IsNot(c)))) ++c;
  if (c > Last()) return c;
  if (StemOf(c) == kAt && CodeOf(c) == kCodePreposition) return c + 1;
  if (RenderDativeNeed(c)) return c + 1;
  int opening_end = OpeningGroupEnd(c);
  bool relative = false;
  for (int k = c; k <= opening_end; ++k) relative = relative || StemOf(k) == kWhich;
  int p = opening_end + 1;
  int predicate_start = p;
  if (p <= Last() && IsNot(p)) ++p;
  if (p < Last() && StemOf(p) == kBe && CodeOf(p) == kCodePlainVerb) ++p;
  if (p > Last()) return p;
  bool question = p < Last() && IsWhether(p + 1) && TextOf(WordCount()) != "?";
  char wanted = PassivePredicateNumber(p);
  if (question) {
    if (!IsVerbClass(CodeOf(p)) && wanted == 0) return p + 1;
    int whether = p + 1;
    bool infinitive = PairIs(FirstPairOf(p), '0', '0');
    char number = 0;
    int head = 0;
    int end = infinitive ? 0 : SubjectGroupEnd(whether + 1, number, head);
    if (!Movable(opening_end + 1, end != 0 ? end : whether)) return p + 1;
    if (end != 0) {
      KeepNominatives(whether + 1, head);
      TakeSubjectNumber(p, wanted != 0 ? wanted : number);
      // The subject group before the predicate; "whether" is then last.
      MoveGroup(predicate_start, whether + 1, end);
      whether = end;
    }
    // "whether" opens the clause, after its prepositional group.
    MoveGroup(opening_end + 1, whether, whether);
    if (infinitive) SetSlotText(opening_end + 1, "whether to");
    return p + 1;
  }
  if (wanted == 0 || p >= Last()) return p;
  char number = 0;
  int head = 0;
  int end = SubjectGroupEnd(p + 1, number, head);
  if (end == 0 || !Agrees(wanted, number)) return p + 1;
  // A second noun group after и or или is the subject's too (Требуется
  // имя или номер: A name or a number is required); after и the subject is
  // plural, which only a short form can show.
  if (end < Last() && CodeOf(end + 1) == kCodeConjunction && (StemOf(end + 1) == kAnd || StemOf(end + 1) == kOr)) {
    bool plural = StemOf(end + 1) == kAnd;
    char second_number = 0;
    int second_head = 0;
    int second = SubjectGroupEnd(end + 2, second_number, second_head);
    bool whole = second != 0 && (second == Last() || BreaksClause(second + 1) ||
                                 CodeOf(second + 1) == kCodePreposition);
    if (whole && (!plural || CodeOf(p) == kCodeShortAdjective || IsShortAdjectiveForm(p))) {
      KeepNominatives(end + 2, second_head);
      if (plural) wanted = '2';
      end = second;
    }
  }
  if (end < Last() && !BreaksClause(end + 1) && CodeOf(end + 1) != kCodePreposition) return p + 1;
  if (!Movable(relative ? predicate_start : c, end)) return p + 1;
  int group = end - p;
  KeepNominatives(p + 1, head);
  // An adjective's short form reads as one from here on.
  if (CodeOf(p) == kCodeAdjective) SetFirstCode(p, kCodeShortAdjective);
  TakeSubjectNumber(p, wanted);
  MoveGroup(predicate_start, p + 1, end);
  // The prepositional group that opened the clause follows its predicate.
  if (opening_end >= c && !relative) {
    int predicate_end = p + group;
    int pp_length = opening_end - c + 1;
    int first = FirstShown();
    bool capital = first == c && CapitalsOf(Words().Word(first).case_pattern) == 1;
    if (capital) LowerStart(first);
    for (int k = 0; k < pp_length; ++k) MoveWordBack(c, predicate_end);
    if (capital && FirstShown() != 0) RaiseStart(FirstShown());
  }
  return end + 1;
}

}  // namespace

void PutSubjectsFirst() {
  // A question keeps its order for the question's own pass.
  if (TextOf(WordCount()) == "?") return;
  int k = 1;
  while (k <= Last()) {
    int next = OrderClause(k);
    if (next <= k) next = k + 1;
    while (next <= Last() && !BreaksClause(next - 1) && !BreaksClause(next)) ++next;
    while (next <= Last() && BreaksClause(next)) ++next;
    k = next;
  }
}

}  // namespace vesk
