#include "core/en_ru/resolution/name_groups.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/en_ru/shared/clause_rules.h"
#include "core/en_ru/shared/name_kinds.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/one_of.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/name_readings.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

bool IsPunctuation(int w) {
  const GrammarCode& code = Words().FirstReading(w).ReadVariant(1).code;
  return code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation;
}

// A name the dictionary or the transcription gave the word, with a noun in
// its translation (Tom, Новая Зеландия, Apple).
bool IsNameWord(int w) {
  if (w < 1 || w > WordCount() || IsPunctuation(w)) return false;
  const Reading& r = Words().FirstReading(w);
  if (r.span <= 0 || r.name_mark.view() != "n") return false;
  for (int v = 1; v <= r.variants_allocated(); ++v) {
    if (r.variant(v).code == kCodeNoun) return true;
  }
  return false;
}

// A name in Latin letters (a brand: Apple, Linux).
bool IsLatinName(int w) {
  std::string_view t = Words().FirstReading(w).ReadVariant(1).translation.view();
  return !t.empty() && IsLatinLetter(static_cast<uint8_t>(t[0]));
}

// A word in Latin capitals (two letters at least) carried as written: a
// name, or a term no dictionary knows (WAL, GIF).
bool IsTermInCapitals(int w) {
  if (w < 1 || w > WordCount() || IsPunctuation(w) || CapitalsOf(Words().Word(w).case_pattern) != 2) {
    return false;
  }
  const Reading& r = Words().FirstReading(w);
  if (r.span > 0 && r.name_mark.view() != "n") return false;
  int letters = 0;
  for (char ch : r.ReadVariant(1).translation.view()) {
    letters += IsLatinLetter(static_cast<uint8_t>(ch)) ? 1 : 0;
  }
  return letters >= 2 && IsLatinName(w);
}

// A name, or a term in capitals that stands as one before a noun.
bool IsNameOrTerm(int w) { return IsNameWord(w) || IsTermInCapitals(w); }

// A word of the name before a kind word: a name, or a capitalised word
// kept in English after one (Ford Motor Company).
bool InName(int w) {
  if (w < 1 || CapitalsOf(Words().Word(w).case_pattern) == 0) return false;
  if (IsNameWord(w)) return true;
  const Reading& r = Words().FirstReading(w);
  return r.span > 0 && r.ReadVariant(1).code == kCodeNone && IsNameWord(w - 1);
}


// A common noun the sentence reads: one of the dictionary, not a name.
bool IsCommonNoun(int w) {
  if (w < 1 || w > WordCount()) return false;
  const Reading& r = Words().FirstReading(w);
  return r.span > 0 && r.name_mark.view() != "n" && r.ReadVariant(1).code == kCodeNoun &&
         r.variants_used == 1;
}

std::string_view KeyOf(int w, std::string& held) {
  held = std::string(FirstReadingKey(w).view());
  return held;
}

// A kind noun written with a capital inside a name (Hospital, Lake).
bool IsKindWord(int w) {
  if (!IsCommonNoun(w) || CapitalsOf(Words().Word(w).case_pattern) != 1) return false;
  std::string held;
  return IsNameKindNoun(KeyOf(w, held));
}

// Lowers the capital of a translated common word that a name group wrote
// with one: Russian writes "озеро Байкал", "Центральный парк". The
// sentence's first word takes its capital back at the output.
void LowerCapital(int w) {
  WordSlot& slot = Words().MutableWord(w);
  if (CapitalsOf(slot.case_pattern) != 1) return;
  const size_t at = (slot.case_pattern == 4 || slot.case_pattern == 10) ? 1 : 0;
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    TranslationText& text = r->variant(1).translation;
    if (text.size() > at) text.Set(at, RussianToLower(text[at]));
  }
  slot.case_pattern = static_cast<CasePattern>(slot.case_pattern - 1);
}

// Moves word `from` to `to` (to < from) by swaps of neighbours, so that the
// writer's markup moves with the words.
void MoveWordTo(int from, int to) {
  for (int j = from; j > to; --j) SwapWords(j - 1, j);
}

// Capitalised common nouns, and only they, between a small word and the
// kind word at `kind` are a name the dictionary lacks (Baker Street: улица
// Бейкер; the Sunrise Hotel: отель Санрайз), transcribed. The sentence's
// first word may be the common word written with the sentence's capital.
void TranscribeNounsBefore(int kind) {
  int start = kind;
  while (start > 2 && IsCommonNoun(start - 1) && CapitalsOf(Words().Word(start - 1).case_pattern) == 1) {
    --start;
  }
  if (start == kind || CapitalsOf(Words().Word(start - 1).case_pattern) != 0) return;
  for (int w = start; w < kind; ++w) TranscribeAsName(w);
}

