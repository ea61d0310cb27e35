// The loop that translates a document in pieces as it is read
// (document_pieces.h): the input is read in blocks, each block's units are
// added to those that wait, and every whole piece among them is translated
// as soon as it is known; what is left at the input's end is the last
// piece. Memory stays bounded whatever the document's size.
#ifndef TOOLS_TRANSLATE_PIECE_LOOP_H_
#define TOOLS_TRANSLATE_PIECE_LOOP_H_

#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "tools/translate/document_pieces.h"
#include "tools/translate/input_file.h"

namespace translate_tool {

// What a road of translation in pieces does with the document.
class PieceRoad {
 public:
  virtual ~PieceRoad() = default;

  // Appends the units of `block` (`last`: no block follows; the block is
  // then empty) to *pending. False with a message in *error for a fault
  // of the input.
  virtual bool Take(std::string_view block, bool last, std::u16string* pending,
                    std::string* error) = 0;

  // The first `count` units of *pending, translated, are gone.
  virtual void Dropped(size_t /*count*/) {}

  // Translates `piece` (`last`: the document's last piece) and writes its
  // translation; 0, or a status after a message.
  virtual int TranslatePiece(std::u16string_view piece, bool last) = 0;

 protected:
  // The units read whose pieces are not all translated; the last piece is
  // what stands at its end.
  const std::u16string& pending() const { return pending_; }

 private:
  friend int TranslateInPieces(InputFile& in, PieceCutter& cutter, PieceRoad& road);
  std::u16string pending_;
};

// Reads `in` and has `road` translate it in the pieces `cutter` cuts,
// showing the progress on a console; 0, or kFailure after a message.
int TranslateInPieces(InputFile& in, PieceCutter& cutter, PieceRoad& road);

// The test build can lower the bound on a paragraph's piece, so that a test
// shows the cut of a long paragraph on a small text.
void LowerPieceBoundForTests(PieceCutter& cutter);

// Takes the translation of a piece's prefix off the front of the piece's
// translation, and, for a piece that goes on a paragraph cut for its length,
// the line end the core starts it with, which is not the document's. False
// (with a message) when the translation does not start with that prefix.
template <typename Char>
bool TakeOffOutputPrefix(std::basic_string_view<Char>& text,
                         std::type_identity_t<std::basic_string_view<Char>> output_prefix,
                         bool follows_inside_cut) {
  if (text.substr(0, output_prefix.size()) != output_prefix) {
    std::cerr << "translate: the translation of a piece of the document does not start as expected\n";
    return false;
  }
  text.remove_prefix(output_prefix.size());
  if (follows_inside_cut) {
    if (!text.empty() && text[0] == Char('\r')) text.remove_prefix(1);
    if (!text.empty() && text[0] == Char('\n')) text.remove_prefix(1);
  }
  return true;
}

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_PIECE_LOOP_H_
