/*
 * Checks two name predicates: one for a relative name that may run through folders, one for text
 * used as a single part of a name.
 */
#include "server/engine/host_file_name.h"

#include <gtest/gtest.h>

namespace maravel {
namespace {

TEST(HostFileNameTest, RelativeNames) {
  const struct {
    const char* name;
    bool safe;
  } kCases[] = {
      {"Legal", true},          {"Team\\Legal", true},     {"Team/Legal", true},
      {"My Dictionary 2", true}, {"a..b", true},            {"", false},
      {"..", false},            {"Team\\..\\..\\x", false}, {".", false},
      {"\\Legal", false},       {"/etc/passwd", false},    {"Team\\", false},
      {"Team\\\\Legal", false}, {"C:Legal", false},        {"C:\\Legal", false},
      {"50%", false},           {"Le?al", false},          {"Le*", false},
      {"a|b", false},           {"a\"b", false},           {"a<b", false},
      {"a\tb", false},
  };
  for (const auto& c : kCases) {
    // The trace prints the name itself, so a failing row can be told from the others.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafeRelativeName(c.name), c.safe);
  }
}

// A part may be empty, which a relative name may not, and it is refused for a separator that
// "Team\Legal" may carry.
TEST(HostFileNameTest, NameParts) {
  EXPECT_TRUE(IsSafeNamePart("en"));
  EXPECT_TRUE(IsSafeNamePart(""));
  EXPECT_FALSE(IsSafeNamePart("en\\ru"));
  EXPECT_FALSE(IsSafeNamePart("../x"));
  EXPECT_FALSE(IsSafeNamePart("%s"));
  EXPECT_FALSE(IsSafeNamePart(".."));
}

}  // namespace
}  // namespace maravel
