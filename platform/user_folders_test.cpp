/*
 * Checks the home folder lookup against the password database and the ownership check against real
 * files in a temporary folder. The environment is changed only within scopes that put it back, and
 * the part that needs a file of another user runs only as root.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

TEST(UserFoldersTest, HomeIsHomeOrThePasswordDatabasesNeverTheCurrentFolder) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Null removes HOME altogether; the empty and the relative value must be passed over in the same
  // way.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    testing::ScopedEnvironment set{"HOME", home};
    // The entry lies in getpwuid's static storage. HomeFolder uses the reentrant call, so it does
    // not overwrite it.
    EXPECT_EQ(HomeFolder(), entry->pw_dir);
  }
  testing::ScopedEnvironment set{"HOME", "/srv/elsewhere"};
  EXPECT_EQ(HomeFolder(), "/srv/elsewhere");
}

TEST(UserFoldersTest, OnlyWhatThisUserOrRootAloneMayChangeIsOwnSafe) {
  testing::TempFolder folder("vesk_user_folders_");
  ASSERT_TRUE(folder.ok());
  folder.Write("file", "x");
  namespace fs = std::filesystem;
  struct Case {
    fs::perms mode;
    const char* why;  // empty: safe
  };
  // The second case, mode 0741, shows that read and execute bits for others do no harm; only write
  // bits count.
  const std::vector<Case> cases = {
      {fs::perms::owner_all, ""},
      {fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec, ""},
      {fs::perms::owner_all | fs::perms::group_write, "may be written by other users"},
      {fs::perms::owner_all | fs::perms::others_write, "may be written by other users"},
  };
  for (const std::string& path : {folder.path(), folder.Host("file")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(path + " " + std::to_string(static_cast<int>(c.mode)));
      // By default this replaces all the permission bits, so nothing carries over from the case
      // before.
      fs::permissions(path, c.mode);
      const std::string why = WhyNotOwnSafe(path);
      if (c.why[0] == '\0') {
        EXPECT_EQ(why, "");
      } else {
        EXPECT_NE(why.find(path), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
      }
    }
    fs::permissions(path, fs::perms::owner_all);
  }
  // An empty answer would mean that the missing file passed, so there must be a reason.
  EXPECT_NE(WhyNotOwnSafe(folder.Host("missing")), "");
  if (getuid() != 0) {
    std::printf("not root: a file of another user cannot be made here\n");
    return;
  }
  // A group of -1 leaves the group as it is. The process is root here, so any owner other than 0
  // counts as another user.
  ASSERT_EQ(chown(folder.Host("file").c_str(), 60123, static_cast<gid_t>(-1)), 0);
  EXPECT_NE(WhyNotOwnSafe(folder.Host("file")).find("owned by another user"), std::string::npos);
  ASSERT_EQ(chown(folder.Host("file").c_str(), 0, static_cast<gid_t>(-1)), 0);
}

}  // namespace
}  // namespace platform
