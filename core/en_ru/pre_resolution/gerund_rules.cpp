#include "core/en_ru/pre_resolution/gerund_rules.h"

#include <string>
#include <string_view>

#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"

namespace vesk {

namespace {

// cp1251 texts of the constructions.
constexpr std::string_view kThankStem = "благодар"_cp1251;
constexpr std::string_view kYouObject = "вас"_cp1251;
constexpr std::string_view kFor = "за"_cp1251;
constexpr std::string_view kForThatYou = "за то, что вы"_cp1251;
constexpr std::string_view kForThatYouPolite = "за то, что Вы"_cp1251;
constexpr std::string_view kForThat = "за то, что"_cp1251;
constexpr std::string_view kBeforeClause = "перед тем как"_cp1251;
constexpr std::string_view kBeforeNoun = "до"_cp1251;
constexpr std::string_view kInsteadClause = "вместо того, чтобы"_cp1251;
constexpr std::string_view kAfterNoun = "после"_cp1251;
constexpr std::string_view kAfterClause = "после того как"_cp1251;
constexpr std::string_view kForNoun = "для"_cp1251;
constexpr std::string_view kByMeans = "посредством"_cp1251;
constexpr std::string_view kAt = "при"_cp1251;
constexpr std::string_view kWithoutClause = "без того, чтобы"_cp1251;
constexpr std::string_view kInOrderTo = "для того, чтобы"_cp1251;
constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kThatGenitive = "того"_cp1251;
constexpr std::string_view kThatDative = "тому"_cp1251;
constexpr std::string_view kThatAccusative = "то"_cp1251;
constexpr std::string_view kThatInstrumental = "тем"_cp1251;
constexpr std::string_view kThatPrepositional = "том"_cp1251;
constexpr std::string_view kSoThat = ", чтобы"_cp1251;
constexpr std::string_view kBeStem = "б"_cp1251;
constexpr std::string_view kBeClass = "дб"_cp1251;
constexpr std::string_view kThankClass = "37";

constexpr int kCursorSteps = WordTable::kSlots * 256;

bool IsThankSource(std::string_view source) {
  return OneOf(source, {"thank you", "thanks", "thank", "thanked"});
}

// The first word of a text (up to its first blank).
std::string_view FirstWordOf(std::string_view text) {
  size_t blank = text.find(' ');
  return blank == std::string_view::npos ? text : text.substr(0, blank);
}

// Some reading of word k whose first variant has `mark`.
bool SomeFirstVariantMark(int k, std::string_view mark) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).mark == mark) return true;
  }
  return false;
}

// Word k keeps its first reading only, whose first variant becomes
// `text` (in the word's case), `code` and `mark` (empty: no mark).
void SetWord(int k, std::string_view text, std::string_view code, std::string_view mark) {
  KeepFirstReading(k);
  Variant& v = FirstVariantOf(k);
  v.code = GrammarCode(code);
  v.mark = Mark(mark);
  SetTranslation(k, 1, text);
}

// The gerund after "thank ... for" was read as a verb: it becomes a clause
// in the past ("за то, что вы пришли"). Readings with the perfective
// present mark go when an imperfective one is there; the others take the
// past mark "4".
void MarkGerundAsPast(int g, bool imperfective_seen) {
  if (imperfective_seen) DeleteReadingsIf(g, [](const Reading& r) { return r.ReadVariant(1).mark.view() == "3"; });
  for (Reading* r = Words().MutableWord(g).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1) r->variant(1).mark = "4";
  }
}

// The pronoun for the person thanked, and its gender-number mark.
struct Thanked {
  std::string_view pronoun;
  std::string_view mark;
};

constexpr std::string_view kHe = "он"_cp1251;
constexpr std::string_view kThey = "они"_cp1251;
constexpr std::string_view kShe = "она"_cp1251;
constexpr std::string_view kIt = "оно"_cp1251;
constexpr std::string_view kYou = "вы"_cp1251;
constexpr std::string_view kI = "я"_cp1251;
constexpr std::string_view kWe = "мы"_cp1251;

Thanked PronounForMark(std::string_view mark) {
  if (mark == "1") return {kHe, mark};
  if (mark == "2") return {kThey, mark};
  if (mark == "3") return {kShe, mark};
  if (mark == "4") return {kIt, mark};
  if (mark == "7" || mark == "8") return {kYou, mark};
  return {"", mark};
}

