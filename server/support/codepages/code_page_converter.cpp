/*
 * Converts text between UTF-16 and numbered code pages, choosing by code page between lookup
 * tables, built-in UTF-16 and UTF-8 codecs and the platform's conversion calls. MultiByteToUtf16
 * and Utf16ToMultiByte size a buffer, run a CodePageConverter once over it and learn the length
 * through the in-out capacity argument. EUC-JP takes a detour: it is rewritten as Shift-JIS and
 * enters MultiByteToUtf16 again as code page 932. The lookup tables are only read once they are
 * set up, whereas the list of installed code pages is one shared vector without a lock.
 */
#include "server/support/codepages/code_page_converter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/code_page.h"
#include "server/support/codepages/japanese_charset_mapper.h"

namespace maravel {

namespace {

// Mac Roman goes by 2 here although its platform table is fetched as 10000. A caller passing 10000
// gets neither that table nor its 0xBD entry but the platform's own conversion.
constexpr int32_t kCpMacRoman = 2;
constexpr int32_t kCpUtf16 = 1200;
constexpr int32_t kCpUtf16BigEndian = 1201;
constexpr int32_t kCpShiftJis = 932;
constexpr int32_t kCpEucJp = 51932;
constexpr int32_t kCpUtf7 = 65000;
constexpr int32_t kCpUtf8 = 65001;

constexpr unsigned char kUtf16Signature[] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BigEndianSignature[] = {0xFE, 0xFF};
constexpr unsigned char kUtf8Signature[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf7Signature[] = {0x2B, 0x2F, 0x76, 0x38, 0x2D};

// Mac Roman as Apple maps it today (0xDB is the euro sign), with 0xBD read
// as the ohm sign rather than the Greek capital omega.
const char16_t* MacRomanTable() {
  // Works on a copy because one entry differs from the published table. The static is initialised
  // once, even when several threads arrive together, and the pointer handed out stays valid.
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    const char16_t* published = platform::SingleByteCodePageTable(10000);
    for (int b = 0; b < 256; ++b) t[b] = published[b];
    t[0xBD] = 0x2126;
    return t;
  }();
  return table.data();
}

// The table of a code page converted byte by byte in both directions here,
// or null.
const char16_t* TwoWayTable(int32_t code_page) {
  switch (code_page) {
    case kCpMacRoman: return MacRomanTable();
    case 437:
    case 850:
    case 1252: return platform::SingleByteCodePageTable(static_cast<uint32_t>(code_page));
    default: return nullptr;
  }
}

// The way back of a two-way table: for every unit the first byte whose entry
// it is, '?' when none is. Built once per code page, at its first use.
class ReverseTable {
 public:
  // With 0x10000 entries any char16_t can serve as an index without a range check.
  explicit ReverseTable(const char16_t* table) : bytes_(new char[0x10000]) {
    std::memset(bytes_.get(), '?', 0x10000);
    // Counts down so that the lowest byte is written last and wins: if 0x41 and 0x90 held the same
    // unit, that unit would go back to 0x41.
    for (int b = 255; b >= 0; --b) bytes_[table[b]] = static_cast<char>(b);
  }
  char operator[](char16_t unit) const { return bytes_[unit]; }

