#include "server/engine/memory_translation_source.h"

#include <new>

namespace maravel {

void MemoryTranslationSource::Push(std::u16string_view text) {
  if (text.empty()) {
    ended_ = true;
  } else {
    pieces_.emplace_back(text);
  }
}

HRESULT MemoryTranslationSource::ReadText(BSTR* piece) {
  if (piece == nullptr) return platform::kEFail;
  if (read_index_ < pieces_.size()) {
    const std::u16string& text = pieces_[read_index_];
    BSTR copy = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    if (copy == nullptr) return platform::kEFail;
    *piece = copy;
    // A piece handed out is not needed again: its memory goes now, not with
    // the source.
    std::u16string().swap(pieces_[read_index_]);
    ++read_index_;
    return platform::kSOk;
  }
  if (ended_) return platform::kEFail;
  BSTR empty = platform::SysAllocStringLen(u"", 0);
  if (empty == nullptr) return platform::kEFail;
  *piece = empty;
  return platform::kSOk;
}

}  // namespace maravel
