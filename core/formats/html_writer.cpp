#include "core/formats/html_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "core/formats/html_charset.h"
#include "core/formats/html_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/context.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/run_time_error.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

constexpr uint8_t kEscapeChar = 0x7F;
constexpr int64_t kLargestOffset = 99999999;

// The clipboard job's header and the output offsets it announces (-1: not
// met yet).
struct ClipboardHeader {
  bool on = false;
  std::string text;  // the header as written, with zero offsets
  int64_t version_length = 0;
  int64_t start_html = 0;
  int64_t end_html = -1;
  int64_t start_fragment = -1;
  int64_t end_fragment = -1;
  int64_t body_start = -1;  // after the BODY tag
  int64_t body_end = -1;    // where "</body" starts
};
ClipboardHeader header;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerLatin(static_cast<uint8_t>(text[i])) != LowerLatin(static_cast<uint8_t>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

bool IsTagNameEnd(std::string_view text, size_t at) {
  if (at >= text.size()) return true;
  char c = text[at];
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>';
}

// Finds the markers in bytes copied unchanged, one byte at a time, so that
// a marker split between two pieces is still found.
class MarkerScanner {
 public:
  // `position` is the output offset of the byte.
  void Feed(uint8_t b, int64_t position) {
    uint8_t c = LowerLatin(b);
    if (waiting_for_body_end_ && c == '>') {
      waiting_for_body_end_ = false;
      if (header.body_start < 0) header.body_start = position + 1;
    }
    for (Pattern& p : patterns_) {
      if (c == static_cast<uint8_t>(p.text[p.matched])) {
        ++p.matched;
      } else {
        p.matched = c == static_cast<uint8_t>(p.text[0]) ? 1 : 0;
      }
      if (p.matched == p.text.size()) {
        p.matched = 0;
        Found(p.text, position + 1);
      }
    }
  }

 private:
  struct Pattern {
    std::string_view text;
    size_t matched = 0;
  };

  void Found(std::string_view text, int64_t after) {
    int64_t start = after - static_cast<int64_t>(text.size());
    if (text == "</html>") {
      if (header.end_html < 0) header.end_html = after;
    } else if (text == "<!--startfragment-->") {
      if (header.start_fragment < 0) header.start_fragment = after;
    } else if (text == "<!--endfragment-->") {
      if (header.end_fragment < 0) header.end_fragment = start;
    } else if (text == "<body") {
      waiting_for_body_end_ = true;
    } else if (text == "</body") {
      if (header.body_end < 0) header.body_end = start;
    }
  }

  Pattern patterns_[5] = {{"</html>"}, {"<!--startfragment-->"}, {"<!--endfragment-->"},
                          {"<body"}, {"</body"}};
  bool waiting_for_body_end_ = false;
};

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The decimal number at the start of `text`; false when there is none or
// it is too long to be an offset.
bool ReadOffset(std::string_view text, int64_t& value) {
  value = 0;
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    if (digits == 10) return false;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  return digits > 0;
}

bool IsHeaderLine(std::string_view line) {
  static constexpr std::string_view kKeys[] = {
      "Version:", "StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:",
      "StartSelection:", "EndSelection:", "SourceURL:"};
  for (std::string_view key : kKeys) {
    if (line.substr(0, key.size()) == key) return true;
  }
  return false;
}

std::string HeaderLines(int64_t start_html) {
  char lines[96];
  std::snprintf(lines, sizeof lines,
                "StartHTML:%08lld\nEndHTML:%08d\nStartFragment:%08d\nEndFragment:%08d\n",
                static_cast<long long>(start_html), 0, 0, 0);
  return lines;
}

// Checks a clipboard job's header at the head of the input, writes the new
// one through `writer` and moves the input to the HTML. Returns the HTML's
// offset in the input, or -1 when the header is missing or wrong.
int32_t CheckHtmlClipboardHeader(HtmlWriter& writer) {
  TextInput& in = g_text_input;
  RefillInput();
  std::string_view data(reinterpret_cast<const char*>(in.cursor), static_cast<size_t>(in.end - in.cursor));
  data = data.substr(0, data.find('\0'));
  if (data.substr(0, 8) != "Version:") return -1;
  // The header's lines, up to the first that is none of its own.
  std::vector<std::string_view> lines;
  size_t at = 0;
  size_t header_end = 0;
  for (;;) {
    size_t end = data.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    std::string_view line = data.substr(at, end - at);
    if (!IsHeaderLine(line)) break;
    lines.push_back(line);
    at = end;
    while (at < data.size() && (data[at] == '\r' || data[at] == '\n') && at - end < 2) ++at;
    header_end = at;
  }
  if (lines.size() < 2 || lines[1].substr(0, 10) != "StartHTML:") return -1;
  int64_t start = 0;
  if (!ReadOffset(lines[1].substr(10), start)) return -1;
  Stream* input = in.input_stream.get();
  int64_t size = input != nullptr ? input->GetSize() : 0;
  // The HTML starts after the header and inside the data.
  if (start < static_cast<int64_t>(header_end) || start > size) return -1;

  header = ClipboardHeader();
  header.on = true;
  header.version_length = static_cast<int64_t>(lines[0].size());
  std::string source_url;
  for (std::string_view line : lines) {
    if (line.substr(0, 10) == "SourceURL:") {
      source_url = std::string(line) + "\n";
      break;
    }
  }
  header.start_html = header.version_length + 81 + static_cast<int64_t>(source_url.size());
  header.text = std::string(lines[0]) + "\n" + HeaderLines(header.start_html) + source_url;
  writer.PutString(header.text);

  // The input moves to the HTML.
  if (start <= static_cast<int64_t>(in.end - in.cursor)) {
    in.cursor += start;
  } else {
    input->Seek(static_cast<int32_t>(start));
    in.cursor = in.end = in.buffer_start;
  }
  return static_cast<int32_t>(start);
}

}  // namespace

