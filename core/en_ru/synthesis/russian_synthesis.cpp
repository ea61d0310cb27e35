#include "core/en_ru/synthesis/russian_synthesis.h"

#include <string>
#include <string_view>

#include "core/en_ru/synthesis/adjective_noun_tests.h"
#include "core/en_ru/synthesis/calendar_names.h"
#include "core/en_ru/synthesis/clause_commas.h"
#include "core/en_ru/synthesis/conditional_could.h"
#include "core/en_ru/synthesis/destinations.h"
#include "core/en_ru/synthesis/instruments.h"
#include "core/en_ru/synthesis/intransitive_use.h"
#include "core/en_ru/synthesis/noun_complements.h"
#include "core/en_ru/synthesis/place_prepositions.h"
#include "core/en_ru/synthesis/locative_forms.h"
#include "core/en_ru/synthesis/necessity.h"
#include "core/en_ru/synthesis/possession.h"
#include "core/en_ru/synthesis/reported_speech.h"
#include "core/en_ru/synthesis/reported_facts.h"
#include "core/en_ru/synthesis/requests.h"
#include "core/en_ru/synthesis/time_phrases.h"
#include "core/en_ru/synthesis/wishes.h"
#include "core/en_ru/synthesis/russian_verb_forms.h"
#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/en_ru/shared/clause_rules.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

// Russian texts, cp1251.
constexpr std::string_view kKotor = "котор"_cp1251;
constexpr std::string_view kKomu = "кому"_cp1251;
constexpr std::string_view kMne = "мне"_cp1251;
constexpr std::string_view kMnoy = "мной"_cp1251;
constexpr std::string_view kMnoyu = "мною"_cp1251;
constexpr std::string_view kVse = "все"_cp1251;
constexpr std::string_view kVs = "вс"_cp1251;
constexpr std::string_view kV = "в"_cp1251;
constexpr std::string_view kM = "м"_cp1251;
constexpr std::string_view kVsyak = "всяк"_cp1251;
constexpr std::string_view kSil = "сил"_cp1251;
constexpr std::string_view kO = "о"_cp1251;
constexpr std::string_view kOb = "об"_cp1251;
constexpr std::string_view kObo = "обо"_cp1251;
constexpr std::string_view kIz = "из"_cp1251;
constexpr std::string_view kIzo = "изо"_cp1251;
constexpr std::string_view kOt = "от"_cp1251;
constexpr std::string_view kOto = "ото"_cp1251;
constexpr std::string_view kBez = "без"_cp1251;
constexpr std::string_view kBezo = "безо"_cp1251;
constexpr std::string_view kVo = "во"_cp1251;
constexpr std::string_view kK = "к"_cp1251;
constexpr std::string_view kKo = "ко"_cp1251;
constexpr std::string_view kS = "с"_cp1251;
constexpr std::string_view kSo = "со"_cp1251;
constexpr std::string_view kDvor = "двор"_cp1251;
constexpr std::string_view kDn = "дн"_cp1251;
constexpr std::string_view kVrem = "врем"_cp1251;
constexpr std::string_view kMnog = "мног"_cp1251;
constexpr std::string_view kVtor = "втор"_cp1251;
constexpr std::string_view kVt = "вт"_cp1251;
constexpr std::string_view kVtornik = "вторник"_cp1251;
constexpr std::string_view kVz = "вз"_cp1251;
constexpr std::string_view kSht = "шт"_cp1251;
constexpr std::string_view kEndingA = "а"_cp1251;
constexpr std::string_view kEndingE = "е"_cp1251;
constexpr std::string_view kSvo = "сво"_cp1251;       // свой
constexpr std::string_view kSvoyClass = "и3"_cp1251;  // as мой

// Ending classes of the relative and personal pronouns.
constexpr std::string_view kWhichMasculine = "53";
constexpr std::string_view kWhichNeuter = "86";
constexpr std::string_view kWhichPlural = "в9"_cp1251;
constexpr std::string_view kWhichFeminine = "65";
constexpr std::string_view kYouClass = "09";
constexpr std::string_view kMeClass = "б4"_cp1251;
constexpr std::string_view kEverythingClass = "96";

constexpr uint8_t kLowerO = static_cast<uint8_t>(u'о'_cp1251);
constexpr uint8_t kControl2 = 0x02;

// A bound for the walk: every step moves the cursor or passes a word a
// second time, so a sentence can never need more.
constexpr int kMaxSteps = WordTable::kSlots * 256 * 4;

uint8_t MarkByte(const Mark& m) { return m.empty() ? ' ' : m[0]; }

WordKey SourceOf(int word) { return FirstReadingKey(word); }
const GrammarCode& FirstCode(int word) { return Words().FirstReading(word).ReadVariant(1).code; }
bool IsAnimate(int word) { return Words().FirstReading(word).class_mark.view() == "o"; }

bool IsLowerVowel(uint8_t c) {
  // а е и о у ы э ю я
  return c == 0xE0 || c == 0xE5 || c == 0xE8 || c == 0xEE || c == 0xF3 || c == 0xFB ||
         c == 0xFD || c == 0xFE || c == 0xFF;
}

// The last letter of variant 1 of a reading, lower case.
uint8_t LastLetter(int word, const Reading& r) {
  TranslationText t = VariantText(word, 1, r);
  return t.empty() ? 0 : t.back();
}

bool IsVerbOfRelative(const GrammarCode& code) {
  return code == kCodePlainVerb || code == kCodeBe || code == kCodeHave || code == kCodeModal ||
         code == kCodeDo;
}

// The gender-number row ('1'..'4') that a noun's mark gives its adjectives.
uint8_t RowOfMark(uint8_t m) {
  if (m >= '1' && m <= '4') return m;
  if (m == '5' || m == '7') return '1';
  if (m > '4' && m <= '9') return '2';
  return m;
}

// The state of one group of the walk.
struct Group {
  int first_word = 1;
  bool adjective_run = false;
  bool noun_seen = false;
  int noun_count = 0;
  bool saved_case_set = false;
  int saved_case = 1;
};

// Writes the case digit into variant `variant` of every reading of `word`
// that has one.
void WriteCaseDigit(int word, int variant, int grammar_case) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= variant) {
      r->variant(variant).form_pairs[0].form = static_cast<uint8_t>('0' + grammar_case);
    }
  }
}

// The ending of an adjective-like variant in the given case and row; the
// "two" of a feminine noun reads "две".
void AgreeingEnding(const Reading& r, int variant, int grammar_case, uint8_t row, bool animate,
                    bool feminine_two) {
  const Variant& v = r.variant(variant);
  PendingEnding& ending = russian_word_forms.pending_ending;
  uint8_t mark = MarkByte(v.mark);
  if (v.code == kCodeParticiple && (mark == 'i' || mark == 'e' || mark == 'm')) {
    int row_number = row >= '1' && row <= '4' ? row - '0' : 1;
    BuildParticipleEnding(r, variant, row_number, grammar_case, animate);
    return;
  }
  ending = FindRussianEnding(kExactSubIndex, v.code.view(), v.ending_class.view(), grammar_case, row);
  if (feminine_two && grammar_case == 1 && ending.view() == kEndingA) ending = kEndingE;
  if (ending.empty() && mark == kControl2) {
    ending = FindRussianEnding(kExactSubIndex, v.code.view(), v.ending_class.view(), grammar_case,
                               '2');
  }
}

void InflectAgreeing(int word, int variant, int grammar_case, uint8_t row, bool animate,
                     bool feminine_two) {
  if (grammar_case < 1 || grammar_case > 6) return;
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < variant) continue;
    r->variant(variant).form_pairs[0].form = static_cast<uint8_t>('0' + grammar_case);
    AgreeingEnding(*r, variant, grammar_case, row, animate, feminine_two);
    AppendEnding(word, variant, *r);
  }
}

