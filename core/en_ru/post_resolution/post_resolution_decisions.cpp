/*
 * Settles a word that still has several readings by deleting those its neighbours rule out.
 * ApplyNounVerbDecisions runs the rules in sequence on the shared word table, and later rules test
 * the readings still left, so an early deletion can switch a later rule off. A decision for word i
 * may also delete readings of word i + 1 or i - 1, which changes what the sweep finds there. The
 * function-word rules come last, for words that do not qualify for subject agreement.
 */
#include "core/en_ru/post_resolution/post_resolution_decisions.h"

#include <string_view>

#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kApproximately = "приблизительно"_cp1251;
constexpr std::string_view kStartingFrom = "начиная с"_cp1251;

// The code of the last variant in use of a reading.
std::string_view LastCode(const Reading& r) { return r.ReadVariant(LastUsedVariant(r)).code.view(); }

// "do" before a noun group is not the auxiliary.
void DoBeforeNounGroup(int i) {
  if (Covers(i, kCodePlainVerb, kCodeDo) && NounGroupFollows(i)) DropCode(i, kCodeDo);
}

// The readings of a verb that take an object stay when an object follows,
// the others when none does.
void VerbWithOrWithoutObject(int i) {
  bool object_follows = NounGroupFollows(i) || WordSource(i + 1) == "a lot of";
  auto takes_object = [](const Reading& r) {
    if (LastCode(r) == kCodePreposition) return true;
    // The second kind of object reading is a participle followed by a variant without a code. The
    // count is tested first so that variant 2 is one in use.
    return r.variants_used > 1 && r.ReadVariant(1).code.view() == kCodeParticiple &&
           r.ReadVariant(2).code.view() == kCodeNone;
  };
  Reading* r = Words().MutableWord(i).first;
  while (r != nullptr) {
    // In "he turns the light" an object follows, so the reading with the preposition stays and the
    // one-variant reading goes; "he turns." gives the reverse. The loop advances r only past a
    // kept reading and relies on DeleteReading to move it after a deletion.
    if (takes_object(*r) != object_follows) {
      DeleteReading(i, r);
    } else {
      r = r->next;
    }
  }
}

// Word i is a verb word only.
bool IsVerbWord(int i) {
  std::string_view code = WordCode(i);
  return (code == kCodePlainVerb || code == kCodeBuiltVerbForm) && OnlyVerbReadings(i);
}

// Some verb readings end with their object's preposition and some do not.
bool VerbReadingsDifferInObject(int i) {
  // Both kinds must be present before the object test runs. With one kind alone the test could
  // reject every reading and would choose nothing.
  bool with_preposition = false;
  bool without = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    std::string_view first = r->ReadVariant(1).code.view();
    if (first != kCodePlainVerb && first != kCodeBuiltVerbForm) continue;
    (LastCode(*r) == kCodePreposition ? with_preposition : without) = true;
  }
  return with_preposition && without;
}

// Whether word i opens a noun group, judged by the word before it.
bool OpensNounGroup(int i) {
  if (BoundaryPrecedes(i)) return true;
  if (i <= 1) return false;
  const Reading& before = Words().FirstReading(i - 1);
  int last = LastUsedVariant(before);
  std::string_view code = before.ReadVariant(last).code.view();
  // Unless the word before is a settled noun, it must be an adjective or "no" that itself stands
  // right after a boundary.
  if (code != kCodeNoun || !ReadingsAgree(i - 1)) {
    return (code == kCodeAdjective || WordSource(i - 1) == "no") && BoundaryPrecedes(i - 1);
  }
  RuleCursor c{i - 1, last};
  return c.Prev() && c.code() == kCodeAdjective;
}

