// Fuzz target: the code-page conversions of every installed code page, both
// directions, with and without a signature, over whole strings and small
// output buffers; the signature detection and the lenient UTF-8 codec. The
// first byte picks the code page and the flags.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/support/codepages/code_page_converter.h"
#include "server/support/text/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  static const std::vector<int32_t> pages = [] {
    ListInstalledCodePages();
    std::vector<int32_t> list = InstalledCodePages();
    list.push_back(12345);  // a code page nobody has
    return list;
  }();
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  const int32_t page = pages[selector % pages.size()];
  const bool signature = (selector & 0x80) != 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t count = size - 1;

  std::u16string wide = MultiByteToUtf16(bytes, count, page, signature);
  Utf16ToMultiByte(wide.data(), wide.size(), page, signature);
  const std::u16string units = fuzz::Utf16Units(data + 1, count);
  Utf16ToMultiByte(units.data(), units.size(), page, signature);
  DetectSignatureCodePage(bytes, count);

  // The converter into buffers too small for the whole text.
  CodePageConverter converter(signature, page);
  char16_t small_wide[7];
  size_t capacity = sizeof small_wide / sizeof small_wide[0];
  converter.ToUtf16(bytes, count, small_wide, &capacity);
  char small_bytes[5];
  capacity = sizeof small_bytes;
  converter.FromUtf16(units.data(), units.size(), small_bytes, &capacity);
  EstimateMultiByteSize(converter, count);

  std::u16string decoded(count + 1, u'\0');
  capacity = decoded.size();
  DecodeUtf8(bytes, count, decoded.data(), &capacity);
  std::string encoded(units.size() * 4 + 1, '\0');
  capacity = encoded.size();
  EncodeUtf8(units.data(), units.size(), encoded.data(), &capacity);
  return 0;
}