std::optional<std::string> HeaderOffsetField(int64_t offset) {
  if (offset < 0 || offset > kLargestOffset) return std::nullopt;
  char field[16];
  std::snprintf(field, sizeof field, ":%08lld", static_cast<long long>(offset));
  return std::string(field);
}

namespace {

MarkupKindSet QuoteKinds() {
  MarkupKindSet kinds;
  kinds.set(kHtmlQuoteItem);
  kinds.set(kHtmlQuoteApartItem);
  return kinds;
}

// Takes the quotation mark of `items` that stands at one end of a word:
// the (n+1)-th mark of the list, or its last when it has fewer; nullptr
// when it has none.
MarkupItem* TakeQuotationMark(MarkupItem*& items, int n) {
  MarkupItem** found = nullptr;
  int seen = 0;
  for (MarkupItem** at = &items; *at != nullptr; at = &(*at)->next) {
    if ((*at)->kind != kHtmlQuoteItem && (*at)->kind != kHtmlQuoteApartItem) continue;
    found = at;
    if (seen++ == n) break;
  }
  if (found == nullptr) return nullptr;
  MarkupItem* mark = *found;
  *found = mark->next;
  mark->next = nullptr;
  return mark;
}

bool HasApartQuotationMark(const MarkupItem* items) {
  for (const MarkupItem* i = items; i != nullptr; i = i->next) {
    if (i->kind == kHtmlQuoteApartItem) return true;
  }
  return false;
}

std::string_view ItemData(const MarkupItem& item) {
  return std::string_view(reinterpret_cast<const char*>(item.data.data()), item.data.size());
}

}  // namespace

void HeldOutputStream::TakeStatus() {
  status_ = output_->status();
  error_code_ = output_->error_code();
}

