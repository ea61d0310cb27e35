// An 8-bit text with its span tables, which the core records for texts in
// memory only: read in blocks and translated in pieces (piece_loop.h, the
// bytes as units of their own value) with TranslateMem, each piece's
// translation written as it comes and the tables joined, byte for byte
// what the whole text at once gives.
#ifndef TOOLS_TRANSLATE_ANSI_TEXT_PIECES_H_
#define TOOLS_TRANSLATE_ANSI_TEXT_PIECES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/translate/core_library.h"
#include "tools/translate/document_pieces.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/input_file.h"
#include "tools/translate/output_file.h"
#include "tools/translate/output_text.h"
#include "tools/translate/piece_loop.h"
#include "tools/translate/translate_options.h"

namespace translate_tool {

class AnsiTextPieces : private PieceRoad {
 public:
  AnsiTextPieces(const Options& options, CoreLibrary& core, OutputSink& out);

  // 0, or kFailure after a message (a NUL or end-of-file byte is refused
  // where it stands).
  int Run(InputFile& in);

 private:
  bool Take(std::string_view block, bool last, std::u16string* pending,
            std::string* error) override;
  int TranslatePiece(std::u16string_view piece, bool last) override;

  const Options& options_;
  CoreLibrary& core_;
  OutputSink& out_;
  DocumentCheck check_;
  PieceCutter cutter_;
  JoinedSpanTables spans_;
  ReadableAnsiMarks marks_;
  uint64_t bytes_before_ = 0;  // input bytes of the pieces translated
  uint64_t output_bytes_ = 0;  // output bytes written for them
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_ANSI_TEXT_PIECES_H_
