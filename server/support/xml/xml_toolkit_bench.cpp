// Escaping, unescaping and finding on texts the size of a translated piece.
#include <string>

#include "benchmark/benchmark.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

// Appends whole sentences until there are enough units, then cuts the surplus. A sentence has 22
// units, so 64 takes three of them, 66 units, less the last 2.
std::u16string PlainSentence(size_t units) {
  std::u16string text;
  while (text.size() < units) text += u"\u041A\u043E\u0448\u043A\u0430 sat on the mat. ";
  text.resize(units);
  return text;
}

// The common case: nothing to replace, the text comes back as it is.
void BM_XmlEscapeNothingToReplace(benchmark::State& state) {
  const std::u16string text = PlainSentence(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(XmlEscape(text, false, nullptr, true));
  // The range counts UTF-16 units and the rate is in bytes, hence the factor 2.
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_XmlEscapeNothingToReplace)->Arg(64)->Arg(4096);

void BM_XmlEscapeMarkup(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += u"a<b & c>d ";
  for (auto _ : state) benchmark::DoNotOptimize(XmlEscape(text, false, nullptr, true));
  // Whole 10-unit pieces are appended, so the text overshoots the range: 4096 gives 4100 units.
  // The rate therefore uses the real size.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()) * 2);
}
BENCHMARK(BM_XmlEscapeMarkup)->Arg(4096);

void BM_XmlUnescapeReferences(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += u"&lt;b&gt; &#1046; &eacute; ";
  // Each 27-unit piece mixes predefined, decimal and named references.
  for (auto _ : state) benchmark::DoNotOptimize(XmlUnescape(text, nullptr));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()) * 2);
}
BENCHMARK(BM_XmlUnescapeReferences)->Arg(4096);

void BM_GetXmlElements(benchmark::State& state) {
  std::u16string document;
  // Built before the timed loop, so only the finding is measured. An element takes 18 units with
  // its line break, 1800 for 100.
  for (int64_t i = 0; i < state.range(0); ++i) document += MakeXmlElement(u"D", u"Dictionary");
  for (auto _ : state) benchmark::DoNotOptimize(GetXmlElements(document, u"D"));
}
BENCHMARK(BM_GetXmlElements)->Arg(100);

}  // namespace
}  // namespace maravel