// A boundary right after word i makes it the noun; a boundary one ambiguous word later makes it
// the adjective and that word the noun. So "white." keeps белизн, while "white work." keeps бел
// for "white" and работ for "work".
void NounOrAdjectiveAtBoundary(int i) {
  int n = i + 1;
  int count = WordCount();
  bool a = false;
  bool b = false;
  bool c3 = false;
  if (i < count - 1) {
    a = Covers(n, kCodePlainVerb, kCodeNoun);
    b = Covers(n, kCodeNoun, kCodeAdjective) && NoAmbiguousAdjective(n);
    c3 = Covers(n, kCodeAdjective, kCodeNoun, kCodePlainVerb);
  }
  bool f = BoundaryFollows(i);
  if (!f && !((a || b || c3) && BoundaryFollows(i + 1))) return;
  // Decided before the noun-group test, by the mark of the next word's verb readings. With a blank
  // mark, as in "this works", "this" stays a noun and the next word a verb; otherwise they become
  // adjective and noun.
  if (WordSource(i) == "this" && a) {
    bool blank_verb = false;
    for (const Reading* r = Words().Word(n).first; r != nullptr; r = r->next) {
      const Variant& v = r->ReadVariant(1);
      if (v.code.view() == kCodePlainVerb && v.mark.view() == " ") blank_verb = true;
    }
    if (blank_verb) {
      DropCode(i, kCodeAdjective);
      DropCode(n, kCodeNoun);
    } else {
      DropCode(i, kCodeNoun);
      DropCode(n, kCodePlainVerb);
    }
    return;
  }
  if (!OpensNounGroup(i)) return;
  if (f) {
    DropCode(i, kCodeAdjective);
    return;
  }
  DropCode(i, kCodeNoun);
  if (b) {
    DropCode(n, kCodeAdjective);
  } else if (a) {
    DropCode(n, kCodePlainVerb);
  } else {
    DropCode(n, kCodeAdjective);
    DropCode(n, kCodePlainVerb);
  }
}

bool NounOrAdjective(int i) {
  return Covers(i, kCodeNoun, kCodeAdjective) && NoAmbiguousAdjective(i);
}

// A noun/adjective word between a preposition and a boundary is the noun.
bool PrepositionNounBoundary(int i) {
  int count = WordCount();
  if (i <= 1) return false;
  if (!Covers(i, kCodeNoun, kCodeParticiple) && !NounOrAdjective(i)) return false;
  if (WordCode(i - 1) != kCodePreposition) return false;
  std::string_view next = WordCode(i + 1);
  // "each" counts as a boundary only as the last word before the closing mark: for i = 2 the count
  // must be 4.
  bool boundary = OneOf(next, {kCodePreposition, kCodeSubordinator2, kCodeConjunction}) ||
                  IsVerbCode(next) || (WordSource(i + 1) == "each" && count == i + 2) ||
                  count == i + 1;
  if (!boundary) return false;
  // The class is the first character of a code: '2' removes adjectives (22), '3' nouns (33), '4'
  // verbs (4а).
  DropReadingsWithClass(i, '2');
  return true;
}

// In "light green walls" the settled adjective "green" makes "light" an adjective too, so its noun
// reading goes.
void AdjectiveAfterClauseStart(int i) {
  if (i >= WordCount() - 1) return;
  if (!NounOrAdjective(i) || !BoundaryPrecedes(i)) return;
  if (WordCode(i + 1) != kCodeAdjective || !ReadingsAgree(i + 1)) return;
  DropCode(i, kCodeNoun);
}

// A noun/verb word after its subject: the subject's number and person
// decide which class goes.
void SubjectAgreement(int i) {
  // The count includes the closing mark, so 2 means a single word, which has no subject to agree
  // with.
  if (WordCount() == 2) {
    DropReadingsWithClass(i, '4');
    return;
  }
  RuleCursor c{i, 1};
  bool moved = c.Prev();
  while (moved && OneOf(c.code(), {kCodeNone, kCodeAdverb})) moved = c.Prev();
  bool noun = moved && c.code() == kCodeNoun;
  int j = c.word;
  std::string_view m = c.mark();
  bool s = WordSource(i).ends_with("s");
  bool possessive = WordSource(j).ends_with("'s");
  uint8_t drop = 0;
  // The branches are tried in order, and marks compare as text. "they runs" (mark 2) loses the
  // verb here; "dog runs" (mark 3, class "o") falls to the next branch and loses the noun. An
  // inanimate singular before an "-s" word matches no branch, so both classes stay.
  if (noun && s && ReadingsAgree(j) && (m == "2" || m > "5")) {
    drop = '4';
  } else if (noun && !possessive && !(s && m == "2") && (!(m < "5") || ClassMarkIs(j, "o"))) {
    drop = '3';
  } else if (noun && possessive) {
    if (Covers(i, kCodeAdverb, kCodeNoun, kCodePlainVerb)) DropCode(i, kCodeAdverb);
    drop = '4';
  } else if (noun && OneOf(m, {"1", "3", "4"}) && !s) {
    drop = '4';
  }
  if (drop == 0) return;
  DropReadingsWithClass(i, drop);
  // With word i now the noun, a noun/adjective word before it becomes its adjective.
  if (drop == '4' && i > 1 && NounOrAdjective(i - 1)) DropCode(i - 1, kCodeNoun);
}

