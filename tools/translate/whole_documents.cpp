#include "tools/translate/whole_documents.h"

#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "tools/translate/document_pieces.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/output_text.h"
#include "tools/translate/utf16_pages.h"

namespace translate_tool {
namespace {

// The span tables that follow the text of an output block, from `at`, as
// "position length id" lines on standard error.
bool WriteSpans(const uint8_t* bytes, size_t size, size_t at) {
  JoinedSpanTables tables;
  if (at > size || !tables.AddPiece(bytes + at, size - at, 0, 0)) {
    std::cerr << "translate: the span tables are cut short\n";
    return false;
  }
  std::cerr << tables.Report();
  return true;
}

// Writes the output block of an 8-bit text job: the text up to its zero
// byte, with the input's final line end, then the span tables when they
// were asked for.
bool WriteAnsiOutput(const OutputBlock& output, std::string_view final_line_end, bool readable,
                     bool spans, OutputSink& out) {
  const size_t at = output.EightBitTextBytes();
  if (at == std::string_view::npos) {
    std::cerr << "translate: the translation has no end\n";
    return false;
  }
  std::string_view bytes(reinterpret_cast<const char*>(output.bytes()), at);
  std::string text;
  if (readable) {
    ReadableAnsiMarks().Convert(bytes, &text);
  } else {
    text.assign(bytes);
  }
  // The final line end, which the core takes for the end of the text.
  text += final_line_end;
  out.Write(text);
  return !spans || WriteSpans(output.bytes(), output.size(), at + 1);
}

// Whether a page holds text outside its tags: a letter or digit.
bool HasPageText(std::string_view page) {
  bool in_tag = false;
  for (char c : page) {
    if (c == '<') in_tag = true;
    else if (c == '>') in_tag = false;
    else if (!in_tag && (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80))
      return true;
  }
  return false;
}

}  // namespace

void ReportPageLeftAsItWas() {
  std::cerr << "translate: the page is left as it was: its character set is not one this "
               "program reads, or too few of its words are in the source language\n";
}

int TranslateWholeDocument(const Options& options, InputFile& in, CoreLibrary& core,
                           OutputSink& out) {
  std::string input;
  if (!in.ReadAll(&input)) return kFailure;
  int32_t format = kVeskFormatText;
  InputShape shape;
  if (options.format == Format::kAnsi) {
    std::string error;
    if (!CheckAnsiText(input, &shape, &error)) {
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
  } else {
    std::string error;
    bool rtf = options.format == Format::kRtf;
    if (!rtf && IsUtf16Mark(input) && !Utf16PageToUtf8(&input, &error)) {
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
    if (!(rtf ? CheckRtfDocument(input, &error) : CheckHtmlDocument(input, &error))) {
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
    format = static_cast<int32_t>(
        platform::RegisterClipboardFormat(rtf ? "Rich Text Format" : "HTML Format"));
  }
  platform::HGLOBAL handle = nullptr;
  if (core.Translate(format, {input}, 1, &handle) != 0) return kFailure;
  // Only an HTML page is kept, to tell whether it came back as it was.
  std::string page;
  if (options.format == Format::kHtml) page = std::move(input);
  std::string().swap(input);
  OutputBlock output(handle);
  if (output.bytes() == nullptr) {
    std::cerr << "translate: the translation cannot be read\n";
    return kFailure;
  }
  if (format == kVeskFormatText) {
    return WriteAnsiOutput(output, shape.final_line_end, options.alternatives && !options.raw_marks,
                           options.spans, out)
               ? 0
               : kFailure;
  }
  size_t n = 0;
  while (n < output.size() && output.bytes()[n] != 0) ++n;
  std::string_view text(reinterpret_cast<const char*>(output.bytes()), n);
  // A page the core could not read, or one too little of which is in the
  // source language, comes back as it was: the user is told.
  if (options.format == Format::kHtml && text == page && HasPageText(page)) ReportPageLeftAsItWas();
  out.Write(text);
  return 0;
}

}  // namespace translate_tool
