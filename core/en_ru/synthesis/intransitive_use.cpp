#include "core/en_ru/synthesis/intransitive_use.h"

#include <string_view>

#include "core/en_ru/auxiliary_verbs/aux_verb_renderers.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

const Reading& FirstOf(int w) { return Words().FirstReading(w); }
const GrammarCode& CodeOf(int w) { return FirstOf(w).ReadVariant(1).code; }

bool EndsClause(const GrammarCode& code) {
  return code == kCodeSentenceEnd || code == kCodeComma || code == kCodeConjunction ||
         code == kCodeSubordinator1 || code == kCodeSubordinator2 || code == kCodeSubordinator3 ||
         code == kCodePunctuation;
}

// Whether a verb reading may take its reflexive: one Russian word (no
// object or particle written with it) with the reflexive attribute.
bool HasReflexive(const Reading& r) {
  if (r.variants_allocated() < 1) return false;
  const Variant& v = r.ReadVariant(1);
  if (v.code != kCodePlainVerb || v.attribute.view() != "r") return false;
  // Past the verb only the marker of the case it governs, which writes
  // nothing ("*").
  for (int k = 2; k <= r.variants_used && k <= r.variants_allocated(); ++k) {
    const Variant& more = r.ReadVariant(k);
    if (more.code != kCodePreposition || more.translation.view() != "*") return false;
  }
  // The English form: " " the third person in -s, "0" and "3" the base
  // form, "1" the -ing form of a progressive, "2" and "4" the past.
  std::string_view m = v.mark.view();
  return OneOf(m, {" ", "0", "1", "2", "3", "4"});
}

// The subject of the verb at `verb`: the last noun of its clause before it
// that no preposition governs (the number of cases rose; how many books did
// you buy). 0 when the clause has none before the verb.
int SubjectBefore(int verb) {
  int start = verb;
  while (start > 1 && !EndsClause(CodeOf(start - 1))) --start;
  bool governed = false;
  int subject = 0;
  for (int w = start; w < verb; ++w) {
    const GrammarCode& code = CodeOf(w);
    if (code == kCodePreposition) {
      governed = true;
    } else if (code == kCodeNoun) {
      if (!governed) subject = w;
    } else if (IsVerbCode(code) && code != kCodeBe && code != kCodeHave && code != kCodeModal &&
               code != kCodeDo) {
      // Another verb of the clause before it: this one is not the clause's
      // own verb (a participle read as a past, a verb of a clause without
      // its "that").
      return 0;
    } else if (code != kCodeArticle && code != kCodeAdjective && code != kCodeNumeral &&
               code != kCodeParticiple) {
      governed = false;
    }
  }
  return subject;
}

// Whether the subject at `w` is a thing: a noun that is not animate and no
// personal or relative pronoun of a person.
bool IsThing(int w) {
  const Reading& r = FirstOf(w);
  if (r.class_mark.view() == "o") return false;
  WordKey key = FirstReadingKey(w);
  // "it" often stands for no thing at all (it took two days, it makes
  // sense).
  if (OneOf(key.view(), {"i", "you", "he", "she", "it", "we", "they", "who", "that", "one", "someone",
                         "somebody", "anyone", "anybody", "everyone", "everybody", "nobody",
                         "no one", "people"})) {
    return false;
  }
  uint8_t mark = r.ReadVariant(1).mark.empty() ? ' ' : r.ReadVariant(1).mark[0];
  return mark >= '1' && mark <= '4';
}

// Whether the verb at `verb` stands without an object: past its adverbs
// comes the end of the clause or a preposition ("to" before a verb is the
// verb's infinitive, its object: started to spread).
bool WithoutObject(int verb) {
  int w = verb + 1;
  while (w <= WordCount() && CodeOf(w) == kCodeAdverb) ++w;
  if (w > WordCount()) return true;
  const GrammarCode& code = CodeOf(w);
  // A clause of "that", "what", "how" after the verb is its object (The
  // report states that ...).
  if (OneOf(FirstReadingKey(w).view(), {"that", "what", "how", "whether", "if", "who", "which"})) {
    return false;
  }
  if (EndsClause(code)) return true;
  if (code != kCodePreposition) return false;
  // The clause's own verb later in it: this one is a participle read as a
  // past (the changes observed in the cells were small).
  for (int k = w + 1; k <= WordCount() && !EndsClause(CodeOf(k)); ++k) {
    if (IsVerbCode(CodeOf(k))) return false;
  }
  if (FirstReadingKey(w) == "to" && w + 1 <= WordCount() && IsVerbCode(CodeOf(w + 1))) return false;
  return true;
}

// Whether the verb at `verb` is a passive or a perfect's participle: a form
// of "be" or "have" before it (past its adverbs), or a modal read as one
// unchanging word, and it is no "-ing" form.
bool AfterAuxiliary(int verb) {
  if (FirstOf(verb).ReadVariant(1).mark.view() == "1") return false;
  int w = verb - 1;
  while (w >= 1 && CodeOf(w) == kCodeAdverb) --w;
  if (w < 1) return false;
  std::string_view base = FirstOf(w).base.view();
  // "could not be opened" read as не удалось открыть.
  return base == "be" || CodeOf(w) == kCodeBe || CodeOf(w) == kCodeBeen || UnchangingModal(w);
}

}  // namespace

void RenderIntransitiveUse() {
  for (int i = 2; i < WordCount(); ++i) {
    if (!HasReflexive(FirstOf(i))) continue;
    if (AfterAuxiliary(i) || !WithoutObject(i)) continue;
    int subject = SubjectBefore(i);
    if (subject == 0 || !IsThing(subject)) continue;
    for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
      if (HasReflexive(*r)) r->variant(1).code = GrammarCode(kCodeReflexiveVerb);
    }
  }
}

}  // namespace vesk
