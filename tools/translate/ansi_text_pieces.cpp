/*
 * Translates an 8-bit text in pieces through the core's memory call and joins the span tables of
 * the pieces into one report. Run passes this object to the piece loop, Take checks and widens the
 * bytes read, and TranslatePiece translates, trims and writes. The cutter and the two byte
 * counters carry state from piece to piece, so pieces must come in input order.
 */
#include "tools/translate/ansi_text_pieces.h"

#include <iostream>

namespace translate_tool {
namespace {

// Keeps the low byte of each unit, which loses nothing because Take makes units from single bytes:
// 0xCF becomes 0x00CF and comes back as 0xCF.
std::string Bytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (char16_t u : units) bytes.push_back(static_cast<char>(u));
  return bytes;
}

}  // namespace

AnsiTextPieces::AnsiTextPieces(const Options& options, CoreLibrary& core, OutputSink& out)
    : options_(options), core_(core), out_(out), check_(DocumentCheck::Kind::kAnsi) {
  cutter_.set_eight_bit();
  LowerPieceBoundForTests(cutter_);
}

int AnsiTextPieces::Run(InputFile& in) {
  if (TranslateInPieces(in, cutter_, *this) != 0) return kFailure;
  // Reached only when all pieces succeeded; after a failure the translations already written stay,
  // but no tables follow.
  spans_.WriteReport(std::cerr);
  return 0;
}

bool AnsiTextPieces::Take(std::string_view block, bool /*last*/, std::u16string* pending,
                          std::string* error) {
  check_.Add(block);
  if (!check_.Finish(error)) return false;
  // The unsigned cast stops a signed char 0xCF from widening to 0xFFCF.
  for (char c : block) pending->push_back(static_cast<unsigned char>(c));
  return true;
}

int AnsiTextPieces::TranslatePiece(std::u16string_view piece, bool last) {
  // These three values describe the pieces before this one, so they are read before NotePiece
  // changes the cutter.
  const std::string prefix = Bytes(cutter_.Prefix());
  const std::string output_prefix = Bytes(cutter_.OutputPrefix());
  const bool follows_inside_cut = cutter_.EndedInsideParagraph();
  cutter_.NotePiece(piece);
  const std::string body = Bytes(piece);
  platform::HGLOBAL handle = nullptr;
  if (core_.Translate(kVeskFormatText, {prefix, body}, 1, &handle) != 0) return kFailure;
  OutputBlock output(handle);
  const size_t at = output.EightBitTextBytes();
  if (at == std::string_view::npos) {
    std::cerr << "translate: the translation has no end\n";
    return kFailure;
  }
  const uint8_t* bytes = output.bytes();
  const size_t size = output.size();
  std::string_view text(reinterpret_cast<const char*>(bytes), at);
  // The core counts from the start of the prefix: with 1000 bytes before and a prefix of 20, the
  // shift is 980, so offset 20 lands at 1000. Both counters must still exclude this piece.
  if (!spans_.AddPiece(bytes + at + 1, size - at - 1,
                       static_cast<int64_t>(bytes_before_) - static_cast<int64_t>(prefix.size()),
                       static_cast<int64_t>(output_bytes_) - static_cast<int64_t>(output_prefix.size()))) {
    std::cerr << "translate: the span tables are cut short\n";
    return kFailure;
  }
  bytes_before_ += piece.size();
  if (!TakeOffOutputPrefix(text, output_prefix, follows_inside_cut)) return kFailure;
  // Counts the text without the repeated prefix and before its marks are converted, as the tables
  // refer to the core's own output.
  output_bytes_ += text.size();
  std::string written;
  if (options_.alternatives && !options_.raw_marks) {
    marks_.Convert(text, &written);
  } else {
    written.assign(text);
  }
  if (!last && cutter_.EndedInsideParagraph()) {
    // The blanks before the cut, which the core does not write at a
    // text's end.
    written += Bytes(cutter_.Tail());
    output_bytes_ += cutter_.Tail().size();
  }
  // The final line end, which the core takes for the end of the text.
  if (last) written += check_.shape().final_line_end;
  out_.Write(written);
  return 0;
}

}  // namespace translate_tool
