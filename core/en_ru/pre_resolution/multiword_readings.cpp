#include "core/en_ru/pre_resolution/multiword_readings.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"

namespace vesk {

namespace {

// How far (in words after the first) a "*" phrase may stand apart.
constexpr int kPhraseReach = 5;
constexpr int kCursorSteps = WordTable::kSlots * 256;

bool IsPhraseReading(const Reading& r) {
  return r.span == 1 && (r.class_mark.view() == "*" || r.class_mark.view() == "&") &&
         r.source.view().find(' ') != std::string_view::npos;
}

// Phrases of "be" that never reach across words.
bool IsShortBePhrase(std::string_view base) {
  return OneOf(base, {"be to", "be the", "be in", "be a"});
}

// Word k's only reading becomes a fresh one: span 1, one cleared variant
// in use. Returns it.
Reading& RebuildWord(int k) {
  KeepFirstReading(k);
  WordSlot& slot = Words().MutableWord(k);
  if (slot.first == nullptr) slot.first = new Reading;
  Reading& r = *slot.first;
  r.FreeVariants();
  ClearReading(r);
  slot.reading_count = 1;
  r.span = 1;
  r.AllocateVariants(1);
  r.variants_used = 1;
  return r;
}

void SetPlaceholderVariant(Variant& v) {
  v.translation = "*";
  v.code = kCodeNone;
  v.ending_class.Clear();
  v.mark.Clear();
}

// Empties translation, mark and code of variant v.
void EmptyVariant(Variant& v) {
  v.translation.Clear();
  v.mark.Clear();
  v.code.Clear();
}

// The first style matched word j for phrase reading p of word i: p wins
// and word j takes the phrase's translation of its second part.
void JoinFirstStyle(int i, const Reading& p, int j) {
  if (ReadingCountOf(i) >= 2) KeepPhraseReadings(i, p);
  std::string_view source = WordSource(i);
  if ((source.starts_with("is ") || source.starts_with("are ") || source.starts_with("am ") ||
       source.starts_with("was ") || source.starts_with("were ")) &&
      WordSource(i + 1) == "not") {
    if (WordBase(i) != "be not") PrefixNe(i);
    for (Reading* r = Words().MutableWord(i + 1).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() >= 1) r->variant(1).translation = "*";
    }
  }
  if (ReadingCountOf(j) >= 2) KeepFirstReading(j);

  Reading& phrase = FirstReadingOf(i);
  const int phrase_variants = MinByte(phrase.variants_used, phrase.variants_allocated());
  // A plural noun at j makes the phrase's noun plural too.
  const Variant& at_j = Words().FirstReading(j).ReadVariant(1);
  if (at_j.code == kCodeNoun && at_j.mark.view() == "2" && phrase_variants == 2 &&
      phrase.variant(2).code == kCodeNoun && phrase.variant(2).mark.view() != "2") {
    phrase.variant(2).mark = "2";
    if (at_j.translation == phrase.variant(2).translation) {
      phrase.variant(2).ending_class = at_j.ending_class;
    }
  }

  Reading& joined = RebuildWord(j);
  Variant& v = joined.variant(1);
  if (phrase_variants < 2) {
    SetPlaceholderVariant(v);
    return;
  }
  const Variant& second = phrase.variant(2);
  v.translation = second.translation;
  v.mark = second.mark;
  v.code = second.code;
  v.ending_class = second.ending_class;

  // A verb phrase whose third variant is the object's accusative marker
  // keeps that marker as its second variant, invisible.
  auto verb_with_object = [](const Reading& r) {
    return MinByte(r.variants_used, r.variants_allocated()) == 3 &&
           r.variant(3).code == kCodePreposition && r.variant(3).mark.view() == "4";
  };
  const bool keep_marker = !phrase.variant(1).code.empty() && phrase.variant(1).code[0] == '4' &&
                           verb_with_object(phrase);
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    if (keep_marker) {
      if (!verb_with_object(*r)) continue;
      Variant& marker = r->variant(2);
      marker.code = kCodePreposition;
      marker.mark = "4";
      marker.translation.Clear();
      EmptyVariant(r->variant(3));
    } else {
      for (int k = 2; k <= r->variants_allocated(); ++k) EmptyVariant(r->variant(k));
    }
  }
}

// The words of `text` separated by blanks.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) blank = text.size();
    words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// The second style: after a form of "be", a phrase of three or more words
