#include "server/engine/vesk_cache.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/settings/registry.h"
#include "server/support/system/program_name.h"
#include "server/userdict/dict_info_cache.h"

namespace maravel {
namespace {

using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;

// The engine's configuration keys, spelled out: the machine's under the
// maker's name, the user's under its short name.
std::string MachineKey() { return "Software\\Kembrit\\Configuration\\" + GetProgramBaseName(); }
std::string UserKey() { return "Software\\Ostrel\\Configuration\\" + GetProgramBaseName(); }

class VeskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    Registry machine(kHkeyLocalMachine, MachineKey());
    machine.DeleteValue(kMaximumDictionariesValue);
    machine.DeleteKey("DictionaryInfo");
    Registry user(kHkeyCurrentUser, UserKey());
    user.DeleteValue(kMaximumDictionariesValue);
    user.DeleteKey("DictionaryInfo");
  }
  static platform::DWORD MaximumDictionaries() {
    platform::DWORD value = kDefaultMaximumDictionaries;
    VESKCache().GetDword(kMaximumDictionariesValue, &value);
    return value;
  }
};

TEST_F(VeskCacheTest, MaximumDictionariesFromTheUserThenTheMachine) {
  EXPECT_EQ(MaximumDictionaries(), 4u);
  Registry(kHkeyLocalMachine, MachineKey()).SetDword(kMaximumDictionariesValue, 8);
  EXPECT_EQ(MaximumDictionaries(), 8u);
  Registry(kHkeyCurrentUser, UserKey()).SetDword(kMaximumDictionariesValue, 5);
  EXPECT_EQ(MaximumDictionaries(), 5u);
  // Writes go to the user's key and leave the machine's default alone.
  ASSERT_EQ(VESKCache().SetDword(kMaximumDictionariesValue, 6), 0);
  EXPECT_EQ(Registry(kHkeyCurrentUser, UserKey()).ReadDword(kMaximumDictionariesValue, 0), 6u);
  EXPECT_EQ(Registry(kHkeyLocalMachine, MachineKey()).ReadDword(kMaximumDictionariesValue, 0), 8u);
  EXPECT_FALSE(UsesComprehensiveDictionary());
}

TEST_F(VeskCacheTest, EntryCountsLiveInTheDictionaryInfoSubkey) {
  const std::string path = "C:\\Eng\\User Dictionaries\\Team\\Legal_er.dic";
  // A machine default is read when the user has none.
  Registry(kHkeyLocalMachine, MachineKey() + "\\DictionaryInfo")
      .SetDword(kSystemDictionaryName, 40);
  EXPECT_EQ(GetCachedEntryCount(kSystemDictionaryName), 40);
  EXPECT_EQ(GetCachedEntryCount(path), std::nullopt);
  // Counts are written per user, named by the dictionary file's path.
  SetCachedEntryCount(path, 12);
  EXPECT_EQ(Registry(kHkeyCurrentUser, UserKey() + "\\DictionaryInfo").ReadDword(path.c_str(), 0),
            12u);
  EXPECT_EQ(
      Registry(kHkeyLocalMachine, MachineKey() + "\\DictionaryInfo").ReadDword(path.c_str(), 99),
      99u);
  EXPECT_EQ(GetCachedEntryCount(path), 12);
  AddToCachedEntryCount(path, -20);
  EXPECT_EQ(GetCachedEntryCount(path), 0);
}

}  // namespace
}  // namespace maravel
