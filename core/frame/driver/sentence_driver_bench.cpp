// Translation speed of the whole road: an English text of 5,644 to 451,520
// words, translated by TranslateMem through the core's exports with the
// general dictionary, as the engine server calls it. Reports words per
// second and the process's peak memory (resident set high-water mark).
// Target on one core: at least 700,000 words per second.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "core/frame/vesk_api.h"
#include "platform/global_memory.h"
#include "platform/module.h"

namespace {

constexpr char kParagraph[] =
    "The old man was sitting by the window when his daughter came home from work. "
    "She told him that she had seen a new house near the river, and they decided to "
    "visit it on Monday. It's a small house with a green door, but the garden is large "
    "and the rooms are bright. He didn't believe that they could buy it for $20,000, "
    "yet Mr. Brown, who sells houses in our town, said the price was fair.\n\n";

std::string LargeText(int words_wanted, int* words) {
  std::string text;
  int per_paragraph = 0;
  for (const char* p = kParagraph; *p != '\0'; ++p) {
    if (*p == ' ') ++per_paragraph;
  }
  *words = 0;
  while (*words < words_wanted) {
    text += kParagraph;
    *words += per_paragraph;
  }
  return text;
}

// Peak resident memory of the process in kilobytes (VmHWM), 0 when unknown.
double PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

void BM_TranslateMemEnglishText(benchmark::State& state) {
  platform::ModuleHandle core = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
  if (core == nullptr) {
    state.SkipWithError("cannot load vesk");
    return;
  }
  auto init = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(core, "InitContext"));
  auto close = reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(core, "CloseContext"));
  auto mem = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(core, "TranslateMem"));
  std::string list = std::string(VESK_BIN_DIR) + "\\DIC\\gen_";
  list.push_back('\0');
  list.push_back('\0');
  if (init == nullptr || mem == nullptr || close == nullptr || init(0, list.data(), 0, 0, 0, 0, nullptr, 1) != 0) {
    state.SkipWithError("cannot open the general dictionary");
    platform::FreeLibrary(core);
    return;
  }
  int words = 0;
  std::string text = LargeText(static_cast<int>(state.range(0)), &words);
  platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, 2 * text.size() + 2);
  auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(input));
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(text[i]);
    bytes[2 * i + 1] = 0;
  }
  bytes[2 * text.size()] = 0;
  bytes[2 * text.size() + 1] = 0;
  platform::GlobalUnlock(input);

  for (auto _ : state) {
    platform::HGLOBAL output = nullptr;
    int32_t result = mem(kVeskFormatUnicodeText, input, &output);
    if (result != 0) {
      state.SkipWithError("TranslateMem failed");
      break;
    }
    platform::GlobalFree(output);
  }
  state.counters["words_per_second"] =
      benchmark::Counter(static_cast<double>(words) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["words"] = words;
  state.counters["peak_memory_kb"] = PeakMemoryKb();
  platform::GlobalFree(input);
  close();
  platform::FreeLibrary(core);
}
// About 1, 20 and 80 times the words of a licence text, so that growth in
// time or memory with the document's size shows. The peak is the process's
// high-water mark so far: the runs go from small to large.
BENCHMARK(BM_TranslateMemEnglishText)
    ->Arg(5644)
    ->Arg(112880)
    ->Arg(451520)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
