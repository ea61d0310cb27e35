// Whether a data file is as the data compiler wrote it. Beside each file it
// makes (the linguistic data files, the dictionaries and their indexes) the
// compiler writes a check file, the file's name with ".sum" added, holding
// one line:
//
//   length 40213 crc32c 1a2b3c4d
//
// the file's length in bytes and its CRC-32C (Castagnoli, the checksum of
// iSCSI and ext4) in eight small hexadecimal digits. The data files keep
// their own byte layouts untouched; a reader compares what it read with
// the line before it uses the file, so that a file cut short, overwritten
// in part or replaced is refused rather than read as something else.
#ifndef CORE_FRAME_DATA_DATA_FILE_CHECK_H_
#define CORE_FRAME_DATA_DATA_FILE_CHECK_H_

#include <cstdint>
#include <span>
#include <string>

#include "core/frame/io/stream.h"
#include "core/frame/short_string.h"

namespace vesk {

// The check file's name for the data file `path` (cut to 255 characters,
// like every file name of the core).
Text255 CheckFileName(const Text255& path);
constexpr char kCheckFileExtension[] = ".sum";

// CRC-32C of `bytes`, continuing from `crc` (0 to start): Crc32c(b, Crc32c(a))
// is the checksum of a followed by b.
uint32_t Crc32c(std::span<const uint8_t> bytes, uint32_t crc = 0);

// The check file's text for a file of `length` bytes whose CRC-32C is `crc`.
std::string CheckFileText(uint64_t length, uint32_t crc);
inline std::string CheckFileTextOf(std::span<const uint8_t> bytes) {
  return CheckFileText(bytes.size(), Crc32c(bytes));
}

enum class DataCheck {
  kWhole,        // the check file's line is that of the bytes read
  kNoCheckFile,  // there is no check file (or it cannot be opened)
  kDamaged,      // the check file is there and its line is not that of the bytes
};

// Compares `bytes`, read whole from the file `path`, with its check file.
DataCheck CheckDataBytes(const Text255& path, std::span<const uint8_t> bytes);

// As CheckDataBytes for a file too large to be held in memory: reads
// `file` (the file `path`, open) from its start to its end in blocks. The
// stream's position afterwards is unspecified and its status cleared.
DataCheck CheckDataStream(const Text255& path, Stream& file);

// How many files were checked since the library loaded (each file read is
// checked once; contents kept from an earlier read are not checked again).
int64_t DataFilesChecked();

}  // namespace vesk

#endif  // CORE_FRAME_DATA_DATA_FILE_CHECK_H_
