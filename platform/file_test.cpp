/*
 * Exercises the file functions against real files in a temporary folder that an environment
 * variable maps to drive T:. The functions under test take Windows paths, while the fixture reads
 * and writes the same files by relative host-style paths, so contents are checked without going
 * through a handle. The fixture builds a fresh folder for each test, so none depends on what
 * another left behind. Error numbers are read straight after the failing call, before another call
 * can replace them.
 */
#include "platform/file.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

// Drive T: is a temporary folder holding Docs\Source.txt ("original text").
class FileTest : public ::testing::Test {
 protected:
  // The fatal assertion returns before the write when the folder could not be made.
  void SetUp() override {
    ASSERT_TRUE(drive_.ok());
    drive_.Write("Docs/Source.txt", "original text");
  }
  std::string Contents(const char* relative) const { return drive_.Read(relative); }

  // Declared before drive_t_, whose initializer asks it for its path. Members are destroyed in
  // reverse order, so the drive mapping goes before the folder does.
  testing::TempFolder drive_{"vesk_file_"};
  testing::ScopedEnvironment drive_t_{"VESK_DRIVE_T", drive_.path()};
};

// Each row must return null with exactly its own error number.
TEST_F(FileTest, OpenFailuresGiveTheirErrorNumbers) {
  struct Case {
    const char* path;
    DWORD access;
    DWORD creation;
    DWORD error;
  };
  // Two rows fail on the mode alone although the file exists: creation 0 is no disposition, and
  // kTruncateExisting is refused with read access only, since emptying a file needs write access.
  // T:\Docs is a folder, so reading it and creating over it are both denied.
  const Case cases[] = {
      {"T:\\Docs\\Missing.txt", kGenericRead, kOpenExisting, kErrorFileNotFound},
      {"T:\\Docs\\Missing.txt", kGenericWrite, kTruncateExisting, kErrorFileNotFound},
      {"T:\\NoFolder\\x.txt", kGenericRead, kOpenExisting, kErrorPathNotFound},
      {"T:\\NoFolder\\x.txt", kGenericWrite, kCreateAlways, kErrorPathNotFound},
      {"T:\\Docs", kGenericRead, kOpenExisting, kErrorAccessDenied},
      {"T:\\Docs", kGenericWrite, kCreateAlways, kErrorAccessDenied},
      {"T:\\Docs\\Source.txt", kGenericWrite, kCreateNew, kErrorFileExists},
      {"T:\\Docs\\Source.txt", kGenericRead, 0, kErrorInvalidParameter},
      {"T:\\Docs\\Source.txt", kGenericRead, kTruncateExisting, kErrorInvalidParameter},
      {"Z:\\x.txt", kGenericRead, kOpenExisting, kErrorPathNotFound},
      {"T:\\Docs\\bad?.txt", kGenericRead, kOpenExisting, kErrorInvalidName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Clears the number of the row before. The first two rows expect the same error, so a call
    // that failed without setting one would otherwise pass on the leftover.
    SetLastError(0);
    EXPECT_EQ(CreateFile(c.path, c.access, kFileShareRead, c.creation), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // Several rows ask for write access or truncation on the existing file; none may have changed it
  // on the way to failing.
  EXPECT_EQ(Contents("Docs/Source.txt"), "original text");
}

struct Open {
  DWORD access;
  DWORD share;
  DWORD creation;
};

// Two opens of one file, the second made while the first is still held; `allowed` is the outcome
// expected of the second.
struct SharingCase {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  Open first;
  Open second;
  bool allowed;
};

class SharingTest : public FileTest, public ::testing::WithParamInterface<SharingCase> {};

// The second open spells the path in another case, so the sharing check has to recognise the file
// and not the text of its name.
TEST_P(SharingTest, SecondOpenIsAllowedOrRefusedAndTheFileIsUntouched) {
  const SharingCase& c = GetParam();
  FileHandle first = CreateFile("T:\\Docs\\Source.txt", c.first.access, c.first.share,
                                c.first.creation);
  ASSERT_NE(first, nullptr);
  FileHandle second = CreateFile("t:\\docs\\SOURCE.TXT", c.second.access, c.second.share,
                                 c.second.creation);
  if (c.allowed) {
    EXPECT_NE(second, nullptr);
    CloseFile(second);
  } else {
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(GetLastError(), kErrorSharingViolation);
    // A refused kCreateAlways or kTruncateExisting must be turned down before the file is emptied,
    // not after.
    EXPECT_EQ(Contents("Docs/Source.txt"), "original text");
  }
  CloseFile(first);
  // Once the first handle is closed nothing stands in the way.
  FileHandle later = CreateFile("T:\\Docs\\Source.txt", c.second.access, c.second.share,
                                c.second.creation);
  // The same open that may have been refused now succeeds, which shows that the first handle was
  // the only obstacle. The truncating rows do empty the file here, so its contents are not
  // compared again.
  EXPECT_NE(later, nullptr);
  CloseFile(later);
}

constexpr DWORD kRead = kGenericRead;
constexpr DWORD kWrite = kGenericWrite;
constexpr DWORD kBoth = kGenericRead | kGenericWrite;
constexpr DWORD kShareAll = kFileShareRead | kFileShareWrite;

// Sharing is checked in both directions. In ReaderMustShareWithWriter the writer shares reading,
// yet the reader is refused because it does not share the writing already going on; the next row
// adds kFileShareWrite and passes. TruncateOverSharingReader and WriterBesideSharingReader differ
// only in their disposition, so the refusal comes from the truncation and not from the modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, SharingTest,
    ::testing::Values(
        SharingCase{"ReadersShareReading", {kRead, kFileShareRead, kOpenExisting},
                    {kRead, kFileShareRead, kOpenExisting}, true},
        SharingCase{"WriteAgainstDenyWrite", {kRead, kFileShareRead, kOpenExisting},
                    {kBoth, kShareAll, kOpenExisting}, false},
        SharingCase{"CreateOverReader", {kRead, kFileShareRead, kOpenExisting},
                    {kBoth, kFileShareNone, kCreateAlways}, false},
        SharingCase{"TruncateOverSharingReader", {kRead, kShareAll, kOpenExisting},
                    {kWrite, kShareAll, kCreateAlways}, false},
        SharingCase{"TruncateExistingOverReader", {kRead, kShareAll, kOpenExisting},
                    {kWrite, kShareAll, kTruncateExisting}, false},
        SharingCase{"WriterBesideSharingReader", {kRead, kShareAll, kOpenExisting},
                    {kWrite, kShareAll, kOpenExisting}, true},
        SharingCase{"ReadAgainstExclusive", {kBoth, kFileShareNone, kOpenExisting},
                    {kRead, kShareAll, kOpenExisting}, false},
        SharingCase{"ReaderMustShareWithWriter", {kWrite, kFileShareRead, kOpenExisting},
                    {kRead, kFileShareRead, kOpenExisting}, false},
        SharingCase{"ReaderSharingWithWriter", {kWrite, kFileShareRead, kOpenExisting},
                    {kRead, kShareAll, kOpenExisting}, true}),
    [](const ::testing::TestParamInfo<SharingCase>& info) { return info.param.name; });

// The steps build on one file position, so their order matters.
TEST_F(FileTest, ReadWriteSeekSizeTruncate) {
  FileHandle h = CreateFile("T:\\Docs\\New.bin", kBoth, kFileShareNone, kCreateAlways);
  ASSERT_NE(h, nullptr);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(h, "0123456789", 10, &done));
  EXPECT_EQ(done, 10u);
  int64_t value = -1;
  ASSERT_TRUE(GetFileSize(h, &value));
  EXPECT_EQ(value, 10);
  // Four back from the end of 10 bytes is position 6, leaving "6789" to be read.
  ASSERT_TRUE(SetFilePointer(h, -4, kFileEnd, &value));
  EXPECT_EQ(value, 6);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(h, buffer, 16, &done));  // at the end: fewer bytes, still a success
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  // The position is now 10, the end: a read there succeeds with 0 bytes.
  ASSERT_TRUE(ReadFile(h, buffer, 16, &done));
  EXPECT_EQ(done, 0u);
  ASSERT_TRUE(SetFilePointer(h, 3, kFileBegin, &value));
  // Cuts at the position just set, 3, so "012" remains.
  ASSERT_TRUE(SetEndOfFile(h));
  ASSERT_TRUE(GetFileSize(h, &value));
  EXPECT_EQ(value, 3);
  // From position 3 this would lead to -7, before the start of the file.
  EXPECT_FALSE(SetFilePointer(h, -10, kFileCurrent, &value));
  EXPECT_EQ(GetLastError(), kErrorNegativeSeek);
  CloseFile(h);
  EXPECT_EQ(Contents("Docs/New.bin"), "012");

  // An existing file is emptied by kCreateAlways when nobody holds it.
  h = CreateFile("T:\\Docs\\new.BIN", kWrite, kFileShareNone, kCreateAlways);
  ASSERT_NE(h, nullptr);
  // The open succeeded, yet the last error is set: it tells the caller that kCreateAlways found a
  // file to empty.
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  CloseFile(h);
  EXPECT_EQ(Contents("Docs/New.bin"), "");
}

