/*
 * Tells which character classes a UTF-16 code unit belongs to and which unit mirrors a bracket. A
 * class test keeps the low 16 bits of the character and runs a binary search over a sorted table
 * of ranges; the letters come from the generated table, the other classes from tables held here.
 * Mirroring searches a table that is expanded from short runs and sorted at compile time. Both
 * searches depend on the sorted order, and the tables are constant, so calls need no set-up and
 * share no changing state.
 */
#include "server/langtables/unicode_classes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "server/langtables/unicode_alpha_ranges.h"

namespace maravel {

namespace {

// Each class is a table of inclusive ranges, sorted, neither overlapping nor
// touching.

constexpr UnicodeRange kSpaceRanges[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200B}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x3000, 0x3000},
};

// Classes may overlap: 0x0009 to 0x000D are in this table and in kSpaceRanges, so a tab is both a
// control and a space.
constexpr UnicodeRange kControlRanges[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x070F, 0x070F}, {0x180B, 0x180E}, {0x200C, 0x200F},
    {0x202A, 0x202E}, {0x206A, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
};

// The superscripts 0x00B2, 0x00B3 and 0x00B9 count as digits here and also lie in the punctuation
// range 0x00A1 to 0x00BF, so a digit's numeric value cannot be taken as its distance from the
// start of a decimal run.
constexpr UnicodeRange kDigitRanges[] = {
    {0x0030, 0x0039}, {0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x0660, 0x0669}, {0x06F0, 0x06F9},
    {0x0966, 0x096F}, {0x09E6, 0x09EF}, {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F},
    {0x0BE7, 0x0BEF}, {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F}, {0x0E50, 0x0E59},
    {0x0ED0, 0x0ED9}, {0x0F20, 0x0F29}, {0x1040, 0x1049}, {0x1369, 0x1371}, {0x17E0, 0x17E9},
    {0x1810, 0x1819}, {0xFF10, 0xFF19},
};

// In ASCII this takes in all visible characters that are not letters or digits, so "$" and "+" are
// punctuation here although Unicode files them as symbols.
constexpr UnicodeRange kPunctRanges[] = {
    {0x0021, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x007E}, {0x00A1, 0x00BF},
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x037E, 0x037E}, {0x0387, 0x0387}, {0x055A, 0x055F},
    {0x0589, 0x058A}, {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05F3, 0x05F4},
    {0x060C, 0x060C}, {0x061B, 0x061B}, {0x061F, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4},
    {0x0700, 0x070D}, {0x0964, 0x0965}, {0x0970, 0x0970}, {0x0DF4, 0x0DF4}, {0x0E4F, 0x0E4F},
    {0x0E5A, 0x0E5B}, {0x0F04, 0x0F12}, {0x0F3A, 0x0F3D}, {0x0F85, 0x0F85}, {0x104A, 0x104F},
    {0x10FB, 0x10FB}, {0x1361, 0x1368}, {0x166D, 0x166E}, {0x169B, 0x169C}, {0x16EB, 0x16ED},
    {0x17D4, 0x17DA}, {0x17DC, 0x17DC}, {0x1800, 0x180A}, {0x2010, 0x2027}, {0x2030, 0x2043},
    {0x2045, 0x2046}, {0x2048, 0x204D}, {0x207D, 0x207E}, {0x208D, 0x208E}, {0x2329, 0x232A},
    {0x3001, 0x3003}, {0x3008, 0x3011}, {0x3014, 0x301F}, {0x3030, 0x3030}, {0x30FB, 0x30FB},
    {0xFD3E, 0xFD3F}, {0xFE30, 0xFE44}, {0xFE49, 0xFE52}, {0xFE54, 0xFE61}, {0xFE63, 0xFE63},
    {0xFE68, 0xFE68}, {0xFE6A, 0xFE6B}, {0xFF01, 0xFF03}, {0xFF05, 0xFF0A}, {0xFF0C, 0xFF0F},
    {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF20}, {0xFF3B, 0xFF3D}, {0xFF3F, 0xFF3F}, {0xFF5B, 0xFF5B},
    {0xFF5D, 0xFF5D}, {0xFF61, 0xFF65},
};

