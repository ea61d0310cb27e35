// The RTF writer and the set-up of an RTF job. RtfWriter writes translated
// words as RTF text: "\", "{" and "}" escaped, bytes of 0x80 and above as
// "\'xx" (cp1251: the reader declares ansicpg1251 in the header), carried
// characters outside cp1251 as "\u" with a fallback, quotation marks and
// dashes back as the control words or bytes they were read as, untranslated
// words marked, and alternatives in one of four styles chosen by the
// context's options bits 0-3:
//   0 (and 4..15)  R1[R2|R3]
//   1              R1*{\v R2|R3}
//   2              R1{\field{\fldinst  MACROBUTTON TrVar{\v R1|R2|R3} *}}
//   3              R1*{\v R1|R2|R3}
// Options bits 4-7 = 0 wrap an untranslated word in
// "{\lang1033\langnp1033 " ... "}" (1049 in a Russian-to-English job); bits
// 8-11 = 1, 2, 3 add "{\uld ", "{\strike " or "{\i "; bit 12 writes bytes of
// 0x80 and above raw instead of as "\'xx".
//
// Every markup item goes back unchanged. A destination translated out of
// line makes the writer divert the rest of its sentence into the job's
// extra stream; the reader then translates the destination and copies the
// diverted text back behind it.
#ifndef CORE_FORMATS_RTF_WRITER_H_
#define CORE_FORMATS_RTF_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frame/io/text_writer.h"
#include "core/frame/plug_ins.h"

namespace vesk {

class Stream;

// The marking strings of the running job.
struct RtfMarks {
  std::string opening = "[";
  std::string closing = "]";
  bool field = false;  // styles 2 and 3: the opening call's word is written
  std::string untranslated_prefix;
  std::string untranslated_suffix;
  bool raw_output = false;
};
extern RtfMarks g_rtf_marks;

// ConfigureRtfMarks: the marking strings of `options` for `direction`.
void ConfigureRtfMarks(int32_t options, uint8_t direction);

class RtfWriter : public TextWriter {
 public:
  // `extra`: the stream that takes diverted output (nullptr: never diverts).
  RtfWriter(Stream* output, Stream* extra, const MarkupKindSet& kinds);

  void PutWord(std::string_view word, MarkupItem* items, uint16_t flags) override;
  void PutItems(MarkupItem* items) override;
  // A group's braces open and close the words inside it.
  ItemSide SideOf(const MarkupItem& item) const override;

  // ItemByteOfKind: the data byte of the first item of `kind`, 0 when none.
  virtual uint8_t ItemByteOfKind(uint8_t kind, const MarkupItem* list) const;

  // Writes bytes as they are (to the extra stream while diverting).
  void PutRaw(std::string_view bytes);
  // Writes one character of untranslated text as RTF; `unit` is a carried
  // UTF-16 character when `escaped`.
  void PutTextChar(uint8_t ch);
  void PutUnicodeChar(uint32_t unit);

  bool diverting() const { return diverting_; }
  // Ends the diversion: the diverted bytes and, relative to their start,
  // the positions where later destinations' texts begin (at most nine),
  // followed by the end.
  std::string EndDiversion(std::vector<int64_t>& positions);

  // Group ends held back for a word that never came; none are held after.
  int TakeHeldCloses() { return std::exchange(held_closes_, 0); }

  bool glue() const { return glue_; }
  void set_glue(bool glue) { glue_ = glue; }
  void set_raw_allowed(bool allowed) { raw_allowed_ = allowed; }

 protected:
  // Writes the word's text: specials escaped, high bytes and carried
  // characters as the options say; `marked` for an untranslated word.
  void WriteWordText(std::string_view text, bool marked);
  void WriteQuote(uint8_t code);
  void WriteDash(const MarkupItem* items);

 private:
  void Emit(std::string_view bytes);
  void WriteHeldCloses();

  Stream* extra_;
  uint8_t quote_pair_[2] = {0, 0};
  bool in_group_ = false;
  bool glue_ = true;
  // The last item opened a group: the next word goes right inside it with
  // no blank (a blank that stood before the group was written before its
  // brace).
  bool run_start_ = false;
  // A group was opened and no word written since.
  bool open_run_ = false;
  // Group ends held back until the next word is written.
  int held_closes_ = 0;
  int alternative_count_ = 0;
  bool diverting_ = false;
  bool raw_allowed_ = true;
  std::vector<int64_t> positions_;
};

// SetupRtf: installs the RTF format for a job in `direction` with the
// context's `options`. Returns 0, 3 (no memory) or 4 (the extra stream
// cannot be made). REQUIRES: the job's input stream is in place.
int16_t SetupRtf(Stream* input, Stream* output, uint8_t direction, int32_t options, bool file_job);

// The set-up of document type 3 as the job dispatch calls it; builds the
// Cyrillic font table once per process first.
int16_t SetupRtfDocument(int mode, Stream* input, Stream* output, int32_t options, bool suppress_output);

// FinishHook of the format: after a successful job, writes what is still
// diverted and the braces a document cut off inside a group owes.
void FinishRtf(bool failed, Stream* output);

// The RTF format (DocumentType 3).
extern const DocumentFormat kRtfFormat;

}  // namespace vesk

#endif  // CORE_FORMATS_RTF_WRITER_H_
