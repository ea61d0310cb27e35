// Throughput of the UTF-16 format: a memory document read and written back
// through the format's reader and writer with the pass-through driver.
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "core/formats/unicode_text.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/pass_through_driver.h"
#include "core/frame/translation_job.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

// Times a whole memory job per iteration: a new reader over the same global block, set-up with
// spans on, the driver run, then teardown, so allocation and release count along with the
// conversion.
void BM_UnicodeTextPassThrough(benchmark::State& state) {
  std::u16string text;
  // Whole lines of 63 units are added, so the text may pass the requested size: 65536 gives 1041
  // lines, 65583 units.
  while (text.size() < static_cast<size_t>(state.range(0))) {
    text += u"The quick brown fox jumps over the lazy dog, again and again.\r\n";
  }
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, 2 * text.size() + 2);
  auto* bytes = static_cast<char16_t*>(platform::GlobalLock(block));
  std::memcpy(bytes, text.data(), 2 * text.size());
  // The zero unit ends the text in a memory job; the two extra bytes allocated above hold it.
  bytes[text.size()] = 0;
  platform::GlobalUnlock(block);
  g_job_flags = JobFlags();
  for (auto _ : state) {
    g_text_input.text_io_state = kTextIoOk;
    g_text_input.input_stream.reset(OpenHandleReader(block).release());
    StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(static_cast<int32_t>(2 * text.size() + 2));
    SetupUnicodeText(g_text_input.input_stream.get(), out.get(), false, true, false);
    RunPassThroughDriver();
    // Must come before FinishUnicodeText, which writes the closing zero unit straight to the
    // stream, behind the text.
    JobWriter()->FlushWriter();
    FinishUnicodeText(false, out.get());
    DestroyJobWriter(false);
    g_text_input.input_stream.reset();
    ReleaseInputBuffer();
    benchmark::DoNotOptimize(out->GetSize());
  }
  // Counts input bytes alone, two per unit, without the terminator.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * text.size());
  platform::GlobalFree(block);
}
BENCHMARK(BM_UnicodeTextPassThrough)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace
}  // namespace vesk
