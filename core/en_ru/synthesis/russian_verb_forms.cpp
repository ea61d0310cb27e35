#include "core/en_ru/synthesis/russian_verb_forms.h"

#include <string>
#include <string_view>

#include "core/en_ru/synthesis/adjective_noun_tests.h"
#include "core/en_ru/synthesis/russian_synthesis.h"
#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Russian texts, cp1251.
constexpr std::string_view kI = "и"_cp1251;
constexpr std::string_view kSlishkom = "слишком"_cp1251;
constexpr std::string_view kTakzhe = "также"_cp1251;
constexpr std::string_view kPovtorno = "повторно"_cp1251;
constexpr std::string_view kChtoby = "чтобы"_cp1251;
constexpr std::string_view kByt = " быть"_cp1251;
constexpr std::string_view kBy = " бы"_cp1251;
constexpr std::string_view kBud = "буд"_cp1251;
constexpr std::string_view kClassBud = "е4"_cp1251;  // the paradigm of буду

// The future and past auxiliaries by column 1..8 of the modal layout.
constexpr std::string_view kFutureAux[9] = {
    "",
    " будет"_cp1251,   // 1
    " будут"_cp1251,   // 2
    " будет"_cp1251,   // 3
    " будет"_cp1251,   // 4
    " буду"_cp1251,    // 5
    " будем"_cp1251,   // 6
    " будешь"_cp1251,  // 7
    " будете"_cp1251,  // 8
};
constexpr std::string_view kPastAux[9] = {
    "",
    " был"_cp1251,   // 1
    " были"_cp1251,  // 2
    " была"_cp1251,  // 3
    " было"_cp1251,  // 4
    " был"_cp1251,   // 5
    " были"_cp1251,  // 6
    " был"_cp1251,   // 7
    " были"_cp1251,  // 8
};

// The neuter of the modal and short-form layout.
constexpr int kNeuterForm = 4;
// Verb-form columns of the "4а" layout.
constexpr int kInfinitive = 1;
constexpr int kThirdPlural = 2;
constexpr int kThirdSingular = 3;
constexpr int kPastMasculine = 4;
constexpr int kPastPlural = 5;
constexpr int kPastNeuter = 7;
constexpr int kFirstPlural = 9;
// Columns of the built verb forms ("40").
constexpr int kVerbalAdverb = 5;
constexpr int kPastVerbalAdverb = 6;

// A bound for the walks over the positions of one sentence.
constexpr int kMaxSteps = WordTable::kSlots * 256;

bool IsDigitMark(uint8_t m, char low, char high) { return m >= low && m <= high; }

WordKey SourceOf(int word) { return FirstReadingKey(word); }
const GrammarCode& FirstCode(int word) { return Words().FirstReading(word).ReadVariant(1).code; }

uint8_t MarkByte(const Mark& m) { return m.empty() ? ' ' : m[0]; }
uint8_t CaseDigit(const Variant& v) { return v.form_pairs[0].form; }

// Whether a noun variant can be a subject: a personal mark above "4" or a
// noun the walk put into the nominative.
bool IsSubject(const Variant& v) {
  return v.code == kCodeNoun && (MarkByte(v.mark) > '4' || CaseDigit(v) == '1');
}

// Whether the noun at `word` is governed by a numeral in the nominative
// ("две женщины пришли"): the numeral before it, passing adjectives and
// participles, carries the case digit 1. Such a subject is plural.
bool GovernedByNominativeNumeral(int word, const Variant& v) {
  if (v.code != kCodeNoun || CaseDigit(v) != '2') return false;
  for (int k = word - 1; k >= 1; --k) {
    const Variant& before = Words().FirstReading(k).ReadVariant(1);
    WordKey s = SourceOf(k);
    bool numeral = before.code == kCodeNumeral || s == "two" || s == "three" || s == "four";
    if (numeral) return CaseDigit(before) == '1';
    if (before.code != kCodeAdjective && before.code != kCodeParticiple) return false;
  }
  return false;
}

// Whether the noun variant at `word` is the genitive that a word of quantity
// in the nominative governs ("много людей").
bool GovernedByNominativeQuantity(int word, const Variant& v) {
  if (v.code != kCodeNoun || CaseDigit(v) != '2') return false;
  for (int k = word - 1; k >= 1; --k) {
    const Variant& before = Words().FirstReading(k).ReadVariant(1);
    if (before.code == kCodeAdverb) {
      std::string text(before.translation.view());
      for (char& ch : text) ch = static_cast<char>(RussianToLower(static_cast<uint8_t>(ch)));
      return IsQuantityWord(text) && CaseDigit(before) == '1';
    }
    if (before.code != kCodeAdjective && before.code != kCodeParticiple) return false;
  }
  return false;
}

// The gender of the noun after `word` as an adjective row: the attribute
// mark of a plural noun holds its gender; masculine when none is found.
uint8_t GenderRowAfter(int word) {
  int noun = 0;
  int noun_variant = 0;
  int16_t status = 1;
  FindNounAfter(word, noun, noun_variant, status);
  if (status != 0 || CodeAt(noun, noun_variant) != kCodeNoun) return '1';
  const Variant& nv = Words().FirstReading(noun).ReadVariant(noun_variant);
  uint8_t gender = MarkByte(nv.mark) == '2' ? MarkByte(nv.attribute) : MarkByte(nv.mark);
  return gender == '3' || gender == '4' ? gender : '1';
}

// "One of" read in the nominative is a subject of the gender of its noun
// (одна из женщин пришла); 0 for any other position.
uint8_t OneOfSubjectMark(int word, const Variant& v) {
  if (v.code != kCodeAdjective || CaseDigit(v) != '1' || SourceOf(word) != "one of") return 0;
  return GenderRowAfter(word);
}

// The mark of subjects joined by "and": the subject at `word`, the mark
// `mark`, and the subject before "and" ahead of its group ("Том и Мэри
// были", "Том и я были"). `mark` itself when no subject is joined to it.
uint8_t JoinedSubjectMark(int word, uint8_t mark) {
  int k = word - 1;
  while (k >= 1 && (FirstCode(k) == kCodeAdjective || FirstCode(k) == kCodeArticle ||
                    FirstCode(k) == kCodeParticiple)) {
    --k;
  }
  if (k < 2 || SourceOf(k) != "and") return mark;
  const Reading& before = Words().FirstReading(k - 1);
  int used = before.variants_used > 0 ? before.variants_used : 1;
  const Variant& other = before.ReadVariant(used);
  if (!IsSubject(other)) return mark;
  uint8_t other_mark = MarkByte(other.mark);
  // Я with anyone is мы; ты or вы with anyone else is вы.
  if (mark == '5' || mark == '6' || other_mark == '5' || other_mark == '6') return '6';
  if (mark == '7' || mark == '8' || other_mark == '7' || other_mark == '8') return '8';
  return '2';
}

