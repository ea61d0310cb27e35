#include "core/frame/model/compatibility_classes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// A mark cut to one character: its byte, or kNoByte for an empty mark,
// which equals no head character.
constexpr int kNoByte = -1;

int MarkByte(std::string_view mark) {
  return mark.empty() ? kNoByte : static_cast<uint8_t>(mark[0]);
}

bool IsBlankMark(std::string_view mark) { return mark.size() == 1 && mark[0] == ' '; }

// Class marks that select no matrix class of their own.
bool IsPlainClassMark(const Mark& mark) {
  if (mark.empty()) return true;
  uint8_t c = mark[0];
  return c == ' ' || c == 's' || c == '*' || c == 'i' || c == '&' || (c >= '0' && c <= '9');
}

bool MarkIn(const Mark& mark, std::string_view set) {
  return mark.size() == 1 && set.find(static_cast<char>(mark[0])) != std::string_view::npos;
}

// The row and column heads as integers that order like the heads
// themselves: the code (each byte one more than itself, so that a prefix
// comes first), then the class character, then the mark character. The
// searches compare these instead of the heads' strings; a snapshot is taken
// once per pass over the sentence, so the tables may change between passes.
struct ClassKeys {
  std::vector<uint64_t> rows;
  std::array<uint64_t, kMatrixColumns> columns{};
};

uint64_t CodeKey(std::string_view code) {
  uint64_t key = 0;
  for (size_t i = 0; i < 2; ++i) {
    key <<= 9;
    if (i < code.size()) key |= static_cast<uint64_t>(static_cast<uint8_t>(code[i])) + 1;
  }
  return key;
}

uint64_t HeadKey(const ClassHead& head) {
  return (CodeKey(head.code.view()) << 16) | (static_cast<uint64_t>(head.class_char) << 8) |
         head.char1;
}

uint64_t KeyCode(uint64_t key) { return key >> 16; }
int KeyClass(uint64_t key) { return static_cast<int>((key >> 8) & 0xFF); }
int KeyMark(uint64_t key) { return static_cast<int>(key & 0xFF); }

// The classes already looked up, by what they were looked up with: most
// words of a text share a handful of codes and marks. Direct-mapped (a new
// entry overwrites the one in its place), so its size is fixed; emptied
// whenever a snapshot finds the heads changed, since every class depends on
// them alone.
class ClassMemo {
 public:
  enum Kind : uint64_t { kColumn = 0, kRow = 1 };

  // The key of one look-up: the kind, then each text's length and bytes.
  static uint64_t Key(Kind kind, const GrammarCode& code, const Mark& class_mark, const Mark& mark) {
    uint64_t key = kind;
    key = (key << 2) | code.size();
    key = (key << 16) | (code.size() > 0 ? static_cast<uint64_t>(code[0]) << 8 : 0) |
          (code.size() > 1 ? code[1] : 0);
    key = (key << 9) | (class_mark.size() > 0 ? 0x100u | class_mark[0] : 0);
    key = (key << 9) | (mark.size() > 0 ? 0x100u | mark[0] : 0);
    return key;
  }

  // The class remembered for `key`, or -1.
  int Find(uint64_t key) const {
    const Entry& entry = entries_[Place(key)];
    return entry.filled && entry.key == key ? entry.value : -1;
  }
  void Remember(uint64_t key, int value) {
    entries_[Place(key)] = Entry{key, static_cast<uint8_t>(value), true};
  }
  void Clear() { entries_.fill(Entry{}); }

 private:
  static constexpr size_t kEntries = 1024;
  struct Entry {
    uint64_t key = 0;
    uint8_t value = 0;
    bool filled = false;
  };
  static size_t Place(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 54) % kEntries;
  }
  std::array<Entry, kEntries> entries_{};
};

ClassMemo& Memo() {
  static ClassMemo memo;
  return memo;
}

// Whether two heads give the same key. Heads copied from one another are
// alike byte for byte, which is tested first and settles most comparisons.
bool SameHead(const ClassHead& a, const ClassHead& b) {
  static_assert(std::is_trivially_copyable_v<ClassHead> && sizeof(ClassHead) == 6,
                "a head is six bytes without padding");
  if (std::memcmp(&a, &b, sizeof(ClassHead)) == 0) return true;
  if (a.class_char != b.class_char || a.char1 != b.char1) return false;
  const size_t n = a.code.size();
  if (n != b.code.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    if (a.code[i] != b.code[i]) return false;
  }
  return true;
}

// The heads the keys were made from, to see whether the tables changed.
struct SeenHeads {
  bool valid = false;
  std::vector<ClassHead> rows;
  std::array<ClassHead, kMatrixColumns> columns{};

  bool Match() const {
    const std::vector<MatrixRow>& matrix = linguistic_data.matrix;
    if (!valid || rows.size() != matrix.size()) return false;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!SameHead(rows[i], matrix[i].head)) return false;
    }
    for (size_t i = 0; i < kMatrixColumns; ++i) {
      if (!SameHead(columns[i], linguistic_data.column_classes[i])) return false;
    }
    return true;
  }
};

ClassKeys& SnapshotClassKeys() {
  static ClassKeys keys;
  static SeenHeads seen;
  if (seen.Match()) return keys;
  keys.rows.clear();
  seen.rows.clear();
  for (const MatrixRow& row : linguistic_data.matrix) {
    keys.rows.push_back(HeadKey(row.head));
    seen.rows.push_back(row.head);
  }
  for (size_t i = 0; i < kMatrixColumns; ++i) {
    keys.columns[i] = HeadKey(linguistic_data.column_classes[i]);
    seen.columns[i] = linguistic_data.column_classes[i];
  }
  seen.valid = true;
  Memo().Clear();
  return keys;
}

