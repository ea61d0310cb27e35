/*
 * Keeps a sorted list of faces that have Cyrillic letters and finds a replacement for a face that
 * is not on it. The catalogue comes from cyrfonts.txt beside the module, or from the built-in
 * list, and BuildFontTableFrom turns it into sorted names plus one default face per family.
 * Defaults are positions in the name list counted from 1, with 0 for none. BuildFontTable stores
 * the result in g_font_table, which is empty before that, so EnsureFontTable has to run before
 * lookups in it. FindCyrillicFace then tries the name's Cyrillic variant and falls back on the
 * family default.
 */
#include "core/formats/cyrillic_font_table.h"

#include <algorithm>
#include <cstdio>

#include "core/frame/io/file_stream.h"
#include "core/frame/io/host_info.h"
#include "core/frame/short_string.h"

namespace vesk {

FontTable g_font_table;

namespace {

// These numbers are also the first column of cyrfonts.txt and the index into FontTable::defaults.
// Slot 0 has no constant here: it holds the default used when a family has none of its own.
constexpr int kRoman = 1;
constexpr int kSwiss = 2;
constexpr int kModern = kModernFamily;
constexpr int kScript = 4;
[[maybe_unused]] constexpr int kDecorative = 5;  // no default face of its own

// The largest catalogue file read; a longer one is read up to here.
constexpr int32_t kMaxCatalogueBytes = 1 << 20;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Returns the position counted from 1, or 0 when the face is absent. The binary search needs
// table.faces in ascending byte order, and the match is exact, including letter case.
int FaceIndex(const FontTable& table, std::string_view face) {
  auto it = std::lower_bound(table.faces.begin(), table.faces.end(), face,
                             [](const std::string& a, std::string_view b) { return a < b; });
  if (it == table.faces.end() || *it != face) return 0;
  return static_cast<int>(it - table.faces.begin()) + 1;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Reads a line such as "1 10 Times New Roman": family, variants, then the rest as the name, which
// may contain blanks. The face is written only after every check has passed, so a refused line
// leaves it unchanged.
bool ParseCatalogueLine(std::string_view line, CatalogueFace& face) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  size_t at = 0;
  auto number = [&](int& value) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t start = at;
    value = 0;
    // The limit on value stops the scan before an int can overflow: "12345" is read as 1234 and
    // the 5 is left over. For the variants column the leftover digit then fails the test for a
    // blank, and the line is refused.
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && value < 1000) {
      value = value * 10 + (line[at] - '0');
      ++at;
    }
    return at > start;
  };
  int family = 0;
  int variants = 0;
  if (!number(family) || !number(variants) || family >= kFontFamilies) return false;
  if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) return false;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::string_view name = line.substr(at);
  if (name.empty() || name.size() > kMaxFaceName) return false;
  face.name = std::string(name);
  face.family = static_cast<uint8_t>(family);
  // The field is one byte wide, so 300 variants are stored as 255 instead of wrapping round to 44.
  face.variants = static_cast<uint8_t>(std::min(variants, 255));
  // The file has no column for this: being listed is what marks a face as Cyrillic.
  face.cyrillic = true;
  return true;
}

}  // namespace

