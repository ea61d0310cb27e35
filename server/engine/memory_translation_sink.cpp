#include "server/engine/memory_translation_sink.h"

#include <string_view>

#include "platform/sync.h"
#include "server/support/text_conversion.h"

namespace maravel {

HRESULT MemoryTranslationSink::WriteText(BSTR fragment) {
  std::u16string_view text = TextBeforeZero(platform::BstrView(fragment));
  try {
    collected_.append(text);
  } catch (...) {
    if (done_event_ != nullptr) platform::SetEvent(done_event_);
    return platform::kEFail;
  }
  return platform::kSOk;
}

HRESULT MemoryTranslationSink::Done(BYTE /*success*/) {
  if (done_event_ == nullptr) return platform::kEInvalidArg;
  platform::SetEvent(done_event_);
  return platform::kSOk;
}

HRESULT MemoryTranslationSink::TakeText(BSTR* text) {
  if (text == nullptr) return platform::kEFail;
  BSTR copy =
      platform::SysAllocStringLen(collected_.data(), static_cast<uint32_t>(collected_.size()));
  if (copy == nullptr) return platform::kEFail;
  *text = copy;
  std::u16string().swap(collected_);
  return platform::kSOk;
}

}  // namespace maravel