 private:
  std::unique_ptr<char[]> bytes_;
};

// Any page without a case gets the 1252 table, so ask TwoWayTable first, as FromUtf16 does. A page
// added there needs a case here too, or it would be encoded as 1252. The first call builds all
// four tables, 64 KiB each, whichever page it asks for.
const ReverseTable& TwoWayReverseTable(int32_t code_page) {
  static const ReverseTable mac_roman(MacRomanTable());
  static const ReverseTable oem_us(platform::SingleByteCodePageTable(437));
  static const ReverseTable oem_latin(platform::SingleByteCodePageTable(850));
  static const ReverseTable ansi(platform::SingleByteCodePageTable(1252));
  switch (code_page) {
    case kCpMacRoman: return mac_roman;
    case 437: return oem_us;
    case 850: return oem_latin;
    default: return ansi;
  }
}

// The table of a code page converted here to UTF-16 only (the way back goes
// to the platform), or null.
const char16_t* ToUtf16Table(int32_t code_page) {
  if (const char16_t* table = TwoWayTable(code_page)) return table;
  if (code_page >= 1253 && code_page <= 1256) {
    return platform::SingleByteCodePageTable(static_cast<uint32_t>(code_page));
  }
  return nullptr;
}

int ClampToInt(size_t n) { return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n); }

// Dividing first detects the overflow without causing it; `factor` must not be zero. A saturated
// size makes Reserve throw std::bad_alloc, where a wrapped product would yield too small a buffer.
size_t SaturatingMultiply(size_t count, size_t factor) {
  return count > SIZE_MAX / factor ? SIZE_MAX : count * factor;
}

size_t SaturatingAdd(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

size_t PlatformToUtf16(int32_t code_page, const char* bytes, size_t count, char16_t* out,
                       size_t capacity) {
  // The platform call takes int lengths, so longer input is refused whole, while a larger capacity
  // is merely clamped. Zero capacity must not get through: in the Windows interface it asks for
  // the required size, and that number would be taken for units written.
  if (count == 0 || capacity == 0 || count > static_cast<size_t>(INT_MAX)) return 0;
  int written = platform::MultiByteToWideChar(static_cast<uint32_t>(code_page), 0, bytes,
                                              static_cast<int>(count), out, ClampToInt(capacity));
  return written > 0 ? static_cast<size_t>(written) : 0;
}

size_t PlatformFromUtf16(int32_t code_page, const char16_t* units, size_t count, char* out,
                         size_t capacity) {
  if (count == 0 || capacity == 0 || count > static_cast<size_t>(INT_MAX)) return 0;
  int written = platform::WideCharToMultiByte(static_cast<uint32_t>(code_page), 0, units,
                                              static_cast<int>(count), out, ClampToInt(capacity));
  return written > 0 ? static_cast<size_t>(written) : 0;
}

// FromUtf16 copies this many bytes out of the signature arrays, so the lengths here must match
// theirs.
size_t SignatureLength(int32_t code_page) {
  switch (code_page) {
    case kCpUtf16:
    case kCpUtf16BigEndian: return 2;
    case kCpUtf8: return 3;
    case kCpUtf7: return 5;
    default: return 0;
  }
}

// Writes `units` as UTF-16 bytes, the signature first when asked for; only
// whole units that fit are written.
size_t WriteUtf16(const char16_t* units, size_t count, bool big_endian, bool signature,
                  char* out, size_t capacity) {
  if (capacity < 2) return 0;
  size_t written = 0;
  if (signature) {
    const unsigned char* mark = big_endian ? kUtf16BigEndianSignature : kUtf16Signature;
    out[0] = static_cast<char>(mark[0]);
    out[1] = static_cast<char>(mark[1]);
    written = 2;
  }
  // Testing for two free bytes keeps units whole: a capacity of 5 with a signature takes the mark
  // and one unit, 4 bytes in all.
  for (size_t i = 0; i < count && written + 2 <= capacity; ++i) {
    unsigned low = units[i] & 0xFFu;
    unsigned high = units[i] >> 8;
    out[written++] = static_cast<char>(big_endian ? high : low);
    out[written++] = static_cast<char>(big_endian ? low : high);
  }
  return written;
}

}  // namespace

int32_t DetectSignatureCodePage(const char* bytes, size_t count, int32_t* confidence,
                                size_t* length) {
  struct Signature {
    const unsigned char* bytes;
    size_t length;
    int32_t code_page;
  };
  const Signature kSignatures[] = {
      {kUtf16Signature, 2, kCpUtf16},
      {kUtf16BigEndianSignature, 2, kCpUtf16BigEndian},
      {kUtf8Signature, 3, kCpUtf8},
      {kUtf7Signature, 5, kCpUtf7},
  };
  for (const Signature& s : kSignatures) {
    // The length test comes first so that memcmp does not read past a short input; EF BB alone is
    // no signature.
    if (count >= s.length && std::memcmp(bytes, s.bytes, s.length) == 0) {
      if (confidence != nullptr) *confidence = 100;
      if (length != nullptr) *length = s.length;
      return s.code_page;
    }
  }
  if (confidence != nullptr) *confidence = 0;
  if (length != nullptr) *length = 0;
  return static_cast<int32_t>(platform::GetACP());
}

void CodePageConverter::ToUtf16(const char* bytes, size_t count, char16_t* out,
                                size_t* capacity) const {
  // `*capacity` is both input and result, so the room is saved before a branch overwrites it. The
  // UTF-8 branch passes the pointer on while it still holds the room.
  size_t room = *capacity;
  if (signature_) {
    size_t length = 0;
    // Without a signature the detector answers with the ANSI code page, which may equal
    // code_page_; a length of 0 marks that case, where nothing is to be skipped.
    if (DetectSignatureCodePage(bytes, count, nullptr, &length) == code_page_ && length > 0) {
      bytes += length;
      count -= length;
    }
  }
  if (const char16_t* table = ToUtf16Table(code_page_)) {
    size_t n = count < room ? count : room;
    // Plain char may be signed; without the cast, byte 0xE9 could index the table at -23.
    for (size_t i = 0; i < n; ++i) out[i] = table[static_cast<unsigned char>(bytes[i])];
    *capacity = n;
    return;
  }
  if (code_page_ == kCpUtf16 || code_page_ == kCpUtf16BigEndian) {
    size_t n = count / 2 < room ? count / 2 : room;
    for (size_t i = 0; i < n; ++i) {
      // The first byte is the low one for 1200 and the high one for 1201: bytes 16 04 give 0x0416
      // or 0x1604.
      unsigned first = static_cast<unsigned char>(bytes[2 * i]);
      unsigned second = static_cast<unsigned char>(bytes[2 * i + 1]);
      out[i] = static_cast<char16_t>(code_page_ == kCpUtf16 ? (second << 8) | first
                                                             : (first << 8) | second);
    }
    *capacity = n;
    return;
  }
  if (code_page_ == kCpUtf8) {
    DecodeUtf8(bytes, count, out, capacity);
    return;
  }
  *capacity = PlatformToUtf16(code_page_, bytes, count, out, room);
}

void CodePageConverter::FromUtf16(const char16_t* units, size_t count, char* out,
                                  size_t* capacity) const {
  size_t room = *capacity;
  if (TwoWayTable(code_page_) != nullptr) {
    const ReverseTable& reverse = TwoWayReverseTable(code_page_);
    size_t n = count < room ? count : room;
    // Works unit by unit, so a surrogate pair yields two bytes, not one.
    for (size_t i = 0; i < n; ++i) out[i] = reverse[units[i]];
    *capacity = n;
    return;
  }
  if (code_page_ == kCpUtf16 || code_page_ == kCpUtf16BigEndian) {
    *capacity = WriteUtf16(units, count, code_page_ == kCpUtf16BigEndian, signature_, out, room);
    return;
  }
  if (code_page_ == kCpUtf7 || code_page_ == kCpUtf8) {
    size_t mark = signature_ ? SignatureLength(code_page_) : 0;
    if (room < mark) {
      *capacity = 0;
      return;
    }
    if (mark > 0) {
      std::memcpy(out, code_page_ == kCpUtf8 ? kUtf8Signature : kUtf7Signature, mark);
    }
    size_t rest = room - mark;
    if (code_page_ == kCpUtf8) {
      EncodeUtf8(units, count, out + mark, &rest);
    } else {
      // When the platform converts nothing, `rest` becomes 0 and the signature alone is the
      // result.
      rest = PlatformFromUtf16(code_page_, units, count, out + mark, rest);
    }
    *capacity = mark + rest;
    return;
  }
  *capacity = PlatformFromUtf16(code_page_, units, count, out, room);
}

// The factor is an allowance of bytes per unit, and Utf16ToMultiByte converts once without growing
// the buffer afterwards, so too low a factor would lose text. UTF-8 needs at most 3 bytes per
// unit, since a pair turns two units into 4 bytes, and fits well within the default. Ten units for
// 65001 with signature give 10 x 8 + 3 = 83.
size_t EstimateMultiByteSize(const CodePageConverter& converter, size_t count) {
  size_t factor = 8;
  switch (converter.code_page()) {
    case kCpMacRoman:
    case 437:
    case 850:
    case 1252: factor = 1; break;
    case kCpShiftJis: factor = 2; break;
    case kCpUtf7: factor = 6; break;
    default: break;
  }
  size_t size = SaturatingMultiply(count, factor);
  if (converter.signature()) size = SaturatingAdd(size, SignatureLength(converter.code_page()));
  return size;
}

void DecodeUtf8(const char* bytes, size_t count, char16_t* out, size_t* capacity) {
  static constexpr uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                           0x03C82080u, 0xFA082080u, 0x82082080u};
  const size_t room = *capacity;
  size_t written = 0;
  size_t i = 0;
  while (i < count) {
    unsigned lead = static_cast<unsigned char>(bytes[i]);
    size_t trailing = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3
                                                         : lead < 0xFC ? 4 : 5;
    // The sequence needs trailing + 1 bytes, so this also keeps the loop below from reading past
    // the input: with only E2 82 left, 2 >= 2 stops the decoder.
    if (trailing >= count - i) break;  // an incomplete sequence at the end
    uint32_t value = 0;
    for (size_t k = 0; k <= trailing; ++k) {
      if (k > 0) value <<= 6;
      value += static_cast<unsigned char>(bytes[i + k]);
    }
    // The loop adds whole bytes, marker bits included, and this subtraction removes all the
    // markers at once. C3 A9 sums to 0x30C0 + 0xA9 = 0x3169, and less 0x3080 that is 0xE9.
    value -= kOffsets[trailing];
    if (written >= room) break;
    if (value <= 0xFFFF) {
      out[written++] = static_cast<char16_t>(value);
    } else if (value <= 0x10FFFF) {
      // A surrogate pair is written whole or not at all, so one free unit is left unused.
      if (room - written < 2) break;
      // U+1F600 becomes 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
      // give 0xDE00.
      value -= 0x10000;
      out[written++] = static_cast<char16_t>((value >> 10) + 0xD800);
      out[written++] = static_cast<char16_t>((value & 0x3FF) + 0xDC00);
    } else {
      // Malformed input also lands here when the unsigned subtraction wraps: C0 00 sums to 0x3000,
      // and less 0x3080 that is 0xFFFFFF80.
      out[written++] = 0xFFFD;
    }
    i += trailing + 1;
  }
  *capacity = written;
}

