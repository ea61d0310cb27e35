#include "core/ru_en/sentence_pass/modal_predicatives.h"

#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/russian_word_rules.h"

namespace vesk {

namespace {

struct Modal {
  std::string_view stem;     // the Russian stem as the analysis leaves it
  std::string_view ending;   // its ending
  std::string_view modal;    // the English modal of a person (I need)
  std::string_view passive;  // before a past participle (must be done)
  bool with_you;             // an instruction to anyone says "you"
  std::string_view alone;    // with no infinitive, ending its clause
  std::string_view anyone;   // when it concerns anyone, if not "you" + modal
};

constexpr Modal kModals[] = {
    {"нужно"_cp1251, "", "need", "must be", true, "necessary", ""},
    {"надо"_cp1251, "", "must", "must be", true, "necessary", ""},
    {"необходим"_cp1251, "", "need", "must be", true, "necessary", ""},
    {"можно"_cp1251, "", "can", "can be", true, "possible", ""},
    {"нельзя"_cp1251, "", "cannot", "cannot be", false, "", ""},
    {"невозможн"_cp1251, "", "cannot", "cannot be", false, "", "unable to"},
    {"след"_cp1251, "ует"_cp1251, "should", "should be", true, "", ""},
};

constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kWhat = "что"_cp1251;
constexpr std::string_view kWhether = "ли"_cp1251;

bool Hidden(int slot) { return TextOf(slot) == "*" || TextOf(slot).empty(); }

const Modal* ModalAt(int slot) {
  for (const Modal& m : kModals) {
    if (StemOf(slot) != m.stem || FirstVariantOf(slot).ending.view() != m.ending) continue;
    // следует keeps the variant of the object its verb governs.
    bool verb = !m.ending.empty();
    if (verb ? CodeOf(slot) == kCodePlainVerb : CodeOf(slot) == kCodeAdverb && VariantsOf(slot) == 1) return &m;
  }
  return nullptr;
}

bool IsInfinitive(int slot) {
  std::string_view code = CodeOf(slot);
  return (code == kCodePlainVerb || code == kCodeReflexiveVerb) && PairIs(FirstPairOf(slot), '0', '0');
}

bool IsUnread(int slot) { return Words().Word(slot).reading_count == 0 || CodeOf(slot).empty(); }

bool BreaksClause(int slot) {
  if (StemOf(slot) == kWhat) return true;
  std::string_view text = TextOf(slot);
  std::string_view code = CodeOf(slot);
  return text == "," || text == ";" || text == ":" || text == "-" || code == kCodeComma ||
         code == kCodeConjunction || code == kCodeSubordinator1 || code == kCodeSubordinator2 ||
         code == kCodeSubordinator3 || code == kCodeSentenceEnd || code == kCodePunctuation;
}

bool HasForm(int slot, char form) {
  const Variant& v = FirstVariantOf(slot);
  for (int k = 0; k < v.form_count && k < Variant::kFormPairs; ++k) {
    if (v.form_pairs[k].form == form) return true;
  }
  return false;
}

bool IsModifier(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeAdjective || code == kCodeParticiple || code == kCodeNumeral;
}

// The word before `slot` past the adverbs and particles of the clause, or 0.
int WordBefore(int slot) {
  int k = slot - 1;
  while (k >= 1 && (Hidden(k) || CodeOf(k) == kCodeAdverb || CodeOf(k) == kCodeNone)) --k;
  return k;
}

// The first word of the group of modifiers, nouns, prepositional groups
// and words no dictionary knows (names of commands and options) that ends
// at `last` and opens its clause, or 0 when other words come before it.
int OpeningGroupStart(int last) {
  int k = last;
  while (k >= 1 && !BreaksClause(k) &&
         (CodeOf(k) == kCodeNoun || IsModifier(k) || IsUnread(k) || Hidden(k) || CodeOf(k) == kCodePreposition)) {
    --k;
  }
  if (k >= 1 && !BreaksClause(k)) return 0;
  int first = k + 1;
  while (first <= last && Hidden(first)) ++first;
  return first <= last ? first : 0;
}

// Whether the group that ends at `last` opens its clause as a thing in the
// nominative or accusative.
bool OpensClauseAsObject(int last) {
  int first = OpeningGroupStart(last);
  if (first == 0) return false;
  if (IsUnread(first)) return true;
  if (CodeOf(first) != kCodeNoun && !IsModifier(first)) return false;
  // A personal pronoun is a person, not a thing acted on.
  std::string_view text = TextOf(first);
  for (std::string_view p : {"I", "i", "you", "You", "he", "He", "she", "She", "we", "We", "they", "They"}) {
    if (text == p) return false;
  }
  return HasForm(first, '1') || HasForm(first, '4');
}

// The subject form of an object pronoun, or "".
std::string_view SubjectOfObjectPronoun(std::string_view text) {
  if (text == "him" || text == "Him") return "he";
  if (text == "her" || text == "Her") return "she";
  if (text == "them" || text == "Them") return "they";
  if (text == "it" || text == "It") return "it";
  return {};
}

// The infinitive has an object or a complement of its own after it.
bool HasObjectAfter(int infinitive) {
  int k = infinitive + 1;
  while (k < WordCount() && (Hidden(k) || CodeOf(k) == kCodeAdverb)) ++k;
  if (k >= WordCount() || BreaksClause(k)) return false;
  if (IsUnread(k) || IsVerbClass(CodeOf(k))) return true;
  return (CodeOf(k) == kCodeNoun || IsModifier(k)) && (HasForm(k, '1') || HasForm(k, '4'));
}

// The modal of a person; следует, a verb, reads as the modal it stands for.
void RenderModalWord(int slot, const Modal& m) {
  RenderWord(slot, m.modal);
  if (!m.ending.empty()) SetFirstCode(slot, kCodeModal);
}

void RenderPassive(const Modal& m, int modal, int infinitive) {
  for (Reading* r = Words().MutableWord(infinitive).first; r != nullptr; r = r->next) {
    SetReadingText(infinitive, *r, EnglishParticipleOf(ReadingKey(infinitive, *r).view()));
  }
  KeepFirstReading(infinitive);
  SetFirstCode(infinitive, kCodeParticiple);
  RenderWord(modal, m.passive);
  SetFirstCode(modal, kCodeAdverb);
  // Пароль изменить нельзя: the modal before its participle.
  if (infinitive < modal) MoveWord(infinitive, modal);
}

// Answers how many words were put in before `slot`.
int RenderModal(int slot) {
  const Modal* m = ModalAt(slot);
  if (m == nullptr) return 0;
  int infinitive = slot + 1;
  int whether = StemOf(infinitive) == kWhether && VariantsOf(infinitive) == 1 ? infinitive++ : 0;
  while (infinitive < WordCount() && (Hidden(infinitive) || (CodeOf(infinitive) == kCodeAdverb &&
                                                             StemOf(infinitive) != kNot))) {
    ++infinitive;
  }
  bool after = infinitive < WordCount() && IsInfinitive(infinitive);
  if (!after) {
    // Файл изменить нельзя: the infinitive before it.
    int before = WordBefore(slot);
    if (before >= 1 && IsInfinitive(before) && m->ending.empty()) {
      int object = WordBefore(before);
      if (object >= 1 && !BreaksClause(object) && OpensClauseAsObject(object)) RenderPassive(*m, slot, before);
      return 0;
    }
    if (m->ending.empty() && !m->alone.empty() && BreaksClause(slot + 1)) RenderWord(slot, m->alone);
    return 0;
  }
  int before = WordBefore(slot);
  bool clause_start = before < 1 || BreaksClause(before);
  if (!clause_start && CodeOf(before) == kCodeNoun && HasForm(before, '3')) {
    // Someone in the dative: the dative's pass makes them the subject.
    RenderModalWord(slot, *m);
    return 0;
  }
  if (!clause_start && !HasObjectAfter(infinitive)) {
    if (OpensClauseAsObject(before)) {
      RenderPassive(*m, slot, infinitive);
      return 0;
    }
    // его можно удалить: it can be removed (he, she: the pronouns of
    // things' own pass makes a thing's "it").
    std::string_view subject = SubjectOfObjectPronoun(TextOf(before));
    if (!subject.empty() && OpeningGroupStart(before) == before) {
      RenderWord(before, subject);
      RenderPassive(*m, slot, infinitive);
      return 0;
    }
  }
  // A prepositional group opens the clause (Для входа нужно ...).
  int first = clause_start ? 0 : OpeningGroupStart(before);
  bool opening_group = first != 0 && CodeOf(first) == kCodePreposition;
  if (!clause_start && !opening_group) return 0;
  if (!m->anyone.empty() && whether == 0) {
    RenderWord(slot, m->anyone);
    return 0;
  }
  RenderModalWord(slot, *m);
  if (m->with_you && InsertSubjectWord(slot, "you", "2")) {
    RenderWord(slot + 1, m->modal);
    // можно ли: whether you can.
    if (whether != 0) {
      HideWord(whether + 1);
      SetSlotText(slot, "whether you");
    }
    return 1;
  }
  return 0;
}

}  // namespace

void RenderModalPredicatives() {
  for (int k = 1; k < WordCount(); ++k) k += RenderModal(k);
}

}  // namespace vesk
