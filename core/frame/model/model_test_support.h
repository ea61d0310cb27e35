// GoogleTest support for tests of the sentence model and of the rules that
// work on it: a fixture that starts every test from an empty model, checks
// the model's invariants at the end of every test, and frees everything; and
// helpers to build and dump tables in the notation of model_notation.h, and
// to lay out a small compatibility matrix.
// Header-only; include it from *_test.cpp files only.
#ifndef CORE_FRAME_MODEL_MODEL_TEST_SUPPORT_H_
#define CORE_FRAME_MODEL_MODEL_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/model_notation.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// cp1251 bytes of a UTF-8 text with Cyrillic letters (test literals).
inline std::string Cp(std::string_view utf8) {
  bool ok = false;
  std::string out = Utf8ToCp1251ForNotation(utf8, &ok);
  EXPECT_TRUE(ok) << "not Cyrillic or ASCII: " << utf8;
  return out;
}

// UTF-8 of cp1251 bytes, for readable expectations.
inline std::string Utf8(std::string_view cp1251) { return Cp1251ToUtf8ForDump(cp1251); }

// A writer that writes nothing: for operations that reach the job writer
// (word swaps exchange markup through it). Items handed to it are freed.
class SilentTextWriter : public TextWriter {
 public:
  explicit SilentTextWriter(const MarkupKindSet& kinds) : TextWriter(nullptr, kinds, 16) {}
  void PutWord(std::string_view, MarkupItem* items, uint16_t) override { FreeItems(items); }
  void PutItems(MarkupItem* items) override { FreeItems(items); }
};

// One sentence before a rule acts on word `word`, and the whole table after.
struct WordRuleCase {
  const char* name;
  const char* before;
  int word;
  const char* after;
};

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSentenceModel(); }
  void TearDown() override {
    EXPECT_EQ(CheckModelInvariants(), "");
    ResetSentenceModel();
    DestroyJobWriter(false);
  }

  // The translation direction the operations read; reset after the test.
  static void SetDirection(uint8_t direction) { sentence_model.direction = direction; }

  // Builds the table; fails the test on a notation fault.
  void Build(std::string_view notation) {
    std::string error = BuildWordTable(notation);
    ASSERT_EQ(error, "") << notation;
  }
  // The table's dump, each line ended by a newline.
  static std::string Dump() { return DumpWordTable(); }
  // The dump of one slot, without its newline.
  static std::string DumpWord(int k) {
    std::string all = DumpWordTable();
    size_t start = 0;
    for (int line = 1; line < k; ++line) start = all.find('\n', start) + 1;
    return all.substr(start, all.find('\n', start) - start);
  }
  // Invariants after an operation (the fixture checks them again at the end).
  static void ExpectInvariants() { EXPECT_EQ(CheckModelInvariants(), ""); }

  // Builds the case's sentence, runs `rule` on its word and compares the
  // whole table.
  void CheckWordRule(const WordRuleCase& c, void (*rule)(int)) {
    SCOPED_TRACE(c.name);
    Build(c.before);
    rule(c.word);
    EXPECT_EQ(Dump(), c.after);
    ExpectInvariants();
  }

  static void InstallWriter(const MarkupKindSet& kinds) {
    DestroyJobWriter(false);
    InstallJobWriter(std::make_unique<SilentTextWriter>(kinds));
  }
};

// A class head from four characters: class, code (two), mark; "_" is a blank.
inline ClassHead TestClassHead(std::string_view text) {
  auto blank = [](char c) { return static_cast<uint8_t>(c == '_' ? ' ' : c); };
  ClassHead head;
  head.class_char = blank(text[0]);
  head.code = GrammarCode(text.substr(1, 2));
  head.char1 = blank(text[3]);
  return head;
}

// Replaces the loaded compatibility matrix: a row a head of `rows`, every
// cell `cell` on both sides, and the column heads of `columns` (the rest of
// the columns get a code that sorts after every real one). Heads as
// TestClassHead reads them.
inline void InstallTestMatrix(const std::vector<std::string>& rows,
                              const std::vector<std::string>& columns, uint8_t cell = 0) {
  linguistic_data.matrix.clear();
  for (const std::string& head : rows) {
    MatrixRow row;
    row.head = TestClassHead(head);
    for (auto& c : row.cells) c = {cell, cell};
    linguistic_data.matrix.push_back(row);
  }
  for (size_t i = 0; i < kMatrixColumns; ++i) {
    linguistic_data.column_classes[i] =
        TestClassHead(i < columns.size() ? std::string_view(columns[i]) : "_~~_");
  }
}

// A model fixture for tests that replace the compatibility matrix and the
// column heads: it puts the loaded ones back after each test.
class MatrixModelTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    saved_matrix_ = linguistic_data.matrix;
    saved_columns_ = linguistic_data.column_classes;
  }
  void TearDown() override {
    linguistic_data.matrix = saved_matrix_;
    linguistic_data.column_classes = saved_columns_;
    ModelTest::TearDown();
  }

 private:
  std::vector<MatrixRow> saved_matrix_;
  std::array<ClassHead, kMatrixColumns> saved_columns_{};
};

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_MODEL_TEST_SUPPORT_H_
