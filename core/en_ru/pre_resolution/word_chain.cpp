#include "core/en_ru/pre_resolution/word_chain.h"

#include <string_view>

#include "core/en_ru/pre_resolution/gerund_rules.h"
#include "core/en_ru/pre_resolution/multiword_readings.h"
#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"

namespace vesk {

namespace {

// cp1251 texts the chain writes.
constexpr std::string_view kIf = "Если"_cp1251;
constexpr std::string_view kThatIs = "то есть"_cp1251;
constexpr std::string_view kNumber = "Номер"_cp1251;
constexpr std::string_view kUsually = "обычно"_cp1251;
constexpr std::string_view kOneStem = "од"_cp1251;
constexpr std::string_view kEachStem = "кажд"_cp1251;
constexpr std::string_view kUsa = "США"_cp1251;
constexpr std::string_view kThemStem = "н"_cp1251;
constexpr std::string_view kNoWay = "никак"_cp1251;
constexpr std::string_view kNo = "нет"_cp1251;
constexpr std::string_view kMarch = "март"_cp1251;
constexpr std::string_view kDashMarch = "-март"_cp1251;
constexpr std::string_view kThemClass = "2б"_cp1251;

constexpr int kCursorSteps = WordTable::kSlots * 256;

int N() { return WordCount(); }

// Steps from (i + 1, 1) over adverbs to (w, v). False when the walk ran out
// of the sentence or onto a word found nowhere.
bool SkipAdverbsAfter(int i, int& w, int& v) {
  w = i + 1;
  v = 1;
  int16_t status = kCursorMoved;
  for (int guard = 0; guard < kCursorSteps && status == kCursorMoved; ++guard) {
    if (CodeAt(w, v) != kCodeAdverb) break;
    NextPosition(w, v, status);
  }
  return status == kCursorMoved;
}

// Word k keeps its first reading, whose first variant gets `text` written
// unchanged and `code`.
void SetFixedWord(int k, std::string_view text, std::string_view code) {
  KeepFirstReading(k);
  Variant& v = FirstVariantOf(k);
  v.translation = TranslationText(text);
  v.code = GrammarCode(code);
}

// The words of the thank rule (C6), which make them the verb after a
// subject.
bool IsThankWord(int k) {
  return OneOf(WordSource(k), {"thank", "thanks", "thank you", "thanks you", "thanked"});
}

// C2: "i" is the pronoun unless it stands as a letter ("point i:", "i is
// ...", "vitamin i.").
void RenderLetterI(int i) {
  const bool letter = WordSource(i + 1) == ":" ||
                      (i > 1 && LastVariantCode(i - 1) == kCodeNoun &&
                       WordCode(i + 1) == kCodeSentenceEnd);
  if (!letter) {
    if (i > 1 && WordSource(i - 1) == "am") return;
    int j = i + 1;
    int v = 1;
    int16_t status = kCursorMoved;
    for (int guard = 0; guard < kCursorSteps; ++guard) {
      const GrammarCode& code = CodeAt(j, v);
      // "thank you" reads as the interjection here; after a subject the
      // thank rule makes it the verb, so it is no adverb to pass. Nor is a
      // word that may be a verb whose noun reading comes first and one of
      // whose readings holds an adverb ("plan": составлять план).
      const bool passed = !IsThankWord(j) &&
                          (code == kCodeAdverb || code == kCodeNone ||
                           (HasCode(kCodeAdverb, j) && !IsVerbCode(code.view()) &&
                            !HasVerbReading(j)));
      if (!passed) break;
      NextPosition(j, v, status);
      if (status == kCursorStuck) break;
    }
    if (status != kCursorStuck) {
      const GrammarCode& code = CodeAt(j, v);
      if (IsVerbCode(code.view()) || HasVerbReading(j) || IsThankWord(j)) {
        // A verb after "i", plain or reflexive, first reading or not (I
        // need help: нуждаюсь; I care: забочусь): the pronoun, unless the
        // verb has the -s of a third person ("i is", "i goes").
        std::string_view verb = WordSource(j);
        if (!(verb.ends_with("s") && verb != "was" && !verb.ends_with("ss"))) return;
      }
    }
    if (Words().Word(j).first == nullptr || WordSource(j) == "then" ||
        WordCode(j) == kCodeConjunction) {
      return;
    }
  }
  Variant& v = FirstVariantOf(i);
  v.translation = "I";
  v.code = kCodeAdverb;
}

// C5: "being" as a verbal adverb when a noun group and then a verb (or the
// sentence end) follows, or an adjective.
void Being(int i) {
  if (i > 1 && WordSource(i - 1) == "without") {
    if (NounGroupFollows(i) || WordCode(i + 1) == kCodeAdjective) {
      static constexpr std::string_view kWithoutClause = "без того, чтобы"_cp1251;
      KeepFirstReading(i - 1);
      FirstVariantOf(i - 1).code = kCodeSubordinator1;
      SetTranslation(i - 1, 1, kWithoutClause);
      RenderBeing(i);
    }
    return;
  }
  int w = 0;
  int v = 0;
  int16_t status = kCursorMoved;
  FindNounAfter(i, w, v, status);
  bool applies = false;
  if (status == kCursorMoved) {
    int16_t step = kCursorMoved;
    NextPosition(w, v, step);
    applies = step != kCursorStuck && (IsVerbCode(CodeAt(w, v).view()) || w == N());
  } else {
    applies = WordCode(i + 1) == kCodeAdjective;
  }
  if (applies) RenderBeing(i);
}

// C9: "used to" + verb: "обычно" + the verb in the past.
void RenderUsedTo(int i) {
  const int verb = i + 2;
  KeepCode(verb, kCodePlainVerb);
  bool imperfective = false;
  for (const Reading* r = Words().Word(verb).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).mark.view() == "0") imperfective = true;
  }
  if (imperfective) KeepFirstVariantMark(verb, "0");
  for (Reading* r = Words().MutableWord(verb).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1) r->variant(1).mark = "2";
  }
  KeepFirstReading(i);
  FirstVariantOf(i).code = kCodeAdverb;
  // Through the case pattern: "Used to ..." opens the sentence with a capital.
  SetTranslation(i, 1, kUsually);
  MakePlaceholder(i + 1);
  FirstReadingOf(i + 1).source = "*";
}

