/*
 * Runs the registry's public functions against real hive files in a temporary folder that the
 * fixture puts into VESK_REGISTRY_DIR, so what a test stores outlives its handles and is visible
 * to child processes. Helpers create keys, write and read DWORDs and collect enumerated names; the
 * tests compare those results with exact error numbers. The later tests fork children to check
 * sharing, write locking, batches and a writer killed at work. Children answer through their exit
 * status, because an expectation failing in a child would not be recorded in the parent.
 */
#include "platform/registry.h"

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

// Each test gets its own registry folder.
class RegistryTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  // The switch is process-wide: left on, it would make later tests in the same process fail on the
  // machine and classes hives.
  void TearDown() override { SetRegistryLimitedUser(false); }

  // Returns an open handle that the caller must close. A failure is recorded with EXPECT_EQ, since
  // the ASSERT macros can only be used in functions returning void; the test then goes on with
  // whatever handle came back, normally null.
  HKEY Create(HKEY hive, const char* path, DWORD access = kKeyAllAccess) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(hive, path, access, &key, nullptr), kErrorSuccess)
        << path;
    return key;
  }

  // Must be declared before registry_dir_, whose initialiser reads folder_.path(). Members are
  // destroyed in reverse order, so the environment guard goes before the folder does.
  testing::TempFolder folder_{"vesk_registry_"};
  testing::ScopedEnvironment registry_dir_{"VESK_REGISTRY_DIR", folder_.path()};
};

// Stores the value in the byte order of the host. A failed assertion leaves only this helper, not
// the test that called it.
void SetDword(HKEY key, const char* name, DWORD value) {
  BYTE bytes[4];
  std::memcpy(bytes, &value, 4);
  ASSERT_EQ(RegSetValueEx(key, name, kRegDword, bytes, 4), kErrorSuccess);
}

// Reads a DWORD value; returns -1 when the read fails.
int64_t GetDword(HKEY key, const char* name) {
  DWORD type = 0;
  BYTE bytes[4];
  // In and out: the capacity on entry, the value's length afterwards. A value longer than four
  // bytes fails with kErrorMoreData and so also reads as -1.
  DWORD size = 4;
  if (RegQueryValueEx(key, name, &type, bytes, &size) != kErrorSuccess ||
      type != kRegDword || size != 4) {
    return -1;
  }
  DWORD value;
  std::memcpy(&value, bytes, 4);
  // The 64-bit result keeps -1 apart from every DWORD: a stored 0xFFFFFFFF comes back as
  // 4294967295.
  return value;
}

// Collects names by rising index until a call fails. Every error ends the list just as
// kErrorNoMoreItems does, so an unreadable key looks like an empty one; the bound of 1000 stops
// the loop should the end never be reported.
std::vector<std::string> ValueNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0; i < 1000; ++i) {
    char name[300];
    // Set anew for each index, because the call replaces it with the length of the name found.
    // After the default value, whose name is empty, it would otherwise offer a buffer of size 0.
    DWORD length = sizeof name;
    if (RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr) !=
        kErrorSuccess) {
      break;
    }
    names.emplace_back(name, length);
  }
  return names;
}

// Same scheme as ValueNames. The buffer holds the longest key name allowed, 255 characters and the
// terminating zero.
std::vector<std::string> SubKeyNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0; i < 1000; ++i) {
    char name[300];
    DWORD length = sizeof name;
    if (RegEnumKeyEx(key, i, name, &length) != kErrorSuccess) break;
    names.emplace_back(name, length);
  }
  return names;
}

