#include "core/en_ru/post_resolution/verb_complements.h"

#include <string_view>

#include "core/en_ru/post_resolution/copula_rules.h"
#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kFutureStem = "буд"_cp1251;
constexpr std::string_view kNegatedFutureStem = "не буд"_cp1251;
constexpr std::string_view kFutureEndingClass = "е4"_cp1251;
constexpr std::string_view kIfWould = "если бы"_cp1251;
constexpr std::string_view kWhat = "что"_cp1251;
constexpr std::string_view kSoThat = "чтобы"_cp1251;
constexpr std::string_view kWould = "бы"_cp1251;
constexpr std::string_view kWantStem = "хо"_cp1251;
constexpr std::string_view kWantEndingClass = "34";
constexpr std::string_view kCommaThat = ", что"_cp1251;
constexpr std::string_view kNothingNot = "ничего не"_cp1251;
constexpr std::string_view kHe = "он"_cp1251;
constexpr std::string_view kShe = "она"_cp1251;
constexpr std::string_view kThey = "они"_cp1251;

Variant* FirstVariant(int k) {
  Reading* r = Words().MutableWord(k).first;
  return r != nullptr && r->variants_allocated() >= 1 ? &r->variant(1) : nullptr;
}

// One reading whose first variant is rewritten; the rest of the variants
// stay. Returns that variant, or nullptr for a word without one.
Variant* KeepOne(int k) {
  KeepFirstReading(k);
  return FirstVariant(k);
}

// A comma word inserted by InsertComma and rewritten as another word must
// no longer read as a comma.
void StopBeingComma(int k) {
  Reading* r = Words().MutableWord(k).first;
  if (r != nullptr) r->source.Clear();
}

// "the boys' books": the trailing apostrophe closes a plural
// possessive, not a quotation.
void ClosingApostrophe(int i, int v) {
  const Reading& first = Words().FirstReading(i);
  if (v != LastUsedVariant(first)) return;
  const Variant& at = first.ReadVariant(v);
  if (at.code.view() != kCodeNoun || at.mark.view() != "2") return;
  WordSlot& slot = Words().MutableWord(i);
  if (slot.case_pattern < 6 || slot.case_pattern > 8) return;
  for (int k = 1; k < i; ++k) {
    CasePattern p = Words().Word(k).case_pattern;
    if (p >= 3 && p <= 5) return;
  }
  slot.case_pattern = static_cast<CasePattern>(slot.case_pattern - 6);
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    int last = LastUsedVariant(*r);
    if (last > r->variants_allocated()) continue;
    TranslationText& t = r->variant(last).translation;
    if (t.back() == '\'') t.Truncate(t.size() - 1);
  }
}

bool IsPastMark(std::string_view mark) { return mark == "2" || mark == "4"; }
bool IsBaseMark(std::string_view mark) { return mark == "0" || mark == "3"; }

// "said that he would come": the future ("придёт", or "будет" + verb).
// Returns the word's new place (one on when a comma went before "that").
int ReportedFuture(int i) {
  if (!OneOf(WordSource(i), {"would", "would not"})) return i;
  RuleCursor scan;
  if (!SkipAdverbsFrom(i + 1, scan) || scan.code() != kCodePlainVerb) return i;
  int h = scan.word;
  int w = scan.variant;
  RuleCursor back{i, 1};
  int that_word = 0;
  while (back.Prev()) {
    if (WordSource(back.word) == "that") {
      that_word = back.word;
      break;
    }
  }
  if (that_word == 0) return i;
  RuleCursor verb{that_word, 1};
  bool found = false;
  while (verb.Prev()) {
    if (IsVerbCode(verb.code())) {
      found = true;
      break;
    }
  }
  if (!found || verb.code() != kCodePlainVerb) return i;
  std::string_view mark = verb.mark();
  bool past = IsPastMark(mark) ||
              (IsBaseMark(mark) && verb.word > 1 && WordSource(verb.word - 1) == "did not");
  if (!past) return i;

  KeepFirstReading(i);
  Reading* would = Words().MutableWord(i).first;
  for (int v = 2; v <= would->variants_allocated(); ++v) would->variant(v).translation.Clear();
  bool perfective = false;
  for (Reading* r = Words().MutableWord(h).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < w || r->variant(w).code.view() != kCodePlainVerb) continue;
    r->extra_code = "w";
    Mark& m = r->variant(w).mark;
    if (m.view() == "2") {
      m = "0";
    } else if (m.view() == "4") {
      m = "3";
      perfective = true;
    }
  }
  if (perfective) {
    // The perfective present is the future (придёт); "would" says nothing.
    Reading* r = Words().MutableWord(h).first;
    while (r != nullptr) {
      if (r->variants_allocated() >= w && r->variant(w).code.view() == kCodePlainVerb &&
          r->variant(w).mark.view() == "0") {
        DeleteReading(h, r);
      } else {
        r = r->next;
      }
    }
    WriteFirstCode(i, kCodeAdverb);
    WriteRawTranslation(i, "*");
  } else {
    bool negated = WordSource(i) == "would not";
    Variant& v = would->variant(1);
    v.code = GrammarCode(kCodeModal);
    v.mark = "0";
    v.ending_class = kFutureEndingClass;
    SetTranslation(i, 1, negated ? kNegatedFutureStem : kFutureStem);
    would->source = negated ? "will not" : "will";
  }
  if (IsAmbiguous(that_word)) KeepCode(that_word, kCodeSubordinator3);
  bool refused = true;
  InsertComma(that_word, refused);
  return refused ? i : i + 1;
}

