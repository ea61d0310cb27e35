/*
 * Tests the clipboard's open/close protocol, its ownership of blocks and its format numbering. The
 * clipboard is shared by the whole process, so the fixture empties it before and after each test.
 * Tests open it themselves, and check ownership by asking whether a handle is still live or by
 * counting blocks.
 */
#include "platform/clipboard.h"

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace platform {
namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    // The simulated holder must go first, or the open inside Clear would fail and leave this
    // test's formats behind.
    SetClipboardHeldElsewhere(false);
    Clear();
  }
  static void Clear() {
    // A failed assertion returns from Clear only, so the calls below are skipped but the test body
    // still runs.
    ASSERT_TRUE(OpenClipboard());
    EmptyClipboard();
    CloseClipboard();
  }
  static HGLOBAL BlockOf(const char* text) {
    // One byte more than the text, for the terminating zero that is copied too.
    HGLOBAL h = GlobalAlloc(kGmemMoveable, std::strlen(text) + 1);
    std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
    GlobalUnlock(h);
    return h;
  }
};

TEST_F(ClipboardTest, RegisteredFormatsAreStablePerNameIgnoringCase) {
  uint32_t params = RegisterClipboardFormat("KBVESKDIC Params");
  uint32_t data = RegisterClipboardFormat("KBVESKDIC Data");
  EXPECT_GE(params, kFirstRegisteredFormat);
  EXPECT_LE(params, 0xFFFFu);
  EXPECT_NE(params, data);
  EXPECT_EQ(RegisterClipboardFormat("kbveskdic params"), params);
  EXPECT_EQ(RegisterClipboardFormat("KBVESKDIC Data"), data);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST_F(ClipboardTest, SetGetAndEmpty) {
  // Taken before any block exists; the equal count at the end shows that both blocks were freed,
  // one by replacement and one by emptying.
  const size_t before = GlobalBlockCount();
  ASSERT_TRUE(OpenClipboard());
  HGLOBAL first = BlockOf("first");
  EXPECT_EQ(SetClipboardData(kCfText, first), first);
  // A second block of the same format replaces (and frees) the first.
  HGLOBAL second = BlockOf("second");
  EXPECT_EQ(SetClipboardData(kCfText, second), second);
  EXPECT_FALSE(IsGlobalHandle(first));
  EXPECT_EQ(GetClipboardData(kCfText), second);
  // Text was set under one format only, and no other format is derived from it.
  EXPECT_EQ(GetClipboardData(kCfUnicodeText), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(kCfText));
  EXPECT_FALSE(IsClipboardFormatAvailable(kCfUnicodeText));
  EXPECT_TRUE(CloseClipboard());
  // Reading needs the clipboard open.
  EXPECT_EQ(GetClipboardData(kCfText), nullptr);
  EXPECT_EQ(GetLastError(), kErrorClipboardNotOpen);
  ASSERT_TRUE(OpenClipboard());
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(kCfText));
  CloseClipboard();
  EXPECT_EQ(GlobalBlockCount(), before);
}

TEST_F(ClipboardTest, WritesNeedTheClipboardOpenAndALiveBlock) {
  HGLOBAL block = BlockOf("x");
  EXPECT_EQ(SetClipboardData(kCfText, block), nullptr);
  EXPECT_EQ(GetLastError(), kErrorClipboardNotOpen);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard());
  HGLOBAL freed = BlockOf("y");
  // Leaves a handle that no longer names a block, to reach the handle check with the clipboard
  // open.
  GlobalFree(freed);
  EXPECT_EQ(SetClipboardData(kCfText, freed), nullptr);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  CloseClipboard();
  EXPECT_TRUE(IsGlobalHandle(block));  // still the caller's
  GlobalFree(block);
}

TEST_F(ClipboardTest, OneThreadAtATime) {
  ASSERT_TRUE(OpenClipboard());
  EXPECT_TRUE(OpenClipboard());  // again on the same thread
  bool other_opened = true;
  // The join makes the result ready to read. It starts out true, so a false can only come from the
  // refused open.
  std::thread([&] { other_opened = OpenClipboard(); }).join();
  EXPECT_FALSE(other_opened);
  // A single close undoes both opens above, which the next thread's success proves.
  CloseClipboard();
  // This thread has to close the clipboard itself: the main thread is not the owner, and TearDown
  // could not open it.
  std::thread([&] {
    other_opened = OpenClipboard();
    CloseClipboard();
  }).join();
  EXPECT_TRUE(other_opened);
}

TEST_F(ClipboardTest, HeldByAnotherProgram) {
  SetClipboardHeldElsewhere(true);
  EXPECT_FALSE(OpenClipboard());
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  SetClipboardHeldElsewhere(false);
  EXPECT_TRUE(OpenClipboard());
  CloseClipboard();
}

TEST_F(ClipboardTest, FormatListedWithoutData) {
  // Works before any open, unlike SetClipboardData.
  ListClipboardFormatWithoutData(kCfUnicodeText);
  EXPECT_TRUE(IsClipboardFormatAvailable(kCfUnicodeText));
  ASSERT_TRUE(OpenClipboard());
  EXPECT_EQ(GetClipboardData(kCfUnicodeText), nullptr);
  // Setting a null block does the same.
  EXPECT_EQ(SetClipboardData(kCfText, nullptr), nullptr);
  // The null returned above is also what a failure returns, so the listing is what shows that the
  // call took effect.
  EXPECT_TRUE(IsClipboardFormatAvailable(kCfText));
  EXPECT_EQ(GetClipboardData(kCfText), nullptr);
  CloseClipboard();
}

}  // namespace
}  // namespace platform