// Agreement of the adjectives and participles before the noun at
// (noun_word, noun_variant), back to the group's start.
void AgreeAdjectiveRun(int noun_word, int noun_variant, const Group& group,
                       const SynthesisWalk& walk) {
  const Variant& noun = Words().FirstReading(noun_word).ReadVariant(noun_variant);
  uint8_t noun_mark = MarkByte(noun.mark);
  bool plural_after_numeral = MarkByte(noun.attribute) == '2';
  bool animate = IsAnimate(noun_word);
  int w = noun_word;
  int v = noun_variant;
  int16_t status = kCursorMoved;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck || w < group.first_word) break;
    const GrammarCode& code = CodeAt(w, v);
    if (code == kCodeNoun || code == kCodeNumeral) break;
    if (code != kCodeAdjective && code != kCodeParticiple) continue;
    WordKey source = SourceOf(w);
    bool concerned = code == kCodeAdjective ||
                     (source != "which" && source != "that" && source != "who");
    if (!concerned) continue;
    if (!ReadingsCoverCodes(2, w, 1, kCodeAdjective, kCodeParticiple, "") && !ReadingsAgree(w)) {
      DropDisagreeingReadings(w);
    }
    int c = walk.grammar_case;
    if (c == 4 && (noun_mark == '1' || noun_mark == '2' || noun_mark == '4')) c = animate ? 2 : 1;
    bool numeral_word = source == "one" || source == "two" || source == "three" ||
                        source == "four";
    uint8_t row = RowOfMark(noun_mark);
    if (source == "both" && row != '2') row = '2';
    if (walk.numeral && numeral_word) {
      c = walk.numeral_case;
      if (c == 4 && (row == '1' || row == '2' || row == '4')) c = animate ? 2 : 1;
    } else if (walk.numeral && plural_after_numeral) {
      // After two to four the noun is singular but its adjectives plural.
      row = '2';
    }
    bool feminine_two = source == "two" && (MarkByte(noun.attribute) == '3' || noun_mark == '3');
    InflectAgreeing(w, v, c, row, animate, feminine_two);
  }
}

// Rule 1: a word read as a noun or a verb after its subject.
void SettleNounOrVerb(int word) {
  if (Words().Word(word).reading_count <= 1) return;
  bool pair = ReadingsCoverCodes(2, word, 1, kCodeNoun, kCodePlainVerb, "");
  bool triple = ReadingsCoverCodes(3, word, 1, kCodeAdjective, kCodeNoun, kCodePlainVerb);
  if (!pair && !triple) return;
  // The subject: the nearest noun before the word that is personal or in
  // the nominative; a verb ends the search.
  uint8_t subject = 0;
  int w = word;
  int v = 1;
  int16_t status = kCursorMoved;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) break;
    const Variant& var = Words().FirstReading(w).ReadVariant(v);
    if (IsVerbCode(var.code)) break;
    if (var.code == kCodeNoun && (MarkByte(var.mark) > '4' || var.form_pairs[0].form == '1')) {
      subject = MarkByte(var.mark);
      break;
    }
  }
  if (subject != 0) {
    bool present = false;
    bool blank = false;
    for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
      const Variant& var = r->ReadVariant(1);
      if (var.code != kCodePlainVerb) continue;
      uint8_t m = MarkByte(var.mark);
      present = present || m == '0' || m == '3';
      blank = blank || m == ' ';
    }
    if (present && (subject == '1' || subject == '3' || subject == '4')) {
      DropReadingsWithClass(word, '4');
      if (BoundaryFollows(word)) DropCode(word, kCodeAdjective);
      if (word > 1 && ReadingsCoverCodes(2, word - 1, 1, kCodeNoun, kCodeAdjective, "")) {
        KeepCode(word - 1, kCodeAdjective);
      }
    } else if (blank && (subject == '2' || subject == '6' || subject == '8')) {
      DropReadingsWithClass(word, '4');
    }
  }
  if (Words().Word(word).reading_count > 1 &&
      ReadingsCoverCodes(2, word, 1, kCodeNoun, kCodePlainVerb, "")) {
    int next = word + 1;
    while (next < WordCount() && (FirstCode(next) == kCodeAdverb || FirstCode(next) == kCodeNone)) {
      ++next;
    }
    if (Words().Word(next).reading_count == 1 && FirstCode(next) == kCodeSubordinator1) {
      DropReadingsWithClass(word, '3');
    }
  }
}

// "who" after an animate noun and before its verb: "который".
void RewriteWho(int word, int variant) {
  int a = word;
  int av = variant;
  int16_t status = kCursorMoved;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    PrevPosition(a, av, status);
    if (status == kCursorStuck) return;
    if (CodeAt(a, av) != kCodeNone) break;
  }
  if (CodeAt(a, av) != kCodeNoun || !IsAnimate(a)) return;
  if (word >= WordCount() - 1) return;
  int next = word + 1;
  const GrammarCode& after = FirstCode(next);
  bool verb_follows = IsVerbOfRelative(after) ||
                      ((after == kCodeAdverb || after == kCodeNone) &&
                       IsVerbOfRelative(FirstCode(next + 1)));
  if (!verb_follows) return;
  Reading* r = Words().MutableWord(word).first;
  Mark antecedent_mark = MarkAt(a, av);
  int target = 0;
  if (r->variants_allocated() >= 1 && r->variant(1).code == kCodeNoun) {
    target = 1;
  } else if (r->variants_allocated() >= 2 && r->variant(2).code == kCodeNoun) {
    r->variant(1).translation = "*";
    target = 2;
  }
  if (target == 0) return;
  Variant& v = r->variant(target);
  v.translation = kKotor;
  v.mark = antecedent_mark;
  uint8_t m = MarkByte(antecedent_mark);
  v.ending_class = m == '3'   ? kWhichFeminine
                   : m == '2' ? kWhichPlural
                   : m == '4' ? kWhichNeuter
                              : kWhichMasculine;
}

bool IsPassiveAuxiliary(int word) {
  WordKey s = SourceOf(word);
  if (s == "is" || s == "was" || s == "will be" || s == "shall be" || s == "has been" ||
      s == "have been" || s == "had been" || s == "were") {
    return true;
  }
  if (s == "will" || s == "shall") {
    WordKey next = SourceOf(word + 1);
    return next == "have been" || next == "have";
  }
  return false;
}

// A short participle or reflexive past of a verb whose object is a person in
// the dative ("give", "tell"): the dictionary marks such verbs, and their
// passive readings carry the extra code "*". Every short participle has the
// mark "*", so the mark alone would make any animate subject dative.
bool IsShortPassive(int word) {
  const Reading& r = Words().FirstReading(word);
  const Variant& v = r.ReadVariant(1);
  return (v.code == kCodeShortAdjective || v.code == kCodeReflexiveVerb) &&
         r.extra_code.view() == "*";
}

// A verb that may also be read as a participle or adjective after a noun.
bool VerbOrParticiple(int word) {
  return ReadingsCoverCodes(2, word, 1, kCodeParticiple, kCodePlainVerb, "") ||
         ReadingsCoverCodes(2, word, 1, kCodeParticiple, kCodeReflexiveVerb, "") ||
         ReadingsCoverCodes(2, word, 1, kCodeAdjective, kCodePlainVerb, "") ||
         ReadingsCoverCodes(3, word, 1, kCodeAdjective, kCodeParticiple, kCodePlainVerb) ||
         ReadingsCoverCodes(3, word, 1, kCodeParticiple, kCodeReflexiveVerb, kCodePlainVerb) ||
         ReadingsCoverCodes(3, word, 1, kCodeShortAdjective, kCodeParticiple, kCodePlainVerb);
}