void EncodeUtf8(const char16_t* units, size_t count, char* out, size_t* capacity) {
  static constexpr unsigned kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
  const size_t room = *capacity;
  size_t written = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t value = units[i];
    size_t consumed = 1;
    // The check of i + 1 against `count` precedes the look at the next unit, so a high surrogate
    // at the very end is not paired with memory behind the input.
    if (value >= 0xD800 && value <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      value = ((value - 0xD800) << 10) + (units[i + 1] - 0xDC00u) + 0x10000;
      consumed = 2;
    }
    size_t length = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
    if (length > room - written) break;
    // Fills the sequence from its last byte backwards because the low six bits come off first.
    // U+20AC stores AC, then 82, and the remaining 2 joins the mark 0xE0 to make E2.
    for (size_t k = length - 1; k > 0; --k) {
      out[written + k] = static_cast<char>(0x80 | (value & 0x3F));
      value >>= 6;
    }
    out[written] = static_cast<char>(value | kFirstByteMark[length]);
    written += length;
    // The loop header already steps over one unit; a pair needs one step more.
    i += consumed - 1;
  }
  *capacity = written;
}

std::u16string MultiByteToUtf16(const char* bytes, size_t count, int32_t code_page,
                                bool signature) {
  if (bytes == nullptr || count == 0) return std::u16string();
  // This route ignores `signature`.
  if (code_page == kCpEucJp) return EucJpToUtf16(bytes, count);
  WideBuffer buffer;
  // The built-in conversions yield at most one unit per byte (a 4-byte UTF-8 sequence gives two
  // units), so this room does not cut them short.
  size_t room = SaturatingAdd(count, 5);
  buffer.Reserve(room);
  // One unit stays free for the terminating zero.
  size_t written = room - 1;
  CodePageConverter(signature, code_page).ToUtf16(bytes, count, buffer.data(), &written);
  // The buffer starts uninitialised and the string below is read up to a zero, so the zero is
  // needed even when nothing was converted.
  buffer.data()[written] = 0;
  return std::u16string(buffer.data());
}