// Kind words before a name whose common noun means something else (a
// mount: a horse; a cape: a cloak): the sense of the kind.
struct KindSense {
  std::string_view english;
  std::string_view stem;      // cp1251
  std::string_view paradigm;  // cp1251
  char gender;
};
constexpr KindSense kKindSenses[] = {
    {"mount", "гор"_cp1251, "б1"_cp1251, '3'},
    {"cape", "мыс"_cp1251, "а1"_cp1251, '1'},
};

void GiveKindSense(int w) {
  const Reading& r = Words().FirstReading(w);
  if (r.span <= 0 || r.name_mark.view() == "n" || r.ReadVariant(1).code != kCodeNoun) return;
  std::string held;
  std::string_view key = KeyOf(w, held);
  for (const KindSense& sense : kKindSenses) {
    if (key != sense.english) continue;
    KeepFirstReading(w);
    Reading& kind = *Words().MutableWord(w).first;
    Variant& v = kind.variant(1);
    v = Variant{};
    v.translation = TranslationText(TranslationForm(Words().Word(w).case_pattern, sense.stem));
    v.code = GrammarCode(kCodeNoun);
    v.mark = Mark(std::string_view(&sense.gender, 1));
    v.ending_class = ShortString<2>(sense.paradigm);
    kind.variants_used = 1;
    return;
  }
}

// Whether the name run starting at `w` qualifies a noun after it: an
// article, a determiner, an adjective or a preposition stands before it
// (an Apple laptop, with Linux tools); after a verb only a brand does (uses
// Linux tools), since a person there is rather the first of two objects
// (gave Mary books).
bool QualifiesTheNextNoun(int w) {
  // A term in capitals opening the sentence can be nothing else (GIF
  // image: изображение GIF).
  if (w <= 1) return IsTermInCapitals(w);
  const Reading& before = Words().FirstReading(w - 1);
  const GrammarCode& code = before.ReadVariant(1).code;
  if (code == kCodeArticle || code == kCodeAdjective || code == kCodeParticiple ||
      code == kCodePreposition || code == kCodeNumeral) {
    return true;
  }
  return IsVerbCode(code) && IsLatinName(w);
}

// A translated common word written with a capital: its first reading
// comes from a dictionary, is no name, and its translation starts with a
// Russian capital (after a quote).
bool HasCommonCapital(int w) {
  const WordSlot& slot = Words().Word(w);
  if (slot.first == nullptr || CapitalsOf(slot.case_pattern) != 1) return false;
  const Reading& r = *slot.first;
  if (r.span <= 0 || r.name_mark.view() == "n") return false;
  std::string_view t = r.ReadVariant(1).translation.view();
  while (!t.empty() && (t.front() == '\'' || t.front() == '"')) t.remove_prefix(1);
  return !t.empty() && IsRussianUpper(static_cast<uint8_t>(t.front()));
}

// Sets the first Russian letter of variant 1 of every reading of word `w`
// to a capital or a small letter, and the word's pattern with it.
void SetCapital(int w, bool capital) {
  WordSlot& slot = Words().MutableWord(w);
  if ((CapitalsOf(slot.case_pattern) == 1) == capital || CapitalsOf(slot.case_pattern) == 2) return;
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    TranslationText& text = r->variant(1).translation;
    size_t at = 0;
    while (at < text.size() && (text[at] == '\'' || text[at] == '"')) ++at;
    if (at < text.size()) text.Set(at, capital ? RussianToUpper(text[at]) : RussianToLower(text[at]));
  }
  slot.case_pattern = static_cast<CasePattern>(slot.case_pattern + (capital ? 1 : -1));
}

// The small English words that may stand inside a name (Ministry of
// Health, Centre for Disease Control and Prevention).
bool JoinsAName(int w) {
  if (CapitalsOf(Words().Word(w).case_pattern) != 0) return false;
  std::string held;
  std::string_view key = KeyOf(w, held);
  return key == "of" || key == "and" || key == "for" || key == "the";
}

// Whether the word before `w` is written in small letters: after a
// footnote's number or a capitalised word a sentence or a heading may start.
bool AfterASmallWord(int w) {
  std::string_view source = Words().FirstReading(w - 1).source.view();
  return CapitalsOf(Words().Word(w - 1).case_pattern) == 0 && !source.empty() && source[0] >= 'a' &&
         source[0] <= 'z';
}

// Whether a number written in digits stands before `w` and a word in small
// letters before that number: a count inside the sentence ("bought 12
// German cars"), not a footnote's mark before a new sentence.
bool AfterACountInText(int w) {
  if (w < 3) return false;
  std::string_view number = Words().FirstReading(w - 1).source.view();
  if (number.empty() || number[0] < '0' || number[0] > '9') return false;
  return AfterASmallWord(w - 1);
}

bool AfterATitle(int w) {
  std::string held;
  std::string_view key = KeyOf(w - 1, held);
  while (!key.empty() && key.back() == '.') key.remove_suffix(1);
  return key == "mr" || key == "mrs" || key == "ms" || key == "miss" || key == "dr" || key == "sir" ||
         key == "lady" || key == "lord" || key == "professor" || key == "prof";
}

}  // namespace