void SettleVerbAfterNoun(int noun_word, int grammar_case) {
  int next = noun_word + 1;
  if (FirstCode(next) == kCodeComma) ++next;
  if (next >= WordCount() || !VerbOrParticiple(next)) return;
  if (grammar_case != 1) {
    DropReadingsWithClass(next, '4');
    return;
  }
  if (NounGroupFollows(next)) {
    Reading* r = Words().MutableWord(next).first;
    while (r != nullptr) {
      if (!IsVerbCode(r->ReadVariant(1).code)) {
        DeleteReading(next, r);
      } else {
        r = r->next;
      }
    }
  } else if (!IsAnimate(noun_word)) {
    Reading* r = Words().MutableWord(next).first;
    while (r != nullptr) {
      const Variant& v1 = r->ReadVariant(1);
      const Variant& v2 = r->ReadVariant(2);
      if (IsVerbCode(v1.code) && v1.mark.view() == "4" && v2.code == kCodePreposition &&
          v2.mark.view() == "4") {
        DeleteReading(next, r);
      } else {
        r = r->next;
      }
    }
  }
}

// The third-person object pronouns ("him", "it", "her", "them") decline
// from the dictionary's text: cases 2..6 take the forms below, and right
// after a preposition the form that begins with н ("с ним", "для неё",
// "о нём"). Rows: masculine and neuter, feminine, plural; columns: the
// cases 2..6. The prepositional case only ever follows a preposition, so
// its column holds the н form.
constexpr std::string_view kPronounForms[3][5] = {
    // его ему его им нём
    {"его"_cp1251, "ему"_cp1251, "его"_cp1251, "им"_cp1251, "нём"_cp1251},
    // её ей её ей ней
    {"её"_cp1251, "ей"_cp1251, "её"_cp1251, "ей"_cp1251, "ней"_cp1251},
    // их им их ими них
    {"их"_cp1251, "им"_cp1251, "их"_cp1251, "ими"_cp1251, "них"_cp1251},
};
constexpr std::string_view kEn = "н"_cp1251;
constexpr std::string_view kEt = "эт"_cp1251;
// The dictionary's texts of the object pronouns.
constexpr std::string_view kObjectHim = "его"_cp1251;
constexpr std::string_view kObjectHer = "ее"_cp1251;
constexpr std::string_view kObjectThem = "их"_cp1251;
constexpr std::string_view kObjectIt = "оно"_cp1251;

int PronounRow(std::string_view source) {
  if (source == "him" || source == "it") return 0;
  if (source == "her") return 1;
  if (source == "them") return 2;
  return -1;
}

// The pronoun at (word, variant) in its case. "her" before a noun or an
// adjective is the possessive and keeps its text; a variant the rules gave
// an ending class or another text of their own is left alone.
void DeclinePersonalPronoun(int word, int variant, int grammar_case) {
  WordKey source = SourceOf(word);
  if (PronounRow(source) < 0) return;
  Reading* r = Words().MutableWord(word).first;
  if (r == nullptr || r->variants_allocated() < variant) return;
  if (!r->variant(variant).ending_class.empty()) return;
  // A rule that made the pronoun the subject of a clause of its own ("что
  // он приходит") wrote the nominative: it stays.
  std::string text(VariantText(word, variant, *r).view());
  if (text != kObjectHim && text != kObjectHer && text != kObjectThem && text != kObjectIt) return;
  if (source == "her" && word < WordCount()) {
    const GrammarCode& next = FirstCode(word + 1);
    if (next == kCodeNoun || next == kCodeAdjective || next == kCodeParticiple) return;
  }
  int pw = 0;
  int pv = 0;
  int16_t status = kCursorMoved;
  PrevPositionStep(word, variant, pw, pv, status);
  bool after_preposition = false;
  std::string p_text;
  if (status != kCursorStuck && pw >= 1 && CodeAt(pw, pv) == kCodePreposition) {
    p_text = std::string(VariantText(pw, pv, Words().FirstReading(pw)).view());
    after_preposition = !p_text.empty() && p_text != "*";
  }
  std::string form = PersonalPronounForm(source, grammar_case, after_preposition);
  if (form.empty()) return;
  SetReadingTranslation(word, variant, *r, form);
  // "об оно" becomes "о нём": the preposition's form follows the new text.
  if (after_preposition && (p_text == kO || p_text == kOb || p_text == kObo)) {
    ChoosePrepositionForm(pw, pv, form, p_text);
  }
}

// "this" and "these" with no noun after them in their group stand for a
// noun themselves: the neuter "это" and the plural "эти", in the group's
// case, as things. A word the rules already gave an ending keeps it.
void DeclineDemonstrativePronouns(const Group& group, int end_word, int grammar_case) {
  if (group.noun_seen) return;
  for (int w = group.first_word; w < end_word && w < WordCount(); ++w) {
    if (FirstCode(w) != kCodeAdjective) continue;
    WordKey source = SourceOf(w);
    if (source != "this" && source != "these") continue;
    const Reading& r = Words().FirstReading(w);
    if (VariantText(w, 1, r).view() != kEt) continue;
    // The accusative of a thing is the nominative (я знаю это, я видел эти).
    InflectAgreeing(w, 1, grammar_case == 4 ? 1 : grammar_case, source == "this" ? '4' : '2', false,
                    false);
  }
}

// Whether the noun at `w` and the attributes before it follow "that" read
// as the conjunction: the subject of its clause ("сказал, что собаки
// лают"), whatever the verb before governs.
bool OpensClauseAfterThat(int w) {
  int k = w - 1;
  while (k > 1 && (FirstCode(k) == kCodeArticle || FirstCode(k) == kCodeAdjective ||
                   FirstCode(k) == kCodeParticiple || FirstCode(k) == kCodeNumeral)) {
    --k;
  }
  return k >= 1 && k < w && FirstCode(k) == kCodeSubordinator3 && SourceOf(k) == "that";
}

bool IsPersonalSource(const WordKey& s) {
  return s == "i" || s == "you" || s == "he" || s == "she" || s == "it" || s == "we" || s == "they" ||
         s == "them" || s == "us";
}

// Whether the noun at `w` is counted by a noun of number before it
// (million, thousand, dozens): it stands in the genitive whatever the case
// of the group (290 миллионов студентов, с тысячей книг).
bool CountedByNounOfNumber(int w) {
  int k = w - 1;
  while (k > 1 && (FirstCode(k) == kCodeAdjective || FirstCode(k) == kCodeParticiple)) --k;
  if (k < 1 || k >= w || FirstCode(k) != kCodeNoun) return false;
  WordKey s = SourceOf(k);
  return s == "million" || s == "millions" || s == "thousand" || s == "thousands" || s == "billion" ||
         s == "billions" || s == "hundreds" || s == "dozens";
}

// Whether the word before `w` names a decade (1990-х, 60-х).
bool AfterDecade(int w) {
  if (w < 2) return false;
  std::string t(VariantText(w - 1, 1, Words().FirstReading(w - 1)).view());
  bool digit = false;
  for (char c : t) digit = digit || (c >= '0' && c <= '9');
  return digit && t.ends_with("х"_cp1251);
}