// The scan of the unreal condition after a subject noun: a past verb, a
// base form after "did not", or a modal. `c` stands on the noun.
bool PastVerbFollows(RuleCursor c) {
  if (!c.Next() || !c.SkipForward({kCodeAdverb, kCodeNone})) return false;
  bool did_not = false;
  if (OneOf(c.code(), {kCodeHave, kCodeDo})) {
    did_not = c.code() == kCodeDo && WordSource(c.word) == "did not";
    if (!c.Next()) return false;
  }
  if (c.code() == kCodeModal) return true;
  return c.code() == kCodePlainVerb && (IsPastMark(c.mark()) || did_not);
}

// "if he came, he would see": если бы.
void UnrealCondition(int i) {
  if (WordSource(i) != "if") return;
  RuleCursor noun;
  if (!noun.FindNounAfterWord(i)) return;
  if (!PastVerbFollows(noun)) return;
  // The "would" of the main clause: after "if", or (when none follows) in
  // a main clause that comes first.
  int would = 0;
  RuleCursor c{i, 1};
  while (would == 0 && c.Next()) {
    if (OneOf(WordSource(c.word), {"would", "would not"})) would = c.word;
  }
  if (would == 0 && i > 3) {
    RuleCursor back{i, 1};
    while (would == 0 && back.Prev()) {
      if (OneOf(WordSource(back.word), {"would", "would not"})) would = back.word;
    }
  }
  if (would == 0 || !IsVerbCode(WordCode(would + 1))) return;
  KeepFirstReading(i);
  SetTranslation(i, 1, kIfWould);
}

// "what" as a pronoun (что) or a determiner (какой).
void RenderWhat(int i) {
  if (!IsAmbiguous(i) || WordSource(i) != "what") return;
  RuleCursor noun;
  if (!noun.FindNounAfterWord(i)) {
    MoveReadingToFront(i, kWhat);
    return;
  }
  RuleCursor after = noun;
  if (!after.Next()) return;
  std::string_view code = after.code();
  bool question = WordSource(WordCount()) == "?";
  if (code == kCodePlainVerb || (!question && OneOf(code, {kCodeModal, kCodeBe}))) {
    Variant* v = KeepOne(i);
    if (v == nullptr) return;
    v->code = GrammarCode(kCodeNone);
    v->ending_class.Clear();
    SetTranslation(i, 1, kWhat);
    return;
  }
  RuleCursor next;
  if (!next.FindNounAfterWord(noun.word)) return;
  if (next.Next() && next.code() == kCodePlainVerb) KeepCode(i, kCodeAdjective);
}

// The object pronoun as the subject of the Russian clause.
void ObjectPronounAsSubject(int o) {
  std::string_view source = WordSource(o);
  std::string_view text = source == "him" ? kHe : source == "her" ? kShe : source == "them" ? kThey : "";
  if (text.empty()) return;
  Variant* v = KeepOne(o);
  if (v == nullptr) return;
  v->ending_class.Clear();
  SetTranslation(o, 1, text);
}

enum class Family { kNone, kWant, kPerceive, kStop };

