#include "core/frame/model/reading_list.h"

#include <utility>
#include <vector>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

const GrammarCode& CodeOf(const Reading& r, int v) { return r.ReadVariant(v).code; }

// Walks the readings of `word` from the first with `position` as the loop
// variable and deletes every reading for which `fails` is true. The word's
// only reading is never deleted, so the walk ends there at the latest.
template <typename Fails>
void FilterReadings(int word, Reading*& position, Fails fails) {
  position = Words().MutableWord(word).first;
  while (position != nullptr) {
    if (fails(*position)) {
      DeleteReading(word, position);
    } else {
      position = position->next;
    }
  }
}

// Rule A: whether the readings agree in their codes variant by variant,
// allowing one trailing preposition on the longer one.
bool ExtraVariantTolerated(const Reading& r, int m) {
  int allocated = r.variants_allocated();
  if (allocated > m + 1) return false;
  if (allocated == m + 1 && CodeOf(r, m + 1) != kCodePreposition) return false;
  return true;
}

bool AgreesByRuleA(const Reading& first, const Reading& r) {
  int m = MinByte(first.variants_allocated(), r.variants_allocated());
  for (int i = 1; i <= m; ++i) {
    if (CodeOf(r, i) != CodeOf(first, i)) return false;
  }
  return ExtraVariantTolerated(first, m) && ExtraVariantTolerated(r, m);
}

bool IsNoneOrPreposition(const GrammarCode& code) {
  return code == kCodeNone || code == kCodePreposition;
}

// The looser agreement of ReadingsAgree for the variants after the common
// ones of one reading.
bool ExtraVariantsLoose(const Reading& r, int m) {
  int allocated = r.variants_allocated();
  if (allocated > m + 1) {
    for (int i = m + 1; i <= allocated; ++i) {
      if (CodeOf(r, i) != kCodeNone) return false;
    }
  } else if (allocated == m + 1) {
    return IsNoneOrPreposition(CodeOf(r, m + 1));
  }
  return true;
}

bool AgreesLoosely(const Reading& first, const Reading& r) {
  if (CodeOf(r, 1) != CodeOf(first, 1)) return false;
  int m = MinByte(first.variants_allocated(), r.variants_allocated());
  for (int i = 2; i <= m; ++i) {
    const GrammarCode& a = CodeOf(first, i);
    const GrammarCode& b = CodeOf(r, i);
    if (a == b) continue;
    if (IsNoneOrPreposition(a) && IsNoneOrPreposition(b)) continue;
    return false;
  }
  return ExtraVariantsLoose(first, m) && ExtraVariantsLoose(r, m);
}

// Relinks `slot`'s list in the order of `order`.
void Relink(WordSlot& slot, const std::vector<Reading*>& order) {
  Reading* previous = nullptr;
  for (Reading* r : order) {
    r->previous = previous;
    if (previous != nullptr) previous->next = r;
    previous = r;
  }
  if (previous != nullptr) previous->next = nullptr;
  slot.first = order.empty() ? nullptr : order.front();
}

std::vector<Reading*> ReadingsOf(const WordSlot& slot) {
  std::vector<Reading*> readings;
  for (Reading* r = slot.first; r != nullptr; r = r->next) readings.push_back(r);
  return readings;
}

}  // namespace

void ClearReading(Reading& reading) {
  reading.span = 0;
  reading.variants_used = 0;
  reading.FreeVariants();
  reading.class_mark = " ";
  reading.source.Clear();
  reading.extra_code.Clear();
  reading.next = nullptr;
}

void DeleteReading(int word, Reading*& reading) {
  WordSlot& slot = Words().MutableWord(word);
  if (reading == nullptr) return;
  Reading* doomed = reading;
  if (doomed->previous == nullptr && doomed->next == nullptr) {
    reading = nullptr;
    return;
  }
  if (doomed->previous != nullptr) {
    doomed->previous->next = doomed->next;
  } else {
    // Only the slot's first reading has no previous one.
    CheckRange(slot.first == doomed);
    slot.first = doomed->next;
  }
  if (doomed->next != nullptr) doomed->next->previous = doomed->previous;
  reading = doomed->next;
  delete doomed;
  // A word found in no dictionary keeps its count 0.
  if (slot.reading_count > 0) --slot.reading_count;
}

void KeepFirstReading(int word) {
  WordSlot& slot = Words().MutableWord(word);
  if (slot.first == nullptr) return;
  FreeReadingList(slot.first->next);
  // A word found in no dictionary keeps its count 0.
  if (slot.reading_count != 0) slot.reading_count = 1;
}

