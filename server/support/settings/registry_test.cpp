/*
 * Checks the settings stores against a registry kept as hive files in a temporary folder, made
 * anew for each test. Values go in through a store's setters or through the fixture's raw writer,
 * which can also store shapes no setter makes. They are often read back by another store on the
 * same key, which has opened nothing yet, so the result comes from the registry and not from the
 * writer's open key. Failures are checked both as thrown exceptions and as returned statuses.
 */
#include "server/support/settings/registry.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {
namespace {

using platform::BYTE;
using platform::DWORD;
using platform::HKEY;

// A fresh registry for each test.
class RegistryStoreTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a folder that was
  // not made.
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  // The limited-user switch belongs to the platform layer, not to the fixture. Resetting it here,
  // which happens even after a failed ASSERT, keeps it from reaching later tests in the same
  // process.
  void TearDown() override { platform::SetRegistryLimitedUser(false); }
  // Stores a raw value through the platform layer, creating the key.
  static void Raw(HKEY hive, const char* path, const char* name, DWORD type,
                  const std::string& data) {
    HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(hive, path, platform::kKeyAllAccess, &key, nullptr),
              platform::kErrorSuccess);
    // The bytes go in exactly as given, with no terminating zero added, so a test can store an
    // unterminated or empty REG_SZ.
    ASSERT_EQ(platform::RegSetValueEx(key, name, type,
                                      reinterpret_cast<const BYTE*>(data.data()),
                                      static_cast<DWORD>(data.size())),
              platform::kErrorSuccess);
    platform::RegCloseKey(key);
  }

  // Must stay declared before registry_dir_, whose initializer reads this folder's path; members
  // are built in order of declaration.
  platform::testing::TempFolder folder_{"vesk_store_"};
  platform::testing::ScopedEnvironment registry_dir_{"VESK_REGISTRY_DIR", folder_.path()};
};

constexpr char kConfigPath[] = "Software\\Ostrel\\Configuration\\maravel";

