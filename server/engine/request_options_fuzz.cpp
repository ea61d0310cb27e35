// Fuzz target: a request's options string as a host sends it: parsed,
// queried by every option the engine reads, and written back.
#include <cstddef>
#include <cstdint>

#include "server/engine/request_options.h"
#include "server/support/text/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  const std::u16string text = fuzz::Utf16Units(data, size);
  RequestOptions options;
  options.Load(text);
  options.GetOption(u"UILanguage", u"en");
  options.GetBoolOption(u"CorrespondingWord", false);
  options.HasOption(u"Subject");
  options.GetOptionList(u"UDs_");
  options.GetOptionValues(u"UDs_");
  FormatOptionsText(SplitOptionsText(text));
  std::u16string name, value;
  size_t position = 0;
  for (int n = 0; n < 10000 && FindNextOption(text, &name, &value, &position); ++n) {
    TextToBool(value);
  }
  return 0;
}
