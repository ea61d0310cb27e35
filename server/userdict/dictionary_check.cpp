#include "server/userdict/dictionary_check.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace maravel {

namespace {

// An index slot holds the key's length in its high byte and the record's
// offset in the low 24 bits.
constexpr uint32_t kOffsetBits = 0xFFFFFF;
// Articles and index are read whole; a data file can place records only
// below 16 MB, so anything far past that is not a dictionary.
constexpr std::streamoff kLargestFile = 64 << 20;

uint32_t ReadLe32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the file at `path` whole into `bytes`; the reason in words when it
// cannot.
std::string ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    const std::string reason = errno == ENOENT ? "is missing" : std::strerror(errno);
    return FileName(path) + " " + reason;
  }
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kLargestFile) return FileName(path) + " is too large";
  bytes->resize(static_cast<size_t>(size));
  file.seekg(0);
  if (size > 0 && !file.read(reinterpret_cast<char*>(bytes->data()), size)) {
    return FileName(path) + " cannot be read";
  }
  return {};
}

}  // namespace

std::string DictionaryFault(const std::vector<uint8_t>& data, const std::vector<uint8_t>& index) {
  // Every record: a 16-bit length (negative for a record marked so), its
  // section count and its key's length, then the key.
  struct Record {
    uint8_t key_length = 0;
    bool named = false;
  };
  std::unordered_map<uint32_t, Record> records;
  size_t pos = 0;
  while (pos < data.size()) {
    if (data.size() - pos < 4) {
      return "its articles are cut off at byte " + std::to_string(pos);
    }
    const auto length = static_cast<int16_t>(data[pos] | data[pos + 1] << 8);
    const size_t size = static_cast<size_t>(length < 0 ? -static_cast<int32_t>(length) : length) + 2;
    const uint8_t key_length = data[pos + 3];
    if (size < 4u + key_length || size > data.size() - pos) {
      return "its articles are cut off at byte " + std::to_string(pos);
    }
    if (pos > kOffsetBits) return "its articles pass the 16 MB a dictionary may hold";
    records.emplace(static_cast<uint32_t>(pos), Record{key_length, false});
    pos += size;
  }
  if (index.empty()) return "its index is empty";
  if (index.size() % 4 != 0) return "its index is cut off";
  size_t named = 0;
  for (size_t at = 0; at < index.size(); at += 4) {
    const uint32_t slot = ReadLe32(&index[at]);
    if (slot == 0) continue;
    const auto record = records.find(slot & kOffsetBits);
    if (record == records.end() || record->second.key_length != slot >> 24 ||
        record->second.named) {
      return "its index does not match its articles";
    }
    record->second.named = true;
    ++named;
  }
  if (named != records.size()) return "its index does not match its articles";
  return {};
}

std::string DictionaryFilesFault(const std::string& data_path, const std::string& index_path) {
  std::vector<uint8_t> data;
  std::vector<uint8_t> index;
  std::string fault = ReadWhole(data_path, &data);
  if (fault.empty()) fault = ReadWhole(index_path, &index);
  if (fault.empty()) fault = DictionaryFault(data, index);
  return fault;
}

}  // namespace maravel