TEST_F(RegistryTest, TypedValuesRoundTripWithNamesIgnoringCase) {
  HKEY key = Create(kHkeyCurrentUser, "Software\\Kembrit\\Configuration");
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  // Zero, newline, space and percent are bytes that a line-based text format has to escape to
  // bring back unchanged.
  const std::string binary("\x00\x01\xFF\n %", 6);
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
  } cases[] = {
      {"Text", kRegSz, std::string("hello\0", 6)},
      {"Count", kRegDword, std::string("\x2A\x00\x00\x00", 4)},
      {"Blob", kRegBinary, binary},
      {"", kRegSz, std::string("default\0", 8)},
      {"Empty Blob", kRegBinary, ""},
      {"name with \xE9 and %", kRegExpandSz, std::string("x\0", 2)},
  };
  // Sizes are passed explicitly and count the terminating zero of the text values: "hello" is
  // stored as 6 bytes. The registry must hand back exactly these bytes, adding and trimming
  // nothing.
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueEx(key, c.name, c.type,
                            reinterpret_cast<const BYTE*>(c.data.data()),
                            static_cast<DWORD>(c.data.size())),
              kErrorSuccess);
  }
  RegCloseKey(key);
  // A new handle, opened through another spelling of the path.
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyEx(kHkeyCurrentUser, "SOFTWARE\\kembrit\\CONFIGURATION",
                         kKeyRead, &again),
            kErrorSuccess);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string upper(c.name);
    for (char& ch : upper) ch = static_cast<char>(toupper(ch));
    DWORD type = 0;
    DWORD size = 0;
    // First step of the usual pair of calls: null data asks only for type and size. It uses the
    // upper-case name, while the read below uses the spelling that was stored, so both must find
    // the same value.
    ASSERT_EQ(RegQueryValueEx(again, upper.c_str(), &type, nullptr, &size),
              kErrorSuccess);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.data.size());
    // One byte more than needed, because data() of an empty vector may be null, which would turn
    // the read of "Empty Blob" into another size query.
    std::vector<BYTE> data(size + 1);
    ASSERT_EQ(RegQueryValueEx(again, c.name, &type, data.data(), &size),
              kErrorSuccess);
    EXPECT_EQ(std::string(data.begin(), data.begin() + size), c.data);
  }
  RegCloseKey(again);
}

TEST_F(RegistryTest, QueryReportsMissingValuesAndShortBuffers) {
  HKEY key = Create(kHkeyCurrentUser, "Software\\A");
  DWORD type = 0;
  DWORD size = 4;
  BYTE data[16];
  EXPECT_EQ(RegQueryValueEx(key, "Missing", &type, data, &size),
            kErrorFileNotFound);
  const BYTE twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(RegSetValueEx(key, "Long", kRegBinary, twelve, 12), kErrorSuccess);
  // Set again because the failed query above may have changed it; four bytes are offered for a
  // value of twelve.
  size = 4;
  // The stored value begins with 1, so a surviving 0xEE in the first byte shows that the buffer
  // was left alone.
  std::memset(data, 0xEE, sizeof data);
  EXPECT_EQ(RegQueryValueEx(key, "Long", &type, data, &size), kErrorMoreData);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(data[0], 0xEE) << "nothing is copied into a short buffer";
  RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesEnumerateInOrderOfCreationWithEmptyNames) {
  HKEY key = Create(kHkeyCurrentUser, "Software\\Order");
  SetDword(key, "", 1);
  SetDword(key, "Zeta", 2);
  SetDword(key, "alpha", 3);
  SetDword(key, "ZETA", 4);  // replaces, keeps its place and first spelling
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"", "Zeta", "alpha"}));
  EXPECT_EQ(GetDword(key, "zeta"), 4);
  // Deleting through the later spelling removes the one entry there is; the second delete would
  // succeed if "ZETA" had been added beside "Zeta".
  ASSERT_EQ(RegDeleteValue(key, "ZETA"), kErrorSuccess);
  EXPECT_EQ(RegDeleteValue(key, "Zeta"), kErrorFileNotFound);
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"", "alpha"}));

  // A name that does not fit the buffer ends with kErrorMoreData.
  char small[3];
  // Index 1 is now "alpha", which needs 5 characters and a zero, 6 in all, against the 3 offered.
  DWORD length = sizeof small;
  EXPECT_EQ(RegEnumValue(key, 1, small, &length, nullptr, nullptr, nullptr),
            kErrorMoreData);
  // Restored for the next call. Index 2 lies past the two remaining values, and this is reported
  // as the end even though the buffer is tiny.
  length = sizeof small;
  EXPECT_EQ(RegEnumValue(key, 2, small, &length, nullptr, nullptr, nullptr),
            kErrorNoMoreItems);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SubKeysEnumerateSortedAndTreesDeleteWhole) {
  HKEY root = Create(kHkeyCurrentUser, "Software\\Tree");
  for (const char* path : {"beta\\x\\y", "Alpha", "gamma", "beta\\z", "Alpha B"}) {
    // The handle is closed at once, as a key lives on without one. "beta\x\y" also creates the
    // levels above it, and "beta\z" then reuses "beta", which is why that name is listed once.
    RegCloseKey(Create(root, path));
  }
  EXPECT_EQ(SubKeyNames(root),
            (std::vector<std::string>{"Alpha", "Alpha B", "beta", "gamma"}));

  // Opens the existing key through another spelling and keeps the handle open while the tree above
  // it is deleted.
  HKEY inner = Create(root, "BETA\\X");
  SetDword(inner, "v", 7);
  ASSERT_EQ(SHDeleteKey(root, "Beta"), kErrorSuccess);
  EXPECT_EQ(SubKeyNames(root),
            (std::vector<std::string>{"Alpha", "Alpha B", "gamma"}));
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(root, "beta\\x\\y", kKeyRead, &gone), kErrorFileNotFound);
  // A handle into the deleted tree no longer reaches anything.
  EXPECT_EQ(GetDword(inner, "v"), -1);
  DWORD type = 0;
  // GetDword turns every failure into -1, so the exact error is checked here. The deleted key is
  // reported although neither data nor size is asked for.
  EXPECT_EQ(RegQueryValueEx(inner, "v", &type, nullptr, nullptr), kErrorKeyDeleted);
  EXPECT_EQ(SHDeleteKey(root, "beta"), kErrorFileNotFound);
  // A handle whose key was deleted still has to be closed.
  RegCloseKey(inner);
  RegCloseKey(root);
}