// The entries need not be in byte order ("PT Mono" sorts before "Palatino Linotype"), since
// BuildFontTableFrom sorts them.
std::vector<CatalogueFace> BuiltInFontCatalogue() {
  // Well-known faces that carry Cyrillic letters, with the number of
  // character-set variants each offers; the families' defaults fall on
  // Times New Roman, Arial and Courier New.
  return {
      {"Arial", kSwiss, 10},
      {"Arial Black", kSwiss, 5},
      {"Arial CYR", kSwiss, 1},
      {"Arial Narrow", kSwiss, 5},
      {"Bookman Old Style", kRoman, 5},
      {"Calibri", kSwiss, 7},
      {"Cambria", kRoman, 7},
      {"Candara", kSwiss, 6},
      {"Century Gothic", kSwiss, 5},
      {"Comic Sans MS", kScript, 5},
      {"Consolas", kModern, 7},
      {"Constantia", kRoman, 6},
      {"Corbel", kSwiss, 6},
      {"Courier New", kModern, 10},
      {"Courier New CYR", kModern, 1},
      {"DejaVu Sans", kSwiss, 8},
      {"DejaVu Sans Condensed", kSwiss, 8},
      {"DejaVu Sans Mono", kModern, 8},
      {"DejaVu Serif", kRoman, 8},
      {"DejaVu Serif Condensed", kRoman, 8},
      {"Franklin Gothic Medium", kSwiss, 5},
      {"Garamond", kRoman, 5},
      {"Georgia", kRoman, 6},
      {"Impact", kSwiss, 5},
      {"Liberation Mono", kModern, 8},
      {"Liberation Sans", kSwiss, 8},
      {"Liberation Sans Narrow", kSwiss, 8},
      {"Liberation Serif", kRoman, 8},
      {"Lucida Console", kModern, 5},
      {"Lucida Sans Unicode", kSwiss, 6},
      {"Microsoft Sans Serif", kSwiss, 8},
      {"Monotype Corsiva", kScript, 5},
      {"Palatino Linotype", kRoman, 6},
      {"PT Mono", kModern, 3},
      {"PT Sans", kSwiss, 3},
      {"PT Serif", kRoman, 3},
      {"Segoe Print", kScript, 6},
      {"Segoe Script", kScript, 6},
      {"Segoe UI", kSwiss, 8},
      {"Sylfaen", kRoman, 5},
      {"Tahoma", kSwiss, 9},
      {"Times New Roman", kRoman, 10},
      {"Times New Roman CYR", kRoman, 1},
      {"Trebuchet MS", kSwiss, 5},
      {"Verdana", kSwiss, 6},
  };
}

// Returns false when the file cannot be opened or read, and faces then keeps its old contents. On
// success faces is replaced, while malformed is appended to. Line numbers start at 1 and include
// comments and empty lines, so they match what an editor shows.
bool ReadFontCatalogue(const std::string& path, std::vector<CatalogueFace>& faces, std::vector<int>* malformed) {
  if (path.size() > 255) return false;
  StreamPtr<FileStream> file = NewFileStream(Text255(path), kFileModeReadDenyNone);
  if (file == nullptr || file->status() != kStreamOk) return false;
  int32_t size = std::min(file->GetSize(), kMaxCatalogueBytes);
  std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
  if (size > 0) file->Read(text.data(), size);
  if (file->status() != kStreamOk) return false;
  faces.clear();
  size_t start = 0;
  int line_number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') {
      ++line_number;
      continue;
    }
    CatalogueFace face;
    ++line_number;
    if (ParseCatalogueLine(line, face)) {
      faces.push_back(std::move(face));
    } else if (!IsBlankLine(line) && malformed != nullptr) {
      malformed->push_back(line_number);
    }
  }
  return true;
}

void BuildFontTableFrom(const std::vector<CatalogueFace>& catalogue, bool windows_nt, FontTable& table) {
  table = FontTable();
  table.windows_nt = windows_nt;
  std::vector<const CatalogueFace*> cyrillic;
  for (const CatalogueFace& face : catalogue) {
    if (face.cyrillic && !face.name.empty() && face.name.size() <= kMaxFaceName) cyrillic.push_back(&face);
  }
  // FaceIndex searches in this same byte order. Sorting also puts equal names side by side, so the
  // loop below finds duplicates by looking only at the last face kept.
  std::sort(cyrillic.begin(), cyrillic.end(),
            [](const CatalogueFace* a, const CatalogueFace* b) { return a->name < b->name; });
  std::vector<const CatalogueFace*> unique;
  for (const CatalogueFace* face : cyrillic) {
    if (!unique.empty() && unique.back()->name == face->name) continue;
    unique.push_back(face);
    // unique and table.faces grow together, so position i means the same face in both; probe
    // relies on this when it stores i + 1.
    table.faces.push_back(face->name);
  }

  // Family defaults: the core's own faces are probed first, then every face
  // in name order; a face wins with more variants than the current default.
  std::array<int, kFontFamilies> best_variants{};
  auto probe = [&](size_t i) {
    const CatalogueFace& face = *unique[i];
    if (face.family >= kFontFamilies) return;
    // On a tie the face probed earlier stays, and a face with 0 variants cannot become a default.
    // In the built-in script family Comic Sans MS (5) comes first, Monotype Corsiva (5) only ties,
    // Segoe Print (6) takes over and Segoe Script (6) ties.
    if (face.variants > best_variants[face.family]) {
      best_variants[face.family] = face.variants;
      table.defaults[face.family] = static_cast<int16_t>(i + 1);
    }
  };
  static const char* const kOwnFaces[] = {"Vesk Rmn", "Vesk Hlv", "Vesk Mono"};
  for (const char* own : kOwnFaces) {
    int index = FaceIndex(table, own);
    if (index > 0) probe(static_cast<size_t>(index - 1));
  }
  for (size_t i = 0; i < unique.size(); ++i) probe(i);
  // Slot 0 takes the default of the lowest family that has one. It therefore stays 0 only when no
  // family has a default, which is what FontTableHasNoDefault tests.
  if (table.defaults[0] == 0) {
    for (int family = 1; family < kFontFamilies; ++family) {
      if (table.defaults[family] != 0) {
        table.defaults[0] = table.defaults[family];
        break;
      }
    }
  }
}

