#include "platform/code_page.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page_tables.h"

namespace platform {

namespace {

std::atomic<uint32_t> ansi_code_page{1252};

// The code pages converted by the C library, with its names for them.
struct ConverterName {
  uint32_t code_page;
  const char* name;
};
constexpr ConverterName kConverterNames[] = {
    {932, "CP932"}, {936, "CP936"}, {949, "CP949"}, {950, "CP950"},
    {kCpUtf7, "UTF-7"}, {kCpUtf8, "UTF-8"},
};

// The UTF-16 form exchanged with the C library's converter.
constexpr const char* kUtf16Name = "UTF-16LE";

constexpr char16_t kReplacementCharacter = 0xFFFD;

const char* ConverterNameOf(uint32_t code_page) {
  for (const ConverterName& c : kConverterNames) {
    if (c.code_page == code_page) return c.name;
  }
  return nullptr;
}

const SingleByteTable* TableOf(uint32_t code_page) {
  for (size_t i = 0; i < kSingleByteTableCount; ++i) {
    if (kSingleByteTables[i].code_page == code_page) return &kSingleByteTables[i];
  }
  return nullptr;
}

uint32_t Resolve(uint32_t code_page) { return code_page == kCpAcp ? GetACP() : code_page; }

// Reverse lookup of one single-byte table: for each UTF-16 unit the lowest
// byte that maps to it, or '?' when none does (a unit is told from a real
// '?' by the forward table).
class ReverseTable {
 public:
  explicit ReverseTable(const char16_t* units) : units_(units), bytes_(new uint8_t[0x10000]) {
    std::memset(bytes_.get(), '?', 0x10000);
    for (int b = 255; b >= 0; --b) bytes_[units[b]] = static_cast<uint8_t>(b);
  }

  // The byte for `unit`, or -1 when the code page has none.
  int Find(char16_t unit) const {
    uint8_t byte = bytes_[unit];
    if (byte == '?' && units_[static_cast<uint8_t>('?')] != unit) return -1;
    return byte;
  }

