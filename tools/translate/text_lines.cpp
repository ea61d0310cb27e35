#include "tools/translate/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace translate_tool {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Opens an alternatives group of the core's marks.
constexpr char16_t kGroupMark = u'\x03';

// The first line feed of `text` at or after `from`, or npos. A text is
// searched for its line ends several times over; four units are tested at
// once (a unit that is a line feed makes its lane zero after the
// exclusive or).
size_t FindLineFeed(std::u16string_view text, size_t from) {
  constexpr uint64_t kLineFeeds = 0x000A000A000A000Aull;
  constexpr uint64_t kLows = 0x0001000100010001ull;
  constexpr uint64_t kHighs = 0x8000800080008000ull;
  size_t i = from;
  for (; i + 4 <= text.size(); i += 4) {
    uint64_t units;
    std::memcpy(&units, text.data() + i, sizeof(units));
    const uint64_t x = units ^ kLineFeeds;
    if (((x - kLows) & ~x & kHighs) != 0) break;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == u'\n') return i;
  }
  return std::u16string_view::npos;
}

// A line of the text: its characters and its line end ("\r\n", "\n" or
// none for a last line without one).
struct Line {
  std::u16string_view content;
  std::u16string_view end;
  bool is_blank = false;  // only blanks (and carriage returns)
  bool blank() const { return is_blank; }
};

bool OnlyBlanks(std::u16string_view content) {
  return std::all_of(content.begin(), content.end(), [](char16_t c) { return IsBlank(c) || c == u'\r'; });
}

void SplitLinesInto(std::u16string_view text, std::vector<Line>* lines) {
  lines->clear();
  size_t at = 0;
  while (at < text.size()) {
    size_t lf = FindLineFeed(text, at);
    if (lf == std::u16string_view::npos) {
      std::u16string_view content = text.substr(at);
      lines->push_back({content, {}, OnlyBlanks(content)});
      break;
    }
    size_t content_end = lf > at && text[lf - 1] == u'\r' ? lf - 1 : lf;
    std::u16string_view content = text.substr(at, content_end - at);
    lines->push_back({content, text.substr(content_end, lf + 1 - content_end), OnlyBlanks(content)});
    at = lf + 1;
  }
}

std::vector<Line> SplitLines(std::u16string_view text) {
  std::vector<Line> lines;
  SplitLinesInto(text, &lines);
  return lines;
}

// The text as stretches of lines with text and runs of blank lines, in
// order.
struct Part {
  size_t start = 0;  // offset in the text
  std::u16string_view text;
  bool blank = false;
};

std::vector<Part> SplitParts(std::u16string_view text) {
  std::vector<Part> parts;
  size_t at = 0;
  for (const Line& line : SplitLines(text)) {
    size_t size = line.content.size() + line.end.size();
    bool blank = line.blank() && !line.end.empty();
    if (parts.empty() || parts.back().blank != blank) {
      parts.push_back({at, text.substr(at, size), blank});
    } else {
      parts.back().text = text.substr(parts.back().start, at + size - parts.back().start);
    }
    at += size;
  }
  return parts;
}

std::u16string_view TrimRight(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view LeadingBlanks(std::u16string_view s) {
  size_t n = 0;
  while (n < s.size() && IsBlank(s[n])) ++n;
  return s.substr(0, n);
}

std::u16string_view FirstWord(std::u16string_view s) {
  s.remove_prefix(LeadingBlanks(s).size());
  size_t n = 0;
  while (n < s.size() && !IsBlank(s[n])) ++n;
  return s.substr(0, n);
}

// Whether a word is cut at the end of `line` and goes on on `next`: a
// letter and a hyphen end the line, a small letter starts the next.
bool HyphenatedAcross(std::u16string_view line, std::u16string_view next) {
  line = TrimRight(line);
  if (line.size() < 2 || (line.back() != u'-' && line.back() != u'\u2010')) return false;
  char16_t before = line[line.size() - 2];
  bool letter = (before >= u'a' && before <= u'z') || (before >= u'A' && before <= u'Z') || before >= 0xC0;
  std::u16string_view word = FirstWord(next);
  if (!letter || word.empty()) return false;
  char16_t first = word[0];
  return (first >= u'a' && first <= u'z') || (first >= 0x430 && first <= 0x44F) || (first >= 0xDF && first <= 0xFF);
}

// `line` (without its line end) filled into lines of at most `width`
// columns, broken at blanks; lines after the first start with
// `indentation`. A word wider than the line stands on a line of its own.
std::u16string Fill(std::u16string_view line, size_t width, std::u16string_view indentation,
                    std::u16string_view line_end) {
  std::u16string out(LeadingBlanks(line));
  line.remove_prefix(out.size());
  size_t column = ColumnWidth(out);
  bool line_has_word = false;
  while (!line.empty()) {
    size_t gap = LeadingBlanks(line).size();
    std::u16string_view blanks = line.substr(0, gap);
    line.remove_prefix(gap);
    if (line.empty()) {
      out += blanks;  // blanks at the end stay
      break;
    }
    std::u16string_view word = FirstWord(line);
    line.remove_prefix(word.size());
    size_t word_width = ColumnWidth(word);
    if (line_has_word && column + ColumnWidth(blanks) + word_width > width) {
      out += line_end;
      out += indentation;
      column = ColumnWidth(indentation);
    } else {
      out += blanks;
      column += ColumnWidth(blanks);
    }
    out += word;
    column += word_width;
    line_has_word = true;
  }
  return out;
}

}  // namespace