void HeldOutputStream::Release() {
  if (!holding_) return;
  holding_ = false;
  if (!held_.empty()) output_->Write(held_.data(), static_cast<int32_t>(held_.size()));
  std::string().swap(held_);
  TakeStatus();
}

void HeldOutputStream::Discard() {
  if (!holding_) return;
  holding_ = false;
  std::string().swap(held_);
}

void HeldOutputStream::Flush() {
  if (holding_) return;
  output_->Flush();
  TakeStatus();
}

int32_t HeldOutputStream::GetPos() {
  return holding_ ? static_cast<int32_t>(held_.size()) : output_->GetPos();
}

int32_t HeldOutputStream::GetSize() {
  return holding_ ? static_cast<int32_t>(held_.size()) : output_->GetSize();
}

void HeldOutputStream::Seek(int32_t position) {
  Release();
  output_->Seek(position);
  TakeStatus();
}

void HeldOutputStream::Truncate() {
  Release();
  output_->Truncate();
  TakeStatus();
}

void HeldOutputStream::Write(const void* buffer, int32_t count) {
  CheckRange(count >= 0);
  if (holding_) {
    held_.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return;
  }
  output_->Write(buffer, count);
  TakeStatus();
}

HtmlWriter::HtmlWriter(Stream* output) : TextWriter(output, QuoteKinds()) {}

HtmlWriter::HtmlWriter(std::unique_ptr<HeldOutputStream> held)
    : TextWriter(held.get(), QuoteKinds()), held_(std::move(held)) {}

HtmlWriter::~HtmlWriter() { FreeItems(held_closes_); }

void HtmlWriter::WriteHeldCloses() {
  open_run_ = false;
  PutItems(std::exchange(held_closes_, nullptr));
}

void HtmlWriter::AcceptPage() {
  judged_ = true;
  if (held_ != nullptr) held_->Release();
}

void HtmlWriter::WriteWordText(std::string_view text) {
  std::string out;
  char32_t high = 0;  // a high surrogate waiting for its partner
  auto emit = [&](char32_t c) {
    if (high != 0) {
      if (c >= 0xDC00 && c <= 0xDFFF) {
        c = 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00);
        high = 0;
      } else {
        AppendUtf8(out, kReplacementChar);
        high = 0;
      }
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
      high = c;
      return;
    }
    switch (c) {
      case '&': out += "&amp;"; return;
      case '<': out += "&lt;"; return;
      case '>': out += "&gt;"; return;
      case '"':
        if (attribute_quote_ == '"') {
          out += "&quot;";
          return;
        }
        break;
      case '\'':
        if (attribute_quote_ == '\'') {
          out += "&#39;";
          return;
        }
        break;
      case 0:
        // A zero would end the document.
        c = kReplacementChar;
        break;
      default:
        break;
    }
    AppendUtf8(out, c);
  };
  size_t i = 0;
  while (i < text.size()) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == kEscapeChar && text.size() - i >= 5) {
      int d[4];
      bool hex = true;
      for (int k = 0; k < 4; ++k) {
        d[k] = HexValue(static_cast<uint8_t>(text[i + 1 + k]));
        hex = hex && d[k] >= 0;
      }
      if (hex) {
        emit(static_cast<char32_t>((d[0] << 12) | (d[1] << 8) | (d[2] << 4) | d[3]));
        i += 5;
        continue;
      }
    }
    emit(Cp1251ToUnicode(c));
    ++i;
  }
  if (high != 0) AppendUtf8(out, kReplacementChar);
  PutString(out);
}

namespace {

// Whether an item (its kind byte and data) is a non-breaking space: the
// character in UTF-8 or a reference to it.
bool IsNonBreakingSpace(uint8_t kind, std::string_view data) {
  if (kind == 0xC2) return data == "\xA0";
  if (kind != '&') return false;
  std::string name(data);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "nbsp;" || name == "#160;" || name == "#xa0;";
}

// The upper-case name of the opening tag an item holds ("<a href=..>" or,
// after white space, " <a ...>").
std::string OpeningTagName(uint8_t kind, std::string_view data) {
  if (kind == ' ' && !data.empty() && data[0] == '<') data.remove_prefix(1);
  std::string name;
  for (char c : data) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/' || name.size() >= 16) break;
    name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return name;
}

}  // namespace