// Whether "used" at `i` follows a noun group that is no subject: a
// preposition before the group, or a verb that opens the line ("the name of
// the tool used to build it", "Set the key used to sign mail"). There "used to" is the
// participle and the infinitive of purpose, not a habit of the past.
bool UsedAfterObjectGroup(int i) {
  int k = i - 1;
  if (k < 2 || !HasCode(kCodeNoun, k) || WordSource(k) == "i" || WordSource(k) == "you" ||
      WordSource(k) == "they" || WordSource(k) == "we") {
    return false;
  }
  // Back to the group's article, or over its nouns and adjectives.
  while (k > 1 && WordCode(k) != kCodeArticle &&
         (HasCode(kCodeNoun, k) || HasCode(kCodeAdjective, k) || WordCode(k) == kCodeNumeral)) {
    --k;
  }
  if (WordCode(k) == kCodeArticle) --k;
  if (k < 1 || k == i - 1) return false;
  // A verb counts where it opens the line (a command, a description);
  // after a verb of saying or thinking the group may be a clause's subject
  // ("I think my father used to sing").
  if (WordCode(k) == kCodePreposition) return true;
  return k == 1 && (IsVerbCode(WordCode(k)) || HasCode(kCodePlainVerb, k));
}

// C11: the verb after "let's" is a first person plural.
void LetUs(int i) {
  int w = 0;
  int v = 0;
  if (!SkipAdverbsAfter(i, w, v) || CodeAt(w, v) != kCodePlainVerb) return;
  DeleteReadingsIf(w, [v](const Reading& r) {
    if (v > r.variants_allocated()) return true;
    const Variant& at = r.ReadVariant(v);
    return at.code != kCodePlainVerb || at.mark.view() != "3";
  });
  for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
    if (v <= r->variants_allocated()) r->variant(v).form_pair(1) = FormPair{'1', '2'};
  }
}

// Only a word read as a form of another ("reading" of "read", "looking
// for" of "look for") or guessed from its ending can be a gerund; a word the
// dictionary holds as it stands ("something", "nothing", "according to")
// is not, and gets no placeholder after it.
bool HasIngFormReading(int i) {
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    if (r->base.view() != r->source.view()) return true;
  }
  return false;
}

bool IsMonthName(std::string_view source) {
  return OneOf(source, {"january", "february", "march", "april", "june", "july", "august",
                        "september", "october", "november", "december"});
}

