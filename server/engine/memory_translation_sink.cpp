/*
 * Gathers the fragments of a translation in one list and joins them into a single string when the
 * text is taken. WriteText copies a fragment in and TakeFragment moves one in, so the order of
 * calls is the order of the text. Done only signals the event; TakeText does not wait for it, so
 * the caller must know that the writing is over.
 */
#include "server/engine/memory_translation_sink.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "platform/sync.h"
#include "server/support/codepages/text_conversion.h"

namespace maravel {

HRESULT MemoryTranslationSink::WriteText(BSTR fragment) {
  std::u16string_view text = TextBeforeZero(platform::BstrView(fragment));
  if (text.empty()) return platform::kSOk;
  try {
    fragments_.emplace_back(text);
  } catch (...) {
    if (done_event_ != nullptr) platform::SetEvent(done_event_);
    return platform::kEFail;
  }
  return platform::kSOk;
}

HRESULT MemoryTranslationSink::TakeFragment(std::u16string&& fragment) {
  if (fragment.empty()) return platform::kSOk;
  try {
    fragments_.push_back(std::move(fragment));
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
  size_t total = 0;
  for (const std::u16string& fragment : fragments_) total += fragment.size();
  // SysAllocStringLen takes a 32-bit length, so a larger total would be cut short by the cast.
  if (total > UINT32_MAX) return platform::kEFail;
  // One string of the whole length, filled in place.
  BSTR joined = platform::SysAllocStringLen(
      fragments_.size() == 1 ? fragments_.front().data() : nullptr, static_cast<uint32_t>(total));
  if (joined == nullptr) return platform::kEFail;
  // A single fragment was already copied by the allocation. For "a", "bc" and "d" the total is 4
  // and the copies land at 0, 1 and 3.
  if (fragments_.size() > 1) {
    size_t at = 0;
    for (const std::u16string& fragment : fragments_) {
      std::memcpy(joined + at, fragment.data(), 2 * fragment.size());
      at += fragment.size();
    }
  }
  *text = joined;
  // Swapping with a temporary also frees the list's own storage, which clear() would keep.
  std::vector<std::u16string>().swap(fragments_);
  return platform::kSOk;
}

}  // namespace maravel