void HtmlWriter::PutWord(std::string_view word, MarkupItem* items, uint16_t flags) {
  if (words_written_ < INT32_MAX) ++words_written_;
  if ((flags & kWordUntranslated) && words_untranslated_ < INT32_MAX) ++words_untranslated_;
  if (closed_) {
    FreeItems(items);
    return;
  }
  if (flags & kWordOpensGroup) {
    in_group_ = true;
    PutString("<variants:");
  } else if (in_group_ && (flags & kWordInGroup)) {
    PutString("|");
  } else if (!word.empty()) {
    uint8_t first = static_cast<uint8_t>(word[0]);
    bool blank;
    if (word == "'" && HasApartQuotationMark(items)) {
      blank = !glue_;  // a mark standing alone between blanks
    } else if (word.size() == 1 && IsClosingMarkupChar(first)) {
      blank = false;
    } else if (first == '-') {
      blank = word.size() == 1 && !glue_;
    } else {
      blank = !glue_;
    }
    if (blank && !spaced_ && !run_start_) PutString(" ");
  }
  if (!word.empty()) {
    run_start_ = false;
    glue_ = word.size() == 1 && IsOpeningMarkupChar(static_cast<uint8_t>(word[0]));
    spaced_ = false;
  }
  // The quotation marks of the page where the word carries an apostrophe
  // for them; the alternatives of a group are written without them.
  MarkupItem* opening = nullptr;
  MarkupItem* closing = nullptr;
  if (!in_group_ || (flags & kWordOpensGroup)) {
    if (!word.empty() && word.front() == '\'') opening = TakeQuotationMark(items, word.size() == 1 ? 1 : 0);
    if (word.size() > 1 && word.back() == '\'') closing = TakeQuotationMark(items, 1);
  }
  if (opening != nullptr) {
    PutQuotationMark(ItemData(*opening));
    word.remove_prefix(1);
    FreeItems(opening);
  }
  if (closing != nullptr) word.remove_suffix(1);
  WriteWordText(word);
  if (closing != nullptr) {
    PutQuotationMark(ItemData(*closing));
    FreeItems(closing);
  }
  if (!word.empty() && !in_group_) {
    open_run_ = false;
    MarkupItem* held = std::exchange(held_closes_, nullptr);
    PutItems(held);
  }
  if (flags & kWordClosesGroup) {
    PutString(">");
    in_group_ = false;
  }
  PutItems(items);
}

namespace {

// Whether the list holds nothing but closing tags of inline elements other
// than links, and at least one.
bool OnlyClosesRun(const MarkupItem* items) {
  if (items == nullptr) return false;
  for (const MarkupItem* item = items; item != nullptr; item = item->next) {
    std::string_view data = ItemData(*item);
    if (item->kind != '<' || data.size() < 2 || data[0] != '/' || data.back() != '>') return false;
    // An empty link is an anchor the page means to be empty.
    std::string name = OpeningTagName('<', data.substr(1));
    if (name == "A" || !IsInlineHtmlTag(name)) return false;
  }
  return true;
}

}  // namespace

void HtmlWriter::PutQuotationMark(std::string_view mark) {
  // Inside an attribute value the value's own quotation mark would end it.
  PutString(mark == "\"" && attribute_quote_ == '"' ? std::string_view("&quot;") : mark);
}

