// Test support for the formats: a format run over a memory block with the
// pass-through driver, which writes every word back unchanged, so that a
// test sees what the format itself keeps, moves and writes. Header only;
// used by the formats' tests.
#ifndef CORE_FORMATS_FORMAT_TEST_SUPPORT_H_
#define CORE_FORMATS_FORMAT_TEST_SUPPORT_H_

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/io/format_hooks.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/pass_through_driver.h"
#include "core/frame/translation_job.h"
#include "platform/global_memory.h"

namespace vesk::format_testing {

// A memory job over `input` (the raw bytes of a memory block): fresh job
// flags, the job's input stream reading the block, and `out`, the stream the
// job writes to. The block and the input are let go when it ends.
class MemoryJob {
 public:
  explicit MemoryJob(const std::string& input)
      : block_(platform::GlobalAlloc(platform::kGmemMoveable, input.size())) {
    if (!input.empty()) {
      std::memcpy(platform::GlobalLock(block_), input.data(), input.size());
      platform::GlobalUnlock(block_);
    }
    g_job_flags = JobFlags();
    g_text_input.text_io_state = kTextIoOk;
    g_text_input.input_stream.reset(OpenHandleReader(block_).release());
  }
  ~MemoryJob() {
    g_text_input.input_stream.reset();
    ReleaseInputBuffer();
    platform::GlobalFree(block_);
  }
  MemoryJob(const MemoryJob&) = delete;
  MemoryJob& operator=(const MemoryJob&) = delete;

  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);

 private:
  platform::HGLOBAL block_;
};

// Runs a format over `input` (the raw bytes of a memory block) and returns
// the bytes written, the format's tail included. `setup(input, output)`
// installs the format for the job's input stream and the output stream and
// returns 0; a set-up that fails is a test failure and writes nothing.
template <typename Setup>
std::string RunPassThrough(const std::string& input, Setup setup) {
  MemoryJob job(input);
  std::string written;
  if (setup(g_text_input.input_stream.get(), job.out.get()) == 0) {
    RunPassThroughDriver();
    JobWriter()->FlushWriter();
    g_format_hooks.finish_hook(false, job.out.get());
    DestroyJobWriter(false);
    written.assign(reinterpret_cast<const char*>(job.out->data()), job.out->GetSize());
  } else {
    ADD_FAILURE() << "set-up failed";
  }
  return written;
}

}  // namespace vesk::format_testing

#endif  // CORE_FORMATS_FORMAT_TEST_SUPPORT_H_