std::string Utf16ToMultiByte(const char16_t* units, size_t count, int32_t code_page,
                             bool signature) {
  CodePageConverter converter(signature, code_page);
  ByteBuffer buffer;
  size_t room = EstimateMultiByteSize(converter, count);
  buffer.Reserve(room);
  size_t written = room;
  // Null counts as empty text; with `signature` set, the code page's signature still comes out.
  if (units == nullptr) count = 0;
  converter.FromUtf16(units, count, buffer.data(), &written);
  // The length is passed explicitly because the bytes may contain zeros, as UTF-16 output of plain
  // ASCII does.
  return std::string(buffer.data(), written);
}

std::u16string EucJpToUtf16(const char* bytes, size_t count) {
  if (bytes == nullptr || count == 0) return std::u16string();
  CharsetMapper2SJIS mapper;
  mapper.Write(reinterpret_cast<const uint8_t*>(bytes), count);
  // Bytes that never decide their encoding are read as EUC-JP, the code page
  // the caller named, rather than cut off after their leading plain part.
  mapper.Settle(kCodeTypeEuc);
  mapper.EndOfInput();
  std::string shift_jis(mapper.Available(), '\0');
  size_t read = mapper.Read(reinterpret_cast<uint8_t*>(shift_jis.data()), shift_jis.size());
  // Cuts the string to what Read really delivered, so filler zeros do not enter the conversion.
  shift_jis.resize(read);
  shift_jis.push_back('\0');
  // Code page 932 does not lead back to this function, so the mutual call goes one level deep.
  return MultiByteToUtf16(shift_jis.data(), shift_jis.size(), kCpShiftJis, false);
}