 private:
  const char16_t* units_;
  std::unique_ptr<uint8_t[]> bytes_;
};

const ReverseTable& ReverseOf(const SingleByteTable& table) {
  // Built once per table at its first use; kSingleByteTables is fixed, so
  // the index of a table is stable.
  static std::once_flag set_up;
  static std::once_flag* once = nullptr;
  static ReverseTable** reverse = nullptr;
  std::call_once(set_up, [] {
    once = new std::once_flag[kSingleByteTableCount];
    reverse = new ReverseTable*[kSingleByteTableCount]();
  });
  const size_t index = static_cast<size_t>(&table - kSingleByteTables);
  std::call_once(once[index], [&] { reverse[index] = new ReverseTable(table.units); });
  return *reverse[index];
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One open converter of the C library, closed on every path.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of [*in, *in + *in_left) as it can, appending to `out`.
  // Returns 0 when all input was taken, else the errno that stopped it
  // (EILSEQ or EINVAL); *in and *in_left say where.
  int Run(const char** in, size_t* in_left, std::string* out) {
    for (;;) {
      char chunk[1024];
      char* dst = chunk;
      size_t dst_left = sizeof(chunk);
      char* src = const_cast<char*>(*in);
      size_t result = iconv(cd_, &src, in_left, &dst, &dst_left);
      int error = result == static_cast<size_t>(-1) ? errno : 0;
      *in = src;
      out->append(chunk, sizeof(chunk) - dst_left);
      if (error == E2BIG) continue;
      return error;
    }
  }

  // Writes whatever closes the current shift state (UTF-7's base64 run) and
  // returns the converter to its initial state. The closing sequence is a
  // few bytes; the rounds only guard against a converter that asks for more
  // room than one chunk.
  void Flush(std::string* out) {
    for (int round = 0; round < 4; ++round) {
      char chunk[64];
      char* dst = chunk;
      size_t dst_left = sizeof(chunk);
      size_t result = iconv(cd_, nullptr, nullptr, &dst, &dst_left);
      out->append(chunk, sizeof(chunk) - dst_left);
      if (result != static_cast<size_t>(-1) || errno != E2BIG) return;
    }
  }

 private:
  iconv_t cd_;
};

void AppendUnit(std::string* utf16le, char16_t unit) {
  utf16le->push_back(static_cast<char>(unit & 0xFF));
  utf16le->push_back(static_cast<char>(unit >> 8));
}

// Multibyte to UTF-16 through the C library. False when the converter
// cannot be opened.
bool LibraryToUtf16(const char* name, const char* bytes, size_t count, std::u16string* result) {
  Converter converter(kUtf16Name, name);
  if (!converter.ok()) return false;
  std::string utf16le;
  const char* in = bytes;
  size_t in_left = count;
  while (in_left > 0) {
    int error = converter.Run(&in, &in_left, &utf16le);
    if (error == 0) break;
    // An invalid byte is replaced and passed over; an incomplete sequence
    // at the end is replaced as a whole.
    AppendUnit(&utf16le, kReplacementCharacter);
    if (error == EINVAL) break;
    ++in;
    --in_left;
    // Decoding starts afresh after the bad byte.
    converter.Flush(&utf16le);
  }
  converter.Flush(&utf16le);
  result->resize(utf16le.size() / 2);
  std::memcpy(result->data(), utf16le.data(), result->size() * 2);
  return true;
}

// UTF-16 to multibyte through the C library. False when the converter
// cannot be opened.
bool Utf16ToLibrary(uint32_t code_page, const char* name, const char16_t* text, size_t count,
                    std::string* result) {
  Converter converter(name, kUtf16Name);
  if (!converter.ok()) return false;
  std::string utf16le(count * 2, '\0');
  std::memcpy(utf16le.data(), text, count * 2);
  // UTF-8 and UTF-7 can hold every character: what they cannot take is a
  // lone surrogate, which becomes U+FFFD. The others write '?'.
  const bool unicode_target = code_page == kCpUtf8 || code_page == kCpUtf7;
  const char* in = utf16le.data();
  size_t in_left = utf16le.size();
  while (in_left > 0) {
    int error = converter.Run(&in, &in_left, result);
    if (error == 0) break;
    size_t units = 1;
    if (in_left >= 4) {
      char16_t first;
      char16_t second;
      std::memcpy(&first, in, 2);
      std::memcpy(&second, in + 2, 2);
      if (IsHighSurrogate(first) && IsLowSurrogate(second)) units = 2;
    }
    if (unicode_target) {
      std::string replacement;
      AppendUnit(&replacement, kReplacementCharacter);
      const char* r = replacement.data();
      size_t r_left = replacement.size();
      converter.Run(&r, &r_left, result);
    } else {
      converter.Flush(result);
      result->push_back('?');
    }
    size_t skip = std::min(in_left, units * 2);
    in += skip;
    in_left -= skip;
  }
  converter.Flush(result);
  return true;
}

// Single-byte to UTF-16: one unit per byte, written straight into `out`.
int SingleByteToUtf16(const SingleByteTable& table, const char* bytes, size_t count,
                      char16_t* out, int capacity) {
  if (count > static_cast<size_t>(INT_MAX)) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  if (capacity == 0) return static_cast<int>(count);
  if (count > static_cast<size_t>(capacity)) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  for (size_t i = 0; i < count; ++i) out[i] = table.units[static_cast<uint8_t>(bytes[i])];
  return static_cast<int>(count);
}

// UTF-16 to single-byte in one pass, written straight into `out` (with
// `capacity` 0 only counted). A unit the page cannot hold gives '?'; a
// surrogate pair is one character and gives one '?'.
int Utf16ToSingleByte(const SingleByteTable& table, const char16_t* text, size_t count, char* out,
                      int capacity) {
  const ReverseTable& reverse = ReverseOf(table);
  const size_t room = static_cast<size_t>(capacity);
  size_t written = 0;
  for (size_t i = 0; i < count; ++i) {
    int byte = reverse.Find(text[i]);
    if (byte < 0) {
      byte = '?';
      if (IsHighSurrogate(text[i]) && i + 1 < count && IsLowSurrogate(text[i + 1])) ++i;
    }
    if (capacity != 0) {
      if (written >= room) {
        SetLastError(kErrorInsufficientBuffer);
        return 0;
      }
      out[written] = static_cast<char>(byte);
    }
    ++written;
  }
  if (written > static_cast<size_t>(INT_MAX)) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  return static_cast<int>(written);
}

// The argument checks both conversions share: false, with the last error
// set, when the call cannot be served.
bool ConversionArgumentsValid(DWORD flags, const void* input, int count, const void* out,
                              int capacity) {
  if (flags != 0) {
    SetLastError(kErrorInvalidFlags);
    return false;
  }
  if (input == nullptr || count == 0 || count < -1 || capacity < 0 ||
      (capacity > 0 && out == nullptr)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  return true;
}

// Shared checks and output of both conversions. `Unit` is the output type.
template <typename Unit, typename Result>
int Deliver(const Result& result, Unit* out, int capacity) {
  if (result.size() > static_cast<size_t>(INT_MAX)) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  int needed = static_cast<int>(result.size());
  if (capacity == 0) return needed;
  if (needed > capacity) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  if (needed > 0) std::memcpy(out, result.data(), result.size() * sizeof(Unit));
  return needed;
}

}  // namespace

uint32_t GetACP() { return ansi_code_page.load(std::memory_order_relaxed); }

bool IsValidCodePage(uint32_t code_page) {
  code_page = Resolve(code_page);
  return TableOf(code_page) != nullptr || ConverterNameOf(code_page) != nullptr;
}

bool SetAnsiCodePage(uint32_t code_page) {
  if (code_page == kCpAcp || !IsValidCodePage(code_page)) return false;
  ansi_code_page.store(code_page, std::memory_order_relaxed);
  return true;
}

const char16_t* SingleByteCodePageTable(uint32_t code_page) {
  const SingleByteTable* table = TableOf(code_page);
  return table == nullptr ? nullptr : table->units;
}

int MultiByteToWideChar(uint32_t code_page, DWORD flags, const char* bytes, int count,
                        char16_t* out, int capacity) {
  if (!ConversionArgumentsValid(flags, bytes, count, out, capacity)) return 0;
  size_t length = count == -1 ? std::strlen(bytes) + 1 : static_cast<size_t>(count);
  code_page = Resolve(code_page);
  if (const SingleByteTable* table = TableOf(code_page)) {
    return SingleByteToUtf16(*table, bytes, length, out, capacity);
  }
  std::u16string result;
  if (const char* name = ConverterNameOf(code_page)) {
    if (!LibraryToUtf16(name, bytes, length, &result)) {
      SetLastError(kErrorInvalidParameter);
      return 0;
    }
  } else {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  return Deliver(result, out, capacity);
}

int WideCharToMultiByte(uint32_t code_page, DWORD flags, const char16_t* text, int count,
                        char* out, int capacity) {
  if (!ConversionArgumentsValid(flags, text, count, out, capacity)) return 0;
  size_t length = static_cast<size_t>(count);
  if (count == -1) {
    length = 0;
    while (text[length] != 0) ++length;
    ++length;
  }
  code_page = Resolve(code_page);
  if (const SingleByteTable* table = TableOf(code_page)) {
    return Utf16ToSingleByte(*table, text, length, out, capacity);
  }
  std::string result;
  if (const char* name = ConverterNameOf(code_page)) {
    if (!Utf16ToLibrary(code_page, name, text, length, &result)) {
      SetLastError(kErrorInvalidParameter);
      return 0;
    }
  } else {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  return Deliver(result, out, capacity);
}

BOOL EnumSystemCodePagesA(CodePageEnumProc proc, DWORD flags) {
  if (proc == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return kFalse;
  }
  if (flags != kCpInstalled && flags != kCpSupported) {
    SetLastError(kErrorInvalidFlags);
    return kFalse;
  }
  std::vector<uint32_t> pages;
  for (size_t i = 0; i < kSingleByteTableCount; ++i) pages.push_back(kSingleByteTables[i].code_page);
  for (const ConverterName& c : kConverterNames) {
    Converter probe(kUtf16Name, c.name);
    if (probe.ok()) pages.push_back(c.code_page);
  }
  std::sort(pages.begin(), pages.end());
  for (uint32_t page : pages) {
    std::string text = std::to_string(page);
    if (proc(text.c_str()) == kFalse) break;
  }
  return kTrue;
}

}  // namespace platform