// A few nouns have a counted form of their own in the genitive plural:
// лет, not годов, wherever it is not a decade (тысячи лет), and after
// any word of number, not годов (десять лет, много лет, в
// течение пяти лет), раз, not разов (пять раз), and after a numeral or несколько the plural of
// "people" is человек (пять человек, несколько человек; but много людей).
void UseCountedForm(int w, int v, const SynthesisWalk& walk) {
  Reading* r = Words().MutableWord(w).first;
  if (r == nullptr || r->variants_allocated() < v) return;
  std::string text(VariantText(w, v, *r).view());
  // годов stays only for decades (1990-х годов).
  if (text == "годов"_cp1251 && !AfterDecade(w)) {
    SetReadingTranslation(w, v, *r, "лет"_cp1251);
    return;
  }
  if (!walk.numeral || walk.grammar_case != 2) return;
  if (text == "разов"_cp1251) {
    SetReadingTranslation(w, v, *r, "раз"_cp1251);
    return;
  }
  if (text != "людей"_cp1251) return;
  int k = w - 1;
  while (k > 1 && (FirstCode(k) == kCodeAdjective || FirstCode(k) == kCodeParticiple)) --k;
  if (k < 1) return;
  WordKey counter = SourceOf(k);
  bool counted = FirstCode(k) == kCodeNumeral || counter == "two" || counter == "three" || counter == "four";
  if (!counted && FirstCode(k) == kCodeAdverb) {
    std::string q(VariantText(k, 1, Words().FirstReading(k)).view());
    counted = q == "несколько"_cp1251 || q == "сколько"_cp1251;
  }
  if (!counted) return;
  // After two to four the genitive singular: три человека.
  WordKey n = SourceOf(k);
  std::string_view digits = n.view();
  uint8_t last = digits.empty() ? 0 : static_cast<uint8_t>(digits.back());
  uint8_t previous = digits.size() >= 2 ? static_cast<uint8_t>(digits[digits.size() - 2]) : 0;
  bool two_to_four = n == "two" || n == "three" || n == "four" ||
                     (last >= '2' && last <= '4' && previous != '1' && FirstCode(k) == kCodeNumeral);
  SetReadingTranslation(w, v, *r, two_to_four ? "человека"_cp1251 : "человек"_cp1251);
}

// Rule 3: the noun at the cursor.
void RenderNoun(SynthesisWalk& walk, Group& group) {
  int w = walk.word;
  int v = walk.variant;
  group.noun_seen = true;
  ++group.noun_count;
  WordKey source = SourceOf(w);
  // Nothing below changes the word before the noun; its key is compared
  // with "more", "before" and "several" only.
  const WordKey before =
      FirstKeyMayBeginWith(w - 1, "mbs") ? SourceOf(w - 1) : WordKey(SourceText());
  if (before == "more") walk.grammar_case = 2;
  if (source == "who") {
    if (walk.grammar_case != 1) {
      walk.grammar_case = 1;
      group.adjective_run = false;
    }
    RewriteWho(w, v);
  }
  if (source == "you" && walk.grammar_case != 1 &&
      (before == "before" || IsVerbCode(FirstCode(w + 1)))) {
    walk.grammar_case = 1;
  }
  if (walk.grammar_case != 1 && (source == "he" || source == "she" || source == "they")) {
    walk.grammar_case = 1;
  }
  // The noun right after "что" of a clause is its subject ("верить, что
  // это происходит"), whatever the verb before the clause governs.
  if (walk.grammar_case != 1 && w > 1 && FirstCode(w - 1) == kCodeSubordinator1) walk.grammar_case = 1;
  if (walk.grammar_case != 1 && !walk.numeral && OpensClauseAfterThat(w)) walk.grammar_case = 1;
  const int group_case = walk.grammar_case;
  const bool counted_by_noun = CountedByNounOfNumber(w);
  if (counted_by_noun) walk.grammar_case = 2;
  bool animate = IsAnimate(w);
  if (walk.grammar_case == 7) walk.grammar_case = animate ? 3 : 4;
  walk.gender_number = MarkByte(MarkAt(w, v));
  SettleVerbAfterNoun(w, walk.grammar_case);
  if (animate && IsPassiveAuxiliary(w + 1) &&
      (IsShortPassive(w + 2) || (FirstCode(w + 2) == kCodeAdverb && IsShortPassive(w + 3)))) {
    walk.grammar_case = 3;
    if (source == "who") SetTranslation(w, v, kKomu);
  }
  WriteCaseDigit(w, v, walk.grammar_case);
  bool several = before == "several" && walk.gender_number != '2';
  InflectNoun(w, v, walk.grammar_case, several);
  DeclinePersonalPronoun(w, v, walk.grammar_case);
  if (group.adjective_run) AgreeAdjectiveRun(w, v, group, walk);
  UseCountedForm(w, v, walk);
  if (counted_by_noun) walk.grammar_case = group_case;
  if (walk.numeral) {
    // The numeral's construction ends at its noun; a noun joined to it by
    // "and" takes the case the group had ("четыре женщины и один человек").
    walk.numeral = false;
    walk.grammar_case = walk.case_before_numeral;
    group.adjective_run = false;
  }
}

// Rule 5: a numeral and the noun it governs.
// One word of a numeral from пять on in case `grammar_case` (2, 3, 5 or
// 6): пяти, пятью; восьми; сорока, девяноста, ста. Other words (два, три,
// четыре and their own paradigms, digits) come back unchanged.
std::string DeclineNumeralWord(std::string_view word, int grammar_case) {
  static constexpr std::string_view kSoftSign = "ь"_cp1251;
  if (word == "сорок"_cp1251) return std::string(word) + std::string("а"_cp1251);
  if (word == "девяносто"_cp1251) return std::string("девяноста"_cp1251);
  if (word == "сто"_cp1251) return std::string("ста"_cp1251);
  if (!word.ends_with(kSoftSign) || word.size() < 4) return std::string(word);
  // пять ... двадцать, тридцать: the numerals of the -ь declension.
  bool numeral = word.ends_with("ть"_cp1251) || word == "семь"_cp1251 || word == "восемь"_cp1251;
  if (!numeral) return std::string(word);
  if (grammar_case == 5) return std::string(word) + std::string("ю"_cp1251);
  std::string stem(word.substr(0, word.size() - 1));
  if (word == "восемь"_cp1251) stem = std::string("восьм"_cp1251);
  return stem + std::string("и"_cp1251);
}

// A numeral written as a whole word (шесть, двадцать пять) put into an
// oblique case after a preposition or a verb that governs one.
void DeclineWholeNumeral(int w, int grammar_case) {
  if (grammar_case != 2 && grammar_case != 3 && grammar_case != 5 && grammar_case != 6) return;
  Reading* r = Words().MutableWord(w).first;
  if (r == nullptr || r->variants_used != 1 || r->variants_allocated() < 1) return;
  if (!r->ReadVariant(1).ending_class.empty()) return;
  std::string_view text = r->ReadVariant(1).translation.view();
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) blank = text.size();
    if (!out.empty()) out += ' ';
    out += DeclineNumeralWord(text.substr(start, blank - start), grammar_case);
    start = blank + 1;
  }
  if (out != text) SetReadingTranslation(w, 1, *r, out);
}

