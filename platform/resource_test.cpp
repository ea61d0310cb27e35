/*
 * Checks the resource table through its public functions: a lookup before anything is added, a
 * repeated add, both kinds of miss, case folding and removal.
 */
#include "platform/resource.h"

#include "gtest/gtest.h"

namespace platform {
namespace {

class ResourceTest : public ::testing::Test {
 protected:
  // The table outlives a single test, so it is emptied on both sides to keep entries from leaking
  // between tests.
  void SetUp() override { RemoveAllResources(); }
  void TearDown() override { RemoveAllResources(); }
};

TEST_F(ResourceTest, FindsAddedResourcesByNameIgnoringCaseAndByType) {
  EXPECT_FALSE(FindResource("OPTIONS", kRtDialog));
  EXPECT_EQ(GetLastError(), kErrorResourceTypeNotFound);
  AddResource("Options_de", kRtDialog);
  AddResource("Options_de", kRtDialog);  // once is enough
  EXPECT_TRUE(FindResource("Options_de", kRtDialog));
  EXPECT_TRUE(FindResource("OPTIONS_DE", kRtDialog));
  EXPECT_FALSE(FindResource("Options_fr", kRtDialog));
  EXPECT_EQ(GetLastError(), kErrorResourceNameNotFound);
  EXPECT_FALSE(FindResource("Options_de", kRtMenu)) << "the type counts";
  EXPECT_EQ(GetLastError(), kErrorResourceTypeNotFound);
  // Only ASCII letters are folded.
  AddResource("Men\xC3\xBC", kRtMenu);
  EXPECT_TRUE(FindResource("MEN\xC3\xBC", kRtMenu));
  // Folding leaves the byte BC alone, so it does not match 9C although the letters before it do.
  EXPECT_FALSE(FindResource("MEN\xC3\x9C", kRtMenu));
  RemoveAllResources();
  EXPECT_FALSE(FindResource("Options_de", kRtDialog));
}

}  // namespace
}  // namespace platform