CommonCapitals LowerCommonCapitals() {
  CommonCapitals capitals;
  int first = 1;
  while (first < WordCount() && (IsPunctuation(first) ||
                                 Words().FirstReading(first).ReadVariant(1).code == kCodeArticle)) {
    ++first;
  }
  // The sentence's first word keeps the capital it has as the first, and
  // leads a run as any word does.
  for (int w = first; w < WordCount(); ++w) {
    if (!HasCommonCapital(w)) continue;
    // A quotation starts a sentence of its own.
    if (ApostrophesOf(Words().Word(w).case_pattern) % 2 == 1) continue;
    // After a title a capitalised word is a surname (Mr White: мистер
    // Уайт), transcribed.
    if (w > 1 && AfterATitle(w) && TranscribeAsName(w)) continue;
    // The run: capitalised words, and the small words of a name between
    // them; names in it keep their own capitals.
    std::vector<const Reading*> run{Words().Word(w).first};
    int last = w;
    for (int k = w + 1; k < WordCount(); ++k) {
      if (HasCommonCapital(k) || IsNameWord(k)) {
        run.push_back(Words().Word(k).first);
        last = k;
      } else if (!JoinsAName(k)) {
        break;
      }
    }
    for (int k = w + 1; k <= last; ++k) {
      if (HasCommonCapital(k)) SetCapital(k, false);
    }
    if (run.size() > 1) {
      capitals.runs_.push_back(std::move(run));
    } else if (w != first && (AfterASmallWord(w) || AfterACountInText(w))) {
      SetCapital(w, false);
    }
    w = last;
  }
  return capitals;
}

void CommonCapitals::Restore() {
  for (const std::vector<const Reading*>& run : runs_) {
    int capitalised = 0;
    int earliest = 0;
    for (int w = 1; w <= WordCount(); ++w) {
      const Reading* r = Words().Word(w).first;
      for (const Reading* member : run) {
        if (r != member) continue;
        if (member == run.front()) capitalised = w;
        if (earliest == 0) earliest = w;
      }
    }
    if (capitalised == 0 || earliest == 0 || capitalised == earliest) continue;
    // A name first in the Russian order has its own capital.
    if (Words().FirstReading(earliest).name_mark.view() == "n") continue;
    SetCapital(capitalised, false);
    SetCapital(earliest, true);
  }
}

void OrderNameGroups() {
  for (int w = 1; w < WordCount(); ++w) {
    // Every change below adds one word.
    if (WordCount() >= WordTable::kSlots) return;
    if (CapitalsOf(Words().Word(w).case_pattern) == 1 && IsNameWord(w + 1)) GiveKindSense(w);
    if (IsKindWord(w)) {
      TranscribeNounsBefore(w);
      int names = w;
      while (InName(names - 1)) --names;
      if (names < w) {
        LowerCapital(w);
        // Huoshenshan Hospital: больница Хуошеншань.
        MoveWordTo(w, names);
        InsertCaseMarker(names + 1, '1');
        ++w;
        continue;
      }
      std::string held;
      if (LeadsItsName(KeyOf(w, held)) && IsNameWord(w + 1)) {
        // Lake Baikal: озеро Байкал.
        LowerCapital(w);
        InsertCaseMarker(w + 1, '1');
        w += 2;
      }
      continue;
    }
    if (!IsNameOrTerm(w) || IsNameOrTerm(w - 1) || !QualifiesTheNextNoun(w)) continue;
    // A term after a number is its unit (20 MB files) and stays with it.
    const std::string_view before = Words().FirstReading(w - 1).source.view();
    if (IsTermInCapitals(w) && !before.empty() && before[0] >= '0' && before[0] <= '9') continue;
    int last = w;
    while (IsNameOrTerm(last + 1)) ++last;
    const int noun = last + 1;
    // A noun compound after the name is left as it is; a term opening the
    // sentence qualifies the subject before its verb or a colon (GIF image
    // is ..., DWARF error: ...), and no pronoun ("with COVID-19 who ...").
    const GrammarCode& after = Words().FirstReading(noun + 1).ReadVariant(1).code;
    const bool subject_before_verb =
        w > 1 || IsPunctuation(noun + 1) || IsVerbCode(after) ||
        OneOf(after.view(), {kCodeBe, kCodeHave, kCodeModal, kCodeDo});
    if (!IsCommonNoun(noun) || CapitalsOf(Words().Word(noun).case_pattern) != 0 ||
        after == kCodeNoun || !subject_before_verb ||
        OneOf(WordSource(noun), {"who", "which", "that", "what"})) {
      w = last;
      continue;
    }
    // An Apple laptop: ноутбук Apple; the Obama administration:
    // администрация Обамы.
    MoveWordTo(noun, w);
    InsertCaseMarker(w + 1, '2');
    w = noun + 1;
  }
}

void ReorderNounCompoundsKeepingCapitals() {
  CommonCapitals capitals = LowerCommonCapitals();
  ReorderNounCompounds();
  capitals.Restore();
}

}  // namespace vesk
