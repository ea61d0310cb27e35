/*
 * Prints identifiers in their registry text form, with the wide version built from the narrow one
 * so the two cannot differ.
 */
#include "platform/com_base.h"

#include <cstdio>

namespace platform {

std::string GuidToText(const GUID& guid) {
  // One extra char holds the terminator snprintf writes.
  char text[kGuidTextLength + 1];
  std::snprintf(text, sizeof(text),
                "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.data1),
                static_cast<unsigned>(guid.data2),
                static_cast<unsigned>(guid.data3), guid.data4[0],
                guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4],
                guid.data4[5], guid.data4[6], guid.data4[7]);
  return std::string(text, kGuidTextLength);
}

std::u16string GuidToWideText(const GUID& guid) {
  const std::string narrow = GuidToText(guid);
  // Widening char by char works because the text is pure ASCII.
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace platform