// Whether `unit` lies in one of the ranges: the first range that does not
// end below the unit is the only one that can hold it.
bool InRanges(const UnicodeRange* begin, const UnicodeRange* end, char16_t unit) {
  // Comparing with the end of each range works only on sorted ranges that do not overlap. For
  // 0x200C in kSpaceRanges the search passes 0x2000 to 0x200B and stops at 0x2028, which starts
  // too late, so the answer is false.
  const UnicodeRange* range = std::lower_bound(
      begin, end, unit, [](const UnicodeRange& r, char16_t u) { return r.last < u; });
  // A unit above the last range gives `end`, which must not be read; hence the order of the two
  // tests.
  return range != end && range->first <= unit;
}

// Takes the length from the array type. The letter table is declared without a size, so
// IsAlphaUnit has to pass its count instead.
template <size_t N>
bool InRanges(const UnicodeRange (&ranges)[N], char16_t unit) {
  return InRanges(ranges, ranges + N, unit);
}

// Bits above the low 16 are dropped, so 0x10041 is judged as 0x0041, and -1 as 0xFFFF.
char16_t UnitOf(int32_t character) { return static_cast<char16_t>(character & 0xFFFF); }

bool IsAlphaUnit(char16_t unit) {
  return InRanges(kUnicodeAlphaRanges, kUnicodeAlphaRanges + kUnicodeAlphaRangeCount, unit);
}

bool IsDigitUnit(char16_t unit) { return InRanges(kDigitRanges, unit); }

// The mirroring pairs, written as runs: `count` pairs starting at
// `key`/`mirror`, both advancing by `step`.
struct MirrorRun {
  char16_t key;
  char16_t mirror;
  int count;
  int step;
};

// Each pair stands here in one direction. {0x2208, 0x220B, 3, 1} gives 2208/220B, 2209/220C and
// 220A/220D; {0x2264, 0x2265, 4, 2} gives neighbours, 2264/2265 up to 226A/226B. Runs must not
// produce a unit twice, as key or as mirror.
constexpr MirrorRun kMirrorRuns[] = {
    {0x0028, 0x0029, 1, 1},  {0x003C, 0x003E, 1, 1}, {0x005B, 0x005D, 1, 1},  {0x007B, 0x007D, 1, 1},
    {0x00AB, 0x00BB, 1, 1},  {0x2039, 0x203A, 1, 1}, {0x2045, 0x2046, 1, 1},  {0x207D, 0x207E, 1, 1},
    {0x208D, 0x208E, 1, 1},  {0x2208, 0x220B, 3, 1}, {0x2215, 0x29F5, 1, 1},  {0x223C, 0x223D, 1, 1},
    {0x2243, 0x22CD, 1, 1},  {0x2252, 0x2253, 2, 2}, {0x2264, 0x2265, 4, 2},  {0x226E, 0x226F, 15, 2},
    {0x228F, 0x2290, 2, 2},  {0x2298, 0x29B8, 1, 1}, {0x22A2, 0x22A3, 1, 1},  {0x22A6, 0x2ADE, 1, 1},
    {0x22A8, 0x2AE4, 1, 1},  {0x22A9, 0x2AE3, 1, 1}, {0x22AB, 0x2AE5, 1, 1},  {0x22B0, 0x22B1, 4, 2},
    {0x22C9, 0x22CA, 2, 2},  {0x22D0, 0x22D1, 1, 1}, {0x22D6, 0x22D7, 12, 2}, {0x22F0, 0x22F1, 1, 1},
    {0x22F2, 0x22FA, 3, 1},  {0x22F6, 0x22FD, 2, 1}, {0x2308, 0x2309, 2, 2},  {0x2329, 0x232A, 1, 1},
    {0x2768, 0x2769, 7, 2},  {0x27D5, 0x27D6, 1, 1}, {0x27DD, 0x27DE, 1, 1},  {0x27E2, 0x27E3, 5, 2},
    {0x2983, 0x2984, 5, 2},  {0x298D, 0x2990, 1, 1}, {0x298E, 0x298F, 1, 1},  {0x2991, 0x2992, 4, 2},
    {0x29C0, 0x29C1, 1, 1},  {0x29C4, 0x29C5, 1, 1}, {0x29CF, 0x29D0, 2, 2},  {0x29D4, 0x29D5, 1, 1},
    {0x29D8, 0x29D9, 2, 2},  {0x29F8, 0x29F9, 1, 1}, {0x29FC, 0x29FD, 1, 1},  {0x2A2B, 0x2A2C, 2, 2},
    {0x2A34, 0x2A35, 1, 1},  {0x2A3C, 0x2A3D, 1, 1}, {0x2A64, 0x2A65, 1, 1},  {0x2A79, 0x2A7A, 1, 1},
    {0x2A7D, 0x2A7E, 4, 2},  {0x2A8B, 0x2A8C, 1, 1}, {0x2A91, 0x2A92, 6, 2},  {0x2AA1, 0x2AA2, 1, 1},
    {0x2AA6, 0x2AA7, 4, 2},  {0x2AAF, 0x2AB0, 1, 1}, {0x2AB3, 0x2AB4, 1, 1},  {0x2ABB, 0x2ABC, 6, 2},
    {0x2ACD, 0x2ACE, 5, 2},  {0x2AEC, 0x2AED, 1, 1}, {0x2AF7, 0x2AF8, 2, 2},  {0x3008, 0x3009, 5, 2},
    {0x3014, 0x3015, 4, 2},  {0xFF08, 0xFF09, 1, 1}, {0xFF1C, 0xFF1E, 1, 1},  {0xFF3B, 0xFF3D, 1, 1},
    {0xFF5B, 0xFF5D, 1, 1},  {0xFF5F, 0xFF60, 1, 1}, {0xFF62, 0xFF63, 1, 1},
};

