/*
 * Drives the memory streams through their factory functions and checks status, position, size and
 * contents after each step. The platform layer lets a test cap the size of a global block and mark
 * the clipboard as held elsewhere, which is how allocation and publishing failures are produced.
 * The fixture compares the number of global blocks before and after each test, so a leaked or
 * wrongly freed block fails a test even when its body says nothing about ownership. Two
 * parameterised tests run the same writes against the growing, clipboard and hand-off writers.
 */
#include "core/frame/io/memory_stream.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/run_time_error.h"
#include "platform/clipboard.h"

namespace vesk {
namespace {

using platform::HGLOBAL;

// Takes the whole block by its allocated size, so embedded and trailing zeros are part of the
// result. The lock is given back, which keeps later lock counts on the block undisturbed.
std::string BlockText(HGLOBAL h) {
  size_t size = platform::GlobalSize(h);
  auto* bytes = static_cast<const char*>(platform::GlobalLock(h));
  std::string text(bytes, size);
  platform::GlobalUnlock(h);
  return text;
}

// The block is exactly text.size() bytes long, with no terminating zero, so "caller's text" gives
// a stream size of 13. The caller owns it until it frees it or gives it to the clipboard.
HGLOBAL BlockOf(const std::string& text) {
  HGLOBAL h = platform::GlobalAlloc(platform::kGmemMoveable, text.size());
  if (!text.empty()) std::memcpy(platform::GlobalLock(h), text.data(), text.size());
  platform::GlobalUnlock(h);
  return h;
}

// Every test must leave the global memory as it found it: a stream frees
// what it owns and never frees what it does not.
class MemoryStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { blocks_before_ = platform::GlobalBlockCount(); }
  void TearDown() override {
    // The block limit and the held flag are global to the platform layer and would carry over into
    // the next test. The flag has to be cleared before the clipboard can be opened below.
    platform::SetGlobalBlockLimit(platform::kMaxGlobalBlockSize);
    platform::SetClipboardHeldElsewhere(false);
    if (platform::OpenClipboard()) {
      // Blocks given to the clipboard still count as allocated until it is emptied, so this comes
      // before the comparison of counts.
      platform::EmptyClipboard();
      platform::CloseClipboard();
    }
    EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_);
  }

  size_t blocks_before_ = 0;
};

TEST_F(MemoryStreamTest, FixedStreamRefusesTransfersPastItsCapacity) {
  StreamPtr<MemoryStream> stream = NewMemoryStream(platform::kGmemFixed, 10);
  ASSERT_EQ(stream->status(), kStreamOk);
  // Each step: write (or read) `count` bytes, expect the status and position.
  struct Step {
    bool write;
    int32_t seek;  // -1: no seek
    int32_t count;
    int16_t status;
    int32_t position;
  };
  // The steps share one stream, and a step without a seek starts at the position the previous one
  // left. The zero-byte write at 11 fails because 11 + 0 is already past the capacity of 10.
  const Step steps[] = {
      {true, -1, 8, kStreamOk, 8},
      {true, -1, 3, kStreamWriteError, 8},  // would pass the end: nothing moves
      {true, -1, 2, kStreamOk, 10},         // fits exactly; the status is reset
      {false, 0, 10, kStreamOk, 10},
      {false, -1, 1, kStreamReadError, 10},
      {false, 9, 1, kStreamOk, 10},
      {true, 11, 0, kStreamWriteError, 11},  // seek has no bounds test; the write does
      {false, -3, 1, kStreamReadError, -3},  // a position before the block
      {true, 2147483647, 1, kStreamWriteError, 2147483647},  // no overflow
  };
  const char data[] = "0123456789";
  char buffer[16];
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.seek) + "/" + std::to_string(s.count));
    if (s.seek != -1) stream->Seek(s.seek);
    if (s.write) {
      stream->Write(data, s.count);
    } else {
      stream->Read(buffer, s.count);
    }
    EXPECT_EQ(stream->status(), s.status);
    EXPECT_EQ(stream->GetPos(), s.position);
  }
  // The first write put "01234567" into bytes 0 to 7 and the third put "01" into bytes 8 and 9,
  // since each write takes its bytes from the start of `data`. The refused writes left no trace.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream->data()), 10), "0123456701");
  EXPECT_EQ(stream->GetSize(), 10);
  stream->Truncate();
  EXPECT_EQ(stream->status(), kStreamNotSupported);
}