// The invisible word before the name at `word` (and the names before it)
// that leaves the name in the nominative beside its kind word ("больница
// Хуошеншань"); 0 when there is none. Such a name is no subject: its kind
// word before it is.
int NameMarkerBefore(int word) {
  int k = word;
  while (k >= 1 && Words().FirstReading(k).name_mark.view() == "n") --k;
  if (k == word || k < 1) return 0;
  const Reading& r = Words().FirstReading(k);
  const Variant& v = r.ReadVariant(1);
  return r.source.view() == "*" && v.code == kCodePreposition && v.mark.view() == "1" ? k : 0;
}

bool EndsClause(const GrammarCode& code);

// Whether the word just before the verb at `word` (past adverbs and "not")
// is a pronoun that stands for a thing or a fact and takes the neuter verb:
// "this" or "that" with no noun of their own (Это привело к войне), "what"
// (Что произошло?). A "that" after a noun is the relative pronoun, which
// takes its noun's gender.
bool NeuterPronounSubject(int word) {
  int k = word - 1;
  while (k >= 1 && (FirstCode(k) == kCodeAdverb || SourceOf(k) == "not")) --k;
  if (k < 1) return false;
  WordKey source = SourceOf(k);
  const GrammarCode& code = FirstCode(k);
  if (source == "what") return code == kCodeNone || code == kCodeNoun;
  if (source != "this" && source != "that") return false;
  if (code != kCodeAdjective && code != kCodeNoun) return false;
  return k == 1 || EndsClause(FirstCode(k - 1));
}

// The subject of the verb at `word`: the nearest subject before it, else the
// nearest after it. Returns its mark, or 0 when there is none.
uint8_t SubjectMark(int word) {
  if (NeuterPronounSubject(word)) return '4';
  int w = word;
  int v = 1;
  int16_t status = kCursorMoved;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) break;
    const Variant& var = Words().FirstReading(w).ReadVariant(v);
    if (IsSubject(var) && NameMarkerBefore(w) != 0) {
      w = NameMarkerBefore(w);
      v = 1;
      continue;
    }
    if (IsSubject(var)) {
      // "один из нас пришёл": the pronoun after "one of" is not the subject.
      if (w > 1) {
        if (uint8_t one_of = OneOfSubjectMark(w - 1, Words().FirstReading(w - 1).ReadVariant(1));
            one_of != 0) {
          return one_of;
        }
      }
      return JoinedSubjectMark(w, MarkByte(var.mark));
    }
    if (GovernedByNominativeNumeral(w, var)) return '2';
    if (GovernedByNominativeQuantity(w, var)) return '4';
    if (uint8_t one_of = OneOfSubjectMark(w, var); one_of != 0) return one_of;
  }
  w = word;
  v = Words().FirstReading(word).variants_used > 0 ? Words().FirstReading(word).variants_used : 1;
  status = kCursorMoved;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    NextPosition(w, v, status);
    if (status == kCursorStuck) break;
    const Variant& var = Words().FirstReading(w).ReadVariant(v);
    if (IsSubject(var)) return MarkByte(var.mark);
    if (GovernedByNominativeNumeral(w, var)) return '2';
  }
  return 0;
}

// Whether a word with this code ends a clause for the subject search:
// sentence end, comma, a conjunction.
bool EndsClause(const GrammarCode& code) {
  return code == kCodeSentenceEnd || code == kCodeComma || code == kCodeConjunction ||
         code == kCodeSubordinator1 || code == kCodeSubordinator2 || code == kCodeSubordinator3;
}

bool HasSubjectVariant(int word) {
  const Reading& r = Words().FirstReading(word);
  int used = r.variants_used > 0 ? r.variants_used : 1;
  for (int v = 1; v <= used; ++v) {
    if (IsSubject(r.ReadVariant(v))) return true;
  }
  return false;
}

// Whether the verb or short form at `word` has no subject in its clause:
// nothing personal or nominative (nor a noun a nominative numeral governs)
// before it back to the clause start, nor
// after it up to the clause end. Such a clause is impersonal in Russian and
// takes the neuter ("было поздно", "необходимо").
bool WithoutSubject(int word) {
  for (int k = word - 1; k >= 1; --k) {
    if (EndsClause(FirstCode(k))) break;
    if (HasSubjectVariant(k)) return false;
    // A noun a numeral or a word of quantity in the nominative governs
    // ("два файла должны быть созданы").
    const Variant& v = Words().FirstReading(k).ReadVariant(1);
    if (GovernedByNominativeNumeral(k, v) || GovernedByNominativeQuantity(k, v)) return false;
  }
  for (int k = word + 1; k <= WordCount(); ++k) {
    if (EndsClause(FirstCode(k))) break;
    if (HasSubjectVariant(k)) return false;
  }
  return true;
}

// Whether variant v of `reading` (of word `word`) is the English present of
// "be" still as the dictionary gave it: a "45" stem with its ending class
// whose source is "is", "are" or "am". Rules that settle the Russian word
// themselves ("это была книга") leave no ending class.
bool IsPresentOfBe(int word, const Reading& reading, int v) {
  if (reading.variants_allocated() < v) return false;
  const Variant& var = reading.ReadVariant(v);
  if (var.code != kCodeBe || var.ending_class.empty()) return false;
  std::string source = ReadingKey(word, reading).str();
  source = source.substr(0, source.find(' '));
  return source == "is" || source == "are" || source == "am" || source == "isn't" ||
         source == "aren't";
}

// Folds the personal marks to the gender-number rows: "5", "7" to "1";
// "6", "8" to "2".
int FoldedMark(int m) {
  if (m == 5 || m == 7) return 1;
  if (m == 6 || m == 8) return 2;
  return m;
}

