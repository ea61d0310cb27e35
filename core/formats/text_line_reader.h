// The line reader shared by the two text formats: UTF-16 text (units of two
// bytes) and 8-bit text (units of one byte). Each format supplies the
// routine that reads one unit from the job's input buffer; this unit turns
// the line structure around the units into markup items for the driver:
// paragraph breaks (blank lines, bullet and rule lines, numbered lines, an
// indented first line), margins, and the joining of a word hyphenated at a
// line end.
//
// A bare LF ends a line like CR LF. No counter that the input controls can
// overflow: a longer run of blank lines, rule characters or indentation
// than an item counts goes on in the next item or is read as text.
//
// In a file job a 0 or 0x1A unit does not end the text: it reads as a blank
// and travels to the writer as a control item (kControlItem), so that what
// follows is translated and the unit comes back at its place. In memory and
// clipboard jobs it ends the text.
#ifndef CORE_FORMATS_TEXT_LINE_READER_H_
#define CORE_FORMATS_TEXT_LINE_READER_H_

#include <cstddef>
#include <cstdint>

#include "core/frame/io/markup_item.h"

namespace vesk {

class Stream;

// ContOn flag values of the 8-bit text format.
constexpr uint8_t kContOff = 0;
constexpr uint8_t kContOn = 1;
// Switched off, still in force until the next numbered line.
constexpr uint8_t kContEnding = 255;

// State of the running job's text reader; a format's set-up resets it.
struct TextLineReader {
  size_t unit_bytes = 2;
  // The format's unit reader: one unit, 0x1A at the end of the text.
  uint16_t (*read_unit)() = nullptr;
  // 0 and 0x1A units are carried through as control items (file jobs).
  bool carries_control_units = false;
  int16_t base_indentation = 0;
  int16_t paragraph_line_count = 1;
  bool ended = false;  // the end of the text was read
  // A run of blank lines longer than a break item counts goes on at the
  // next line start, which then breaks the paragraph whatever follows.
  bool more_blank_lines = false;
  // The 8-bit text's ContOn mode: every line is a paragraph of its own.
  uint8_t cont_on = kContOff;
  // The text formats keep their line ends as they stand: blank lines
  // before and after the text are written back with no line end added for
  // a break, in the text's own convention; the text's last line end is
  // its end, which the caller writes back.
  bool keeps_line_ends = false;
  bool at_text_start = true;  // no line start has been read yet
  // The text's line-end convention, taken from its first line end: bare LF
  // (true) or CR LF; the writer ends its lines the same way.
  bool line_end_seen = false;
  bool lf_line_ends = false;
  // The text ended with a line end (which a break does not write).
  bool ends_with_line_end = false;
  // Control items read but not yet handed to the driver.
  MarkupItem* held_items = nullptr;
};

extern TextLineReader g_line_reader;

// Resets the reader for a job whose units are `unit_bytes` wide and read by
// `read_unit`. Frees items still held from an earlier job.
void ResetLineReader(size_t unit_bytes, uint16_t (*read_unit)(), bool carries_control_units);

// Points the format hooks at a text read line by line: `first_read` starts
// each token, `next_char` reads on and `at_end` tells the input's end; the
// input's position and size come from `input` (null: an empty input), and
// nothing is pushed back or pending.
void InstallTextReaderHooks(uint8_t (*first_read)(), uint8_t (*next_char)(), bool (*at_end)(),
                            Stream* input);

// Frees the control items still held when a job ends before handing them
// over.
void ReleaseLineReader();

// Bytes left in the input buffer.
size_t InputBytesLeft();

// One unit taken from the buffer (refilled when needed), its character class
// recorded; -1 at the end of the input. 0 and 0x1A are returned as they are.
int32_t TakeInputUnit();

// One unit for a format's unit reader: 0x1A at the end of the text. A 0 or
// 0x1A unit ends the text, or in a file job reads as a blank and becomes a
// held control item.
uint16_t ReadLineUnit();

// The unit `ahead` units past the cursor, not consumed; 0x1A when the input
// holds none.
uint16_t PeekLineUnit(size_t ahead);

// Puts a unit back in front of the cursor; the end of the text is never put
// back.
void PutBackLineUnit(uint16_t unit);

// Records the line-end convention at a line end (`unit` is CR or LF); the
// first one decides.
void NoteLineEnd(uint16_t unit);

// The line start (after each line end and at the start of the text): ' '
// when the line continues the paragraph, 0x1A for a paragraph break, whose
// item is then pending. `after_cr`: an LF right behind belongs to the CR.
uint8_t LineStart(bool after_cr);

// The rule of a hyphen just read: blanks and tabs after it are read over.
// At a line end the two halves of the word join: the result is -1 when the
// caller reads on, else the character to return. Otherwise '-' (the unit
// after it and its last blank are put back).
int32_t FollowHyphen(uint16_t hyphen);

// Hands the held control items to the driver with the character a reader is
// about to return: appended to the item already pending, else made pending.
void DeliverHeldItems();

// A pending item for the driver; dropped when memory was short.
void MakeItemPending(MarkupItem* item);

// The non-breaking space (U+00A0, byte 0xA0 in cp1251 text).
constexpr uint16_t kNoBreakSpace = 0xA0;
// A zero-width space before a word travels as a control item of that word
// and is written back before it.
constexpr uint16_t kZeroWidthSpace = 0x200B;

// A non-breaking space inside a line: it parts words like a blank (the
// result) and is written back in its place, as a pending control item.
uint8_t PassNonBreakingSpace();

// A unit that parts words like a blank and is written back in its place as
// a pending control item (the result is a blank): a tab inside a sentence
// (the writer's blank gives way to it), a blank after a blank (written
// beside the writer's blank, so that a run of blanks keeps its length).
uint8_t PassBlankUnit(uint16_t unit);

// The end of a file job's text (a job that carries control units): its
// last line end, which no caller writes back there, goes to `output`: for
// 8-bit text the file's own last line end whenever the file ends on one,
// for UTF-16 in the text's convention. Nothing for other jobs.
void WriteFinalLineEnd(Stream* output);

// The shared end-of-input test: true once the text has ended or the input
// is consumed, and nothing waits to be handed over.
bool LineReaderAtEnd();

}  // namespace vesk

#endif  // CORE_FORMATS_TEXT_LINE_READER_H_
