// An in-memory source of text for a translation job: hands out the pieces
// pushed to it, in order, then empty pieces (which end a job's input), or,
// once an empty text was pushed, refuses further reads. TranslateText feeds
// its one text to the streaming road through it.
//
// A COM object with a count of 0 at construction; it deletes itself at its
// last Release. It takes no lock: while a job runs, the job's worker is its
// only caller.
#ifndef SERVER_ENGINE_MEMORY_TRANSLATION_SOURCE_H_
#define SERVER_ENGINE_MEMORY_TRANSLATION_SOURCE_H_

#include <deque>
#include <string>
#include <string_view>

#include "platform/com_object.h"
#include "server/engine/host_interfaces.h"

namespace maravel {

class MemoryTranslationSource : public platform::ComObjectRoot<ITranslationSource> {
 public:
  MemoryTranslationSource() = default;

  // A non-empty text becomes the next piece; an empty one marks the end.
  // Throws std::bad_alloc when memory is short.
  void Push(std::u16string_view text);

  // Push without a copy, for a text that holds no zero unit and that the
  // caller keeps unchanged as long as the source may hand it out.
  void Lend(std::u16string_view text);

  // *piece := a new string holding the next piece (S_OK). With no piece
  // left: E_FAIL once the end was pushed, otherwise a new empty string and
  // S_OK. E_FAIL for a null `piece` or when the string cannot be made.
  HRESULT ReadText(BSTR* piece) override;

  // ReadText for a job of this process: the next piece's text up to its
  // first zero unit, where it stands (valid while the source lives and the
  // caller of Lend keeps its text). False where ReadText answers E_FAIL.
  bool ReadPiece(std::u16string_view* piece);

 protected:
  ~MemoryTranslationSource() override = default;

 private:
  struct Piece {
    std::u16string owned;     // a pushed text; empty for a lent one
    std::u16string_view text;
    bool lent = false;
  };

  // Elements stay where they are as pieces are added: `text` may point into
  // `owned`.
  std::deque<Piece> pieces_;
  size_t read_index_ = 0;
  bool ended_ = false;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_MEMORY_TRANSLATION_SOURCE_H_