// Who is thanked, from the "thank" word before the "for" at word j.
Thanked FindThanked(int j) {
  int t = j;
  int v = 1;
  int16_t status = kCursorMoved;
  bool found = false;
  // "thank you" is one word of the sentence; its base begins with "thank".
  for (int guard = 0; guard < kCursorSteps && !found; ++guard) {
    PrevPosition(t, v, status);
    if (status == kCursorStuck) break;
    found = FirstWordOf(WordBase(t)) == "thank";
  }
  if (!found) return {"", ""};
  // "thanks you" is the same phrase read through the -s form of "thank".
  if (OneOf(WordSource(t), {"thank you", "thanks you"})) return PronounForMark("8");
  int w = 0;
  int nv = 0;
  int16_t noun_status = kCursorMoved;
  FindNounAfter(t, w, nv, noun_status);
  if (noun_status != kCursorMoved) {
    w = t + 1;
    if (WordSource(w) == "him") return {kHe, ""};
    if (WordSource(w) == "her") {
      if (HasCode(kCodeNoun, w)) KeepCode(w, kCodeNoun);
      return {kShe, "3"};
    }
    return {"", ""};
  }
  if (WordSource(w) == "me") return {kI, "5"};
  if (WordSource(w) == "us") return {kWe, "6"};
  return PronounForMark(MarkAt(w, nv).view());
}

// The gerund g after the "for" of a thank phrase (word j).
void RenderThankForGerund(int j, int g) {
  if (HasCode(kCodeNoun, g)) {
    KeepFirstReading(j);
    KeepCode(g, kCodeNoun);
    SetWord(j, kFor, kCodePreposition, "4");
    return;
  }
  if (!HasCode(kCodePlainVerb, g)) return;
  KeepCode(g, kCodePlainVerb);
  bool imperfective = SomeFirstVariantMark(g, "0");
  Thanked thanked = FindThanked(j);
  // Without a pronoun the phrase ends after "что": no trailing blank, so
  // the output has no double space.
  std::string text(kForThat);
  if (!thanked.pronoun.empty()) {
    text += ' ';
    text += thanked.pronoun;
  }
  SetWord(j, text, kCodeNoun, thanked.mark);
  MarkGerundAsPast(g, imperfective);
}

// True when the position after the noun group that follows word k holds a
// verb. `or_last` also accepts the last word of the sentence there.
bool VerbAfterNounGroup(int k, bool or_last) {
  int w = 0;
  int v = 0;
  int16_t status = kCursorMoved;
  FindNounAfter(k, w, v, status);
  if (status != kCursorMoved) return false;
  int16_t step = kCursorMoved;
  NextPosition(w, v, step);
  if (step == kCursorStuck) return false;
  const GrammarCode& code = CodeAt(w, v);
  return (!code.empty() && code[0] == '4') || (or_last && w == WordCount());
}

// Word k opens a noun group with an article or a possessive (a bare noun
// would join the gerund as a compound).
bool NounGroupOpensAt(int k) {
  return OneOf(WordSource(k), {"the", "a", "an", "this", "these", "those", "my", "your", "his",
                               "her", "its", "our", "their"});
}

// The -ing form g after the preposition at j ("interested in learning",
// "talk about building"), read as a verb: Russian names the act with a
// clause, the preposition governing "то" ("в том, чтобы изучать", "о том,
// чтобы построить"). "on" is left alone: it is as often a verb's particle
// ("kept on reading"). False, changing nothing, when the preposition's
// reading governs no case of "то".
bool RenderClauseAfterPreposition(int j, int g) {
  const Reading& p = Words().FirstReading(j);
  const Variant& pv = p.ReadVariant(1);
  if (pv.code != kCodePreposition || pv.mark.empty()) return false;
  std::string_view that;
  switch (pv.mark.view()[0]) {
    case '2': that = kThatGenitive; break;
    case '3': that = kThatDative; break;
    case '4': that = kThatAccusative; break;
    case '5': that = kThatInstrumental; break;
    case '6': that = kThatPrepositional; break;
    default: return false;
  }
  std::string_view preposition = pv.translation.view();
  if (preposition.empty() || preposition == "*") return false;
  std::string text(preposition);
  text += ' ';
  text += that;
  text += kSoThat;
  KeepCode(g, kCodePlainVerb);
  SetWord(j, text, kCodeSubordinator1, "");
  return true;
}

}  // namespace

bool InsertPlaceholderWord(int n, uint8_t case_mark) {
  WordTable& table = Words();
  const int count = table.word_count();
  if (count >= WordTable::kSlots) return false;
  CheckRange(n >= 1 && n <= count + 1);
  auto* r = new Reading;
  r->span = 1;
  r->AllocateVariants(1);
  r->variants_used = 1;
  Variant& v = r->variant(1);
  v.translation = "*";
  v.code = kCodePreposition;
  v.mark = Mark(std::string_view(reinterpret_cast<const char*>(&case_mark), 1));
  table.set_word_count(count + 1);
  // Whole slots move: the words after the gerund keep their markup.
  for (int k = count; k >= n; --k) table.RawSlot(k + 1) = table.RawSlot(k);
  WordSlot& slot = table.RawSlot(n);
  slot = WordSlot{};
  slot.first = r;
  slot.reading_count = 1;
  return true;
}