TEST_F(MemoryStreamTest, ConstructionFailuresAndRanges) {
  // A limit of 100 bytes makes the 1000-byte request fail. The factory still returns a stream, so
  // a caller learns of the failure from the status and not from a null pointer.
  platform::SetGlobalBlockLimit(100);
  StreamPtr<MemoryStream> failed = NewMemoryStream(platform::kGmemMoveable, 1000);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->status(), kStreamInitError);
  EXPECT_EQ(failed->GetSize(), 1000);  // the requested size stands
  failed->Write("x", 1);               // and nothing is written anywhere
  EXPECT_EQ(failed->status(), kStreamWriteError);
  try {
    NewMemoryStream(platform::kGmemFixed, -1);
    // Reached only when nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE() << "a negative size must raise";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kRangeError);
  }
  try {
    // The size of 10 is acceptable, so it is the language, one more than 16 bits can hold, that
    // raises.
    NewClipboardWriteStream(13, 10, 0x10000);
    ADD_FAILURE() << "a language above 0xFFFF must raise";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kRangeError);
  }
}

TEST_F(MemoryStreamTest, LoadFromHandle) {
  struct Case {
    std::string block;  // empty: a 0 handle
    int32_t capacity;
    int16_t status;
  };
  const Case cases[] = {
      {"abc", 10, kStreamOk},
      {"0123456789", 10, kStreamOk},
      {"0123456789A", 10, kStreamInitError},  // larger than the capacity
      {"", 10, kStreamInitError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    StreamPtr<MemoryStream> stream = NewMemoryStream(platform::kGmemFixed, c.capacity);
    // A position other than 0 is set first, so the check below proves that a successful load
    // rewinds the stream.
    stream->Seek(4);
    HGLOBAL h = c.block.empty() ? nullptr : BlockOf(c.block);
    stream->LoadFromHandle(h);
    EXPECT_EQ(stream->status(), c.status);
    if (c.status == kStreamOk) {
      EXPECT_EQ(stream->GetPos(), 0);
      EXPECT_EQ(stream->GetSize(), c.capacity);  // not changed
      EXPECT_EQ(std::string(reinterpret_cast<char*>(stream->data()), c.block.size()), c.block);
    }
    if (h != nullptr) {
      // The load must give back any lock it took and leave the block with its owner, who frees it
      // here, whether the load succeeded or not.
      EXPECT_EQ(platform::GlobalLockCount(h), 0u);
      platform::GlobalFree(h);
    }
  }
}

TEST_F(MemoryStreamTest, LoadFromStream) {
  StreamPtr<MemoryStream> source = NewMemoryStream(platform::kGmemFixed, 6);
  source->Write("abcdef", 6);
  StreamPtr<MemoryStream> small = NewMemoryStream(platform::kGmemFixed, 5);
  // Six bytes do not fit into a capacity of 5, so the load is refused as a whole.
  small->LoadFromStream(*source);
  EXPECT_EQ(small->status(), kStreamInitError);

  StreamPtr<MemoryStream> large = NewMemoryStream(platform::kGmemFixed, 20);
  large->Seek(3);
  // The source stands at position 6 after its write, yet all six bytes arrive: the load copies
  // from the start of the block, not from the source's position.
  large->LoadFromStream(*source);
  EXPECT_EQ(large->status(), kStreamOk);
  EXPECT_EQ(large->GetSize(), 6);  // the capacity becomes the source's size
  EXPECT_EQ(large->GetPos(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(large->data()), 6), "abcdef");

  // The loads have not moved the source from 6 of 6, so this read is refused before any byte would
  // go to the null buffer.
  source->Read(nullptr, 1);  // at the end: the source now has a read error
  ASSERT_EQ(source->status(), kStreamReadError);
  StreamPtr<MemoryStream> after_error = NewMemoryStream(platform::kGmemFixed, 20);
  // The six bytes are intact and would fit into 20; the source's error status alone makes the load
  // fail.
  after_error->LoadFromStream(*source);
  EXPECT_EQ(after_error->status(), kStreamInitError);
}

TEST_F(MemoryStreamTest, ReadOnlyStreamRefusesWrites) {
  ASSERT_TRUE(platform::OpenClipboard());
  // The clipboard takes over the block, so the test does not free it; TearDown does so by emptying
  // the clipboard.
  platform::SetClipboardData(platform::kCfText, BlockOf("text"));
  platform::CloseClipboard();
  StreamPtr<ReadOnlyMemoryStream> stream = OpenClipboardReader(platform::kCfText);
  ASSERT_EQ(stream->status(), kStreamOk);
  stream->Write("x", 1);
  EXPECT_EQ(stream->status(), kStreamNotSupported);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream->data()), 4), "text");
}

