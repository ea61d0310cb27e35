/*
 * Computes the CRC-32C of a data file's bytes, held in memory or read from a stream in blocks, and
 * compares the line made from it with the text of the check file. The processor's instruction and
 * the lookup tables give the same checksum, so either may serve. Both kinds of check end in
 * Compare, except that a stream that fails to read is damaged at once.
 */
#include "core/frame/data/data_file_check.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/frame/io/file_stream.h"

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace vesk {

namespace {

constexpr uint32_t kCastagnoli = 0x82F63B78u;  // the polynomial, bit-reversed

// Eight tables of 256 entries: table k gives the checksum of a byte followed
// by k zero bytes, so that eight bytes are taken per step.
using Crc32cTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Crc32cTables MakeTables() {
  Crc32cTables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // For n = 0x80, seven plain shifts leave 1 and the eighth step yields the polynomial itself.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kCastagnoli : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n) {
    // Takes the previous table's checksum through one more zero byte. t[0] must be complete by
    // now, as any of its entries may be needed.
    for (size_t k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  }
  return t;
}

constexpr Crc32cTables kTables = MakeTables();

uint32_t Crc32cByTables(const uint8_t* p, size_t n, uint32_t crc) {
  while (n >= 8) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 4);
    low ^= crc;
    // The first of the eight bytes has seven after it and so takes table 7, the last takes table
    // 0. This needs the low byte of a word to come first in memory, as on little-endian machines.
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
          kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFF];
  return crc;
}

#if defined(__x86_64__)
// The processor's own instruction for this polynomial, where it has one:
// several times the speed of the tables.
__attribute__((target("sse4.2"))) uint32_t Crc32cByInstruction(const uint8_t* p, size_t n,
                                                               uint32_t crc) {
  uint64_t c = crc;
  while (n >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    c = _mm_crc32_u64(c, word);
    p += 8;
    n -= 8;
  }
  // The 64-bit step leaves the upper half zero, so the cast loses nothing.
  uint32_t c32 = static_cast<uint32_t>(c);
  while (n-- > 0) c32 = _mm_crc32_u8(c32, *p++);
  return c32;
}

bool HasCrc32cInstruction() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.2") != 0;
  }();
  return has;
}
#endif

int64_t files_checked = 0;

// The check file's text, or false when there is none that could be read.
// A check file is one short line; anything longer is not one.
bool ReadCheckFile(const Text255& path, std::string& text) {
  StreamPtr<FileStream> file = NewFileStream(CheckFileName(path), kFileModeReadDenyNone);
  if (!file || file->status() != kStreamOk) return false;
  int32_t size = file->GetSize();
  // A check line has at most 44 characters, so the first 128 of a longer file cannot equal one.
  if (size < 0 || size > 128) size = 128;
  text.assign(static_cast<size_t>(size), '\0');
  if (size > 0) file->ReadClipped(text.data(), size);
  return file->status() == kStreamOk;
}

DataCheck Compare(const Text255& path, uint64_t length, uint32_t crc) {
  ++files_checked;
  std::string text;
  if (!ReadCheckFile(path, text)) return DataCheck::kNoCheckFile;
  // The match is exact to the newline; an empty check file therefore means damage, not a missing
  // one.
  return text == CheckFileText(length, crc) ? DataCheck::kWhole : DataCheck::kDamaged;
}

}  // namespace

Text255 CheckFileName(const Text255& path) {
  Text255 name = path;
  name.Append(kCheckFileExtension);
  return name;
}

uint32_t Crc32c(std::span<const uint8_t> bytes, uint32_t crc) {
  // Undoes the inversion made on return, so that a checksum can be continued; 0 starts with all
  // bits set.
  crc = ~crc;
#if defined(__x86_64__)
  if (HasCrc32cInstruction()) return ~Crc32cByInstruction(bytes.data(), bytes.size(), crc);
#endif
  return ~Crc32cByTables(bytes.data(), bytes.size(), crc);
}

std::string CheckFileText(uint64_t length, uint32_t crc) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(8, '0');
  // Digits are filled from the right, and leading zeros stay to keep the width at eight.
  for (int i = 7; i >= 0; --i, crc >>= 4) hex[static_cast<size_t>(i)] = kDigits[crc & 0xF];
  return "length " + std::to_string(length) + " crc32c " + hex + "\n";
}

DataCheck CheckDataBytes(const Text255& path, std::span<const uint8_t> bytes) {
  return Compare(path, bytes.size(), Crc32c(bytes));
}

DataCheck CheckDataStream(const Text255& path, Stream& file) {
  int32_t size = file.GetSize();
  if (size < 0) size = 0;
  std::vector<uint8_t> block(64 * 1024);
  uint32_t crc = 0;
  file.Seek(0);
  for (int32_t at = 0; at < size && file.status() == kStreamOk;) {
    // A file of 100000 bytes is taken as 65536 and then 34464.
    int32_t n = std::min<int32_t>(static_cast<int32_t>(block.size()), size - at);
    file.Read(block.data(), n);
    crc = Crc32c(std::span<const uint8_t>(block.data(), static_cast<size_t>(n)), crc);
    at += n;
  }
  // Kept before the next line clears the status. A failed read must be counted here, since Compare
  // is not reached.
  const bool read = file.status() == kStreamOk;
  file.SetError(kStreamOk, 0);
  if (!read) {
    ++files_checked;
    return DataCheck::kDamaged;
  }
  return Compare(path, static_cast<uint64_t>(size), crc);
}

int64_t DataFilesChecked() { return files_checked; }

}  // namespace vesk
