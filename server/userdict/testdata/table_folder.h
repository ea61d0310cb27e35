// A temporary folder for inflection-table files in tests: each file is
// written as UTF-16 little-endian, the way the tables ship. The folder and
// its files are removed when the object goes.
#ifndef SERVER_USERDICT_TESTDATA_TABLE_FOLDER_H_
#define SERVER_USERDICT_TESTDATA_TABLE_FOLDER_H_

#include <fstream>
#include <string>

#include "platform/testing/temp_folder.h"

namespace maravel {

class TableFolder {
 public:
  TableFolder() = default;
  TableFolder(const TableFolder&) = delete;
  TableFolder& operator=(const TableFolder&) = delete;

  // The folder with a trailing separator, as InflectionTable takes it.
  std::string folder() const { return folder_.path() + "/"; }

  // Writes `text` as UTF-16 little-endian, after a byte-order mark when
  // `with_bom` is set.
  void Write(const std::string& name, const std::u16string& text,
             bool with_bom = false) const {
    std::ofstream out(folder_.Host(name), std::ios::binary | std::ios::trunc);
    if (with_bom) out.write("\xFF\xFE", 2);
    for (char16_t unit : text) {
      const char bytes[2] = {static_cast<char>(unit & 0xFF),
                             static_cast<char>(unit >> 8)};
      out.write(bytes, 2);
    }
  }

 private:
  platform::testing::TempFolder folder_{"userdict_tables_"};
};

}  // namespace maravel

#endif  // SERVER_USERDICT_TESTDATA_TABLE_FOLDER_H_