TEST_F(MemoryStreamTest, GrowingStreamSizeIsItsHighWater) {
  StreamPtr<GrowingMemoryStream> stream = NewGrowingMemoryStream(16);
  std::vector<char> bytes(500, 'g');
  stream->Write(bytes.data(), 500);
  EXPECT_EQ(stream->status(), kStreamOk);
  EXPECT_GE(stream->capacity(), 500);
  stream->Seek(0);
  stream->Write("0123456789", 10);
  // The second write ends at 10, below the highest position written so far, so it moves the
  // position but does not shrink the size.
  EXPECT_EQ(stream->GetSize(), 500);
  EXPECT_EQ(stream->GetPos(), 10);
  stream->Seek(0);
  char buffer[12];
  stream->Read(buffer, 12);
  // Bytes 10 and 11 still come from the first fill, as the overwrite stopped at 10.
  EXPECT_EQ(std::string(buffer, 12), "0123456789gg");
  stream->Truncate();
  // Here Truncate drops the size and the position to 0 together, while the fixed stream above
  // answers it with kStreamNotSupported.
  EXPECT_EQ(stream->GetSize(), 0);
  EXPECT_EQ(stream->GetPos(), 0);
  EXPECT_EQ(stream->status(), kStreamOk);
  stream->Flush();  // nothing to commit
  EXPECT_EQ(stream->status(), kStreamOk);
}

// The three growing writers keep a write error: after a failed growth a
// later write that succeeds leaves Status -4.
enum class Writer { kGrowing, kClipboard, kHandOff };

// Runs its tests once for each Writer, through the base stream type, so that the three writers are
// held to the same rules for growth and errors.
class WriteErrorTest : public MemoryStreamTest, public ::testing::WithParamInterface<Writer> {
 protected:
  // The factories return different pointer types, so each result is released and wrapped again as
  // the common base type.
  StreamPtr<MemoryStream> Make(int32_t size) {
    switch (GetParam()) {
      case Writer::kGrowing:
        return StreamPtr<MemoryStream>(NewGrowingMemoryStream(size).release());
      case Writer::kClipboard:
        return StreamPtr<MemoryStream>(NewClipboardWriteStream(13, size, 0x19).release());
      case Writer::kHandOff:
        return StreamPtr<MemoryStream>(NewHandOffMemoryStream(&handed_, size).release());
    }
    return nullptr;
  }
  // The hand-off stream is given this address in Make but stores into it as late as Flush, so it
  // has to be a member and not a local. For the other two writers it simply stays null.
  HGLOBAL handed_ = nullptr;
};

TEST_P(WriteErrorTest, FailedGrowthSticksAndNothingIsHandedOver) {
  StreamPtr<MemoryStream> stream = Make(8);
  ASSERT_EQ(stream->status(), kStreamOk);
  stream->Write("12345678", 8);
  // The limit is lowered after the first write, so the initial 8-byte block exists and only the
  // growth to 8 + 100 = 108 bytes fails against 64.
  platform::SetGlobalBlockLimit(64);
  std::vector<char> big(100, 'b');
  stream->Write(big.data(), 100);
  EXPECT_EQ(stream->status(), kStreamWriteError);
  EXPECT_EQ(stream->GetPos(), 8);
  EXPECT_EQ(stream->capacity(), 8);  // the block keeps its old size and contents
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream->data()), 8), "12345678");
  stream->Write("9", 1);  // grows within the limit and succeeds...
  EXPECT_EQ(stream->GetPos(), 9);
  EXPECT_EQ(stream->status(), kStreamWriteError);  // ...but the error stays
  // Flush must not deliver incomplete output: the hand-off writer leaves the caller's handle null
  // and the clipboard writer publishes nothing.
  stream->Flush();
  EXPECT_EQ(handed_, nullptr);
  EXPECT_EQ(stream->status(), kStreamWriteError);
  if (GetParam() == Writer::kClipboard) {
    EXPECT_FALSE(platform::IsClipboardFormatAvailable(13));
  }
  // The torn block is freed with the stream (the fixture checks).
}

TEST_P(WriteErrorTest, GrowthIsExactlyWhatTheWriteNeeds) {
  StreamPtr<MemoryStream> stream = Make(4);
  stream->Write("abcdef", 6);
  // A write of 6 bytes into a capacity of 4 gives exactly 6, with no rounding up to a step.
  EXPECT_EQ(stream->capacity(), 6);
  stream->Seek(10);
  stream->Write("z", 1);
  // One byte at position 10 needs 10 + 1 = 11 bytes. Bytes 6 to 9 were never written and form the
  // gap checked below.
  EXPECT_EQ(stream->capacity(), 11);
  EXPECT_EQ(stream->status(), kStreamOk);
  // The gap reads as zeros.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream->data()), 11),
            std::string("abcdef\0\0\0\0z", 11));
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteErrorTest,
                         ::testing::Values(Writer::kGrowing, Writer::kClipboard,
                                           Writer::kHandOff));