void RenderNumeral(SynthesisWalk& walk) {
  int w = walk.word;
  walk.numeral_case = 1;
  if (SourceOf(w) == "1") return;
  int next = w + 1;
  if (FirstCode(next) == kCodePunctuation) ++next;
  if (next >= WordCount()) return;
  const Variant& v = Words().FirstReading(next).ReadVariant(1);
  bool governed = v.code == kCodeParticiple ||
                  (v.code == kCodeAdjective && MarkByte(v.mark) != kControl2) ||
                  v.code == kCodeNoun || v.code == kCodeAdverb || v.code == kCodeNone;
  // A capitalised word after the number is a name ("5 Avenue") unless it
  // is a dictionary adjective before a noun (129 канадских пассажиров).
  const Reading& after = Words().FirstReading(next);
  bool capital_adjective = v.code == kCodeAdjective && after.span > 0 && after.name_mark.view() != "n" &&
                           next + 1 < WordCount() && FirstCode(next + 1) == kCodeNoun;
  if (!governed || (CapitalsOf(Words().Word(next).case_pattern) != 0 && !capital_adjective)) return;
  // A count of times says how often, whatever case the verb governs
  // (позвонил пять раз, not пяти разам).
  if (SourceOf(next) == "times" && (w == 1 || FirstCode(w - 1) != kCodePreposition)) walk.grammar_case = 4;
  walk.numeral_case = walk.grammar_case;
  walk.case_before_numeral = walk.grammar_case;
  // The genitive follows a numeral in the nominative and the accusative; in
  // the other cases the noun agrees with the numeral ("с пятью ручками").
  if (walk.grammar_case == 1 || walk.grammar_case == 4 || walk.grammar_case == 7) {
    walk.grammar_case = 2;
  }
  walk.numeral = true;
  // A numeral without endings of its own (a number, "пять") still records
  // its case, for the subject search of the verb forms.
  if (FirstCode(w) == kCodeNumeral) {
    WriteCaseDigit(w, 1, walk.numeral_case);
    // Only after a preposition: a verb's own case is read elsewhere.
    int before = w - 1;
    while (before > 1 && FirstCode(before) == kCodeNumeral) --before;
    // The preposition may end a phrase's reading (since: начиная с).
    bool after_preposition = false;
    if (before >= 1) {
      const Reading& b = Words().FirstReading(before);
      int last = b.variants_used < 1 ? 1 : b.variants_used;
      if (last > 1 && b.ReadVariant(last).translation.view() == "*") --last;
      after_preposition = FirstCode(before) == kCodePreposition || b.ReadVariant(last).code == kCodePreposition;
    }
    if (after_preposition) DeclineWholeNumeral(w, walk.numeral_case);
  }
  RenderNumeralAgreement(walk);
}

// несколько, много and сколько in an oblique case, as after a preposition:
// с несколькими друзьями, к нескольким магазинам, о многих книгах.
// `text` is the word's dictionary text in small letters.
void DeclineQuantityWord(int w, int variant, const std::string& text, int grammar_case) {
  if (grammar_case != 2 && grammar_case != 3 && grammar_case != 5 && grammar_case != 6) return;
  std::string_view stem;
  if (text == "несколько"_cp1251) stem = "нескольк"_cp1251;
  if (text == "много"_cp1251) stem = "мног"_cp1251;
  if (text == "сколько"_cp1251) stem = "скольк"_cp1251;
  if (stem.empty()) return;
  std::string form(stem);
  form += grammar_case == 3 ? "им"_cp1251 : grammar_case == 5 ? "ими"_cp1251 : "их"_cp1251;
  Reading* r = Words().MutableWord(w).first;
  if (r == nullptr || r->variants_allocated() < variant) return;
  SetReadingTranslation(w, variant, *r, form);
}

// "most" before a plural noun group, not after "the", is большинство, a
// noun in the group's case whose own noun group is in the genitive:
// большинство людей, в большинстве стран. Returns whether it was.
bool RenderMost(SynthesisWalk& walk) {
  const int w = walk.word;
  if (SourceOf(w) != "most" || (w > 1 && SourceOf(w - 1) == "the")) return false;
  int noun = w + 1;
  while (noun < WordCount() && (FirstCode(noun) == kCodeAdjective || FirstCode(noun) == kCodeParticiple)) ++noun;
  if (noun >= WordCount() || FirstCode(noun) != kCodeNoun) return false;
  const Reading& nr = Words().FirstReading(noun);
  if (MarkByte(nr.ReadVariant(1).mark) != '2' || IsPersonalSource(SourceOf(noun))) return false;
  Reading* r = Words().MutableWord(w).first;
  if (r == nullptr || r->variants_allocated() < walk.variant) return false;
  int c = walk.grammar_case == 7 ? 4 : walk.grammar_case;
  if (c < 1 || c > 6) c = 1;
  static constexpr std::string_view kEndings[] = {"о"_cp1251, "а"_cp1251, "у"_cp1251,
                                                  "о"_cp1251, "ом"_cp1251, "е"_cp1251};
  std::string form("большинств"_cp1251);
  form += kEndings[c - 1];
  SetReadingTranslation(w, walk.variant, *r, form);
  walk.numeral_case = c;
  walk.case_before_numeral = walk.grammar_case;
  walk.grammar_case = 2;
  walk.numeral = true;
  WriteCaseDigit(w, walk.variant, c);
  return true;
}

// A word of quantity at the cursor puts the noun group after it in the
// genitive when the group stands in the nominative or accusative; in the
// other cases the group keeps its case and the word itself declines ("с
// несколькими друзьями"). Like a numeral, its construction ends at the noun.
void RenderQuantity(SynthesisWalk& walk) {
  int w = walk.word;
  if (RenderMost(walk)) return;
  const Variant& q = Words().FirstReading(w).ReadVariant(walk.variant);
  std::string text(q.translation.view());
  for (char& ch : text) ch = static_cast<char>(RussianToLower(static_cast<uint8_t>(ch)));
  if (!IsQuantityWord(text)) return;
  int next = w + 1;
  if (next >= WordCount()) return;
  const Variant& v = Words().FirstReading(next).ReadVariant(1);
  bool governed = v.code == kCodeParticiple || v.code == kCodeAdjective || v.code == kCodeNoun;
  // A pronoun after it is no counted thing ("How much does it cost?").
  WordKey next_source = SourceOf(next);
  if (!governed || next_source == "it" || next_source == "he" || next_source == "she" ||
      next_source == "they" || next_source == "you" || next_source == "we" || next_source == "i") {
    return;
  }
  if (walk.grammar_case != 1 && walk.grammar_case != 4 && walk.grammar_case != 7) {
    DeclineQuantityWord(w, walk.variant, text, walk.grammar_case);
    return;
  }
  walk.numeral_case = walk.grammar_case;
  walk.case_before_numeral = walk.grammar_case;
  walk.grammar_case = 2;
  walk.numeral = true;
  // Its case, for the subject search of the verb forms ("много людей
  // пришло": the verb of a quantity takes the neuter singular).
  WriteCaseDigit(w, walk.variant, walk.numeral_case);
}

bool IsStop(const SynthesisWalk& walk, const Group& group) {
  const GrammarCode& k = CodeAt(walk.word, walk.variant);
  if (k == kCodeSentenceEnd) return true;
  if (k == kCodePunctuation && (walk.word == 1 || FirstCode(walk.word - 1) != kCodeNumeral)) {
    return true;
  }
  if (IsVerbCode(k)) return true;
  // A participle after its noun ends the group as a verb does: the words
  // after it are its own ("образцы, взятые две недели назад").
  if (k == kCodeParticiple && walk.variant == 1 && group.noun_seen && FirstCode(walk.word - 1) == kCodeNoun &&
      FirstCode(walk.word + 1) != kCodeNoun) {
    return true;
  }
  if (k == kCodeComma && FirstCode(walk.word + 1) == kCodeConjunction) return true;
  if (k == kCodePreposition &&
      Words().FirstReading(walk.word).ReadVariant(walk.variant).ending_class.view() != "0") {
    return true;
  }
  if (!k.empty() && k[0] == '8') return true;
  return k == kCodeComma && group.noun_seen;
}

