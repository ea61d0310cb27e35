#include "core/frame/model/dictionary_reading.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/reading_list.h"

namespace vesk {

namespace {

// Attribute numbers of an ArticleWord as the dictionaries use them.
constexpr int kPartOfSpeech = 0;
constexpr int kFormMark = 1;      // aspect/tense digit of verbs, gender digit of nouns
constexpr int kGovernedCase = 2;  // also 'a' for animate nouns
constexpr int kClauseMark = 3;    // '+' on verbs; a noun's governed case
constexpr int kVerbType = 4;
constexpr int kFurtherMark = 5;

// The longest word MatchEnglishEnding looks at, and its longest suffix.
constexpr size_t kGuessWordLength = 60;
constexpr size_t kMaxReversedEnding = 7;

// The sources of the perfect and negated "be" forms whose last verb decides
// the mark of every variant.
constexpr std::string_view kPerfectBeSources[] = {
    "have been",   "have not been", "haven't been", "wasn't",      "weren't",
    "hasn't been", "has been",      "has not been", "hadn't been",
};

bool IsCaseDigit(uint8_t ch) { return ch >= '1' && ch <= '7'; }

// A dictionary letter as a one-character mark; an absent letter (0) is a
// blank, as in a cleared reading.
Mark MarkOf(uint8_t byte) {
  if (byte == 0) return Mark(" ");
  return Mark(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

const ArticleWord& WordOf(const UnpackedBlock& block, int word) {
  CheckRange(word >= 1 && word <= static_cast<int>(kMaxBlockWords));
  return block.block.words[word - 1];
}

// Whether translation word `w` governs a case that the synthesis must be
// told about.
bool GovernsCase(const ArticleWord& w) {
  uint8_t pos = w.attributes[kPartOfSpeech];
  uint8_t governed = w.attributes[kGovernedCase];
  if (pos == 'n') return IsCaseDigit(w.attributes[kClauseMark]);
  if (!IsCaseDigit(governed)) return false;
  if (pos == 'v') return w.attributes[kVerbType] == 0;
  if (pos == 'y' || pos == 'r') return true;
  if (pos == 'w' || pos == 's') return governed != '4';
  return false;
}

// The last reading of the pending list, made when there is none.
Reading& LastPendingReading() {
  Reading*& first = sentence_model.pending_readings;
  if (first == nullptr) {
    first = new Reading;
    ClearReading(*first);
  }
  Reading* last = first;
  while (last->next != nullptr) last = last->next;  // a list ends; each step moves on
  return *last;
}

// The variant mark of translation word j (rules 1 to 3); false when the
// word's own marks apply.
bool PhraseVariantMark(std::string_view source, const UnpackedBlock& translation,
                       const ArticleWord& w, Mark& mark) {
  int count = translation.block.word_count;
  if (count >= 1 && count <= static_cast<int>(kMaxBlockWords)) {
    const ArticleWord& last = WordOf(translation, count);
    bool last_is_verb = last.attributes[kPartOfSpeech] == 'v';
    for (std::string_view s : kPerfectBeSources) {
      if (source == s && last_is_verb) {
        mark = last.attributes[kVerbType] == 'i' ? "3" : "2";
        return true;
      }
    }
    if ((source == "do not" || source == "don't") && last_is_verb &&
        last.attributes[kFormMark] != '1' && last.attributes[kVerbType] == 'd') {
      mark = "2";
      return true;
    }
  }
  if (source.size() >= 6 && source.substr(source.size() - 3) == " is" &&
      w.attributes[kPartOfSpeech] == 'v' && w.attributes[kVerbType] == 'i') {
    mark = "1";
    return true;
  }
  return false;
}

}  // namespace

GrammarCode MakeGrammarCode(const UnpackedBlock& block, int word, uint8_t letter) {
  return GrammarCodeForLetters(letter, WordOf(block, word).attributes[kVerbType]);
}

void AddDictionaryReading(const UnpackedBlock& source_block, const UnpackedBlock& translation,
                          int16_t span, int n, std::string_view source_text,
                          std::string_view base_text) {
  CheckRange(n >= 0 && n <= static_cast<int>(kMaxBlockWords));
  // 1. The reading: the last pending one when it is still empty, else a new
  // one behind it.
  Reading* reading = &LastPendingReading();
  if (!reading->source.empty()) {
    auto* added = new Reading;
    ClearReading(*added);
    added->previous = reading;
    reading->next = added;
    reading = added;
  }
  // 2. The first word that governs a case gets a marker variant.
  int count = translation.block.word_count;
  int governing = 0;
  if (count < static_cast<int>(kMaxBlockWords)) {
    for (int k = 1; k <= count; ++k) {
      if (GovernsCase(WordOf(translation, k))) {
        governing = k;
        ++n;
        break;
      }
    }
  }
  // 3. The variant array, reused when it has the right size; every variant
  // starts cleared.
  if (reading->variants_allocated() != n) reading->AllocateVariants(n);
  for (int j = 1; j <= n; ++j) reading->variant(j) = Variant{};
  // 4. The reading's fields.
  const uint8_t* marks = translation.block.attributes;
  const uint8_t* source_marks = source_block.block.attributes;
  uint8_t noun_type = marks[1];
  reading->span = span;
  reading->variants_used = static_cast<uint8_t>(n);
  reading->name_mark = noun_type == 'n' ? "n" : " ";
  if (marks[2] == '*' || source_marks[2] == '*') {
    reading->class_mark = "*";
  } else if (marks[2] == '&' || source_marks[2] == '&') {
    reading->class_mark = "&";
  } else if (noun_type != 0) {
    reading->class_mark = MarkOf(noun_type);
  } else {
    reading->class_mark = " ";
  }
  reading->source.Assign(source_text);
  reading->base.Assign(base_text);
  if (reading->extra_code.view() != "s") reading->extra_code = WordOf(translation, 1).code2;
  // 5. The variants.
  for (int j = 1; j <= n; ++j) {
    Variant& v = reading->variant(j);
    if (j > 1 && j == n && governing != 0) {
      const ArticleWord& m = WordOf(translation, governing);
      GrammarCode m_code = MakeGrammarCode(translation, governing, m.attributes[kPartOfSpeech]);
      v.translation = "*";
      v.code = (m_code == kCodeParticiple && m.attributes[kGovernedCase] == '4') ? kCodeNone
                                                                                 : kCodePreposition;
      v.mark =
          MarkOf(m_code == kCodeNoun ? m.attributes[kClauseMark] : m.attributes[kGovernedCase]);
      v.ending_class.Clear();
      continue;
    }
    const ArticleWord& w = WordOf(translation, j);
    uint8_t pos = w.attributes[kPartOfSpeech];
    Mark mark;
    if (!PhraseVariantMark(source_text, translation, w, mark)) {
      mark = MarkOf(w.attributes[kFormMark]);
      v.attribute = MarkOf(w.attributes[kFurtherMark]);
    }
    v.mark = mark;
    v.code = MakeGrammarCode(translation, j, pos);
    v.form_count = (pos == 'v' && w.attributes[kClauseMark] == '+') ? 1 : 0;
    if (v.code == kCodeNoun && w.attributes[kGovernedCase] == 'a') reading->class_mark = "o";
    bool plural_noun_key = v.code == kCodeNoun && w.attributes[kFormMark] == '2' && w.code1.empty();
    v.ending_class = plural_noun_key ? w.code2 : w.code1;
    v.second_code = w.code2;
    v.translation = TranslationText(w.text.view());
  }
}

void MatchEnglishEnding(std::string_view word, EndingGuesses& guesses) {
  if (word.size() > kGuessWordLength) word = word.substr(0, kGuessWordLength);
  if (word.empty()) return;
  uint8_t last = static_cast<uint8_t>(word.back());
  int i = EnglishGuessStart(last);
  if (i == 0) return;
  // Reversed suffixes: the last letter first; the first letter never enters.
  size_t longest = word.size() > 1 ? word.size() - 1 : 1;
  if (longest > kMaxReversedEnding) longest = kMaxReversedEnding;
  std::string reversed(word.rbegin(), word.rbegin() + static_cast<std::ptrdiff_t>(longest));
  size_t made = 0;
  // Each step moves to the next record, so the walk ends with the table.
  for (const EnglishGuess* record = EnglishGuessAt(i); record != nullptr;
       record = EnglishGuessAt(++i)) {
    size_t length = record->reversed_ending.size();
    ShortString<kMaxReversedEnding> key(
        std::string_view(reversed).substr(0, length < longest ? length : longest));
    if (key < record->reversed_ending) break;
    if (key == record->reversed_ending && made < guesses.size()) {
      guesses[made].code = record->code;
      guesses[made].mark = record->mark;
      ++made;
    }
  }
}

int FindIrregularVerb(std::string_view text) {
  // The key as a record holds it: at most 255 bytes.
  std::string_view key = text.substr(0, std::min<size_t>(text.size(), Text255::kCapacity));
  return LookUpIrregularVerb(linguistic_data, key);
}

}  // namespace vesk