// The column by search type from a subject mark m (1..8, 0 when no subject
// or not a number).
int ColumnForType(int type, int m, const SynthesisWalk& walk) {
  switch (type) {
    case 1:
      if (m == 0) return 4;
      if (m >= 1 && m <= 4) return m + 3;
      return m == 5 ? 4 : 0;
    case 2:
    case 4:
      if (m >= 1 && m <= 8) return m;
      return type == 2 ? 1 : 0;
    case 3:
    case 5: {
      int f = FoldedMark(m);
      if (f >= 1 && f <= 4) return f + 3;
      // Without a subject the masculine past or masculine form.
      return type == 5 && m == 0 ? 4 : 0;
    }
    case 6:
      if (m == 5 || m == 6 || m == 8) return m + 3;
      return 2;
    case 7:
      if (m == 0) return walk.third_person ? 3 : 2;
      if (m >= 5 && m <= 8) return m + 3;
      if (m == 1 || m == 3 || m == 4) return 3;
      return 2;
    default:
      return 0;
  }
}

// The word before `word` that the verb forms look at: adverbs ("66"), "99"
// words and articles are passed over. 0 at the sentence start.
int WordBeforeVerb(int word) {
  int k = word - 1;
  while (k >= 1) {
    const GrammarCode& code = FirstCode(k);
    if (code != kCodeAdverb && code != kCodeNone && code != kCodeArticle) break;
    --k;
  }
  return k;
}

// Whether the verb at `word` is an infinitive by what stands before it
// (passing adverbs, "99" words and articles): a modal, a conjunction of the
// first or third kind ("чтобы"), "to", "let" or "lets"; an -ing form read
// as a verb after a plain verb ("likes working": любит работать) or at the
// sentence start.
bool TakesInfinitive(int word) {
  bool ing = SourceOf(word).ends_with("ing");
  for (int k = word - 1; k >= 1; --k) {
    if (FirstKeyMayBeginWith(k, "tl")) {
      WordKey s = SourceOf(k);
      if (s == "to" || s == "let" || s == "lets") return true;
    }
    const GrammarCode& code = FirstCode(k);
    if (code == kCodeAdverb || code == kCodeNone || code == kCodeArticle) continue;
    return code == kCodeModal || code == kCodeSubordinator1 || code == kCodeSubordinator3 ||
           (ing && code == kCodePlainVerb);
  }
  // A gerund read as a verb at the start: "Swimming is good" (Плавать
  // хорошо).
  return ing && word == 1 && (SourceOf(2) == "is" || SourceOf(2) == "was");
}

// Whether the "be" at `word` is its infinitive after the future's "will"
// ("will be", "won't be"), which is the one Russian word будет.
bool AfterFutureWill(int word) {
  int k = WordBeforeVerb(word);
  if (k < 1 || FirstCode(k) != kCodeModal) return false;
  WordKey s = SourceOf(k);
  return SourceOf(word) == "be" && (s == "will" || s == "will not" || s == "won't" || s == "'ll");
}

// Whether the "be" at `word` is the infinitive or the future: after a
// modal or "to" (must be, will be, wants to be). What it says its subject
// is stands in the instrumental (должен быть пустым).
bool InfinitiveBe(int word) { return SourceOf(word) == "be" && TakesInfinitive(word); }

// Whether the verb at `word` follows "did" / "did not" / "didn't", whose
// tense it carries.
bool AfterPastDo(int word) {
  int k = WordBeforeVerb(word);
  if (k < 1 || FirstCode(k) != kCodeDo) return false;
  WordKey s = SourceOf(k);
  return s == "did" || s == "did not" || s == "didn't";
}

// The progressive's "be" before the "-ing" form at `word` (passing adverbs,
// "99" words and articles): 1 for a past "be" ("was", "were", "had been"),
// whose tense the verb takes ("он читал"); 2 for any other form ("is",
// "have been": "я работаю здесь"); 0 when no "be" stands there.
int ProgressiveBe(int word) {
  int k = WordBeforeVerb(word);
  if (k < 1) return 0;
  WordKey s = SourceOf(k);
  if (s == "was" || s == "were" || s == "was not" || s == "were not" || s == "wasn't" ||
      s == "weren't" || s == "had been" || s == "had not been" || s == "hadn't been") {
    return 1;
  }
  if (s == "am" || s == "is" || s == "are" || s == "is not" || s == "are not" ||
      s == "isn't" || s == "aren't" || s == "have been" || s == "has been" ||
      s == "have not been" || s == "has not been" || s == "haven't been" ||
      s == "hasn't been") {
    return 2;
  }
  return 0;
}

// Whether the verb at `word` follows the perfect's "have" (its "46"
// reading, passing adverbs): a participle that reads like the base form
// ("we have read", "they have put") is the past.
bool AfterPerfectHave(int word) {
  int k = WordBeforeVerb(word);
  return k >= 1 && FirstCode(k) == kCodeHave;
}

// The present-tense routine of plain and reflexive verbs. The first mode
// (marks "0" and "3") is the present of the subject; the second (mark "1",
// the English "-ing" form after "be") likewise for a singular subject
// ("он читает"), and the third person plural when the subject is plural or
// missing.
int PresentColumn(int word, bool second_mode, const SynthesisWalk& walk) {
  if (TakesInfinitive(word)) return kInfinitive;
  if (AfterPastDo(word)) return FindSubjectColumn(word, 5, walk);
  if (!second_mode && AfterPerfectHave(word)) return FindSubjectColumn(word, 5, walk);
  if (!second_mode) return FindSubjectColumn(word, 7, walk);
  uint8_t m = SubjectMark(word);
  bool singular = m == '1' || m == '3' || m == '4';
  return FindSubjectColumn(word, singular ? 7 : 6, walk);
}

// The source's first word ends in a single "s" ("lives", not "kiss").
bool FirstWordEndsInS(const SourceText& source) {
  std::string_view s = source.view();
  size_t blank = s.find(' ');
  if (blank != std::string_view::npos) s = s.substr(0, blank);
  return s.size() >= 2 && s.back() == 's' && s[s.size() - 2] != 's';
}

bool WordHasMarks(int word, std::string_view a, std::string_view b) {
  bool has_a = false;
  bool has_b = false;
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    std::string_view m = r->ReadVariant(1).mark.view();
    has_a = has_a || m == a;
    has_b = has_b || m == b;
  }
  return has_a && has_b;
}

