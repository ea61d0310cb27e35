/*
 * Runs the global text input over a memory stream and checks refill, put back and position
 * arithmetic, then the character marks that depend on the position. Open installs the stream and a
 * buffer with a margin of 2, which leaves 10238 bytes of room. Tests move the cursor directly, as
 * a reader would.
 */
#include "core/frame/io/text_input.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/io/char_marks.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/run_time_error.h"

namespace vesk {
namespace {

class TextInputTest : public ::testing::Test {
 protected:
  void Open(size_t size) {
    StreamPtr<MemoryStream> in = NewMemoryStream(0, static_cast<int32_t>(size));
    for (size_t i = 0; i < size; ++i) in->data()[i] = static_cast<uint8_t>(i % 251);
    g_text_input.input_stream.reset(in.release());
    // The state and the offset live in the global and SetUpInputBuffer leaves them alone, so they
    // are reset for each test.
    g_text_input.text_io_state = kTextIoOk;
    g_text_input.position_offset = 0;
    ASSERT_TRUE(SetUpInputBuffer(2));
  }
  void TearDown() override {
    ReleaseInputBuffer();
    g_text_input.input_stream.reset();
  }
  size_t Unread() const { return static_cast<size_t>(g_text_input.end - g_text_input.cursor); }
};

TEST_F(TextInputTest, RefillKeepsTheUnreadBytesAndFillsBehindThem) {
  Open(30000);
  RefillInput();
  size_t room = TextInput::kBufferSize - 2;
  ASSERT_EQ(Unread(), room);
  EXPECT_EQ(InputPosition(), 0);
  g_text_input.cursor = g_text_input.end - 100;  // 100 bytes left unread
  EXPECT_EQ(InputPosition(), static_cast<int64_t>(room - 100));
  uint8_t first_unread = *g_text_input.cursor;
  RefillInput();
  EXPECT_EQ(g_text_input.cursor, g_text_input.buffer_start);
  EXPECT_EQ(*g_text_input.cursor, first_unread);
  EXPECT_EQ(Unread(), room);  // 100 kept, room - 100 read
  // The second refill reads 10138 bytes, so the stream stands at 20376; less 10238 unread that is
  // 10138 again. A refill does not change the position.
  EXPECT_EQ(InputPosition(), static_cast<int64_t>(room - 100));
  EXPECT_EQ(g_text_input.text_io_state, kTextIoOk);
}

TEST_F(TextInputTest, RefillAtTheEndReadsNothing) {
  Open(50);
  RefillInput();
  EXPECT_EQ(Unread(), 50u);
  g_text_input.cursor = g_text_input.end;
  RefillInput();
  EXPECT_EQ(Unread(), 0u);
  EXPECT_EQ(InputPosition(), 50);
}

TEST_F(TextInputTest, PutBackFitsOnlyInFrontOfTheCursor) {
  Open(10);
  RefillInput();
  const uint8_t unit[2] = {'a', 0};
  PutBackInput(unit, 2);  // the margin in front of the refill base
  // The stream stands at 10 with 12 bytes unread, hence -2. The cursor is now at the very start of
  // the buffer, so one more byte cannot fit.
  EXPECT_EQ(InputPosition(), -2);
  EXPECT_THROW(PutBackInput(unit, 1), RunTimeError);
}

TEST_F(TextInputTest, CharMarksHoldTheStartOfTheLatestRunOfEachClass) {
  Open(64);
  RefillInput();
  CharMarks marks;
  InitCharMarks(marks, 2);
  // "ab c" as UTF-16 units: word, word, separator, word.
  const int classes[] = {1, 1, 0, 1};
  // Marks count 2-byte units: the last word starts at byte 6, which gives 3. The second letter
  // keeps mark 0 because it continues the run.
  const int64_t word_marks[] = {0, 0, 0, 3};
  const int64_t separator_marks[] = {0, 0, 2, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    MarkCharClass(marks, classes[i]);
    EXPECT_EQ(GetCharMark(marks, 1), word_marks[i]);
    EXPECT_EQ(GetCharMark(marks, 0), separator_marks[i]);
    g_text_input.cursor += 2;
  }
}

}  // namespace
}  // namespace vesk
