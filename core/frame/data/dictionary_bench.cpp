// Dictionary open time and look-ups per second over the starter dictionary.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/io/char_conversion.h"

namespace vesk {
namespace {

const std::string kPrefix = std::string(VESK_BIN_DIR) + "/DIC/gen_";

// The headwords of the starter dictionary, read from its data file.
std::vector<Text255> StarterKeys() {
  std::ifstream in(kPrefix + "ER.dic", std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Text255> keys;
  for (size_t pos = 0; pos + 4 <= data.size();) {
    Text255 key(std::string_view(reinterpret_cast<const char*>(&data[pos + 4]), data[pos + 3]));
    Cp866To1251(key);
    keys.push_back(key);
    pos += static_cast<size_t>(ReadLe16(&data[pos])) + 2;
  }
  return keys;
}

void OpenStarter(DictionarySet& set) {
  Text255 names[kMaxDictionaries];
  names[0] = Text255(kPrefix);
  int status = 0;
  if (!OpenDictionarySet(set, names, 0, status, 0)) std::abort();
}

void BM_OpenStarterDictionary(benchmark::State& state) {
  DictionarySet set;
  for (auto _ : state) {
    OpenStarter(set);
    CloseDictionarySet(set);
  }
}
BENCHMARK(BM_OpenStarterDictionary);

// One look-up of a present key and its first translation.
void BM_LookUpFound(benchmark::State& state) {
  AllocArticleBuffer();
  DictionarySet set;
  OpenStarter(set);
  std::vector<Text255> keys = StarterKeys();
  size_t i = 0;
  UnpackedBlock source, translation;
  for (auto _ : state) {
    const Text255& key = keys[i++ % keys.size()];
    benchmark::DoNotOptimize(LookUpWord(set, key, 1));
    benchmark::DoNotOptimize(NextTranslation(set, source, translation));
  }
  state.SetItemsProcessed(state.iterations());
  CloseDictionarySet(set);
  FreeArticleBuffer();
}
BENCHMARK(BM_LookUpFound);

// Look-ups of keys the dictionary does not hold (the common case for the
// later dictionaries of a set).
void BM_LookUpMissing(benchmark::State& state) {
  AllocArticleBuffer();
  DictionarySet set;
  OpenStarter(set);
  std::vector<Text255> keys = StarterKeys();
  for (Text255& k : keys) k.Append("qx");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LookUpWord(set, keys[i++ % keys.size()], 1));
  }
  state.SetItemsProcessed(state.iterations());
  CloseDictionarySet(set);
  FreeArticleBuffer();
}
BENCHMARK(BM_LookUpMissing);

}  // namespace
}  // namespace vesk
