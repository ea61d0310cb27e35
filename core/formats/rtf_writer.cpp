#include "core/formats/rtf_writer.h"

#include <cctype>
#include <memory>
#include <new>

#include "core/formats/cyrillic_font_table.h"
#include "core/formats/rtf_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/context.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/translation_job.h"

namespace vesk {

RtfMarks g_rtf_marks;

namespace {

constexpr uint8_t kEscapeChar = 0x7F;
// Out-of-line destinations of one sentence translated in place; the rest
// are copied as they were read.
constexpr size_t kMaxSidePositions = 10;

const char kHexLower[] = "0123456789abcdef";

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The unit a carried character at `text[i]` spells (0x7F and four hex
// digits), or -1.
int32_t CarriedUnitAt(std::string_view text, size_t i) {
  if (static_cast<uint8_t>(text[i]) != kEscapeChar || text.size() - i < 5) return -1;
  int32_t unit = 0;
  for (size_t k = 1; k <= 4; ++k) {
    int d = HexValue(static_cast<uint8_t>(text[i + k]));
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

// "\u" takes a signed 16-bit value: characters above 32767 are written as
// their value less 65536.
std::string UnicodeWord(uint32_t unit) {
  int32_t n = static_cast<int32_t>(unit & 0xFFFF);
  if (n > 32767) n -= 65536;
  return "\\u" + std::to_string(n);
}

std::string HexEscape(uint8_t byte) {
  std::string s = "\\'";
  s.push_back(kHexLower[byte >> 4]);
  s.push_back(kHexLower[byte & 0xF]);
  return s;
}

std::string_view ItemText(const MarkupItem* item) {
  return std::string_view(reinterpret_cast<const char*>(item->data.data()), item->data.size());
}

bool HasItemOfKind(uint8_t kind, const MarkupItem* list) {
  for (const MarkupItem* item = list; item != nullptr; item = item->next) {
    if (item->kind == kind) return true;
  }
  return false;
}

// Whether a control word's text needs a blank before what follows: a word
// that ends in a letter or digit, without its own delimiter.
bool NeedsDelimiter(std::string_view text) {
  if (text.empty()) return false;
  uint8_t first = static_cast<uint8_t>(text.front());
  uint8_t last = static_cast<uint8_t>(text.back());
  bool word = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  bool open = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9');
  return word && open;
}

// The letters that name a control word's text ("line " gives "line").
std::string_view ControlWordOf(std::string_view text) {
  if (!text.empty() && text[0] == '~') return text.substr(0, 1);
  size_t n = 0;
  while (n < text.size() && std::isalpha(static_cast<uint8_t>(text[n]))) ++n;
  return text.substr(0, n);
}

}  // namespace

void ConfigureRtfMarks(int32_t options, uint8_t direction) {
  RtfMarks marks;
  switch (options & 0xF) {
    case 1:
      marks.opening = "*{\\v ";
      marks.closing = "}";
      break;
    case 2:
      marks.opening = "{\\field{\\fldinst  MACROBUTTON TrVar{\\v ";
      marks.closing = "} *}}";
      marks.field = true;
      break;
    case 3:
      marks.opening = "*{\\v ";
      marks.closing = "}";
      marks.field = true;
      break;
    default:
      break;
  }
  if (((options >> 4) & 0xF) == 0) {
    std::string id = direction == 0 ? "1033" : "1049";
    marks.untranslated_prefix = "{\\lang" + id + "\\langnp" + id + " ";
    marks.untranslated_suffix = "}";
  }
  switch ((options >> 8) & 0xF) {
    case 1: marks.untranslated_prefix += "{\\uld "; marks.untranslated_suffix += "}"; break;
    case 2: marks.untranslated_prefix += "{\\strike "; marks.untranslated_suffix += "}"; break;
    case 3: marks.untranslated_prefix += "{\\i "; marks.untranslated_suffix += "}"; break;
    default: break;
  }
  marks.raw_output = (options & 0x1000) != 0;
  g_rtf_marks = marks;
}

RtfWriter::RtfWriter(Stream* output, Stream* extra, const MarkupKindSet& kinds)
    : TextWriter(output, kinds), extra_(extra) {}

void RtfWriter::Emit(std::string_view bytes) {
  if (bytes.empty()) return;
  if (diverting_ && extra_ != nullptr) {
    extra_->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return;
  }
  PutBytes(bytes.data(), bytes.size());
}

void RtfWriter::PutRaw(std::string_view bytes) { Emit(bytes); }

uint8_t RtfWriter::ItemByteOfKind(uint8_t kind, const MarkupItem* list) const {
  for (const MarkupItem* item = list; item != nullptr; item = item->next) {
    if (item->kind == kind) return item->data.empty() ? 0 : item->data[0];
  }
  return 0;
}

void RtfWriter::PutTextChar(uint8_t ch) {
  if (ch == '\\' || ch == '{' || ch == '}') {
    char escaped[2] = {'\\', static_cast<char>(ch)};
    Emit(std::string_view(escaped, 2));
  } else if (ch >= 0x80 && !(g_rtf_marks.raw_output && raw_allowed_)) {
    Emit(HexEscape(ch));
  } else {
    char c = static_cast<char>(ch);
    Emit(std::string_view(&c, 1));
  }
}

void RtfWriter::PutUnicodeChar(uint32_t unit) {
  // Carried ASCII (a doubled hyphen) is written as itself.
  if (unit >= 0x20 && unit < 0x7F) {
    PutTextChar(static_cast<uint8_t>(unit));
    return;
  }
  Emit("{\\uc1" + UnicodeWord(unit) + " ?}");
}

void RtfWriter::WriteWordText(std::string_view text, bool marked) {
  // Carried ASCII (an address, a path) is written as itself; only other
  // characters make the word wide.
  bool wide = false;
  for (size_t i = 0; i < text.size() && !wide; ++i) {
    int32_t unit = CarriedUnitAt(text, i);
    if (unit >= 0) {
      wide = unit < 0x20 || unit >= 0x7F;
      i += 4;
    } else {
      wide = static_cast<uint8_t>(text[i]) >= 0x80;
    }
  }
  if (marked && wide) {
    // A marked word names its characters by "\u", cp1251 bytes as fallback.
    Emit("{\\uc1 ");
    for (size_t i = 0; i < text.size(); ++i) {
      uint8_t c = static_cast<uint8_t>(text[i]);
      int32_t unit = CarriedUnitAt(text, i);
      if (unit >= 0) {
        Emit(UnicodeWord(static_cast<uint32_t>(unit)) + " ?");
        i += 4;
      } else if (c >= 0x80) {
        Emit(UnicodeWord(Cp1251ToUnicode(c)) + " " + HexEscape(c));
      } else {
        PutTextChar(c);
      }
    }
    Emit("}");
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    int32_t unit = CarriedUnitAt(text, i);
    if (unit >= 0) {
      PutUnicodeChar(static_cast<uint32_t>(unit));
      i += 4;
      continue;
    }
    PutTextChar(static_cast<uint8_t>(text[i]));
  }
}

void RtfWriter::WriteQuote(uint8_t code) {
  switch (code) {
    case 1: Emit("\\lquote "); break;
    case 2: Emit("\\ldblquote "); break;
    case 3: Emit("\\rquote "); break;
    case 4: Emit("\\rdblquote "); break;
    default: Emit(HexEscape(code)); break;
  }
}

void RtfWriter::WriteDash(const MarkupItem* items) {
  uint8_t code = ItemByteOfKind(kRtfDashItem, items);
  switch (code) {
    case 'm': Emit("\\emdash "); break;
    case 'n': Emit("\\endash "); break;
    case 0x96:
    case 0x97:
      PutTextChar(code);
      break;
    default:
      Emit("-");  // a hyphen read as such
      break;
  }
}

void RtfWriter::PutWord(std::string_view word, MarkupItem* items, uint16_t flags) {
  const RtfMarks& marks = g_rtf_marks;
  if ((flags & (kWordOpensGroup | kWordInGroup)) == kWordInGroup && !in_group_) {
    quote_pair_[0] = 0;
    quote_pair_[1] = 0;
  }
  bool write = true;
  if (flags & kWordOpensGroup) {
    in_group_ = true;
    Emit(marks.opening);
    if (!marks.field) {
      alternative_count_ = 1;
      write = false;
    } else {
      alternative_count_ = 0;
    }
  } else if (in_group_ && (flags & kWordInGroup)) {
    if (alternative_count_ != 1) Emit("|");
    if (!marks.field) ++alternative_count_;
  } else if (in_group_ && alternative_count_ == 1) {
    write = false;
  } else {
    // A quotation mark standing alone between blanks (" Yes ") is written
    // apart from the words around it.
    bool apart = word == "'" && HasItemOfKind(kRtfApartQuoteItem, items);
    bool closing = !apart && word.size() == 1 && IsClosingMarkupChar(static_cast<uint8_t>(word[0]));
    bool hyphen_led = word.size() > 1 && word[0] == '-';
    if (!closing && !hyphen_led && !glue_ && !run_start_) Emit(" ");
  }
  run_start_ = false;

  bool marked = write && (flags & kWordUntranslated) != 0;
  if (write) {
    if (marked) Emit(marks.untranslated_prefix);
    glue_ = word.size() == 1 && IsOpeningMarkupChar(static_cast<uint8_t>(word[0]));
    std::string text(word);
    if (!in_group_ || (flags & kWordOpensGroup)) {
      if (!text.empty() && text.front() == '\'') quote_pair_[0] = ItemByteOfKind(kRtfOpenQuoteItem, items);
      if (!text.empty() && text.back() == '\'') quote_pair_[1] = ItemByteOfKind(kRtfQuoteItem, items);
    }
    uint8_t closing_quote = 0;
    if (quote_pair_[0] != 0 && !text.empty() && text.front() == '\'') {
      text.erase(0, 1);
      WriteQuote(quote_pair_[0]);
    }
    if (quote_pair_[1] != 0 && !text.empty() && text.back() == '\'') {
      text.pop_back();
      closing_quote = quote_pair_[1];
    }
    if (text == "-") {
      WriteDash(items);
    } else {
      WriteWordText(text, marked);
    }
    if (closing_quote != 0) WriteQuote(closing_quote);
    if (marked) Emit(marks.untranslated_suffix);
    if (!word.empty()) {
      open_run_ = false;
      WriteHeldCloses();
    }
  }
  if ((flags & kWordClosesGroup) && in_group_) {
    Emit(marks.closing);
    in_group_ = false;
    alternative_count_ = 0;
  }
  if (items != nullptr) PutItems(items);
}

TextWriter::ItemSide RtfWriter::SideOf(const MarkupItem& item) const {
  if (item.kind == kRtfOpenBraceItem) return ItemSide::kOpens;
  return item.kind == kRtfCloseBraceItem ? ItemSide::kCloses : ItemSide::kNeither;
}

void RtfWriter::WriteHeldCloses() {
  for (; held_closes_ > 0; --held_closes_) Emit("}");
}

// Whether the list holds nothing but group ends and blanks, and at least
// one group end.
bool OnlyClosesRun(const MarkupItem* items) {
  bool close = false;
  for (const MarkupItem* item = items; item != nullptr; item = item->next) {
    if (item->kind == kRtfCloseBraceItem) {
      close = true;
    } else if (item->kind != kRtfRawItem || ItemText(item).find_first_not_of(' ') != std::string_view::npos) {
      return false;
    }
  }
  return close;
}

void RtfWriter::PutItems(MarkupItem* items) {
  if (open_run_ && held_closes_ == 0 && OnlyClosesRun(items)) {
    // The run's words were written as nothing (merged into the translation
    // of a neighbour): it closes after the next word written, which it
    // covers instead of nothing. Its blank stood before the run.
    for (MarkupItem* item = items; item != nullptr;) {
      MarkupItem* next = item->next;
      if (item->kind == kRtfCloseBraceItem) ++held_closes_;
      item->next = nullptr;
      FreeItems(item);
      item = next;
    }
    return;
  }
  if (items != nullptr) WriteHeldCloses();
  bool need_blank = false;
  MarkupItem* item = items;
  while (item != nullptr) {
    MarkupItem* next = item->next;
    std::string_view text = ItemText(item);
    switch (item->kind) {
      case kRtfSideItem:
        Emit("\\");
        Emit(text);
        need_blank = NeedsDelimiter(text);
        if (!RtfInSideText() && extra_ != nullptr) {
          if (!diverting_) {
            // The rest of the sentence waits in the extra stream until the
            // destination is translated.
            if (need_blank) Emit(" ");
            need_blank = false;
            extra_->Truncate();
            positions_.clear();
            diverting_ = true;
            RtfScheduleSideText();
          } else {
            if (need_blank) Emit(" ");
            need_blank = false;
            int64_t at = extra_->GetPos();
            if (positions_.size() < kMaxSidePositions) {
              positions_.push_back(at);
            } else {
              positions_.back() = at;
            }
          }
        }
        break;
      case kRtfBreakItem:
        open_run_ = false;
        Emit("\\");
        Emit(text);
        need_blank = NeedsDelimiter(text);
        glue_ = true;
        break;
      case kRtfControlItem:
        Emit("\\");
        Emit(text);
        need_blank = NeedsDelimiter(text);
        // A line break or a typographic space stands between the words:
        // no blank beside it.
        if (IsRtfSpaceWord(ControlWordOf(text))) glue_ = true;
        break;
      case kRtfOpenBraceItem:
        // The blank the document had before the group stands before it.
        if (text == " " && !glue_ && !run_start_) {
          Emit(" {");
        } else {
          Emit("{");
        }
        run_start_ = true;
        open_run_ = true;
        need_blank = false;
        break;
      case kRtfCloseBraceItem:
        // The blank the run ended with stands before its brace.
        Emit(text == " " && !glue_ && !run_start_ ? " }" : "}");
        run_start_ = false;
        open_run_ = false;
        need_blank = false;
        break;
      case kRtfRawItem:
        // A blank or a letter right after a control word would be read as
        // its delimiter or its part: the word gets its own delimiter.
        if (need_blank && !text.empty() && (text[0] == ' ' || std::isalnum(static_cast<uint8_t>(text[0])))) {
          Emit(" ");
        }
        Emit(text);
        // Text carried as it stood, or a whole group; after the document's
        // own blank the next word takes none.
        run_start_ = !text.empty() && text.find_first_not_of(' ') == std::string_view::npos;
        open_run_ = false;
        need_blank = false;
        break;
      case kJoinNextItem:
        glue_ = true;  // the word was cut at the token limit
        break;
      default:
        break;  // quotation marks and dashes: read by PutWord
    }
    item->next = nullptr;
    FreeItems(item);
    item = next;
  }
  if (need_blank) Emit(" ");
}

std::string RtfWriter::EndDiversion(std::vector<int64_t>& positions) {
  std::string text;
  diverting_ = false;
  positions = positions_;
  positions_.clear();
  if (extra_ == nullptr) return text;
  int32_t size = extra_->GetSize();
  auto* memory = static_cast<MemoryStream*>(extra_);
  if (size > 0 && memory->data() != nullptr) {
    text.assign(reinterpret_cast<const char*>(memory->data()), static_cast<size_t>(size));
  }
  extra_->Truncate();
  if (positions.size() == kMaxSidePositions) {
    positions.back() = static_cast<int64_t>(text.size());
  } else {
    positions.push_back(static_cast<int64_t>(text.size()));
  }
  return text;
}

int16_t SetupRtf(Stream* input, Stream* output, uint8_t direction, int32_t options, bool file_job) {
  StreamPtr<GrowingMemoryStream> extra = NewGrowingMemoryStream(5120);
  if (extra == nullptr || extra->status() != kStreamOk) return 4;
  if (!SetUpInputBuffer(1)) return 3;
  MarkupKindSet kinds;
  kinds.set(kRtfQuoteItem);
  kinds.set(kRtfOpenQuoteItem);
  kinds.set(kRtfDashItem);
  kinds.set(kRtfApartQuoteItem);
  std::unique_ptr<RtfWriter> writer;
  try {
    writer = std::make_unique<RtfWriter>(output, extra.get(), kinds);
  } catch (const std::bad_alloc&) {
    ReleaseInputBuffer();
    return 3;
  }
  g_text_input.extra_input_stream.reset(extra.release());
  InstallJobWriter(std::move(writer));
  ResetRtfReader(direction, file_job);

  FormatHooks& hooks = g_format_hooks;
  hooks.token_source_hook = ScanRtfToken;
  hooks.next_char_hook = ScanRtfToken;
  hooks.end_of_input_hook = ReadRtfHeader;
  hooks.finish_hook = FinishRtf;
  hooks.input_pos_hook = InputPosition;
  hooks.input_item_hook = RtfInputItemHook;
  hooks.output_item_hook = IgnoreItems;
  hooks.word_filter_hook = AlwaysTrue;
  int64_t size = input != nullptr ? input->GetSize() : 0;
  hooks.input_size = size > 0 ? size : 1;
  g_text_input.position_offset = 0;
  g_text_input.pushed_back_char = kItemPendingChar;
  ClearPendingItem();

  ConfigureRtfMarks(options, direction);
  static constexpr char kWordEnd[] = "\x00\x0D\x1A !(),./:;<>?[\\]|";
  static constexpr char kPhraseEnd[] = "\x00\x0D\x1A!(),./:;<>?[\\]|";
  static constexpr char kSentenceEnd[] = "\x00\x0D\x1A!.:;?|";
  hooks.word_end_chars = MakeCharSet(std::string_view(kWordEnd, sizeof(kWordEnd) - 1));
  hooks.phrase_end_chars = MakeCharSet(std::string_view(kPhraseEnd, sizeof(kPhraseEnd) - 1));
  hooks.sentence_end_chars = MakeCharSet(std::string_view(kSentenceEnd, sizeof(kSentenceEnd) - 1));
  hooks.spacing_chars.reset();  // the writer spaces the words itself
  return 0;
}

int16_t SetupRtfDocument(int mode, Stream* input, Stream* output, int32_t options, bool /*suppress_output*/) {
  EnsureFontTable();
  return SetupRtf(input, output, g_context.direction_flag, options, mode == kFileJob);
}

void FinishRtf(bool failed, Stream* output) {
  auto* writer = static_cast<RtfWriter*>(JobWriter());
  if (!failed && output != nullptr && writer != nullptr) {
    std::string tail(static_cast<size_t>(writer->TakeHeldCloses()), '}');
    if (writer->diverting()) {
      // A destination whose sentence never ended: copied as it was read.
      std::vector<int64_t> positions;
      tail += writer->EndDiversion(positions);
    }
    tail.append(static_cast<size_t>(RtfMissingBraces()), '}');
    if (!tail.empty()) output->Write(tail.data(), static_cast<int32_t>(tail.size()));
  }
  ReleaseRtfReader();
}

const DocumentFormat kRtfFormat = {.document_type = kDocumentRtf,
                                   .setup = SetupRtfDocument};

}  // namespace vesk
