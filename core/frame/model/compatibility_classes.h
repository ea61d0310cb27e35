// The classes of the compatibility matrix. Every variant of every reading
// gets a row class (its row in the matrix when it is the neighbour of the
// word under test) and a column class (its column when its own reading is
// under test). Both are derived from the variant's grammar code, its
// reading's class mark and its own variant mark, by looking them up among
// the row heads of the matrix (tabmv.dat) and the 36 column heads
// (upper.dat) of the loaded linguistic data.
//
// A class of 0 means "none": the homonym elimination treats it as
// compatible with everything. With no matrix or column heads loaded every
// class is 0 (or names a column whose cells are all blank).
#ifndef CORE_FRAME_MODEL_COMPATIBILITY_CLASSES_H_
#define CORE_FRAME_MODEL_COMPATIBILITY_CLASSES_H_

#include <string_view>

namespace vesk {

// For every slot 1..word count, every reading and every variant in use:
// normalises the reading's class mark (empty, " ", "s", "*", "i", "&" and
// the digits become " ") and the variant's mark (empty becomes " "), writes
// the variant's column class, blanks the mark of a "46" variant unless the
// reading's source is "having", and writes the row class of readings whose
// span is not 0 (readings with span 0 keep theirs).
void NormaliseReadingMarks();

// The row (1..row count) whose head has exactly this code and class
// character and, unless `mark` is " ", this mark character; 0 when none.
// The code is cut to two characters, the marks to one. Relies on the rows
// being sorted by code, then class character.
int FindRowClass(std::string_view code, std::string_view class_mark, std::string_view mark);

// The column (1..36) whose head has this code, then the first with this
// class character within the code, then (unless `mark` is " ") the first
// from there with this mark character; 0 when none. Relies on the column
// heads being sorted by code.
int FindColumnClass(std::string_view code, std::string_view class_mark, std::string_view mark);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_COMPATIBILITY_CLASSES_H_
