#include "server/engine/memory_translation_source.h"

#include <new>
#include <utility>

namespace maravel {

void MemoryTranslationSource::Push(std::u16string_view text) {
  if (text.empty()) {
    ended_ = true;
    return;
  }
  platform::UniqueBstr piece(
      platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size())));
  if (!piece) throw std::bad_alloc();
  pieces_.push_back(std::move(piece));
}

HRESULT MemoryTranslationSource::ReadText(BSTR* piece) {
  if (piece == nullptr) return platform::kEFail;
  if (read_index_ < pieces_.size()) {
    // A piece handed out is not needed again: the caller takes it over.
    *piece = pieces_[read_index_].release();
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