TEST_F(RegistryTest, FreshHivesHoldTheirTopKeys) {
  // Nothing has been written to the folder yet, so the top keys must appear on a mere read.
  EXPECT_EQ(SubKeyNames(kHkeyLocalMachine), (std::vector<std::string>{"Software"}));
  EXPECT_EQ(SubKeyNames(kHkeyCurrentUser), (std::vector<std::string>{"Software"}));
  EXPECT_EQ(SubKeyNames(kHkeyClassesRoot),
            (std::vector<std::string>{"AppID", "CLSID", "Interface", "TypeLib"}));
}

TEST_F(RegistryTest, RejectsBadPathsAndHandles) {
  HKEY key = nullptr;
  struct Case {
    const char* path;
    LONG result;
  } cases[] = {
      {"\\Software", static_cast<LONG>(kErrorBadPathname)},
      {"Software\\\\A", static_cast<LONG>(kErrorBadPathname)},
      {"Software\\", static_cast<LONG>(kErrorBadPathname)},
      {"Software\\Missing", static_cast<LONG>(kErrorFileNotFound)},
  };
  // The first three paths have an empty component at the start, in the middle and at the end; the
  // last is well formed but names a key that does not exist.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RegOpenKeyEx(kHkeyCurrentUser, c.path, kKeyRead, &key), c.result);
    // The variable is shared by all rounds, so this also shows that no failed open left a handle
    // in it.
    EXPECT_EQ(key, nullptr);
  }
  // One character above kMaxKeyNameLength. The limit applies to a single component, and exceeding
  // it is an invalid parameter, not a bad path.
  std::string long_name = "Software\\" + std::string(256, 'n');
  EXPECT_EQ(RegCreateKeyEx(kHkeyCurrentUser, long_name.c_str(), kKeyAllAccess,
                           &key, nullptr),
            kErrorInvalidParameter);
  // A value that was never handed out as a handle. It has to be recognised as unknown without
  // being dereferenced, since nothing is normally mapped at such an address.
  HKEY bogus = reinterpret_cast<HKEY>(uintptr_t{0x1234});
  EXPECT_EQ(RegOpenKeyEx(bogus, "x", kKeyRead, &key), kErrorInvalidHandle);
  EXPECT_EQ(RegCloseKey(bogus), kErrorInvalidHandle);
}

