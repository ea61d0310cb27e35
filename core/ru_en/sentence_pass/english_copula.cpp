#include "core/ru_en/sentence_pass/english_copula.h"

#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/reading_list.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"

namespace vesk {

namespace {

struct Subject {
  std::string_view russian;
  std::string_view copula;
};

// The nominative pronouns and the copula each takes.
constexpr Subject kSubjects[] = {
    {"я"_cp1251, "am"},   {"ты"_cp1251, "are"}, {"он"_cp1251, "is"},  {"она"_cp1251, "is"},
    {"оно"_cp1251, "is"}, {"мы"_cp1251, "are"}, {"вы"_cp1251, "are"}, {"они"_cp1251, "are"},
    {"это"_cp1251, "is"}};

bool Hidden(int slot) { return TextOf(slot) == "*" || TextOf(slot).empty(); }

bool HasLetter(std::string_view text) {
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

bool EndsClause(int slot) {
  // A word no dictionary knows ends nothing: it may be the clause's verb.
  if (Words().FirstReading(slot).span <= 0) return false;
  std::string_view text = TextOf(slot);
  std::string_view code = CodeOf(slot);
  return text == "," || text == "-" || text == ";" || text == ":" || code == kCodeSubordinator1 ||
         code == kCodeSubordinator2 || code == kCodeSubordinator3 || code == kCodeConjunction ||
         code == kCodeComma || (!HasLetter(text) && !Hidden(slot) && code != kCodeNumeral);
}

bool IsAuxiliary(std::string_view text) {
  std::string_view word = text.substr(0, text.find(' '));
  static constexpr std::string_view kWords[] = {"am",   "is",    "are",   "was",    "were", "will", "would",
                                                "can",  "could", "must",  "should", "may",  "might", "shall",
                                                "do",   "does",  "did",   "have",   "has",  "had",  "cannot",
                                                "Am",   "Is",    "Are",   "Was",    "Were", "Will", "Can"};
  for (std::string_view w : kWords) {
    if (word == w) return true;
  }
  return false;
}

// The pronoun's Russian word as written: a personal pronoun is found as
// written, so its stem is the word; это is stem эт with ending о.
std::string RussianWord(int slot) {
  const Variant& v = FirstVariantOf(slot);
  return std::string(v.translation.view()) + std::string(v.ending.view());
}

bool IsModifier(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeAdjective || code == kCodeParticiple || code == kCodeNumeral;
}

// A noun group in the nominative and an adjective that ends the clause (дом
// большой, эти книги новые): "is" or "are" before the adjective.
void CopulaBeforeAdjective(int start, int end) {
  int noun = start;
  while (noun < end && (IsModifier(noun) || Hidden(noun))) ++noun;
  if (noun >= end || CodeOf(noun) != kCodeNoun || TextOf(noun).find(' ') != std::string_view::npos) return;
  const Variant& n = FirstVariantOf(noun);
  FormPair pair{' ', ' '};
  for (int k = 0; k < n.form_count && k < Variant::kFormPairs; ++k) {
    if (n.form_pairs[k].form == '1') pair = n.form_pairs[k];
  }
  if (pair.form != '1') return;
  int adjective = noun + 1;
  // Past a genitive after the noun (комната двух братьев большая) and the
  // adverbs before the adjective (очень, сегодня).
  auto genitive = [](int k) {
    if (CodeOf(k) != kCodeNoun && !IsModifier(k)) return false;
    const Variant& v = FirstVariantOf(k);
    return v.form_count >= 1 && v.form_pairs[0].form == '2';
  };
  while (adjective < end && (Hidden(adjective) || genitive(adjective))) ++adjective;
  int adverbs = adjective;
  // не reads "not" once the negation's pass has been (code 99).
  while (adjective < end && (Hidden(adjective) || CodeOf(adjective) == kCodeAdverb ||
                             (CodeOf(adjective) == kCodeNone && TextOf(adjective) == "not"))) {
    ++adjective;
  }
  if (adjective >= end || CodeOf(adjective) != kCodeAdjective) return;
  // A short form may have a prepositional group after it (не доступно в
  // сети: is not available on the network).
  // (The noun groups' own pass writes "is" before a short form followed by
  // a prepositional group right after its noun; it leaves the one with an
  // adverb or не between.)
  bool short_form = adverbs < adjective && MarkOf(adjective).ends_with("s");
  bool in_group = false;
  for (int k = adjective + 1; k < end; ++k) {
    if (Hidden(k)) continue;
    bool group_word = CodeOf(k) == kCodeNoun || IsModifier(k) || Words().FirstReading(k).span <= 0;
    if (short_form && (CodeOf(k) == kCodePreposition || (in_group && group_word))) {
      in_group = true;
      continue;
    }
    return;
  }
  const Variant& a = FirstVariantOf(adjective);
  bool agrees = false;
  for (int k = 0; k < a.form_count && k < Variant::kFormPairs; ++k) {
    bool plural = a.form_pairs[k].number == '2';
    if (a.form_pairs[k].form == '1' && plural == (pair.number == '2')) agrees = true;
  }
  if (!agrees) return;
  std::string_view copula = pair.number == '2' || MarkOf(noun) == "2" ? "are " : "is ";
  // Before an adverb of degree (is very popular), else after the adverbs
  // (today is good).
  int at = adjective;
  if (adverbs < adjective) {
    static constexpr std::string_view kDegree[] = {"very", "too", "so", "quite", "rather", "really",
                                                   "extremely", "absolutely", "completely", "not",
                                                   "especially", "also", "always", "usually", "often"};
    std::string first(TextOf(adverbs));
    for (std::string_view d : kDegree) {
      if (first == d || first.starts_with(std::string(d) + " ")) at = adverbs;
    }
  }
  for (Reading* r = Words().MutableWord(at).first; r != nullptr; r = r->next) {
    StoreReadingText(*r, std::string(copula) + FullSource(*r));
  }
}

// The copula for the clause that begins at `start` and ends before `end`.
void CopulaForClause(int start, int end) {
  int subject = start;
  while (subject < end && Hidden(subject)) ++subject;
  if (subject >= end || VariantsOf(subject) != 1) return;
  std::string russian = RussianWord(subject);
  std::string_view copula;
  for (const Subject& s : kSubjects) {
    if (russian == s.russian) copula = s.copula;
  }
  if (copula.empty()) {
    CopulaBeforeAdjective(subject, end);
    return;
  }
  if (TextOf(subject) == "these" || TextOf(subject) == "These" || TextOf(subject) == "those") copula = "are";
  if ( IsAuxiliary(TextOf(subject)) || TextOf(subject).find(' ') != std::string_view::npos) {
    return;
  }
  int next = subject + 1;
  while (next < end && Hidden(next)) ++next;
  if (next >= end) return;
  // он не дома: he is not at home.
  if (TextOf(next) == "not" && next + 1 < end) ++next;
  std::string_view code = CodeOf(next);
  if (code != kCodeNoun && code != kCodeAdjective && code != kCodeParticiple && code != kCodeNumeral &&
      code != kCodePreposition && code != kCodeAdverb) {
    return;
  }
  for (int k = subject + 1; k < end; ++k) {
    if (Words().FirstReading(k).span <= 0) return;
    if (Hidden(k)) continue;
    if (IsVerbClass(CodeOf(k)) || CodeOf(k) == kCodeShortAdjective || IsAuxiliary(TextOf(k))) return;
  }
  for (Reading* r = Words().MutableWord(subject).first; r != nullptr; r = r->next) {
    StoreReadingText(*r, FullSource(*r) + " " + std::string(copula));
  }
}

constexpr std::string_view kEqual = "равн"_cp1251;
constexpr std::string_view kEqually = "равно"_cp1251;

// The word is равно, равен, равна or равны.
bool IsEqual(int slot) {
  if (VariantsOf(slot) != 1) return false;
  if (StemOf(slot) == kEqually && CodeOf(slot) == kCodeAdverb) return true;
  return StemOf(slot) == kEqual && CodeOf(slot) == kCodeAdjective && MarkOf(slot).ends_with("s");
}

// The word after `slot` compared with: a noun in the dative, a numeral or a
// word no dictionary knows (NULL).
bool ComparedWith(int slot) {
  int k = slot + 1;
  while (k < WordCount() && IsModifier(k) && CodeOf(k) != kCodeNumeral && !Hidden(k)) ++k;
  if (k >= WordCount()) return false;
  if (Words().FirstReading(k).span <= 0 || CodeOf(k) == kCodeNumeral) return true;
  if (CodeOf(k) != kCodeNoun) return false;
  const Variant& v = FirstVariantOf(k);
  for (int p = 0; p < v.form_count && p < Variant::kFormPairs; ++p) {
    if (v.form_pairs[p].form == '3') return true;
  }
  return false;
}

}  // namespace

void RenderEqualityPredicates() {
  for (int k = 2; k < WordCount(); ++k) {
    if (!IsEqual(k) || !ComparedWith(k)) continue;
    int before = k - 1;
    while (before > 1 && Hidden(before)) --before;
    // After its subject, не, or a verb of being (может быть равно).
    std::string_view code = CodeOf(before);
    if (code != kCodeNoun && code != kCodeAdverb && !IsVerbClass(code) &&
        Words().FirstReading(before).span > 0) {
      continue;
    }
    KeepFirstReading(k);
    RenderWord(k, "equal to");
    Variant& v = Words().MutableWord(k).first->variant(1);
    v.code = GrammarCode(kCodeShortAdjective);
    v.mark = "s";
    v.form_pairs.fill(FormPair{});
    v.form_pairs[0] = FormPair{'1', '1'};
    v.form_pairs[1] = FormPair{'1', '2'};
    v.form_count = 2;
  }
}

void InsertPronounCopula() {
  int n = WordCount();
  if (n < 3 || TextOf(n) == "?") return;
  int start = 1;
  for (int k = 1; k <= n; ++k) {
    if (k == n || EndsClause(k)) {
      if (k > start) CopulaForClause(start, k);
      start = k + 1;
    }
  }
}

}  // namespace vesk
