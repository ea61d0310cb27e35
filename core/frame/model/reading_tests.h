// Questions the rules ask about one word's readings: whether they carry a
// grammar code, a mark or a key, and whether they cover a set of codes or
// marks. None of them changes the model. A word outside 1..word count has
// no readings: every "some reading" test is false for it and every "every
// reading" test true. Some use sentence_model.reading_cursor as their loop
// variable and leave it where the walk stopped; each says so.
#ifndef CORE_FRAME_MODEL_READING_TESTS_H_
#define CORE_FRAME_MODEL_READING_TESTS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/frame/data/article.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// Some variant 1..allocated of some reading has `code`.
bool HasCode(std::string_view code, int word);
// Variant 1 of some reading has `code`.
bool FirstVariantHasCode(std::string_view code, int word);
// Variant 1 of some reading has a verb code ('4...'). Uses the cursor.
bool HasVerbReading(int word);
// No variant in use of any reading has a verb code. Uses the cursor.
bool HasNoVerbReading(int word);
// Some reading is a lone adjective: one variant, code "22".
bool HasSoleAdjectiveReading(int word);
// No reading has "22" in variant 1 together with further variants.
bool NoAmbiguousAdjective(int word);
// Every reading's variant-1 code is one of "4а" "4б" "20" "25" "88" "40"
// and at least one is "4а" or "40". Uses the cursor; stops at the first
// reading outside the set.
bool OnlyVerbReadings(int word);
// Some reading's class mark equals `mark`.
bool HasReadingMark(int word, std::string_view mark);
// Some reading's ReadingKey equals `text`.
bool HasReadingWithKey(int word, std::string_view text);
// Variant n of the first reading has mark1 or mark2, and variant n of some
// later reading has the other of the two.
bool ReadingsHaveMarks(std::string_view mark1, std::string_view mark2, int word, int n);
// Every reading's variant n is "4а" with variant mark mark1 or mark2, or
// "20"; and each of mark1 and mark2 occurs on a "4а" variant n.
bool VerbReadingsCoverMarks(int word, int n, std::string_view mark1, std::string_view mark2);
// A grammar code (its first two bytes, as a GrammarCode keeps it) as one
// number: equal numbers for equal codes.
constexpr uint32_t GrammarCodeNumber(std::string_view code) {
  size_t n = code.size() < GrammarCode::kCapacity ? code.size() : GrammarCode::kCapacity;
  uint32_t number = static_cast<uint32_t>(n) << 16;
  if (n > 0) number |= static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 8;
  if (n > 1) number |= static_cast<uint8_t>(code[1]);
  return number;
}
// ReadingsCoverCodes on codes given as GrammarCodeNumber.
bool ReadingsCoverCodeNumbers(int mode, int word, int n, uint32_t code1, uint32_t code2,
                              uint32_t code3);

// Every reading has a variant n whose code is code1, code2 or (mode other
// than 2) code3, and each of those codes occurs. Walks with a position of
// its own (the cursor is left alone). The rules ask this of most words many
// times per sentence, mostly with constant codes: inline, their numbers are
// worked out when compiling, and a word with one reading, which can hold
// only one of the codes, is answered without a walk.
inline bool ReadingsCoverCodes(int mode, int word, int n, std::string_view code1,
                               std::string_view code2, std::string_view code3) {
  const Reading* first = Words().Word(word).first;
  if (first == nullptr || first->next == nullptr) return false;
  return ReadingsCoverCodeNumbers(mode, word, n, GrammarCodeNumber(code1), GrammarCodeNumber(code2),
                                  GrammarCodeNumber(code3));
}
// No pending reading has the class mark made of `translation`'s noun-type
// letter (its second header byte). Uses the cursor.
bool PendingLacksMark(const UnpackedBlock& translation);
// Some word of the sentence has two or more readings.
bool AnyAmbiguousWord();

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_READING_TESTS_H_