void FreeReadingList(Reading*& head) {
  Reading* r = head;
  while (r != nullptr) {
    Reading* next = r->next;
    delete r;
    r = next;
  }
  head = nullptr;
}

void FreePendingReadings() {
  Reading* first = sentence_model.pending_readings;
  if (first != nullptr) FreeReadingList(first->next);
}

uint8_t MinByte(uint8_t a, uint8_t b) { return b < a ? b : a; }

void KeepReadingsWithKey(int word, std::string_view text) {
  Reading* position = nullptr;
  FilterReadings(word, position,
                 [&](const Reading& r) { return ReadingKey(word, r).view() != text; });
}

void KeepReadingMark(int word, std::string_view mark) {
  Reading* position = nullptr;
  Mark wanted(mark);
  FilterReadings(word, position, [&](const Reading& r) { return r.class_mark != wanted; });
}

void KeepCode(int word, std::string_view code) {
  Reading* position = nullptr;
  GrammarCode wanted(code);
  FilterReadings(word, position, [&](const Reading& r) { return CodeOf(r, 1) != wanted; });
}

void KeepFirstVariantMark(int word, std::string_view mark) {
  Mark wanted(mark);
  FilterReadings(word, sentence_model.reading_cursor,
                 [&](const Reading& r) { return r.ReadVariant(1).mark != wanted; });
}

void KeepVariantMarkAt(int word, int n, std::string_view mark) {
  Mark wanted(mark);
  FilterReadings(word, sentence_model.reading_cursor, [&](const Reading& r) {
    return n < 1 || n > r.variants_allocated() || r.variant(n).mark != wanted;
  });
}

void DropCode(int word, std::string_view code) {
  GrammarCode unwanted(code);
  FilterReadings(word, sentence_model.reading_cursor, [&](const Reading& r) {
    int used = MinByte(r.variants_used, r.variants_allocated());
    for (int v = 1; v <= used; ++v) {
      if (r.variant(v).code == unwanted) return true;
    }
    return false;
  });
}

void DropReadingsWithClass(int word, uint8_t word_class) {
  FilterReadings(word, sentence_model.reading_cursor, [&](const Reading& r) {
    for (int v = 1; v <= r.variants_allocated(); ++v) {
      const GrammarCode& code = r.variant(v).code;
      if (!code.empty() && code[0] == word_class) return true;
    }
    return false;
  });
}

void DropDisagreeingReadings(int word) {
  WordSlot& slot = Words().MutableWord(word);
  if (slot.first == nullptr) return;
  const Reading& first = *slot.first;
  Reading* position = slot.first->next;
  while (position != nullptr) {
    if (AgreesByRuleA(first, *position)) {
      position = position->next;
    } else {
      DeleteReading(word, position);
    }
  }
}

bool ReadingsEquivalent(int word) {
  const Reading* first = Words().Word(word).first;
  Reading*& cursor = sentence_model.reading_cursor;
  cursor = first != nullptr ? first->next : nullptr;
  while (cursor != nullptr) {
    const Reading& r = *cursor;
    if (!AgreesByRuleA(*first, r)) return false;
    int m = MinByte(first->variants_allocated(), r.variants_allocated());
    for (int i = 1; i <= m; ++i) {
      const GrammarCode& code = CodeOf(*first, i);
      if (code == kCodePlainVerb && first->variant(i).mark != r.variant(i).mark) return false;
      if ((code == kCodePreposition || code == kCodeNoun) && first->class_mark != r.class_mark) {
        return false;
      }
    }
    cursor = cursor->next;
  }
  return true;
}

bool ReadingsAgree(int word) {
  const Reading* first = Words().Word(word).first;
  Reading*& cursor = sentence_model.reading_cursor;
  cursor = first != nullptr ? first->next : nullptr;
  while (cursor != nullptr) {
    if (!AgreesLoosely(*first, *cursor)) return false;
    cursor = cursor->next;
  }
  return true;
}

void MoveReadingToFront(int word, std::string_view text) {
  WordSlot& slot = Words().MutableWord(word);
  // The text is compared with what the output writes of a reading.
  const bool source_text = SentenceDirection().writes_source_text;
  auto key_matches = [&](const Reading& r) {
    if (source_text) return ReadingKey(word, r).view() == text;
    return VariantText(word, 1, r).view() == text;
  };
  if (slot.first == nullptr || key_matches(*slot.first)) return;
  for (Reading* r = slot.first->next; r != nullptr; r = r->next) {
    if (!key_matches(*r)) continue;
    MoveReadingToFront(word, r);
    return;
  }
}

