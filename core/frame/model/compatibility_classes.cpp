#include "core/frame/model/compatibility_classes.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

ClassKeys& SnapshotClassKeys() {
  static ClassKeys keys;
  keys.rows.clear();
  for (const MatrixRow& row : linguistic_data.matrix) keys.rows.push_back(HeadKey(row.head));
  for (size_t i = 0; i < kMatrixColumns; ++i) {
    keys.columns[i] = HeadKey(linguistic_data.column_classes[i]);
  }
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
            static_cast<uint8_t>(ColumnClassOf(keys, variant.code, r->class_mark, variant.mark));
        if (variant.code == kCodeHave && r->source.view() != "having") variant.mark = " ";
        if (r->span != 0) {
          variant.row_class =
              static_cast<uint8_t>(RowClassOf(keys, variant.code, r->class_mark, variant.mark));
        }
      }
    }
  }
}

}  // namespace vesk