size_t ColumnWidth(std::u16string_view text) {
  // Most texts hold no tab: their width is their units less the low halves
  // of surrogate pairs and the group marks, counted without a branch per
  // unit.
  size_t tabs = 0;
  size_t no_column = 0;
  for (char16_t c : text) {
    tabs += c == u'\t';
    no_column += (static_cast<char16_t>(c - 0xDC00) < 0x400) | (c == kGroupMark);
  }
  if (tabs == 0) return text.size() - no_column;
  size_t column = 0;
  for (char16_t c : text) {
    if (c == u'\t') {
      column = (column / 8 + 1) * 8;
    } else if ((c < 0xDC00 || c > 0xDFFF) && c != kGroupMark) {
      ++column;  // the low half of a surrogate pair adds nothing
    }
  }
  return column;
}

std::u16string_view AlternativesGroups::SetAside(std::u16string_view translation) {
  main_text_.clear();
  groups_.clear();
  size_t at = 0;
  while (at < translation.size()) {
    const size_t mark = translation.find(kGroupMark, at);
    if (mark == std::u16string_view::npos) {
      main_text_.append(translation.substr(at));
      break;
    }
    main_text_.append(translation.substr(at, mark + 1 - at));
    // The length unit after the mark is read by position, whatever it
    // holds; the group ends at the next U+0004 after it.
    size_t end = mark + 2 <= translation.size() ? translation.find(u'\x04', mark + 2)
                                                : std::u16string_view::npos;
    end = end == std::u16string_view::npos ? translation.size() : end + 1;
    groups_.emplace_back(translation.substr(mark + 1, end - mark - 1));
    at = end;
  }
  return main_text_;
}

void AlternativesGroups::PutBack(std::u16string* text) const {
  std::u16string out;
  out.reserve(text->size() + 16 * groups_.size());
  size_t group = 0;
  for (char16_t c : *text) {
    out.push_back(c);
    if (c == kGroupMark && group < groups_.size()) out.append(groups_[group++]);
  }
  text->swap(out);
}

