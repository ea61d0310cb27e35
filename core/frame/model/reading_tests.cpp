/*
 * Answers yes-or-no questions about the readings of a word by walking its linked list until the
 * answer is certain. Most walks hold their position in a local pointer, many of them through
 * SomeReading. HasVerbReading, HasNoVerbReading, OnlyVerbReadings and PendingLacksMark step the
 * shared sentence_model.reading_cursor instead, so the caller can see where they stopped, and
 * calling one of them inside another cursor walk loses that walk's place.
 */
#include "core/frame/model/reading_tests.h"

#include <cstdint>
#include <string_view>

#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"

namespace vesk {

namespace {

// Goes through ReadVariant because callers pass a variant number without checking the allocation;
// the calls of variant() below come after a range check.
const GrammarCode& CodeOf(const Reading& r, int v) { return r.ReadVariant(v).code; }

// Whether `pred` holds for some reading of `word` (walked with a position of
// its own).
template <typename Pred>
bool SomeReading(int word, Pred pred) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (pred(*r)) return true;
  }
  // An empty list gives false, so a test written as !SomeReading is true for a word without
  // readings.
  return false;
}

}  // namespace

bool HasCode(std::string_view code, int word) {
  GrammarCode wanted(code);
  return SomeReading(word, [&](const Reading& r) {
    // Counts allocated variants, in use or not: with "a used:1 = x/33 + y/11" the code "11" is
    // found.
    for (int v = 1; v <= r.variants_allocated(); ++v) {
      if (r.variant(v).code == wanted) return true;
    }
    return false;
  });
}

bool FirstVariantHasCode(std::string_view code, int word) {
  GrammarCode wanted(code);
  return SomeReading(word, [&](const Reading& r) { return CodeOf(r, 1) == wanted; });
}

bool HasVerbReading(int word) {
  // A reference to the model's own pointer, so each step of the loop moves the shared cursor and a
  // true result leaves it on the reading found.
  Reading*& cursor = sentence_model.reading_cursor;
  for (cursor = Words().Word(word).first; cursor != nullptr; cursor = cursor->next) {
    if (IsVerbCode(CodeOf(*cursor, 1))) return true;
  }
  return false;
}

bool HasNoVerbReading(int word) {
  Reading*& cursor = sentence_model.reading_cursor;
  for (cursor = Words().Word(word).first; cursor != nullptr; cursor = cursor->next) {
    // The smaller bound serves two ends: variants not in use are ignored, and variant(v) stays
    // inside the array should the used count exceed the allocation. With 1 used of 2 allocated,
    // only variant 1 is read.
    int used = MinByte(cursor->variants_used, cursor->variants_allocated());
    for (int v = 1; v <= used; ++v) {
      if (IsVerbCode(cursor->variant(v).code)) return false;
    }
  }
  return true;
}

bool HasSoleAdjectiveReading(int word) {
  return SomeReading(word, [](const Reading& r) {
    // The count is tested first, so variant(1) is read only when it exists.
    return r.variants_allocated() == 1 && r.variant(1).code == kCodeAdjective;
  });
}

bool NoAmbiguousAdjective(int word) {
  return !SomeReading(word, [](const Reading& r) {
    return r.variants_allocated() > 1 && r.variant(1).code == kCodeAdjective;
  });
}

bool OnlyVerbReadings(int word) {
  // Membership in the set is not enough: "4б" with "20" passes every step of the loop, yet the
  // answer is false because neither is "4а" or "40". A word without readings is false for the same
  // reason.
  bool main_verb = false;
  Reading*& cursor = sentence_model.reading_cursor;
  for (cursor = Words().Word(word).first; cursor != nullptr; cursor = cursor->next) {
    const GrammarCode& code = CodeOf(*cursor, 1);
    if (code == kCodePlainVerb || code == kCodeBuiltVerbForm) {
      main_verb = true;
    } else if (!(code == kCodeReflexiveVerb || code == kCodeParticiple ||
                 code == kCodeShortAdjective || code == kCodeVerbDerived)) {
      return false;
    }
  }
  return main_verb;
}

