// Test support: tables of sentences and what their translation must be,
// run by one runner. A table is an array of rows {sentence, expected} (or
// {name, sentence, expected}, named for what each row shows); the
// runner translates each row's sentence and checks the output as the table
// asks (the whole output, its start or end, a piece it holds or lacks). A
// row that fails names its place in the table, the sentence, the expected
// text and the output. Header only; used by the core's tests.
#ifndef CORE_FRAME_TESTING_SENTENCE_TABLE_H_
#define CORE_FRAME_TESTING_SENTENCE_TABLE_H_

#include <cstddef>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace vesk::harness {

// A sentence and the text its translation is checked against.
struct SentenceCase {
  const char* sentence;
  const char* expected;
};

// How a row's output is checked against its expected text.
enum class Expect {
  kWhole,      // the output is the expected text
  kStart,      // the output starts with it
  kEnd,        // the output ends with it
  kHolds,      // the output holds it
  kLacks,      // the output does not hold it
};

// Whether `output` passes `expect` for `expected`.
inline bool SentenceOutputPasses(Expect expect, std::string_view output, std::string_view expected) {
  switch (expect) {
    case Expect::kWhole: return output == expected;
    case Expect::kStart: return output.starts_with(expected);
    case Expect::kEnd: return output.ends_with(expected);
    case Expect::kHolds: return output.find(expected) != std::string_view::npos;
    case Expect::kLacks: return output.find(expected) == std::string_view::npos;
  }
  return false;
}

inline const char* ExpectName(Expect expect) {
  switch (expect) {
    case Expect::kWhole: return "expected";
    case Expect::kStart: return "expected to start with";
    case Expect::kEnd: return "expected to end with";
    case Expect::kHolds: return "expected to hold";
    case Expect::kLacks: return "expected to lack";
  }
  return "";
}

// A row of a table whose rows are named for what they show.
struct NamedSentenceCase {
  const char* name;
  const char* sentence;
  const char* expected;
};

inline const char* RowName(const SentenceCase&) { return nullptr; }
inline const char* RowName(const NamedSentenceCase& c) { return c.name; }

// Runs the rows of either table form; a failure is reported at `where`.
template <typename Row, typename Translate>
void RunSentenceRows(std::span<const Row> cases, Translate& translate, Expect expect,
                     const std::source_location& where) {
  for (size_t row = 0; row < cases.size(); ++row) {
    const Row& c = cases[row];
    const std::string output = translate(std::string(c.sentence));
    if (SentenceOutputPasses(expect, output, c.expected)) continue;
    const char* name = RowName(c);
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "row " << row + 1 << " of " << cases.size() << (name != nullptr ? ": " : "")
        << (name != nullptr ? name : "") << "\n"
        << "  sentence: " << c.sentence << "\n"
        << "  " << ExpectName(expect) << ": " << c.expected << "\n"
        << "  output:   " << output;
  }
}

// Runs every row of `cases` through `translate` (std::string(const
// std::string&)), checking each output as `expect` asks; every row runs,
// whatever the rows before it gave. A failure is reported at `where`, the
// runner's caller.
template <typename Translate>
void RunSentenceTable(std::span<const SentenceCase> cases, Translate&& translate,
                      Expect expect = Expect::kWhole,
                      std::source_location where = std::source_location::current()) {
  RunSentenceRows(cases, translate, expect, where);
}

template <typename Translate>
void RunSentenceTable(std::span<const NamedSentenceCase> cases, Translate&& translate,
                      Expect expect = Expect::kWhole,
                      std::source_location where = std::source_location::current()) {
  RunSentenceRows(cases, translate, expect, where);
}

}  // namespace vesk::harness

#endif  // CORE_FRAME_TESTING_SENTENCE_TABLE_H_
