#include "core/frame/model/word_operations.h"

#include "core/frame/io/char_conversion.h"
#include "core/frame/io/markup_item.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"

namespace vesk {

namespace {

// What moves with a word: its readings, their count, its case pattern and
// its place as read.
struct WordContent {
  Reading* first = nullptr;
  int16_t reading_count = 0;
  CasePattern case_pattern = 0;
  int16_t source_word = 0;
};

WordContent TakeContent(const WordSlot& slot) {
  return WordContent{slot.first, slot.reading_count, slot.case_pattern, slot.source_word};
}

void PutContent(WordSlot& slot, const WordContent& content) {
  slot.first = content.first;
  slot.reading_count = content.reading_count;
  slot.case_pattern = content.case_pattern;
  slot.source_word = content.source_word;
}

// Moves slots from..last (whole slots: content and item lists) up by one
// place. REQUIRES: last + 1 <= 100; slot last + 1 is empty.
void ShiftSlotsUp(WordTable& table, int from, int last) {
  for (int k = last; k >= from; --k) table.RawSlot(k + 1) = table.RawSlot(k);
}

// The comma pattern that takes over the capital of a first word written
// with pattern p.
CasePattern CommaPatternFor(CasePattern p) {
  switch (p) {
    case 2:
    case 8:
      return 2;
    case 4:
    case 10:
      return 4;
    case 5:
    case 11:
      return 5;
    default:
      return 1;
  }
}

// A deep copy of the reading list from `first`, links rebuilt.
Reading* CopyReadingList(const Reading* first) {
  Reading* head = nullptr;
  Reading* tail = nullptr;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    Reading* copy = r->Clone();
    copy->previous = tail;
    if (tail != nullptr)
      tail->next = copy;
    else
      head = copy;
    tail = copy;
  }
  return head;
}

// The input's gap marks (kBlankNextItem, kNoBlankNextItem) describe the
// boundary after the word whose lists hold them, so they travel with the
// word when a deletion or an inserted comma moves it, while the other
// markup stays with the position. Moves the gap marks of every list of
// `from` to the same list of `to` (`to` may be null: they are freed).
void MoveGapMarks(WordSlot& from, WordSlot* to) {
  MarkupKindSet other;
  other.set();
  other.reset(kBlankNextItem);
  other.reset(kNoBlankNextItem);
  for (int list = 1; list <= WordSlot::kItemLists; ++list) {
    MarkupItem* gaps = nullptr;
    ExtractItemsByKind(other, from.item_list(list), gaps);
    if (to != nullptr) {
      AppendItem(to->item_list(list), gaps);
    } else {
      FreeItems(gaps);
    }
  }
}

}  // namespace

void FreeSentenceWords() {
  WordTable& words = Words();
  for (int k = 1; k <= WordTable::kSlots; ++k) {
    WordSlot& slot = words.RawSlot(k);
    if (k <= words.word_count()) {
      FreeReadingList(slot.first);
      slot.reading_count = 0;
    }
    for (MarkupItem*& list : slot.item_lists) {
      FreeItems(list);
      list = nullptr;
    }
  }
  words.set_word_count(0);
}

void ClearItemLists(int word) {
  WordSlot& slot = Words().MutableWord(word);
  slot.item_lists.fill(nullptr);
}

void InsertComma(int k, bool& refused) {
  WordTable& table = Words();
  int count = table.word_count();
  if (count >= WordTable::kSlots - 1) {
    refused = true;
    return;
  }
  CheckRange(k >= 1 && k <= count + 1);
  refused = false;
  auto* comma = new Reading;
  ClearReading(*comma);
  comma->previous = nullptr;
  comma->span = 1;
  comma->variants_used = 1;
  comma->AllocateVariants(1);
  comma->source = ",";
  comma->variant(1).translation = ",";
  comma->variant(1).code = kCodeComma;

  table.set_word_count(count + 1);
  ShiftSlotsUp(table, k, count);
  WordSlot& slot = table.MutableWord(k);
  // A comma appended to an emptied sentence takes over the markup that the
  // last deleted word left at this position.
  std::array<MarkupItem*, WordSlot::kItemLists> left_over{};
  if (count == 0) left_over = slot.item_lists;
  slot = WordSlot{};
  slot.item_lists = left_over;
  slot.first = comma;
  slot.reading_count = 1;
  // The input's gap after the word before now follows the comma, which
  // closes up to that word.
  if (k > 1) MoveGapMarks(table.MutableWord(k - 1), &slot);
  if (k == 1 && count >= 1) {
    WordSlot& old_first = table.MutableWord(2);
    slot.case_pattern = CommaPatternFor(old_first.case_pattern);
    old_first.case_pattern = 0;
  }
}

