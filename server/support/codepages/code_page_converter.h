// Conversion between UTF-16 and the encodings named by Windows code-page
// numbers: the two entry points every part of the server converts through,
// and what they are built from.
//
// Code pages 2 (Mac Roman), 437, 850 and 1252 are converted by built-in
// tables both ways, 1253 to 1256 by built-in tables towards UTF-16 only;
// 1200/1201 (UTF-16) and 65001 (UTF-8) by our own codecs, and 51932 (EUC-JP)
// through the Japanese code-type mapper; everything else (the other
// direction of 1253 to 1256 and UTF-7 included) goes to the platform. No error is reported: a conversion the platform
// refuses gives an empty string, invalid UTF-8 is decoded leniently, and a
// character the code page cannot hold becomes '?'.
#ifndef SERVER_SUPPORT_CODEPAGES_CODE_PAGE_CONVERTER_H_
#define SERVER_SUPPORT_CODEPAGES_CODE_PAGE_CONVERTER_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace maravel {

// `count` bytes in `code_page` as UTF-16, up to the first U+0000 the
// conversion yields. With `signature` set, a leading byte-order signature of
// this same code page is skipped (one of another code page stays in the
// text).
std::u16string MultiByteToUtf16(const char* bytes, size_t count, int32_t code_page,
                                bool signature);

// `count` units as bytes of `code_page`, every byte produced (zero bytes
// included). With `signature` set, the code page's signature comes first
// (1200, 1201, 65000 and 65001 have one).
std::string Utf16ToMultiByte(const char16_t* units, size_t count, int32_t code_page,
                             bool signature);

// EUC-JP (and the other Japanese encodings the mapper recognises) as UTF-16:
// the bytes are turned into Shift-JIS and converted with code page 932. The
// whole input is converted, also when its encoding cannot be told from the
// bytes (it is then taken as EUC-JP, the code page the caller named).
std::u16string EucJpToUtf16(const char* bytes, size_t count);

// A byte-order signature at the start of `bytes`: 1200 for FF FE, 1201 for
// FE FF, 65001 for EF BB BF, 65000 for 2B 2F 76 38 2D (in this order).
// Without one the answer is the ANSI code page. `confidence` (100 or 0) and
// `length` (of the signature, or 0) are written when not null.
int32_t DetectSignatureCodePage(const char* bytes, size_t count, int32_t* confidence = nullptr,
                                size_t* length = nullptr);

// A buffer of `Unit` with inline room for `kInline` units and, when more is
// needed, one heap block. Its contents are uninitialised; the owner writes
// into it and reads back what it wrote.
template <typename Unit, size_t kInline>
class InlineBuffer {
 public:
  InlineBuffer() = default;
  ~InlineBuffer() { delete[] heap_; }
  InlineBuffer(const InlineBuffer&) = delete;
  InlineBuffer& operator=(const InlineBuffer&) = delete;

  Unit* data() { return heap_ != nullptr ? heap_ : inline_; }
  size_t capacity() const { return heap_ != nullptr ? heap_capacity_ : kInline; }

  // Makes room for at least `n` units: nothing happens when there is room;
  // otherwise the new capacity is the larger of `n` and twice the current
  // one, and the old contents move along. Throws std::bad_alloc (keeping the
  // old storage) when the size cannot be had.
  void Reserve(size_t n) {
    size_t current = capacity();
    if (n <= current) return;
    size_t grown = current > kMaxUnits / 2 ? kMaxUnits : current * 2;
    size_t wanted = n > grown ? n : grown;
    if (wanted > kMaxUnits) throw std::bad_alloc();
    Unit* block = new Unit[wanted];
    for (size_t i = 0; i < current; ++i) block[i] = data()[i];
    delete[] heap_;
    heap_ = block;
    heap_capacity_ = wanted;
  }

 private:
  static constexpr size_t kMaxUnits = static_cast<size_t>(PTRDIFF_MAX) / sizeof(Unit);
  Unit inline_[kInline];
  Unit* heap_ = nullptr;
  size_t heap_capacity_ = 0;
};

using WideBuffer = InlineBuffer<char16_t, 2049>;
using ByteBuffer = InlineBuffer<char, 4097>;

// One conversion's settings: the signature flag and the code page.
class CodePageConverter {
 public:
  CodePageConverter(bool signature, int32_t code_page)
      : signature_(signature), code_page_(code_page) {}

  int32_t code_page() const { return code_page_; }
  bool signature() const { return signature_; }

  // Converts `count` bytes into `out`, which has room for `*capacity`
  // units; on return `*capacity` holds the number of units written. Output
  // that does not fit is cut at the last whole character (tables, UTF-8) or
  // gives 0 (platform). UTF-16 input gives count / 2 units (an odd last byte
  // is ignored), at most the capacity.
  void ToUtf16(const char* bytes, size_t count, char16_t* out, size_t* capacity) const;

  // Converts `count` units into `out`, which has room for `*capacity`
  // bytes; on return `*capacity` holds the number of bytes written. Nothing
  // is written when not even the signature fits.
  void FromUtf16(const char16_t* units, size_t count, char* out, size_t* capacity) const;

 private:
  bool signature_;
  int32_t code_page_;
};

// The room Utf16ToMultiByte sets aside for `count` units: count for 2, 437,
// 850 and 1252; 2 x count for 932; 6 x count for 65000; 8 x count for every
// other code page; plus the signature's length when the flag is set. Never
// overflows: an impossible size saturates.
size_t EstimateMultiByteSize(const CodePageConverter& converter, size_t count);

// The lenient UTF-8 decoder: trailing bytes are not checked, a lone
// continuation byte stands for the code point of its value, an incomplete
// sequence at the end is dropped, a value beyond U+10FFFF becomes U+FFFD.
// `*capacity` in: room of `out` in units; out: units written.
void DecodeUtf8(const char* bytes, size_t count, char16_t* out, size_t* capacity);

// The UTF-8 encoder: surrogate pairs become one 4-byte sequence, an
// unpaired surrogate is encoded as its own value. Stops before a sequence
// that does not fit. `*capacity` in: room of `out` in bytes; out: bytes
// written.
void EncodeUtf8(const char16_t* units, size_t count, char* out, size_t* capacity);

// The installed code pages, as far as ListInstalledCodePages has gathered
// them. Not guarded: list them on one thread only.
const std::vector<int32_t>& InstalledCodePages();

// Appends every code page the platform reports, then 1200, 1201 and 65001
// where missing, and sorts the list. A second call appends the platform's
// code pages again.
void ListInstalledCodePages();
void AddCodePageIfMissing(int32_t code_page);

// The English names of 19 code pages.
struct CodePageNameRecord {
  struct Row {
    int32_t code_page;
    std::string name;
  };
  std::vector<Row> rows;
};
void BuildCodePageNames(CodePageNameRecord* record);

// The English name of `code_page`, or its decimal number when it has none.
std::string CodePageName(int32_t code_page);

}  // namespace maravel

#endif  // SERVER_SUPPORT_CODEPAGES_CODE_PAGE_CONVERTER_H_
