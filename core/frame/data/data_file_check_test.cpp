#include "core/frame/data/data_file_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/frame/io/file_stream.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(DataFileCheckTest, Crc32cIsTheCastagnoliChecksumAndChains) {
  EXPECT_EQ(Crc32c(Bytes("")), 0u);
  EXPECT_EQ(Crc32c(Bytes("123456789")), 0xE3069283u);
  // 32 zero bytes, a known value of the polynomial.
  EXPECT_EQ(Crc32c(Bytes(std::string(32, '\0'))), 0x8A9136AAu);
  // Every split of a text of odd length gives the whole text's checksum.
  const std::string text = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
  for (size_t split = 0; split <= text.size(); ++split) {
    EXPECT_EQ(Crc32c(Bytes(text.substr(split)), Crc32c(Bytes(text.substr(0, split)))),
              Crc32c(Bytes(text)))
        << split;
  }
  EXPECT_EQ(CheckFileText(8044, 0x40df8a86u), "length 8044 crc32c 40df8a86\n");
  EXPECT_EQ(CheckFileText(0, 0x0000000Fu), "length 0 crc32c 0000000f\n");
}

// A file is whole when its check file holds its line; damaged when the
// check file is there and holds another (or nothing readable as one);
// without a check file it cannot be told. Read whole or through a stream,
// the answer is the same.
TEST(DataFileCheckTest, ComparesWhatWasReadWithTheCheckFile) {
  const fs::path folder = fs::path(testing::TempDir()) / "data_file_check";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string contents(100000, 'x');
  const fs::path file = folder / "table.dat";
  std::ofstream(file, std::ios::binary) << contents;
  const Text255 path(file.string());
  const std::string right = CheckFileTextOf(Bytes(contents));
  struct {
    const char* what;
    bool has_check_file;
    std::string check_file;
    std::string read;
    DataCheck expected;
  } const cases[] = {
      {"as written", true, right, contents, DataCheck::kWhole},
      {"no check file", false, "", contents, DataCheck::kNoCheckFile},
      {"cut", true, right, contents.substr(0, 5000), DataCheck::kDamaged},
      {"one byte changed", true, right, contents.substr(1) + "y", DataCheck::kDamaged},
      {"an empty check file", true, "", contents, DataCheck::kDamaged},
      {"a check file cut", true, right.substr(0, 20), contents, DataCheck::kDamaged},
      {"a check file with more", true, right + right, contents, DataCheck::kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "table.dat.sum");
    if (c.has_check_file) std::ofstream(folder / "table.dat.sum", std::ios::binary) << c.check_file;
    EXPECT_EQ(CheckDataBytes(path, Bytes(c.read)), c.expected);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.read;
    StreamPtr<FileStream> stream = NewFileStream(path, kFileModeReadDenyNone);
    ASSERT_TRUE(stream && stream->status() == kStreamOk);
    const int64_t checked = DataFilesChecked();
    EXPECT_EQ(CheckDataStream(path, *stream), c.expected);
    EXPECT_EQ(DataFilesChecked() - checked, 1);
    EXPECT_EQ(stream->status(), kStreamOk);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vesk
