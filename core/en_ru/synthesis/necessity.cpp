#include "core/en_ru/synthesis/necessity.h"

#include <string>
#include <string_view>

#include "core/en_ru/auxiliary_verbs/aux_verb_renderers.h"
#include "core/en_ru/synthesis/russian_verb_forms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kNuzhda = "нужда"_cp1251;
// The extra code the negation pass reads as "already handled".
constexpr std::string_view kHandledNegation = "+";

std::string_view CodeOf(int k) { return Words().FirstReading(k).ReadVariant(1).code.view(); }

// The dative of a subject pronoun; empty for any other word.
std::string_view DativePronoun(std::string_view s) {
  if (s == "i") return "мне"_cp1251;
  if (s == "you") return "вам"_cp1251;
  if (s == "he") return "ему"_cp1251;
  if (s == "she") return "ей"_cp1251;
  if (s == "we") return "нам"_cp1251;
  if (s == "they") return "им"_cp1251;
  return {};
}

// Whether slot k opens a clause: the sentence's first word, or a word
// after a comma or a conjunction.
bool OpensClause(int k) {
  if (k == 1) return true;
  std::string_view before = CodeOf(k - 1);
  return before == kCodeComma || before == kCodeConjunction || before == kCodeSubordinator1 ||
         before == kCodeSubordinator2 || before == kCodeSubordinator3;
}

// The noun of the thing needed: past articles, adjectives and numerals
// right after the verb; 0 when the verb has no such object. A word of
// quantity or a numeral before it is noted in `counted`.
int ThingAfter(int h, bool& counted) {
  counted = false;
  for (int w = h + 1; w < WordCount(); ++w) {
    std::string_view code = CodeOf(w);
    if (code == kCodeNoun) {
      // A pronoun object keeps нуждаться в (я нуждаюсь в нём).
      const WordKey object = FirstReadingKey(w);
      if (OneOf(object.view(), {"it", "them", "him", "her", "me", "us", "you", "this", "that"})) {
        return 0;
      }
      return w;
    }
    const WordKey source = FirstReadingKey(w);
    if (code == kCodeAdverb) {
      std::string word(VariantText(w, 1, Words().FirstReading(w)).view());
      if (!IsQuantityWord(word)) return 0;
      counted = true;
      continue;
    }
    if (code == kCodeNumeral || OneOf(source.view(), {"two", "three", "four"})) {
      counted = counted || source.view() != "one";
      continue;
    }
    if (code != kCodeArticle && code != kCodeAdjective) return 0;
  }
  return 0;
}

void MakeFixedWord(int k, std::string_view code, std::string_view text) {
  KeepFirstReading(k);
  Reading& r = *Words().MutableWord(k).first;
  if (r.variants_allocated() < 1) r.AllocateVariants(1);
  r.variants_used = 1;
  Variant& v = r.variant(1);
  v.code = GrammarCode(code);
  v.ending_class = ShortString<2>();
  SetTranslation(k, 1, text);
}

// нужен agreeing with a thing of gender-number mark `mark`, with the past's
// был after it.
std::string NeededForm(std::string_view mark, bool past) {
  if (mark == "2") return past ? "нужны были"_cp1251 : "нужны"_cp1251;
  if (mark == "3") return past ? "нужна была"_cp1251 : "нужна"_cp1251;
  if (mark == "4") return past ? "нужно было"_cp1251 : "нужно"_cp1251;
  return past ? "нужен был"_cp1251 : "нужен"_cp1251;
}

}  // namespace