// whose second word stands a little later and the rest right after it.
bool MatchSecondStyle(int i, const Reading& p, std::string_view rest, bool next_can_be_verb) {
  const int n = WordCount();
  std::vector<std::string_view> words = SplitWords(rest);
  int j = i + 1;
  for (int k = 1; j < n - 1 && k < kPhraseReach && !next_can_be_verb; ++j, ++k) {
    if (WordSource(j) == words[0]) break;
  }
  if (!(j < n - 1 && WordSource(j) == words[0])) return false;
  for (size_t w = 1; w < words.size(); ++w) {
    int at = j + static_cast<int>(w);
    if (at >= n || WordSource(at) != words[w]) return false;
  }
  if (ReadingCountOf(i) >= 2) KeepPhraseReadings(i, p);
  const int absorbed = CountPhraseWords(i) - 1;
  for (int k = 0; k < absorbed && j + k < n; ++k) MakePlaceholder(j + k);
  return true;
}

}  // namespace

void KeepPhraseReadings(int k, const Reading& p) {
  const SourceText wanted = p.source;
  DeleteReadingsIf(k, [&](const Reading& r) { return r.source != wanted; });
}

int CountPhraseWords(int k) {
  int words = 1;
  for (char c : WordSource(k)) {
    if (c == ' ') ++words;
  }
  return words;
}

void PrefixNe(int i) {
  const CasePattern pattern = Words().Word(i).case_pattern;
  std::string_view ne = "не "_cp1251;
  if (CapitalsOf(pattern) == 2) {
    ne = "НЕ "_cp1251;
  } else if (CapitalsOf(pattern) == 1) {
    ne = "Не "_cp1251;
  }
  const bool apostrophe = ApostrophesOf(pattern) == 1 || ApostrophesOf(pattern) == 3;
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    std::string text(r->variant(1).translation.view());
    if (apostrophe && !text.empty() && text[0] == '\'') text.erase(0, 1);
    if (CapitalsOf(pattern) == 1 && !text.empty()) {
      text[0] = static_cast<char>(RussianToLower(static_cast<uint8_t>(text[0])));
    }
    std::string result = apostrophe ? "'" + std::string(ne) + text : std::string(ne) + text;
    r->variant(1).translation = TranslationText(result);
  }
}

void BlankNotAfterBe(int i) {
  if (!OneOf(WordSource(i), {"is not", "am not", "are not"}) || WordSource(i + 1) != "not") return;
  KeepFirstReading(i + 1);
  Reading& r = FirstReadingOf(i + 1);
  r.source = "*";
  Variant& v = FirstVariantOf(i + 1);
  v.translation = "*";
  v.code = kCodeNone;
}

void MakePlaceholder(int k) {
  Reading& r = RebuildWord(k);
  SetPlaceholderVariant(r.variant(1));
}

void MatchPhraseReadings(int i) {
  // Whether the next word can be a verb, as it stands before any match: a
  // word without phrase readings (most words) never needs it.
  bool next_can_be_verb = false;
  bool next_tested = false;
  Reading* p = Words().MutableWord(i).first;
  // Each step moves to the next reading or deletes p (which moves it on);
  // a match leaves p's word with p first, and the walk goes on after it.
  for (int guard = 0; p != nullptr && guard < 100000; ++guard) {
    if (!IsPhraseReading(*p)) {
      p = p->next;
      continue;
    }
    if (!next_tested) {
      next_can_be_verb = HasCode(kCodePlainVerb, i + 1);
      next_tested = true;
    }
    const std::string_view source = p->source.view();
    const std::string rest(source.substr(source.find(' ') + 1));
    const std::string base(p->base.view());
    const int n = WordCount();

    int j = i + 1;
    int v = 1;
    int16_t status = kCursorMoved;
    int distance = 1;
    if (p->class_mark.view() == "*") {
      while (j < n - 1 && distance < kPhraseReach && WordSource(j) != rest) {
        ++j;
        ++distance;
      }
    } else {
      for (int steps = 0; steps < kCursorSteps && status != kCursorStuck && WordSource(j) != rest;
           ++steps) {
        if (!OneOf(CodeAt(j, v).view(), {"66", "99", "77", "01", "22"})) break;
        NextPosition(j, v, status);
      }
    }
    const bool be_phrase = base.starts_with("be ");
    bool matched = status != kCursorStuck && WordSource(j) == rest &&
                   !(be_phrase && next_can_be_verb && distance > 1) &&
                   (distance <= 1 || !IsShortBePhrase(base));
    if (matched) {
      JoinFirstStyle(i, *p, j);
      p = Words().MutableWord(i).first->next;
      continue;
    }
    if (WordBase(i) == "be" && !IsShortBePhrase(base) && p->class_mark.view() == "*" &&
        rest.find(' ') != std::string::npos && MatchSecondStyle(i, *p, rest, next_can_be_verb)) {
      p = Words().MutableWord(i).first->next;
      continue;
    }
    if (ReadingCountOf(i) >= 2) {
      DeleteReading(i, p);
    } else {
      p = p->next;
    }
  }
}

}  // namespace vesk
