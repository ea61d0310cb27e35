// The sentence model: the one structure that the whole translation of a
// sentence works on. The word entry appends one WordSlot per word or
// dictionary phrase to the WordTable; each slot holds a list of Readings (one
// per dictionary sense that could apply); each reading holds an array of
// Variants (one per word of that sense's translation). The rule passes then
// narrow, rewrite, insert and move words through the operations of
// reading_list.h, word_operations.h, word_cursor.h, reading_tests.h,
// case_pattern.h and transliteration.h; dictionary_reading.h builds readings
// from look-ups; the output writes the surviving first readings.
//
// Texts are ShortStrings in cp1251. Grammar codes, class marks and the other
// vocabularies are byte-exact: "4а"_cp1251 ends in the cp1251 byte of the
// Cyrillic letter а (0xE0).
//
// Ownership: a slot owns its reading list (readings are allocated one at a
// time with `new` and freed one at a time; Reading's own allocator keeps a
// bounded stock of freed readings for the next ones), each reading owns its
// variant array. A slot owns its markup item lists until the writer consumes them.
//
// Access: WordTable::Word(k) reads any k; outside 1..word count it gives an
// empty sentinel slot (no readings, empty texts), so that a rule testing a
// neighbour at the edge of the sentence sees "no word". WordTable::
// MutableWord(k) is for changes and requires 1 <= k <= word count; anything
// else is the range violation (RunTimeError 201). Reading::variant(v)
// requires 1 <= v <= variants allocated; Reading::ReadVariant(v) reads any v
// and gives an empty variant where the reading has none.
#ifndef CORE_FRAME_MODEL_WORD_TABLE_H_
#define CORE_FRAME_MODEL_WORD_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/markup_item.h"
#include "core/frame/run_time_error.h"
#include "core/frame/short_string.h"

namespace vesk {

// A grammar code: at most two bytes, the first the word class.
using GrammarCode = ShortString<2>;
// A one-character mark (class mark, name mark, variant mark, attribute mark).
using Mark = ShortString<1>;
// Source and base texts of a reading.
using SourceText = ShortString<40>;
// The translation text of one variant.
using TranslationText = ShortString<29>;
// The Russian ending split off a word (Russian-to-English analysis).
using RussianEnding = ShortString<10>;

// The grammar codes that the model and its operations name, in cp1251.
inline constexpr std::string_view kCodeNone = "99";
inline constexpr std::string_view kCodeNumeral = "01";
inline constexpr std::string_view kCodePreposition = "11";
inline constexpr std::string_view kCodeParticiple = "20";
inline constexpr std::string_view kCodeAdjective = "22";
inline constexpr std::string_view kCodeShortAdjective = "25";
inline constexpr std::string_view kCodeNoun = "33";
inline constexpr std::string_view kCodeBuiltVerbForm = "40";
inline constexpr std::string_view kCodePlainVerb = "4а"_cp1251;
inline constexpr std::string_view kCodeReflexiveVerb = "4б"_cp1251;
inline constexpr std::string_view kCodeBe = "45";
inline constexpr std::string_view kCodeHave = "46";
inline constexpr std::string_view kCodeModal = "47";
inline constexpr std::string_view kCodeDo = "48";
inline constexpr std::string_view kCodeBeen = "49";
inline constexpr std::string_view kCodeSubordinator1 = "51";
inline constexpr std::string_view kCodeSubordinator2 = "52";
inline constexpr std::string_view kCodeConjunction = "55";
inline constexpr std::string_view kCodeSubordinator3 = "56";
inline constexpr std::string_view kCodeAdverb = "66";
inline constexpr std::string_view kCodeArticle = "77";
inline constexpr std::string_view kCodeVerbDerived = "88";
inline constexpr std::string_view kCodeComma = "**";
inline constexpr std::string_view kCodeSentenceEnd = "!!";
inline constexpr std::string_view kCodePunctuation = "()";

// A code of the verb class ('4...').
inline bool IsVerbCode(std::string_view code) { return !code.empty() && code[0] == '4'; }
inline bool IsVerbCode(const GrammarCode& code) { return IsVerbCode(code.view()); }

// The class mark 'Ј' (cp1251 0xA3): a matrix class, and a name led by "the ".
inline constexpr uint8_t kTheNameMark = 0xA3;

// The grammar code of one dictionary translation word, from its
// part-of-speech letter and (for 'v') its verb-type letter. An unknown
// letter gives a one-byte code holding 0x00, which equals no code.
GrammarCode GrammarCodeForLetters(uint8_t part_of_speech, uint8_t verb_type);

// CasePattern (0..11): how the source word was written. Mod 3: 0 all lower
// case, 1 first letter capital, 2 all capitals. Div 3: 0 no apostrophes,
// 1 a leading one, 2 a trailing one, 3 both.
using CasePattern = uint8_t;
inline constexpr CasePattern kMaxCasePattern = 11;
inline constexpr int CapitalsOf(CasePattern p) { return p % 3; }
inline constexpr int ApostrophesOf(CasePattern p) { return p / 3; }

// One grammatical form: a form digit and a number digit; blank when unset.
struct FormPair {
  uint8_t form = ' ';
  uint8_t number = ' ';
  friend bool operator==(const FormPair&, const FormPair&) = default;
};

// One word of a reading's translation. A default-constructed variant is a
// cleared one: empty texts, blank marks, zero bytes, blank form pairs.
struct Variant {
  static constexpr int kFormPairs = 6;