const std::u16string& LineLayout::Prepare(std::u16string_view piece) {
  stretches_.clear();
  stretch_starts_.clear();
  changed_ = false;
  std::vector<Line> lines = SplitLines(piece);
  // The width of each line's text, asked once or twice of every line.
  std::vector<size_t> widths(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) widths[k] = ColumnWidth(TrimRight(lines[k].content));
  std::u16string& prepared = prepared_;
  prepared.clear();
  prepared.reserve(piece.size() + piece.size() / 16);
  size_t i = 0;
  while (i < lines.size()) {
    if (lines[i].blank() && !lines[i].end.empty()) {
      prepared += lines[i].content;
      prepared += lines[i].end;
      ++i;
      continue;
    }
    size_t j = i;
    size_t width = 0;
    while (j < lines.size() && !(lines[j].blank() && !lines[j].end.empty())) {
      width = std::max(width, widths[j]);
      ++j;
    }
    size_t unit_start = i;
    size_t unit_offset = prepared.size();
    auto end_unit = [&](size_t last, bool added_blank) {
      Stretch s;
      s.wrapped = last > unit_start;
      s.width = width;
      if (s.wrapped) s.indentation = LeadingBlanks(lines[unit_start + 1].content);
      s.added_blank_after = added_blank;
      stretch_starts_.push_back(unit_offset);
      stretches_.push_back(std::move(s));
    };
    for (size_t k = i; k < j; ++k) {
      prepared += lines[k].content;
      prepared += lines[k].end;
      if (k + 1 == j || lines[k].end.empty()) continue;
      bool deliberate = !HyphenatedAcross(lines[k].content, lines[k + 1].content) &&
                        (width < kMinWrapWidth ||
                         widths[k] + 1 +
                                 ColumnWidth(FirstWord(lines[k + 1].content)) <=
                             width);
      if (!deliberate) continue;
      prepared += lines[k].end;  // an empty line: the core ends the paragraph there
      changed_ = true;
      end_unit(k, true);
      unit_start = k + 1;
      unit_offset = prepared.size();
    }
    end_unit(j - 1, false);
    i = j;
  }
  for (const Stretch& s : stretches_) text_is_filled_ = text_is_filled_ || s.wrapped;
  return prepared;
}

bool LineLayout::Restore(std::u16string_view translation, std::u16string* out) const {
  std::vector<Part> before = SplitParts(prepared_);
  std::vector<Part> after = SplitParts(translation);
  // Blank lines at the piece's edges are the core's to write (a piece
  // ends its output on one line end, the text's last line end is the
  // caller's); no empty line was added there. They are written as the
  // translation has them.
  std::u16string_view head;
  std::u16string_view tail;
  if (!before.empty() && before.front().blank) before.erase(before.begin());
  if (!after.empty() && after.front().blank) {
    head = after.front().text;
    after.erase(after.begin());
  }
  if (!before.empty() && before.back().blank) before.pop_back();
  if (!after.empty() && after.back().blank) {
    tail = after.back().text;
    after.pop_back();
  }
  if (before.size() != after.size()) return false;
  out->reserve(translation.size() + translation.size() / 8);
  std::vector<Line> lines;
  // The stretches start in order, as the parts do: the one a part starts
  // is found walking along with them.
  size_t next_stretch = 0;
  out->assign(head);
  const Stretch* last = nullptr;  // of the text part before a blank run
  for (size_t k = 0; k < before.size(); ++k) {
    if (before[k].blank != after[k].blank) return false;
    if (after[k].blank) {
      std::u16string_view run = after[k].text;
      if (last != nullptr && last->added_blank_after) {
        // The empty line Prepare added: one line of the run.
        size_t lf = FindLineFeed(run, 0);
        if (lf == std::u16string_view::npos) return false;
        run.remove_prefix(lf + 1);
      }
      out->append(run);
      last = nullptr;
      continue;
    }
    while (next_stretch < stretch_starts_.size() && stretch_starts_[next_stretch] < before[k].start) {
      ++next_stretch;
    }
    last = next_stretch < stretch_starts_.size() && stretch_starts_[next_stretch] == before[k].start
               ? &stretches_[next_stretch]
               : nullptr;
    // A line set apart in a text filled to a width (the last line of a
    // paragraph, an option's one-line description) is filled too when its
    // translation grew past the terminal's width, under its own
    // indentation. A text without a wrapped paragraph keeps its lines.
    bool lone_filled_line = text_is_filled_ && last != nullptr && !last->wrapped &&
                            last->width >= kMinWrapWidth && last->width <= kMaxFillWidth;
    if (last == nullptr || !(last->wrapped || lone_filled_line)) {
      out->append(after[k].text);
      continue;
    }
    const size_t width = last->wrapped ? last->width : std::max(last->width, kTerminalWidth);
    SplitLinesInto(after[k].text, &lines);
    for (const Line& line : lines) {
      if (ColumnWidth(TrimRight(line.content)) <= width) {
        out->append(line.content);
      } else {
        std::u16string_view line_end = line.end.empty() ? std::u16string_view(u"\n") : line.end;
        std::u16string_view indentation = last->wrapped ? std::u16string_view(last->indentation)
                                                        : LeadingBlanks(line.content);
        out->append(Fill(line.content, width, indentation, line_end));
      }
      out->append(line.end);
    }
  }
  out->append(tail);
  return true;
}

}  // namespace translate_tool
