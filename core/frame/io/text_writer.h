// TextWriter: the base of every document format's output writer. The
// sentence output hands a writer translated words (cp1251 bytes), the markup
// item lists that travel with them and a 16-bit flag word; the format turns
// them into its own bytes in a 10240-byte output buffer that is written to
// the job's output stream when it fills and when the job finishes.
//
// Operations, in the order of the design's slots: Destroy, PutWord, PutItems
// (the format's), ExchangeItems and FlushWriter (the base's; no format
// replaces them). A stream failure never stops the writer: FlushWriter
// records it in the text I/O state (text_input.h) and the job then commits
// nothing.
//
// JobWriter() is the writer of the running job: installed by the format's
// set-up, destroyed when the job finishes, nullptr outside a job.
#ifndef CORE_FRAME_IO_TEXT_WRITER_H_
#define CORE_FRAME_IO_TEXT_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/frame/io/markup_item.h"

namespace vesk {

class Stream;

// PutWord flags, common to every format's writer.
constexpr uint16_t kWordUntranslated = 1;   // the word passed through untranslated
constexpr uint16_t kWordOpensGroup = 2;     // opens an alternatives group; the word is not written
constexpr uint16_t kWordInGroup = 4;        // the word takes part in the alternatives protocol
constexpr uint16_t kWordClosesGroup = 8;    // closes the group after this word
constexpr uint16_t kWordWantsLength = 16;   // the opening mark carries this word's length

class TextWriter {
 public:
  static constexpr size_t kBufferSize = 10240;

  // A writer with an output buffer of `buffer_size` bytes that writes to
  // `output` (not owned; it must outlive the writer). `kinds` are the item
  // kinds that keep their position when words change places. Throws
  // std::bad_alloc when the buffer cannot be allocated.
  TextWriter(Stream* output, const MarkupKindSet& kinds, size_t buffer_size = kBufferSize);
  virtual ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Slot 0: releases what the format holds; `job_end` is the job's end flag.
  // Nothing in the base. Bytes still buffered are not written.
  virtual void Destroy(bool job_end);

  // Slot 1: writes one word (cp1251 bytes; the writer writes the whole word)
  // with its spacing, then the item list `items`. Takes ownership of `items`
  // (nullptr: none): every item is either written or freed.
  virtual void PutWord(std::string_view word, MarkupItem* items, uint16_t flags) = 0;

  // Slot 2: writes a lone item list. Takes ownership of `items`: the items
  // the format writes are freed as they are written, and those it does not
  // handle are freed unwritten.
  virtual void PutItems(MarkupItem* items) = 0;

  // Slot 3: called by the sentence model when the words holding lists `a`
  // and `b` change places. Afterwards `a` holds a's items of other kinds
  // followed by b's items of the writer's kinds, and `b` holds b's items of
  // other kinds followed by a's items of the writer's kinds. No item is
  // copied or freed.
  void ExchangeItems(MarkupItem*& a, MarkupItem*& b);

  // Slot 4: writes the buffered bytes to the output stream and empties the
  // buffer. A stream failure sets the text I/O state to 2.
  void FlushWriter();

  // Appends `n` bytes, flushing whenever the buffer fills. A run that exactly
  // fills the buffer causes no flush until the next byte arrives.
  // Inline: words and blanks arrive a few bytes at a time.
  void PutBytes(const void* bytes, size_t n) {
    if (n <= static_cast<size_t>(buffer_end_ - cursor_)) {
      if (n > 0) std::memcpy(cursor_, bytes, n);
      cursor_ += n;
      return;
    }
    PutBytesFlushing(bytes, n);
  }
  // PutBytes of the text's bytes.
  void PutString(std::string_view text);

  // The output offset, in bytes, at which the next byte will land: the
  // output stream's position plus the bytes buffered.
  int64_t OutputPosition() const;

  // What `item` does to the words around it: opens markup that covers the
  // words after it (a group's opening brace, an inline element's start
  // tag), closes such markup on the word before it, or neither. Where the
  // translation puts the covered words in another order, an opening and
  // its closing go around the translation of the words they covered, so
  // that formatting follows its words. Neither in the base.
  enum class ItemSide : uint8_t { kNeither, kOpens, kCloses };
  virtual ItemSide SideOf(const MarkupItem& item) const;

  const MarkupKindSet& kinds() const { return kinds_; }
  // The item kinds that follow a word's whole alternatives group rather
  // than the word itself: kinds(), and those a format adds whose output
  // would stand between a word and its alternatives (a line text's
  // paragraph break), so that the text around the groups is the one
  // written without them.
  const MarkupKindSet& group_closing_kinds() const { return group_closing_kinds_; }
  Stream* output() const { return output_; }
  // Bytes currently buffered.
  size_t buffered() const { return static_cast<size_t>(cursor_ - buffer_start_); }

 protected:
  // A byte for the format's own use; 0 at creation.
  uint8_t state_ = 0;
  // kinds() at creation; a format adds to it.
  MarkupKindSet group_closing_kinds_;

 private:
  // PutBytes of more bytes than the buffer has room for.
  void PutBytesFlushing(const void* bytes, size_t n);

  std::unique_ptr<uint8_t[]> buffer_;
  uint8_t* cursor_;
  uint8_t* buffer_start_;
  uint8_t* buffer_end_;
  Stream* output_;
  MarkupKindSet kinds_;
};

// The running job's writer, or nullptr outside a job.
TextWriter* JobWriter();

// Makes `writer` the job's writer. REQUIRES: no job writer is installed.
void InstallJobWriter(std::unique_ptr<TextWriter> writer);

// Calls the job writer's Destroy(job_end) and deletes it; nothing when none
// is installed. Buffered bytes are not written (FlushWriter first).
void DestroyJobWriter(bool job_end);

}  // namespace vesk

#endif  // CORE_FRAME_IO_TEXT_WRITER_H_