// The past branch of plain verbs.
int PastColumn(int word, const SynthesisWalk& walk) {
  int k = word - 1;
  if (FirstCode(k) == kCodeAdverb) --k;
  if (SourceOf(k) != "have") return FindSubjectColumn(word, 5, walk);
  int w = walk.word;
  int v = walk.variant;
  if (w > word || w < 1) {
    w = word;
    v = 1;
  }
  int16_t status = kCursorMoved;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) break;
    const Variant& var = Words().FirstReading(w).ReadVariant(v);
    WordKey s = SourceOf(w);
    if ((var.code == kCodeNoun || s == "none of") &&
        (MarkByte(var.mark) > '4' || CaseDigit(var) == '1')) {
      return s == "i" || s == "none of" ? kPastMasculine : kPastPlural;
    }
  }
  return kPastPlural;
}

// The column of a plain verb ("4а") at (word, v).
int PlainVerbColumn(int word, int v, SynthesisWalk& walk) {
  const Reading& first = Words().FirstReading(word);
  const Variant& var = first.ReadVariant(v);
  uint8_t mark = MarkByte(var.mark);
  if (mark == ' ' || (mark == '0' && FirstWordEndsInS(first.source))) {
    walk.third_person = true;
    if (Words().Word(word).reading_count > 1 && WordHasMarks(word, "0", "3")) {
      KeepVariantMarkAt(word, v, "0");
    }
    if (TakesInfinitive(word)) return kInfinitive;
    return kThirdSingular;
  }
  if (SourceOf(word - 1) == "who" && SourceOf(word - 2) == "those") {
    return mark == '0' || mark == '3' ? kThirdPlural : kPastPlural;
  }
  if (var.form_pairs[0] == FormPair{'0', '0'}) return kInfinitive;
  const SourceText key = ReadingKey(word, first);
  std::string_view source = key.view();
  if ((source == "was" || source == "was not") && WithoutSubject(word)) return kPastNeuter;
  switch (mark) {
    case '0':
    case '3':
      return PresentColumn(word, false, walk);
    case '1':
      // The past progressive is the imperfective past: "они играли".
      if (ProgressiveBe(word) == 1) return FindSubjectColumn(word, 5, walk);
      return PresentColumn(word, true, walk);
    case '2':
    case '4':
      if (TakesInfinitive(word)) return kInfinitive;
      return PastColumn(word, walk);
    default:
      return PresentColumn(word, false, walk);
  }
}

// The column of a reflexive verb ("4б"), of "have" ("46") and "do"
// ("48"): each by its own tense mark and from its own subject. A reflexive
// verb after the present of "be" is the present passive ("дом строится"),
// whatever its English past form.
int OwnSubjectColumn(int word, int v, const SynthesisWalk& walk) {
  const Variant& var = Words().FirstReading(word).ReadVariant(v);
  uint8_t mark = MarkByte(var.mark);
  int before = WordBeforeVerb(word);
  bool after_present_be = var.code == kCodeReflexiveVerb && before >= 1 &&
                          IsPresentOfBe(before, Words().FirstReading(before), 1);
  if ((mark == '2' || mark == '4') && !after_present_be) {
    if (TakesInfinitive(word)) return kInfinitive;
    return FindSubjectColumn(word, 5, walk);
  }
  return PresentColumn(word, false, walk);
}

// The column of "be" ("45") by its English form: "was" and "were" (marks
// "3" and "4") the past of their own subject; the base form as a plain
// verb's present (the infinitive after a modal or "to", else the future).
// The present ("is", "are", "am") has no Russian word; the caller mutes it.
int BeColumn(int word, int v, const SynthesisWalk& walk) {
  uint8_t mark = MarkByte(Words().FirstReading(word).ReadVariant(v).mark);
  if (mark == '3' || mark == '4') {
    if (TakesInfinitive(word)) return kInfinitive;
    return FindSubjectColumn(word, 5, walk);
  }
  return PresentColumn(word, false, walk);
}

// The present of "be" writes nothing: "он студент", "дом строится".
void MutePresentOfBe(int word, int v) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (!IsPresentOfBe(word, *r, v)) continue;
    r->variant(v).translation = TranslationText("*");
  }
}

// Whether the verb after the "be" at `word` (passing adverbs and "99"
// words) is a reflexive verb: the passive "был строился" is the one Russian
// word "строился", which carries the tense of "be" itself.
bool ReflexivePassiveFollows(int word) {
  int k = word + 1;
  while (k < WordCount() && (FirstCode(k) == kCodeAdverb || FirstCode(k) == kCodeNone)) ++k;
  return k < WordCount() && FirstCode(k) == kCodeReflexiveVerb;
}

// "be" before a reflexive passive writes nothing: "дом строился".
void MuteBe(int word, int v) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < v || r->variant(v).code != kCodeBe) continue;
    r->variant(v).translation = TranslationText("*");
  }
}

// Whether the word after the "be" at `word` (passing adverbs and "99"
// words) is the "-ing" form of a progressive, which carries the tense
// itself: "был играют" is "играли", "have been working" "работаю".
bool ProgressiveFollows(int word) {
  int k = word + 1;
  while (k < WordCount() && (FirstCode(k) == kCodeAdverb || FirstCode(k) == kCodeNone)) ++k;
  if (k >= WordCount() || ProgressiveBe(k) == 0) return false;
  const Variant& var = Words().FirstReading(k).ReadVariant(1);
  return var.code == kCodePlainVerb && var.mark.view() == "1";
}

// The "be" of a progressive writes nothing, whichever of its readings
// stands: its plain "4а" one ("был") too.
void MuteProgressiveBe(int word, int v) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < v) continue;
    const GrammarCode& code = r->variant(v).code;
    if (code != kCodeBe && code != kCodePlainVerb) continue;
    r->variant(v).translation = TranslationText("*");
  }
}

// Whether the clause ends at `word`: the sentence's end, a comma, a
// conjunction.
bool ClauseEndsAt(int word) { return word >= WordCount() || EndsClause(FirstCode(word)); }

// The modals whose "not" negates the modal itself before its verb: "he
// can't swim" is "он не может плавать", "you must not go" "вы не должны
// идти". "may" and "might" keep the "not" on the verb ("он может не
// прийти", he may not come); a "would" is folded into "бы не" before.
bool NotNegatesModal(std::string_view source) {
  return source == "can" || source == "could" || source == "must" || source == "should" ||
         source == "shall";
}

