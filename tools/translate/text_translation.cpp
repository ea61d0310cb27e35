#include "tools/translate/text_translation.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "platform/code_page.h"
#include "tools/translate/output_text.h"

namespace translate_tool {
namespace {

std::string_view UnitBytes(std::u16string_view units) {
  return std::string_view(reinterpret_cast<const char*>(units.data()), 2 * units.size());
}

// Takes off the line end the core starts the translation of a piece with
// when the piece goes on a paragraph cut inside.
void TakeOffCutLineEnd(std::u16string* translation) {
  std::u16string_view text = *translation;
  TakeOffOutputPrefix(text, std::u16string_view(), true);
  translation->erase(0, translation->size() - text.size());
}

}  // namespace

TextTranslation::TextTranslation(const Options& options, CoreLibrary* core, EngineSession* engine,
                                 OutputSink& out)
    : options_(options),
      core_(core),
      engine_(engine),
      out_(out),
      decoder_(options.format == Format::kUtf16  ? TextDecoder::Encoding::kUtf16
               : options.format == Format::kAnsi ? TextDecoder::Encoding::kCp1251
                                                 : TextDecoder::Encoding::kUtf8) {
  LowerPieceBoundForTests(cutter_);
}

int TextTranslation::Run(InputFile& in) {
  if (TranslateInPieces(in, cutter_, *this) != 0) return kFailure;
  if (options_.spans) spans_.WriteReport(std::cerr);
  return engine_status_;
}

bool TextTranslation::Take(std::string_view block, bool last, std::u16string* pending,
                           std::string* error) {
  if (!decoder_.Decode(block, last, pending, error)) return false;
  ReadBareCarriageReturns(*pending, last);
  return true;
}

// A text whose lines end in a bare CR (as old Macintosh text does) is
// read with LF line ends, which the core and the line layout know, and
// written back with its own. The decoded units are looked at once, from
// `scanned_` on; a CR at the end of what came so far waits for the next
// unit.
void TextTranslation::ReadBareCarriageReturns(std::u16string& pending, bool last) {
  for (; scanned_ < pending.size(); ++scanned_) {
    char16_t unit = pending[scanned_];
    if (unit != u'\r' && unit != u'\n') continue;
    if (unit == u'\r' && scanned_ + 1 == pending.size() && !last) return;
    bool bare = unit == u'\r' && (scanned_ + 1 == pending.size() || pending[scanned_ + 1] != u'\n');
    if (line_ends_ == LineEnds::kUnknown) line_ends_ = bare ? LineEnds::kCr : LineEnds::kLf;
    if (line_ends_ != LineEnds::kCr) {
      scanned_ = pending.size();
      return;
    }
    if (bare) pending[scanned_] = u'\n';
  }
}

// The text's last line end, which the core leaves to the caller.
std::string TextTranslation::FinalLineEnd() const {
  if (line_ends_ == LineEnds::kCr) return !pending().empty() && pending().back() == u'\n' ? "\r" : "";
  return decoder_.shape().final_line_end;
}

// Translates `body` after `prefix` through the engine into
// engine_translation_. The engine's messages of a failed piece are written;
// 0 when a translation stands, else the status of a piece the engine gave
// nothing for, which ends the translation.
int TextTranslation::AskEngine(const std::u16string& prefix, std::u16string_view body) {
  std::u16string request = prefix;
  request += body;
  int status = engine_->Translate(request, options_.engine_options, &engine_translation_, std::cerr);
  if (status != 0) {
    engine_status_ = status;
    if (engine_translation_.empty()) return status;
  }
  return 0;
}

// Translates `body` after `prefix` through the core or the engine; the
// translation of the body (that of the prefix, `output_prefix`, taken
// off) in *translation. 0, or a status after a message.
int TextTranslation::TranslateUnits(const std::u16string& prefix, std::u16string_view body,
                                    const std::u16string& output_prefix,
                                    std::u16string* translation) {
  std::u16string_view text;
  std::unique_ptr<OutputBlock> output;
  if (engine_ != nullptr) {
    if (int status = AskEngine(prefix, body); status != 0) return status;
    text = engine_translation_;
  } else {
    platform::HGLOBAL handle = nullptr;
    if (core_->Translate(kVeskFormatUnicodeText, {UnitBytes(prefix), UnitBytes(body)}, 2, &handle) != 0) {
      return kFailure;
    }
    output = std::make_unique<OutputBlock>(handle);
    size_t units = output->Utf16TextUnits(options_.alternatives);
    if (units == std::u16string_view::npos) {
      std::cerr << "translate: the translation has no end\n";
      return kFailure;
    }
    text = std::u16string_view(reinterpret_cast<const char16_t*>(output->bytes()), units);
  }
  if (text.substr(0, output_prefix.size()) != output_prefix) {
    std::cerr << "translate: the translation of a piece of the document does not start as "
                 "expected\n";
    return kFailure;
  }
  translation->assign(text.substr(output_prefix.size()));
  return 0;
}

// A piece translated with its deliberate line breaks kept and its
// wrapped paragraphs wrapped again (text_lines.h). Should the
// translation not show the prepared text's paragraphs, the piece is
// translated as it stands.
int TextTranslation::TranslatePieceKeepingLines(std::u16string_view piece, bool last) {
  std::u16string prefix = cutter_.Prefix();
  std::u16string output_prefix = cutter_.OutputPrefix();
  const std::u16string& prepared = layout_.Prepare(piece);
  // A piece that goes on a paragraph cut for memory's sake: the line end
  // the core starts its translation with is no line end of the document.
  const bool follows_cut = cutter_.EndedInsideParagraph();
  follows_inside_cut_ = false;
  cutter_.NotePiece(prepared);
  std::u16string translation;
  int status = TranslateUnits(prefix, prepared, output_prefix, &translation);
  if (status != 0) return status;
  if (follows_cut) TakeOffCutLineEnd(&translation);
  std::u16string restored;
  std::u16string_view laid_out = translation;
  if (options_.alternatives) laid_out = groups_.SetAside(translation);
  if (!layout_.Restore(laid_out, &restored)) {
    status = TranslateUnits(prefix, piece, output_prefix, &translation);
    if (status != 0) return status;
    if (follows_cut) TakeOffCutLineEnd(&translation);
    restored.swap(translation);
  } else if (options_.alternatives) {
    groups_.PutBack(&restored);
  }
  return WritePiece(restored, std::u16string(), last);
}

int TextTranslation::TranslatePiece(std::u16string_view piece, bool last) {
  if (KeepsLineLayout()) return TranslatePieceKeepingLines(piece, last);
  std::u16string prefix = cutter_.Prefix();
  std::u16string output_prefix = cutter_.OutputPrefix();
  follows_inside_cut_ = cutter_.EndedInsideParagraph();
  cutter_.NotePiece(piece);
  if (engine_ != nullptr) {
    if (int status = AskEngine(prefix, piece); status != 0) return status;
    return WritePiece(engine_translation_, output_prefix, last);
  }
  platform::HGLOBAL handle = nullptr;
  if (core_->Translate(kVeskFormatUnicodeText, {UnitBytes(prefix), UnitBytes(piece)}, 2,
                       &handle) != 0) {
    return kFailure;
  }
  OutputBlock output(handle);
  if (output.bytes() == nullptr) {
    std::cerr << "translate: the translation cannot be read\n";
    return kFailure;
  }
  const size_t units = output.Utf16TextUnits(options_.alternatives);
  if (units == std::u16string_view::npos) {
    std::cerr << "translate: the translation has no end\n";
    return kFailure;
  }
  const uint8_t* bytes = output.bytes();
  const size_t size = output.size();
  std::u16string_view text(reinterpret_cast<const char16_t*>(bytes), units);
  if (options_.spans &&
      !spans_.AddPiece(bytes + 2 * units + 2, size - 2 * units - 2,
                       static_cast<int64_t>(units_before_) - static_cast<int64_t>(prefix.size()),
                       static_cast<int64_t>(output_units_) -
                           static_cast<int64_t>(output_prefix.size()))) {
    std::cerr << "translate: the span tables are cut short\n";
    return kFailure;
  }
  units_before_ += piece.size();
  return WritePiece(text, output_prefix, last);
}

// Writes a piece's translation, which starts with the translation of its
// prefix, `output_prefix`.
int TextTranslation::WritePiece(std::u16string_view text, const std::u16string& output_prefix,
                                bool last) {
  if (!TakeOffOutputPrefix(text, output_prefix, follows_inside_cut_)) return kFailure;
  output_units_ += text.size();
  if (line_ends_ == LineEnds::kCr) {
    own_line_ends_.assign(text);
    std::replace(own_line_ends_.begin(), own_line_ends_.end(), u'\n', u'\r');
    text = own_line_ends_;
  }
  if (options_.format == Format::kAnsi) return WriteAnsiPiece(text, last);

  bool utf16 = options_.format == Format::kUtf16;
  bool big_endian = decoder_.big_endian();
  buffer_.clear();
  if (first_piece_ && decoder_.shape().byte_order_mark) {
    if (utf16) {
      AppendOutputText(u"\uFEFF", false, true, big_endian, &buffer_);
    } else {
      buffer_ = "\xEF\xBB\xBF";
    }
  }
  first_piece_ = false;
  AppendOutputText(text, options_.alternatives && !options_.raw_marks, utf16, big_endian,
                   &buffer_);
  if (!last && cutter_.EndedInsideParagraph()) {
    // The blanks before the cut, which the core does not write at a
    // text's end.
    AppendOutputText(cutter_.Tail(), false, utf16, big_endian, &buffer_);
    output_units_ += cutter_.Tail().size();
  }
  if (last) {
    const std::string line_end = FinalLineEnd();
    std::u16string units_end(line_end.begin(), line_end.end());
    AppendOutputText(units_end, false, utf16, big_endian, &buffer_);
  }
  out_.Write(buffer_);
  return 0;
}

// An 8-bit text's piece in cp1251, its alternatives marks readable
// unless raw ones were asked for. The core's raw marks keep their 8-bit
// form: the length after U+0003 in two bytes, low byte first.
int TextTranslation::WriteAnsiPiece(std::u16string_view text, bool last) {
  std::u16string tail = !last && cutter_.EndedInsideParagraph() ? cutter_.Tail() : std::u16string();
  bool readable = options_.alternatives && !options_.raw_marks;
  buffer_.clear();
  auto put = [&](char16_t unit) {
    char byte = '?';
    if (unit < 0x80) {
      byte = static_cast<char>(unit);
    } else {
      platform::WideCharToMultiByte(1251, 0, &unit, 1, &byte, 1);
    }
    buffer_.push_back(byte);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (unit == 3 && options_.alternatives && i + 1 < text.size()) {
      ++i;  // the length unit
      if (readable) {
        buffer_.push_back('{');
      } else {
        buffer_.push_back('\x03');
        buffer_.push_back(static_cast<char>(text[i] & 0xFF));
        buffer_.push_back(static_cast<char>(text[i] >> 8));
      }
    } else if (readable && unit == 4) {
      buffer_.push_back('}');
    } else {
      put(unit);
    }
  }
  for (char16_t unit : tail) put(unit);
  if (last) buffer_ += FinalLineEnd();
  out_.Write(buffer_);
  return 0;
}

}  // namespace translate_tool
