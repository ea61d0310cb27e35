// GoogleTest support for tests of the sentence model and of the rules that
// work on it: a fixture that starts every test from an empty model, checks
// the model's invariants at the end of every test, and frees everything; and
// helpers to build and dump tables in the notation of model_notation.h.
// Header-only; include it from *_test.cpp files only.
#ifndef CORE_FRAME_MODEL_MODEL_TEST_SUPPORT_H_
#define CORE_FRAME_MODEL_MODEL_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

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

  static void InstallWriter(const MarkupKindSet& kinds) {
    DestroyJobWriter(false);
    InstallJobWriter(std::make_unique<SilentTextWriter>(kinds));
  }
};

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_MODEL_TEST_SUPPORT_H_
