/*
 * Compares the lists of language codes with separate copies written out here, including their
 * order and the point where the two groups meet. Further tests check that no code occurs twice,
 * that membership is an exact match, and that a caller's changes to a returned list do not affect
 * later calls.
 */
#include "server/langtables/language_codes.h"

#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace maravel {
namespace {

using Codes = std::vector<std::u16string>;

const Codes kMain = {u"en", u"ar", u"zh", u"nl", u"fa", u"fr", u"de", u"he", u"id", u"it",
                     u"ja", u"ko", u"pl", u"pt", u"ru", u"es", u"tl", u"tr", u"uk"};

const Codes kExtended = {u"af", u"sq", u"be", u"bg", u"ca", u"hr", u"cs", u"da", u"et",
                         u"fi", u"gl", u"el", u"ht", u"hi", u"hu", u"is", u"ga", u"lv",
                         u"lt", u"mk", u"ms", u"ml", u"mt", u"no", u"ro", u"sr", u"sk",
                         u"sl", u"sw", u"sv", u"th", u"vi", u"cy", u"yi"};

TEST(LanguageCodesTest, ListsHoldTheirCodesInOrder) {
  EXPECT_EQ(GetMainLanguageCodes(), kMain);
  EXPECT_EQ(GetExtendedLanguageCodes(false), kExtended);

  Codes all = kExtended;
  all.insert(all.end(), kMain.begin(), kMain.end());
  const Codes got = GetExtendedLanguageCodes(true);
  EXPECT_EQ(got, all);
  ASSERT_EQ(got.size(), 53u);
  EXPECT_EQ(got.front(), u"af");
  EXPECT_EQ(got[33], u"yi");  // the 34th place
  EXPECT_EQ(got[34], u"en");  // the 35th place
  EXPECT_EQ(got.back(), u"uk");
}

TEST(LanguageCodesTest, GroupsAreDisjointAndWithoutRepeats) {
  const Codes all = GetExtendedLanguageCodes(true);
  // A set drops repeats, so equal sizes prove that no code occurs twice, either within a group or
  // across both.
  EXPECT_EQ(std::set<std::u16string>(all.begin(), all.end()).size(), all.size());
}

TEST(LanguageCodesTest, Membership) {
  // Near misses must fail with both flags: upper case, blanks at either end, a prefix and an empty
  // code. The last case has length 3 with a null character at the end, so it fails unless the
  // comparison stops at the null.
  const struct {
    std::u16string code;
    bool extended;
    bool any;
  } cases[] = {
      {u"en", false, true},  {u"uk", false, true},  {u"af", true, true},
      {u"yi", true, true},   {u"hr", true, true},   {u"EN", false, false},
      {u"en ", false, false}, {u" en", false, false}, {u"", false, false},
      {u"e", false, false},  {u"ps", false, false}, {u"ur", false, false},
      {u"zh_s", false, false}, {u"zh_t", false, false}, {std::u16string(u"en\0", 3), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code.begin(), c.code.end()));
    EXPECT_EQ(IsExtendedLanguageCode(c.code, false), c.extended);
    EXPECT_EQ(IsExtendedLanguageCode(c.code, true), c.any);
  }
}

TEST(LanguageCodesTest, CallersGetCopies) {
  Codes first = GetMainLanguageCodes();
  // Changes one element and the length of the copy, so sharing of either kind would show in the
  // next call.
  first[0] = u"xx";
  first.push_back(u"yy");
  EXPECT_EQ(GetMainLanguageCodes(), kMain);
  EXPECT_EQ(GetMainLanguageCodes(), GetMainLanguageCodes());
  EXPECT_FALSE(IsExtendedLanguageCode(u"xx", true));
}

}  // namespace
}  // namespace maravel
