/*
 * Checks the character predicates and the bracket mirroring in two ways: chosen characters with
 * the exact set of classes expected of them, and sweeps over the 65536 UTF-16 units that count
 * members or compare predicates with each other. ClassesOf folds the six predicates into one bit
 * mask, so a single comparison also catches a class that should not have matched. The letter table
 * is read directly as well, because the way it is split into ranges cannot be seen through
 * IsUnicodeAlpha. The tests share no state and may run in any order.
 */
#include "server/langtables/unicode_classes.h"

#include <cstdint>
#include <functional>
#include <iterator>

#include "gtest/gtest.h"
#include "server/langtables/unicode_alpha_ranges.h"

namespace maravel {
namespace {

// One bit per class, so that overlapping classes add up in an int: 0x00B2 is digit, alnum and
// punctuation, 32 + 2 + 4 = 38.
enum Class { kAlpha = 1, kAlnum = 2, kPunct = 4, kSpace = 8, kControl = 16, kDigit = 32 };

int ClassesOf(int32_t character) {
  return (IsUnicodeAlpha(character) ? kAlpha : 0) | (IsUnicodeAlnum(character) ? kAlnum : 0) |
         (IsUnicodePunct(character) ? kPunct : 0) | (IsUnicodeSpace(character) ? kSpace : 0) |
         (IsUnicodeControl(character) ? kControl : 0) | (IsUnicodeDigit(character) ? kDigit : 0);
}

TEST(UnicodeClassesTest, ClassesOfSingleCharacters) {
  const struct {
    // Wider than a UTF-16 unit so that cases can set the high bits: 0x10041 must be classed like
    // 0x0041, and -1 like 0xFFFF, which is in no class.
    int32_t character;
    int classes;
  } cases[] = {
      {0x0041, kAlpha | kAlnum},   {0x007A, kAlpha | kAlnum},   {0x00FF, kAlpha | kAlnum},
      {0x00C0, kAlpha | kAlnum},   {0x0416, kAlpha | kAlnum},   {0x4E2D, kAlpha | kAlnum},
      {0xAC00, kAlpha | kAlnum},   {0xD7A3, kAlpha | kAlnum},   {0x0E47, kAlpha | kAlnum},
      {0x17B5, kAlpha | kAlnum},
      // Ordinal indicators and the micro sign are punctuation, not letters.
      {0x00AA, kPunct},            {0x00B5, kPunct},            {0x00BA, kPunct},
      {0x00D7, kPunct},            {0x00F7, kPunct},            {0x00AD, kPunct},
      {0x0021, kPunct},            {0x007E, kPunct},            {0xFF65, kPunct},
      {0x17DC, kPunct},
      {0x200B, kSpace},            {0x0020, kSpace},            {0x00A0, kSpace},
      {0x3000, kSpace},            {0x0009, kSpace | kControl}, {0x000D, kSpace | kControl},
      {0x180E, kControl},          {0x0000, kControl},          {0x009F, kControl},
      {0xFEFF, kControl},          {0x200C, kControl},
      {0x0030, kDigit | kAlnum},   {0x1371, kDigit | kAlnum},   {0xFF19, kDigit | kAlnum},
      // The superscript digits are digits and, like every Latin-1 sign, punctuation.
      {0x00B2, kDigit | kAlnum | kPunct}, {0x00B9, kDigit | kAlnum | kPunct},
      // Superscript zero, circled digits and circled letters are in no class.
      {0x2070, 0},                 {0x2460, 0},                 {0x24B6, 0},
      // Nor are surrogates, private use and the Tibetan signs that later
      // versions made letters.
      {0xD800, 0},                 {0xDC00, 0},                 {0xDFFF, 0},
      {0xE000, 0},                 {0x0F82, 0},                 {0x0F83, 0},
      {0x0F81, kAlpha | kAlnum},   {0xFFFF, 0},
      // Only the low 16 bits count.
      {0x10041, kAlpha | kAlnum},  {-1, 0},                     {0x7FFF0020, kSpace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.character);
    EXPECT_EQ(ClassesOf(c.character), c.classes);
  }
}

// The totals notice a range that grows or shrinks by one unit where no single sample lies. They
// also depend on each other: letters and digits are disjoint, so alnum must be 45810 + 201 =
// 46011.
TEST(UnicodeClassesTest, SizesOfTheClasses) {
  const struct {
    const char* name;
    std::function<bool(int32_t)> in_class;
    int size;
  } cases[] = {
      {"alpha", IsUnicodeAlpha, 45810}, {"alnum", IsUnicodeAlnum, 46011},
      {"punct", IsUnicodePunct, 334},   {"space", IsUnicodeSpace, 24},
      {"control", IsUnicodeControl, 89}, {"digit", IsUnicodeDigit, 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int size = 0;
    // The counter must be wider than 16 bits; a char16_t would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (int32_t unit = 0; unit <= 0xFFFF; ++unit) size += c.in_class(unit) ? 1 : 0;
    EXPECT_EQ(size, c.size);
  }
}

TEST(UnicodeClassesTest, AlnumIsExactlyLettersAndDigits) {
  for (int32_t unit = 0; unit <= 0xFFFF; ++unit) {
    // ASSERT ends the test at the first bad unit instead of reporting up to 65536 of them. Digits
    // against punctuation is left out because 0x00B2 and 0x00B9 are both.
    ASSERT_EQ(IsUnicodeAlnum(unit), IsUnicodeAlpha(unit) || IsUnicodeDigit(unit)) << unit;
    ASSERT_FALSE(IsUnicodeAlpha(unit) && IsUnicodeDigit(unit)) << unit;
    ASSERT_FALSE(IsUnicodeAlpha(unit) && IsUnicodePunct(unit)) << unit;
  }
}

TEST(UnicodeClassesTest, LetterTableShape) {
  ASSERT_EQ(kUnicodeAlphaRangeCount, 302u);
  for (size_t i = 0; i < kUnicodeAlphaRangeCount; ++i) {
    ASSERT_LE(kUnicodeAlphaRanges[i].first, kUnicodeAlphaRanges[i].last) << i;
    if (i > 0) {
      // Demands a gap of at least one unit, so the ranges are sorted, disjoint and fully merged:
      // after 0x0041-0x005A, a range starting at 0x005B would fail.
      ASSERT_GT(kUnicodeAlphaRanges[i].first, kUnicodeAlphaRanges[i - 1].last + 1) << i;
    }
  }
  const UnicodeRange first[] = {{0x0041, 0x005A}, {0x0061, 0x007A}, {0x00C0, 0x00D6},
                                {0x00D8, 0x00F6}, {0x00F8, 0x021F}, {0x0222, 0x0233},
                                {0x0250, 0x02AD}, {0x02B0, 0x02B8}};
  for (size_t i = 0; i < std::size(first); ++i) {
    EXPECT_EQ(kUnicodeAlphaRanges[i].first, first[i].first) << i;
    EXPECT_EQ(kUnicodeAlphaRanges[i].last, first[i].last) << i;
  }
  const UnicodeRange blocks[] = {
      {0x3400, 0x4DB5}, {0x4E00, 0x9FA5}, {0xA000, 0xA48C}, {0xAC00, 0xD7A3}, {0xF900, 0xFA2D}};
  for (const UnicodeRange& block : blocks) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(block.first));
    EXPECT_TRUE(IsUnicodeAlpha(block.first) && IsUnicodeAlpha(block.last));
    // With both ends inside and both neighbours outside, each border is fixed exactly: 0x4DB5 is a
    // letter, 0x4DB6 is not.
    EXPECT_FALSE(IsUnicodeAlpha(block.first - 1) || IsUnicodeAlpha(block.last + 1));
  }
}

TEST(UnicodeClassesTest, MirrorBracket) {
  const struct {
    char16_t unit;
    bool found;
    char16_t mirror;
  } cases[] = {
      {0x0028, true, 0x0029},  {0x0029, true, 0x0028},  {0x003C, true, 0x003E},
      {0x00AB, true, 0x00BB},  {0x2215, true, 0x29F5},  {0x29F5, true, 0x2215},
      {0x2209, true, 0x220C},  {0x2254, true, 0x2255},  {0x228B, true, 0x228A},
      {0x22EC, true, 0x22ED},  {0x2A2D, true, 0x2A2E},  {0x3011, true, 0x3010},
      {0xFF60, true, 0xFF5F},  {0xFF63, true, 0xFF62},
      {0xFF64, false, 0},      {0x0041, false, 0},      {0x0000, false, 0},
      {0x0F3A, false, 0},      {0x2E02, false, 0},      {0xFE59, false, 0},
      {0x2256, false, 0},      {0xFFFF, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(c.unit));
    // A visible filler rather than zero, so that a stray write of zero on a failed lookup would be
    // noticed.
    char16_t mirror = u'?';
    EXPECT_EQ(MirrorBracket(c.unit, &mirror), c.found);
    EXPECT_EQ(mirror, c.found ? c.mirror : u'?');  // untouched when not found
    // The second call takes the default null `mirror`, which must not change the answer.
    EXPECT_EQ(MirrorBracket(c.unit), c.found);
  }
}

// Mirroring twice must lead back to the start and no unit may mirror itself, so the 318 keys form
// 159 pairs. The final count keeps an empty table from passing unnoticed.
TEST(UnicodeClassesTest, MirroringIsAnInvolutionOver318Keys) {
  int keys = 0;
  for (int32_t unit = 0; unit <= 0xFFFF; ++unit) {
    char16_t mirror = 0;
    if (!MirrorBracket(static_cast<char16_t>(unit), &mirror)) continue;
    ++keys;
    char16_t back = 0;
    ASSERT_TRUE(MirrorBracket(mirror, &back)) << unit;
    ASSERT_EQ(back, unit);
    ASSERT_NE(mirror, unit);
  }
  EXPECT_EQ(keys, 318);
}

}  // namespace
}  // namespace maravel
