// Translation speed of the whole road: an English text of 5,644 to 451,520
// words, translated by TranslateMem through the core's exports with the
// general dictionary, as the engine server calls it. Two texts: a short
// paragraph of everyday prose repeated, and the GNU GPL version 3 (the
// licence text every Debian system carries) repeated 1, 20 and 80 times.
// Reports words per second of wall-clock time and per second of the
// process's processor time (the steadier figure on a busy machine), the
// share of the target the latter is, and the process's peak memory
// (resident set high-water mark).
// Target on one core: at least 700,000 words per second.
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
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

constexpr double kTargetWordsPerSecond = 700000;
constexpr char kLicencePath[] = "/usr/share/common-licenses/GPL-3";

// Words as the benchmark counts them: runs of characters between spaces,
// tabs and line ends.
int CountWords(const std::string& text) {
  int words = 0;
  bool in_word = false;
  for (char c : text) {
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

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

// The licence text `copies` times over; empty when the system lacks it.
std::string LicenceText(int copies, int* words) {
  std::ifstream file(kLicencePath, std::ios::binary);
  std::string once((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string text;
  text.reserve(once.size() * static_cast<size_t>(copies));
  for (int i = 0; i < copies; ++i) text += once;
  *words = CountWords(text);
  return text;
}

// Translates `text` once per iteration and reports the speed against the target.
void TranslateMemRun(benchmark::State& state, const std::string& text, int words) {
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
  platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, 2 * text.size() + 2);
  auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(input));
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(text[i]);
    bytes[2 * i + 1] = 0;
  }
  bytes[2 * text.size()] = 0;
  bytes[2 * text.size() + 1] = 0;
  platform::GlobalUnlock(input);

  double cpu_seconds = 0;
  for (auto _ : state) {
    std::clock_t start = std::clock();
    platform::HGLOBAL output = nullptr;
    int32_t result = mem(kVeskFormatUnicodeText, input, &output);
    if (result != 0) {
      state.SkipWithError("TranslateMem failed");
      break;
    }
    platform::GlobalFree(output);
    cpu_seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  double words_done = static_cast<double>(words) * static_cast<double>(state.iterations());
  state.counters["words_per_second"] = benchmark::Counter(words_done, benchmark::Counter::kIsRate);
  if (cpu_seconds > 0) {
    state.counters["words_per_cpu_second"] = words_done / cpu_seconds;
    state.counters["pct_of_700k_target"] = 100.0 * words_done / cpu_seconds / kTargetWordsPerSecond;
  }
  state.counters["words"] = words;
  state.counters["peak_memory_kb"] = PeakMemoryKb();
  platform::GlobalFree(input);
  close();
  platform::FreeLibrary(core);
}
void BM_TranslateMemEnglishText(benchmark::State& state) {
  int words = 0;
  std::string text = LargeText(static_cast<int>(state.range(0)), &words);
  TranslateMemRun(state, text, words);
}

void BM_TranslateMemLicenceText(benchmark::State& state) {
  int words = 0;
  std::string text = LicenceText(static_cast<int>(state.range(0)), &words);
  if (text.empty()) {
    state.SkipWithError("the licence text is missing");
    return;
  }
  TranslateMemRun(state, text, words);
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

// The licence itself, 1, 20 and 80 times over.
BENCHMARK(BM_TranslateMemLicenceText)
    ->Arg(1)
    ->Arg(20)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
