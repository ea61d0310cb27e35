// Plain text to RTF (document type 9): cp1251 text read by the 8-bit text
// reader (ansi_text.h) and written as an RTF document: a fixed header with
// one Cyrillic font, the words through the RTF writer (escapes, marks of
// untranslated words and the alternatives styles included), paragraph
// breaks as "\par" lines, and a closing brace. No export selects this type;
// a caller installs it with SetupTextToRtf.
#ifndef CORE_FORMATS_TEXT_TO_RTF_H_
#define CORE_FORMATS_TEXT_TO_RTF_H_

#include <cstdint>

#include "core/formats/rtf_writer.h"
#include "core/frame/plug_ins.h"

namespace vesk {

class Stream;

// The header written before the first word.
extern const char kTextToRtfHeader[];

class TextToRtfWriter : public RtfWriter {
 public:
  explicit TextToRtfWriter(Stream* output);

  // Paragraph breaks become "\par" lines with the new line's indentation
  // and bullet or rule run; other items are dropped.
  void PutItems(MarkupItem* items) override;
  // The quotation marks the text reader met around a word.
  uint8_t ItemByteOfKind(uint8_t kind, const MarkupItem* list) const override;
};

// SetupTextToRtf: installs the format for a job reading `input` (the job's
// input stream, already in place) and writing `output`, with the context's
// `direction` and `options` (as for RTF). Writes the header at once.
// Returns 0, or 3 when memory is short (nothing is left allocated).
int16_t SetupTextToRtf(Stream* input, Stream* output, uint8_t direction, int32_t options, bool file_job);

// The set-up of document type 9 as the job dispatch calls it.
int16_t SetupTextToRtfDocument(int mode, Stream* input, Stream* output, int32_t options, bool suppress_output);

// FinishHook of the format: after a successful job, one "}" closes the
// document.
void FinishTextToRtf(bool failed, Stream* output);

// Plain text read, RTF written (DocumentType 9; no clipboard format maps to it).
extern const DocumentFormat kTextToRtfFormat;

}  // namespace vesk

#endif  // CORE_FORMATS_TEXT_TO_RTF_H_