void HtmlWriter::PutItems(MarkupItem* items) {
  if (open_run_ && held_closes_ == nullptr && OnlyClosesRun(items)) {
    // The element's words were written as nothing (merged into the
    // translation of a neighbour): it closes after the next word written,
    // which it covers instead of nothing.
    held_closes_ = items;
    return;
  }
  if (items != nullptr && held_closes_ != nullptr) {
    MarkupItem* held = std::exchange(held_closes_, nullptr);
    AppendItem(held, items);
    items = held;
  }
  open_run_ = false;
  MarkupItem* item = items;
  while (item != nullptr) {
    MarkupItem* next = item->next;
    if (!closed_) {
      int64_t start = OutputPosition();
      std::string_view data(reinterpret_cast<const char*>(item->data.data()), item->data.size());
      switch (item->kind) {
        case kHtmlAttributeOpenDouble:
        case kHtmlAttributeOpenSingle:
          PutString(data);
          spaced_ = false;
          attribute_quote_ = item->kind == kHtmlAttributeOpenDouble ? '"' : '\'';
          glue_ = true;
          break;
        case kHtmlAttributeClose:
          PutString(data);
          spaced_ = false;
          attribute_quote_ = 0;
          // The text after the tag is a sentence of its own, and the page's
          // white space before it is written as it stood.
          glue_ = true;
          break;
        case kJoinNextItem:
          glue_ = true;  // the word was cut at the token limit
          break;
        case kHtmlQuoteItem:
        case kHtmlQuoteApartItem:
          // A mark whose word no longer carries its apostrophe stays where
          // it is.
          run_start_ = false;
          PutQuotationMark(data);
          spaced_ = false;
          break;
        default: {
          run_start_ = false;
          PutBytes(&item->kind, 1);
          PutString(data);
          // The word after an opening tag takes no blank when white space
          // stands before the tag; after anything else, when white space
          // was written last.
          uint8_t last = data.empty() ? item->kind : static_cast<uint8_t>(data.back());
          bool opening_tag = last == '>' && ((item->kind == '<' && (data.empty() || data[0] != '/')) ||
                                             (item->kind == ' ' && data.size() >= 2 && data[0] == '<' &&
                                              data[1] != '/'));
          bool tag = last == '>' && (item->kind == '<' || (item->kind == ' ' && !data.empty() && data[0] == '<'));
          std::string tag_name;
          if (tag) {
            std::string_view inner = data;
            if (item->kind == ' ') inner.remove_prefix(1);
            if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
            tag_name = OpeningTagName('<', inner);
          }
          if (!tag_name.empty() && std::isalpha(static_cast<unsigned char>(tag_name[0])) &&
              !IsInlineHtmlTag(tag_name)) {
            // A tag that ends the sentence (a paragraph, a cell, a line
            // break): the white space after it, if any, is the page's own
            // and is written as it stood.
            glue_ = true;
          }
          if (opening_tag) {
            spaced_ = spaced_ || item->kind == ' ';
            // No blank right inside a link, an emphasis or a code run: the
            // blank before it, if any, stands before the tag.
            run_start_ = IsInlineHtmlTag(OpeningTagName(item->kind, data));
            open_run_ = run_start_;
          } else if (IsNonBreakingSpace(item->kind, data)) {
            spaced_ = true;  // it parts the words as a blank would
          } else {
            spaced_ = last == ' ' || last == '\t' || last == '\n' || last == '\r';
          }
          if (header.on) {
            std::string text(1, static_cast<char>(item->kind));
            text.append(data.substr(0, 24));
            NoteMarkers(text, start);
          }
          break;
        }
      }
    }
    HtmlItemWritten(item);
    item->next = nullptr;
    FreeItems(item);
    item = next;
  }
}

TextWriter::ItemSide HtmlWriter::SideOf(const MarkupItem& item) const {
  std::string_view data = ItemData(item);
  if (item.kind == ' ' && !data.empty() && data[0] == '<') data.remove_prefix(1);
  else if (item.kind != '<') return ItemSide::kNeither;
  if (data.empty() || data.back() != '>') return ItemSide::kNeither;
  const bool end_tag = data[0] == '/';
  if (end_tag) data.remove_prefix(1);
  if (!IsInlineHtmlTag(OpeningTagName('<', data))) return ItemSide::kNeither;
  return end_tag ? ItemSide::kCloses : ItemSide::kOpens;
}

