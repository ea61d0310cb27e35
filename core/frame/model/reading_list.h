// Operations on the readings of one word: freeing and clearing readings,
// filters that delete the readings failing a test, comparisons of a word's
// readings with its first reading, and reordering and rewriting readings.
//
// Every operation keeps these invariants: a slot's reading count equals the
// length of its list (a word found in no dictionary keeps its count 0); a
// filter never deletes a word's last reading; a reading's variant array is
// freed with it. Word numbers are 1-based; a word outside 1..word count is
// the range violation for every operation that can change the word.
//
// Some walks use sentence_model.reading_cursor as their loop variable and
// leave it where the walk stopped (nullptr after a full walk); each says so.
// The others leave it as it was.
#ifndef CORE_FRAME_MODEL_READING_LIST_H_
#define CORE_FRAME_MODEL_READING_LIST_H_

#include <cstdint>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// Span 0, no variants (the array is freed), blank class mark, empty source
// text and extra code, next := nullptr. The previous link, the base text and
// the name mark are kept.
void ClearReading(Reading& reading);

// Deletes `reading` from word `word`'s list and moves the variable to the
// next reading (nullptr at the end). The word's only reading is never
// deleted: the variable just becomes nullptr, so a filter loop ends.
// REQUIRES: `reading` belongs to the word's list.
void DeleteReading(int word, Reading*& reading);

// Frees every reading after the first; the reading count becomes 1 (a word
// found in no dictionary keeps its count 0).
void KeepFirstReading(int word);

// Frees every reading of the list that starts at `head`; head := nullptr.
void FreeReadingList(Reading*& head);

// Frees every reading after the first of the pending reading list.
void FreePendingReadings();

uint8_t MinByte(uint8_t a, uint8_t b);

// Filters: each deletes the word's readings that fail its test.
// Keeps readings whose ReadingKey equals `text`.
void KeepReadingsWithKey(int word, std::string_view text);
// Keeps readings whose class mark equals `mark` (cut to one character).
void KeepReadingMark(int word, std::string_view mark);
// Keeps readings whose variant 1 has the code `code` (cut to two).
void KeepCode(int word, std::string_view code);
// Keeps readings whose variant 1 has the variant mark `mark`. Uses the
// reading cursor.
void KeepFirstVariantMark(int word, std::string_view mark);
// Keeps readings whose variant n has the variant mark `mark`; a reading
// without a variant n fails. Uses the reading cursor.
void KeepVariantMarkAt(int word, int n, std::string_view mark);
// Drops readings where one of the variants in use has exactly `code`. Uses
// the reading cursor.
void DropCode(int word, std::string_view code);
// Drops readings where one of the allocated variants has a code beginning
// with `word_class`. Uses the reading cursor.
void DropReadingsWithClass(int word, uint8_t word_class);
// Drops every later reading that disagrees with the first (same codes
// variant by variant; one extra trailing "11" tolerated).
void DropDisagreeingReadings(int word);

// True when every later reading agrees with the first as above and, on
// common variants, "4а" variants have equal variant marks and "11"/"33"
// variants belong to readings with equal class marks. True for one reading.
// Uses the reading cursor; stops at the first reading that differs.
bool ReadingsEquivalent(int word);
// A looser test: equal variant-1 codes; other common variants equal or the
// pair "99"/"11"; extra variants "99" only, or one "11". Uses the cursor.
bool ReadingsAgree(int word);

// Makes the first reading whose key equals `text` the first reading. The
// key is ReadingKey in the Russian-to-English direction, else the
// VariantText of variant 1.
void MoveReadingToFront(int word, std::string_view text);

// Makes `reading`, one of word `word`'s readings, the first.
void MoveReadingToFront(int word, Reading* reading);
// For every word but the last with several readings that are all verbs,
// adjectives or participles and nouns: moves the noun readings ("33") to
// the front in their order. Uses the reading cursor.
void PutNounReadingsFirst();
// Turns every "22" variant n of the word into an adverb "66": the ending
// class is emptied and `ending` appended to the translation (before a
// trailing apostrophe), in capitals when the word is written in capitals.
void AdjectiveToAdverb(int word, int n, std::string_view ending);

// Whether the adjective of variant n makes a predicative adverb in -о
// (холодный: холодно); a diminutive (маленький), a soft stem (синий, ранний; not поздний) and a
// stressed ending after a hushing consonant (большой) make none.
bool AdjectiveHasAdverb(int word, int n);

// Writes the adjective of variant n as its whole neuter form, the
// nominative (большое) or the instrumental (большим), its ending class
// emptied; the word stays an adjective.
void AdjectiveToNeuter(int word, int n, bool instrumental);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_READING_LIST_H_
