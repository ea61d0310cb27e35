// Format hooks: the plug-in surface between the document formats and the
// sentence driver. The driver knows no format: it reads characters and hands
// out words only through these procedure variables, which every format's
// set-up fills in completely at the start of a job, and tests characters
// against the format's three character sets.
//
// Characters are cp1251 bytes, plus 3 (a markup item is pending: take it
// with TakePendingItem) and 26 (end of text or a paragraph break).
#ifndef CORE_FRAME_IO_FORMAT_HOOKS_H_
#define CORE_FRAME_IO_FORMAT_HOOKS_H_

#include <bitset>
#include <cstdint>
#include <string_view>

#include "core/frame/io/markup_item.h"

namespace vesk {

class Stream;

// A set of 8-bit characters; bit c stands for character c.
using CharSet = std::bitset<256>;

// Builds a set from the characters of `chars`.
CharSet MakeCharSet(std::string_view chars);

constexpr uint8_t kItemPendingChar = 3;
constexpr uint8_t kEndOfTextChar = 26;

struct FormatHooks {
  // TokenSourceHook: the next character for the driver.
  uint8_t (*token_source_hook)() = nullptr;
  // NextCharHook: the format's regular reader, which the token source usually
  // equals; NextCharDefault returns to it after a pushed-back character.
  uint8_t (*next_char_hook)() = nullptr;
  // EndOfInputHook: true when the input is exhausted.
  bool (*end_of_input_hook)() = nullptr;
  // FinishHook: writes the format's tail when the job finishes; `job_end`
  // true means the job failed and no tail is written.
  void (*finish_hook)(bool job_end, Stream* output) = nullptr;
  // InputPosHook: input bytes consumed so far.
  int64_t (*input_pos_hook)() = nullptr;
  // WordFilterHook: whether a pending word (given its item list) is
  // translated; false passes it through untranslated.
  bool (*word_filter_hook)(MarkupItem* items) = nullptr;
  // InputItemHook: called when a word begins; sets the word's first item
  // list (to nullptr or to a marker item).
  void (*input_item_hook)(MarkupItem*& head) = nullptr;
  // OutputItemHook: called when a word ends.
  void (*output_item_hook)() = nullptr;
  // ProgressHook: called by the driver after each sentence; true stops the
  // job. Installed by the context (NoProgress or ProgressThunk).
  bool (*progress_hook)() = nullptr;

  // InputSize: the input stream's size in bytes, 1 when it is 0.
  int64_t input_size = 1;

  CharSet word_end_chars;
  CharSet phrase_end_chars;
  CharSet sentence_end_chars;
  // SpacingChars: the characters around which the input's blanks are kept.
  // At a boundary between two words of which the one before ends, or the
  // one after begins, with one of them, the driver records the input's gap
  // in the list of the word before the boundary (lead markup at a
  // sentence's start): kNoBlankNextItem for no blank, kBlankNextItem for a
  // blank. Empty: no gap is recorded (the formats whose writers space
  // words themselves).
  CharSet spacing_chars;
};

// The one set of hooks of the running job.
extern FormatHooks g_format_hooks;

// Defaults shared by the formats.
bool AlwaysTrue(MarkupItem* items);  // the WordFilterHook of every text format
void IgnoreItems();                  // an OutputItemHook that does nothing

}  // namespace vesk

#endif  // CORE_FRAME_IO_FORMAT_HOOKS_H_
