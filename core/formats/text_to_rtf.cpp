/*
 * Turns plain text into an RTF document by pairing the shared 8-bit text reader with a writer
 * derived from the RTF one. Set-up installs the reader, writes the header through the new writer,
 * hands that writer to the job and fills the global format hooks. During the job the reader's
 * paragraph breaks and quotation marks arrive here as markup items. The finish hook closes the
 * brace the header opened and releases the reader's held items and the span tables.
 */
#include "core/formats/text_to_rtf.h"

#include <memory>
#include <new>
#include <string>

#include "core/formats/ansi_text.h"
#include "core/formats/cyrillic_font_table.h"
#include "core/formats/rtf_reader.h"
#include "core/formats/text_line_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/context.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/translation_job.h"

namespace vesk {

// The font entry ends with ";", and a blank ends the header's last control
// word, so that a translation starting with a digit stays text.
const char kTextToRtfHeader[] = "{\\rtf1\\ansi\\deff0{\\fonttbl {\\f0\\fnil\\fcharset204 Arial;}}\\pard\\f0\\fs20 ";

TextToRtfWriter::TextToRtfWriter(Stream* output) : RtfWriter(output, nullptr, MarkupKindSet()) {}

void TextToRtfWriter::PutItems(MarkupItem* items) {
  MarkupItem* item = items;
  while (item != nullptr) {
    MarkupItem* next = item->next;
    // The size check keeps the field reads below inside the item's data.
    if (item->kind == kParagraphBreakItem && item->data.size() >= kTextItemDataBytes) {
      // The line's own end counts too: one blank line gives 1 + 1 = 2 "\par" lines. The sum is
      // 32-bit, so a count of 32767 does not overflow.
      int32_t lines = static_cast<int32_t>(item->Int16At(kBreakBlankLines)) + 1;
      int16_t indentation = item->Int16At(kBreakIndentation);
      int16_t run_length = item->Int16At(kBreakRunLength);
      uint8_t run_char = static_cast<uint8_t>(item->Int16At(kBreakRunChar));
      for (int32_t i = 0; i < lines; ++i) PutRaw("\\par\r\n");
      // A negative value cast to size_t would ask for a huge string, hence the test.
      if (indentation > 0) PutRaw(std::string(static_cast<size_t>(indentation), ' '));
      for (int16_t i = 0; i < run_length; ++i) PutTextChar(run_char);
      set_glue(run_length <= 0);  // a bullet is followed by a blank
    }
    // Detached first, so that FreeItems gets this item alone; the rest of the list is still to be
    // walked through `next`.
    item->next = nullptr;
    FreeItems(item);
    item = next;
  }
}

uint8_t TextToRtfWriter::ItemByteOfKind(uint8_t kind, const MarkupItem* list) const {
  // A quotation mark the reader replaced by an apostrophe comes back as the
  // mark it was (written as a hex escape).
  if (kind != kRtfOpenQuoteItem && kind != kRtfQuoteItem) return 0;
  // With a single quote item both calls return its mark, since QuoteCharOf falls back to the last
  // one.
  uint8_t mark = QuoteCharOf(list, kind == kRtfOpenQuoteItem ? 0 : 1);
  return mark == '\'' ? 0 : mark;
}

int16_t SetupTextToRtf(Stream* input, Stream* output, uint8_t direction, int32_t options, bool file_job) {
  if (!InstallPlainTextReader(input, file_job)) return 3;
  std::unique_ptr<TextToRtfWriter> writer;
  try {
    writer = std::make_unique<TextToRtfWriter>(output);
  } catch (const std::bad_alloc&) {
    // The reader is already installed at this point, so its held items and input buffer are
    // released before failing.
    ReleaseLineReader();
    ReleaseInputBuffer();
    return 3;
  }
  // Must precede the move below, which leaves `writer` null.
  writer->PutRaw(kTextToRtfHeader);
  InstallJobWriter(std::move(writer));
  InitEmptySpanTable(g_span_tables.source);
  InitEmptySpanTable(g_span_tables.translation);
  g_text_spans_on = false;
  ConfigureRtfMarks(options, direction);

  FormatHooks& hooks = g_format_hooks;
  hooks.finish_hook = FinishTextToRtf;
  hooks.input_item_hook = ClearWordItems;
  hooks.output_item_hook = IgnoreItems;
  hooks.word_filter_hook = AlwaysTrue;
  // The sets begin with a zero byte, so the length is passed explicitly; a view built from the
  // bare pointer would be empty. Unlike in SetTextCharSets, CR also ends phrases and sentences.
  static constexpr char kWordEnd[] = "\x00\x09\x0D\x1A !(),./:;<>?[\\]|";
  static constexpr char kPhraseEnd[] = "\x00\x09\x0D\x1A!(),./:;<>?[\\]|";
  static constexpr char kSentenceEnd[] = "\x00\x09\x0D\x1A!.:;?|";
  hooks.word_end_chars = MakeCharSet(std::string_view(kWordEnd, sizeof(kWordEnd) - 1));
  hooks.phrase_end_chars = MakeCharSet(std::string_view(kPhraseEnd, sizeof(kPhraseEnd) - 1));
  hooks.sentence_end_chars = MakeCharSet(std::string_view(kSentenceEnd, sizeof(kSentenceEnd) - 1));
  hooks.spacing_chars.reset();  // the writer spaces the words itself
  return 0;
}

int16_t SetupTextToRtfDocument(int mode, Stream* input, Stream* output, int32_t options,
                               bool /*suppress_output*/) {
  EnsureFontTable();
  return SetupTextToRtf(input, output, g_context.direction_flag, options, mode == kFileJob);
}

void FinishTextToRtf(bool failed, Stream* output) {
  if (!failed && output != nullptr) output->Write("}", 1);
  FinishPlainText(true, output);  // no tail of its own; frees the span tables
  ReleaseLineReader();
}

const DocumentFormat kTextToRtfFormat = {.document_type = kDocumentTextToRtf,
                                         .setup = SetupTextToRtfDocument};

}  // namespace vesk
