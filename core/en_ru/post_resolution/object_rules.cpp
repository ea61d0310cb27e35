#include "core/en_ru/post_resolution/object_rules.h"

#include <string_view>

#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/pre_resolution/gerund_rules.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// A noun/verb word before its object.
void NounOrVerbBeforeObject(int i) {
  int count = WordCount();
  if (i >= count - 1 || !IsAmbiguous(i) || WordSource(i + 1) == ",") return;
  if (!Covers(i, kCodePlainVerb, kCodeNoun)) return;
  if (CapitalsOf(Words().Word(i).case_pattern) == 1 &&
      CapitalsOf(Words().Word(i + 1).case_pattern) == 0) {
    DropReadingsWithClass(i, '4');
    return;
  }
  if (!SomeVerbTakesObject(i)) return;
  if (NounGroupFollows(i)) {
    DropCode(i, kCodeNoun);
    return;
  }
  DropCode(i, kCodePlainVerb);
  if (i > 1 && Covers(i - 1, kCodeNoun, kCodeAdjective) && NoAmbiguousAdjective(i - 1)) {
    DropCode(i - 1, kCodeNoun);
  }
}

// After a noun: "that" is the relative pronoun when a verb agreeing with
// the noun follows, the conjunction when a new subject and its verb follow.
void ThatAfterNoun(int i, const Variant& before) {
  int count = WordCount();
  RuleCursor back{i - 1, 1};
  bool verb_before = false;
  while (back.Prev()) {
    if (HasVerbReading(back.word)) {
      verb_before = true;
      break;
    }
  }
  if (!verb_before) DropCode(i, kCodeSubordinator3);

  RuleCursor c{i + 1, 1};
  if (!c.SkipForward({kCodeAdverb, kCodeNone})) return;
  int j = c.word;
  int v = c.variant;
  if (c.code() == kCodePlainVerb && ReadingsAgree(j)) {
    KeepCode(i, kCodeParticiple);
    return;
  }
  if (!IsAmbiguous(j) || !Covers(j, kCodePlainVerb, kCodeNoun)) return;
  bool j_ends_in_s = WordSource(j).ends_with("s");
  if (j < count - 1 && IsAmbiguous(j + 1) && Covers(j + 1, kCodePlainVerb, kCodeNoun)) {
    bool plural_noun = false;
    for (const Reading* r = Words().Word(j).first; r != nullptr; r = r->next) {
      const Variant& at = r->ReadVariant(v);
      if (at.code.view() == kCodeNoun && at.mark.view() == "2") plural_noun = true;
    }
    if (plural_noun == j_ends_in_s) {
      KeepCode(j, kCodePlainVerb);
      KeepCode(j + 1, kCodeNoun);
      KeepCode(i, kCodeParticiple);
    } else {
      KeepCode(j, kCodeNoun);
      KeepCode(j + 1, kCodePlainVerb);
      KeepCode(i, kCodeSubordinator3);
    }
    return;
  }
  bool agrees = before.mark.view() == "2" ? !j_ends_in_s : j_ends_in_s;
  if (!agrees) return;
  RuleCursor after{j + 1, 1};
  bool verb_after = j + 1 <= count && HasVerbReading(j + 1);
  while (!verb_after && after.Next()) verb_after = HasVerbReading(after.word);
  if (verb_after) return;
  KeepCode(i, kCodeParticiple);
  KeepCode(j, kCodePlainVerb);
}

// "that" as relative pronoun, conjunction or determiner.
void RenderThat(int i) {
  if (!IsAmbiguous(i) || WordSource(i) != "that") return;
  if (WordCount() == i + 2 && WordCode(i + 1) == kCodeNoun) {
    KeepCode(i, kCodeAdjective);
    return;
  }
  if (i <= 1) return;
  const Reading& previous = Words().FirstReading(i - 1);
  // The word before "that" as it ends: a verb's object slot (an invisible
  // "11" after the verb, "said that") is not a preposition, so the variant
  // before it counts. A copy: the rules below delete readings.
  int last = LastUsedVariant(previous);
  const Variant& slot = previous.ReadVariant(last);
  if (last > 1 && slot.code.view() == kCodePreposition && slot.translation.view() == "*") --last;
  Variant before = previous.ReadVariant(last);
  if (before.code.view() == kCodePreposition) {
    DropCode(i, kCodeSubordinator3);
  } else if (before.code.view() == kCodeNoun) {
    ThatAfterNoun(i, before);
  }
}

// Gives variant v of every reading of word i that has a "11" there `mark`.
void MarkObjectSlots(int i, int v, std::string_view mark) {
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= v && r->variant(v).code.view() == kCodePreposition) {
      r->variant(v).mark = Mark(mark);
    }
  }
}

// The case of the verb's object slot at variant v, from the object.
void ObjectSlotCase(int i, int v) {
  const std::initializer_list<std::string_view> kModifiers = {
      kCodeArticle, kCodeAdverb, kCodeNone, kCodeConjunction, kCodeAdjective};
  RuleCursor c{i + 1, 1};
  bool reached = c.SkipForward(kModifiers);
  if (!reached || c.code() != kCodeNoun) {
    MarkObjectSlots(i, v, "4");
    return;
  }
  int e = c.word;
  const Reading& object = Words().FirstReading(e);
  // A personal object pronoun names a person: "gave her the book" (дал ей
  // книгу).
  std::string_view source = object.source.view();
  bool person = source == "him" || source == "her" || source == "them" || source == "me" ||
                source == "us" || source == "you";
  bool animate = (object.class_mark.view() == "o" && object.extra_code.view() != "s") || person;
  if (!animate) {
    MarkObjectSlots(i, v, "4");
    if (v == 2 && WordCode(i) == kCodeParticiple) {
      for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
        if (r->variants_used > 1 && r->variant(2).code.view() == kCodePreposition) {
          r->variant(2).code = GrammarCode(kCodeNone);
        }
      }
    }
    return;
  }
  MarkObjectSlots(i, v, "3");
  // A second, inanimate object after the animate one takes the accusative.
  RuleCursor second{e + 1, 1};
  if (e + 1 > WordCount() || !second.SkipForward(kModifiers)) return;
  if (second.code() == kCodeNoun && !ClassMarkIs(second.word, "o")) {
    InsertPlaceholderWord(e + 1, '4');
  }
}

void ObjectPrepositions(int i) {
  const Reading& first = Words().FirstReading(i);
  int variants = first.variants_used;
  for (int v = 1; v <= variants; ++v) {
    const Reading& now = Words().FirstReading(i);
    const Variant& at = now.ReadVariant(v);
    if (at.code.view() == kCodePreposition && at.mark.view() == "7") ObjectSlotCase(i, v);
  }
}

}  // namespace

bool SomeVerbTakesObject(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).code.view() != kCodePlainVerb || r->variants_used != 2) continue;
    const Variant& slot = r->ReadVariant(2);
    if (slot.code.view() == kCodePreposition && slot.mark >= Mark("2") && slot.mark <= Mark("7")) {
      return true;
    }
  }
  return false;
}

void ApplyObjectRules() {
  // The count is read afresh: an object slot inserted before a second
  // object lengthens the sentence, and the sweep meets it in its place.
  for (int i = 1; i < WordCount(); ++i) {
    NounOrVerbBeforeObject(i);
    RenderThat(i);
    ObjectPrepositions(i);
  }
}

}  // namespace vesk
