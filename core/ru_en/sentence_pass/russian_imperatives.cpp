#include "core/ru_en/sentence_pass/russian_imperatives.h"

#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/word_table.h"
#include "core/ru_en/english_text/rendering_fields.h"

namespace vesk {

namespace {

constexpr std::string_view kAnd = "и"_cp1251;
constexpr std::string_view kWhich = "котор"_cp1251;

bool IsPunctuationCode(std::string_view code) {
  return code == kCodeComma || code == kCodePunctuation || code == kCodeSentenceEnd;
}

// Words an instruction may open with: adverbs, particles (не,
// пожалуйста) and the commas that set them off.
bool PassedBeforeVerb(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeAdverb || code == kCodeNone || code == kCodeComma || code == kCodePunctuation;
}

// A reading of a verb whose ending may be the second person plural or the
// imperative.
bool ReadsAsImperative(const Reading& r) {
  if (r.variants_used < 1 || r.variants_allocated() < 1) return false;
  const Variant& v = r.ReadVariant(1);
  std::string_view code = v.code.view();
  if (code != kCodePlainVerb && code != kCodeReflexiveVerb) return false;
  for (int k = 1; k <= v.form_count && k <= Variant::kFormPairs; ++k) {
    FormPair p = v.form_pair(k);
    if (p.form == '2' && (p.number == '2' || p.number == '7')) return true;
  }
  return false;
}

bool HasImperativeReading(int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (ReadsAsImperative(*r)) return true;
  }
  return false;
}

void MakeImperative(int slot) {
  DeleteReadingsWhere(slot, [](const Reading& r) { return !ReadsAsImperative(r); });
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    if (!ReadsAsImperative(*r)) continue;
    Variant& v = r->variant(1);
    v.form_pairs[0] = FormPair{'2', '7'};
    if (v.form_count < 1) v.form_count = 1;
  }
}

// Whether a clause of its own opens at `k`, the word after a comma: a
// conjunction or a relative word, after at most one preposition or adverb
// (если, но, даже когда, в котором).
bool OpensSubordinateClause(int k) {
  for (int j = k; j <= k + 1 && j <= WordCount(); ++j) {
    std::string_view code = CodeOf(j);
    if (code == kCodeConjunction || code == kCodeSubordinator1 || code == kCodeSubordinator2 ||
        code == kCodeSubordinator3 || StemOf(j) == kWhich) {
      return true;
    }
    if (code != kCodeAdverb && code != kCodePreposition) return false;
  }
  return false;
}

bool IsQuestion() {
  int n = WordCount();
  return n >= 1 && CodeOf(n) == kCodeSentenceEnd && TextOf(n) == "?";
}

}  // namespace

void ReadSentenceImperatives() {
  int n = WordCount();
  if (n < 1 || IsQuestion()) return;
  int k = 1;
  while (k <= n && PassedBeforeVerb(k)) ++k;
  if (k > n || !HasImperativeReading(k)) return;
  MakeImperative(k);
  // The verbs joined to it: Откройте файл и сохраните его.
  for (int j = k + 1; j <= n; ++j) {
    if (CodeOf(j) != kCodeConjunction && StemOf(j) != kAnd && CodeOf(j) != kCodeComma) continue;
    int verb = j + 1;
    while (verb <= n && (CodeOf(verb) == kCodeAdverb || CodeOf(verb) == kCodeNone)) ++verb;
    if (verb <= n && HasImperativeReading(verb)) MakeImperative(verb);
  }
}

bool InfinitiveIsInstruction(int slot) {
  int n = WordCount();
  if (slot < 1 || slot > n) return false;
  int first = 1;
  while (first < slot && PassedBeforeVerb(first)) ++first;
  if (first < slot) {
    // An infinitive joined by a conjunction or a comma to the one that
    // opens an instruction (Установить или удалить пакет) is one too.
    bool joined = CodeOf(slot - 1) == kCodeConjunction || CodeOf(slot - 1) == kCodeComma;
    return joined && IsVerbClass(CodeOf(first)) && PairIs(FirstPairOf(first), '0', '0') &&
           InfinitiveIsInstruction(first);
  }
  for (int k = 1; k <= n; ++k) {
    if (k == slot) continue;
    std::string_view code = CodeOf(k);
    // The predicate of a clause of its own after the infinitive's (Удалить
    // файл, если он пуст; a remark in brackets) is not the infinitive's.
    if (k > slot && ((code == kCodeComma && OpensSubordinateClause(k + 1)) || TextOf(k) == "(")) break;
    if (code == kCodeShortAdjective || code == kCodeModal || code == kCodeBe) return false;
    if (IsVerbClass(code) && !PairIs(FirstPairOf(k), '0', '0')) return false;
    // A predicative adverb (вредно, нужно, можно) or a dash: the
    // infinitive is the subject.
    if (code == kCodeAdverb && EndingClassOf(k) == "07") return false;
    std::string_view text = TextOf(k);
    if (text == "-" || text == "can" || text == "cannot" || text == "must" || text == "need") return false;
    if (IsPunctuationCode(code) && k < n && (text == "-" || text == ":")) return false;
  }
  return true;
}

}  // namespace vesk
