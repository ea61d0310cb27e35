/*
 * Queues pieces of text and hands them out in order, through one read index shared by ReadText and
 * ReadPiece. Push copies a text and Lend keeps only a view of it. An empty text sets the end flag,
 * which is looked at only when no piece is left.
 */
#include "server/engine/memory_translation_source.h"

#include <new>

#include "platform/bstr.h"
#include "server/support/codepages/text_conversion.h"

namespace maravel {

void MemoryTranslationSource::Push(std::u16string_view text) {
  if (text.empty()) {
    ended_ = true;
    return;
  }
  Piece& piece = pieces_.emplace_back();
  piece.owned.assign(text);
  // The view is set once the string is in its final place; moving a short string afterwards could
  // leave the view pointing at the old buffer.
  piece.text = piece.owned;
}

void MemoryTranslationSource::Lend(std::u16string_view text) {
  if (text.empty()) {
    ended_ = true;
    return;
  }
  pieces_.push_back(Piece{{}, text, true});
}

HRESULT MemoryTranslationSource::ReadText(BSTR* piece) {
  if (piece == nullptr) return platform::kEFail;
  if (read_index_ < pieces_.size()) {
    const std::u16string_view text = pieces_[read_index_].text;
    BSTR copy = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    // The index has not moved yet, so a later read gets the same piece again.
    if (copy == nullptr) return platform::kEFail;
    *piece = copy;
    // A piece handed out is not needed again: its memory goes now, not with
    // the source.
    pieces_[read_index_] = Piece();
    ++read_index_;
    return platform::kSOk;
  }
  if (ended_) return platform::kEFail;
  BSTR empty = platform::SysAllocStringLen(u"", 0);
  if (empty == nullptr) return platform::kEFail;
  *piece = empty;
  return platform::kSOk;
}

bool MemoryTranslationSource::ReadPiece(std::u16string_view* piece) {
  if (read_index_ < pieces_.size()) {
    const Piece& next = pieces_[read_index_];
    *piece = next.lent ? next.text : TextBeforeZero(next.text);
    // Unlike in ReadText, the piece is kept, as the caller's view may point into it.
    ++read_index_;
    return true;
  }
  *piece = {};
  return !ended_;
}

}  // namespace maravel
