// A UTF-8, UTF-16 or 8-bit text translated piece by piece (piece_loop.h),
// by the core or through the engine, each piece's translation written as
// it comes in the input's own shape (byte-order mark, final line end, byte
// order, bare CR line ends); the output is that of the whole document at
// once. Deliberate line breaks are kept and wrapped paragraphs wrapped
// again (text_lines.h), unless the output carries the core's positions.
#ifndef TOOLS_TRANSLATE_TEXT_TRANSLATION_H_
#define TOOLS_TRANSLATE_TEXT_TRANSLATION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/translate/core_library.h"
#include "tools/translate/document_pieces.h"
#include "tools/translate/engine_host.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/input_file.h"
#include "tools/translate/output_file.h"
#include "tools/translate/piece_loop.h"
#include "tools/translate/text_lines.h"
#include "tools/translate/translate_options.h"

namespace translate_tool {

class TextTranslation : private PieceRoad {
 public:
  // Through the core (`engine` null) or the engine (`core` null), as
  // `options` ask; the translation goes to `out`.
  TextTranslation(const Options& options, CoreLibrary* core, EngineSession* engine,
                  OutputSink& out);

  // 0; kFailure after a message; or the engine's status when it reported
  // an error for a piece it still translated.
  int Run(InputFile& in);

 private:
  enum class LineEnds { kUnknown, kLf, kCr };

  bool Take(std::string_view block, bool last, std::u16string* pending,
            std::string* error) override;
  void Dropped(size_t count) override { scanned_ -= count; }
  int TranslatePiece(std::u16string_view piece, bool last) override;

  void ReadBareCarriageReturns(std::u16string& pending, bool last);
  std::string FinalLineEnd() const;
  bool KeepsLineLayout() const { return !options_.spans; }
  int AskEngine(const std::u16string& prefix, std::u16string_view body);
  int TranslateUnits(const std::u16string& prefix, std::u16string_view body,
                     const std::u16string& output_prefix, std::u16string* translation);
  int TranslatePieceKeepingLines(std::u16string_view piece, bool last);
  int WritePiece(std::u16string_view text, const std::u16string& output_prefix, bool last);
  int WriteAnsiPiece(std::u16string_view text, bool last);

  const Options& options_;
  CoreLibrary* core_;      // the core's road, or
  EngineSession* engine_;  // the engine's
  OutputSink& out_;
  TextDecoder decoder_;
  PieceCutter cutter_;
  LineLayout layout_;
  AlternativesGroups groups_;
  JoinedSpanTables spans_;
  uint64_t units_before_ = 0;  // input units of the pieces translated
  uint64_t output_units_ = 0;  // output units written for them
  bool first_piece_ = true;
  std::string buffer_;
  std::u16string engine_translation_;
  int engine_status_ = 0;  // the engine reported an error for a piece
  bool follows_inside_cut_ = false;  // the piece goes on a cut paragraph
  LineEnds line_ends_ = LineEnds::kUnknown;
  size_t scanned_ = 0;  // the pending units are looked at for bare CRs up to here
  std::u16string own_line_ends_;
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_TEXT_TRANSLATION_H_
