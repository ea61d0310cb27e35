#include "core/en_ru/post_resolution/copula_rules.h"

#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kEto = "это"_cp1251;
constexpr std::string_view kBylo = "было"_cp1251;
constexpr std::string_view kByloBy = "было бы"_cp1251;
constexpr std::string_view kAdverbEnding = "о"_cp1251;
constexpr std::string_view kKnown = "известно"_cp1251;
constexpr std::string_view kConsidered = "считается"_cp1251;
constexpr std::string_view kConsideredPast = "считалось"_cp1251;
constexpr std::string_view kSaid = "говорят"_cp1251;
constexpr std::string_view kSaidPast = "говорили"_cp1251;

// Forms by mark: 1 masculine, 2 plural, 3 feminine, 4 neuter, 5 я, 6 мы,
// 7 ты, 8 вы (index mark - 1).
struct CopulaForms {
  std::string_view forms[8];
};

constexpr CopulaForms kPast = {{"был"_cp1251, "были"_cp1251, "была"_cp1251, "было"_cp1251,
                                "был"_cp1251, "были"_cp1251, "был"_cp1251, "были"_cp1251}};
constexpr CopulaForms kConditional = {{"был бы"_cp1251, "были бы"_cp1251, "была бы"_cp1251,
                                       "было бы"_cp1251, "был бы"_cp1251, "были бы"_cp1251,
                                       "был бы"_cp1251, "были бы"_cp1251}};
constexpr CopulaForms kNegatedConditional = {
    {"не был бы"_cp1251, "не были бы"_cp1251, "не была бы"_cp1251, "не было бы"_cp1251,
     "не был бы"_cp1251, "не были бы"_cp1251, "не был бы"_cp1251, "не были бы"_cp1251}};
// будет будут будет будет буду будем будешь будете
constexpr CopulaForms kFuture = {{"будет"_cp1251, "будут"_cp1251, "будет"_cp1251, "будет"_cp1251,
                                  "буду"_cp1251, "будем"_cp1251, "будешь"_cp1251, "будете"_cp1251}};
constexpr CopulaForms kNegatedFuture = {{"не будет"_cp1251, "не будут"_cp1251, "не будет"_cp1251,
                                         "не будет"_cp1251, "не буду"_cp1251, "не будем"_cp1251,
                                         "не будешь"_cp1251, "не будете"_cp1251}};
constexpr std::string_view kDash = "-";
constexpr std::string_view kDashNot = "- не"_cp1251;

// Empties the translation and ending class of variant 1 of every reading.
void EmptyWord(int k) {
  WriteRawTranslation(k, "");
  ClearEndingClasses(k);
}

// "Is it / Was it" + adjective: было + adverb, or the adverb alone.
void QuestionWithAdjective(int i) {
  if (!OneOf(WordSource(i), {"is", "was"}) || WordSource(i + 1) != "it") return;
  RuleCursor c{i + 2, 1};
  if (!c.SkipForward({kCodeAdverb}) || c.code() != kCodeAdjective) return;
  if (WordSource(i) == "was") {
    SetTranslation(i, 1, kBylo);
  } else {
    WriteRawTranslation(i, "");
  }
  ClearEndingClasses(i);
  if (IsAmbiguous(i + 1)) KeepFirstReading(i + 1);
  EmptyWord(i + 1);
  // An adjective no dictionary knows stays English, and "it" keeps its
  // word (Это applicable?).
  if (!AdjectiveHasAdverb(c.word, c.variant)) {
    SetTranslation(i + 1, 1, kEto);
    AdjectiveToNeuter(c.word, c.variant, WordSource(i) == "was");
    return;
  }
  if (Words().FirstReading(c.word).span < 0) SetTranslation(i + 1, 1, kEto);
  AdjectiveToAdverb(c.word, c.variant, kAdverbEnding);
}

bool OpensCopula(int i) {
  std::string_view source = WordSource(i);
  if (OneOf(source, {"it", "that", "those", "these"}) &&
      (OneOf(WordBase(i + 1), {"be", "be a"}) ||
       OneOf(WordSource(i + 1), {"will", "will not", "would", "would not", "not"}))) {
    return true;
  }
  return source == "that" && Words().FirstReading(i).extra_code.view() == "s";
}