Family FamilyOf(std::string_view source) {
  if (OneOf(source, {"want", "wants", "wanted", "wish", "wishes", "wished"})) return Family::kWant;
  if (OneOf(source, {"see", "saw", "sees", "hear", "heard", "hears", "notice", "noticed", "notices"})) {
    return Family::kPerceive;
  }
  if (OneOf(source, {"stopped", "gave up", "stop", "give up", "stops", "gives up"})) return Family::kStop;
  return Family::kNone;
}

// "I want him to go": хочу, чтобы он пошёл.
void WantObjectToVerb(int h, int o, int n, bool negated) {
  ObjectPronounAsSubject(o);
  Variant* to = KeepOne(n + 1);
  if (to == nullptr) return;
  to->code = GrammarCode(kCodeSubordinator3);
  SetTranslation(n + 1, 1, kSoThat);
  MoveWord(h + 1, n + 1);
  int verb = n + 2;
  if (ReadingsHaveMarks("0", "3", verb, 1)) KeepVariantMarkAt(verb, 1, negated ? "0" : "3");
  for (Reading* r = Words().MutableWord(verb).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    Mark& m = r->variant(1).mark;
    if (m.view() == "0") {
      m = "2";
    } else if (m.view() == "3") {
      m = "4";
    }
  }
  bool refused = true;
  InsertComma(h + 1, refused);
}

// "I wish he came": я бы хотел, чтобы он пришёл.
void WishClause(int h, const RuleCursor& object) {
  if (!PastVerbFollows(object)) return;
  bool refused = true;
  InsertComma(h, refused);
  if (!refused) {
    SetTranslation(h, 1, kWould);
    WriteFirstCode(h, kCodeAdverb);
    StopBeingComma(h);
    Variant* wish = KeepOne(h + 1);
    if (wish != nullptr) {
      wish->code = GrammarCode(kCodePlainVerb);
      wish->mark = "2";
      wish->ending_class = kWantEndingClass;
      SetTranslation(h + 1, 1, kWantStem);
    }
  }
  InsertComma(h + 2, refused);
  if (refused) return;
  InsertComma(h + 3, refused);
  if (refused) return;
  SetTranslation(h + 3, 1, kSoThat);
  WriteFirstCode(h + 3, kCodeSubordinator3);
  StopBeingComma(h + 3);
}

// "I saw him coming": видел, что он идёт.
void PerceivedAction(int h, int o, int n) {
  const Variant& first = Words().FirstReading(n + 1).ReadVariant(1);
  if (first.code.view() != kCodeParticiple || first.mark.view() != "i") return;
  for (Reading* r = Words().MutableWord(n + 1).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    r->variant(1).code = GrammarCode(kCodePlainVerb);
    r->variant(1).mark = "0";
    r->source.PushBack('s');
  }
  ObjectPronounAsSubject(o);
  bool refused = true;
  InsertComma(h + 1, refused);
  if (refused) return;
  // The comma stays a word of its own and "что" takes a second inserted
  // word: a word whose text begins with a comma would be written after a
  // blank ("видел , что"). Only when the sentence is full does the one
  // word carry both.
  int that_word = h + 1;
  std::string_view text = kCommaThat;
  InsertComma(h + 2, refused);
  if (!refused) {
    that_word = h + 2;
    text = kWhat;
  }
  SetTranslation(that_word, 1, text);
  WriteFirstCode(that_word, kCodeSubordinator2);
  StopBeingComma(that_word);
}

// "stopped talking": the -ing word is the infinitive; "stopped to rest":
// "to" is чтобы.
void StopComplement(int h) {
  int count = WordCount();
  if (h >= count) return;
  int g = h + 1;
  const Variant& first = Words().FirstReading(g).ReadVariant(1);
  bool covers = Covers(g, kCodeNoun, kCodeParticiple) ||
                Covers(g, kCodeVerbDerived, kCodeParticiple, kCodeNoun);
  bool gerund = (first.code.view() == kCodeParticiple && first.mark.view() == "i") ||
                (IsAmbiguous(g) && WordSource(g).ends_with("ing") && covers);
  if (gerund) {
    if (covers) KeepCode(g, kCodeParticiple);
    for (Reading* r = Words().MutableWord(g).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() < 1) continue;
      Variant& v = r->variant(1);
      v.code = GrammarCode(kCodePlainVerb);
      v.mark = "0";
      v.form_pair(1) = FormPair{'0', '0'};
    }
    return;
  }
  if (h < count - 2 && WordSource(g) == "to" && WordCode(h + 2) == kCodePlainVerb) {
    Variant* to = KeepOne(g);
    if (to == nullptr) return;
    to->code = GrammarCode(kCodeSubordinator1);
    SetTranslation(g, 1, kSoThat);
  }
}