void BuildFontTable() {
  std::vector<CatalogueFace> catalogue;
  // The name is appended without a separator, so ModuleDirectory has to end with one.
  std::string path = ModuleDirectory().str() + "cyrfonts.txt";
  std::vector<int> malformed;
  if (!ReadFontCatalogue(path, catalogue, &malformed)) {
    catalogue = BuiltInFontCatalogue();
  } else if (!malformed.empty()) {
    // A catalogue the user edited: say which lines were not read, and
    // keep the built-in faces when none was.
    std::string message = std::string("cyrfonts.txt: ") + (malformed.size() > 1 ? "lines " : "line ");
    // At most five line numbers are printed; with seven bad lines the list ends in ", ...".
    for (size_t i = 0; i < malformed.size() && i < 5; ++i) {
      message += (i > 0 ? ", " : "") + std::to_string(malformed[i]);
    }
    if (malformed.size() > 5) message += ", ...";
    message += " not of the form \"FAMILY VARIANTS FACE\"";
    if (catalogue.empty()) {
      catalogue = BuiltInFontCatalogue();
      message += "; the built-in font list is used";
    }
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  BuildFontTableFrom(catalogue, IsWindowsNT(), g_font_table);
}

// Builds the table on the first call only, so a later change to cyrfonts.txt is not seen through
// this function. A direct call to BuildFontTable builds it again.
void EnsureFontTable() {
  static bool built = false;
  if (built) return;
  BuildFontTable();
  built = true;
}

bool FontTableHasNoDefault(const FontTable& table) { return table.defaults[0] == 0; }

// Returns false when the face is already in the table and can stay. Otherwise it returns true and
// replaces face, except that a table without a usable default leaves the name as it was.
bool FindCyrillicFace(const FontTable& table, std::string& face, int family) {
  if (FaceIndex(table, face) != 0) return false;
  std::string variant = face;
  // "Arial Cyr" is tried as "Arial". "Arial CE" loses its ending and is tried as "Arial CYR" on
  // Windows NT and as "Arial Cyr" elsewhere.
  if (EndsWith(variant, " Cyr") || EndsWith(variant, " CYR")) {
    variant.resize(variant.size() - 4);
  } else {
    if (EndsWith(variant, " CE")) variant.resize(variant.size() - 3);
    // The suffix takes four characters and is added only if the result still fits in kMaxFaceName.
    if (variant.size() <= kMaxFaceName - 4) variant += table.windows_nt ? " CYR" : " Cyr";
  }
  if (!variant.empty() && FaceIndex(table, variant) != 0) {
    face = variant;
    return true;
  }
  // A family number outside the table is treated as 0 so that it cannot index past defaults.
  if (family < 0 || family >= kFontFamilies) family = 0;
  int index = table.defaults[family] != 0 ? table.defaults[family] : table.defaults[0];
  if (index > 0 && static_cast<size_t>(index) <= table.faces.size()) {
    face = table.faces[static_cast<size_t>(index) - 1];
  }
  return true;
}

}  // namespace vesk
