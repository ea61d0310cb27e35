#include "server/engine/memory_translation_sink.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "platform/sync.h"
#include "server/support/text_conversion.h"

namespace maravel {

HRESULT MemoryTranslationSink::WriteText(BSTR fragment) {
  std::u16string_view text = TextBeforeZero(platform::BstrView(fragment));
  if (text.empty()) return platform::kSOk;
  try {
    platform::UniqueBstr copy(
        platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size())));
    if (!copy) throw std::bad_alloc();
    fragments_.push_back(std::move(copy));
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
  if (fragments_.size() == 1) {
    *text = fragments_.front().release();
    fragments_.clear();
    return platform::kSOk;
  }
  size_t total = 0;
  for (const platform::UniqueBstr& fragment : fragments_) {
    total += platform::SysStringLen(fragment.get());
  }
  if (total > UINT32_MAX) return platform::kEFail;
  BSTR joined = platform::SysAllocStringLen(nullptr, static_cast<uint32_t>(total));
  if (joined == nullptr) return platform::kEFail;
  size_t at = 0;
  for (const platform::UniqueBstr& fragment : fragments_) {
    const std::u16string_view part = platform::BstrView(fragment.get());
    std::memcpy(joined + at, part.data(), 2 * part.size());
    at += part.size();
  }
  *text = joined;
  std::vector<platform::UniqueBstr>().swap(fragments_);
  return platform::kSOk;
}

}  // namespace maravel
