// Operations on whole words of the sentence: inserting a comma, deleting,
// duplicating, moving and swapping words. A word's content (its reading
// list, reading count, case pattern and place as read) moves with the word;
// a copy or an inserted word has no place as read; its markup item
// lists stay with the position unless an operation says otherwise, because
// the markup belongs to the place in the text where it was read.
//
// Insertions refuse silently at their limits (99 words for a comma, 100 for
// a duplicate). Word numbers outside the sentence are the range violation
// (RunTimeError 201); the table is unchanged then.
#ifndef CORE_FRAME_MODEL_WORD_OPERATIONS_H_
#define CORE_FRAME_MODEL_WORD_OPERATIONS_H_

#include "core/frame/model/word_table.h"

namespace vesk {

// Frees the whole sentence: the readings of words 1..word count and the
// item lists of every slot of the table (a deleted last word can leave its
// markup on a slot past the count); the word count becomes 0.
void FreeSentenceWords();

// Sets the word's eight item-list heads to nullptr without freeing the items
// (the caller has handed them on).
void ClearItemLists(int word);

// Inserts at `at` (1..word count + 1) the invisible word ("*", coded as a
// preposition) whose mark gives the words after it the case
// `grammar_case`: the genitive's ending class "0" carries a group's
// adjectives on as a noun compound's do. The words from `at` on move up
// with their item lists; the marker has none. The caller has checked that
// the table has room.
void InsertCaseMarker(int at, char grammar_case);

// Inserts a comma word (one reading: source ",", one variant "," coded "**")
// at position k (1..word count + 1); the words from k on move up with their
// item lists. `refused` is set, and nothing changes, when the sentence has
// 99 words or more. A comma inserted at 1 takes over the first word's
// capital. The input's gap marks (kBlankNextItem, kNoBlankNextItem) of the
// word before the comma move to the comma, which closes up to that word.
void InsertComma(int k, bool& refused);

// Removes word k. With `free_readings` its readings are freed; without, the
// caller has taken them over. Later words move down; the item lists stay
// with the positions, and those of the position that falls off the end are
// appended to the new last word's lists, so no markup is lost. The input's
// gap marks, which describe the boundary after their word, move down with
// the words instead; those of the removed word are freed. When the
// only word goes, its markup stays at position 1 (beyond the word count)
// for a word inserted there next; whoever clears the sentence frees it.
void DeleteWord(int k, bool free_readings);

// Inserts at position b (1..word count + 1) a deep copy of word a (its
// readings, reading count and case pattern; empty item lists). A first
// capital of word a is dropped; when a is 1 the first letter of each of its
// readings' first translations is lowered as well. Nothing happens when the
// sentence has 100 words.
void DuplicateWord(int a, int b);

// MoveWord(a, b), a < b: the word at b moves to a; words a..b-1 move up.
// MoveWordBack(a, b), a < b: the word at a moves to b; words a+1..b move
// down. Item lists stay with the positions. a == b changes nothing.
void MoveWord(int a, int b);
void MoveWordBack(int a, int b);

// Exchanges the contents of words a and b. Item lists 1..(the smaller
// variant count of the two first readings, at most 8) are exchanged through
// the job writer's ExchangeItems: items of the writer's kinds move with the
// word, the others stay with the position. Without a job writer the item
// lists stay. In the Russian-to-English direction, when a is 1 with a first
// capital and b has none, the capital stays at the sentence start.
void SwapWords(int a, int b);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_WORD_OPERATIONS_H_