void DeleteWord(int k, bool free_readings) {
  WordTable& table = Words();
  int count = table.word_count();
  WordSlot& doomed = table.MutableWord(k);
  if (free_readings) FreeReadingList(doomed.first);
  // The gap after the deleted word goes with it; the words after it bring
  // theirs along.
  MoveGapMarks(doomed, nullptr);
  for (int j = k; j < count; ++j) {
    PutContent(table.RawSlot(j), TakeContent(table.RawSlot(j + 1)));
    MoveGapMarks(table.RawSlot(j + 1), &table.RawSlot(j));
  }
  WordSlot& vacated = table.RawSlot(count);
  table.set_word_count(count - 1);
  if (count - 1 >= 1) {
    // The last position leaves the sentence; its markup joins the word that
    // is now last instead of being dropped with the stale slot.
    WordSlot& last = table.MutableWord(count - 1);
    for (int list = 1; list <= WordSlot::kItemLists; ++list) {
      AppendItem(last.item_list(list), vacated.item_list(list));
    }
    vacated.item_lists.fill(nullptr);
  }
  PutContent(vacated, WordContent{});
}

void DuplicateWord(int a, int b) {
  WordTable& table = Words();
  int count = table.word_count();
  if (count >= WordTable::kSlots) return;
  WordSlot& source = table.MutableWord(a);
  CheckRange(b >= 1 && b <= count + 1);
  if (CapitalsOf(source.case_pattern) == 1) --source.case_pattern;
  if (a == 1) {
    for (Reading* r = source.first; r != nullptr; r = r->next) {
      if (r->variants_allocated() < 1) continue;
      TranslationText& text = r->variant(1).translation;
      if (text.empty() || text.view() == "*") continue;
      text.Set(0, RussianToLower(text[0]));
    }
  }
  // The copy is taken before the shift, so that b <= a copies word a too.
  WordSlot copy;
  copy.first = CopyReadingList(source.first);
  copy.reading_count = source.reading_count;
  copy.case_pattern = source.case_pattern;
  table.set_word_count(count + 1);
  ShiftSlotsUp(table, b, count);
  table.MutableWord(b) = copy;
}

void MoveWord(int a, int b) {
  WordTable& table = Words();
  table.MutableWord(a);
  table.MutableWord(b);
  CheckRange(a <= b);
  WordContent moving = TakeContent(table.RawSlot(b));
  for (int k = b; k > a; --k) PutContent(table.RawSlot(k), TakeContent(table.RawSlot(k - 1)));
  PutContent(table.RawSlot(a), moving);
}

void MoveWordBack(int a, int b) {
  WordTable& table = Words();
  table.MutableWord(a);
  table.MutableWord(b);
  CheckRange(a <= b);
  WordContent moving = TakeContent(table.RawSlot(a));
  for (int k = a; k < b; ++k) PutContent(table.RawSlot(k), TakeContent(table.RawSlot(k + 1)));
  PutContent(table.RawSlot(b), moving);
}

void SwapWords(int a, int b) {
  WordTable& table = Words();
  WordSlot& slot_a = table.MutableWord(a);
  WordSlot& slot_b = table.MutableWord(b);
  if (a == b) return;
  if (sentence_model.direction != 0 && a == 1 && slot_a.case_pattern == 1 &&
      slot_b.case_pattern == 0) {
    // The sentence's capital stays at the sentence start.
    if (slot_a.first != nullptr && !slot_a.first->source.empty()) {
      slot_a.first->source.Set(0, LowerLatin(slot_a.first->source[0]));
    }
    if (slot_b.first != nullptr && !slot_b.first->source.empty()) {
      slot_b.first->source.Set(0, UpperLatin(slot_b.first->source[0]));
    }
    slot_a.case_pattern = 0;
    slot_b.case_pattern = 1;
  }
  int lists = 0;
  if (slot_a.first != nullptr && slot_b.first != nullptr) {
    lists = MinByte(slot_a.first->variants_allocated(), slot_b.first->variants_allocated());
  }
  if (lists > WordSlot::kItemLists) lists = WordSlot::kItemLists;
  WordContent content_a = TakeContent(slot_a);
  PutContent(slot_a, TakeContent(slot_b));
  PutContent(slot_b, content_a);
  TextWriter* writer = JobWriter();
  if (writer == nullptr) return;
  for (int list = 1; list <= lists; ++list) {
    writer->ExchangeItems(slot_a.item_list(list), slot_b.item_list(list));
  }
}

void InsertCaseMarker(int at, char grammar_case) {
  auto* marker = new Reading;
  marker->span = 1;
  marker->variants_used = 1;
  marker->AllocateVariants(1);
  marker->source = "*";
  Variant& variant = marker->variant(1);
  variant.translation = "*";
  variant.code = kCodePreposition;
  variant.mark = Mark(std::string_view(&grammar_case, 1));
  if (grammar_case == '2') variant.ending_class = "0";
  WordTable& table = Words();
  const int count = table.word_count();
  for (int k = count; k >= at; --k) table.RawSlot(k + 1) = table.RawSlot(k);
  table.set_word_count(count + 1);
  WordSlot& slot = table.MutableWord(at);
  slot = WordSlot{};
  slot.first = marker;
  slot.reading_count = 1;
}

}  // namespace vesk
