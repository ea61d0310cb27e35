#include "core/ru_en/analysis/analysed_word_readings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/ru_en/analysis/russian_word_analysis.h"
#include "core/ru_en/english_text/english_forms.h"

namespace vesk {

namespace {

constexpr int kMaxReadingsPerWord = 300;
constexpr size_t kMaxBuiltText = 255;

constexpr std::string_view kBy = "бы"_cp1251;
constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kFutureStem = "б"_cp1251;
constexpr std::string_view kSya = "ся"_cp1251;

struct WordReadingCounts {
  int greatest = 0;  // dictionary words of the longest match so far
  int made = 0;
};
WordReadingCounts counts;

RussianAnalysis& A() { return russian_analysis; }

uint8_t FormChar(const RussianForm* r, size_t i) {
  return r == nullptr || r->form.size() <= i ? 0 : r->form[i];
}

// The words of the entry that count: a trailing "*" does not.
int EntryWords(const ArticleBlock& s) {
  int count = s.word_count > kMaxBlockWords ? static_cast<int>(kMaxBlockWords) : s.word_count;
  if (count > 1 && s.words[count - 1].text == std::string_view("*")) --count;
  return count;
}

std::string JoinedTranslation(const ArticleBlock& t) {
  std::string text;
  int count = t.word_count > kMaxBlockWords ? static_cast<int>(kMaxBlockWords) : t.word_count;
  for (int k = 0; k < count; ++k) {
    if (k > 0) text.push_back(' ');
    text.append(t.words[k].text.view());
  }
  if (text.size() > kMaxBuiltText) text.resize(kMaxBuiltText);
  return text;
}

std::string_view FirstWord(std::string_view text) { return text.substr(0, text.find(' ')); }
std::string_view AfterFirstWord(std::string_view text) {
  size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
}

// The last word of the sentence so far and its one-variant stem tests.
const Reading& LastReading(int back = 0) { return Words().FirstReading(WordCount() - back); }
bool IsOneVariantWord(int back, std::string_view stem) {
  const Reading& r = LastReading(back);
  return WordCount() - back >= 1 && r.variants_used == 1 && r.ReadVariant(1).translation == stem;
}
bool LastIsNot() {
  return IsOneVariantWord(0, kNot) && LastReading().ReadVariant(1).code == kCodeAdverb;
}

// Rewrites the last word as a particle with one reading and `text`.
void RewriteLastWord(std::string_view text) {
  int n = WordCount();
  KeepFirstReading(n);
  Reading& r = *Words().MutableWord(n).first;
  if (r.variants_allocated() >= 1) r.variant(1).code = GrammarCode(kCodeNone);
  SetSlotText(n, text);
}

// The irregular-verb record of a base form, 0 when the table lacks it.
int IrregularBase(std::string_view word) {
  int k = FindIrregularVerb(word);
  const IrregularVerb* v = k != 0 ? IrregularVerbAt(k) : nullptr;
  return v != nullptr && v->base == 0 ? k : 0;
}

std::string IrregularForm(int k, bool participle) {
  const IrregularVerb* v = IrregularVerbAt(k);
  if (v == nullptr) return "";
  const IrregularVerb* form = IrregularVerbAt(participle ? v->form3 : v->form2);
  return form == nullptr ? "" : form->text.str();
}

// The past (or past participle) of the first word, the rest kept.
std::string PastOf(const std::string& text, bool participle) {
  std::string_view word = FirstWord(text);
  // A verb with a short prefix before a hyphen (re-read, co-operate) takes
  // the form of its verb after the hyphen.
  size_t hyphen = word.find('-');
  if (word.size() == text.size() && hyphen >= 2 && hyphen <= 3 && hyphen + 2 < word.size()) {
    return std::string(word.substr(0, hyphen + 1)) + PastOf(std::string(word.substr(hyphen + 1)), participle);
  }
  if (participle && word == "be") return "been" + std::string(text.substr(word.size()));
  int k = word.size() >= 2 && word.size() <= 10 ? IrregularBase(word) : 0;
  std::string form = k != 0 ? IrregularForm(k, participle) : "";
  if (!form.empty()) return form + std::string(text.substr(word.size()));
  // An irregular verb behind a prefix: rewrite, rewrote; understand,
  // understood; overtake, overtaken.
  for (std::string_view prefix : {"re", "over", "under", "out", "mis", "with", "fore", "up"}) {
    std::string_view rest = word.substr(std::min(word.size(), prefix.size()));
    if (!word.starts_with(prefix) || rest.size() < 2 || rest.size() > 10) continue;
    int base = IrregularBase(rest);
    form = base != 0 ? IrregularForm(base, participle) : "";
    if (!form.empty()) return std::string(prefix) + form + std::string(text.substr(word.size()));
  }
  return MakeEnglishPastForm(text);
}

void MoveAspectOn(uint8_t& attribute) {
  if (attribute == '0') attribute = '2';
  if (attribute == '3') attribute = '4';
}

// The pending list's next reading: its head while that is unused, else a
// new cleared reading at its end.
Reading& NextPendingReading() {
  Reading*& head = sentence_model.pending_readings;
  if (head == nullptr) {
    head = new Reading();
    ClearReading(*head);
    return *head;
  }
  if (head->source.empty() && head->span == 0 && head->variants_allocated() == 0) return *head;
  Reading* last = head;
  while (last->next != nullptr) last = last->next;
  Reading* r = new Reading();
  ClearReading(*r);
  r->previous = last;
  last->next = r;
  return *r;
}

// Frees the readings made so far, down to a cleared head.
void EmptyPendingList() {
  Reading* head = sentence_model.pending_readings;
  if (head == nullptr) return;
  FreePendingReadings();
  ClearReading(*head);
  head->source.Clear();
  counts.made = 0;
}

// Longest match first: a shorter match than the longest so far makes no
// reading; a longer one frees what the shorter ones made.
bool AdmitMatch(int words) {
  if (words < counts.greatest) return false;
  if (words > counts.greatest) {
    EmptyPendingList();
    counts.greatest = words;
  }
  return true;
}

bool TranslationMakesReading() {
  RussianAnalysis& a = A();
  uint8_t header = a.translation.block.attributes[1];
  if (header >= '0' && header <= '9') return PendingLacksMark(a.translation);
  const ArticleWord& head = a.source.block.words[0];
  return !(head.attributes[0] == 'v' && head.attributes[1] == '1');
}

// The forms of "be" by the first pair of the first variant.
std::string FormOfBe(const std::string& text, const Variant& v) {
  uint8_t p = v.form_pairs[0].form;
  uint8_t n = v.form_pairs[0].number;
  if (text.starts_with("be ") && (text != "be not" || p == '0')) {
    std::string rest = text.substr(2);
    if (p == '1') return (n == '1' ? "am" : "are") + rest;
    if (p == '2') return "are" + rest;
    if (p == '3') return (n == '1' ? "is" : "are") + rest;
    if (p == '0' && n == '2') return "were" + rest;
    if (p == '0' && n != '0') return "was" + rest;
    return n == '5' ? "being" + rest : text;
  }
  if (text != "be") return text;
  if (p == '0') return n == '2' ? "were" : (n == '0' ? "be" : "was");
  if (v.translation == kFutureStem) return "will";
  if (((p == '1' || p == '2' || p == '3') && n == '2') || (p == '2' && n == '1')) return "are";
  if (p == '1' && n == '1') return "am";
  if (p == '3' && n == '1') return "is";
  return text;
}

// Appends the reading of the current translation: `text` in English,
// `record` the matched form record (0: none), `span` the words covered.
Reading* MakeReadingVariants(std::string text, const ArticleBlock& entry, int record, int span,
                             bool second_match, int irregular) {
  RussianAnalysis& a = A();
  if (counts.made >= kMaxReadingsPerWord) return nullptr;
  int words = EntryWords(entry);
  if (words > span && span >= 1) words = span;
  const ArticleWord& last = entry.words[words - 1];
  uint8_t last_letter = last.attributes[0];
  bool governs = (last_letter == 'v' && last.attributes[4] == 0) || last_letter == 'y' ||
                 (last_letter == 'r' && last.attributes[1] != '0' && std::string_view(a.ending).ends_with(kSya));
  governs = governs && last.attributes[2] >= '1' && last.attributes[2] <= '7' && words < 8;
  int variants = words + (governs ? 1 : 0);

  Reading& r = NextPendingReading();
  ++counts.made;
  r.AllocateVariants(variants);
  r.variants_used = static_cast<uint8_t>(variants);
  r.span = static_cast<int16_t>(span);
  std::string base = JoinedTranslation(a.translation.block);
  if (a.negated) {
    text = "not " + text;
    base = "not " + base;
  }
  uint8_t header = a.translation.block.attributes[1];
  r.class_mark = header == 0 ? Mark(" ") : Mark(std::string_view(reinterpret_cast<const char*>(&header), 1));
  r.name_mark = header == 'l' || header == 'n' ? Mark("n") : Mark(" ");
  r.extra_code.Clear();

  for (int k = 1; k <= words; ++k) {
    const ArticleWord& w = entry.words[k - 1];
    Variant& v = r.variant(k);
    v.translation = TranslationText(w.text.view());
    if (k == 1) v.ending = RussianEnding(std::string_view(a.ending));
    uint8_t mark = w.attributes[1];
    v.mark = mark == 0 ? Mark(" ") : Mark(std::string_view(reinterpret_cast<const char*>(&mark), 1));
    v.number = w.attributes[3];
    v.code = MakeGrammarCode(a.source, k, w.attributes[0]);
    bool plural_only = v.code == kCodeNoun && mark == '2' && w.code1.empty();
    v.ending_class = plural_only ? w.code2 : w.code1;
    v.second_code = w.code2;
    if (k == 1 && record != 0) {
      const RussianForm* first = RussianFormAt(record);
      int pairs = 0;
      for (int j = record; pairs < Variant::kFormPairs; ++j) {
        const RussianForm* f = RussianFormAt(j);
        if (f == nullptr || first == nullptr || f->code != first->code ||
            f->form.view().substr(0, 2) != first->form.view().substr(0, 2) ||
            linguistic_data.form_endings[j - 1] != linguistic_data.form_endings[record - 1]) {
          break;
        }
        v.form_pairs[pairs++] = FormPair{FormChar(f, 2), FormChar(f, 3)};
      }
      v.form_count = static_cast<uint8_t>(pairs);
    }
    // A reflexive verb of the dictionary is a plain verb; the reflexive
    // form of a verb that has none of its own stays "4б", the passive that
    // the sentence rules give a form of "be".
    // A reflexive verb's imperative is a plain verb's, which the negation
    // reads (не волнуйтесь: do not worry).
    if (v.code == kCodeReflexiveVerb && !(k == 1 && a.reflexive_retry)) {
      bool built = second_match && !(k == 1 && a.reflexive_built_form);
      v.code = GrammarCode(built ? kCodeBuiltVerbForm : kCodePlainVerb);
    }
    if (k == 1 && v.code == kCodeNoun && w.attributes[2] == 'a') r.class_mark = "o";
    if (k == 1 && v.code == kCodePlainVerb && irregular != 0) r.extra_code = irregular <= 255 ? "1" : "0";
    if (k == 1 && v.code == kCodeAdjective && mark == 's') r.extra_code = "s";
  }
  if (governs) {
    Variant& g = r.variant(variants);
    g.translation = "*";
    g.code = GrammarCode(kCodePreposition);
    uint8_t governed = last.attributes[2];
    g.mark = Mark(std::string_view(reinterpret_cast<const char*>(&governed), 1));
  }
  const Variant& first = r.variant(1);
  if (first.code == kCodePlainVerb || first.code == kCodeVerbDerived) text = FormOfBe(text, first);
  // An imperative takes "do not" from the negation rules instead.
  if (LastIsNot() && text.find(' ') != std::string::npos && !a.reflexive_built_form) {
    text = std::string(FirstWord(text)) + " not " + std::string(AfterFirstWord(text));
  }
  StoreReadingText(r, text);
  r.base = SourceText(std::string_view(base).substr(0, SourceText::kCapacity));
  return &r;
}

// The adverb, short-adjective and participle adjustments, then one reading
// for each paradigm matched.
void MakeWordFormReading(std::string text, int span, int irregular) {
  RussianAnalysis& a = A();
  ArticleWord& head = a.source.block.words[0];
  uint8_t header = a.translation.block.attributes[1];
  if (a.final_o_dropped) {
    head.attributes[0] = 'd';
    if (header != 'g' && header != 'l') text = MakeEnglishAdverb(text);
  }
  if (a.short_adjective) {
    head.attributes[0] = 'a';
    head.attributes[1] = 's';
  }
  if (a.short_participle) head.attributes[0] = 'r';
  if (a.has_have_failed) {
    // A modal "has"/"have" of the wrong person: kept only for a noun, or an
    // adverb among noun readings, which then replaces what was made.
    if (head.attributes[0] != 'n' && !OnlyNounReadings()) return;
    EmptyPendingList();
  }
  if (a.matched1) MakeReadingVariants(text, a.source.block, a.match1_record, span, false, irregular);
  if (!a.matched2) return;

  ArticleBlock entry = a.source.block;
  ArticleWord& w = entry.words[0];
  w.code1 = w.code2;
  uint8_t f = FormChar(RussianFormAt(a.match2_record), 3);
  uint8_t letter = w.attributes[0];
  // A full participle read through its short form (проданный: продан) was
  // marked 'r' above; its verb makes the past participle (sold) here.
  if (letter == 'r' && a.short_participle) letter = 'v';
  // A reflexive verb's built form takes the plain verb's English (улыбаясь:
  // smiling, вернувшись: having returned).
  if (letter == 'w' && a.reflexive_built_form) letter = 'v';
  if (letter == 'n') {
    w.attributes[1] = '2';
    bool after_numeral = LastReading().ReadVariant(1).code == kCodeNumeral;
    std::string_view t = text;
    if (!after_numeral && t != "hundred" && t != "thousand" && t != "million" && t != "milliard" &&
        t != "billion") {
      text = MakeEnglishPlural(text);
    }
  } else if (letter == 'v' && w.attributes[4] == 0) {
    uint8_t attribute = w.attributes[1];
    if (f == '5') {
      w.attributes[0] = 'y';
      if (attribute == '3' || attribute == '4') {
        text = "having " + PastOf(text, true);
      } else if (attribute == '0' && !text.starts_with("be ")) {
        text = MakeEnglishIngForm(text);
      }
    } else if (f != '6' && f != '7') {
      w.attributes[0] = a.short_participle ? 'r' : 's';
      if (attribute != '2' && attribute != '4' && !a.passive_participle) text = PastOf(text, true);
      w.attributes[1] = '0';
    }
  }
  ArticleBlock saved = a.source.block;
  a.source.block = entry;
  MakeReadingVariants(text, entry, a.match2_record, span, true, irregular);
  a.source.block = saved;
}

// Pending word `level`'s match against entry word `level`.
bool MatchEntryWord(int level) {
  RussianAnalysis& a = A();
  const ArticleWord& w = a.source.block.words[level - 1];
  if (level > static_cast<int>(a.phrase.size())) return false;
  std::string_view pending = a.phrase[level - 1].view();
  std::string_view stem = w.text.view();
  if (pending.size() < stem.size() || !pending.starts_with(stem)) return false;
  std::string_view ending = pending.substr(stem.size());
  if (ending.size() > 10) return false;
  if (ending.empty() && w.code1.empty()) return true;
  int first = 0, end = 0;
  if (!FindEndingRange(ending, first, end)) return false;
  GrammarCode code = MakeGrammarCode(a.source, level, w.attributes[0]);
  for (int k = first; k < end; ++k) {
    const RussianForm* r = RussianFormAt(k);
    if (r == nullptr || r->code > code) break;
    std::string_view paradigm = r->form.view().substr(0, 2);
    if (r->code == code && (paradigm == w.code1.view() || (!w.code2.empty() && paradigm == w.code2.view()))) {
      return true;
    }
  }
  return false;
}

// A phrase of adjectives and the noun they qualify (железная дорога:
// railway, учётная запись: account) is a noun: its first variant takes the
// noun's code, gender and paradigms and keeps the case and number of the
// adjective's ending, which an adjective's form pairs give as a noun's do,
// so that the phrase after a noun is its genitive (строительство железной
// дороги: of the railway), not a predicate.
void ReadAdjectivePhraseAsNoun(Reading& r, const ArticleBlock& entry, int matched) {
  if (matched < 2 || r.variants_used < matched) return;
  const ArticleWord& last = entry.words[matched - 1];
  if (last.attributes[0] != 'n' || (last.code1.empty() && last.code2.empty())) return;
  for (int k = 1; k < matched; ++k) {
    if (r.ReadVariant(k).code != kCodeAdjective) return;
  }
  Variant& head = r.variant(1);
  const Variant& noun = r.ReadVariant(matched);
  if (noun.code != kCodeNoun) return;
  head.code = noun.code;
  head.mark = noun.mark;
  head.ending_class = noun.ending_class;
  head.second_code = noun.second_code;
  if (last.attributes[2] == 'a') r.class_mark = "o";
}

void MakePhraseReading(int matched) {
  RussianAnalysis& a = A();
  if (!AdmitMatch(matched) || !TranslationMakesReading()) return;
  Reading* made = MakeReadingVariants(JoinedTranslation(a.translation.block), a.source.block,
                                      a.match1_record, matched, false, 0);
  if (made != nullptr) ReadAdjectivePhraseAsNoun(*made, a.source.block, matched);
}

}  // namespace

void StartWordReadings() { counts = WordReadingCounts(); }

bool VerbWithParticlesOnly() {
  const ArticleBlock& s = A().source.block;
  if (s.words[0].attributes[0] != 'v') return false;
  for (int k = 2; k <= EntryWords(s); ++k) {
    uint8_t letter = s.words[k - 1].attributes[0];
    if (letter != 0 && letter != 'p') return false;
  }
  return true;
}

bool OnlyNounReadings() {
  if (A().source.block.words[0].attributes[0] != 'd') return false;
  bool noun = false;
  for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
    if (r->variants_used == 0) continue;
    const GrammarCode& code = r->ReadVariant(1).code;
    if (code == kCodeNoun) {
      noun = true;
    } else if (code != kCodeAdverb) {
      return false;
    }
  }
  return noun;
}