void RenderNecessity() {
  for (int h = 2; h + 1 < WordCount(); ++h) {
    if (!FirstKeyMayBeginWith(h, "n")) continue;
    const WordKey key = FirstReadingKey(h);
    if (!OneOf(key.view(), {"need", "needs", "needed"})) continue;
    const Variant& v1 = Words().FirstReading(h).ReadVariant(1);
    if (v1.code != kCodeReflexiveVerb || !v1.translation.view().starts_with(kNuzhda)) continue;
    // A negated "need" (don't need): не before нужен.
    int negation = 0;
    const WordKey before = FirstReadingKey(h - 1);
    if (OneOf(before.view(), {"don't", "doesn't", "didn't", "do not", "does not", "did not"})) {
      negation = h - 1;
    }
    int person = negation != 0 ? h - 2 : h - 1;
    if (person < 1) continue;
    std::string_view pronoun = DativePronoun(FirstReadingKey(person).view());
    if (pronoun.empty() || !OpensClause(person)) continue;
    bool past = key == "needed" || (negation != 0 && before.view().starts_with("did"));
    std::string text;
    // нужно before an infinitive is a predicate adverb, which "to" completes.
    std::string_view code = kCodeAdverb;
    if (FirstReadingKey(h + 1) == "to") {
      text = past ? "нужно было"_cp1251 : "нужно"_cp1251;
    } else {
      code = kCodeVerbDerived;
      bool counted = false;
      int thing = ThingAfter(h, counted);
      if (thing == 0) continue;
      std::string_view mark = Words().FirstReading(thing).ReadVariant(1).mark.view();
      text = NeededForm(counted ? "4" : mark, past);
    }
    MakeFixedWord(h, code, text);
    MakeFixedWord(person, kCodeAdverb, pronoun);
    if (negation != 0) {
      MakeFixedWord(negation, kCodeAdverb, "не"_cp1251);
      Words().MutableWord(negation).first->extra_code = ShortString<2>(kHandledNegation);
    }
  }
}

void RenderFailureOfAPerson() {
  constexpr std::string_view kManaged = "удалось"_cp1251;
  for (int h = 2; h <= WordCount(); ++h) {
    const WordKey key = FirstReadingKey(h);
    if (!OneOf(key.view(), {"could not", "failed to"})) continue;
    const Reading& r = Words().FirstReading(h);
    bool managed = false;
    for (int v = 1; v <= r.variants_used && v <= r.variants_allocated(); ++v) {
      managed = managed || r.variant(v).translation.view() == kManaged;
    }
    // A passive's subject is what the act is done to (The file could not
    // be read).
    if (!managed || (h < WordCount() && (OneOf(CodeOf(h + 1), {kCodeShortAdjective, kCodeParticiple}) ||
                                         WrittenAsParticiple(h + 1)))) {
      continue;
    }
    const int person = h - 1;
    std::string_view pronoun = DativePronoun(FirstReadingKey(person).view());
    if (!pronoun.empty() && OpensClause(person)) {
      MakeFixedWord(person, kCodeAdverb, pronoun);
      continue;
    }
    // A noun group led by its article: the article, which writes nothing,
    // governs the dative ("The program could not ...": Программе не
    // удалось ...).
    int start = person;
    while (start > 1 && (CodeOf(start) == kCodeNoun || CodeOf(start) == kCodeAdjective)) --start;
    if (CodeOf(person) != kCodeNoun || CodeOf(start) != kCodeArticle || !OpensClause(start)) continue;
    MakeFixedWord(start, kCodePreposition, "*");
    Words().MutableWord(start).first->variant(1).mark = Mark("3");
  }
}

void DropPrepositionWithoutObject() {
  for (int k = 1; k < WordCount(); ++k) {
    Reading* r = Words().MutableWord(k).first;
    if (r == nullptr || r->variants_used < 3 || r->variants_allocated() < r->variants_used) continue;
    int n = r->variants_used;
    std::string_view verb = r->variant(1).code.view();
    if (verb != kCodePlainVerb && verb != kCodeReflexiveVerb) continue;
    if (r->variant(n).code.view() != kCodePreposition || r->variant(n).translation.view() != "*") {
      continue;
    }
    Variant& preposition = r->variant(n - 1);
    if (preposition.code.view() != kCodePreposition || preposition.translation.view() == "*") continue;
    int next = k + 1;
    while (next < WordCount() && CodeOf(next) == kCodeAdverb) ++next;
    std::string_view code = next < WordCount() ? CodeOf(next) : std::string_view();
    if (code == kCodeNoun || code == kCodeArticle || code == kCodeAdjective || code == kCodeNumeral) {
      continue;
    }
    preposition.translation = "*";
  }
}

}  // namespace vesk
