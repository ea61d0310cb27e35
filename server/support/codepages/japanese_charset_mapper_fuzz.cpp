// Fuzz target: Japanese code-type detection and the streaming conversion to
// Shift-JIS, fed in pieces whose sizes the input chooses, then EUC-JP to
// UTF-16.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/support/codepages/code_page_converter.h"
#include "server/support/codepages/japanese_charset_mapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  if (size < 1) return 0;
  // The first input byte is spent on settings: 0x93 gives pieces of 4 bytes, settles, and picks
  // type 9 % 6 = 3. With the top bit set the shifted value runs from 8 to 15, so all six types can
  // still be chosen.
  const size_t piece = 1 + data[0] % 16;
  const bool settle = (data[0] & 0x80) != 0;
  const int32_t settle_type = (data[0] >> 4) % 6;
  ++data;
  --size;
  DetectJapaneseCodeType(data, size);
  CountPlainBytes(data, size);

  CharsetMapper2SJIS mapper;
  uint8_t out[64];
  for (size_t at = 0; at < size; at += piece) {
    mapper.Write(data + at, size - at < piece ? size - at : piece);
    // Emptying the mapper after each piece makes its detection and conversion state carry over
    // between writes.
    while (mapper.Read(out, sizeof out) > 0) {
    }
  }
  if (settle) mapper.Settle(settle_type);
  mapper.EndOfInput();
  // The bound ends the run if IsDone() never turns true.
  for (int n = 0; n < 1000000 && !mapper.IsDone(); ++n) mapper.Read(out, sizeof out);

  for (int32_t type = 0; type < 6; ++type) {
    ConvertorHolder holder;
    holder.Select(type);
    std::string converted;
    holder.Convert(data, size, &converted);
    holder.Finish(&converted);
  }
  EucJpToUtf16(reinterpret_cast<const char*>(data), size);
  return 0;
}