TEST_F(MemoryStreamTest, HandOffGivesTheBlockToTheCaller) {
  // Starting from a value other than null lets the next check tell a cleared handle from one that
  // was null all along.
  HGLOBAL handed = reinterpret_cast<HGLOBAL>(uintptr_t{1});  // stale value
  StreamPtr<HandOffMemoryStream> stream = NewHandOffMemoryStream(&handed, 100);
  EXPECT_EQ(handed, nullptr);  // cleared at once
  std::string text(250, 't');
  // Two distinct letters at the end would reveal a shifted or damaged tail, which a run of equal
  // letters could hide.
  text[248] = 'y';
  text[249] = 'z';
  stream->Write(text.data(), 250);
  EXPECT_EQ(stream->status(), kStreamOk);
  EXPECT_EQ(handed, nullptr);
  // Ownership passes here and not earlier: the handle is null before Flush, and afterwards the
  // stream holds neither handle nor data.
  stream->Flush();
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(stream->handle(), nullptr);
  EXPECT_EQ(stream->data(), nullptr);
  stream.reset();  // frees nothing of the caller's
  ASSERT_TRUE(platform::IsGlobalHandle(handed));
  EXPECT_EQ(platform::GlobalLockCount(handed), 0u);
  std::string block = BlockText(handed);
  // Two zero bytes follow the 250 written, so at least 252 are needed; a longer block is accepted
  // too.
  ASSERT_GE(block.size(), 252u);
  EXPECT_EQ(block.substr(0, 250), text);
  EXPECT_EQ(block.substr(250, 2), std::string(2, '\0'));
  platform::GlobalFree(handed);
}

TEST_F(MemoryStreamTest, UnhandedOutputIsFreedOnDestroy) {
  HGLOBAL handed = nullptr;
  StreamPtr<HandOffMemoryStream> stream = NewHandOffMemoryStream(&handed, 100);
  stream->Write("partial", 7);
  // The job ends without Flush (it failed): the block goes with the stream.
  stream->Destroy();
  // Destroy clears the handle at once, so letting go of the stream at the end of the scope finds
  // no block to free again.
  EXPECT_EQ(stream->handle(), nullptr);
  EXPECT_EQ(handed, nullptr);
}

TEST_F(MemoryStreamTest, HandleReaderReadsTheCallersBlockAndLeavesIt) {
  // A null handle still gives a stream object, with the failure in its status.
  StreamPtr<HandOffMemoryStream> none = OpenHandleReader(nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->status(), kStreamInitError);

  HGLOBAL input = BlockOf("caller's text");
  StreamPtr<HandOffMemoryStream> reader = OpenHandleReader(input);
  ASSERT_EQ(reader->status(), kStreamOk);
  EXPECT_EQ(reader->GetSize(), 13);
  // The reader keeps the caller's block locked for as long as it lives: the count is 1 here and
  // back to 0 after the reset below.
  EXPECT_EQ(platform::GlobalLockCount(input), 1u);
  char buffer[8];
  reader->Read(buffer, 8);
  EXPECT_EQ(std::string(buffer, 8), "caller's");
  reader->Write("XX", 2);  // the caller's block is only read
  EXPECT_EQ(reader->status(), kStreamNotSupported);
  // Flush on a reader must neither take the block over nor append zeros to it; the comparison
  // below expects the same 13 bytes.
  reader->Flush();
  reader.reset();
  ASSERT_TRUE(platform::IsGlobalHandle(input));
  EXPECT_EQ(platform::GlobalLockCount(input), 0u);
  EXPECT_EQ(BlockText(input), "caller's text");
  platform::GlobalFree(input);
}