namespace {

// The list is never freed, so references from InstalledCodePages stay valid even while static
// objects are destroyed at exit.
std::vector<int32_t>& InstalledList() {
  static std::vector<int32_t>* list = new std::vector<int32_t>();
  return *list;
}

// Called back by the platform once per code page, with the number as text; having no context
// argument, it appends to the shared list. Reading stops at the first non-digit, and a name
// without leading digits adds 0. The bound on `value` allows nine digits at most, so 999999999 is
// the largest result and int32_t cannot overflow. Returning kTrue keeps the enumeration going.
platform::BOOL AppendInstalledCodePage(const char* name) {
  int32_t value = 0;
  for (const char* p = name; *p >= '0' && *p <= '9' && value < 100000000; ++p) {
    value = value * 10 + (*p - '0');
  }
  InstalledList().push_back(value);
  return platform::kTrue;
}

}  // namespace

const std::vector<int32_t>& InstalledCodePages() { return InstalledList(); }

// Appends at the end, so a page added after ListInstalledCodePages leaves the list unsorted until
// that runs again.
void AddCodePageIfMissing(int32_t code_page) {
  std::vector<int32_t>& list = InstalledList();
  for (int32_t existing : list) {
    if (existing == code_page) return;
  }
  list.push_back(code_page);
}

void ListInstalledCodePages() {
  // The platform's pages must come first, since the three additions are skipped only if already
  // present; sorting comes last to cover them too.
  platform::EnumSystemCodePagesA(AppendInstalledCodePage, platform::kCpInstalled);
  AddCodePageIfMissing(kCpUtf16);
  AddCodePageIfMissing(kCpUtf16BigEndian);
  AddCodePageIfMissing(kCpUtf8);
  std::sort(InstalledList().begin(), InstalledList().end());
}

void BuildCodePageNames(CodePageNameRecord* record) {
  // Assignment replaces earlier rows, so filling the same record twice does not double them. The
  // rows are not sorted by number, which is why CodePageName searches from the start.
  record->rows = {
      {1200, "UNICODE {wide characters}"},
      {1201, "UNICODE {wide characters - big endian}"},
      {1252, "ANSI (1252)"},
      {2, "MAC (2)"},
      {437, "IBM PC United States code page (437)"},
      {932, "Japanese SJIS {932}"},
      {65000, "UNICODE {UTF-7}"},
      {65001, "UNICODE {UTF-8}"},
      {850, "Latin I - MS-DOS Multilingual (850)"},
      {851, "Latin II - MS-DOS Slavic (851)"},
      {866, "Russian - MS-DOS (866)"},
      {936, "Chinese {Simplfied} (936)"},
      {949, "Korean (949)"},
      {950, "Chinese {Traditional} (950)"},
      {1250, "Eastern European Windows (1250)"},
      {1251, "Cyrilic (1251)"},
      {10000, "Roman {Macintosh} (10000)"},
      {10001, "Japanese {Macintosh} (10001)"},
      {50220, "Japanese JIS (50220)"},
  };
}

namespace {

const CodePageNameRecord& CodePageNames() {
  static const CodePageNameRecord* names = [] {
    auto* record = new CodePageNameRecord();
    BuildCodePageNames(record);
    return record;
  }();
  return *names;
}

}  // namespace

std::string CodePageName(int32_t code_page) {
  for (const CodePageNameRecord::Row& row : CodePageNames().rows) {
    if (row.code_page == code_page) return row.name;
  }
  // Sixteen characters hold the longest value, -2147483648, with its 11 characters and the
  // terminating zero.
  char number[16];
  std::snprintf(number, sizeof(number), "%d", static_cast<int>(code_page));
  return number;
}

}  // namespace maravel
