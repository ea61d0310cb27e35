/*
 * Runs FileStream against real files in a temporary folder reached as drive T:. The tests cover
 * what each mode word opens or refuses, how two opens of one file share it, and how status, error
 * code and position behave over reads, writes, seeks and cuts. Contents reads a file back without
 * going through FileStream, so what reached the disk is checked independently of the stream's own
 * answers. Tests that write close the stream before they look at the file.
 */
#include "core/frame/io/file_stream.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace vesk {
namespace {

// Drive T: is a temporary folder holding Docs\Source.txt ("source text").
class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without its folder.
    ASSERT_TRUE(drive_.ok());
    drive_.Write("Docs/Source.txt", "source text");
  }
  std::string Contents(const char* relative) const { return drive_.Read(relative); }

  platform::testing::TempFolder drive_{"vesk_stream_"};
  // Must stay below drive_: members are initialised in declaration order and this one uses
  // drive_.path(). Destruction runs in reverse, so the variable goes before the folder does.
  platform::testing::ScopedEnvironment drive_t_{"VESK_DRIVE_T", drive_.path()};
};

TEST_F(FileStreamTest, OpenResults) {
  struct Case {
    const char* name;
    uint16_t mode;
    int16_t status;
    int16_t error;
  };
  // All cases share one folder and run in order. Error 2 means the file is missing, 3 that its
  // folder is, and 5 that the name is a folder. Mode 0x101 does not create a file, so it also
  // gives 2 for a missing one. The second case spells the name in another letter case and still
  // has to find the file.
  const Case cases[] = {
      {"T:\\Docs\\Source.txt", kFileModeReadDenyWrite, kStreamOk, 0},
      {"T:\\docs\\SOURCE.TXT", kFileModeReadDenyNone, kStreamOk, 0},
      {"T:\\Docs\\Source.txt", kFileModeUpdateDenyWrite, kStreamOk, 0},
      {"T:\\Docs\\Missing.txt", kFileModeReadDenyWrite, kStreamInitError, 2},
      {"T:\\Docs\\Missing.txt", 0x101, kStreamInitError, 2},
      {"T:\\Docs\\Missing.txt", kFileModeUpdateExclusive, kStreamInitError, 2},
      {"T:\\Nowhere\\Source.txt", kFileModeReadDenyWrite, kStreamInitError, 3},
      {"T:\\Nowhere\\Target.txt", kFileModeCreateExclusive, kStreamInitError, 3},
      {"T:\\Docs", kFileModeReadDenyNone, kStreamInitError, 5},
      {"T:\\Docs", kFileModeCreateExclusive, kStreamInitError, 5},
      {"T:\\Docs\\Target.txt", kFileModeCreateExclusive, kStreamOk, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
    // The stream dies at the end of each pass, so an exclusive open cannot make the next case fail
    // with a sharing violation.
    StreamPtr<FileStream> stream = NewFileStream(c.name, c.mode);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->status(), c.status);
    EXPECT_EQ(stream->error_code(), c.error);
    EXPECT_EQ(stream->is_open(), c.status == kStreamOk);
  }
  // The successful update open had write access to this file but must not have emptied it.
  EXPECT_EQ(Contents("Docs/Source.txt"), "source text");
}

struct SharingCase {
  uint16_t first;
  uint16_t second;
  bool allowed;
};

class FileStreamSharingTest : public FileStreamTest,
                              public ::testing::WithParamInterface<SharingCase> {};

// Opens one file twice, the first stream still open during the second open. The second must
// succeed or fail with error 32 as the parameters say. Each case gets a new fixture, and so a
// fresh Source.txt.
TEST_P(FileStreamSharingTest, SecondOpenOfTheSameFile) {
  const SharingCase& c = GetParam();
  StreamPtr<FileStream> first = NewFileStream("T:\\Docs\\Source.txt", c.first);
  ASSERT_EQ(first->status(), kStreamOk);
  StreamPtr<FileStream> second = NewFileStream("T:\\Docs\\Source.txt", c.second);
  if (c.allowed) {
    EXPECT_EQ(second->status(), kStreamOk);
  } else {
    EXPECT_EQ(second->status(), kStreamInitError);
    EXPECT_EQ(second->error_code(), 32);
  }
  second.reset();
  first.reset();
  // Writing a file onto itself fails before anything is cut.
  if (!c.allowed) {
    EXPECT_EQ(Contents("Docs/Source.txt"), "source text");
  }
}

