/*
 * Checks which placeholders are given out, what happens when they run out, and that Restore undoes
 * the masking.
 */
#include "server/support/text/character_placeholders.h"

#include <string>

#include <gtest/gtest.h>

namespace maravel {
namespace {

TEST(CharacterPlaceholdersTest, SkipsPlaceholdersTheTextHolds) {
  CharacterPlaceholders placeholders;
  const std::u16string text = u"a^b$c";
  // The text holds '^' and '$', so the first free placeholder is '#'.
  EXPECT_EQ(placeholders.GetPlaceholder(u'<', text), u'#');
  EXPECT_EQ(placeholders.GetPlaceholder(u'<', text), u'#');
  EXPECT_EQ(placeholders.GetPlaceholder(u'>', text), u'@');
  EXPECT_EQ(placeholders.GetPlaceholder(u'|', text), u'&');
  EXPECT_EQ(placeholders.GetPlaceholder(u'~', text), u'~');  // none left
  // '^', '$' and '~' were never recorded as placeholders, so Restore leaves them alone.
  std::u16string masked = u"#x@y&z^$~";
  placeholders.Restore(masked);
  EXPECT_EQ(masked, u"<x>y|z^$~");
}

TEST(CharacterPlaceholdersTest, FiveAtMost) {
  CharacterPlaceholders placeholders;
  const std::u16string chars = u"abcdef";
  std::u16string given;
  // Five characters use up the list, so the sixth, 'f', comes back as itself.
  for (char16_t c : chars) given.push_back(placeholders.GetPlaceholder(c, u""));
  EXPECT_EQ(given, u"^$#@&f");
  std::u16string text = given;
  placeholders.Restore(text);
  EXPECT_EQ(text, chars);
}

}  // namespace
}  // namespace maravel
