// Conversions through the built-in tables, the UTF-8 codec and the
// platform, on short texts (inline buffers) and long ones (one heap block).
#include <string>

#include "benchmark/benchmark.h"
#include "server/support/codepages/code_page_converter.h"

namespace maravel {
namespace {

void BM_MultiByteToUtf16(benchmark::State& state) {
  const int32_t code_page = static_cast<int32_t>(state.range(0));
  const std::string bytes(static_cast<size_t>(state.range(1)), '\xE0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(MultiByteToUtf16(bytes.data(), bytes.size(), code_page, false));
  }
  state.SetBytesProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_MultiByteToUtf16)
    ->Args({1252, 100})->Args({1252, 100000})->Args({1251, 100})->Args({1251, 100000});

void BM_Utf16ToMultiByte(benchmark::State& state) {
  const int32_t code_page = static_cast<int32_t>(state.range(0));
  const std::u16string text(static_cast<size_t>(state.range(1)), u'\u00E9');
  for (auto _ : state) {
    benchmark::DoNotOptimize(Utf16ToMultiByte(text.data(), text.size(), code_page, false));
  }
  state.SetBytesProcessed(state.iterations() * state.range(1) * 2);
}
BENCHMARK(BM_Utf16ToMultiByte)
    ->Args({1252, 100})->Args({1252, 100000})->Args({65001, 100000})->Args({1251, 100000});

}  // namespace
}  // namespace maravel