void HtmlWriter::PutSpace(uint8_t c) {
  if (closed_) return;
  if (held_closes_ != nullptr) WriteHeldCloses();
  PutBytes(&c, 1);
  spaced_ = true;
}

void HtmlWriter::NoteMarkers(std::string_view text, int64_t start) {
  int64_t after = OutputPosition();
  if (StartsWithNoCase(text, "</html>")) {
    if (header.end_html < 0) header.end_html = after;
  } else if (StartsWithNoCase(text, "<!--StartFragment-->")) {
    if (header.start_fragment < 0) header.start_fragment = after;
  } else if (StartsWithNoCase(text, "<!--EndFragment-->")) {
    if (header.end_fragment < 0) header.end_fragment = start;
  } else if (StartsWithNoCase(text, "<body") && IsTagNameEnd(text, 5)) {
    if (header.body_start < 0) header.body_start = after;
  } else if (StartsWithNoCase(text, "</body") && IsTagNameEnd(text, 6)) {
    if (header.body_end < 0) header.body_end = start;
  }
}

void HtmlWriter::LeaveUntranslated(Stream& input, int32_t page_start, bool file_job) {
  FlushWriter();
  closed_ = true;
  judged_ = true;
  if (held_ != nullptr) held_->Discard();  // the file has received nothing yet
  Stream* out = output();
  if (out == nullptr) return;
  out->Seek(0);
  MarkerScanner scanner;
  if (header.on) {
    out->Write(header.text.data(), static_cast<int32_t>(header.text.size()));
    header.end_html = header.start_fragment = header.end_fragment = -1;
    header.body_start = header.body_end = -1;
  }
  input.Seek(page_start);
  char piece[4096];
  bool ended = false;
  while (!ended && input.GetPos() < input.GetSize()) {
    int32_t n = std::min<int32_t>(static_cast<int32_t>(sizeof piece), input.GetSize() - input.GetPos());
    input.Read(piece, n);
    if (input.status() != kStreamOk) {
      SetTextIoState(kTextIoInputFailed);
      break;
    }
    for (int32_t i = 0; i < n; ++i) {
      if (piece[i] == '\0') {
        n = i;
        ended = true;
        break;
      }
    }
    if (header.on) {
      int64_t base = out->GetPos();
      for (int32_t i = 0; i < n; ++i) scanner.Feed(static_cast<uint8_t>(piece[i]), base + i);
    }
    out->Write(piece, n);
    if (out->status() != kStreamOk) {
      SetTextIoState(kTextIoOutputFailed);
      break;
    }
  }
  // A file keeps nothing of what was written before.
  if (file_job) out->Truncate();
}

