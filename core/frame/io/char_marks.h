// Character-class marks: where the latest run of word characters (class 1)
// and the latest run of separators (class 0) began in the input. The text
// formats' readers mark every character they read; the span recording takes
// a word's start and end from the marks. A mark is an input position divided
// by the divisor: 1 for byte input, 2 for UTF-16 units.
#ifndef CORE_FRAME_IO_CHAR_MARKS_H_
#define CORE_FRAME_IO_CHAR_MARKS_H_

#include <cstdint>

namespace vesk {

struct CharMarks {
  uint16_t divisor = 1;
  int64_t marks[2] = {-1, -1};  // -1 until a run of the class is seen
};

// The running job's marks.
extern CharMarks g_char_marks;

// InitCharMarks: no run seen yet, `divisor` (1 or 2) stored.
void InitCharMarks(CharMarks& m, uint16_t divisor);

// The part of MarkCharClass past the run test: moves `char_class`'s mark to
// the current input position when that is further on.
void MoveCharMark(CharMarks& m, int char_class);

// MarkCharClass: `char_class` 0 (separator) or 1 (word character); only its
// lowest bit counts. When the other class's mark is behind this class's,
// nothing changes (the run goes on); otherwise this class's mark moves to the
// current input position (InputPosition() / divisor) when that is further on.
// Inline: it runs for every character a reader takes.
inline void MarkCharClass(CharMarks& m, int char_class) {
  int self = char_class & 1;
  // Still inside a run of this class: its start stays where it was.
  if (m.marks[1 - self] < m.marks[self]) return;
  MoveCharMark(m, self);
}

// GetCharMark: the mark of `char_class` (0 before any run of it).
int64_t GetCharMark(const CharMarks& m, int char_class);

}  // namespace vesk

#endif  // CORE_FRAME_IO_CHAR_MARKS_H_
