/*
 * Buffers a format's output bytes, passes them to the output stream and keeps the one writer of
 * the running job. PutBytes copies into the buffer and falls back to PutBytesFlushing when the
 * bytes do not fit. A failed stream is noted in the text I/O state and output goes on. Destroying
 * the job writer does not flush, so FlushWriter must come first.
 */
#include "core/frame/io/text_writer.h"

#include <cstring>

#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/run_time_error.h"

namespace vesk {

namespace {

// The writer of the running job.
std::unique_ptr<TextWriter> job_writer;

}  // namespace

// A size of 0 becomes one byte, since PutBytesFlushing needs room after each flush to make
// progress.
TextWriter::TextWriter(Stream* output, const MarkupKindSet& kinds, size_t buffer_size)
    : group_closing_kinds_(kinds),
      buffer_(new uint8_t[buffer_size == 0 ? 1 : buffer_size]),
      output_(output),
      kinds_(kinds) {
  cursor_ = buffer_.get();
  buffer_start_ = buffer_.get();
  buffer_end_ = buffer_.get() + (buffer_size == 0 ? 1 : buffer_size);
}

TextWriter::~TextWriter() = default;

void TextWriter::Destroy(bool) {}

TextWriter::ItemSide TextWriter::SideOf(const MarkupItem&) const { return ItemSide::kNeither; }

void TextWriter::ExchangeItems(MarkupItem*& a, MarkupItem*& b) {
  MarkupItem* a_rest = nullptr;
  MarkupItem* b_rest = nullptr;
  ExtractItemsByKind(kinds_, a, a_rest);  // a: a's kind-set items
  ExtractItemsByKind(kinds_, b, b_rest);  // b: b's kind-set items
  // Saved before `a` is reassigned. With a = x K1 and b = y K2, where the K items are of the
  // writer's kinds, the result is a = x K2 and b = y K1.
  MarkupItem* a_kinds = a;
  a = a_rest;
  AppendItem(a, b);
  b = b_rest;
  AppendItem(b, a_kinds);
}

void TextWriter::FlushWriter() {
  size_t n = buffered();
  if (n > 0 && output_ != nullptr) {
    // The buffer never exceeds a 32-bit count (10240 bytes by design).
    output_->Write(buffer_start_, static_cast<int32_t>(n));
  }
  // The buffer is emptied even when the write failed or there is no output, so later bytes still
  // find room.
  cursor_ = buffer_start_;
  if (output_ != nullptr && output_->status() != kStreamOk) SetTextIoState(kTextIoOutputFailed);
}

void TextWriter::PutBytesFlushing(const void* bytes, size_t n) {
  const uint8_t* from = static_cast<const uint8_t*>(bytes);
  // Each round either finishes or fills the buffer and empties it, so the
  // loop ends after at most n / buffer size + 1 rounds.
  while (n > static_cast<size_t>(buffer_end_ - cursor_)) {
    size_t room = static_cast<size_t>(buffer_end_ - cursor_);
    if (room > 0) {
      std::memcpy(cursor_, from, room);
      cursor_ += room;
      from += room;
      n -= room;
    }
    FlushWriter();
  }
  if (n > 0) {
    std::memcpy(cursor_, from, n);
    cursor_ += n;
  }
}

void TextWriter::PutString(std::string_view text) { PutBytes(text.data(), text.size()); }

int64_t TextWriter::OutputPosition() const {
  int64_t position = output_ != nullptr ? output_->GetPos() : 0;
  return position + static_cast<int64_t>(cursor_ - buffer_start_);
}

TextWriter* JobWriter() { return job_writer.get(); }

void InstallJobWriter(std::unique_ptr<TextWriter> writer) {
  // Replacing an installed writer would delete it without its Destroy being called.
  CheckRange(job_writer == nullptr);
  job_writer = std::move(writer);
}

void DestroyJobWriter(bool job_end) {
  if (job_writer == nullptr) return;
  // Moved out first, so JobWriter() is already null while Destroy runs; the writer is deleted on
  // return.
  std::unique_ptr<TextWriter> writer = std::move(job_writer);
  writer->Destroy(job_end);
}

}  // namespace vesk