TEST_F(RegistryTest, ReadOnlyHandleCannotWrite) {
  RegCloseKey(Create(kHkeyCurrentUser, "Software\\Ro"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(kHkeyCurrentUser, "Software\\Ro", kKeyRead, &key),
            kErrorSuccess);
  BYTE one = 1;
  EXPECT_EQ(RegSetValueEx(key, "x", kRegBinary, &one, 1), kErrorAccessDenied);
  HKEY child = nullptr;
  // Only read access is asked for the child; what counts is that the parent handle lacks
  // kKeyCreateSubKey. kKeyRead is 0x20019, which contains neither 0x2 nor 0x4.
  EXPECT_EQ(RegCreateKeyEx(key, "child", kKeyRead, &child, nullptr),
            kErrorAccessDenied);
  RegCloseKey(key);
}

TEST_F(RegistryTest, LimitedUserCannotWriteMachineHives) {
  // Must be created before the switch below, after which this hive takes no new keys.
  HKEY existing = Create(kHkeyLocalMachine, "Software\\Kembrit");
  SetDword(existing, "value", 9);
  SetRegistryLimitedUser(true);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(kHkeyLocalMachine, "Software\\Kembrit", kKeyWrite, &key),
            kErrorAccessDenied);
  // Creating is refused even when only read access is requested for the new key.
  EXPECT_EQ(RegCreateKeyEx(kHkeyLocalMachine, "Software\\New", kKeyRead, &key,
                           nullptr),
            kErrorAccessDenied);
  EXPECT_EQ(RegCreateKeyEx(kHkeyClassesRoot, "CLSID\\{x}", kKeyRead, &key, nullptr),
            kErrorAccessDenied);
  EXPECT_EQ(SHDeleteKey(kHkeyLocalMachine, "Software\\Kembrit"), kErrorAccessDenied);
  BYTE one = 1;
  // A handle opened before the switch loses its write rights too.
  EXPECT_EQ(RegSetValueEx(existing, "value", kRegBinary, &one, 1),
            kErrorAccessDenied);
  EXPECT_EQ(RegDeleteValue(existing, "value"), kErrorAccessDenied);
  // Reading the machine hive and writing the user hive still work.
  ASSERT_EQ(RegOpenKeyEx(kHkeyLocalMachine, "Software\\Kembrit", kKeyRead, &key),
            kErrorSuccess);
  // Still 9, so the refused set, value delete and tree delete changed nothing.
  EXPECT_EQ(GetDword(key, "value"), 9);
  RegCloseKey(key);
  HKEY user = Create(kHkeyCurrentUser, "Software\\Ostrel");
  SetDword(user, "value", 3);
  RegCloseKey(user);
  RegCloseKey(existing);
}

TEST_F(RegistryTest, DamagedHiveIsNeverOverwritten) {
  HKEY key = Create(kHkeyCurrentUser, "Software\\A");
  SetDword(key, "v", 1);
  const std::string damaged = "vesk-registry 1\nkey \nvalue x 4 0";
  {
    // Replaces the hive's content while `key` stays open, so the calls below must notice the
    // change on disk. The inner block closes the stream, which flushes the text before the
    // registry reads it.
    std::ofstream out(folder_.Host("HKCU.hive"), std::ios::binary | std::ios::trunc);
    out << damaged;
  }
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, &size),
            kErrorRegistryCorrupt);
  BYTE one = 1;
  EXPECT_EQ(RegSetValueEx(key, "v", kRegBinary, &one, 1), kErrorRegistryCorrupt);
  // Compared byte for byte: the failed write must neither repair nor replace the file.
  EXPECT_EQ(folder_.Read("HKCU.hive"), damaged);
  RegCloseKey(key);
}

using testing::RunInChild;

TEST_F(RegistryTest, AnotherProcessSeesWhatOneWrote) {
  // The two failure codes tell which step went wrong in the child: 1 for creating the key, 2 for
  // setting the value.
  int child = RunInChild([] {
    HKEY key = nullptr;
    if (RegCreateKeyEx(kHkeyLocalMachine, "Software\\Kembrit\\Hollinway Server",
                       kKeyAllAccess, &key, nullptr) != kErrorSuccess) {
      return 1;
    }
    BYTE one[4] = {1, 0, 0, 0};
    return RegSetValueEx(key, "SupportsUserDictionaries", kRegDword, one, 4) ==
                   kErrorSuccess
               ? 0
               : 2;
  });
  ASSERT_EQ(child, 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(kHkeyLocalMachine, "software\\kembrit\\hollinway server",
                         kKeyRead, &key),
            kErrorSuccess);
  EXPECT_EQ(GetDword(key, "SupportsUserDictionaries"), 1);

  // And the other way: a handle held across another process's change sees it.
  ASSERT_EQ(RunInChild([] {
              HKEY k = nullptr;
              if (RegOpenKeyEx(kHkeyLocalMachine,
                               "Software\\Kembrit\\Hollinway Server", kKeyAllAccess,
                               &k) != kErrorSuccess) {
                return 1;
              }
              return RegDeleteValue(k, "SupportsUserDictionaries") == kErrorSuccess
                         ? 0
                         : 2;
            }),
            0);
  // `key` was opened before the child's delete, so the read must go to the current hive and not to
  // a copy kept with the handle.
  EXPECT_EQ(GetDword(key, "SupportsUserDictionaries"), -1);
  RegCloseKey(key);
}