void MoveReadingToFront(int word, Reading* reading) {
  WordSlot& slot = Words().MutableWord(word);
  if (slot.first == reading || reading->previous == nullptr) return;
  reading->previous->next = reading->next;
  if (reading->next != nullptr) reading->next->previous = reading->previous;
  reading->previous = nullptr;
  reading->next = slot.first;
  slot.first->previous = reading;
  slot.first = reading;
}

void PutNounReadingsFirst() {
  for (int w = 1; w < WordCount(); ++w) {
    WordSlot& slot = Words().MutableWord(w);
    if (slot.first == nullptr || slot.first->next == nullptr) continue;
    bool covered = ReadingsCoverCodes(2, w, 1, kCodePlainVerb, kCodeNoun, "") ||
                   ReadingsCoverCodes(2, w, 1, kCodeAdjective, kCodeNoun, "") ||
                   ReadingsCoverCodes(2, w, 1, kCodeParticiple, kCodeNoun, "");
    if (!covered) continue;
    // Each noun met after a reading of another code changes places with the
    // reading at the insertion position, which then moves past the noun.
    std::vector<Reading*> order = ReadingsOf(slot);
    size_t insert_at = 0;
    bool other_seen = false;
    for (size_t i = 0; i < order.size(); ++i) {
      if (CodeOf(*order[i], 1) != kCodeNoun) {
        other_seen = true;
      } else if (other_seen) {
        std::swap(order[i], order[insert_at]);
        ++insert_at;
      } else {
        insert_at = i + 1;
      }
    }
    Relink(slot, order);
  }
  sentence_model.reading_cursor = nullptr;
}

namespace {

// Turns variant n of every adjective reading of the word into `code` with
// the ending `ending_of` gives for the variant's ending class appended to
// its translation (before a trailing apostrophe), in capitals when the
// word is written in capitals.
template <typename EndingOf>
void RewriteAdjective(int word, int n, std::string_view code, EndingOf ending_of) {
  WordSlot& slot = Words().MutableWord(word);
  bool capitals = CapitalsOf(slot.case_pattern) == 2;
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    if (n < 1 || n > r->variants_allocated()) continue;
    Variant& v = r->variant(n);
    if (v.code != kCodeAdjective) continue;
    std::string suffix(ending_of(v.ending_class.view()));
    if (capitals) {
      for (char& ch : suffix) ch = static_cast<char>(RussianToUpper(static_cast<uint8_t>(ch)));
    }
    v.code = GrammarCode(code);
    v.ending_class.Clear();
    // A reading guessed for a word no dictionary knows holds the English
    // text: it is written as it stands.
    if (r->span < 0) continue;
    std::string text(v.translation.view());
    if (!text.empty() && text.back() == '\'') {
      text.pop_back();
      text += suffix;
      text.push_back('\'');
    } else {
      text += suffix;
    }
    v.translation = TranslationText(text);
  }
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

void AdjectiveToAdverb(int word, int n, std::string_view ending) {
  RewriteAdjective(word, n, kCodeAdverb, [ending](std::string_view) { return ending; });
}

bool AdjectiveHasAdverb(int word, int n) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (n < 1 || n > r->variants_allocated() || r->span < 0) continue;
    const Variant& v = r->variant(n);
    if (v.code != kCodeAdjective) continue;
    std::string_view stem = v.translation.view();
    std::string_view ending_class = v.ending_class.view();
    // A diminutive (маленький) makes one of another sense.
    if (EndsWith(stem, "еньк"_cp1251) || EndsWith(stem, "оньк"_cp1251)) return false;
    // A soft stem makes none in -о (синий, ранний, древний), but for поздний.
    if (ending_class == "а5"_cp1251 && !EndsWith(stem, "здн"_cp1251)) {
      return false;
    }
    // A stressed ending after a hushing consonant (большой, чужой).
    if (ending_class == "а6"_cp1251 && (EndsWith(stem, "ш"_cp1251) || EndsWith(stem, "ж"_cp1251))) {
      return false;
    }
    return true;
  }
  return true;
}

void AdjectiveToNeuter(int word, int n, bool instrumental) {
  RewriteAdjective(word, n, kCodeAdjective, [instrumental](std::string_view ending_class) {
    bool hard = ending_class == "а1"_cp1251 || ending_class == "а2"_cp1251;
    bool soft = ending_class == "а4"_cp1251 || ending_class == "а5"_cp1251;
    if (instrumental) return hard ? "ым"_cp1251 : "им"_cp1251;
    return soft ? "ее"_cp1251 : "ое"_cp1251;
  });
}

}  // namespace vesk