void MakeFormReadings() {
  RussianAnalysis& a = A();
  int span = EntryWords(a.source.block);
  if (!AdmitMatch(span) || !TranslationMakesReading()) return;
  std::string text = JoinedTranslation(a.translation.block);
  ArticleWord& head = a.source.block.words[0];
  uint8_t letter = head.attributes[0];
  uint8_t& attribute = head.attributes[1];
  bool plain_verb = (letter == 'v' || (letter == 'w' && !a.reflexive_retry)) && head.attributes[4] == 0;
  int irregular = plain_verb || letter == 'w' ? IrregularBase(FirstWord(text)) : 0;

  if (a.matched1 && plain_verb) {
    const RussianForm* r = a.match1_record != 0 ? RussianFormAt(a.match1_record) : nullptr;
    uint8_t person = FormChar(r, 2);
    uint8_t number = FormChar(r, 3);
    bool past = r != nullptr ? person == '0' && number >= '1' && number <= '4'
                             : attribute == '2' || attribute == '4';
    if (past) {
      bool after_by = IsOneVariantWord(0, kBy) || (LastIsNot() && IsOneVariantWord(1, kBy));
      if (after_by) {
        if (LastIsNot()) RewriteLastWord("not");
      } else if (LastIsNot() && text != "be") {
        RewriteLastWord("did not");
        MoveAspectOn(attribute);
      } else if (attribute != '2' && attribute != '4' && !IsOneVariantWord(0, kNot) &&
                 !(LastReading().variants_used == 2 && LastReading().ReadVariant(1).translation == kNot &&
                   LastReading().ReadVariant(2).translation == std::string_view("*"))) {
        // "be" takes its past from its forms (was, were) below.
        if (text != "be" && !(text.starts_with("be ") && text.find(' ', 3) != std::string::npos)) {
          text = PastOf(text, false);
        }
        MoveAspectOn(attribute);
      }
    } else if (attribute != 0 && attribute != '0' && attribute != '3') {
      return;  // a translation for the past only
    }
  }
  if (a.matched1 && letter == 'w' && a.reflexive_retry && attribute != '2' && attribute != '4') {
    text = PastOf(text, true);
    MoveAspectOn(attribute);
  }
  MakeWordFormReading(text, span, irregular);
}

void MakeGroupReadings(int level) {
  RussianAnalysis& a = A();
  const ArticleBlock& s = a.source.block;
  int count = EntryWords(s);
  if (level < 2 || level > count || level > a.word_count) return;
  if (!MatchEntryWord(level)) return;
  bool last = level == count || s.words[level].text == std::string_view("*");
  if (last) {
    if (VerbWithParticlesOnly() || a.final_o_dropped || a.short_adjective || a.short_participle) {
      MakeFormReadings();
    } else {
      MakePhraseReading(level);
    }
  } else if (level < a.word_count) {
    MakeGroupReadings(level + 1);
  }
}

}  // namespace vesk
