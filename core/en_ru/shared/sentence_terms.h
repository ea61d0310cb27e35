// The terms the English-to-Russian phrase rules of every stage read a word
// by, and the few procedures several stages share. The terms read any word
// number: a word outside the sentence has an empty source and code and no
// readings.
#ifndef CORE_EN_RU_SHARED_SENTENCE_TERMS_H_
#define CORE_EN_RU_SHARED_SENTENCE_TERMS_H_

#include <initializer_list>
#include <string_view>

#include "core/frame/io/one_of.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// Terms of the phrase rules, all on the first reading of word k: its source
// text (a multiword reading holds the whole phrase, words separated by one
// blank), its base text, the code and mark of its first variant, and the
// reading count of the slot.
// The rules ask these of every word many times: inline.
inline std::string_view WordSource(int k) { return Words().FirstReading(k).source.view(); }
inline std::string_view WordBase(int k) { return Words().FirstReading(k).base.view(); }
inline std::string_view WordCode(int k) {
  return Words().FirstReading(k).ReadVariant(1).code.view();
}
inline std::string_view WordMark(int k) {
  return Words().FirstReading(k).ReadVariant(1).mark.view();
}
inline int ReadingCountOf(int k) { return Words().Word(k).reading_count; }
// Whether the first reading of word k has the class mark `mark`.
bool ClassMarkIs(int k, std::string_view mark);
// The first reading of word k for change. REQUIRES: 1 <= k <= word count
// and the word has a reading.
Reading& FirstReadingOf(int k);
// The first variant of word k's first reading for change; a reading
// without variants gets one. REQUIRES: as FirstReadingOf.
Variant& FirstVariantOf(int k);
// "covers k: P|Q" and "covers k: P|Q|R": every reading's first variant has
// one of the codes and each of them occurs.
inline bool Covers(int k, std::string_view p, std::string_view q) {
  return ReadingsCoverCodes(2, k, 1, p, q, "");
}
inline bool Covers(int k, std::string_view p, std::string_view q, std::string_view r) {
  return ReadingsCoverCodes(1, k, 1, p, q, r);
}
// The code and mark of the last variant in use of word k's first reading.
std::string_view LastVariantCode(int k);
std::string_view LastVariantMark(int k);
// Deletes, through DeleteReading, the readings of word k for which `drop`
// holds; the last reading always stays.
template <typename Pred>
void DeleteReadingsIf(int k, Pred drop);

// Procedures that several stages share.
// True when, among the readings with a variant n coded "33" with mark "2",
// one has its second code equal to its ending class and another not.
bool HasBothPluralForms(int word, int n);
// Deletes the readings whose variant n is "33", mark "2", with its second
// code equal to its ending class.
void DropPlainPluralForms(int word, int n);
// True when the first variant's code of every reading starts with '4'.
bool AllVerbReadings(int word);
// The first reading whose variant n is "4а": true when that variant's mark
// is "0" or "3"; false otherwise and when there is none.
bool VerbMarkIsZeroOrThree(int word, int n);
// The first reading whose variant n is "33": true when its mark is "1",
// "3" or "4"; false otherwise and when there is none.
bool FirstNounIsSingular(int word, int n);
// True when a cursor walking back from (k, 1) meets a variant whose code
// starts with '4' before the sentence start.
bool VerbBefore(int k);
// Word k-1 becomes the adverb "как" (first reading only, code "66").
// REQUIRES: 2 <= k <= word count + 1.
void RenderAsHow(int k);

template <typename Pred>
void DeleteReadingsIf(int k, Pred drop) {
  Reading* r = Words().MutableWord(k).first;
  // Each step either deletes the reading or moves past it; DeleteReading
  // nulls the variable instead of deleting the word's only reading.
  while (r != nullptr) {
    if (drop(static_cast<const Reading&>(*r))) {
      DeleteReading(k, r);
    } else {
      r = r->next;
    }
  }
}

}  // namespace vesk

#endif  // CORE_EN_RU_SHARED_SENTENCE_TERMS_H_
