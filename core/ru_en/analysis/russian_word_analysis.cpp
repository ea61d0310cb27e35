#include "core/ru_en/analysis/russian_word_analysis.h"

#include <vector>

#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/ru_en/analysis/analysed_word_readings.h"
#include "core/ru_en/analysis/russian_word_guesser.h"
#include "core/ru_en/english_text/english_forms.h"

namespace vesk {

RussianAnalysis russian_analysis;

namespace {

constexpr size_t kMaxStem = 29;
constexpr size_t kMaxEnding = 10;
constexpr size_t kMaxWord = 80;
// Far above what any word of 80 letters needs (each rule that changes the
// word fires at most once): a bound, not a limit that input reaches.
constexpr int kMaxAttempts = 400;

// cp1251 letters and texts the rules name.
constexpr std::string_view kNe = "не"_cp1251;
constexpr std::string_view kNn = "нн"_cp1251;
constexpr std::string_view kSya = "ся"_cp1251;
constexpr std::string_view kSy = "сь"_cp1251;
constexpr std::string_view kT = "ть"_cp1251;
constexpr std::string_view kSudna = "судна"_cp1251;
constexpr char kK = u'к'_cp1251;
constexpr char kN = u'н'_cp1251;
constexpr char kL = u'л'_cp1251;
constexpr char kO = u'о'_cp1251;
constexpr std::string_view kSoftN = "ьн"_cp1251;
// The short forms of an adjective: masculine without ending, -а, -о, -ы.
constexpr std::string_view kShortParadigm = "л2"_cp1251;

RussianAnalysis& A() { return russian_analysis; }

std::string_view FormCode(const RussianForm* r) { return r == nullptr ? "" : r->code.view(); }
// The paradigm part of a record's form string (its first two characters).
std::string_view FormParadigm(const RussianForm* r) {
  return r == nullptr ? "" : r->form.view().substr(0, 2);
}
uint8_t FormChar(const RussianForm* r, size_t i) {
  return r == nullptr || r->form.size() <= i ? 0 : r->form[i];
}

int RecordCount() { return static_cast<int>(linguistic_data.forms.size()); }

std::string_view HeadEnding(int head) {
  const auto& groups = linguistic_data.form_groups;
  if (head < 1 || head > static_cast<int>(groups.size())) return "";
  return EndingText(groups[head - 1].ending);
}

GrammarCode TranslationCode() {
  return MakeGrammarCode(A().source, 1, A().source.block.words[0].attributes[0]);
}

ArticleWord& Head() { return A().source.block.words[0]; }

void SetTranslationWord(std::string_view text) {
  A().translation.block.words[0].text.Assign(text.substr(0, kMaxStem));
}

std::string ParticipleOf(std::string_view text) {
  if (text == "be") return "been";
  int k = FindIrregularVerb(text);
  const IrregularVerb* v = k != 0 ? IrregularVerbAt(k) : nullptr;
  if (v != nullptr && v->base == 0 && v->form3 != 0 && IrregularVerbAt(v->form3) != nullptr) {
    return IrregularVerbAt(v->form3)->text.str();
  }
  return MakeEnglishPastForm(text);
}

// The code-1 walk over records first..end-1: the first record of `code`
// whose paradigm is `paradigm`; 0 when a record of a greater code comes
// first or none fits.
int WalkForParadigm(int first, int end, std::string_view code, std::string_view paradigm) {
  if (paradigm.empty()) return 0;
  for (int k = first; k < end && k <= RecordCount(); ++k) {
    const RussianForm* r = RussianFormAt(k);
    if (r == nullptr) break;
    if (ShortString<2>(FormCode(r)) > ShortString<2>(code)) break;
    if (FormParadigm(r) == paradigm && FormCode(r) == code) return k;
  }
  return 0;
}

// The code-2 walk: also a "40" record of a verb.
int WalkForSecondParadigm(int first, int end, std::string_view code, std::string_view paradigm,
                          bool verb) {
  if (paradigm.empty()) return 0;
  for (int k = first; k < end && k <= RecordCount(); ++k) {
    const RussianForm* r = RussianFormAt(k);
    if (r == nullptr) break;
    if (ShortString<2>(FormCode(r)) > ShortString<2>(code)) break;
    if (FormParadigm(r) == paradigm &&
        (FormCode(r) == code || (FormCode(r) == kCodeBuiltVerbForm && verb))) {
      return k;
    }
  }
  return 0;
}

bool PastMarkWithAttribute(const RussianForm* r) {
  uint8_t attribute = Head().attributes[1];
  uint8_t f = FormChar(r, 3);
  return (f == '6' || f == '7') && (attribute == '2' || attribute == '4');
}

// The reflexive retry for paradigm code 1 on `shortened`.
bool MatchReflexiveEnding(std::string_view shortened) {
  RussianAnalysis& a = A();
  int first = 0, end = 0;
  if (!FindEndingRange(shortened, first, end)) return false;
  int k = WalkForParadigm(first, end, TranslationCode().view(), Head().code1.view());
  if (k == 0 && !(shortened.empty() && Head().code1.empty())) return false;
  a.matched1 = true;
  a.match1_record = k;
  a.match1_end = end;
  a.ending = std::string(shortened);
  a.reflexive_retry = true;
  Head().attributes[0] = 'w';
  return true;
}

// The reflexive retry for paradigm code 2 (a passive): the ending stays
// without its -ся/-сь.
void MatchReflexivePassive() {
  RussianAnalysis& a = A();
  std::string_view e = a.ending;
  if (!(e.ends_with(kSya) || e.ends_with(kSy))) return;
  std::string shortened(e.substr(0, e.size() - 2));
  int first = 0, end = 0;
  if (!FindEndingRange(shortened, first, end)) return;
  a.ending = shortened;
  if (Head().attributes[0] != 'v') return;
  int k = WalkForSecondParadigm(first, end, TranslationCode().view(), Head().code2.view(), true);
  const RussianForm* r = RussianFormAt(k);
  if (k == 0 || FormCode(r) != kCodeBuiltVerbForm || PastMarkWithAttribute(r)) return;
  a.matched2 = true;
  a.passive_match = true;
  a.passive_participle = true;
  a.match2_record = k;
  a.match2_end = end;
  std::string participle = ParticipleOf(a.translation.block.words[0].text.view());
  uint8_t f = FormChar(r, 3);
  if (f == '5') {
    Head().attributes[0] = 'y';
    participle = "being " + participle;
  } else if (f == '6' || f == '7') {
    participle = "be " + participle;
  }
  SetTranslationWord(participle);
}

// The imperative and the verbal adverb of a reflexive verb (старайтесь,
// не бойся, улыбаясь, вернувшись): the form table lists each imperative
// and verbal adverb ending with -сь/-ся as a built form of its class, which
// the reading takes as a plain verb's; its ending is the plain form's, so
// that the plural imperative (-те) reads as one.
void MatchReflexiveBuiltForm() {
  RussianAnalysis& a = A();
  std::string_view e = a.attempt_ending;
  if (!(e.ends_with(kSya) || e.ends_with(kSy))) return;
  for (std::string_view paradigm : {Head().code2.view(), Head().code1.view()}) {
    for (int k = a.match_saved_first; k < a.match_saved_end && k <= RecordCount(); ++k) {
      const RussianForm* r = RussianFormAt(k);
      if (r == nullptr) break;
      bool imperative = FormChar(r, 2) == '2' && FormChar(r, 3) == '7';
      bool adverb = FormChar(r, 2) == '0' && FormChar(r, 3) == '5';
      if (FormCode(r) != kCodeBuiltVerbForm || paradigm.empty() || FormParadigm(r) != paradigm ||
          !(imperative || adverb)) {
        continue;
      }
      a.ending = std::string(e.substr(0, e.size() - 2));
      a.reflexive_built_form = true;
      a.matched2 = true;
      a.passive_match = true;
      a.match2_record = k;
      a.match2_end = a.match_saved_end;
      return;
    }
  }
}

// Tests the current translation against the ending's records.
void MatchFormRecords() {
  RussianAnalysis& a = A();
  GrammarCode code = TranslationCode();
  if (!a.range_saved) {
    a.match_saved_first = a.first_record;
    a.match_saved_end = a.end_record;
  } else {
    a.first_record = a.match_saved_first;
    a.end_record = a.match_saved_end;
  }
  // A passive retry of an earlier translation may have shortened the
  // ending; every translation is tested against the attempt's own.
  a.ending = a.attempt_ending;
  a.matched1 = a.matched2 = a.passive_match = false;
  a.match1_record = a.match2_record = 0;
  a.reflexive_retry = false;
  a.reflexive_built_form = false;
  a.passive_participle = false;
  a.has_have_failed = false;

  std::string_view code1 = Head().code1.view();
  int k = WalkForParadigm(a.first_record, a.end_record, code.view(), code1);
  if (k != 0 || (a.ending.empty() && code1.empty())) {
    a.matched1 = true;
    a.match1_record = k;
    a.match1_end = a.end_record;
    if (!a.final_o_dropped && !a.short_adjective) {
      std::string_view text = a.translation.block.words[0].text.view();
      uint8_t f = FormChar(RussianFormAt(k), 3);
      bool third = f == '1' || f == '3' || f == '4';
      bool disagrees = code == kCodeModal && ((text == "has" && !third) || (text == "have" && third));
      a.has_have_agrees = !disagrees;
      a.has_have_failed = disagrees;
    }
  }

  bool verb = Head().attributes[0] == 'v';
  if (!a.matched1 && verb) {
    a.first_record = a.match_saved_first;
    a.end_record = a.match_saved_end;
    size_t blank = a.ending.find(' ');
    size_t kk = blank == std::string::npos ? a.ending.size() : (blank == 0 ? 0 : blank - 1);
    const RussianForm* first = a.first_record < a.end_record ? RussianFormAt(a.first_record) : nullptr;
    if (first == nullptr || FormCode(first) != kCodeParticiple || kk < 4) {
      std::string whole = a.ending;
      std::string copy = a.ending.substr(0, kk);
      if (copy.ends_with(kSya) || copy.ends_with(kSy)) {
        std::string_view base = std::string_view(copy).substr(0, copy.size() - 2);
        bool found = MatchReflexiveEnding(base);
        if (!found && base.ends_with(kT)) MatchReflexiveEnding(base.substr(0, base.size() - 2));
      }
      a.ending = whole;
    } else {
      // A participle of the verb: the form of the first record.
      a.matched1 = true;
      a.match1_record = a.first_record;
      a.match1_end = a.end_record;
      Head().attributes[0] = 'r';
      Head().code1.Assign(FormParadigm(first));
      std::string_view text = a.translation.block.words[0].text.view();
      if (ShortString<2>(FormParadigm(first)) < ShortString<2>("41")) {
        Head().attributes[1] = '1';
        SetTranslationWord(MakeEnglishIngForm(text));
      } else {
        Head().attributes[1] = '0';
        SetTranslationWord(ParticipleOf(text));
      }
    }
  }

  std::string_view code2 = Head().code2.view();
  if (!code2.empty()) {
    a.first_record = a.match_saved_first;
    a.end_record = a.match_saved_end;
    bool is_verb = Head().attributes[0] == 'v';
    int m = WalkForSecondParadigm(a.first_record, a.end_record, code.view(), code2, is_verb);
    const RussianForm* r = RussianFormAt(m);
    if (m != 0) {
      // A verb's own conjugation records are its paradigm-code-1 forms.
      bool same = FormCode(r) == code.view() && code != kCodePlainVerb && code != kCodeReflexiveVerb;
      bool built = is_verb && FormCode(r) == kCodeBuiltVerbForm && !PastMarkWithAttribute(r);
      if (same || built) {
        a.matched2 = true;
        a.passive_match = true;
        a.match2_record = m;
        a.match2_end = a.end_record;
      }
    }
    if (!a.matched2 && is_verb) MatchReflexivePassive();
  }
  if (!a.matched1 && !a.matched2 && Head().attributes[0] == 'w') MatchReflexiveBuiltForm();
  a.range_saved = true;
}

// The first record of the range coded "25" that is not the neuter (whose
// forms the adverb rule reads).
int FindShortAdjectiveRecord() {
  RussianAnalysis& a = A();
  for (int k = a.first_record; k < a.end_record && k <= RecordCount(); ++k) {
    const RussianForm* r = RussianFormAt(k);
    if (r == nullptr) break;
    if (FormCode(r) == kCodeShortAdjective && FormChar(r, 3) != '4') return k;
  }
  return 0;
}

void AdjustAdjectiveCodes() {
  RussianAnalysis& a = A();
  if (a.final_o_dropped) {
    Head().code1.Assign("07");
  } else {
    Head().attributes[0] = 's';
    Head().code1.Assign(FormParadigm(RussianFormAt(a.short_adjective_record)));
  }
}

// Step 5 of an attempt: the stem's articles. Returns false when the
// analysis ends at once.
void TakeStemArticles() {
  RussianAnalysis& a = A();
  DictionarySet& set = dictionary_set;
  if (LookUpWord(set, Text255(a.stem), current_dictionary) != kLookUpFound) return;
  int sections = 0;
  do {
    while (NextTranslationInGroup(set, a.source, a.translation)) {
      if (a.final_o_dropped || a.short_adjective) {
        uint8_t attribute = Head().attributes[1];
        if (Head().attributes[0] == 'a' && attribute != '1' && attribute != '2') {
          AdjustAdjectiveCodes();
        } else if (a.final_o_dropped) {
          a.final_o_dropped = false;
          a.stop = true;
          return;
        }
      }
      MatchFormRecords();
      if (a.matched1 || a.matched2) {
        if (a.matched1) a.seen1 = true;
        if (a.matched2) a.seen2 = true;
        MakeFormReadings();
      }
    }
    while (NextTranslation(set, a.source, a.translation)) {
      const ArticleBlock& s = a.source.block;
      if (s.word_count == 2 && s.words[1].text == std::string_view("*")) {
        MatchFormRecords();
        if (a.matched1 || a.matched2) MakeFormReadings();
      } else if (a.word_count > 1) {
        MatchFormRecords();
        if (a.matched1 || a.matched2) MakeGroupReadings(2);
      }
    }
  } while (++sections < 256 && NextArticle(set));
}

// Whether a dictionary word of its own begins the working word (a
// participle led by "не" that is not a negation).
bool LedByDictionaryWord() {
  RussianAnalysis& a = A();
  DictionarySet& set = dictionary_set;
  std::string word = a.word.substr(0, kMaxStem);
  for (size_t n = word.size(); n >= a.stem.size() && n > 0; --n) {
    if (LookUpWord(set, Text255(word.substr(0, n)), current_dictionary) != kLookUpFound) continue;
    int sections = 0;
    do {
      UnpackedBlock out, next;
      if (NextTranslationInGroup(set, out, next)) return true;
    } while (++sections < 256 && NextArticle(set));
    return false;
  }
  return false;
}

// The dictionaries write ё as е: a stem looked up with ё would be found
// nowhere (изменённых, зелёный). The ending keeps its ё, which the form
// table lists in both spellings.
void FoldYoInStem(std::string& stem) {
  for (char& c : stem) {
    if (c == u'ё'_cp1251) c = u'е'_cp1251;
  }
}

std::string CutWord(std::string text) {
  if (text.size() > kMaxWord) text.resize(kMaxWord);
  return text;
}

bool NothingFound() {
  const Reading* head = sentence_model.pending_readings;
  return head == nullptr || (head->span == 0 && head->variants_used == 0);
}

// The stems whose full adjective a short form without its own entry may
// belong to: the form's own stem (больна: больн-ой; пуст: пуст-ой), and
// with the doubled н of -енный (уверен, уверена: уверенн-ый). A masculine
// form in -ов, -ев, -ин or -л is read only through the doubled н: it is as
// often the genitive plural of a noun found nowhere (образцов), a
// possessive or the past of a verb (загорел), and a fleeting vowel
// (голоден) is not put back.
std::vector<std::string> FullAdjectiveStems(const std::string& stem, bool masculine) {
  std::vector<std::string> stems;
  bool other_form = stem.ends_with("ов"_cp1251) || stem.ends_with("ев"_cp1251) || stem.ends_with("ин"_cp1251) ||
                    stem.ends_with(kL);
  if (!masculine || !other_form) stems.push_back(stem);
  if (stem.ends_with(kN)) stems.push_back(stem + kN);
  return stems;
}

// A word no entry reads, taken as the short form of an adjective the
// dictionary has only in full (он уверен, она больна, мы голодны): the
// full adjective's translations with the short forms of готов.
void ReadShortFormOfFullAdjective() {
  RussianAnalysis& a = A();
  if (a.phrase.empty()) return;
  std::string word = CutWord(a.phrase[0].str());
  std::string ending;
  char last = word.empty() ? 0 : word.back();
  if (last == u'а'_cp1251 || last == u'о'_cp1251 || last == u'ы'_cp1251) ending.assign(1, last);
  std::string stem = word.substr(0, word.size() - ending.size());
  FoldYoInStem(stem);
  if (stem.size() < 3 || stem.size() > kMaxStem) return;
  int first = 0, end = 0;
  if (!FindEndingRange(ending, first, end)) return;
  int record = WalkForParadigm(first, end, kCodeShortAdjective, kShortParadigm);
  if (record == 0) return;
  DictionarySet& set = dictionary_set;
  for (const std::string& candidate : FullAdjectiveStems(stem, ending.empty())) {
    if (candidate.size() > kMaxStem) continue;
    if (LookUpWord(set, Text255(candidate), current_dictionary) != kLookUpFound) continue;
    int sections = 0;
    do {
      while (NextTranslationInGroup(set, a.source, a.translation)) {
        if (Head().attributes[0] != 'a') continue;
        a.stem = candidate;
        a.ending = ending;
        a.attempt_ending = ending;
        Head().attributes[0] = 's';
        Head().attributes[1] = 0;
        Head().code1.Assign(kShortParadigm);
        Head().code2.Clear();
        a.matched1 = true;
        a.matched2 = false;
        a.match1_record = record;
        a.match1_end = end;
        a.has_have_failed = false;
        MakeFormReadings();
      }
    } while (++sections < 256 && NextArticle(set));
    if (!NothingFound()) return;
  }
}

// A singular imperative: a built form of pair 27 whose ending is not the
// plural's -те.
bool IsSingularImperative(const Reading& r) {
  if (r.variants_used < 1 || r.variants_allocated() < 1) return false;
  const Variant& v = r.ReadVariant(1);
  if (v.form_count < 1 || v.form_pair(1).form != '2' || v.form_pair(1).number != '7') return false;
  return !v.ending.view().ends_with("те"_cp1251);
}

// The singular imperative shares its ending with many other forms (мой,
// пяти, давай): it is the reading only where no other reading is.
void DropSingularImperativesBesideOthers() {
  Reading*& head = sentence_model.pending_readings;
  bool other = false;
  bool imperative = false;
  for (const Reading* r = head; r != nullptr; r = r->next) {
    if (r->span == 0 && r->variants_used == 0) continue;
    (IsSingularImperative(*r) ? imperative : other) = true;
  }
  if (!other || !imperative) return;
  Reading* r = head;
  while (r != nullptr) {
    Reading* next = r->next;
    if (IsSingularImperative(*r)) {
      if (r->previous != nullptr) r->previous->next = next;
      if (next != nullptr) next->previous = r->previous;
      if (r == head) head = next;
      delete r;
    }
    r = next;
  }
}

}  // namespace

uint8_t PartOfSpeech(const UnpackedBlock& block, int word) {
  if (word < 1 || word > static_cast<int>(kMaxBlockWords)) return 0;
  return block.block.words[word - 1].attributes[0];
}

int MaxEndingLength(int n, std::string_view word) {
  int length = n >= 11 ? 10 : (n >= 7 ? 6 : n - 1);
  if (n > static_cast<int>(word.size())) n = static_cast<int>(word.size());
  if (length > n - 1) length = n - 1;
  const auto& groups = linguistic_data.ending_groups;
  int count = static_cast<int>(groups.size());
  for (; length > 0; --length) {
    if (count == 0) return 0;
    uint8_t c = static_cast<uint8_t>(word[n - length]);
    int low = 1, high = count;
    while (low < high) {
      int middle = (low + high) / 2;
      if (groups[middle - 1].first_char < c) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (groups[high - 1].first_char == c && groups[high - 1].longest >= length) return length;
  }
  return 0;
}

bool FindEndingRange(std::string_view ending, int& first, int& end) {
  const auto& groups = linguistic_data.form_groups;
  int count = static_cast<int>(groups.size());
  if (count == 0) return false;
  int low = 1, high = count;
  while (low < high) {
    int middle = (low + high) / 2;
    if (ShortString<kMaxEnding>(ending) > ShortString<kMaxEnding>(HeadEnding(middle))) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (HeadEnding(high) != ending || ending.size() > kMaxEnding) return false;
  int records = RecordCount();
  first = groups[high - 1].first_record;
  end = high < count ? groups[high].first_record : records + 1;
  // A damaged table: a range outside the records or reversed finds nothing.
  if (first < 1 || first > records || end <= first || end > records + 1) return false;
  return true;
}

void AnalyzeRussianWord(int word_count, std::span<const WordTextType> phrase) {
  RussianAnalysis& a = A();
  if (current_dictionary <= 1) {
    FreeReadingList(sentence_model.pending_readings);
    sentence_model.pending_readings = new Reading();
    ClearReading(*sentence_model.pending_readings);
    StartWordReadings();
  }
  if (phrase.empty() || phrase[0].empty()) return;
  a = RussianAnalysis();
  a.word_count = word_count < 1 ? 1 : (word_count > kMaxPendingWords ? kMaxPendingWords : word_count);
  if (a.word_count > static_cast<int>(phrase.size())) a.word_count = static_cast<int>(phrase.size());
  a.phrase = phrase;
  a.word = CutWord(phrase[0].str());

  int n = static_cast<int>(a.word.size());
  int m = MaxEndingLength(n, a.word);
  int d = 1;
  for (int attempts = 0; d <= m + 1 && attempts < kMaxAttempts && !a.stop; ++attempts) {
    n = static_cast<int>(a.word.size());
    int e = m - d + 1;
    if (e < 0 || e >= n + (n == 0 ? 1 : 0) || e > static_cast<int>(kMaxEnding)) {
      ++d;
      continue;
    }
    a.ending = a.word.substr(n - e);
    a.attempt_ending = a.ending;
    a.stem = a.word.substr(0, n - e);
    if (a.stem.size() > kMaxStem) a.stem.resize(kMaxStem);
    FoldYoInStem(a.stem);
    int first = 0, end = 0;
    if (!FindEndingRange(a.ending, first, end)) {
      ++d;
      continue;
    }
    a.first_record = a.attempt_first = first;
    a.end_record = a.attempt_end = end;
    a.has_have_agrees = false;
    a.seen1 = a.seen2 = false;
    a.range_saved = false;
    a.matched1 = a.matched2 = false;

    TakeStemArticles();
    if (a.stop) break;
    if (a.matched1 || a.matched2 || a.seen1 || a.seen2) {
      ++d;
      continue;
    }
    a.first_record = a.attempt_first;
    a.end_record = a.attempt_end;
    const RussianForm* r = RussianFormAt(a.first_record);
    bool participle = FormCode(r) == kCodeParticiple;
    if (participle && !a.negated && a.stem.size() >= 5 && a.stem.starts_with(kNe)) {
      if (LedByDictionaryWord()) {
        ++d;
        continue;
      }
      a.negated = true;
      a.word = a.word.substr(2);
      continue;  // the same attempt on the shortened word
    }
    if (participle && !a.short_participle && a.stem.ends_with(kNn)) {
      a.short_participle = true;
      a.participle_record = a.first_record;
      a.participle_end = a.end_record;
      a.participle_form = std::string(FormParadigm(r));
      a.word = a.stem.substr(0, a.stem.size() - 1);
      m = 5;
      d = 1;
      continue;
    }
    if (a.short_adjective) {
      // The inserted letters did not help: the word as it was, and the
      // attempt after the one that tried them.
      if (a.insertion_pending && (a.insertion_state == 1 || a.insertion_state == 2)) {
        a.word = a.word_before_insertion;
        a.insertion_pending = false;
      }
      a.short_adjective = false;
      ++d;
      continue;
    }
    int short_record = 0;
    if (a.stem.size() >= 3 && !a.ending.empty() && a.word != kSudna &&
        (short_record = FindShortAdjectiveRecord()) != 0) {
      a.short_adjective = true;
      a.short_adjective_record = short_record;
      std::string_view form = FormParadigm(RussianFormAt(short_record));
      if ((form == "01" || form == "03" || form == "04") && a.insertion_state == 0) {
        a.insertion_pending = true;
        a.word_before_insertion = a.word;
        std::string original_stem = a.word.substr(0, n - e);
        if (form == "04") {
          a.word = CutWord(original_stem + kK + a.ending);
          a.insertion_state = 1;
        } else if (original_stem.back() == kL && FormChar(r, 3) == '1') {
          a.word = CutWord(original_stem + std::string(kSoftN) + a.ending);
          a.insertion_state = 2;
        } else {
          a.word = CutWord(original_stem + kN + a.ending);
          a.insertion_state = 1;
        }
      }
      continue;  // the same attempt with the adjective's letters
    }
    if (d == m + 1 && !a.final_o_dropped && !a.word.empty() && a.word.back() == kO) {
      a.final_o_dropped = true;
      a.word.pop_back();
      m = 0;
      d = 1;
      continue;
    }
    ++d;
  }
  a.stop = false;
  if (NothingFound()) ReadShortFormOfFullAdjective();
  if (NothingFound() && current_dictionary <= 1) GuessRussianWord(CutWord(phrase[0].str()));
  DropSingularImperativesBesideOthers();
}

}  // namespace vesk
