#include "core/frame/driver/moved_word_markup.h"

#include <algorithm>
#include <numeric>

#include "core/frame/io/text_writer.h"
#include "core/frame/model/word_table.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

// Markup read between words: not of the writer's travelling kinds, not the
// driver's spacing, not inside a word.
bool Movable(const TextWriter& writer, const MarkupItem& item) {
  return item.kind < kNoBlankNextItem && !writer.kinds().test(item.kind) &&
         !(item.word_offset > 0 && item.word_offset < item.word_length);
}

// The markup read after one word: what closes on it (closing items before
// the first opening one) and what opens the words after it (from the first
// opening item on), with the count of each.
struct Boundary {
  int slot = 0;
  std::vector<MarkupItem*> closing;
  std::vector<MarkupItem*> opening;
  int opens = 0;
};

Boundary ReadBoundary(const TextWriter& writer, const WordSlot& slot, int position) {
  Boundary b;
  b.slot = position;
  for (MarkupItem* list : slot.item_lists) {
    for (MarkupItem* item = list; item != nullptr; item = item->next) {
      if (!Movable(writer, *item)) continue;
      TextWriter::ItemSide side = writer.SideOf(*item);
      if (side == TextWriter::ItemSide::kOpens) ++b.opens;
      if (!b.opening.empty() || side == TextWriter::ItemSide::kOpens) {
        b.opening.push_back(item);
      } else if (side == TextWriter::ItemSide::kCloses) {
        b.closing.push_back(item);
      }
    }
  }
  return b;
}

// Takes `items` out of the lists of `slot` and appends them, in their
// order, to `to`.
void MoveItems(WordSlot& slot, const std::vector<MarkupItem*>& items, MarkupItem*& to) {
  for (MarkupItem* wanted : items) {
    for (MarkupItem*& list : slot.item_lists) {
      MarkupItem** link = &list;
      while (*link != nullptr && *link != wanted) link = &(*link)->next;
      if (*link == nullptr) continue;
      *link = wanted->next;
      wanted->next = nullptr;
      AppendItem(to, wanted);
      break;
    }
  }
}

}  // namespace

MovedWordMarkup TakeMovedWordMarkup() {
  MovedWordMarkup moved;
  TextWriter* writer = JobWriter();
  WordTable& words = Words();
  const int n = words.word_count();
  if (writer == nullptr) return moved;
  // The positions of the words as read, in output order, and the place in
  // reading order (rank) of each.
  std::vector<int> placed;
  for (int p = 1; p <= n; ++p) {
    if (words.Word(p).source_word > 0) placed.push_back(p);
  }
  const int m = static_cast<int>(placed.size());
  std::vector<int> order(placed.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return words.Word(placed[a]).source_word < words.Word(placed[b]).source_word; });
  std::vector<int> rank(placed.size());
  bool reordered = false;
  for (int r = 0; r < m; ++r) {
    rank[order[r]] = r;
    reordered = reordered || order[r] != r;
    if (r > 0 && words.Word(placed[order[r]]).source_word == words.Word(placed[order[r - 1]]).source_word) {
      return moved;  // a word entered twice: its order is not known
    }
  }
  if (!reordered) return moved;
  moved.before.assign(static_cast<size_t>(n) + 1, nullptr);
  moved.after.assign(static_cast<size_t>(n) + 1, nullptr);
  // The stretches whose words came out of order: the shortest runs of
  // output places that hold the same words as read. The markup after the
  // word read r-th stands, as read, at the r-th place: the lists keep
  // their positions when words move.
  for (int i = 0, start = 0, highest = -1; i < m; ++i) {
    highest = std::max(highest, rank[i]);
    if (highest != i) continue;
    const int s = start;
    const int e = i;
    start = i + 1;
    if (e == s) continue;
    std::vector<Boundary> boundaries;  // after the words read s-1 .. e
    for (int r = std::max(s - 1, 0); r <= e; ++r) {
      boundaries.push_back(ReadBoundary(*writer, words.Word(placed[r]), placed[r]));
    }
    const int first = std::max(s - 1, 0);
    // Each run opened in the stretch (or right before it) and closed on
    // one of its words covers the words read between; unless it covers
    // the whole stretch, its markup goes around those words' translation
    // where they stand together.
    for (int b = s - 1; b < e; ++b) {
      if (b < 0) continue;
      Boundary& open = boundaries[static_cast<size_t>(b - first)];
      if (open.opens == 0) continue;
      int c = b + 1;
      while (c <= e && boundaries[static_cast<size_t>(c - first)].closing.empty()) ++c;
      if (c > e) continue;
      Boundary& close = boundaries[static_cast<size_t>(c - first)];
      if (static_cast<int>(close.closing.size()) != open.opens || (b + 1 <= s && c >= e)) continue;
      int low = m;
      int high = -1;
      for (int k = s; k <= e; ++k) {
        if (rank[k] > b && rank[k] <= c) {
          low = std::min(low, k);
          high = std::max(high, k);
        }
      }
      if (high - low != c - b - 1) continue;  // the words do not stand together
      MoveItems(words.MutableWord(open.slot), open.opening, moved.before[placed[low]]);
      MoveItems(words.MutableWord(close.slot), close.closing, moved.after[placed[high]]);
      open.opening.clear();
      open.opens = 0;
      close.closing.clear();
    }
  }
  return moved;
}

}  // namespace vesk