bool HasReadingMark(int word, std::string_view mark) {
  Mark wanted(mark);
  return SomeReading(word, [&](const Reading& r) { return r.class_mark == wanted; });
}

bool HasReadingWithKey(int word, std::string_view text) {
  return SomeReading(word, [&](const Reading& r) { return ReadingKey(word, r).view() == text; });
}

bool ReadingsHaveMarks(std::string_view mark1, std::string_view mark2, int word, int n) {
  const Reading* first = Words().Word(word).first;
  if (first == nullptr || n < 1 || n > first->variants_allocated()) return false;
  Mark m1(mark1);
  Mark m2(mark2);
  const Mark& own = first->variant(n).mark;
  if (own != m1 && own != m2) return false;
  // The later readings must supply the mark the first one lacks: for marks "2" and "4" with "4" on
  // the first reading, "2" is sought. A later reading too short to have variant n is skipped, not
  // refused.
  const Mark& other = own == m1 ? m2 : m1;
  for (const Reading* r = first->next; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= n && r->variant(n).mark == other) return true;
  }
  return false;
}

bool VerbReadingsCoverMarks(int word, int n, std::string_view mark1, std::string_view mark2) {
  const Reading* first = Words().Word(word).first;
  if (first == nullptr) return false;
  Mark m1(mark1);
  Mark m2(mark2);
  bool seen1 = false;
  bool seen2 = false;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(n);
    if (v.code == kCodePlainVerb && (v.mark == m1 || v.mark == m2)) {
      // Both flags are tested for each reading, so equal marks would be satisfied by one "4а". A
      // "4а" with a third mark falls through to the refusal below.
      seen1 = seen1 || v.mark == m1;
      seen2 = seen2 || v.mark == m2;
    } else if (v.code != kCodeParticiple) {
      return false;
    }
  }
  return seen1 && seen2;
}

bool ReadingsCoverCodeNumbers(int mode, int word, int n, uint32_t c1, uint32_t c2, uint32_t c3) {
  bool with_third = mode != 2;
  bool seen1 = false;
  bool seen2 = false;
  bool seen3 = false;
  const Reading* cursor = Words().Word(word).first;
  if (cursor == nullptr) return false;
  for (; cursor != nullptr; cursor = cursor->next) {
    if (n < 1 || cursor->variants_allocated() < n) return false;
    // Comparing numbers replaces comparing text. "33" becomes 0x023333, the length 2 above the two
    // bytes 0x33, so codes of different length cannot be equal.
    const uint32_t code = GrammarCodeNumber(cursor->variant(n).code.view());
    // The first match takes the reading. If c1 equals c2, seen2 is never set and the answer is
    // false.
    if (code == c1) {
      seen1 = true;
    } else if (code == c2) {
      seen2 = true;
    } else if (with_third && code == c3) {
      seen3 = true;
    } else {
      return false;
    }
  }
  return seen1 && seen2 && (!with_third || seen3);
}

bool PendingLacksMark(const UnpackedBlock& translation) {
  // The letter is a single byte with no terminator, so the length 1 is given explicitly.
  Mark wanted(std::string_view(reinterpret_cast<const char*>(&translation.block.attributes[1]), 1));
  Reading*& cursor = sentence_model.reading_cursor;
  for (cursor = sentence_model.pending_readings; cursor != nullptr; cursor = cursor->next) {
    if (cursor->class_mark == wanted) return false;
  }
  return true;
}

bool AnyAmbiguousWord() {
  for (int w = 1; w <= WordCount(); ++w) {
    // Uses the stored count, not the list length, so a word found in no dictionary, whose count is
    // 0, is not ambiguous however many guessed readings it holds.
    if (Words().Word(w).reading_count >= 2) return true;
  }
  return false;
}

}  // namespace vesk