// C12: "on" + a date. Returns false (and changes nothing) when no date
// follows.
bool DateAfterOn(int i) {
  const int w1 = i + 1;
  const int w2 = i + 2;
  const int w3 = i + 3;
  // "may" beside a day's number is the month too ("on 3 May", "on May 3").
  auto month = [](std::string_view s) { return IsMonthName(s) || s == "may"; };
  const bool follows =
      (month(WordSource(w1)) &&
       (WordCode(w2) == kCodeNumeral ||
        (WordSource(w2) == "," && i < N() - 3 && WordCode(w3) == kCodeNumeral))) ||
      (WordCode(w1) == kCodeNumeral && month(WordSource(w2)));
  if (!follows) return false;
  int number = 0;
  if (WordCode(w1) == kCodeNumeral) {
    number = w1;
  } else if (WordCode(w2) == kCodeNumeral) {
    number = w2;
  } else {
    number = w3;
    Variant& comma = FirstVariantOf(w2);
    comma.translation.Clear();
    comma.code = kCodeNone;
    FirstReadingOf(w2).source.Clear();
  }
  KeepFirstReading(i);
  FirstReadingOf(i).source = "of";
  Variant& of = FirstVariantOf(i);
  of.translation = "*";
  of.mark = "2";
  // The number comes first, then the former "on" (a genitive marker), then
  // the month: "on March, 5" first brings the number next to the month.
  if (number == w3) SwapWords(w2, w3);
  if (number != w1) SwapWords(w1, w2);
  SwapWords(i, w1);
  // The former "on" writes nothing: a capital it had at the sentence start
  // is no capital of the month after it ("On 25 March": 25 марта).
  WordSlot& marker = Words().MutableWord(w1);
  if (CapitalsOf(marker.case_pattern) == 1) {
    marker.case_pattern = static_cast<CasePattern>(marker.case_pattern - 1);
  }
  return true;
}

// C16: "one" as a numeral, a pronoun ("кажд..." before a verb) or the
// adjective "од...".
void RenderOne(int i) {
  const int p = i - 1;
  const int n = i + 1;
  if ((i > 1 && LastVariantCode(p) == kCodeAdjective && LastVariantMark(p) == "\x02") ||
      (i < N() - 1 && WordCode(n) == kCodeAdjective)) {
    KeepCode(i, kCodeAdjective);
    return;
  }
  if (ReadingCountOf(i) >= 2) KeepFirstReading(i);
  if (i > 1 && WordCode(p) == kCodeNoun && (i >= N() - 1 || WordCode(n) != kCodeNoun)) {
    // After a noun ("Line one", "Step one:", "page one") it is the
    // numeral, written as the digit.
    Variant& v = FirstVariantOf(i);
    SetTranslation(i, 1, "1");
    v.code = kCodeNumeral;
    v.ending_class.Clear();
    return;
  }
  if (i >= N()) return;
  auto one = [&] {
    Variant& v = FirstVariantOf(i);
    // Through the case pattern, so that "One day ..." keeps its capital.
    SetTranslation(i, 1, kOneStem);
    v.code = kCodeAdjective;
    v.ending_class = "12";
  };
  auto each = [&] {
    Variant& v = FirstVariantOf(i);
    SetTranslation(i, 1, kEachStem);
    v.code = kCodeNoun;
    v.mark = "1";
    v.ending_class = "53";
    FirstReadingOf(i).class_mark = "o";
  };
  // A reflexive verb counts as a verb here ("study": учиться).
  if (ReadingCountOf(n) >= 2 &&
      (Covers(n, kCodeNoun, kCodePlainVerb) || Covers(n, kCodeNoun, kCodeReflexiveVerb) ||
       Covers(n, kCodeNoun, kCodePlainVerb, kCodeReflexiveVerb))) {
    if (!WordSource(n).ends_with("s")) {
      KeepCode(n, kCodeNoun);
      one();
    } else {
      DropCode(n, kCodeNoun);
      each();
    }
    return;
  }
  if (WordCode(n) == kCodeNoun) {
    one();
    return;
  }
  int w = 0;
  int v = 0;
  if (SkipAdverbsAfter(i, w, v) && IsVerbCode(CodeAt(w, v).view())) {
    each();
  } else {
    Variant& pronoun = FirstVariantOf(i);
    pronoun.translation.Clear();
    pronoun.code = kCodeNoun;
    pronoun.mark = "1";
    pronoun.ending_class.Clear();
  }
}

