#include "core/frame/model/compatibility_classes.h"

#include <cstddef>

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

const std::string_view kTheName("\xA3", 1);

int ColumnClassOf(const GrammarCode& code, const Mark& class_mark, const Mark& mark) {
  if (code == kCodePlainVerb || code == kCodeSubordinator1) {
    return FindColumnClass(code.view(), class_mark.view(), mark.view());
  }
  if ((code == kCodeNoun && class_mark.view() == "d") ||
      (code == kCodePreposition && (MarkIn(class_mark, "dopt") || class_mark == kTheName))) {
    return FindColumnClass(code.view(), class_mark.view(), " ");
  }
  return FindColumnClass(code.view(), " ", " ");
}

int RowClassOf(const GrammarCode& code, const Mark& class_mark, const Mark& mark) {
  if (code == kCodePlainVerb || code == kCodeSubordinator1 || code == kCodeHave) {
    return FindRowClass(code.view(), class_mark.view(), mark.view());
  }
  bool the_name = class_mark == kTheName;
  if ((code == kCodeNoun && (MarkIn(class_mark, "dopt") || the_name)) ||
      (code == kCodePreposition && (MarkIn(class_mark, "doptx") || the_name)) ||
      (code == kCodeAdjective && class_mark.view() == "d")) {
    return FindRowClass(code.view(), class_mark.view(), " ");
  }
  return FindRowClass(code.view(), " ", " ");
}

}  // namespace

int FindColumnClass(std::string_view code_text, std::string_view class_mark,
                    std::string_view mark) {
  const GrammarCode code(code_text);
  const int wanted_class = MarkByte(class_mark);
  const int wanted_mark = MarkByte(mark);
  const auto& heads = linguistic_data.column_classes;
  const size_t n = heads.size();
  size_t i = 0;
  while (i < n && heads[i].code < code) ++i;
  if (i >= n || !(heads[i].code == code)) return 0;
  while (i < n && heads[i].code == code && heads[i].class_char != wanted_class) ++i;
  if (i >= n || !(heads[i].code == code)) return 0;
  if (IsBlankMark(mark)) return static_cast<int>(i) + 1;
  while (i < n && heads[i].code == code && heads[i].char1 != wanted_mark) ++i;
  if (i >= n || !(heads[i].code == code)) return 0;
  return static_cast<int>(i) + 1;
}

int FindRowClass(std::string_view code_text, std::string_view class_mark, std::string_view mark) {
  const GrammarCode code(code_text);
  const int wanted_class = MarkByte(class_mark);
  const int wanted_mark = MarkByte(mark);
  const auto& rows = linguistic_data.matrix;
  const size_t n = rows.size();
  auto before = [&](const ClassHead& head) {
    if (head.code < code) return true;
    return head.code == code && static_cast<int>(head.class_char) < wanted_class;
  };
  size_t i = 0;
  while (i < n && before(rows[i].head)) ++i;
  if (i >= n || !(rows[i].head.code == code) || rows[i].head.class_char != wanted_class) return 0;
  if (IsBlankMark(mark)) return static_cast<int>(i) + 1;
  // An empty mark takes the first head with a blank mark character.
  auto passes = [&](const ClassHead& head) {
    return head.code == code && head.char1 != wanted_mark &&
           !(wanted_mark == kNoByte && head.char1 == ' ');
  };
  while (i < n && passes(rows[i].head)) ++i;
  if (i >= n || !(rows[i].head.code == code)) return 0;
  return static_cast<int>(i) + 1;
}

void NormaliseReadingMarks() {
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
            static_cast<uint8_t>(ColumnClassOf(variant.code, r->class_mark, variant.mark));
        if (variant.code == kCodeHave && r->source.view() != "having") variant.mark = " ";
        if (r->span != 0) {
          variant.row_class =
              static_cast<uint8_t>(RowClassOf(variant.code, r->class_mark, variant.mark));
        }
      }
    }
  }
}

}  // namespace vesk