// The sum of all counts in kMirrorRuns, to be changed together with them. Too small, and the write
// past the array stops the compile-time evaluation; too large, and the unused entries share key 0
// and fail KeysStrictlyRise.
constexpr size_t kMirrorPairs = 159;

struct MirrorEntry {
  char16_t key;
  char16_t mirror;
};

// Both directions of every pair, sorted by key, made at compile time.
constexpr std::array<MirrorEntry, 2 * kMirrorPairs> MakeMirrorTable() {
  std::array<MirrorEntry, 2 * kMirrorPairs> table{};
  size_t next = 0;
  for (const MirrorRun& run : kMirrorRuns) {
    for (int i = 0; i < run.count; ++i) {
      const auto key = static_cast<char16_t>(run.key + i * run.step);
      const auto mirror = static_cast<char16_t>(run.mirror + i * run.step);
      table[next++] = {key, mirror};
      table[next++] = {mirror, key};
    }
  }
  // Needed even though the runs are listed by key: the reverse entries fall elsewhere, as 0x29F5
  // does for 0x2215.
  std::sort(table.begin(), table.end(),
            [](const MirrorEntry& a, const MirrorEntry& b) { return a.key < b.key; });
  return table;
}

constexpr auto kMirrorTable = MakeMirrorTable();

// Equal neighbours fail as well, since a key present twice would leave it open which mirror the
// search finds.
constexpr bool KeysStrictlyRise() {
  for (size_t i = 1; i < kMirrorTable.size(); ++i) {
    if (kMirrorTable[i - 1].key >= kMirrorTable[i].key) return false;
  }
  return true;
}
static_assert(KeysStrictlyRise(), "every mirroring key once");
// The highest key is the mirror of the last run, 0xFF62 to 0xFF63; adding a pair above it means
// changing this value.
static_assert(kMirrorTable.back().key == 0xFF63);

}  // namespace

bool IsUnicodeAlpha(int32_t character) { return IsAlphaUnit(UnitOf(character)); }

bool IsUnicodeAlnum(int32_t character) {
  const char16_t unit = UnitOf(character);
  return IsAlphaUnit(unit) || IsDigitUnit(unit);
}

bool IsUnicodePunct(int32_t character) { return InRanges(kPunctRanges, UnitOf(character)); }

bool IsUnicodeSpace(int32_t character) { return InRanges(kSpaceRanges, UnitOf(character)); }

bool IsUnicodeControl(int32_t character) { return InRanges(kControlRanges, UnitOf(character)); }

bool IsUnicodeDigit(int32_t character) { return IsDigitUnit(UnitOf(character)); }

// Works in both directions: 0x0028 gives 0x0029 and 0x0029 gives 0x0028. When the unit has no
// mirror, `*mirror` keeps what it held; a null `mirror` merely asks whether there is one.
bool MirrorBracket(char16_t unit, char16_t* mirror) {
  const auto entry = std::lower_bound(
      kMirrorTable.begin(), kMirrorTable.end(), unit,
      [](const MirrorEntry& e, char16_t u) { return e.key < u; });
  // The search stops at the first key not below the unit, which need not be equal: 0x0041 lands on
  // 0x005B and has to be refused.
  if (entry == kMirrorTable.end() || entry->key != unit) return false;
  if (mirror != nullptr) *mirror = entry->mirror;
  return true;
}

}  // namespace maravel