// A "not" after a modal goes before it when the modal's verb is left out
// ("He can't.", "I shan't.": "он не может") and, for the modals above, when
// the verb follows ("он не может плавать"). Without its verb "shall" after
// "I" or "we" is the future there as it is before a verb ("я не буду"),
// which the auxiliary folds only see when a verb follows.
// Returns the position of the modal.
int RenderModalWithoutVerb(int k) {
  const Reading& first = Words().FirstReading(k);
  if (first.span == 0 || first.ReadVariant(1).code != kCodeModal) return k;
  int modal = k;
  // "He can not only read but also write" keeps "не только". A "never"
  // after those modals negates the modal as well: "он никогда не может
  // плавать".
  WordKey next = k + 1 < WordCount() ? SourceOf(k + 1) : WordKey(SourceText());
  if ((next == "not" &&
       (ClauseEndsAt(k + 2) || (NotNegatesModal(SourceOf(k)) && SourceOf(k + 2) != "only"))) ||
      (next == "never" && NotNegatesModal(SourceOf(k)))) {
    MoveWord(k, k + 1);
    modal = k + 1;
  }
  if (!ClauseEndsAt(modal + 1)) return modal;
  WordKey s = SourceOf(modal);
  if (s != "shall" && s != "shall not" && s != "shan't") return modal;
  // A folded "shall" carries its mark, or was made "will".
  if (!Words().FirstReading(modal).extra_code.empty()) return modal;
  int subject = WordBeforeVerb(modal);
  if (subject < 1 || (SourceOf(subject) != "i" && SourceOf(subject) != "we")) return modal;
  for (Reading* r = Words().MutableWord(modal).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1 || r->variant(1).code != kCodeModal) continue;
    SetReadingTranslation(modal, 1, *r, kBud);
    r->variant(1).ending_class = ShortString<2>(kClassBud);
  }
  return modal;
}

// "to" before a verb becomes "чтобы" (a purpose clause) unless it completes
// a verb, noun, adjective, adverb or "able"/"possible" before it.
void RenderTo(int to) {
  if (to <= 1) return;
  int before = to - 1;
  const GrammarCode& code = FirstCode(before);
  WordKey s = SourceOf(before);
  bool purpose = false;
  if (code == kCodeShortAdjective) {
    purpose = s != "able" && s != "possible";
  } else {
    purpose = code != kCodePlainVerb && code != kCodeReflexiveVerb && code != kCodeNoun &&
              code != kCodeAdjective && code != kCodeAdverb && code != kCodeShortAdjective &&
              s != "not";
  }
  if (!purpose) return;
  KeepFirstReading(to);
  Reading* r = Words().MutableWord(to).first;
  if (r == nullptr || r->variants_allocated() < 1) return;
  SetReadingTranslation(to, 1, *r, kChtoby);
  r->variant(1).code = kCodeSubordinator1;
}

// "re" before a verb: "повторно" in front of it.
void RenderRe(int re, int verb) {
  Reading* r = Words().MutableWord(re).first;
  if (r == nullptr || r->extra_code.view() != "1" || r->variants_allocated() < 1) return;
  r->extra_code.Clear();
  SetReadingTranslation(re, 1, *r, kPovtorno);
  r->variant(1).code = kCodeNone;
  for (Reading* vr = Words().MutableWord(verb).first; vr != nullptr; vr = vr->next) {
    if (vr->variants_allocated() < 1) continue;
    TranslationText& t = vr->variant(1).translation;
    if (!t.empty() && t[0] == '-') t = TranslationText(t.view().substr(1));
  }
}

// The auxiliaries of a modal reading, appended to its pending ending.
void AddModalAuxiliaries(int word, Reading& r, int column) {
  std::string s = ReadingKey(word, r).str();
  PendingEnding& ending = russian_word_forms.pending_ending;
  int c = column >= 1 && column <= 8 ? column : 1;
  if (s == "had to" || s == "had not to") {
    ending.Append(kPastAux[c == 3 ? 3 : (c == 2 || c == 6 || c == 8) ? 2 : 1]);
  }
  std::string_view extra = r.extra_code.view();
  bool marked = extra == "#" || extra == "$" || extra == "%" || extra == "@";
  if (!marked) return;
  bool shall = s == "shall" || s == "shall not" || s == "shan't" || s == "shall be" ||
               s == "shall not be" || s == "shan't be";
  bool would = s == "would" || s == "would be" || s == "wouldn't" || s == "wouldn't be" ||
               s == "would not be" || s == "would not";
  if (shall && extra == "#") {
    ending.Append(kFutureAux[c]);
  } else if (would && r.variants_allocated() >= 1) {
    // "would have done": the modal reads "был бы" / "не был бы".
    bool negative = s == "wouldn't" || s == "wouldn't be" || s == "would not be" || s == "would not";
    std::string text = negative ? "не "_cp1251 : "";
    text += kPastAux[c].substr(1);
    SetReadingTranslation(word, 1, r, text);
    ending.Clear();
  } else if (extra == "#" || extra == "$") {
    ending.Append(kPastAux[c]);
  }
  if (extra == "$" || extra == "@") ending.Append(kByt);
  if (extra == "%") ending.Append(kBy);
}

// Puts the verb forms of column `column` on variant v of every reading of
// `word`.
void PutVerbForms(int word, int v, int column) {
  PendingEnding& ending = russian_word_forms.pending_ending;
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < v) continue;
    Variant& var = r->variant(v);
    bool modal = var.code == kCodeModal;
    // A verb that writes nothing stays so: an ending would make it a word.
    std::string_view text = var.translation.view();
    if (!modal && (text.empty() || text == "*")) continue;
    ending = FindRussianEnding(kAnySubIndex, var.code.view(), var.ending_class.view(), column, '0');
    if (ending.empty() && !modal) continue;
    // A modal of two words ("cannot": не мо-) takes its auxiliaries once,
    // on its last word: "не может быть", never "не быть может быть".
    bool modal_follows = r->variants_used > v && r->variant(v + 1).code == kCodeModal;
    if (modal && !modal_follows) AddModalAuxiliaries(word, *r, column);
    AppendEnding(word, v, *r);
  }
}