// The form of the preposition at (word, variant) before the next word.
void RenderPrepositionForm(int word, int variant) {
  if (word >= WordCount() - 1) return;
  const GrammarCode& next_code = FirstCode(word + 1);
  bool inflected = next_code == kCodeArticle || next_code == kCodeAdverb ||
                   next_code == kCodeNumeral || next_code == kCodeNoun ||
                   (!next_code.empty() && next_code[0] == '2');
  if (!inflected) return;
  const Reading& prep = Words().FirstReading(word);
  if (prep.variants_used != 1 || prep.ReadVariant(1).translation.view() == "*") return;
  int n_word = word;
  int n_variant = variant;
  int16_t status = kCursorMoved;
  NextPosition(n_word, n_variant, status);
  if (status == kCursorStuck) return;
  if (CodeAt(n_word, n_variant) == kCodeArticle) {
    NextPosition(n_word, n_variant, status);
    if (status == kCursorStuck) return;
  }
  const Reading& next = Words().FirstReading(n_word);
  const Variant& nv = next.ReadVariant(n_variant);
  std::string n_text(VariantText(n_word, n_variant, next).view());
  std::string p_text(VariantText(word, variant, prep).view());
  std::string_view n = n_text;
  std::string_view p = p_text;
  bool pronoun = (n == kV && nv.ending_class.view() == kYouClass) ||
                 (n == kM && nv.ending_class.view() == kMeClass) ||
                 (n == kVse && nv.code == kCodeAdjective) ||
                 (n == kVs && nv.ending_class.view() == kEverythingClass) ||
                 ((n == kMne || n == kMnoy || n == kMnoyu) && nv.code == kCodeAdverb);
  bool o_form = false;
  if (pronoun) {
    o_form = !PrepositionBeforePronoun(word, variant, n_word, n, p);
  } else if ((p == kBez || p == kBezo || p == kV || p == kVo || p == kK || p == kKo || p == kOt ||
              p == kOto || p == kS || p == kSo) &&
             n == kVsyak && nv.code == kCodeAdjective) {
    o_form = !PrepositionBeforeVsyak(word, n, p);
  } else {
    ChoosePrepositionForm(word, variant, n, p);
  }
  if (o_form) {
    if (SomeReadingEndsInO(word)) {
      KeepReadingsEndingInO(word);
    } else {
      AppendO(word, variant);
    }
  }
}

// Groups end here: the case of the next group, and a preposition's form.
void EndGroup(SynthesisWalk& walk) {
  const Variant& v = Words().FirstReading(walk.word).ReadVariant(walk.variant);
  if (v.code != kCodePreposition || !v.ending_class.empty()) {
    walk.grammar_case = 1;
    return;
  }
  RenderPrepositionForm(walk.word, walk.variant);
  uint8_t m = MarkByte(MarkAt(walk.word, walk.variant));
  walk.grammar_case = m >= '1' && m <= '7' ? m - '0' : 1;
}

void ChooseOForm(int word, int variant) {
  if (SomeReadingEndsInO(word)) {
    KeepReadingsEndingInO(word);
  } else {
    AppendO(word, variant);
  }
}

}  // namespace

int FirstNounVariant(const Reading& reading) {
  for (int v = 1; v <= reading.variants_allocated(); ++v) {
    if (reading.variant(v).code == kCodeNoun) return v;
  }
  return 0;
}

bool AdjectiveBefore(int word, int variant) {
  return variant >= 2 && CodeAt(word, variant - 1) == kCodeAdjective;
}

void InflectNoun(int word, int variant, int grammar_case, bool use_extra_code) {
  if (grammar_case < 1 || grammar_case > 6) return;
  Reading* first = Words().MutableWord(word).first;
  if (first == nullptr || first->variants_allocated() < variant) return;
  PendingEnding& ending = russian_word_forms.pending_ending;
  auto inflect = [&](Reading& r, int v) {
    Variant& var = r.variant(v);
    if (use_extra_code && !r.extra_code.empty()) var.ending_class = r.extra_code;
    var.form_pairs[0].form = static_cast<uint8_t>('0' + grammar_case);
    ending = FindRussianEnding(kAnySubIndex, kCodeNoun, var.ending_class.view(), grammar_case, '0');
    AppendEnding(word, v, r);
  };
  inflect(*first, variant);
  if (grammar_case == 6) UseLocativeInU(word, variant);
  if (first->span <= 0) return;
  bool adjective_before = AdjectiveBefore(word, variant);
  for (Reading* r = first->next; r != nullptr; r = r->next) {
    int n = FirstNounVariant(*r);
    if (n == 0) continue;
    inflect(*r, n);
    if (n >= 2 && r->variant(n - 1).code == kCodeAdjective && !adjective_before) {
      // An adjective-noun translation of its own: the adjective agrees with
      // its noun.
      const Variant& noun = r->variant(n);
      uint8_t row = RowOfMark(MarkByte(noun.mark));
      ending = FindRussianEnding(kExactSubIndex, kCodeAdjective, r->variant(n - 1).ending_class.view(),
                                 grammar_case, row);
      AppendEnding(word, n - 1, *r);
    }
  }
}

std::string PersonalPronounForm(std::string_view source, int grammar_case, bool after_preposition) {
  int row = PronounRow(source);
  if (row < 0 || grammar_case < 2 || grammar_case > 6) return "";
  std::string form(kPronounForms[row][grammar_case - 2]);
  if (after_preposition && grammar_case != 6) form.insert(0, kEn);
  return form;
}

void InflectAgreeingWord(int word, int variant, int grammar_case, uint8_t row, bool animate) {
  InflectAgreeing(word, variant, grammar_case, row, animate, false);
}

void AppendO(int word, int variant) {
  Reading* r = Words().MutableWord(word).first;
  if (r == nullptr || r->variants_allocated() < variant) return;
  TranslationText t = VariantText(word, variant, *r);
  if (!t.empty() && IsLowerVowel(t.back())) return;
  std::string text(t.view());
  text += kO;
  SetReadingTranslation(word, variant, *r, text);
}

bool SomeReadingEndsInO(int word) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (LastLetter(word, *r) == kLowerO) return true;
  }
  return false;
}

void KeepReadingsEndingInO(int word) {
  Reading* r = Words().MutableWord(word).first;
  while (r != nullptr) {
    if (LastLetter(word, *r) != kLowerO) {
      DeleteReading(word, r);
    } else {
      r = r->next;
    }
  }
}

void DropReadingsEndingInO(int word) {
  Reading* r = Words().MutableWord(word).first;
  while (r != nullptr) {
    if (LastLetter(word, *r) == kLowerO) {
      DeleteReading(word, r);
    } else {
      r = r->next;
    }
  }
}

bool PrepositionBeforePronoun(int word, int /*variant*/, int next_word, std::string_view next_text,
                              std::string_view preposition) {
  std::string_view p = preposition;
  if (p == kIz || p == kIzo) {
    const Reading& after = Words().FirstReading(next_word + 1);
    if (next_text == kV && VariantText(next_word + 1, 1, after).view() == kSil) {
      ChooseOForm(word, 1);
    } else {
      DropReadingsEndingInO(word);
    }
    return true;
  }
  if (p == kOt || p == kOto || p == kBez || p == kBezo) {
    // без меня, без нас, от меня
    DropReadingsEndingInO(word);
    return true;
  }
  if (p == kO || p == kOb || p == kObo) {
    KeepFirstReading(word);
    SetTranslation(word, 1, kObo);
    return true;
  }
  return false;
}

bool PrepositionBeforeVsyak(int word, std::string_view /*next_text*/, std::string_view preposition) {
  std::string_view p = preposition;
  if (p == kBez || p == kBezo || p == kOt || p == kOto) {
    DropReadingsEndingInO(word);
    return true;
  }
  return false;
}