TEST_F(RegistryStoreTest, GettersTakeOnlyTheirOwnType) {
  const char* path = "Software\\Types";
  // The explicit length keeps the zero: three bytes are stored, '1', '2' and 0, and GetString
  // drops the last to give "12". Without the length the zero would be lost and "1" would come
  // back.
  Raw(platform::kHkeyCurrentUser, path, "sz", platform::kRegSz, std::string("12\0", 3));
  Raw(platform::kHkeyCurrentUser, path, "unterminated", platform::kRegSz, "abc");
  Raw(platform::kHkeyCurrentUser, path, "empty sz", platform::kRegSz, "");
  Raw(platform::kHkeyCurrentUser, path, "expand", platform::kRegExpandSz,
      std::string("x\0", 2));
  Raw(platform::kHkeyCurrentUser, path, "multi", platform::kRegMultiSz,
      std::string("x\0\0", 3));
  Raw(platform::kHkeyCurrentUser, path, "dword", platform::kRegDword,
      std::string("\x07\x00\x00\x00", 4));
  // The right type but eight bytes, more than a DWORD holds, so GetDword refuses it.
  Raw(platform::kHkeyCurrentUser, path, "wide dword", platform::kRegDword,
      std::string(8, '\x01'));
  Raw(platform::kHkeyCurrentUser, path, "blob", platform::kRegBinary,
      std::string("\x00\xFF", 2));
  Raw(platform::kHkeyCurrentUser, path, "empty blob", platform::kRegBinary, "");

  Registry store(platform::kHkeyCurrentUser, path);
  struct Case {
    const char* name;
    bool dword_ok;
    bool string_ok;
    const char* string_value;
    bool binary_ok;
  } cases[] = {
      {"sz", false, true, "12", false},
      {"unterminated", false, true, "ab", false},  // the last byte is dropped
      {"empty sz", false, true, "", false},
      {"expand", false, false, "", false},
      {"multi", false, false, "", false},
      {"dword", true, false, "", false},
      {"wide dword", false, false, "", false},
      {"blob", false, false, "", true},
      {"empty blob", false, false, "", false},
      {"missing", false, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 99 is stored nowhere above, so finding it afterwards shows that a refused read left the out
    // argument alone.
    DWORD number = 99;
    EXPECT_EQ(store.GetDword(c.name, &number), c.dword_ok);
    if (!c.dword_ok) {
      EXPECT_EQ(number, 99u) << "untouched on failure";
    }
    std::string text = "untouched";
    EXPECT_EQ(store.GetString(c.name, &text), c.string_ok);
    EXPECT_EQ(text, c.string_ok ? c.string_value : "untouched");
    DWORD size = 0;
    std::unique_ptr<BYTE[]> data;
    EXPECT_EQ(store.GetBinary(c.name, &size, &data), c.binary_ok);
    EXPECT_EQ(data != nullptr, c.binary_ok);
  }
  // The text "12" is not turned into a number: the type does not match, so the default 4 comes
  // back.
  EXPECT_EQ(store.ReadDword("sz", 4), 4u);
  EXPECT_EQ(store.ReadDword("dword", 4), 7u);
  EXPECT_EQ(store.ReadString("dword", "fallback"), "fallback");
  DWORD size = 0;
  std::unique_ptr<BYTE[]> data;
  ASSERT_TRUE(store.GetBinary("blob", &size, &data));
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(data[1], 0xFF);
}

TEST_F(RegistryStoreTest, SettersStoreTypedValues) {
  Registry store(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_EQ(store.SetBool("on", true), 0);
  EXPECT_EQ(store.SetBool("off", false), 0);
  EXPECT_EQ(store.SetString("text", "Hello"), 0);
  EXPECT_EQ(store.SetText("", "default"), 0);
  const BYTE blob[3] = {1, 0, 2};
  EXPECT_EQ(store.SetBinary("blob", 3, blob), 0);
  EXPECT_EQ(store.SetDword("many", 17), 0);

  Registry reader(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_EQ(reader.ReadDword("on", 5), 1u);
  EXPECT_EQ(reader.ReadDword("off", 5), 0u);
  EXPECT_TRUE(reader.ReadBool("many", false)) << "any non-zero DWORD is true";
  EXPECT_FALSE(reader.ReadBool("off", true));
  EXPECT_EQ(reader.ReadString("TEXT", ""), "Hello");
  EXPECT_EQ(reader.ReadString("", ""), "default");
  BYTE raw[16];
  DWORD size = sizeof raw;
  DWORD type = 0;
  HKEY key = nullptr;
  // Asks the platform layer directly, since GetString hides the last byte. `size` goes in as the
  // room, 16, and comes back as the stored length: the five characters of "Hello" plus the zero
  // make 6.
  ASSERT_EQ(platform::RegOpenKeyEx(platform::kHkeyCurrentUser, kConfigPath,
                                   platform::kKeyRead, &key),
            0);
  ASSERT_EQ(platform::RegQueryValueEx(key, "text", &type, raw, &size), 0);
  EXPECT_EQ(size, 6u) << "the characters and the terminating zero";
  platform::RegCloseKey(key);
}

TEST_F(RegistryStoreTest, WritingCreatesThePathBelowItsFirstComponent) {
  Registry store(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_FALSE(RegistryKeyExists(platform::kHkeyCurrentUser, kConfigPath));
  store.SetDword("x", 1);
  EXPECT_TRUE(RegistryKeyExists(platform::kHkeyCurrentUser, kConfigPath));

  // The first two fail because "Absent" is a first component, which is opened but not created; the
  // third fails for its trailing backslash, although "Software\Ostrel" exists by now.
  struct Case {
    const char* path;
  } refused[] = {{"Absent"}, {"Absent\\Below"}, {"Software\\Ostrel\\"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    Registry bad(platform::kHkeyCurrentUser, c.path);
    try {
      bad.SetDword("x", 1);
      ADD_FAILURE() << "no exception";
    } catch (const RegistryKeyMissing& e) {
      EXPECT_EQ(e.path(), c.path);
    }
    EXPECT_FALSE(CreateRegistryKeyPath(platform::kHkeyCurrentUser, c.path));
  }
  // The refused attempts must not leave a part of their path behind.
  EXPECT_FALSE(RegistryKeyExists(platform::kHkeyCurrentUser, "Absent"));
  EXPECT_TRUE(CreateRegistryKeyPath(platform::kHkeyClassesRoot, "CLSID\\{1}\\LocalServer32"));
  EXPECT_TRUE(CreateRegistryKeyPath(platform::kHkeyClassesRoot, "CLSID\\{1}\\LocalServer32"))
      << "an existing key";
}

TEST_F(RegistryStoreTest, DeletingNeverCreatesTheKey) {
  Registry store(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_FALSE(store.DeleteValue("x"));
  EXPECT_FALSE(store.DeleteKey("sub"));
  // Asks for a parent of the store's key, so a deleter that created even the first missing part of
  // the path would be caught.
  EXPECT_FALSE(RegistryKeyExists(platform::kHkeyCurrentUser, "Software\\Ostrel"));

  Raw(platform::kHkeyCurrentUser, kConfigPath, "x", platform::kRegDword,
      std::string(4, '\0'));
  Raw(platform::kHkeyCurrentUser, "Software\\Ostrel\\Configuration\\maravel\\sub\\deep",
      "y", platform::kRegDword, std::string(4, '\0'));
  Registry again(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_TRUE(again.DeleteValue("X"));
  // The key still exists here, so this false comes from the missing value, unlike the one for a
  // missing key above.
  EXPECT_FALSE(again.DeleteValue("X"));
  EXPECT_TRUE(again.DeleteKey("SUB"));
  EXPECT_FALSE(RegistryKeyExists(platform::kHkeyCurrentUser,
                                 "Software\\Ostrel\\Configuration\\maravel\\sub"));
}

TEST_F(RegistryStoreTest, EnumerationsReturnEveryName) {
  // Long enough that an enumeration with room for 256 characters would lose or cut the name.
  const std::string long_name(300, 'L');
  for (const char* name : {"", "TDs_1", "tds_x", "TD", "other"}) {
    Raw(platform::kHkeyCurrentUser, kConfigPath, name, platform::kRegDword,
        std::string(4, '\0'));
  }
  Raw(platform::kHkeyCurrentUser, kConfigPath, long_name.c_str(), platform::kRegDword,
      std::string(4, '\0'));
  // B is made before a, yet the list below expects a first: subkeys come sorted without regard to
  // case, whereas value names come in the order they were stored.
  Raw(platform::kHkeyCurrentUser, "Software\\Ostrel\\Configuration\\maravel\\B", "v",
      platform::kRegDword, std::string(4, '\0'));
  Raw(platform::kHkeyCurrentUser, "Software\\Ostrel\\Configuration\\maravel\\a", "v",
      platform::kRegDword, std::string(4, '\0'));
  Registry store(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_EQ(store.GetValueNames(),
            (std::vector<std::string>{"", "TDs_1", "tds_x", "TD", "other", long_name}));
  EXPECT_EQ(store.GetValueNamesWithPrefix("tds_"),
            (std::vector<std::string>{"TDs_1", "tds_x"}));
  EXPECT_EQ(store.GetSubKeyNames(), (std::vector<std::string>{"a", "B"}));
  Registry missing(platform::kHkeyCurrentUser, "Software\\Nothing");
  EXPECT_TRUE(missing.GetValueNames().empty());
  EXPECT_TRUE(missing.GetSubKeyNames().empty());
}

TEST_F(RegistryStoreTest, SubKeyAndCopiesNameTheirKeys) {
  Registry parent(platform::kHkeyCurrentUser, kConfigPath);
  SubKey child(parent, "DictionaryInfo");
  EXPECT_EQ(child.GetPath(), std::string(kConfigPath) + "\\DictionaryInfo");
  EXPECT_EQ(child.hive(), platform::kHkeyCurrentUser);
  child.SetDword("gen", 3);
  Registry copy = child;  // starts closed, reads the same key
  EXPECT_EQ(copy.ReadDword("gen", 0), 3u);
  // Starts on another hive and another path, so the read below succeeds only if assignment
  // replaces both.
  Registry assigned(platform::kHkeyLocalMachine, "Software");
  assigned = child;
  EXPECT_EQ(assigned.ReadDword("gen", 0), 3u);
}

TEST_F(RegistryStoreTest, FailedWriteIsReportedNotSwallowed) {
  Registry store(platform::kHkeyCurrentUser, kConfigPath);
  // Leaves the key open for writing, so the later failures happen in the write itself and come
  // back as a status; had the key still to be opened, the setters could throw instead.
  ASSERT_EQ(store.SetDword("x", 1), 0);
  {
    // A damaged hive refuses every write; the store says so.
    std::ofstream out(folder_.Host("HKCU.hive"), std::ios::trunc);
    out << "damaged";
  }
  EXPECT_NE(store.SetText("y", "text"), 0);
  EXPECT_NE(store.SetDword("y", 1), 0);
}

TEST_F(RegistryStoreTest, LimitedUserCannotWriteTheMachineHive) {
  // Has to come before the switch to a limited user, after which this write to the machine hive
  // would be refused.
  Raw(platform::kHkeyLocalMachine, "Software\\Kembrit", "v", platform::kRegDword,
      std::string("\x02\x00\x00\x00", 4));
  platform::SetRegistryLimitedUser(true);
  Registry machine(platform::kHkeyLocalMachine, "Software\\Kembrit");
  EXPECT_EQ(machine.ReadDword("v", 0), 2u) << "reading still works";
  EXPECT_THROW(machine.SetDword("v", 1), RegistryKeyMissing);
  // Deleting from a missing key gives false, but this key exists and only write access is denied,
  // so it throws.
  EXPECT_THROW(machine.DeleteValue("v"), RegistryKeyMissing);
  Registry user(platform::kHkeyCurrentUser, kConfigPath);
  EXPECT_EQ(user.SetDword("v", 1), 0);
}

}  // namespace
}  // namespace maravel