// Step 3 and 4 of the verb forms for the verb or short adjective at (k, v).
void RenderVerb(int k, int v, SynthesisWalk& walk) {
  const Reading& first = Words().FirstReading(k);
  const Variant& var = first.ReadVariant(v);
  GrammarCode code = var.code;
  int before = k - 1;
  if (before >= 1 && FirstKeyMayBeginWith(before, "rt")) {
    WordKey s = SourceOf(before);
    if (IsVerbCode(code) && s == "re") RenderRe(before, k);
    if (s == "to" && before > 1) RenderTo(before);
  }
  if (code == kCodePlainVerb && k > 1 && PresentAndPastForms(k) &&
      !Words().FirstReading(k).source.view().ends_with("s")) {
    // A singular noun subject before an English form that may be present or
    // past: the past, "He put the book".
    const Reading& prev = Words().FirstReading(k - 1);
    int w = k - 1;
    int pv = prev.variants_used > 1 ? prev.variants_used : 1;
    int16_t status = kCursorMoved;
    for (int steps = 0; steps < kMaxSteps && status != kCursorStuck; ++steps) {
      const Variant& pvar = Words().FirstReading(w).ReadVariant(pv);
      bool passes = pvar.code != kCodeNoun ||
                    (CaseDigit(pvar) != '1' && !pvar.ending_class.empty());
      if (!passes) {
        uint8_t m = MarkByte(pvar.mark);
        if (m == '1' || m == '3' || m == '4') KeepPastForms(k);
        break;
      }
      PrevPosition(w, pv, status);
    }
  }
  const Variant& now = Words().FirstReading(k).ReadVariant(v);
  code = now.code;
  int column = walk.column;
  if ((code == kCodeBe || code == kCodePlainVerb) && ProgressiveFollows(k)) {
    MuteProgressiveBe(k, v);
    return;
  }
  if (code == kCodePlainVerb && now.form_pairs[0] == FormPair{'1', '2'}) {
    column = kFirstPlural;
  } else if (code == kCodeBuiltVerbForm) {
    for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() >= v) r->variant(v).ending_class = r->extra_code;
    }
    column = kThirdSingular;
  } else if ((code == kCodePlainVerb || code == kCodeBe) && AfterFutureWill(k)) {
    // "will be": будет alone.
    MuteProgressiveBe(k, v);
    return;
  } else if (code == kCodePlainVerb) {
    column = PlainVerbColumn(k, v, walk);
  } else if (code == kCodeBe) {
    if (IsPresentOfBe(k, Words().FirstReading(k), v)) {
      MutePresentOfBe(k, v);
      return;
    }
    if (ReflexivePassiveFollows(k)) {
      MuteBe(k, v);
      return;
    }
    column = BeColumn(k, v, walk);
  } else if (code == kCodeShortAdjective && WithoutSubject(k)) {
    // An impersonal predicate: "необходимо", "было сделано".
    column = kNeuterForm;
  } else if (code == kCodeReflexiveVerb || code == kCodeHave || code == kCodeDo) {
    // "have" shares the paradigm layout of the plain verbs, so it takes its
    // present or past the same way.
    column = OwnSubjectColumn(k, v, walk);
  } else if (code == kCodeModal || code == kCodeShortAdjective) {
    column = FindSubjectColumn(k, 4, walk);
  }
  if (column == 0) column = 1;
  if (code == kCodeModal || code == kCodeShortAdjective) {
    if (MarkByte(Words().FirstReading(k).ReadVariant(v).mark) == '*') column += 3;
    for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() >= v) r->variant(v).form_pairs[0].form = '0';
    }
  }
  walk.column = column;
  PutVerbForms(k, v, column);
}

// A verbal adverb ("88") takes its ending from the built verb forms ("40"):
// column 5, the present verbal adverb (читая), or after "having" column 6,
// the past one (прочитав).
void RenderVerbalAdverb(int k, int v) {
  int before = k - 1;
  if (FirstCode(before) == kCodeAdverb) --before;
  int column = SourceOf(before) == "having" ? kPastVerbalAdverb : kVerbalAdverb;
  PendingEnding& ending = russian_word_forms.pending_ending;
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < v || r->variant(v).code != kCodeVerbDerived) continue;
    ending = FindRussianEnding(kAnySubIndex, kCodeBuiltVerbForm, r->variant(v).ending_class.view(),
                               column, '0');
    AppendEnding(k, v, *r);
  }
}

// "and" and "too" take their fixed translations.
void RenderFixedWord(int k) {
  const Reading& first = Words().FirstReading(k);
  if (first.span != 1 || first.variants_allocated() < 1) return;
  // A key is its source less at most two apostrophes: a source of another
  // length is neither word.
  if (first.source.size() < 3 || first.source.size() > 5) return;
  WordKey s = SourceOf(k);
  if (first.ReadVariant(1).code == kCodeConjunction && s == "and") {
    KeepFirstReading(k);
    SetReadingTranslation(k, 1, *Words().MutableWord(k).first, kI);
  } else if (s == "too") {
    KeepFirstReading(k);
    const GrammarCode& next = FirstCode(k + 1);
    bool clause_end = next == kCodeSentenceEnd || next == kCodeComma;
    SetReadingTranslation(k, 1, *Words().MutableWord(k).first, clause_end ? kTakzhe : kSlishkom);
  }
}

// The gender-number row ('1'..'4') of a subject or antecedent mark.
uint8_t RowMark(uint8_t m) {
  if (m >= '1' && m <= '4') return m;
  if (m == '5' || m == '7') return '1';
  if (m >= '6' && m <= '8') return '2';
  return '1';
}

// Whether the verb after the relative word at `word` (passing adverbs and
// "99" words) is a plural form of "be" or "have".
bool PluralVerbFollows(int word) {
  static constexpr std::string_view kPluralForms[] = {
      "are",  "arn't",    "are not", "were",      "wern't",        "were not",
      "have", "have not", "haven't", "have been", "have not been",
  };
  int k = word + 1;
  while (k < WordCount() && (FirstCode(k) == kCodeAdverb || FirstCode(k) == kCodeNone)) ++k;
  if (k >= WordCount()) return false;
  WordKey s = SourceOf(k);
  for (std::string_view form : kPluralForms) {
    if (s == form) return true;
  }
  return false;
}

// The case digit of a variant as a case 1..6; 1 when it is not decided.
int CaseOf(const Variant& v) {
  uint8_t digit = CaseDigit(v);
  return digit >= '1' && digit <= '6' ? digit - '0' : 1;
}

// A verb form after which a predicative adjective stands in the
// instrumental.
bool TakesInstrumental(const WordKey& verb) {
  for (std::string_view form : {"was", "were", "was not", "were not", "become", "becomes", "became",
                                "seem", "seems", "seemed", "remain", "remains", "remained", "appear",
                                "appears", "appeared"}) {
    if (verb == form) return true;
  }
  return false;
}