void RenderThank(int i) {
  std::string_view source = WordSource(i);
  if (i > 1) {
    int w = i;
    int v = 1;
    int16_t status = kCursorMoved;
    for (int guard = 0; guard < kCursorSteps; ++guard) {
      PrevPosition(w, v, status);
      if (status == kCursorStuck) break;
      const GrammarCode& code = CodeAt(w, v);
      if (code != kCodeAdverb && code != kCodeNone) break;
    }
    if (status == kCursorStuck || CodeAt(w, v) != kCodeNoun) {
      if (source == "thanks") DropCode(i, kCodePlainVerb);
    } else {
      std::string_view m = MarkAt(w, v).view();
      const bool singular = OneOf(m, {"1", "3", "4"});
      if (source == "thanks" && singular && Covers(i, kCodeNone, kCodePlainVerb)) {
        DropCode(i, kCodeNone);  // a verb after a singular subject
      } else if ((source == "thank you" && !singular) || source == "thanks you") {
        // "thanks you" is the phrase "thank you" read through the -s form of
        // its first word: after a subject it is the verb, never "спасибо".
        KeepFirstReading(i);
        Reading& r = FirstReadingOf(i);
        if (r.variants_allocated() == 1) {
          r.AllocateVariants(2);
          r.variants_used = 2;
          Variant& object = r.variant(2);
          object.translation = TranslationText(kYouObject);
          object.code = kCodeNone;
          object.mark.Clear();
          object.ending_class.Clear();
        }
        Variant& verb = FirstVariantOf(i);
        verb.translation = TranslationText(kThankStem);
        verb.code = kCodePlainVerb;
        verb.mark = "0";
        verb.ending_class = kThankClass;
        verb.second_code = "49";
        verb.row_class = 0;
        verb.column_class = 0;
      }
    }
  } else if (Covers(i, kCodeNone, kCodePlainVerb)) {
    DropCode(i, kCodePlainVerb);
  }
  // The "for" after the clause gives the reason: "за".
  int j = i;
  for (; j < WordCount() && !BoundaryFollows(j); ++j) {
  }
  if (j >= WordCount()) return;
  if (WordSource(j + 1) == "for") {
    KeepFirstReading(j + 1);
    SetWord(j + 1, kFor, kCodePreposition, "4");
    FirstReadingOf(j + 1).extra_code = "t";
  }
}

bool HasParticipleReading(int k, int n) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (n < 1 || r->variants_allocated() < n) continue;
    const Variant& v = r->variant(n);
    if (v.code == kCodePlainVerb && (v.mark.view() == "4" || v.mark.view() == "2")) return true;
  }
  return false;
}

void RenderThankForHaving(int i) {
  int q = WordSource(i - 1) == "not" ? i - 2 : i - 1;
  if (q < 2 || WordSource(q) != "for") return;
  if (!IsThankSource(WordSource(q - 1)) && Words().FirstReading(q).extra_code.view() != "t") return;
  KeepCode(i, kCodeHave);
  KeepCode(i + 1, kCodePlainVerb);
  bool perfective_past = SomeFirstVariantMark(i + 1, "4");
  SetWord(q, kForThatYou, kCodeNoun, "8");
  if (perfective_past) KeepFirstVariantMark(i + 1, "4");
}

