// Fuzz target: the XML toolkit over a fuzzed document: unescaping with an
// offset map, escaping back, and the element finders the engine and the
// user-dictionary readers use, on the wide and the 8-bit forms.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/support/text/fuzz_text.h"
#include "server/support/xml/xml_toolkit.h"

namespace {

class CountingMap : public maravel::OffsetMap {
 public:
  void AddShift(int, int) override { ++shifts; }
  int shifts = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  const std::u16string text = fuzz::Utf16Units(data, size);
  CountingMap map;
  std::u16string plain = XmlUnescape(text, &map);
  XmlEscape(plain, true, &map, false);
  XmlEscapeNonAscii(text, &map, false);
  SanitizeXmlName(text);
  LocalNameEquals(text, u"Entry");
  for (const char16_t* tag : {u"Entry", u"Source", u"a", u"", u"Options"}) {
    int position = 0;
    FindXmlElement(text, tag, position);
    GetXmlElement(text, tag);
    GetXmlElements(text, tag);
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* tag : {"Entry", "Sentence", "x", ""}) {
    int position = 0;
    FindXmlElementA(bytes, tag, position);
    GetXmlElementA(bytes, tag);
    GetXmlElementsA(bytes, tag);
  }
  return 0;
}
