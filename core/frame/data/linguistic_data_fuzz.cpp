// Fuzz target: each linguistic data file's parser on fuzzed bytes (the first
// byte picks the file), then every accessor over the whole table. The
// Russian form table is parsed over the shipped ending list, as the core
// loads it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "core/frame/data/linguistic_data.h"

namespace {

// Reads the whole file as raw bytes; if it cannot be opened the result is empty, and case 6 then
// parses its forms over whatever an empty ending list gives.
std::vector<uint8_t> ShippedEndings() {
  std::ifstream in(VESK_BIN_DIR "/flex0.dat", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each numbered loop runs from 0 to size + 1, so both neighbours of the 1-based range are asked
// for; an empty table still gets 0 and 1.
void WalkTables() {
  using namespace vesk;
  const LinguisticData& d = linguistic_data;
  // Volatile, so the optimiser cannot drop accessor calls whose results nothing else uses.
  volatile size_t sink = 0;
  for (int k = 0; k <= static_cast<int>(d.endings.size()) + 1; ++k) sink = sink + EndingText(k).size();
  for (int k = 0; k <= static_cast<int>(d.irregular_verbs.size()) + 1; ++k) sink = sink + (IrregularVerbAt(k) != nullptr);
  for (int k = 0; k <= static_cast<int>(d.guesses.size()) + 1; ++k) sink = sink + (EnglishGuessAt(k) != nullptr);
  for (int c = 0; c < 256; ++c) sink = sink + EnglishGuessStart(static_cast<uint8_t>(c));
  for (int row = 0; row <= static_cast<int>(d.matrix.size()) + 1; ++row) {
    sink = sink + (MatrixRowAt(row) != nullptr);
    for (int column = 0; column <= static_cast<int>(kMatrixColumns) + 1; ++column) {
      sink = sink + MatrixCell(row, column, 0) + MatrixCell(row, column, 1);
    }
  }
  for (int column = 0; column <= static_cast<int>(kMatrixColumns) + 1; ++column) sink = sink + (ColumnClassAt(column) != nullptr);
  for (int k = 0; k <= static_cast<int>(d.paradigms.size()) + 1; ++k) sink = sink + (ParadigmAt(k) != nullptr);
  for (int k = 0; k <= static_cast<int>(d.paradigm_groups.size()) + 1; ++k) sink = sink + (ParadigmGroupAt(k) != nullptr);
  for (int k = 0; k <= static_cast<int>(d.forms.size()) + 1; ++k) sink = sink + (RussianFormAt(k) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vesk;
  static const std::vector<uint8_t> endings = ShippedEndings();
  if (size == 0) return 0;
  std::span<const uint8_t> bytes(data + 1, size - 1);
  // The accessors read this global, so the parsers must fill it; tables from earlier inputs stay
  // in it and are walked again.
  LinguisticData& d = linguistic_data;
  // These case numbers differ from LinguisticDataFile: a first byte of 9 gives 2, the guesses here
  // but kRussianForms there. Reordering them changes what saved inputs exercise.
  switch (data[0] % 7) {
    case 0: ParseEndingList(bytes, d); break;
    case 1: ParseIrregularVerbs(bytes, d); break;
    case 2: ParseEnglishGuesses(bytes, d); break;
    case 3: ParseCompatibilityMatrix(bytes, d); break;
    case 4: ParseColumnClasses(bytes, d); break;
    case 5: ParseParadigms(bytes, d); break;
    case 6:
      // Parsed afresh each time, because an earlier case 0 may have replaced the endings.
      ParseEndingList(endings, d);
      ParseRussianForms(bytes, d);
      break;
  }
  // Runs whatever the parser returned, so tables emptied by a refusal are walked too.
  WalkTables();
  return 0;
}