void RenderGerundPhrase(int i) {
  const int g = i;
  const int j = (i > 1 && WordSource(i - 1) == "not") ? i - 2 : i - 1;
  std::string_view governor = j >= 1 ? WordSource(j) : std::string_view();
  const bool verb = HasCode(kCodePlainVerb, g);
  const bool noun = HasCode(kCodeNoun, g);

  if (j >= 1 && OneOf(governor, {"before", "instead of", "prior to"})) {
    if (verb) {
      KeepCode(g, kCodePlainVerb);
      // "instead of doing" is no "before doing": it has a clause of its own.
      SetWord(j, governor == "instead of" ? kInsteadClause : kBeforeClause, kCodeSubordinator1, "");
    } else if (noun) {
      KeepCode(g, kCodeNoun);
      if (governor == "before") SetWord(j, kBeforeNoun, kCodePreposition, "2");
    }
    return;
  }
  if (j >= 1 && governor == "after") {
    if (noun) {
      KeepCode(g, kCodeNoun);
      SetWord(j, kAfterNoun, kCodePreposition, "2");
      // "after reading the letter": после чтения письма.
      if (NounGroupOpensAt(i + 1)) InsertPlaceholderWord(i + 1, '2');
    } else if (verb) {
      KeepCode(g, kCodePlainVerb);
      // A clause in the past whose subject is the main clause's ("после
      // того как ушла из дома, она ..."): no infinitive after it.
      SetWord(j, kAfterClause, kCodeSubordinator2, "");
      for (Reading* r = Words().MutableWord(g).first; r != nullptr; r = r->next) {
        if (r->variants_allocated() >= 1 && r->variant(1).code == kCodePlainVerb) r->variant(1).mark = "2";
      }
    }
    return;
  }
  if (j > 1 && governor == "for" &&
      (IsThankSource(WordSource(j - 1)) || Words().FirstReading(j).extra_code.view() == "t")) {
    if (Words().FirstReading(j).extra_code.view() == "t") {
      RenderThankForGerund(j, g);
    } else if (verb) {
      KeepCode(g, kCodePlainVerb);
      bool imperfective = SomeFirstVariantMark(g, "0");
      SetWord(j, kForThatYouPolite, kCodeNoun, "8");
      MarkGerundAsPast(g, imperfective);
    } else if (noun) {
      KeepCode(g, kCodeNoun);
      SetWord(j, kFor, kCodePreposition, "4");
    }
    return;
  }
  // Before a noun of its own the word is as often an adjective ("in
  // varying amounts") as a gerund with its object: left to the matrix.
  if (j >= 1 && verb && OneOf(governor, {"in", "about"}) && !HasCode(kCodeNoun, g + 1) &&
      !HasCode(kCodeAdjective, g + 1) && RenderClauseAfterPreposition(j, g)) {
    return;
  }
  if (j >= 1 && verb && governor == "without" && HasCode(kCodeVerbDerived, g)) {
    // "without using it": не используя его.
    KeepCode(g, kCodeVerbDerived);
    KeepFirstReading(j);
    Variant& v = FirstVariantOf(j);
    SetTranslation(j, 1, kNot);
    v.code = GrammarCode(kCodeNone);
    v.mark.Clear();
    return;
  }
  if (j < 1 || !OneOf(governor, {"for", "when", "without", "by", "while"})) {
    // A gerund that opens the sentence as its subject, before the verb.
    const Reading& first = Words().FirstReading(g);
    if (i == 1 && first.variants_used == 2 && first.ReadVariant(2).code == kCodePreposition &&
        first.ReadVariant(2).mark.view() == "4" && VerbAfterNounGroup(1, false)) {
      KeepCode(g, kCodePlainVerb);
      for (Reading* r = Words().MutableWord(g).first; r != nullptr; r = r->next) {
        if (r->variants_allocated() >= 1 && r->variant(1).code == kCodePlainVerb) {
          r->variant(1).form_pair(1) = FormPair{'0', '0'};
        }
      }
    }
    return;
  }
  if (OneOf(governor, {"when", "while", "by"})) {
    if (HasCode(kCodeVerbDerived, g)) {
      KeepCode(g, kCodeVerbDerived);
      KeepFirstReading(j);
      Variant& v = FirstVariantOf(j);
      v.translation.Clear();
      v.code = kCodeNone;
      v.mark.Clear();
    } else if (noun) {
      KeepCode(g, kCodeNoun);
      if (governor == "by") {
        SetWord(j, kByMeans, kCodePreposition, "2");
      } else {
        SetWord(j, kAt, kCodePreposition, "6");
      }
      InsertPlaceholderWord(i + 1, '2');  // the gerund's object in the genitive
    }
    return;
  }
  // "for" and "without".
  if (!verb) {
    if (noun) {
      KeepCode(g, kCodeNoun);
      if (governor == "for") SetWord(j, kForNoun, kCodePreposition, "2");
      InsertPlaceholderWord(i + 1, '2');
    }
    return;
  }
  KeepCode(g, kCodePlainVerb);
  bool perfective = SomeFirstVariantMark(g, "3");
  if (governor == "without") {
    KeepFirstReading(j);
    FirstVariantOf(j).code = kCodeSubordinator1;
    SetTranslation(j, 1, kWithoutClause);
  } else {
    SetWord(j, kInOrderTo, kCodeSubordinator1, "");
    if (perfective) DeleteReadingsIf(g, [](const Reading& r) { return r.ReadVariant(1).mark.view() == "0"; });
  }
}

void RenderBeing(int i) {
  KeepFirstReading(i);
  Reading& r = FirstReadingOf(i);
  if (r.variants_allocated() > 2) return;
  if (r.variants_allocated() < 2) r.AllocateVariants(2);
  r.variants_used = 2;
  Variant& verb = r.variant(1);
  SetReadingTranslation(i, 1, r, kBeStem);
  verb.code = kCodePlainVerb;
  verb.mark = "0";
  verb.ending_class = kBeClass;
  verb.second_code = "40";
  verb.form_pair(1) = FormPair{'0', '0'};
  Variant& slot = r.variant(2);
  slot.translation = "*";
  slot.code = kCodePreposition;
  slot.mark = "5";
}

}  // namespace vesk