// "to" and a verb after a passive of needing or using ("Authentication is
// required to set the clock", "The tool is used to build packages") says
// what for: чтобы and the infinitive, the perfective where the verb has one
// (требуется, чтобы установить часы).
void PurposeAfterPassive(int h) {
  if (h < 2 || h + 2 > WordCount() - 1 || WordSource(h + 1) != "to") return;
  if (!OneOf(WordSource(h), {"required", "needed", "used"})) return;
  if (!OneOf(WordCode(h), {kCodeReflexiveVerb, kCodeShortAdjective})) return;
  // A person required to do something must do it ("He is required to
  // wait"): that is no purpose.
  int subject = h - 1;
  while (subject > 1 && OneOf(WordCode(subject), {kCodeBe, kCodeAdverb, kCodeNone})) --subject;
  if (WordCode(subject) != kCodeNoun || Words().FirstReading(subject).class_mark.view() == "o" ||
      OneOf(WordSource(subject), {"i", "you", "he", "she", "we", "they", "who"})) {
    return;
  }
  const int verb = h + 2;
  if (WordCode(verb) != kCodePlainVerb) return;
  Variant* to = KeepOne(h + 1);
  if (to == nullptr) return;
  to->code = GrammarCode(kCodeSubordinator1);
  SetTranslation(h + 1, 1, kSoThat);
  bool perfective = false;
  for (const Reading* r = Words().Word(verb).first; r != nullptr; r = r->next) {
    perfective = perfective || r->ReadVariant(1).mark.view() == "3";
  }
  if (perfective) {
    DeleteReadingsIf(verb, [](const Reading& r) {
      return r.ReadVariant(1).code == kCodePlainVerb && r.ReadVariant(1).mark.view() == "0";
    });
  }
}

// A noun and the verb after it.
void NounThenVerb(int i, int v) {
  if (Words().FirstReading(i).ReadVariant(v).code.view() != kCodeNoun) return;
  RuleCursor c{i, v};
  bool moved = c.Next();
  int h = c.word;
  if (!moved || !OneOf(c.code(), {kCodePlainVerb, kCodeModal})) {
    if (moved && c.code() == kCodeDo && WordSource(h).ends_with(" not") &&
        WordCode(h + 1) == kCodePlainVerb && WordSource(h + 2) == "anything") {
      SetTranslation(h, 1, kNothingNot);
      int anything = h + 2;
      KeepFirstReading(anything);
      Reading* r = Words().MutableWord(anything).first;
      for (int k = 1; r != nullptr && k <= r->variants_allocated(); ++k) {
        r->variant(k).translation = k == 1 ? "*" : "";
        r->variant(k).code = GrammarCode(kCodeNone);
      }
    }
    return;
  }
  Family family = FamilyOf(WordSource(h));
  if (family == Family::kNone) return;
  if (family == Family::kStop) {
    StopComplement(h);
    return;
  }
  RuleCursor object;
  if (!object.FindNounAfterWord(h)) return;
  int o = object.word;
  int n = o;
  bool negated = false;
  if (WordSource(n + 1) == "not") {
    negated = true;
    ++n;
  }
  int count = WordCount();
  if (family == Family::kWant) {
    if (n < count - 2 && WordSource(n + 1) == "to" && WordCode(n + 2) == kCodePlainVerb) {
      WantObjectToVerb(h, o, n, negated);
    } else if (WordBase(h) == "wish") {
      WishClause(h, object);
    }
    return;
  }
  if (n < count) PerceivedAction(h, o, n);
}

}  // namespace

void RenderVerbComplements() {
  // The count is read afresh: the rules insert commas and move words.
  for (int i = 1; i <= WordCount() - 1; ++i) {
    int variants = Words().FirstReading(i).variants_used;
    if (variants < 1) variants = 1;
    for (int v = 1; v <= variants; ++v) {
      ClosingApostrophe(i, v);
      // The rules of the whole word run once per word: run again for a
      // later variant they would write a second future or comma.
      if (v == 1) {
        i = ReportedFuture(i);
        UnrealCondition(i);
        RenderWhat(i);
        PurposeAfterPassive(i);
      }
      NounThenVerb(i, v);
      if (v == 1) ApplyCopulaRules(i);
    }
  }
}

}  // namespace vesk