// Every reading of word n is a plural noun.
bool PluralNounsOnly(int n) {
  const Reading* first = Words().Word(n).first;
  if (first == nullptr) return false;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(r->variants_used <= 1 ? 1 : r->variants_used);
    if (v.code != kCodeNoun || v.mark.view() != "2") return false;
  }
  return true;
}

// "that" after a verb, before a plural that may be a noun or a verb and a
// base form that may be a verb: the conjunction and its clause's subject
// and verb ("He said that masks work", "We know that bats carry it").
bool PluralSubjectAfterThat(int i) {
  if (WordSource(i) != "that" || i < 2 || i + 2 >= N() || !HasVerbReading(i - 1)) return false;
  const int verb = i + 2;
  std::string_view word = WordSource(verb);
  if (word.ends_with("s") || word.ends_with("ing") || (word.ends_with("ed") && !word.ends_with("eed"))) {
    return false;
  }
  for (const Reading* r = Words().Word(verb).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if ((v.code == kCodePlainVerb || v.code == kCodeReflexiveVerb) && v.mark.view() == "0") return true;
  }
  return false;
}

// C17: "this", "that", "these", "those" as a pronoun or before a noun.
void ResolveDemonstrative(int i) {
  const int n = i + 1;
  std::string_view source = WordSource(i);
  if (i < N() - 1) {
    if (IsVerbCode(WordCode(n)) && ReadingsAgree(n)) {
      DropCode(i, kCodeAdjective);
      return;
    }
    if (OneOf(WordSource(n),
              {"is", "is not", "isn't", "are", "are not", "aren't", "was", "was not", "wasn't",
               "were", "were not", "weren't", "has been", "has not been", "hasn't been",
               "have been", "have not been", "haven't been", "had been", "had not been",
               "hadn't been"})) {
      DropCode(i, kCodeAdjective);
      return;
    }
  }
  if (source == "that" && PluralNounsOnly(n)) {
    // "that" is no determiner of a plural: "knows that vaccines work".
    DropCode(i, kCodeAdjective);
    return;
  }
  if (!Covers(n, kCodeNoun, kCodePlainVerb)) {
    const bool open = Covers(n, kCodeAdjective, kCodeNoun, kCodePlainVerb) &&
                      (BoundaryFollows(n) ||
                       (i < N() - 1 && (OneOf(WordSource(i + 2), {",", "which"}) ||
                                        WordCode(i + 2) == kCodeConjunction)));
    if (!open) return;
  }
  const Reading* noun = nullptr;
  for (const Reading* r = Words().Word(n).first; r != nullptr && noun == nullptr; r = r->next) {
    if (r->ReadVariant(1).code == kCodeNoun) noun = r;
  }
  if (noun == nullptr) return;
  if (noun->ReadVariant(1).mark.view() == "2" && PluralSubjectAfterThat(i)) {
    DropCode(i, kCodeAdjective);
    DropCode(n, kCodePlainVerb);
  } else if (noun->ReadVariant(1).mark.view() == "2") {
    DropCode(i, kCodeAdjective);
    DropCode(n, kCodeNoun);
  } else if (source == "this" || source == "that") {
    DropCode(i, kCodeNoun);
    DropCode(n, kCodePlainVerb);
    DropCode(n, kCodeAdjective);
  } else {
    DropCode(i, kCodeAdjective);
    DropCode(n, kCodeNoun);
  }
}

// C18: "no" before a noun or an adjective, "No, ...", "No 5" and the rest.
void RenderNo(int i) {
  if (ReadingCountOf(i) >= 2) KeepFirstReading(i);
  Variant& v = FirstVariantOf(i);
  if (i < N() && (WordCode(i + 1).starts_with("2") || NounGroupFollows(i))) {
    v.code = kCodeAdjective;
    v.ending_class = "04";
    SetTranslation(i, 1, kNoWay);
  } else if (i == 1 && WordSource(i + 1) == ",") {
    v.code = kCodeAdverb;
    v.ending_class.Clear();
    SetTranslation(i, 1, kNo);
  } else if ((i > 1 && CapitalsOf(Words().Word(i).case_pattern) == 1) ||
             (i == 1 && N() == 3 && WordCode(i + 1) == kCodeNumeral)) {
    v.translation = TranslationText(kNumber);
    v.code = kCodeAdverb;
    v.mark = " ";
    v.ending_class.Clear();
  } else {
    v.code = kCodeAdverb;
    v.ending_class.Clear();
    SetTranslation(i, 1, kNo);
  }
}