// Two handles on one file agree; another file, a write and a replacement
// under the same name each show in the information.
TEST_F(FileTest, InformationTellsFilesAndTheirStatesApart) {
  // Closes its handle before returning; one left open would make the kFileShareNone open further
  // down fail.
  auto information = [](const char* path, FileInformation* info) {
    FileHandle h = CreateFile(path, kGenericRead, kFileShareRead | kFileShareWrite, kOpenExisting);
    if (h == nullptr) return false;
    bool ok = GetFileInformationByHandle(h, info);
    CloseFile(h);
    return ok;
  };
  // Same text and size as Source.txt, so only the index can tell the two apart.
  drive_.Write("Docs/Other.txt", "original text");
  const int64_t before = CurrentFileTimeNs();
  FileInformation first, again, other;
  ASSERT_TRUE(information("T:\\Docs\\Source.txt", &first));
  ASSERT_TRUE(information("T:\\DOCS\\source.TXT", &again));
  ASSERT_TRUE(information("T:\\Docs\\Other.txt", &other));
  EXPECT_EQ(first.volume, again.volume);
  EXPECT_EQ(first.index, again.index);
  EXPECT_EQ(first.size, 13);
  EXPECT_EQ(first.last_write_ns, again.last_write_ns);
  EXPECT_EQ(first.change_ns, again.change_ns);
  EXPECT_NE(first.index, other.index);
  // The file system's clock may lag the current time by its resolution.
  EXPECT_LE(first.change_ns, before + 1000000000);
  // The LL keeps the product in 64 bits: 60,000,000,000 does not fit in 32. The minute's margin
  // only shows that the time is on the right scale.
  EXPECT_GT(first.change_ns, before - 60 * 1000000000LL);

  FileHandle h = CreateFile("T:\\Docs\\Source.txt", kBoth, kFileShareNone, kOpenExisting);
  ASSERT_NE(h, nullptr);
  DWORD done = 0;
  // Overwrites the first byte, so the size stays 13 and does not reveal the write.
  ASSERT_TRUE(WriteFile(h, "!", 1, &done));
  FileInformation written;
  ASSERT_TRUE(GetFileInformationByHandle(h, &written));
  CloseFile(h);
  EXPECT_EQ(written.index, first.index);
  EXPECT_EQ(written.size, 13);
  // Not strictly greater: a coarse clock may give both changes the same stamp.
  EXPECT_GE(written.change_ns, first.change_ns);

  EXPECT_FALSE(GetFileInformationByHandle(nullptr, &written));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);

  // By name, spelled in any case, without an open: the same file in the
  // state the handle left it in.
  FileInformation named;
  ASSERT_TRUE(GetFileInformationByName("T:\\docs\\SOURCE.txt", &named));
  EXPECT_EQ(named.volume, written.volume);
  EXPECT_EQ(named.index, written.index);
  EXPECT_EQ(named.size, written.size);
  EXPECT_EQ(named.change_ns, written.change_ns);
  struct Missing {
    const char* path;
    DWORD error;
  };
  for (const Missing& m : {Missing{"T:\\Docs\\None.txt", kErrorFileNotFound},
                           Missing{"T:\\None\\Source.txt", kErrorPathNotFound},
                           Missing{"T:\\Docs", kErrorAccessDenied}}) {
    SCOPED_TRACE(m.path);
    EXPECT_FALSE(GetFileInformationByName(m.path, &named));
    EXPECT_EQ(GetLastError(), m.error);
  }
}

