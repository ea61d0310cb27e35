#include "core/frame/io/char_marks.h"

#include "core/frame/io/text_input.h"

namespace vesk {

CharMarks g_char_marks;

void InitCharMarks(CharMarks& m, uint16_t divisor) {
  m.divisor = divisor == 0 ? 1 : divisor;
  // -1: no run of the class seen yet. Starting both at 0 would make the run
  // that begins at position 0 look like one that began at position 1.
  m.marks[0] = -1;
  m.marks[1] = -1;
}

void MoveCharMark(CharMarks& m, int char_class) {
  int self = char_class & 1;
  int64_t p = InputPosition() / m.divisor;
  if (p > m.marks[self]) m.marks[self] = p;
}

int64_t GetCharMark(const CharMarks& m, int char_class) {
  int64_t mark = m.marks[char_class & 1];
  return mark < 0 ? 0 : mark;
}

}  // namespace vesk