// Sharing is tested in both directions: the second open must be permitted by the first one's
// sharing, and its own sharing must permit the access the first already has. The last two cases
// show this. Against a first open that reads and writes, 0x140 succeeds because it lets others
// write, while 0x120 fails because it does not.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileStreamSharingTest,
    ::testing::Values(
        // A file job's source, then its target on the same file.
        SharingCase{kFileModeReadDenyWrite, kFileModeCreateExclusive, false},
        SharingCase{kFileModeReadDenyNone, kFileModeCreateExclusive, false},
        SharingCase{kFileModeReadDenyWrite, kFileModeUpdateDenyWrite, false},
        SharingCase{kFileModeReadDenyWrite, 0x101 | 0x40, false},
        SharingCase{kFileModeReadDenyNone, kFileModeReadDenyNone, true},
        SharingCase{kFileModeReadDenyWrite, kFileModeReadDenyNone, true},
        SharingCase{0x110, kFileModeReadDenyNone, false},  // exclusive
        SharingCase{0x100, kFileModeReadDenyNone, false},  // 0: exclusive as well
        SharingCase{0x130, kFileModeReadDenyNone, false},  // deny read
        SharingCase{kFileModeUpdateDenyWrite, kFileModeReadDenyNone, true},
        SharingCase{kFileModeUpdateDenyWrite, 0x120, false}));

// Source.txt holds 11 bytes, so after a read of 6 a request for 10 gets 5. That is a read error
// for the status, yet the system reported none, so the error code is 0.
TEST_F(FileStreamTest, ShortReadIsAnErrorAndSuccessLeavesStatus) {
  StreamPtr<FileStream> stream = NewFileStream("T:\\Docs\\Source.txt", kFileModeReadDenyNone);
  char buffer[32] = {};
  stream->Read(buffer, 6);
  EXPECT_EQ(stream->status(), kStreamOk);
  EXPECT_EQ(std::string(buffer, 6), "source");
  EXPECT_EQ(stream->GetPos(), 6);
  EXPECT_EQ(stream->GetSize(), 11);
  stream->Read(buffer, 10);  // only 5 left
  EXPECT_EQ(stream->status(), kStreamReadError);
  EXPECT_EQ(stream->error_code(), 0);
  EXPECT_EQ(std::string(buffer, 5), " text");
  stream->Seek(0);
  stream->Read(buffer, 3);  // a success does not reset the status
  EXPECT_EQ(stream->status(), kStreamReadError);
  // Writing to a read-only file is an error of its own.
  stream->Write("x", 1);
  EXPECT_EQ(stream->error_code(), 5);
  EXPECT_EQ(Contents("Docs/Source.txt"), "source text");
}

// The position is kept by the stream between calls; after every kind of
// move, a short read and failed calls included, it is the file's own.
TEST_F(FileStreamTest, PositionFollowsEveryMove) {
  StreamPtr<FileStream> stream = NewFileStream("T:\\Docs\\Source.txt", kFileModeReadDenyNone);
  char buffer[32] = {};
  // The stream does not know its position after opening, so this call asks the system. From here
  // on the kept value is what the next calls move.
  EXPECT_EQ(stream->GetPos(), 0);
  stream->Read(buffer, 6);
  EXPECT_EQ(stream->GetPos(), 6);
  stream->Read(buffer, 10);  // only 5 left
  EXPECT_EQ(stream->GetPos(), 11);
  stream->Seek(3);
  EXPECT_EQ(stream->GetPos(), 3);
  stream->Seek(-1);  // refused: the file pointer stays
  // The refused Seek made the stream forget its position; the 3 comes from the system's file
  // pointer, which did not move.
  EXPECT_EQ(stream->GetPos(), 3);
  stream->Write("x", 1);  // refused on a file opened for reading
  // A failed write also drops the kept position, so this again compares against the system's own
  // pointer.
  EXPECT_EQ(stream->GetPos(), 3);
  stream->Read(buffer, 2);
  EXPECT_EQ(stream->GetPos(), 5);
  // Bytes 3 and 4 of "source text", which shows that the refused calls left the real file pointer
  // at 3.
  EXPECT_EQ(std::string(buffer, 2), "rc");

  stream = NewFileStream("T:\\Docs\\Target.txt", kFileModeCreateExclusive);
  ASSERT_EQ(stream->status(), kStreamOk);
  stream->Write("Hello, world", 12);
  stream->Seek(5);
  stream->Truncate();
  // Cutting the file does not move the pointer, so the next write lands right behind "Hello".
  EXPECT_EQ(stream->GetPos(), 5);
  stream->Write("!", 1);
  EXPECT_EQ(stream->GetPos(), 6);
  stream.reset();
  EXPECT_EQ(Contents("Docs/Target.txt"), "Hello!");
}