// A passive after which what its subject is taken for stands in the
// instrumental ("The plan is considered dangerous": считается опасным;
// "He was found dead": найден мёртвым).
bool PassiveTakesInstrumental(int verb) {
  std::string_view code = Words().FirstReading(verb).ReadVariant(1).code.view();
  if (code != kCodeReflexiveVerb && code != kCodeShortAdjective) return false;
  const WordKey s = SourceOf(verb);
  for (std::string_view form : {"considered", "found", "declared", "deemed", "elected", "appointed", "named",
                                "kept", "left"}) {
    if (s == form) return true;
  }
  return false;
}

// Case and gender-number row of an adjective that the walk left undecided,
// from the word `before` that it follows (passing "99", "66" and "51"
// words). False when that word decides nothing.
bool AgreementAfter(int before, int adjective, int& grammar_case, uint8_t& row, bool& animate) {
  const Reading& r = Words().FirstReading(before);
  const Variant& bv = r.ReadVariant(1);
  WordKey s = SourceOf(before);
  animate = false;
  if (s == "one of" || s == "none of") {
    // "один из лучших": the genitive plural.
    grammar_case = 2;
    row = '2';
  } else if (s == "nothing") {
    // "ничего нового".
    grammar_case = 2;
    row = '4';
  } else if (s == "one") {
    grammar_case = CaseOf(bv);
    row = '1';
  } else if (s == "those") {
    grammar_case = CaseOf(bv);
    row = '2';
  } else if (s == "are" || s == "are not") {
    grammar_case = 1;
    row = '2';
  } else if (bv.code == kCodeNoun) {
    grammar_case = CaseOf(bv);
    row = RowMark(MarkByte(bv.mark));
    animate = r.class_mark.view() == "o";
  } else if (PassiveTakesInstrumental(before)) {
    grammar_case = 5;
    row = RowMark(SubjectMark(before));
  } else if (IsVerbCode(bv.code) || bv.code == kCodeSubordinator2) {
    // A predicate, or the start of a clause: the case of the clause's
    // subject; after the past of быть and after стать, казаться,
    // оставаться the instrumental (была холодной, кажется счастливой).
    grammar_case = TakesInstrumental(s) || InfinitiveBe(before) ? 5 : 1;
    row = RowMark(SubjectMark(bv.code == kCodeSubordinator2 ? adjective : before));
  } else {
    return false;
  }
  return true;
}

// The case a preposition before the group of `word` governs (passing
// articles, adjectives, participles, adverbs and numerals), else 1.
int CaseOfPrepositionBefore(int word) {
  for (int b = word - 1; b >= 1; --b) {
    const Variant& bv = Words().FirstReading(b).ReadVariant(1);
    if (bv.code == kCodePreposition) {
      uint8_t m = MarkByte(bv.mark);
      return m >= '1' && m <= '6' ? m - '0' : 1;
    }
    if (bv.code != kCodeArticle && bv.code != kCodeAdjective && bv.code != kCodeParticiple &&
        bv.code != kCodeAdverb && bv.code != kCodeNumeral) {
      break;
    }
  }
  return 1;
}

}  // namespace

int FindSubjectColumn(int word, int type, const SynthesisWalk& walk) {
  uint8_t m = SubjectMark(word);
  int mark = IsDigitMark(m, '0', '9') ? m - '0' : 0;
  return ColumnForType(type, mark, walk);
}

void RenderNumeralAgreement(SynthesisWalk& walk) {
  int numeral = walk.word;
  WordKey key = SourceOf(numeral);
  std::string_view source = key.view();
  uint8_t last = source.empty() ? 0 : static_cast<uint8_t>(source.back());
  uint8_t previous = source.size() >= 2 ? static_cast<uint8_t>(source[source.size() - 2]) : 0;
  bool word_numeral = source == "one" || source == "two" || source == "three" || source == "four";
  bool digit_numeral = last >= '1' && last <= '4' && previous != '1';
  if (!word_numeral && !digit_numeral) return;
  bool ends_in_one = source == "one" || (digit_numeral && last == '1');
  int noun = 0;
  int noun_variant = 0;
  int16_t status = 1;
  FindNounAfter(numeral, noun, noun_variant, status);
  if (status != 0 || CodeAt(noun, noun_variant) != kCodeNoun) return;
  const Reading& noun_first = Words().FirstReading(noun);
  const Variant& nv = noun_first.ReadVariant(noun_variant);
  bool animate = noun_first.class_mark.view() == "o";
  bool nominative = walk.numeral_case == 1;
  // In the nominative and accusative the numeral governs its noun; in the
  // other cases the noun keeps the numeral's case ("с двумя ручками").
  bool governs = nominative || walk.numeral_case == 4;
  uint8_t mark = MarkByte(nv.mark);
  if (mark != '2') {
    if (source == "one") {
      walk.grammar_case = nominative ? 1 : walk.numeral_case;
      // "одного студента", but "одну женщину".
      if (animate && walk.numeral_case == 4 && mark != '3') walk.numeral_case = 2;
    }
    return;
  }
  uint8_t attribute = MarkByte(nv.attribute);
  if (attribute != '1' && attribute != '3' && attribute != '4') return;
  // The noun goes into the singular of its gender: its attribute mark
  // becomes its variant mark and its singular paradigm (the extra code) its
  // ending class.
  auto to_singular = [&](bool two_to_four) {
    for (Reading* r = Words().MutableWord(noun).first; r != nullptr; r = r->next) {
      if (r->extra_code.empty() || r->variants_allocated() < noun_variant) continue;
      Variant& v = r->variant(noun_variant);
      if (v.code != kCodeNoun) continue;
      v.mark = v.attribute;
      v.ending_class = r->extra_code;
      if (two_to_four) v.attribute = "2";
    }
  };
  if (nominative) {
    if (ends_in_one) walk.grammar_case = 1;
    to_singular(!ends_in_one);
  } else if (ends_in_one) {
    walk.grammar_case = walk.numeral_case;
    if (animate && walk.numeral_case == 4 && attribute != '3') walk.numeral_case = 2;
    to_singular(false);
  } else if (!governs) {
    walk.grammar_case = walk.numeral_case;
  } else if (!animate) {
    to_singular(true);
  } else {
    walk.grammar_case = 4;
    walk.numeral_case = 2;
  }
}

