/*
 * Exercises the preference stores, the product and host settings, the startup entry and the server
 * cache against a registry kept in a temporary folder. The fixture points VESK_REGISTRY_DIR at
 * that folder, so each fixture test starts with no keys. Tests usually write through plain
 * Registry objects on the machine and user paths, then check what the layered classes make of
 * them. Results that are cached for the life of a process are checked in child processes, which
 * report through their exit code: a number for the step that failed, or the computed bits.
 */
#include "server/support/settings/config_prefs.h"

#include "platform/directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "server/support/files/text_file.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/settings/host_features.h"
#include "server/support/settings/product_settings.h"
#include "server/support/settings/run_at_startup_registry.h"
#include "server/support/settings/server_cache_prefs.h"
#include "server/support/system/data_folder.h"

namespace maravel {
namespace {

// A fresh registry for each test.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  // The limited-user switch is process-wide, so it is cleared here or the following tests would
  // run as a limited user.
  void TearDown() override { platform::SetRegistryLimitedUser(false); }

  // Must stay declared before `registry_dir_`, whose initialiser uses this folder's path. Members
  // are destroyed in reverse order, so the environment override ends before the folder object
  // does.
  platform::testing::TempFolder folder_{"vesk_prefs_"};
  platform::testing::ScopedEnvironment registry_dir_{"VESK_REGISTRY_DIR", folder_.path()};
};

// The two paths differ only in the maker component, which is the replacement MakeUserKeyPath
// performs.
const std::string kMachinePath = "Software\\Kembrit\\Configuration\\maravel";
const std::string kUserPath = "Software\\Ostrel\\Configuration\\maravel";

TEST_F(PrefsTest, ReadsUserThenMachineAndWritesUser) {
  Registry machine(platform::kHkeyLocalMachine, kMachinePath);
  Registry user(platform::kHkeyCurrentUser, kUserPath);
  machine.SetDword("Both", 1);
  machine.SetString("MachineOnly", "m");
  user.SetDword("Both", 2);
  user.SetString("UserOnly", "u");

  ConfigPrefs prefs(kMachinePath);
  EXPECT_EQ(prefs.GetPath(), kMachinePath);
  EXPECT_EQ(prefs.ReadDword("Both", 0), 2u) << "the user's value hides the machine's";
  EXPECT_EQ(prefs.ReadString("MachineOnly", ""), "m");
  EXPECT_EQ(prefs.ReadString("UserOnly", ""), "u");
  EXPECT_EQ(prefs.ReadString("Neither", "default"), "default");

  EXPECT_EQ(prefs.SetDword("Written", 5), 0);
  EXPECT_EQ(user.ReadDword("Written", 0), 5u);
  // Reading the machine store directly with default 0 shows that the value is absent there; a read
  // through `prefs` would find the user's 5.
  EXPECT_EQ(machine.ReadDword("Written", 0), 0u) << "the machine key is not written";
}

TEST_F(PrefsTest, DeletesFromBoth) {
  Registry machine(platform::kHkeyLocalMachine, kMachinePath);
  Registry user(platform::kHkeyCurrentUser, kUserPath);
  machine.SetDword("Both", 1);
  user.SetDword("Both", 2);
  user.SetDword("UserOnly", 2);
  machine.SetDword("MachineOnly", 1);

  ConfigPrefs prefs(kMachinePath);
  EXPECT_TRUE(prefs.DeleteValue("Both"));
  // The default 9 differs from both stored values, 1 and 2, so a value left in either key would
  // show.
  EXPECT_EQ(prefs.ReadDword("Both", 9), 9u) << "gone from both keys";
  // One store holding the value is enough for true; the next line checks the opposite side, and
  // "Nowhere" gives false because both deletions fail.
  EXPECT_TRUE(prefs.DeleteValue("UserOnly"));
  EXPECT_TRUE(prefs.DeleteValue("MachineOnly"));
  EXPECT_FALSE(prefs.DeleteValue("Nowhere"));

  // Setting a value through a SubKey creates the subkey, so both hives now have a "Sub" with
  // content for DeleteKey to remove.
  SubKey(machine, "Sub").SetDword("v", 1);
  SubKey(user, "Sub").SetDword("v", 1);
  EXPECT_TRUE(prefs.DeleteKey("Sub"));
  EXPECT_TRUE(prefs.GetSubKeyNames().empty());
}

TEST_F(PrefsTest, LimitedUserDeletesOnlyTheirOwnValue) {
  Registry(platform::kHkeyLocalMachine, kMachinePath).SetDword("Both", 1);
  Registry(platform::kHkeyCurrentUser, kUserPath).SetDword("Both", 2);
  // Switched on only after the machine default is stored, because a limited user could not write
  // it.
  platform::SetRegistryLimitedUser(true);
  ConfigPrefs prefs(kMachinePath);
  EXPECT_TRUE(prefs.DeleteValue("Both")) << "the user's deletion succeeded";
  // Only the user's 2 was removed. The refused machine deletion raised an exception inside
  // DeleteFromBoth, which counted it as false and went on to the user store.
  EXPECT_EQ(prefs.ReadDword("Both", 0), 1u) << "the machine default shows again";
  EXPECT_EQ(prefs.SetDword("Mine", 3), 0);
  EXPECT_EQ(prefs.ReadDword("Mine", 0), 3u);
}

TEST_F(PrefsTest, EnumeratesTheUserListOrElseTheMachineList) {
  Registry machine(platform::kHkeyLocalMachine, kMachinePath);
  machine.SetDword("M1", 1);
  machine.SetDword("M2", 1);
  SubKey(machine, "MachineSub").SetDword("v", 1);
  ConfigPrefs prefs(kMachinePath);
  // No user key exists yet, so the user list is empty and the machine list is returned.
  EXPECT_EQ(prefs.GetValueNames(), (std::vector<std::string>{"M1", "M2"}));
  EXPECT_EQ(prefs.GetSubKeyNames(), (std::vector<std::string>{"MachineSub"}));

  // One per-user value is enough to hide the whole machine list from GetValueNames.
  prefs.SetDword("U1", 1);
  EXPECT_EQ(prefs.GetValueNames(), (std::vector<std::string>{"U1"})) << "never merged";
  // The lower-case prefix also shows that matching ignores case: "m" finds M1 and M2.
  EXPECT_EQ(prefs.GetValueNamesWithPrefix("m"), (std::vector<std::string>{"M1", "M2"}))
      << "no per-user name has the prefix";
  EXPECT_EQ(prefs.GetValueNamesWithPrefix("u"), (std::vector<std::string>{"U1"}));
}

TEST_F(PrefsTest, SubKeyConfigAndKeyPaths) {
  ConfigPrefs prefs(MakeConfigurationKeyPath("maravel"));
  SubKey_Config info(prefs, "DictionaryInfo");
  EXPECT_EQ(info.GetPath(), kMachinePath + "\\DictionaryInfo");
  info.SetDword("gen", 7);
  // The subkey's name is joined to the machine path first and the maker replaced afterwards, so
  // the write lands below the user's twin of the parent key.
  EXPECT_EQ(Registry(platform::kHkeyCurrentUser, kUserPath + "\\DictionaryInfo")
                .ReadDword("gen", 0),
            7u);

  EXPECT_EQ(MakeConfigurationKeyPath(""), "Software\\Kembrit\\Configuration");
  EXPECT_EQ(MakeUserKeyPath("Software\\Kembrit\\Configuration\\Shared"),
            "Software\\Ostrel\\Configuration\\Shared");
  EXPECT_EQ(AppendChar("ab", 'c'), "abc");
}

TEST(ReplaceAllTest, EndsAndReplacesEveryOccurrence) {
  struct Case {
    const char* text;
    const char* what;
    const char* with;
    const char* result;
  } cases[] = {
      {"Kembrit\\x\\Kembrit", "Kembrit", "Ostrel", "Ostrel\\x\\Ostrel"},
      {"aaa", "a", "aa", "aaaaaa"},  // the replacement holds the searched text
      {"abc", "", "x", "abc"},
      {"abc", "b", "", "ac"},
      {"none", "x", "y", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    ReplaceAll(text, c.what, c.with);
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(PrefsTest, DeleteNumberedValuesStopsAtTheFirstGap) {
  Registry store(platform::kHkeyCurrentUser, kUserPath);
  // The gap at UD3 ends the deletion, so UD4 must survive.
  for (const char* name : {"UD0", "UD1", "UD2", "UD4"}) store.SetDword(name, 1);
  DeleteNumberedValues(store, "UD");
  EXPECT_EQ(store.GetValueNames(), (std::vector<std::string>{"UD4"}));
}

TEST_F(PrefsTest, ProductPackageAndSettings) {
  const std::string package_file = GetModuleFolder() + "\\package.xxx";
  // The package file lies beside the program; it goes again whatever happens.
  struct Remover {
    std::string path;
    ~Remover() { platform::DeleteFile(path); }
  } remover{package_file};
  // The package cache outlives a single test, so it is cleared before the first expectation.
  ResetPackageName();
  EXPECT_TRUE(HasNoPackageName());
  EXPECT_EQ(MakeProductConfigurationKeyPath(""), "Software\\Kembrit\\Configuration");
  EXPECT_EQ(MakeProductPreferencesKeyPath("Tool"), "Software\\Kembrit\\Tool\\Preferences");

  WriteWideTextFile(package_file, u"Pro");
  // The earlier calls cached an empty name; without this reset the new file would not be noticed.
  ResetPackageName();
  EXPECT_EQ(GetPackageName(), "Pro");
  EXPECT_EQ(MakeProductConfigurationKeyPath(""), "Software\\Kembrit\\Pro\\Configuration");
  EXPECT_EQ(MakeProductConfigurationKeyPath("X"),
            "Software\\Kembrit\\Pro\\Configuration\\X");
  EXPECT_EQ(MakeProductPreferencesKeyPath(""), "Software\\Kembrit\\Pro\\Preferences");
  EXPECT_EQ(ConfigPrefs().GetPath(), "Software\\Kembrit\\Pro\\Configuration");
  ASSERT_TRUE(platform::DeleteFile(package_file));
  // The file is already gone here, so this answer can only come from the cache.
  EXPECT_EQ(GetPackageName(), "Pro") << "kept until reset";
  ResetPackageName();
  EXPECT_TRUE(HasNoPackageName());

  EXPECT_FALSE(IsLocalInstallation());
  // With no package, ConfigPrefs() reads this machine path, and as the user has no such value the
  // machine's true comes through.
  Registry(platform::kHkeyLocalMachine, "Software\\Kembrit\\Configuration")
      .SetBool("Local Installation", true);
  EXPECT_TRUE(IsLocalInstallation());

  EXPECT_EQ(GetUserDictionaryBackupFolder(), "");
  SetUserDictionaryBackupFolder("D:\\Backup");
  // The backslash is added while reading. The stored text stays "D:\Backup", as the direct read
  // below confirms, and a folder that already ends in one is returned unchanged.
  EXPECT_EQ(GetUserDictionaryBackupFolder(), "D:\\Backup\\");
  SetSharedUserDictionaryFolder("E:\\Shared\\");
  EXPECT_EQ(GetSharedUserDictionaryFolder(), "E:\\Shared\\");
  EXPECT_EQ(Registry(platform::kHkeyCurrentUser, "Software\\Ostrel\\Configuration\\Shared")
                .ReadString("UserDictionaryBackupDirectory", ""),
            "D:\\Backup")
      << "stored for the user";

  EXPECT_EQ(AppendResModifier("Strings"), "Strings");
  // The modifier is written to the user key and read back by a separate ConfigPrefs, giving
  // "Strings" + "_" + "oem".
  ConfigPrefs().SetString("ResModifier", "oem");
  EXPECT_EQ(AppendResModifier("Strings"), "Strings_oem");
}

TEST_F(PrefsTest, RunAtStartup) {
  // The value name is the part after the last backslash and before the last dot: "a.b.exe" gives
  // "a.b". Without a dot the whole file name is taken, and a path with no backslash gives an empty
  // name.
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\Program Files\\Kembrit\\maravel.exe", "maravel"},
      {"C:\\x\\a.b.exe", "a.b"},
      {"C:\\x\\noext", "noext"},
      {"maravel.exe", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MakeRunValueName(c.path), c.name);
  }
  const std::string program = "C:\\Program Files\\Kembrit\\maravel.exe";
  EXPECT_FALSE(IsRunAtStartup(program));
  SetRunAtStartup(program, true);
  EXPECT_TRUE(IsRunAtStartup(program));
  // The entry is named after the program's base name and holds the full path, without added
  // quotes.
  EXPECT_EQ(RunAtStartupRegistry().ReadString("maravel", ""), program);
  SetRunAtStartup(program, false);
  EXPECT_FALSE(IsRunAtStartup(program));
}

TEST(ServerCacheTest, HostNamesAndPaths) {
  struct Case {
    const char* host;
    const char* normalised;
  } cases[] = {
      {"localhost", "localhost"},
      {"http://localhost:8080/x", "localhost"},
      {"127.0.0.1", "localhost"},
      {"127.0.0.1:80", "localhost"},
      {"http://tr.kembrit.com/service", "tr"},
      {"mt.ostrel.com", "mt"},
      {"server.example.org/a\\b", "server example org a b"},
      {"HTTP://host.x", "HTTP:  host x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(NormalizeServerHost(c.host), c.normalised);
  }
  // The normalised host comes before the cache name in the path, and the key lies under the short
  // maker name.
  EXPECT_EQ(MakeServerCacheKeyPath("Languages", "http://tr.kembrit.com"),
            "Software\\Ostrel\\ServerCache\\tr\\Languages");
}

// Tests that need the process-wide caches empty run their part in a child.
using platform::testing::RunInChild;

TEST_F(PrefsTest, HostFeatureFlags) {
  // The expected bits are a sum: user dictionaries with creation is 1 + 2 = 3, and user
  // dictionaries with technical ones but no creation is 1 + 4 = 5.
  struct Case {
    int user_dictionaries;  // -1: value absent
    int creating;
    int technical;
    int expected;  // bit 0 user dictionaries, 1 creation, 2 technical
  } cases[] = {
      {-1, -1, -1, 0},
      {-1, 1, -1, 0},  // creation needs user dictionaries
      {1, -1, -1, 3},  // creation defaults to true
      {1, 0, 1, 5},
      {0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user_dictionaries << c.creating << c.technical);
    Registry host(platform::kHkeyLocalMachine, kHostKeyPath);
    // Absent values are deleted, not just left alone, because all cases share one registry and
    // each child leaves the technical flag set to 1.
    auto put = [&](const char* name, int value) {
      if (value < 0) {
        host.DeleteValue(name);
      } else {
        host.SetDword(name, static_cast<platform::DWORD>(value));
      }
    };
    put("SupportsUserDictionaries", c.user_dictionaries);
    put("SupportsCreatingUserDictionaries", c.creating);
    put("SupportsTechnicalDictionaries", c.technical);
    // Each case needs a new process, since the flags are held in statics that cannot be reset.
    EXPECT_EQ(RunInChild([] {
                int bits = (AreUserDictionariesSupported() ? 1 : 0) |
                           (IsUserDictionaryCreationSupported() ? 2 : 0) |
                           (AreTechnicalDictionariesSupported() ? 4 : 0);
                // Kept for the life of the process: a change is not seen.
                Registry(platform::kHkeyLocalMachine, kHostKeyPath)
                    .SetDword("SupportsTechnicalDictionaries", 1);
                // Compares only the technical bit before and after the write. The rows where it
                // starts at 0 are the ones that would reveal a second read. The code 100 lies
                // outside the 0 to 7 that the bits can form.
                if (((AreTechnicalDictionariesSupported() ? 4 : 0) ^ (bits & 4)) != 0) {
                  return 100;
                }
                return bits;
              }),
              c.expected);
  }
}

TEST_F(PrefsTest, LimitedUserProbeAndServerCacheHive) {
  // An ordinary user: the probe writes its value, the local server's cache
  // lives in the machine hive.
  EXPECT_EQ(RunInChild([] {
              // Each check returns its own number, so the exit code in a failure message names the
              // step.
              if (IsLimitedUser()) return 1;
              if (!UseMachineServerCache("localhost")) return 2;
              if (UseMachineServerCache("tr.kembrit.com")) return 3;
              ServerCachePrefs cache("Languages", "localhost");
              if (cache.hive() != platform::kHkeyLocalMachine) return 4;
              return 0;
            }),
            0);
  // The default 9 separates a probe that wrote 0 from one that wrote nothing.
  EXPECT_EQ(Registry(platform::kHkeyLocalMachine, "Software\\Kembrit")
                .ReadDword("limitedUser", 9),
            0u);
  EXPECT_EQ(RunInChild([] {
              // Set before the first IsLimitedUser call of this child, so the probe meets the
              // restriction.
              platform::SetRegistryLimitedUser(true);
              if (!IsLimitedUser()) return 1;
              if (UseMachineServerCache("localhost")) return 2;
              ServerCachePrefs cache("Languages", "localhost");
              if (cache.hive() != platform::kHkeyCurrentUser) return 3;
              // The parent reads this value back below, which shows both the hive and the full key
              // path in use.
              cache.SetString("x", "y");  // the user's own hive takes it
              return 0;
            }),
            0);
  EXPECT_EQ(Registry(platform::kHkeyCurrentUser,
                     "Software\\Ostrel\\ServerCache\\localhost\\Languages")
                .ReadString("x", ""),
            "y");
}

TEST_F(PrefsTest, StoreWrittenByOneProcessIsReadByAnother) {
  // The child uses its own ConfigPrefs and exits before the parent opens one, so the value must
  // have reached the shared store.
  ASSERT_EQ(RunInChild([] {
              ConfigPrefs prefs(MakeConfigurationKeyPath("maravel"));
              prefs.SetString("Written", "by the child");
              return 0;
            }),
            0);
  ConfigPrefs prefs(MakeConfigurationKeyPath("maravel"));
  EXPECT_EQ(prefs.ReadString("Written", ""), "by the child");
}

}  // namespace
}  // namespace maravel
