// The Cyrillic font table: which font faces can show a Russian translation,
// and which face stands in for one that cannot. The RTF reader rewrites a
// document's font table through FindCyrillicFace, so that every font of an
// English-to-Russian translation names a face with Cyrillic letters.
//
// The faces come from a font catalogue of the core's own, not from the
// machine's font system, so a translation comes out the same everywhere:
// a built-in list of well-known Cyrillic-capable faces, which a file
// "cyrfonts.txt" in the core's folder replaces when it exists. Each line of
// that file reads "FAMILY VARIANTS FACE" (family 0 don't care, 1 roman,
// 2 swiss, 3 modern, 4 script, 5 decorative; the number of character-set
// variants the face has; the face name); blank lines and lines starting
// with "#" are skipped; lines that do not parse are skipped and named.
#ifndef CORE_FORMATS_CYRILLIC_FONT_TABLE_H_
#define CORE_FORMATS_CYRILLIC_FONT_TABLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// One face of a font catalogue.
struct CatalogueFace {
  std::string name;
  uint8_t family = 0;     // 0..5
  uint8_t variants = 1;   // character-set variants; more wins the family default
  bool cyrillic = true;   // has a Cyrillic (charset 204) variant
};

constexpr int kFontFamilies = 6;
// The family of fixed-pitch faces ("\fmodern"), in the order fnil, froman,
// fswiss, fmodern, fscript, fdecor.
constexpr int kModernFamily = 3;
// The longest face name the table holds.
constexpr size_t kMaxFaceName = 31;

struct FontTable {
  // Cyrillic-capable faces, sorted by name (ordinal, case-sensitive).
  std::vector<std::string> faces;
  // Per family 0..5: 1-based index into `faces`, 0 = none.
  std::array<int16_t, kFontFamilies> defaults{};
  // Variant suffix " CYR" (true) or " Cyr".
  bool windows_nt = true;
};

// The process's table, built by BuildFontTable.
extern FontTable g_font_table;

// The built-in catalogue.
std::vector<CatalogueFace> BuiltInFontCatalogue();

// Reads a catalogue file in the form given above; false when the file
// cannot be read (the caller then keeps the built-in list). The numbers of
// the lines that are neither blank, comments nor faces go to `malformed`
// (when given). BuildFontTable names them on standard error and keeps the
// built-in list when the file has no face at all.
bool ReadFontCatalogue(const std::string& path, std::vector<CatalogueFace>& faces,
                       std::vector<int>* malformed = nullptr);

// Builds `table` from `catalogue`: the Cyrillic-capable faces in name order
// and each family's default (the face with the most variants; ties keep the
// earlier face in name order, the core's own faces "Vesk Rmn", "Vesk Hlv"
// and "Vesk Mono" first). The family-0 default is the first default of
// families 0..5. `windows_nt` chooses the " CYR" suffix.
void BuildFontTableFrom(const std::vector<CatalogueFace>& catalogue, bool windows_nt, FontTable& table);

// BuildFontTable: (re)builds g_font_table from the catalogue file in the
// core's folder, or from the built-in list.
void BuildFontTable();

// Builds g_font_table unless it was built before in this process.
void EnsureFontTable();

// FontTableHasNoDefault: true when the family-0 default is missing (an
// empty catalogue); the RTF reader then copies a font table unchanged.
bool FontTableHasNoDefault(const FontTable& table);

// FindCyrillicFace: false when `face` is in the table and stays. Otherwise
// `face` is replaced by its Cyrillic variant (a trailing " Cyr" or " CYR"
// removed; or else a trailing " CE" removed and " CYR" or " Cyr" appended)
// when the table holds it, or else by the default of `family` (the family-0
// default when the family has none), and the answer is true. A face is
// looked up whole, whatever its length. REQUIRES: family 0..5 (others count
// as 0).
bool FindCyrillicFace(const FontTable& table, std::string& face, int family);

}  // namespace vesk

#endif  // CORE_FORMATS_CYRILLIC_FONT_TABLE_H_