  TranslationText translation;
  RussianEnding ending;
  Mark mark = " ";       // variant mark: aspect/tense, gender/number or case digit
  Mark attribute = " ";  // the dictionary word's sixth attribute letter
  GrammarCode code;
  ShortString<2> ending_class;  // paradigm key of the Russian synthesis
  ShortString<2> second_code;
  uint8_t number = 0;      // Russian-to-English: fourth attribute byte
  uint8_t form_count = 0;  // English-to-Russian: clause flag; else pairs in use
  uint8_t row_class = 0;
  uint8_t column_class = 0;
  // English-to-Russian: the synthesis has given the word its form (its
  // ending, which may be none); a word of a paradigm without it is a bare
  // stem.
  bool form_written = false;
  std::array<FormPair, kFormPairs> form_pairs{};

  // Form pair k, 1-based; k outside 1..6 is a range violation.
  FormPair& form_pair(int k) {
    CheckRange(k >= 1 && k <= kFormPairs);
    return form_pairs[k - 1];
  }
  const FormPair& form_pair(int k) const {
    CheckRange(k >= 1 && k <= kFormPairs);
    return form_pairs[k - 1];
  }
};

// One dictionary sense of a word. Readings of a slot form a doubly linked
// list through previous/next; the first reading is the one that is output.
struct Reading {
  Reading() = default;
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

  // Pending words covered: 1 or more when found, 0 when cleared or nothing
  // was found, -1 for a reading guessed from the word's ending.
  int16_t span = 0;
  // How many variants, from the first, make up the translation now. Never
  // above variants_allocated().
  uint8_t variants_used = 0;
  SourceText source;
  SourceText base;
  Mark class_mark = " ";
  Mark name_mark = " ";
  ShortString<2> extra_code;
  Reading* previous = nullptr;
  Reading* next = nullptr;

  uint8_t variants_allocated() const { return variants_allocated_; }
  // Variant v, 1-based. REQUIRES: 1 <= v <= variants_allocated(); anything
  // else is the range violation.
  Variant& variant(int v) {
    CheckRange(v >= 1 && v <= variants_allocated_);
    return variants_[v - 1];
  }
  const Variant& variant(int v) const {
    CheckRange(v >= 1 && v <= variants_allocated_);
    return variants_[v - 1];
  }
  // Variant v for reading: an empty variant (empty texts and marks, empty
  // code) when the reading has no variant v.
  const Variant& ReadVariant(int v) const {
    if (v < 1 || v > variants_allocated_) return NoVariant();
    return variants_[v - 1];
  }

  // Replaces the variant array by `n` cleared variants (0 <= n <= 255;
  // n = 0 leaves none). variants_used is not changed.
  void AllocateVariants(int n);
  // Replaces the variant array by copies of `variants` (at most 255; more
  // is a range violation). variants_used is not changed.
  void AssignVariants(std::span<const Variant> variants);
  // Frees the variant array; variants allocated becomes 0.
  void FreeVariants();
  // A deep copy of every field but the links (which are null).
  Reading* Clone() const;

  // Every sentence makes and frees many readings: freed ones are kept in a
  // stock of at most kStockedReadings and handed out again before the heap
  // is asked. The stock belongs to the one running job (like the sentence
  // model, it is not shared between threads).
  static constexpr int kStockedReadings = 2048;
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;
  // How many freed readings the stock holds now.
  static int StockedReadings();

 private:
  // What a read of a missing variant sees.
  static const Variant& NoVariant();

  uint8_t variants_allocated_ = 0;
  // The variants: the one held in the reading itself when there is one
  // (most readings have one), else the array.
  Variant* variants_ = nullptr;
  std::unique_ptr<Variant[]> variant_array_;
  Variant single_variant_;
};

// One word or dictionary phrase of the sentence.
struct WordSlot {
  static constexpr int kItemLists = 8;