TEST_F(RegistryTest, WritersInSeveralProcessesLoseNothing) {
  HKEY key = Create(kHkeyCurrentUser, "Software\\Shared");
  constexpr int kChildren = 3;
  constexpr int kEach = 20;
  std::vector<pid_t> pids;
  for (int c = 0; c < kChildren; ++c) {
    // Forked directly so that the children write at the same time.
    pid_t pid = fork();
    if (pid == 0) {
      HKEY k = nullptr;
      if (RegOpenKeyEx(kHkeyCurrentUser, "Software\\Shared", kKeyAllAccess, &k) !=
          kErrorSuccess) {
        _exit(1);
      }
      for (int i = 0; i < kEach; ++i) {
        // Names differ between children and rounds, from "c0_0" to "c2_19", so no write replaces
        // another and each lost update leaves the total short.
        std::string name = "c" + std::to_string(c) + "_" + std::to_string(i);
        BYTE b = static_cast<BYTE>(i);
        if (RegSetValueEx(k, name.c_str(), kRegBinary, &b, 1) != kErrorSuccess) {
          _exit(2);
        }
      }
      // _exit ends the child without running the fixture's destructors or the rest of the test
      // program, which belong to the parent.
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 3 children with 20 values each give 60, well below the 1000 at which ValueNames stops.
  EXPECT_EQ(ValueNames(key).size(), static_cast<size_t>(kChildren * kEach));
  RegCloseKey(key);
}

// Reads value `name` of HKCU\Software\Batch in a child process: its
// DWORD, or 99 when the key or value is missing.
int DwordSeenByAnotherProcess(const char* name) {
  return RunInChild([name] {
    HKEY k = nullptr;
    if (RegOpenKeyEx(kHkeyCurrentUser, "Software\\Batch", kKeyRead, &k) != kErrorSuccess) {
      return 99;
    }
    const int64_t value = GetDword(k, name);
    RegCloseKey(k);
    // An exit status carries only 0 to 255, so -1 could not pass through it. Values checked this
    // way must therefore be small and different from 99.
    return value < 0 ? 99 : static_cast<int>(value);
  });
}

TEST_F(RegistryTest, BatchWritesItsChangesAtOnceWhenItEnds) {
  // A writer in another process, started before the batch takes the lock,
  // writes once told to; it must wait for the batch and lose nothing.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t writer = fork();
  if (writer == 0) {
    char byte = 0;
    close(go[1]);
    // Blocks until the parent sends its byte, so the writer stays away from the hive until the
    // batch holds the lock.
    if (read(go[0], &byte, 1) != 1) _exit(3);
    HKEY k = nullptr;
    if (RegCreateKeyEx(kHkeyCurrentUser, "Software\\Batch", kKeyAllAccess, &k, nullptr) !=
        kErrorSuccess) {
      _exit(1);
    }
    BYTE three[4] = {3, 0, 0, 0};
    _exit(RegSetValueEx(k, "third", kRegDword, three, 4) == kErrorSuccess ? 0 : 2);
  }
  ASSERT_GT(writer, 0);
  // Each side closes the pipe end it does not use; the child's read can then end, instead of
  // waiting forever, once the parent's write end is closed.
  close(go[0]);

  RegistryBatch batch;
  {
    RegistryBatch nested;  // inert: its end writes nothing
    HKEY key = Create(kHkeyCurrentUser, "Software\\Batch");
    SetDword(key, "first", 1);
    SetDword(key, "second", 2);
    ASSERT_EQ(RegDeleteValue(key, "first"), kErrorSuccess);
    // The batch's own thread sees its changes at once.
    EXPECT_EQ(GetDword(key, "first"), -1);
    EXPECT_EQ(GetDword(key, "second"), 2);
    RegCloseKey(key);
    EXPECT_EQ(nested.End(), kErrorSuccess);
  }
  // Nothing is in the store yet.
  EXPECT_EQ(DwordSeenByAnotherProcess("second"), 99);
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  // Gives the writer time to reach the lock and wait there. The outcome does not depend on it: a
  // slower writer simply writes after the batch has ended.
  usleep(100 * 1000);
  EXPECT_EQ(batch.End(), kErrorSuccess);
  // Ending twice is allowed; the second call has nothing left to write.
  EXPECT_EQ(batch.End(), kErrorSuccess);
  int status = 0;
  // The writer must have finished before "third" is looked up.
  waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // "second" and "third" can both be present only if the writer worked on the hive as the batch
  // left it, not on a copy read before waiting.
  EXPECT_EQ(DwordSeenByAnotherProcess("second"), 2);
  EXPECT_EQ(DwordSeenByAnotherProcess("first"), 99);
  EXPECT_EQ(DwordSeenByAnotherProcess("third"), 3);
  // After the end the thread works on the store again.
  HKEY key = Create(kHkeyCurrentUser, "Software\\Batch");
  SetDword(key, "fourth", 4);
  RegCloseKey(key);
  EXPECT_EQ(DwordSeenByAnotherProcess("fourth"), 4);
}

// Another thread of the process that writes a hive the batch holds neither
// waits for the batch (it could not take the lock the batch holds) nor
// loses its change.
TEST_F(RegistryTest, OtherThreadsWriteThroughTheBatch) {
  RegistryBatch batch;
  HKEY key = Create(kHkeyCurrentUser, "Software\\Batch");
  SetDword(key, "first", 1);
  // The async policy forces a real second thread; a deferred task would run in this thread, and
  // only when its result is fetched.
  auto written = std::async(std::launch::async, [] {
    HKEY k = nullptr;
    if (RegCreateKeyEx(kHkeyCurrentUser, "Software\\Batch", kKeyAllAccess, &k, nullptr) !=
        kErrorSuccess) {
      return false;
    }
    BYTE two[4] = {2, 0, 0, 0};
    const bool set = RegSetValueEx(k, "second", kRegDword, two, 4) == kErrorSuccess;
    RegCloseKey(k);
    return set;
  });
  // The batch ends only further down, so finishing here shows that the other thread did not wait
  // for it.
  ASSERT_EQ(written.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(written.get());
  // Read before End, so the other thread's change must already be in the copy that the batch
  // shares.
  EXPECT_EQ(GetDword(key, "second"), 2);
  RegCloseKey(key);
  EXPECT_EQ(batch.End(), kErrorSuccess);
  EXPECT_EQ(DwordSeenByAnotherProcess("first"), 1);
  EXPECT_EQ(DwordSeenByAnotherProcess("second"), 2);
}

TEST_F(RegistryTest, WriterKilledMidWriteLeavesAWholeStore) {
  // The child rewrites a large value again and again; the parent kills it
  // once the first write is done, whatever it is doing at that moment.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    HKEY k = nullptr;
    if (RegCreateKeyEx(kHkeyCurrentUser, "Software\\Big", kKeyAllAccess, &k,
                       nullptr) != kErrorSuccess) {
      _exit(1);
    }
    // 1 << 18 is 262144 bytes; a large value makes each write longer and the kill likelier to land
    // inside one.
    std::string blob(1 << 18, '\0');
    for (int round = 0; round < 100000; ++round) {
      // Each round fills the whole value with a single byte, the low 8 bits of the round number,
      // so a mixture of two neighbouring rounds would show as unequal bytes.
      std::memset(blob.data(), round & 0xFF, blob.size());
      if (RegSetValueEx(k, "Blob", kRegBinary,
                        reinterpret_cast<const BYTE*>(blob.data()),
                        static_cast<DWORD>(blob.size())) != kErrorSuccess) {
        _exit(2);
      }
      // Signalled only after the first complete write, so the key and value are sure to exist when
      // the parent opens them.
      if (round == 0) {
        char one = 1;
        if (write(ready[1], &one, 1) != 1) _exit(3);
      }
    }
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that fails early makes the read below
  // return 0 instead of hanging.
  close(ready[1]);
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  close(ready[0]);
  // SIGKILL cannot be caught, so the child gets no chance to finish a write or tidy up.
  kill(pid, SIGKILL);
  int status = 0;
  // Waits until the child is gone, so that it cannot write during the checks that follow.
  waitpid(pid, &status, 0);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(kHkeyCurrentUser, "Software\\Big", kKeyAllAccess, &key),
            kErrorSuccess);
  DWORD size = 1 << 18;
  std::vector<BYTE> data(size);
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueEx(key, "Blob", &type, data.data(), &size), kErrorSuccess);
  ASSERT_EQ(size, 1u << 18);
  for (BYTE b : data) ASSERT_EQ(b, data[0]) << "a value from one single write";
  // The store takes writes again; a stale temporary file does not matter.
  SetDword(key, "After", 5);
  EXPECT_EQ(GetDword(key, "After"), 5);
  RegCloseKey(key);
}

// Without HOME the store lives in the home folder the password database
// gives, never in the current folder, which another user may have filled.
TEST_F(RegistryTest, WithoutHomeTheStoreIsInThePasswordDatabasesHome) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Both variables are removed because each takes precedence over the password database.
  testing::ScopedEnvironment no_dir{"VESK_REGISTRY_DIR", nullptr};
  testing::ScopedEnvironment no_home{"HOME", nullptr};
  const std::string before = std::filesystem::current_path();
  // Moves to a folder with a different path, so falling back to the current folder would give
  // another result. No key is opened here; only the folder's name is compared.
  std::filesystem::current_path(folder_.path());
  EXPECT_EQ(RegistryStoreFolder(), std::string(entry->pw_dir) + "/.vesk-registry");
  // The current folder belongs to the whole process and would otherwise carry over into later
  // tests.
  std::filesystem::current_path(before);
}