// "will be", "would be": the word "be" carries nothing of its own; returns
// the word after it, or 0 when no "be" follows.
int FutureOrConditionalBe(int h) {
  RuleCursor c;
  if (!SkipAdverbsFrom(h + 1, c)) return 0;
  int be = c.word;
  if (WordSource(be) != "be" && !OneOf(WordBase(be), {"be a", "have been"})) return 0;
  if (OneOf(WordSource(h), {"would", "would not"})) {
    SetTranslation(h, 1, kByloBy);
    Reading* r = Words().MutableWord(h).first;
    // "было бы" is whole: without a complement nothing else would empty
    // the ending class of the future stem ("было быет").
    if (r != nullptr && r->variants_allocated() >= 1) r->variant(1).ending_class.Clear();
    if (r != nullptr && r->variants_allocated() >= 2) {
      r->variant(2).translation.Clear();
      r->variant(2).ending_class.Clear();
      r->variant(2).code = GrammarCode(kCodeNone);
    }
  }
  KeepFirstReading(be);
  WriteFirstCode(be, kCodeAdverb);
  WriteRawTranslation(be, "");
  Reading* r = Words().MutableWord(be).first;
  if (r != nullptr && r->variants_allocated() >= 2 && r->variant(2).code.view() == kCodePreposition &&
      r->variant(2).mark.view() == "5") {
    r->variant(2).mark = "1";
  }
  return be + 1;
}

// Whether a clause or an infinitive begins at word k: "that", "whether",
// "if", or "to" before a verb.
bool ClauseFollows(int k) {
  if (k > WordCount()) return false;
  std::string_view s = WordSource(k);
  if (OneOf(s, {"that", "whether", "if"})) return true;
  return s == "to" && k < WordCount() && IsVerbCode(WordCode(k + 1));
}

// The passives of knowing, believing and saying before a clause have
// words of their own: Известно, что ...; Считается, что ...; Говорят,
// что ...
// The past is было известно, считалось; the copula then writes nothing.
void PassiveOfAClause(int i, int w) {
  std::string_view source = WordSource(w);
  if (!OneOf(source, {"known", "believed", "thought", "considered", "said"})) return;
  bool past = false;
  for (int k = i + 1; k < w; ++k) {
    if (WordBase(k) != "be" && WordSource(k) != "was") continue;
    past = OneOf(WordSource(k), {"was", "was not"});
    if (past && source == "known") {
      SetTranslation(k, 1, kBylo);
    } else {
      WriteRawTranslation(k, "");
    }
    ClearEndingClasses(k);
  }
  std::string_view text;
  if (source == "known") {
    text = kKnown;
  } else if (OneOf(source, {"believed", "thought", "considered"})) {
    text = past ? kConsideredPast : kConsidered;
  } else if (source == "said") {
    text = past ? kSaidPast : kSaid;
  } else {
    return;
  }
  if (IsAmbiguous(w)) KeepFirstReading(w);
  Reading* r = Words().MutableWord(w).first;
  if (r == nullptr || r->variants_allocated() < 1) return;
  SetReadingTranslation(w, 1, *r, text);
  r->variant(1).code = GrammarCode(kCodeAdverb);
  r->variant(1).ending_class.Clear();
  for (int v = 2; v <= r->variants_used && v <= r->variants_allocated(); ++v) {
    r->variant(v).translation.Clear();
    r->variant(v).ending_class.Clear();
    r->variant(v).code = GrammarCode(kCodeNone);
  }
}

// No subject noun: "it is easy" (легко), "that was nice" (это было
// мило).
void AdjectiveComplement(int i, int w) {
  RuleCursor c{w, 1};
  if (!c.SkipForward({kCodeAdverb})) return;
  std::string_view code = c.code();
  bool adjective = code == kCodeAdjective && c.mark() != "\x01";
  RuleCursor after = c;
  if (!after.Next()) return;
  // The clause may follow a word of two Russian words (заслуживающий
  // внимания): the next word, not the next variant, is asked.
  bool clause_next = WordSource(i) == "it" && ClauseFollows(c.word + 1);
  // "It is said that ...", "It is expected that ...": the passive of a
  // clause has no subject in Russian either (Ожидается, что ...); "it is
  // known" is Известно, "it is believed" Считается.
  if (code == kCodeReflexiveVerb && clause_next) {
    if (IsAmbiguous(i)) KeepFirstReading(i);
    EmptyWord(i);
    PassiveOfAClause(i, c.word);
    return;
  }
  if (!adjective && code != kCodeShortAdjective) return;
  // "It is important to ...", "It is clear that ...": the adjective says
  // how the clause after it is (Важно ..., Ясно, что ...).
  bool clause_after = clause_next;
  if (after.word != WordCount() && !clause_after && !OneOf(after.code(), {kCodePreposition, kCodeArticle})) return;
  if (IsAmbiguous(i)) KeepFirstReading(i);
  // An adjective no dictionary knows stays English; "it" then keeps its
  // word (Это impossible), which the Russian adverb alone would carry.
  bool unknown_adjective = Words().FirstReading(c.word).span < 0;
  // An adjective without an adverb in -о says what "it" is by its neuter
  // form: Это большое, Это было большим.
  bool neuter = code == kCodeAdjective && !clause_after && !AdjectiveHasAdverb(c.word, c.variant);
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    if (r->source.view() == "that" || unknown_adjective || neuter) {
      SetReadingTranslation(i, 1, *r, kEto);
    } else {
      r->variant(1).translation.Clear();
    }
    r->variant(1).ending_class.Clear();
  }
  if (WordSource(i + 1) == "was") {
    SetTranslation(i + 1, 1, kBylo);
    ClearEndingClasses(i + 1);
  } else if (WordSource(i + 1) == "is") {
    WriteRawTranslation(i + 1, "");
    ClearEndingClasses(i + 1);
  } else if (!OneOf(WordBase(i + 1), {"will", "will not"})) {
    ClearEndingClasses(i + 1);
  }
  // The future stem "буд" keeps its class: "будет легко", never "буд".
  if (neuter) {
    AdjectiveToNeuter(c.word, c.variant, !OneOf(WordSource(i + 1), {"is", "is not"}));
  } else if (code == kCodeAdjective) {
    AdjectiveToAdverb(c.word, c.variant, kAdverbEnding);
  }
}