void RenderRelativeClause(int word, int variant, SynthesisWalk& walk) {
  (void)walk;
  int k = word - 1;
  for (; k >= 1; --k) {
    const Reading& r = Words().FirstReading(k);
    const GrammarCode& code = r.ReadVariant(1).code;
    if (r.span == 0 || code == kCodeNoun || code == kCodePreposition) break;
    if (code == kCodeVerbDerived && r.ReadVariant(1).mark.view() == "0") break;
  }
  if (k < 1) {
    // No noun before it to agree with ("Illegal logging decreased"): the
    // masculine singular, in the case of a preposition before its group,
    // else the nominative. A stem is never written bare.
    InflectAgreeingWord(word, variant, CaseOfPrepositionBefore(word), '1', false);
    return;
  }
  const Reading& antecedent = Words().FirstReading(k);
  const Variant& av = antecedent.ReadVariant(1);
  uint8_t row = '1';
  int grammar_case = 1;
  bool animate = antecedent.class_mark.view() == "o";
  if (av.code == kCodeNoun && k == word - 1 && k > 1 &&
      (MarkByte(av.attribute) == '2' || FirstCode(k - 1) == kCodeNumeral)) {
    // A participle right after a noun that a numeral governs agrees with
    // the noun's case, whatever verb follows; after two to four the noun
    // is singular but the participle plural ("два файла, созданных
    // вчера", "пять файлов, созданных вчера").
    row = MarkByte(av.attribute) == '2' ? '2' : RowMark(MarkByte(av.mark));
    uint8_t digit = CaseDigit(av);
    grammar_case = digit >= '1' && digit <= '6' ? digit - '0' : 1;
  } else if (PluralVerbFollows(word)) {
    // The subject of a plural verb: "..., которые были ...".
    row = '2';
  } else if (av.code == kCodePreposition) {
    uint8_t m = MarkByte(av.mark);
    row = m == '7' ? '1' : RowMark(m);
    grammar_case = m >= '1' && m <= '6' ? m - '0' : 1;
  } else if (av.code == kCodeNoun) {
    // A participle after its noun agrees with it in gender, number and case.
    row = RowMark(MarkByte(av.mark));
    uint8_t digit = CaseDigit(av);
    grammar_case = digit >= '1' && digit <= '6' ? digit - '0' : 1;
  }
  InflectAgreeingWord(word, variant, grammar_case, row, animate);
}

void RenderOneOf(SynthesisWalk& walk) {
  for (int k = 1; k < WordCount(); ++k) {
    const Reading& first = Words().FirstReading(k);
    if (first.span < 1) continue;
    int used = first.variants_used;
    for (int v = 1; v <= used; ++v) {
      const Variant& var = first.ReadVariant(v);
      if (CaseDigit(var) != ' ' && CaseDigit(var) != '0') continue;
      if (var.code == kCodeParticiple) {
        WordKey s = SourceOf(k);
        if (s != "which" && s != "that" && s != "who") RenderRelativeClause(k, v, walk);
        continue;
      }
      if (var.code != kCodeAdjective) continue;
      // An adjective the walk left undecided: it agrees with the word before
      // it, passing "99", "66" and "51" words; after a verb it is
      // predicative and agrees with the verb's subject in the nominative.
      int b = k - 1;
      for (int joined = 0; b >= 1 && joined < WordTable::kSlots; ++joined) {
        while (b >= 1) {
          const GrammarCode& c = FirstCode(b);
          if (c != kCodeNone && c != kCodeAdverb && c != kCodeSubordinator1) break;
          --b;
        }
        // An adjective joined to one before it by "and", "or" or a comma
        // agrees as that one does (холодная и ветреная).
        bool joiner = FirstCode(b) == kCodeConjunction || FirstCode(b) == kCodeComma;
        if (!joiner || b < 2 || FirstCode(b - 1) != kCodeAdjective) break;
        b -= 2;
      }
      int grammar_case = 1;
      uint8_t row = '1';
      bool animate = false;
      if (SourceOf(k) == "one of" && b >= 1 && FirstCode(b) == kCodePlainVerb) {
        // The object of a verb: "I saw one of the students" (одного из
        // студентов), animate when the noun after it is.
        int noun = k + 1;
        while (noun < WordCount() && FirstCode(noun) == kCodeArticle) ++noun;
        bool animate_noun = Words().FirstReading(noun).class_mark.view() == "o";
        InflectAgreeingWord(k, v, 4, GenderRowAfter(k), animate_noun);
        continue;
      }
      if (b >= 1 && AgreementAfter(b, k, grammar_case, row, animate)) {
        InflectAgreeingWord(k, v, grammar_case, row, animate);
      } else if (SourceOf(k) == "one of") {
        // "Один из студентов пришёл": with nothing before it to agree
        // with, "one of" is the subject, in the nominative and the gender
        // of the noun after it (одна из женщин).
        InflectAgreeingWord(k, v, 1, GenderRowAfter(k), false);
      } else {
        // Nothing gives it gender or number (its noun is unknown, or it
        // stands alone): the masculine singular, in the case of a
        // preposition before its group, else the nominative. A stem is
        // never written bare.
        InflectAgreeingWord(k, v, CaseOfPrepositionBefore(k), '1', false);
      }
    }
  }
}

void RenderRussianVerbForms(SynthesisWalk& walk) {
  for (int k = 1; k < WordCount(); ++k) k = RenderModalWithoutVerb(k);
  for (int k = WordCount() - 1; k >= 1; --k) {
    if (Words().FirstReading(k).span == 0) continue;
    RenderFixedWord(k);
    int used = Words().FirstReading(k).variants_used;
    for (int v = used; v >= 1; --v) {
      const GrammarCode& code = CodeAt(k, v);
      if (IsVerbCode(code) || code == kCodeShortAdjective) {
        RenderVerb(k, v, walk);
      } else if (code == kCodeVerbDerived) {
        RenderVerbalAdverb(k, v);
      }
    }
  }
}

// Words of quantity that govern the genitive as a numeral of five and more
// does: "много людей", "мало времени", "несколько книг".
bool IsQuantityWord(std::string_view text) {
  return text == "много"_cp1251 || text == "мало"_cp1251 || text == "немного"_cp1251 ||
         text == "несколько"_cp1251 || text == "сколько"_cp1251 || text == "столько"_cp1251 ||
         text == "немало"_cp1251;
}

}  // namespace vesk