TEST_F(FileStreamTest, CreateWriteSeekTruncate) {
  StreamPtr<FileStream> stream = NewFileStream("T:\\Docs\\Target.txt", kFileModeCreateExclusive);
  ASSERT_EQ(stream->status(), kStreamOk);
  stream->Write("Hello, world", 12);
  EXPECT_EQ(stream->status(), kStreamOk);
  EXPECT_EQ(stream->GetPos(), 12);
  stream->Seek(5);
  // Cuts at the position Seek has just set, leaving 5 of the 12 bytes.
  stream->Truncate();
  EXPECT_EQ(stream->GetSize(), 5);
  stream->Seek(0);
  char buffer[5];
  stream->Read(buffer, 5);
  EXPECT_EQ(std::string(buffer, 5), "Hello");
  stream->Seek(-1);
  // A refused Seek counts as a read error even on a stream that has been writing.
  EXPECT_EQ(stream->status(), kStreamReadError);
  // Closes the exclusive handle; while it is open, the second create below would be refused.
  stream.reset();
  EXPECT_EQ(Contents("Docs/Target.txt"), "Hello");
  // Creating it again empties it.
  stream = NewFileStream("T:\\Docs\\target.txt", kFileModeCreateExclusive);
  ASSERT_EQ(stream->status(), kStreamOk);
  stream.reset();
  EXPECT_EQ(Contents("Docs/Target.txt"), "");
}

TEST_F(FileStreamTest, LockStreamExcludesOtherHolders) {
  // Mode 0x142 reads and writes and lets others do both, so the two streams can be open together
  // and only the lock separates them.
  StreamPtr<FileStream> a = NewFileStream("T:\\Docs\\Source.txt", 0x142);
  StreamPtr<FileStream> b = NewFileStream("T:\\Docs\\Source.txt", 0x142);
  ASSERT_EQ(a->status(), kStreamOk);
  ASSERT_EQ(b->status(), kStreamOk);
  EXPECT_TRUE(a->LockStream());
  EXPECT_FALSE(b->LockStream());
  EXPECT_TRUE(a->UnlockStream());
  EXPECT_TRUE(b->LockStream());
  EXPECT_TRUE(b->UnlockStream());
  // The lock was already released by the line above, so there is nothing left to unlock.
  EXPECT_FALSE(b->UnlockStream());
}

TEST_F(FileStreamTest, DestroyClosesTheFile) {
  // Mode 0x110 shares nothing, so the create below can succeed only if Destroy has really closed
  // the file while the reader object still exists.
  StreamPtr<FileStream> reader = NewFileStream("T:\\Docs\\Source.txt", 0x110);
  ASSERT_EQ(reader->status(), kStreamOk);
  reader->Destroy();
  reader->Destroy();  // twice is harmless
  EXPECT_FALSE(reader->is_open());
  StreamPtr<FileStream> writer = NewFileStream("T:\\Docs\\Source.txt", kFileModeCreateExclusive);
  EXPECT_EQ(writer->status(), kStreamOk);
}

}  // namespace
}  // namespace vesk