int ColumnIn(const ClassKeys& keys, std::string_view code_text, std::string_view class_mark,
             std::string_view mark) {
  const uint64_t code = CodeKey(code_text.substr(0, 2));
  const int wanted_class = MarkByte(class_mark);
  const int wanted_mark = MarkByte(mark);
  const auto& heads = keys.columns;
  const size_t n = heads.size();
  size_t i = 0;
  while (i < n && KeyCode(heads[i]) < code) ++i;
  if (i >= n || KeyCode(heads[i]) != code) return 0;
  while (i < n && KeyCode(heads[i]) == code && KeyClass(heads[i]) != wanted_class) ++i;
  if (i >= n || KeyCode(heads[i]) != code) return 0;
  if (IsBlankMark(mark)) return static_cast<int>(i) + 1;
  while (i < n && KeyCode(heads[i]) == code && KeyMark(heads[i]) != wanted_mark) ++i;
  if (i >= n || KeyCode(heads[i]) != code) return 0;
  return static_cast<int>(i) + 1;
}

int RowIn(const ClassKeys& keys, std::string_view code_text, std::string_view class_mark,
          std::string_view mark) {
  const uint64_t code = CodeKey(code_text.substr(0, 2));
  const int wanted_class = MarkByte(class_mark);
  const int wanted_mark = MarkByte(mark);
  const auto& rows = keys.rows;
  const size_t n = rows.size();
  auto before = [&](uint64_t head) {
    if (KeyCode(head) < code) return true;
    return KeyCode(head) == code && KeyClass(head) < wanted_class;
  };
  size_t i = 0;
  while (i < n && before(rows[i])) ++i;
  if (i >= n || KeyCode(rows[i]) != code || KeyClass(rows[i]) != wanted_class) return 0;
  if (IsBlankMark(mark)) return static_cast<int>(i) + 1;
  // An empty mark takes the first head with a blank mark character.
  auto passes = [&](uint64_t head) {
    return KeyCode(head) == code && KeyMark(head) != wanted_mark &&
           !(wanted_mark == kNoByte && KeyMark(head) == ' ');
  };
  while (i < n && passes(rows[i])) ++i;
  if (i >= n || KeyCode(rows[i]) != code) return 0;
  return static_cast<int>(i) + 1;
}

const std::string_view kTheName("\xA3", 1);

int ColumnClassOf(const ClassKeys& keys, const GrammarCode& code, const Mark& class_mark, const Mark& mark) {
  if (code == kCodePlainVerb || code == kCodeSubordinator1) {
    return ColumnIn(keys, code.view(), class_mark.view(), mark.view());
  }
  if ((code == kCodeNoun && class_mark.view() == "d") ||
      (code == kCodePreposition && (MarkIn(class_mark, "dopt") || class_mark == kTheName))) {
    return ColumnIn(keys, code.view(), class_mark.view(), " ");
  }
  return ColumnIn(keys, code.view(), " ", " ");
}

int RowClassOf(const ClassKeys& keys, const GrammarCode& code, const Mark& class_mark, const Mark& mark) {
  if (code == kCodePlainVerb || code == kCodeSubordinator1 || code == kCodeHave) {
    return RowIn(keys, code.view(), class_mark.view(), mark.view());
  }
  bool the_name = class_mark == kTheName;
  if ((code == kCodeNoun && (MarkIn(class_mark, "dopt") || the_name)) ||
      (code == kCodePreposition && (MarkIn(class_mark, "doptx") || the_name)) ||
      (code == kCodeAdjective && class_mark.view() == "d")) {
    return RowIn(keys, code.view(), class_mark.view(), " ");
  }
  return RowIn(keys, code.view(), " ", " ");
}

// The column or row class, from the memo when it holds it.
uint8_t ClassOf(ClassMemo::Kind kind, const ClassKeys& keys, const GrammarCode& code,
                const Mark& class_mark, const Mark& mark) {
  ClassMemo& memo = Memo();
  const uint64_t key = ClassMemo::Key(kind, code, class_mark, mark);
  int found = memo.Find(key);
  if (found < 0) {
    found = kind == ClassMemo::kColumn ? ColumnClassOf(keys, code, class_mark, mark)
                                       : RowClassOf(keys, code, class_mark, mark);
    memo.Remember(key, found);
  }
  return static_cast<uint8_t>(found);
}

}  // namespace

int FindColumnClass(std::string_view code, std::string_view class_mark, std::string_view mark) {
  return ColumnIn(SnapshotClassKeys(), code, class_mark, mark);
}

int FindRowClass(std::string_view code, std::string_view class_mark, std::string_view mark) {
  return RowIn(SnapshotClassKeys(), code, class_mark, mark);
}

void NormaliseReadingMarks() {
  const ClassKeys& keys = SnapshotClassKeys();
  for (int w = 1; w <= WordCount(); ++w) {
    WordSlot& slot = Words().MutableWord(w);
    for (Reading* r = slot.first; r != nullptr; r = r->next) {
      int used =
          r->variants_used < r->variants_allocated() ? r->variants_used : r->variants_allocated();
      for (int v = 1; v <= used; ++v) {
        Variant& variant = r->variant(v);
        if (IsPlainClassMark(r->class_mark)) r->class_mark = " ";
        if (variant.mark.empty()) variant.mark = " ";
        variant.column_class =
            ClassOf(ClassMemo::kColumn, keys, variant.code, r->class_mark, variant.mark);
        if (variant.code == kCodeHave && r->source.view() != "having") variant.mark = " ";
        if (r->span != 0) {
          variant.row_class = ClassOf(ClassMemo::kRow, keys, variant.code, r->class_mark, variant.mark);
        }
      }
    }
  }
}

}  // namespace vesk
