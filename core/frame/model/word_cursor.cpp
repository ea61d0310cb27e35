/*
 * Moves a position, made of a word number and a variant number, through the variants of a word and
 * on to its neighbour, and uses such walks to look for noun groups and clause boundaries. The step
 * functions write the new position to separate outputs, and the position functions wrap them and
 * commit the move unless it is stuck. Words count from 1; word 0 is the place before the sentence,
 * left by a forward step. The reading versions carry the current reading along with the position.
 */
#include "core/frame/model/word_cursor.h"

namespace vesk {

namespace {

// Landing on a word whose first reading has span 0 is still a completed move; only kCursorStuck
// means that the cursor stayed.
int16_t StatusOnto(int word) {
  return Words().FirstReading(word).span == 0 ? kCursorOntoUnfound : kCursorMoved;
}

// The last variant in use of a word's first reading, at least 1.
int LastVariantOf(const Reading* reading) {
  // A missing reading or one with no variants in use still answers 1, so a backward move has a
  // position to land on.
  int used = reading != nullptr ? reading->variants_used : 0;
  return used <= 1 ? 1 : used;
}

// Goes by the source text, so every variant of a comma word counts, whatever its grammar code.
bool IsSentenceComma(int word) { return Words().FirstReading(word).source.view() == ","; }

bool IsClauseCode(const GrammarCode& code, bool with_subordinator1) {
  // The first character alone decides here; the other codes must match whole. The empty test has
  // to come before the indexing.
  if (!code.empty() && code[0] == '4') return true;
  return code == kCodePreposition || (with_subordinator1 && code == kCodeSubordinator1) ||
         code == kCodeSubordinator2 || code == kCodeComma || code == kCodePunctuation;
}

// A cursor for the noun-group and boundary walks. Every move that reports
// kCursorStuck marks the walk as fallen off the sentence.
struct Walk : PositionCursor {
  const GrammarCode& code() const { return CodeAt(word, variant); }
};

// The noun group after word k; see NounGroupFollows. `find` selects the
// FindNounAfter variant of the walk.
bool NounGroupWalk(int k, bool find, int& noun_word, int& noun_variant) {
  int count = WordCount();
  // A group cannot start at the last word: with five words, k = 4 answers false without looking at
  // word 5.
  if (k + 1 >= count) return false;
  Walk c{k + 1, 1};
  bool article = false;
  if (c.code() == kCodeArticle) {
    article = true;
    // The find walk jumps to the next word, passing over further variants of the article's word;
    // the other walk steps to the next variant first.
    if (find) {
      if (k + 2 >= count) return false;
      c = Walk{k + 2, 1};
    } else if (!c.Next()) {
      return false;
    }
  }
  bool adverb = false;
  if (c.code() == kCodeAdverb) {
    adverb = true;
    if (!c.Next()) return false;
    // An adverb is accepted only directly before an adjective, so adverb and noun alone make no
    // group.
    if (c.code() != kCodeAdjective) return false;
  }
  if (c.code() != kCodeAdjective) {
    if (c.code() != kCodeNoun) return false;
    noun_word = c.word;
    noun_variant = c.variant;
    return true;
  }
  // Adjective runs joined by conjunctions or commas, then the noun. Every
  // pass moves the cursor on, and a move past the end fails the walk.
  while (c.code() == kCodeAdjective) {
    if (!c.Next()) return false;
  }
  for (;;) {
    // Used only until the cursor moves; after each Next the code is read again.
    const GrammarCode& code = c.code();
    if (code == kCodeNoun) {
      noun_word = c.word;
      noun_variant = c.variant;
      return true;
    }
    // Only NounGroupFollows gets here, after an adjective run with no article or adverb before it:
    // a preposition variant marked "2" then closes the group as a noun would.
    if (!find && !article && !adverb && code == kCodePreposition &&
        MarkAt(c.word, c.variant).view() == "2") {
      noun_word = c.word;
      noun_variant = c.variant;
      return true;
    }
    // Each joiner must lead straight to another adjective: adjective, comma, adjective, noun
    // passes, but adjective, comma, noun fails.
    if (code == kCodeConjunction || IsSentenceComma(c.word)) {
      if (!c.Next()) return false;
      if (c.code() != kCodeAdjective) return false;
      while (c.code() == kCodeAdjective) {
        if (!c.Next()) return false;
      }
      continue;
    }
    return false;
  }
}

}  // namespace

// With three variants in use in word 2, the steps run (2,1), (2,2), (2,3), (3,1). From word 0 the
// status is left as it was, so the caller cannot rely on it there.
void NextPositionStep(int word, int variant, int& next_word, int& next_variant, int16_t& status) {
  if (word == 0) {
    next_word = 1;
    next_variant = 1;
    return;
  }
  if (variant < Words().FirstReading(word).variants_used) {
    next_word = word;
    next_variant = variant + 1;
    status = kCursorMoved;
  } else if (word < WordCount()) {
    next_word = word + 1;
    next_variant = 1;
    status = StatusOnto(word + 1);
  } else {
    next_word = word;
    next_variant = variant;
    status = kCursorStuck;
  }
}

// Going back from variant 1 lands on the last variant in use of the word before. Word 1 is the
// lower limit; the walk does not return to word 0.
void PrevPositionStep(int word, int variant, int& prev_word, int& prev_variant, int16_t& status) {
  if (variant > 1) {
    prev_word = word;
    prev_variant = variant - 1;
    status = kCursorMoved;
  } else if (word > 1) {
    prev_word = word - 1;
    prev_variant = LastVariantOf(Words().Word(word - 1).first);
    status = StatusOnto(word - 1);
  } else {
    prev_word = word;
    prev_variant = variant;
    status = kCursorStuck;
  }
}

void NextPosition(int& word, int& variant, int16_t& status) {
  int w = word;
  int v = variant;
  // Remembered because a kCursorStuck left in status by an earlier move would otherwise hold the
  // cursor at word 0.
  bool from_start = word == 0;
  NextPositionStep(word, variant, w, v, status);
  // The move from word 0 sets no status and always happens.
  if (from_start || status != kCursorStuck) {
    word = w;
    variant = v;
  }
}

void PrevPosition(int& word, int& variant, int16_t& status) {
  int w = word;
  int v = variant;
  PrevPositionStep(word, variant, w, v, status);
  if (status != kCursorStuck) {
    word = w;
    variant = v;
  }
}

void NextReadingStep(int word, int variant, Reading* reading, int& next_word, int& next_variant,
                     Reading*& next_reading, int16_t& status) {
  if (word == 0) {
    next_word = 1;
    next_variant = 1;
    next_reading = Words().Word(1).first;
    return;
  }
  // The count comes from the reading passed in, not from the word table, so the reading must
  // belong to the word. A null reading counts as having no variants, and the step goes on to the
  // next word.
  int used = reading != nullptr ? reading->variants_used : 0;
  if (variant < used) {
    next_word = word;
    next_variant = variant + 1;
    next_reading = reading;
    status = kCursorMoved;
  } else if (word < WordCount()) {
    next_word = word + 1;
    next_variant = 1;
    next_reading = Words().Word(word + 1).first;
    status = StatusOnto(word + 1);
  } else {
    next_word = word;
    next_variant = variant;
    next_reading = reading;
    status = kCursorStuck;
  }
}

void PrevReadingStep(int word, int variant, Reading* reading, int& prev_word, int& prev_variant,
                     Reading*& prev_reading, int16_t& status) {
  if (variant > 1) {
    prev_word = word;
    prev_variant = variant - 1;
    prev_reading = reading;
    status = kCursorMoved;
  } else if (word > 1) {
    prev_word = word - 1;
    // Fetched before the variant number, which is derived from it.
    prev_reading = Words().Word(word - 1).first;
    prev_variant = LastVariantOf(prev_reading);
    status = StatusOnto(word - 1);
  } else {
    prev_word = word;
    prev_variant = variant;
    prev_reading = reading;
    status = kCursorStuck;
  }
}

void NextReadingPosition(int& word, int& variant, Reading*& reading, int16_t& status) {
  int w = word;
  int v = variant;
  Reading* r = reading;
  bool from_start = word == 0;
  NextReadingStep(word, variant, reading, w, v, r, status);
  if (from_start || status != kCursorStuck) {
    word = w;
    variant = v;
    reading = r;
  }
}

void PrevReadingPosition(int& word, int& variant, Reading*& reading, int16_t& status) {
  int w = word;
  int v = variant;
  Reading* r = reading;
  PrevReadingStep(word, variant, reading, w, v, r, status);
  if (status != kCursorStuck) {
    word = w;
    variant = v;
    reading = r;
  }
}

bool BoundaryFollows(int k) {
  if (k + 1 >= WordCount()) return true;
  Walk c{k + 1, 1};
  // Skips joining positions one variant at a time; running off the end while skipping counts as a
  // boundary.
  while (c.code() == kCodeConjunction || IsSentenceComma(c.word)) {
    if (!c.Next()) return true;
  }
  return IsClauseCode(c.code(), true);
}

bool BoundaryPrecedes(int k) {
  if (k <= 1) return true;
  const Reading* previous = Words().Word(k - 1).first;
  // Starts from the last allocated variant, where the backward steps between words use the count
  // in use.
  int v = previous != nullptr ? previous->variants_allocated() : 0;
  Walk c{k - 1, v < 1 ? 1 : v};
  // Passes over at most one adverb position and then one article position, so preposition,
  // article, adverb before k gives true. Falling off the start also counts as a boundary.
  if (c.code() == kCodeAdverb) c.Prev();
  if (c.status != kCursorStuck && c.code() == kCodeArticle) c.Prev();
  if (c.status == kCursorStuck) return true;
  return IsClauseCode(c.code(), false);
}

bool NounGroupFollows(int k) {
  int word = 0;
  int variant = 0;
  return NounGroupWalk(k, false, word, variant);
}

// On failure word and variant keep their values; status is 0 for found and 1 for not found.
void FindNounAfter(int k, int& word, int& variant, int16_t& status) {
  int w = 0;
  int v = 0;
  if (NounGroupWalk(k, true, w, v)) {
    word = w;
    variant = v;
    status = 0;
  } else {
    status = 1;
  }
}

}  // namespace vesk