// C19: "us": "США" in capitals, else the pronoun stem declined later.
void RenderUs(int i) {
  KeepFirstReading(i);
  Variant& v = FirstVariantOf(i);
  if (Words().Word(i).case_pattern == 2) {
    v.translation = TranslationText(kUsa);
    v.code = kCodeNone;
    return;
  }
  v.translation = TranslationText(kThemStem);
  v.code = kCodeNoun;
  v.mark = "2";
  v.ending_class = kThemClass;
  FirstReadingOf(i).class_mark = "o";
}

// C22: a word that may be a noun or a verb after a noun group.
void SubjectOrVerb(int i) {
  int w = 0;
  int v = 0;
  int16_t status = kCursorMoved;
  FindNounAfter(0, w, v, status);
  if (status == kCursorMoved && w == i - 1 && OneOf(WordMark(w), {"1", "3", "4"}) &&
      VerbMarkIsZeroOrThree(i, 1) && !WordSource(i).ends_with("s")) {
    DropCode(i, kCodePlainVerb);
    if (Covers(i - 1, kCodeNoun, kCodeAdjective) ||
        Covers(i - 1, kCodeNoun, kCodeAdjective, kCodeNone)) {
      KeepCode(i - 1, kCodeAdjective);
    }
    if (i < N() - 1 && !HasCode(kCodeNoun, i + 1)) KeepCode(i, kCodeNoun);
    return;
  }
  if (Covers(i - 1, kCodeNoun, kCodeAdjective) &&
      (BoundaryFollows(i) || WordCode(i + 1) == kCodeConjunction) && VerbBefore(i) &&
      VerbMarkIsZeroOrThree(i, 1) && FirstNounIsSingular(i - 1, 1) && i > 2 &&
      WordSource(i - 2) == "the") {
    KeepCode(i - 1, kCodeAdjective);
    KeepCode(i, kCodeNoun);
  }
}

}  // namespace

bool MonthInDate(int i, bool march) {
  // Nothing stands before the first word: its neighbours to the left are
  // read only when they exist.
  if (i > 1 && (WordCode(i - 1) == kCodeNumeral || (!march && WordCode(i - 1) == kCodePreposition))) {
    return true;
  }
  if (i > 2 && WordSource(i - 1) == "of" &&
      (WordCode(i - 2) == kCodeNumeral ||
       (march && LastVariantCode(i - 2) == kCodeAdjective && LastVariantMark(i - 2) == "\x02"))) {
    return true;
  }
  if (i < N() - 1 && WordCode(i + 1) == kCodeNumeral) return true;
  return i <= N() - 2 && WordSource(i + 1) == "," && WordCode(i + 2) == kCodeNumeral;
}