void ChoosePrepositionForm(int word, int variant, std::string_view next_text,
                           std::string_view preposition) {
  std::string_view n = next_text;
  std::string_view p = preposition;
  bool o_form = false;
  if (p == kO || p == kOb || p == kObo) {
    uint8_t first = n.empty() ? 0 : static_cast<uint8_t>(n[0]);
    // а е и о у э
    bool vowel = first == 0xE0 || first == 0xE5 || first == 0xE8 || first == 0xEE ||
                 first == 0xF3 || first == 0xFD;
    if (vowel) {
      if (SomeReadingEndsInO(word)) DropReadingsEndingInO(word);
    } else {
      KeepFirstReading(word);
      SetTranslation(word, 1, kO);
    }
    return;
  }
  if (p.starts_with(kK)) {
    o_form = n == kDvor || n == kDn || n == kVrem || n == kMnog;
  } else if (p.starts_with(kV)) {
    o_form = n == kDvor || n == kVtor || n == kVtornik || n == kMnog;
  } else if (p.starts_with(kS)) {
    if (n.size() >= 2) {
      uint8_t a = static_cast<uint8_t>(n[0]);
      uint8_t b = static_cast<uint8_t>(n[1]);
      // с ж з л ш before a consonant, and щ
      bool sibilant = a == 0xF1 || a == 0xE6 || a == 0xE7 || a == 0xEB || a == 0xF8;
      o_form = (sibilant && !IsLowerVowel(b)) || a == 0xF9 || n.starts_with(kVz) ||
               n.starts_with(kVs) || n.starts_with(kSht) || n == kMnog;
    }
  }
  if (o_form) {
    ChooseOForm(word, variant);
  } else {
    DropReadingsEndingInO(word);
  }
}

// The parts of the body, which Russian names without a possessive when
// they belong to the subject.
bool IsBodyPart(const WordKey& noun) {
  for (std::string_view part : {"hand", "hands", "head", "face", "eyes", "eye", "teeth", "tooth", "hair",
                                "mouth", "nose", "arm", "arms", "leg", "legs", "foot", "feet", "ears",
                                "ear", "lips", "finger", "fingers", "shoulders", "back", "neck"}) {
    if (noun == part) return true;
  }
  return false;
}

// Whether the possessive `possessive` ("my", "our", "your", "his", "her",
// "its", "their")
// names the subject at `subject` as its owner.
bool OwnerIsSubject(std::string_view possessive, int subject) {
  WordKey s = SourceOf(subject);
  if (s == "i") return possessive == "my";
  if (s == "we") return possessive == "our";
  if (s == "you") return possessive == "your";
  if (s == "he") return possessive == "his";
  if (s == "she") return possessive == "her";
  if (s == "it") return possessive == "its";
  if (s == "they") return possessive == "their";
  const Variant& v = Words().FirstReading(subject).ReadVariant(1);
  if (v.code != kCodeNoun || PronounRow(s) >= 0) return false;
  switch (MarkByte(v.mark)) {
    case '1': return possessive == "his" || (possessive == "its" && !IsAnimate(subject));
    case '3': return possessive == "her";
    case '4': return possessive == "its";
    case '2': return possessive == "their";
    default: return false;
  }
}

// A possessive after the verb whose owner is the subject of its own clause
// reads свой, which agrees with its noun like an adjective: "She took her
// book" (Она взяла свою книгу), "The boy gave the book to his friend"
// (своему другу). Before the verb, or with another owner, it keeps его,
// её, их.
void ReadOwnPossessives() {
  for (int w = 2; w < WordCount(); ++w) {
    if (FirstCode(w) != kCodeAdjective) continue;
    WordKey possessive = SourceOf(w);
    if (possessive != "his" && possessive != "her" && possessive != "its" && possessive != "their" &&
        possessive != "my" && possessive != "our" && possessive != "your") {
      continue;
    }
    // A possessive whose noun group a verb follows belongs to that verb's
    // subject ("he said that his house is big").
    int after = w + 1;
    while (after < WordCount() &&
           (FirstCode(after) == kCodeAdjective || FirstCode(after) == kCodeNoun ||
            FirstCode(after) == kCodeNumeral || FirstCode(after) == kCodeParticiple)) {
      ++after;
    }
    if (after < WordCount() && IsVerbCode(FirstCode(after))) continue;
    int verb = 0;
    int subject = 0;
    for (int b = w - 1; b >= 1; --b) {
      const GrammarCode& code = FirstCode(b);
      if (code == kCodeComma || code == kCodeConjunction || code == kCodeSubordinator1 ||
          code == kCodeSubordinator2 || code == kCodeSubordinator3) {
        break;
      }
      if (verb == 0) {
        if (IsVerbCode(code)) verb = b;
      } else if (code == kCodeNoun) {
        subject = b;
        break;
      }
    }
    if (subject == 0 || !OwnerIsSubject(possessive, subject)) continue;
    // A noun followed by "to" and its verb is the object of the verb before
    // it ("I told you to stay in your room"): the clause's own subject is
    // another, and the possessive keeps its person (в вашей комнате).
    if (subject + 1 < w && SourceOf(subject + 1) == "to") continue;
    KeepFirstReading(w);
    Reading* r = Words().MutableWord(w).first;
    if (r == nullptr || r->variants_allocated() < 1) continue;
    // One's own body part takes no possessive at all: "We washed our
    // hands" (Мы мыли руки).
    if (w + 1 < WordCount() && IsBodyPart(SourceOf(w + 1))) {
      r->variant(1).translation = TranslationText("*");
      r->variant(1).ending_class.Clear();
      continue;
    }
    SetReadingTranslation(w, 1, *r, kSvo);
    r->variant(1).ending_class = ShortString<2>(kSvoyClass);
  }
}

bool IsNothingText(const Reading& r) {
  std::string_view t = r.ReadVariant(1).translation.view();
  return t.empty() || t == "*";
}

// Whether к, в or с (`preposition`) takes its о form before the written
// word `next` (lower case): ко дню, ко всем, во вторник, во дворе, со
// школой, со щами, со льдом, со всеми.
bool TakesOFormBefore(std::string_view preposition, std::string_view next) {
  if (next.size() < 2) return false;
  uint8_t a = static_cast<uint8_t>(next[0]);
  uint8_t b = static_cast<uint8_t>(next[1]);
  bool consonant_next = !IsLowerVowel(b) && b != 0xFC && b != 0xFA;  // not ь ъ
  bool many = next.starts_with(kMnog) || next == kMne;
  if (preposition == kK) {
    return next.starts_with(kDn) || next.starts_with(kVs) || next.starts_with(kVt) || many;
  }
  if (preposition == kV) {
    // в ф before a consonant
    return ((a == 0xE2 || a == 0xF4) && consonant_next) || next.starts_with(kDvor) || many;
  }
  if (preposition == kS) {
    // с з ж ш л before a consonant, щ
    bool sibilant = a == 0xF1 || a == 0xE7 || a == 0xE6 || a == 0xF8 || a == 0xEB;
    return (sibilant && !IsLowerVowel(b)) || a == 0xF9 || next.starts_with(kVs) ||
           next.starts_with(kVz) || many;
  }
  return false;
}

// о before мне and the forms of весь that begin with вс + a consonant is
// обо: обо мне, обо всём, обо всех.
void UseOboBeforeWrittenWord(int w, int variant) {
  int next = w + 1;
  while (next < WordCount() && IsNothingText(Words().FirstReading(next))) ++next;
  if (next >= WordCount()) return;
  std::string n_text(VariantText(next, 1, Words().FirstReading(next)).view());
  size_t blank = n_text.find(' ');
  if (blank != std::string::npos) n_text.resize(blank);
  bool obo = n_text == kMne || n_text == "всём"_cp1251 || n_text == "всем"_cp1251 ||
             n_text == "всех"_cp1251 || n_text == "всей"_cp1251;
  if (!obo) return;
  Reading* r = Words().MutableWord(w).first;
  if (r == nullptr || r->variants_allocated() < variant) return;
  SetReadingTranslation(w, variant, *r, kObo);
}