// "before": the conjunction before an animate noun or before a noun and its
// verb (a clause); otherwise the preposition.
void RenderBefore(int i) {
  RuleCursor c{i + 1, 1};
  bool noun = false;
  bool animate = false;
  bool verb_after_noun = false;
  const std::string_view items[] = {kCodeArticle, kCodeAdverb, kCodeAdjective, kCodeNoun, "4"};
  // Each item is tried once, in this order, and the cursor moves only on a match. For "before the
  // rain stopped" it passes the article, the noun and then the verb, so the conjunction stays. "4"
  // stands for any verb code.
  for (std::string_view item : items) {
    bool matches = item == "4" ? IsVerbCode(c.code()) : c.code() == item;
    if (!matches) continue;
    if (item == kCodeNoun) {
      noun = true;
      animate = ClassMarkIs(c.word, "o");
    } else if (item == "4" && noun) {
      verb_after_noun = true;
    }
    if (!c.Next()) break;
  }
  if ((noun && animate) || verb_after_noun) {
    DropCode(i, kCodePreposition);
  } else {
    DropCode(i, kCodeSubordinator2);
  }
}

// Passes articles, adverbs and adjectives from word i+1. Returns false at
// the end of the sentence.
bool PassNounModifiers(int i, RuleCursor& c) {
  c = RuleCursor{i + 1, 1};
  return c.SkipForward({kCodeArticle, kCodeAdverb, kCodeAdjective});
}

// Rewrites the first variant of the one reading kept, whatever its class was: "some" read as an
// adjective becomes the adverb. An empty mark leaves the old mark in place.
void KeepOnlyAs(int i, std::string_view code, std::string_view mark, std::string_view text) {
  KeepFirstReading(i);
  Reading* r = Words().MutableWord(i).first;
  if (r == nullptr || r->variants_allocated() < 1) return;
  Variant& v = r->variant(1);
  v.code = GrammarCode(code);
  if (!mark.empty()) v.mark = Mark(mark);
  // Through the word's case pattern, so that a sentence that opens with
  // "Some 20 ..." or "Since 1990 ..." keeps its capital.
  SetTranslation(i, 1, text);
}

}  // namespace

void ApplyFunctionWordRules(int i) {
  int count = WordCount();
  // At count - 1 only the closing mark follows, and these rules need a real word there.
  if (i >= count - 1) return;
  std::string_view source = WordSource(i);
  if (source == "before") {
    RenderBefore(i);
  } else if (source == "by") {
    RuleCursor c;
    if (PassNounModifiers(i, c) && c.code() == kCodeNoun) {
      KeepFirstVariantMark(i, ClassMarkIs(c.word, "o") ? "2" : "5");
    }
  } else if (source == "some" && WordCode(i + 1) == kCodeNumeral) {
    KeepOnlyAs(i, kCodeAdverb, "", kApproximately);
  } else if (source == "since" && WordCode(i + 1) == kCodeNumeral) {
    KeepOnlyAs(i, kCodePreposition, "2", kStartingFrom);
  } else if (source == "about" && Covers(i, kCodePreposition, kCodeAdverb)) {
    RuleCursor c;
    if (!PassNounModifiers(i, c)) return;
    // An amount is a numeral or a noun of class "d": "about five dollars" drops the preposition
    // and keeps около, "about the book" drops the adverb and keeps о.
    bool amount = (c.code() == kCodeNoun && ClassMarkIs(c.word, "d")) || c.code() == kCodeNumeral;
    DropReadingsWithClass(i, amount ? '1' : '6');
  }
}

void ApplyNounVerbDecisions(int i) {
  if (!IsAmbiguous(i)) return;
  DoBeforeNounGroup(i);
  if (IsVerbWord(i)) {
    if (VerbReadingsDifferInObject(i)) VerbWithOrWithoutObject(i);
  } else if (NounOrAdjective(i)) {
    NounOrAdjectiveAtBoundary(i);
  }
  // The clause-start rule runs only if the preposition rule has not already chosen the noun.
  if (!PrepositionNounBoundary(i)) AdjectiveAfterClauseStart(i);
  if (Covers(i, kCodeNoun, kCodePlainVerb) || Covers(i, kCodeAdverb, kCodeNoun, kCodePlainVerb)) {
    SubjectAgreement(i);
  } else {
    ApplyFunctionWordRules(i);
  }
}

}  // namespace vesk