// Only the closer releases the handle here, since the throw skips everything after it in the
// block.
TEST_F(FileTest, CloserClosesTheFileWhenItsScopeEndsByAnException) {
  try {
    FileHandle h = CreateFile("T:\\Docs\\Source.txt", kRead, kFileShareNone, kOpenExisting);
    ASSERT_NE(h, nullptr);
    FileCloser closer(h);
    // The first handle shares nothing, so even a reader that shares everything is refused. This
    // proves the file is still held just before the throw.
    EXPECT_EQ(CreateFile("T:\\Docs\\Source.txt", kRead, kShareAll, kOpenExisting), nullptr);
    EXPECT_EQ(GetLastError(), kErrorSharingViolation);
    // Unwinding destroys the closer before the handler is entered.
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  // The first handle is closed: nothing stands in the way of a new one.
  FileHandle again = CreateFile("T:\\Docs\\Source.txt", kRead, kFileShareNone, kOpenExisting);
  // A handle left open would refuse this open with a sharing violation.
  EXPECT_NE(again, nullptr);
  CloseFile(again);
}

// Both handles share everything, so the refusals come from each handle's own access and not from
// sharing. The null count pointer is allowed.
TEST_F(FileTest, AccessTheHandleLacksIsDenied) {
  FileHandle reader = CreateFile("T:\\Docs\\Source.txt", kRead, kShareAll, kOpenExisting);
  FileHandle writer = CreateFile("T:\\Docs\\Source.txt", kWrite, kShareAll, kOpenExisting);
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(writer, nullptr);
  char byte = 'x';
  EXPECT_FALSE(WriteFile(reader, &byte, 1, nullptr));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  EXPECT_FALSE(ReadFile(writer, &byte, 1, nullptr));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  CloseFile(reader);
  CloseFile(writer);
  EXPECT_EQ(Contents("Docs/Source.txt"), "original text");
  // A closed handle is refused, not followed.
  EXPECT_FALSE(CloseFile(reader));
  // The pointer is stale by now, so the handle has to be recognised as closed before anything is
  // read through it.
  EXPECT_FALSE(ReadFile(reader, &byte, 1, nullptr));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

TEST_F(FileTest, RangeLocksExcludeEachOther) {
  FileHandle a = CreateFile("T:\\Docs\\Source.txt", kBoth, kShareAll, kOpenExisting);
  FileHandle b = CreateFile("T:\\Docs\\Source.txt", kBoth, kShareAll, kOpenExisting);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Covers bytes 0 to 0xFFFFFE; the end of the range is exclusive.
  ASSERT_TRUE(LockFile(a, 0, 0xFFFFFF));
  // Shares just one byte, 0xFFFFFE, with the first lock, which is enough to be refused.
  EXPECT_FALSE(LockFile(b, 0xFFFFFE, 10));
  EXPECT_EQ(GetLastError(), kErrorLockViolation);
  EXPECT_FALSE(LockFile(a, 5, 1));  // overlapping locks of one handle too
  // Starts on the first byte after the lock of `a`: ranges that only touch do not conflict.
  EXPECT_TRUE(LockFile(b, 0xFFFFFF, 10));
  EXPECT_FALSE(UnlockFile(a, 0, 10));  // not the range that was locked
  EXPECT_EQ(GetLastError(), kErrorNotLocked);
  ASSERT_TRUE(UnlockFile(a, 0, 0xFFFFFF));
  // Ends where the other lock of `b` begins, so it fits now that `a` has let go.
  EXPECT_TRUE(LockFile(b, 0, 0xFFFFFF));
  CloseFile(b);  // closing releases its locks
  EXPECT_TRUE(LockFile(a, 0, 0xFFFFFF));
  CloseFile(a);
}

}  // namespace
}  // namespace platform