// The preposition forms chosen at each group's end saw the dictionary stem
// of the next word; once every word has its ending, a plain к, в or с
// before a written form that wants the о form takes it ("к дн" + ю: ко
// дню).
void AddOFormsBeforeWrittenWords() {
  for (int w = 1; w + 1 < WordCount(); ++w) {
    const Reading& prep = Words().FirstReading(w);
    // A phrase may end on its preposition (связан с): its last variant.
    int last = prep.variants_used;
    if (prep.span < 1 || last < 1 || last > prep.variants_allocated()) continue;
    // A marker that writes nothing may close the phrase (говорить о *).
    if (last > 1 && prep.ReadVariant(last).translation.view() == "*" &&
        prep.ReadVariant(last - 1).code == kCodePreposition) {
      --last;
    }
    const Variant& pv = prep.ReadVariant(last);
    if (pv.code != kCodePreposition) continue;
    std::string p_text(VariantText(w, last, prep).view());
    if (p_text == kO) {
      UseOboBeforeWrittenWord(w, last);
      continue;
    }
    if (p_text != kK && p_text != kV && p_text != kS) continue;
    int next = w + 1;
    while (next < WordCount() && IsNothingText(Words().FirstReading(next))) ++next;
    if (next >= WordCount()) continue;
    const Reading& nr = Words().FirstReading(next);
    std::string n_text(VariantText(next, 1, nr).view());
    size_t blank = n_text.find(' ');
    if (blank != std::string::npos) n_text.resize(blank);
    if (!TakesOFormBefore(p_text, n_text)) continue;
    if (last == 1) {
      ChooseOForm(w, 1);
    } else {
      AppendO(w, last);
    }
  }
}

// The readings the sentence did not choose are offered as alternatives: a
// word of theirs that the pass gave no form takes its dictionary form (a
// noun's nominative, an adjective's masculine nominative, a verb's
// infinitive), so that no bare stem is offered. A word whose paradigm lacks
// that form keeps none and is not offered.
void GiveOtherReadingsTheirDictionaryForm() {
  if (g_job_flags.alternatives == 0) return;
  PendingEnding& ending = russian_word_forms.pending_ending;
  for (int word = 1; word <= WordCount(); ++word) {
    Reading* first = Words().MutableWord(word).first;
    if (first == nullptr || first->span <= 0) continue;
    for (Reading* r = first->next; r != nullptr; r = r->next) {
      if (r->span <= 0) continue;
      const int used = r->variants_used < r->variants_allocated() ? r->variants_used : r->variants_allocated();
      for (int v = 1; v <= used; ++v) {
        Variant& var = r->variant(v);
        if (var.form_written || var.ending_class.empty() || var.translation == std::string_view("*")) continue;
        ending.Clear();
        if (var.code == kCodeNoun) {
          // A nominative in no ending (стол) is a whole word too.
          ending = FindRussianEnding(kAnySubIndex, kCodeNoun, var.ending_class.view(), 1, '0');
          AppendEnding(word, v, *r);
        } else if (var.code == kCodeAdjective) {
          // It agrees with the noun after it in the reading (свободное время).
          uint8_t row = '1';
          if (v < used && r->variant(v + 1).code == kCodeNoun) {
            const uint8_t noun_row = RowOfMark(MarkByte(r->variant(v + 1).mark));
            if (noun_row >= '1' && noun_row <= '4') row = noun_row;
          }
          ending = FindRussianEnding(kExactSubIndex, kCodeAdjective, var.ending_class.view(), 1, row);
          if (!ending.empty()) AppendEnding(word, v, *r);
        } else if (var.code == kCodePlainVerb || var.code == kCodeReflexiveVerb) {
          ending = FindRussianEnding(kAnySubIndex, var.code.view(), var.ending_class.view(), 1, ' ');
          if (!ending.empty()) AppendEnding(word, v, *r);
        }
        ending.Clear();
      }
    }
  }
}

void SynthesizeRussian() {
  SynthesisWalk walk;
  russian_word_forms.pending_ending.Clear();
  int steps = 0;
  bool sentence_end = false;
  while (walk.word < WordCount() && !sentence_end && steps < kMaxSteps) {
    Group group;
    group.first_word = walk.word;
    walk.numeral = false;
    walk.numeral_case = 1;
    bool stay = false;
    // The group: the cursor advances variant by variant to a stopping word.
    for (; steps < kMaxSteps; ++steps) {
      if (IsStop(walk, group)) break;
      GrammarCode k = CodeAt(walk.word, walk.variant);
      stay = false;
      if (k == kCodeSubordinator2 || k == kCodeSubordinator3) {
        // A clause opens ("I know that the door was closed"): its first
        // noun group is its subject, never the object of the verb before.
        if (!group.noun_seen) walk.grammar_case = 1;
      } else {
        if (k == kCodeNoun) {
          SettleNounOrVerb(walk.word);
          // A word settled as a verb ends the group like any verb.
          if (IsStop(walk, group)) break;
          k = CodeAt(walk.word, walk.variant);
        }
        const Variant& var = Words().FirstReading(walk.word).ReadVariant(walk.variant);
        if (k == kCodePreposition && var.ending_class.view() == "0" && !group.saved_case_set) {
          group.saved_case = walk.grammar_case;
          group.saved_case_set = true;
          walk.grammar_case = 2;
          stay = true;
        } else if (k == kCodeConjunction && group.saved_case_set) {
          // The genitive of a noun compound's modifiers ends with them: a
          // group joined after them by "and" or "or" stands beside the
          // compound's head, in its case (файлы резервной копии и другие
          // изображения).
          walk.grammar_case = group.saved_case;
          group.saved_case_set = false;
        } else if (k == kCodeNoun) {
          RenderNoun(walk, group);
        }
      }
      if (!stay) {
        // Compared with "which" and "one" to "four" only.
        const WordKey source = FirstKeyMayBeginWith(walk.word, "wotf") ? SourceOf(walk.word)
                                                                        : WordKey(SourceText());
        if (k == kCodeAdjective || k == kCodeParticiple) {
          group.adjective_run = true;
          if (source == "which" && walk.grammar_case != 1) walk.grammar_case = 1;
          if (AdjectiveNounPair(walk.word)) {
            if (FirstCode(walk.word + 1) == kCodeNoun) {
              DropAdjectiveNounPairs(walk.word);
            } else {
              DropSoleAdjectives(walk.word);
            }
          }
        }
        if (k == kCodeNumeral || source == "one" || source == "two" || source == "three" ||
            source == "four") {
          RenderNumeral(walk);
        } else if (k == kCodeAdverb) {
          RenderQuantity(walk);
        }
        int16_t status = kCursorMoved;
        NextPosition(walk.word, walk.variant, status);
        if (status == kCursorStuck) {
          sentence_end = true;
          break;
        }
      }
    }
    if (sentence_end || steps >= kMaxSteps) break;
    // The group stopped at a word with code K.
    GrammarCode k = CodeAt(walk.word, walk.variant);
    DeclineDemonstrativePronouns(group, walk.word, walk.grammar_case);
    EndGroup(walk);
    if (k == kCodeSentenceEnd && walk.word >= WordCount()) break;
    bool comma_starts_next = k == kCodeComma && group.noun_seen &&
                             FirstCode(walk.word + 1) != kCodeConjunction;
    if (group.noun_count == 1 && walk.word > 1 &&
        (ReadingsCoverCodes(2, walk.word - 1, 1, kCodeNoun, kCodeAdjective, "") ||
         ReadingsCoverCodes(2, walk.word - 1, 1, kCodeNoun, kCodeParticiple, ""))) {
      DropReadingsWithClass(walk.word - 1, '2');
    }
    // A comma after a noun opens the next group itself, which passes it
    // (its noun-seen flag is clear).
    if (comma_starts_next) {
      ++steps;
      continue;
    }
    int16_t status = kCursorMoved;
    NextPosition(walk.word, walk.variant, status);
    if (status == kCursorStuck) break;
    ++steps;
  }
  RenderOneOf(walk);
  RenderRussianVerbForms(walk);
}

}  // namespace vesk