// A store another user owns or may write is neither read nor written, and
// the reason names it. The user that owns it is made up when this test
// runs as root; otherwise only the store that others may write is tried.
TEST_F(RegistryTest, AStoreAnotherUserControlsIsNotUsed) {
  HKEY key = Create(kHkeyClassesRoot, "CLSID\\{0}\\LocalServer32");
  const char kProgram[] = "/tmp/their-program";
  ASSERT_EQ(RegSetValueEx(key, "", kRegSz, reinterpret_cast<const BYTE*>(kProgram), sizeof kProgram),
            kErrorSuccess);
  RegCloseKey(key);
  struct Case {
    const char* what;
    uid_t owner;
    std::filesystem::perms mode;
  };
  std::vector<Case> cases = {{"others may write it", getuid(), std::filesystem::perms::all}};
  // Only root may give a folder to another user.
  if (getuid() == 0) {
    cases.push_back({"another user owns it", 60123, std::filesystem::perms::owner_all});
  } else {
    std::printf("not root: a store of another user cannot be made, only one others may write\n");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::permissions(folder_.path(), c.mode);
    // A group of -1 leaves the group unchanged. In the first case the owner is the current user
    // already, so the call also succeeds without root.
    ASSERT_EQ(chown(folder_.path().c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(RegOpenKeyEx(kHkeyClassesRoot, "CLSID\\{0}\\LocalServer32", kKeyQueryValue, &key),
              kErrorAccessDenied);
    // The user hive is refused too, as the check concerns the folder and not one hive.
    EXPECT_EQ(RegCreateKeyEx(kHkeyCurrentUser, "Software\\Mine", kKeyAllAccess, &key, nullptr),
              kErrorAccessDenied);
    EXPECT_NE(RegistryStoreProblem().find(folder_.path()), std::string::npos)
        << RegistryStoreProblem();
    // Restores owner and mode before the next case. The empty answer below shows that the folder
    // is examined anew and an earlier refusal is not remembered.
    ASSERT_EQ(chown(folder_.path().c_str(), getuid(), static_cast<gid_t>(-1)), 0);
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(RegistryStoreProblem(), "");
  }
  // A hive file others may write is not read either.
  std::filesystem::permissions(folder_.path() + "/HKCR.hive", std::filesystem::perms::all);
  EXPECT_EQ(RegOpenKeyEx(kHkeyClassesRoot, "CLSID\\{0}\\LocalServer32", kKeyQueryValue, &key),
            kErrorAccessDenied);
}

}  // namespace
}  // namespace platform