TEST_F(MemoryStreamTest, ClipboardWriterPublishesWithLocaleForText) {
  struct Case {
    uint16_t format;
    bool has_locale;
  };
  // Format 1 has to be published together with a locale entry, format 13 without one.
  for (const Case& c : {Case{13, false}, Case{1, true}}) {
    SCOPED_TRACE(c.format);
    StreamPtr<ClipboardWriteStream> stream = NewClipboardWriteStream(c.format, 4, 0x19);
    // The locale is derived from the language argument: 0x19 becomes 0x419, which is 0x400 + 0x19.
    EXPECT_EQ(stream->locale(), 0x419);
    // Six Cyrillic letters of two UTF-8 bytes each make 12 bytes. The stream publishes them
    // unchanged under either format.
    stream->Write("Привет", 12);
    stream->Flush();
    EXPECT_EQ(stream->status(), kStreamOk);
    EXPECT_EQ(stream->handle(), nullptr);  // the clipboard owns it now
    stream.reset();
    ASSERT_TRUE(platform::OpenClipboard());
    HGLOBAL data = platform::GetClipboardData(c.format);
    ASSERT_NE(data, nullptr);
    // The published block is exactly 12 + 2 = 14 bytes, the text and two zeros, with no spare room
    // behind it.
    EXPECT_EQ(BlockText(data), std::string("Привет") + std::string(2, '\0'));
    EXPECT_EQ(platform::IsClipboardFormatAvailable(platform::kCfLocale), c.has_locale);
    if (c.has_locale) {
      // 0x419 stored as four little-endian bytes: 19 04 00 00. The explicit length of 4 is needed
      // because the text contains zeros.
      EXPECT_EQ(BlockText(platform::GetClipboardData(platform::kCfLocale)),
                std::string("\x19\x04\0\0", 4));
    }
    // Clears the entries of this case so that they cannot satisfy the checks of the next one.
    platform::EmptyClipboard();
    platform::CloseClipboard();
  }
}

TEST_F(MemoryStreamTest, ClipboardWriterThatCannotPublishKeepsAndFreesItsBlock) {
  StreamPtr<ClipboardWriteStream> stream = NewClipboardWriteStream(13, 4, 0x19);
  stream->Write("text", 4);
  platform::SetClipboardHeldElsewhere(true);
  // The clipboard cannot be opened while it is held elsewhere, so Flush ends in a write error and
  // ownership of the block does not pass.
  stream->Flush();
  platform::SetClipboardHeldElsewhere(false);
  EXPECT_EQ(stream->status(), kStreamWriteError);
  EXPECT_NE(stream->handle(), nullptr);
  EXPECT_FALSE(platform::IsClipboardFormatAvailable(13));
  // Destroy frees the unpublished block (the fixture checks).
}

TEST_F(MemoryStreamTest, ClipboardReaderErrors) {
  struct Case {
    const char* name;
    bool held;
    bool listed_without_data;
    int16_t status;
    int16_t error;
  };
  // The status is the same in all three cases; only the error code tells the reasons apart.
  const Case cases[] = {
      {"held by another program", true, false, kStreamInitError, kClipboardCannotOpen},
      {"listed without data", false, true, kStreamInitError, kClipboardListedWithoutData},
      {"absent", false, false, kStreamInitError, kClipboardFormatAbsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.listed_without_data) platform::ListClipboardFormatWithoutData(13);
    platform::SetClipboardHeldElsewhere(c.held);
    StreamPtr<ReadOnlyMemoryStream> stream = OpenClipboardReader(13);
    // Released straight after the attempt, because the checks below open the clipboard themselves.
    platform::SetClipboardHeldElsewhere(false);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->status(), c.status);
    EXPECT_EQ(stream->error_code(), c.error);
    // The reader always closes the clipboard it opened.
    EXPECT_FALSE(platform::CloseClipboard());
    // Emptying also removes the entry listed without data, so the "absent" case really starts
    // without format 13.
    ASSERT_TRUE(platform::OpenClipboard());
    platform::EmptyClipboard();
    platform::CloseClipboard();
  }
}

TEST_F(MemoryStreamTest, ClipboardReaderHoldsAPrivateCopy) {
  ASSERT_TRUE(platform::OpenClipboard());
  // The length of 6 is given explicitly, as the zeros inside the text would otherwise end it after
  // "h".
  platform::SetClipboardData(13, BlockOf(std::string("h\0i\0\0\0", 6)));
  platform::CloseClipboard();
  StreamPtr<ReadOnlyMemoryStream> stream = OpenClipboardReader(13);
  ASSERT_EQ(stream->status(), kStreamOk);
  ASSERT_TRUE(platform::OpenClipboard());
  platform::EmptyClipboard();  // the clipboard's block is gone; the copy stays
  platform::CloseClipboard();
  // The size covers the whole copied block, with its final zeros, and not just the text before
  // them.
  EXPECT_EQ(stream->GetSize(), 6);
  char buffer[6];
  stream->Read(buffer, 6);
  EXPECT_EQ(std::string(buffer, 6), std::string("h\0i\0\0\0", 6));
}

}  // namespace
}  // namespace vesk
