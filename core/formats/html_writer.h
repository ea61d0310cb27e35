// The HTML format (document type 8, the clipboard format "HTML Format"): its
// set-up, its writer and the clipboard's description header.
//
// HtmlWriter writes translated words in UTF-8 with "&", "<" and ">" as
// entities (and the quotation mark of an attribute value inside one),
// alternatives as "<variants:first|second|...>", and every item of the
// reader (tags, comments, kept entities, URLs) as the reader made it. The
// whole output is valid UTF-8.
//
// A clipboard job's input starts with a description header ("Version:",
// "StartHTML:" and the other offsets, optionally "SourceURL:"); the set-up
// checks it and writes a new one whose offsets FinishHtml fills in once the
// output is complete: where the HTML starts and ends and where the fragment
// between "<!--StartFragment-->" and "<!--EndFragment-->" lies. Without
// those comments the fragment is the page's body (or the whole page), and
// without "</html>" the HTML ends with the output.
#ifndef CORE_FORMATS_HTML_WRITER_H_
#define CORE_FORMATS_HTML_WRITER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/frame/io/stream.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/plug_ins.h"

namespace vesk {

class Stream;

// The declaration the output carries in place of the page's own.
inline constexpr std::string_view kUtf8Declaration =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";

// Item kinds besides the first byte of the text ("<", "&", ":"), for the
// pieces of a tag around an attribute value that the reader hands over as
// text: the opening piece (up to and with the value's quotation mark; the
// data is the whole piece) and the closing piece.
constexpr uint8_t kHtmlAttributeOpenDouble = 1;
constexpr uint8_t kHtmlAttributeOpenSingle = 2;
constexpr uint8_t kHtmlAttributeClose = 4;
// A double quotation mark as the page wrote it (the data): the word it
// stands at carries an apostrophe in its place, which the writer replaces
// by the mark. It travels with its word when words change places.
constexpr uint8_t kHtmlQuoteItem = 5;
// The same for a mark that stood after white space: one that stands alone
// as a word (" Yes ") is written apart from the words around it.
constexpr uint8_t kHtmlQuoteApartItem = 6;

// Installs the format for a job reading `input` and writing `output` (not
// owned). `mode` is the job mode (translation_job.h). Returns 0; 3 when a
// buffer or the writer cannot be allocated; 7 when a clipboard job's header
// is missing or wrong (its StartHTML names no place inside the data after
// the header). Nothing is left allocated on failure.
int16_t SetupHtml(int mode, Stream* input, Stream* output);

// FinishHook of the format: in clipboard jobs writes the offsets into the
// header. An offset past 99,999,999 cannot be written: the output stream is
// failed, so the job commits nothing.
void FinishHtml(bool failed, Stream* output);

// The field of one header offset: ":" and eight decimal digits; nothing
// for an offset outside 0..99,999,999.
std::optional<std::string> HeaderOffsetField(int64_t offset);

// The output of a file job until its page is judged (whether it is
// translated or left as it was): the bytes wait in memory, so that the file
// only ever receives bytes that stay, in order, and a reader of the file
// may copy them out while the job runs. Release() writes what waits and
// passes every later write through; Discard() drops it and passes through
// from the file's start.
class HeldOutputStream : public Stream {
 public:
  explicit HeldOutputStream(Stream* output) : output_(output) {}

  void Release();
  void Discard();
  bool holding() const { return holding_; }

  void Flush() override;
  int32_t GetPos() override;
  int32_t GetSize() override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, int32_t count) override;

 private:
  void TakeStatus();

  Stream* output_;  // not owned
  bool holding_ = true;
  std::string held_;
};

class HtmlWriter : public TextWriter {
 public:
  explicit HtmlWriter(Stream* output);
  // A writer whose output waits in `held` (which writes to the job's
  // output) until the page is judged.
  explicit HtmlWriter(std::unique_ptr<HeldOutputStream> held);
  ~HtmlWriter() override;

  // Writes closing tags held back for a word that never came (the page
  // ended inside the element).
  void WriteHeldCloses();

  // The page is judged once (html_reader.cpp): AcceptPage lets the output
  // go to the job's output from then on; LeaveUntranslated judges it too.
  bool judged() const { return judged_; }
  void AcceptPage();

  void PutWord(std::string_view word, MarkupItem* items, uint16_t flags) override;
  void PutItems(MarkupItem* items) override;
  // An inline element's (a link's, an emphasis', a code run's) start tag
  // opens the words inside it, its end tag closes them.
  ItemSide SideOf(const MarkupItem& item) const override;

  // Writes white space that stands between sentences; the next word takes
  // no blank before it.
  void PutSpace(uint8_t c);

  // Words written, and of them those written untranslated.
  int32_t words_written() const { return words_written_; }
  int32_t words_untranslated() const { return words_untranslated_; }

  // Leaves the page untranslated: the output starts again (a clipboard job
  // with its header) and receives the page's bytes from `page_start` of
  // `input` to its end or its first zero byte; a file's output is cut to
  // that size. Everything written afterwards is dropped.
  void LeaveUntranslated(Stream& input, int32_t page_start, bool file_job);

 private:
  // The word's cp1251 characters in UTF-8; carried characters become the
  // character they spell, HTML specials entities.
  void WriteWordText(std::string_view text);
  // A double quotation mark as the page wrote it.
  void PutQuotationMark(std::string_view mark);
  // Notes where the clipboard's markers land, for the item `text` written
  // from output offset `start`.
  void NoteMarkers(std::string_view text, int64_t start);

  bool in_group_ = false;
  bool glue_ = true;
  // The last item written opened a link, an emphasis or another run inside
  // the sentence: the next word goes right inside it, with no blank.
  bool run_start_ = false;
  // An inline element was opened and no word written since; the closing
  // tags held back until the next word is written.
  bool open_run_ = false;
  MarkupItem* held_closes_ = nullptr;
  // The last byte written was white space.
  bool spaced_ = false;
  // The quotation mark of the attribute value being written, 0 outside one.
  char attribute_quote_ = 0;
  bool closed_ = false;
  bool judged_ = false;
  std::unique_ptr<HeldOutputStream> held_;
  int32_t words_written_ = 0;
  int32_t words_untranslated_ = 0;
};

// The HTML format (DocumentType 8).
extern const DocumentFormat kHtmlFormat;

}  // namespace vesk

#endif  // CORE_FORMATS_HTML_WRITER_H_