int16_t SetupHtml(int mode, Stream* input, Stream* output) {
  if (!SetUpInputBuffer(0)) return 3;
  std::unique_ptr<HtmlWriter> owned;
  try {
    // A file's output waits until the page is judged, so that the file
    // only grows.
    if (mode == kFileJob && output != nullptr) {
      owned = std::make_unique<HtmlWriter>(std::make_unique<HeldOutputStream>(output));
    } else {
      owned = std::make_unique<HtmlWriter>(output);
    }
  } catch (const std::bad_alloc&) {
    ReleaseInputBuffer();
    return 3;
  }
  HtmlWriter* writer = owned.get();
  InstallJobWriter(std::move(owned));

  FormatHooks& hooks = g_format_hooks;
  hooks.token_source_hook = ScanHtml;
  hooks.next_char_hook = ScanHtml;
  hooks.end_of_input_hook = HtmlEndOfInput;
  hooks.finish_hook = FinishHtml;
  hooks.input_pos_hook = InputPosition;
  hooks.word_filter_hook = AlwaysTrue;
  hooks.input_item_hook = [](MarkupItem*& head) { head = nullptr; };
  hooks.output_item_hook = IgnoreItems;
  int64_t size = input != nullptr ? input->GetSize() : 0;
  hooks.input_size = size > 0 ? size : 1;
  g_text_input.position_offset = 0;
  g_text_input.pushed_back_char = kItemPendingChar;
  ClearPendingItem();

  header = ClipboardHeader();
  int32_t page_start = 0;
  if (mode == kClipboardJob) {
    page_start = CheckHtmlClipboardHeader(*writer);
    if (page_start < 0) {
      header = ClipboardHeader();
      DestroyJobWriter(true);
      ReleaseInputBuffer();
      return 7;
    }
  }
  StartHtmlReader(page_start, mode == kClipboardJob ? kPageUtf8 : 0, mode == kFileJob);

  static constexpr char kWordEnd[] = "\x00\x09\x0A\x0D\x1A !(),./:;<>?[\\]|";
  static constexpr char kPhraseEnd[] = "\x00\x1A!(),./:;<>?[\\]|";
  static constexpr char kSentenceEnd[] = "\x00\x1A!.:;?|";
  hooks.word_end_chars = MakeCharSet(std::string_view(kWordEnd, sizeof(kWordEnd) - 1));
  hooks.phrase_end_chars = MakeCharSet(std::string_view(kPhraseEnd, sizeof(kPhraseEnd) - 1));
  hooks.sentence_end_chars = MakeCharSet(std::string_view(kSentenceEnd, sizeof(kSentenceEnd) - 1));
  hooks.spacing_chars.reset();  // the writer spaces the words itself
  return 0;
}

void FinishHtml(bool failed, Stream* output) {
  if (auto* writer = dynamic_cast<HtmlWriter*>(JobWriter()); writer != nullptr && !failed) {
    writer->WriteHeldCloses();
    writer->FlushWriter();
  }
  if (!failed) JudgeHtmlPage(true);
  ReleaseHtmlReader();
  if (failed || !header.on || output == nullptr) {
    header = ClipboardHeader();
    return;
  }
  int64_t end = output->GetPos();
  int64_t end_html = header.end_html >= 0 ? header.end_html : end;
  int64_t start_fragment = header.start_fragment >= 0 ? header.start_fragment
                           : header.body_start >= 0   ? header.body_start
                                                      : header.start_html;
  int64_t end_fragment = header.end_fragment >= 0 ? header.end_fragment
                         : header.body_end >= 0   ? header.body_end
                                                  : end_html;
  const int64_t v = header.version_length;
  const std::pair<int64_t, int64_t> fields[] = {{v + 10, header.start_html},
                                                {v + 27, end_html},
                                                {v + 50, start_fragment},
                                                {v + 71, end_fragment}};
  header = ClipboardHeader();
  std::string texts[4];
  for (int i = 0; i < 4; ++i) {
    std::optional<std::string> field = HeaderOffsetField(fields[i].second);
    if (!field) {
      // The header cannot tell where the HTML lies: nothing is published.
      output->SetError(kStreamWriteError, 0);
      return;
    }
    texts[i] = *field;
  }
  for (int i = 0; i < 4; ++i) {
    output->Seek(static_cast<int32_t>(fields[i].first));
    output->Write(texts[i].data(), static_cast<int32_t>(texts[i].size()));
  }
  output->Seek(static_cast<int32_t>(end));
}

namespace {

int16_t SetupHtmlDocument(int mode, Stream* input, Stream* output, int32_t /*options*/,
                          bool /*suppress_output*/) {
  return SetupHtml(mode, input, output);
}

}  // namespace

const DocumentFormat kHtmlFormat = {.document_type = kDocumentHtml,
                                    .setup = SetupHtmlDocument};

}  // namespace vesk