  // Length of the reading list; 0 also for a word that no dictionary knows
  // (whose list still holds its one or more unfound readings).
  int16_t reading_count = 0;
  CasePattern case_pattern = 0;
  // Item list k (1..8) is std::array index k-1: the markup that came with
  // the k-th source word of the phrase.
  std::array<MarkupItem*, kItemLists> item_lists{};
  Reading* first = nullptr;
  // The word's place in the sentence as it was read (1, 2, ... in the
  // order the words were entered; 0 for a word a rule put in). It moves
  // with the readings when words change places, so that the sentence
  // output can tell the words the translation put in another order.
  int16_t source_word = 0;

  // Item list head k, 1-based; k outside 1..8 is a range violation.
  MarkupItem*& item_list(int k) {
    CheckRange(k >= 1 && k <= kItemLists);
    return item_lists[k - 1];
  }
  MarkupItem* item_list(int k) const {
    CheckRange(k >= 1 && k <= kItemLists);
    return item_lists[k - 1];
  }
};

// The current sentence: slots 1..word_count() in output order.
class WordTable {
 public:
  static constexpr int kSlots = 100;

  WordTable() = default;
  WordTable(const WordTable&) = delete;
  WordTable& operator=(const WordTable&) = delete;

  int word_count() const { return word_count_; }
  // REQUIRES: 0 <= n <= 100 (else range violation). Slots above the new
  // count are not touched; a caller lowering the count has freed or taken
  // over what they hold.
  void set_word_count(int n) {
    CheckRange(n >= 0 && n <= kSlots);
    word_count_ = static_cast<int16_t>(n);
    if (n == 0) {
      words_entered_ = 0;
      written_.clear();
    }
  }

  // The source_word number of the next word entered: one more than the
  // last one given since the sentence was emptied.
  int16_t NextSourceWord() { return ++words_entered_; }

  // The letters of entered word `source_word` as written, kept only where
  // its case pattern cannot give them back (FILEs, URLs: capitals with small
  // letters after them); empty for every other word.
  void KeepWritten(int16_t source_word, std::string_view written) {
    written_.emplace_back(source_word, std::string(written));
  }
  std::string_view WrittenOf(int16_t source_word) const {
    for (const auto& [word, text] : written_) {
      if (word == source_word && source_word != 0) return text;
    }
    return {};
  }

  // Slot k for reading; the empty sentinel slot outside 1..word_count().
  const WordSlot& Word(int k) const {
    if (k < 1 || k > word_count_) return EmptySlot();
    return slots_[k - 1];
  }
  // The first reading of slot k; an empty reading when k is outside the
  // sentence or the slot has none.
  const Reading& FirstReading(int k) const {
    const WordSlot& slot = Word(k);
    return slot.first != nullptr ? *slot.first : EmptyReading();
  }
  // Slot k for change. REQUIRES: 1 <= k <= word_count().
  WordSlot& MutableWord(int k) {
    CheckRange(k >= 1 && k <= word_count_);
    return slots_[k - 1];
  }

  // Any slot 1..100, stale ones above the count included: for the
  // operations that shift slots and for the invariant checker.
  WordSlot& RawSlot(int k) {
    CheckRange(k >= 1 && k <= kSlots);
    return slots_[k - 1];
  }
  const WordSlot& RawSlot(int k) const {
    CheckRange(k >= 1 && k <= kSlots);
    return slots_[k - 1];
  }

 private:
  // What a read outside the sentence, and of a missing first reading, sees.
  static const WordSlot& EmptySlot();
  static const Reading& EmptyReading();

  std::array<WordSlot, kSlots> slots_{};
  int16_t word_count_ = 0;
  int16_t words_entered_ = 0;
  std::vector<std::pair<int16_t, std::string>> written_;
};

// The sentence of the running job; one instance (one job at a time).
struct SentenceModel {
  WordTable word_table;
  // The reading list of the word being entered; null between jobs. The
  // analysers give each word a fresh first reading; the word entry hands
  // the list to the slot it makes.
  Reading* pending_readings = nullptr;
  // The loop variable of the walking operations that say they use it.
  Reading* reading_cursor = nullptr;
  // The running job's translation direction (the context's DirectionFlag,
  // copied when the job starts): 0 English to Russian, 1 Russian to English.
  uint8_t direction = 0;
};

extern SentenceModel sentence_model;

// Shorthands for the one instance.
inline WordTable& Words() { return sentence_model.word_table; }
inline int WordCount() { return sentence_model.word_table.word_count(); }

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_WORD_TABLE_H_