void ApplyWordChain(int i) {
  std::string_view source = WordSource(i);
  const int readings = ReadingCountOf(i);
  const bool ambiguous = readings >= 2;
  // C1
  if (i == 1 && WordSource(N()) != "?" && source == "should") {
    if (ambiguous) KeepFirstReading(i);
    Variant& v = FirstVariantOf(i);
    v.translation = TranslationText(kIf);
    v.code = kCodeAdverb;
    return;
  }
  // C2
  if (source == "i") {
    RenderLetterI(i);
    return;
  }
  // C3
  if (ambiguous && source == "fax" && i < N() - 1) {
    if (WordCode(i + 1) == kCodeNumeral || WordCode(i + 1) == kCodePunctuation ||
        WordSource(i + 1) == ":") {
      DropCode(i, kCodePlainVerb);
    }
    return;
  }
  // C4
  if (ambiguous && source == "besides" && i < N() - 1 && WordSource(i + 1) != ",") {
    KeepCode(i, kCodePreposition);
    return;
  }
  // C5
  if (source == "being" || source == "being a") {
    Being(i);
    return;
  }
  // C6
  if (OneOf(source, {"thank", "thanks", "thank you", "thanks you", "thanked"})) {
    RenderThank(i);
    return;
  }
  // C7
  if (i > 1 && source == "having" && HasParticipleReading(i + 1, 1)) {
    RenderThankForHaving(i);
    return;
  }
  // C8
  const size_t blank = source.find(' ');
  if (((source != "having" && source.ends_with("ing")) ||
       (blank != std::string_view::npos && source.substr(0, blank).ends_with("ing"))) &&
      HasIngFormReading(i)) {
    RenderGerundPhrase(i);
    return;
  }
  // C9
  // After a form of "be" it is the passive ("is used to build").
  if (i < N() - 2 && source == "used" && WordSource(i + 1) == "to" && !UsedAfterObjectGroup(i) &&
      !(i > 1 && WordBase(i - 1) == "be")) {
    if (WordCode(i + 2) == kCodePlainVerb || HasCode(kCodePlainVerb, i + 2)) RenderUsedTo(i);
    return;
  }
  // C10
  if (ambiguous && source == "like") {
    if ((i > 1 && OneOf(WordSource(i - 1), {"do not", "does not", "did not"})) ||
        (i < N() - 1 && WordSource(i + 1) == "to")) {
      KeepCode(i, kCodePlainVerb);
    }
    return;
  }
  // C11
  if (source == "let's") {
    LetUs(i);
    return;
  }
  // C12 (falls through when no date follows)
  if (i < N() - 2 && source == "on" && DateAfterOn(i)) return;
  // C13
  if (i >= 2 && i < N() - 1 && source == "that" && WordSource(i - 1) == "," &&
      WordSource(i + 1) == "is" &&
      (WordCode(i + 1) == kCodePlainVerb || Covers(i + 1, kCodePlainVerb, kCodeBe))) {
    KeepFirstReading(i + 1);
    Variant& is = FirstVariantOf(i + 1);
    is.translation.Clear();
    is.code = kCodeNone;
    SetFixedWord(i, kThatIs, kCodeSubordinator2);
    return;
  }
  // C14
  if (source == "the most" && i < N() - 1 && ReadingCountOf(i + 1) >= 2 &&
      Covers(i + 1, kCodeNoun, kCodeAdjective)) {
    KeepCode(i + 1, kCodeAdjective);
    return;
  }
  // C15
  if (source == "most" && i < N() - 1 && WordCode(i + 1) == kCodeAdjective && ReadingsAgree(i + 1)) {
    KeepCode(i, kCodeAdverb);
    return;
  }
  // C16
  if (source == "one") {
    RenderOne(i);
    return;
  }
  if (source == "ones" && i > 1 && WordCode(i - 1) == kCodeAdjective) {
    // "the red ones": the adjective stands for the noun, in the plural
    // (красные); elsewhere "ones" is те (the ones who: те, кто).
    KeepFirstReading(i);
    Variant& pronoun = FirstVariantOf(i);
    pronoun.translation.Clear();
    pronoun.code = kCodeNoun;
    pronoun.mark = "2";
    pronoun.ending_class.Clear();
    return;
  }
  // C17
  if (ambiguous && (OneOf(source, {"this", "these", "those"}) ||
                    (source == "that" && (i == 1 || !HasCode(kCodeNoun, i - 1))))) {
    ResolveDemonstrative(i);
    return;
  }
  // C18
  if (source == "no") {
    RenderNo(i);
    return;
  }
  // C19
  if (ambiguous && source == "us") {
    RenderUs(i);
    return;
  }
  // C20
  if (ambiguous && source == "may") {
    if (MonthInDate(i, false)) {
      DropReadingsWithClass(i, '4');
    } else {
      DropReadingsWithClass(i, '3');
      DropReadingsWithClass(i, '2');
    }
    return;
  }
  // C21
  if (ambiguous && source == "march") {
    const bool date = MonthInDate(i, true);
    DeleteReadingsIf(i, [&](const Reading& r) {
      const TranslationText key = VariantText(i, 1, r);
      std::string_view text = key.view();
      const bool month = text.starts_with(kMarch) || text.starts_with(kDashMarch);
      return date ? !month : text.starts_with(kMarch);
    });
    return;
  }
  // C22
  std::string_view base = WordBase(i);
  if (i > 1 && ambiguous && base != "be" && !base.starts_with("be ") &&
      HasCode(kCodePlainVerb, i) && HasCode(kCodeNoun, i)) {
    SubjectOrVerb(i);
  }
}

}  // namespace vesk