// A subject noun follows: "это" and the copula by the noun's mark.
void NounComplement(int i, int h, int e, int u) {
  if (IsAmbiguous(i)) KeepFirstReading(i);
  SetTranslation(i, 1, kEto);
  ClearEndingClasses(i);
  std::string_view source = WordSource(h);
  std::string_view form = CopulaTranslation(source, MarkAt(e, u).view());
  if (!form.empty()) SetTranslation(h, 1, form);
  Reading* r = Words().MutableWord(h).first;
  if (r == nullptr) return;
  if (OneOf(source, {"will not", "shall not"}) && r->variants_allocated() >= 2) {
    r->variant(2).translation.Clear();
    r->variant(2).ending_class.Clear();
    r->variant(2).code = GrammarCode(kCodeNone);
  }
  ClearEndingClasses(h);
  int last = r->variants_used;
  if (last >= 2 && last <= r->variants_allocated() && r->variant(last).code.view() == kCodePreposition) {
    r->variant(last).mark = "1";
  }
}

}  // namespace

std::string_view CopulaTranslation(std::string_view source, std::string_view mark) {
  if (mark.size() != 1 || mark[0] < '1' || mark[0] > '8') return {};
  int m = mark[0] - '1';
  if (OneOf(source, {"was", "was a", "were", "were a"})) return kPast.forms[m];
  if (source == "would") return kConditional.forms[m];
  if (source == "would not") return kNegatedConditional.forms[m];
  if (OneOf(source, {"will", "shall"})) return kFuture.forms[m];
  if (OneOf(source, {"will not", "shall not"})) return kNegatedFuture.forms[m];
  if (OneOf(source, {"is", "is a", "are", "are a", "am", "am a"})) return kDash;
  if (OneOf(source, {"is not", "is not a", "are not", "are not a", "am not", "am not a"})) {
    return kDashNot;
  }
  return {};
}

void ApplyCopulaRules(int i) {
  int count = WordCount();
  if (i < 1 || i > count - 2) return;
  if (!OpensCopula(i)) {
    QuestionWithAdjective(i);
    return;
  }
  int h = WordSource(i + 1) == "not" ? i + 2 : i + 1;
  int w = 0;
  if (OneOf(WordBase(h), {"be", "be a"})) {
    w = h + 1;
  } else if (WordSource(i) == "that" && Words().FirstReading(i).extra_code.view() == "s") {
    w = h;
  } else if (OneOf(WordBase(h), {"will", "will not"}) || OneOf(WordSource(h), {"would", "would not"})) {
    w = FutureOrConditionalBe(h);
    if (w == 0) return;
  } else {
    return;
  }
  int e = 0;
  int u = 0;
  int16_t status = 1;
  if (w <= WordCount() - 1) {
    RuleCursor c;
    SkipAdverbsFrom(w, c);
    w = c.word;
    // "It is necessary to ...": before a clause a word that may be an
    // adjective is one (необходимо, not the noun).
    if (WordSource(i) == "it" && IsAmbiguous(w) && HasCode(kCodeAdjective, w) && ClauseFollows(w + 1)) {
      KeepCode(w, kCodeAdjective);
    }
    // A noun of the clause after "It is clear that" is no complement.
    bool clause_next = WordSource(i) == "it" && OneOf(WordCode(w), {kCodeAdjective, kCodeShortAdjective}) &&
                       ClauseFollows(w + 1);
    if (w > 1 && !clause_next) FindNounAfter(w - 1, e, u, status);
  }
  if (status != 0) {
    AdjectiveComplement(i, w);
  } else {
    NounComplement(i, h, e, u);
  }
}

}  // namespace vesk
