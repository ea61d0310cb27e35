#include "tools/translate/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace translate_tool {

// A line of the text: its characters and its line end ("\r\n", "\n" or
// none for a last line without one).
struct TextLine {
  std::u16string_view content;
  std::u16string_view end;
  bool is_blank = false;  // only blanks (and carriage returns)
  bool blank() const { return is_blank; }
};

namespace {

using Line = TextLine;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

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
  // of surrogate pairs, counted without a branch per unit.
  size_t tabs = 0;
  size_t low_halves = 0;
  for (char16_t c : text) {
    tabs += c == u'\t';
    low_halves += static_cast<char16_t>(c - 0xDC00) < 0x400;
  }
  if (tabs == 0) return text.size() - low_halves;
  size_t column = 0;
  for (char16_t c : text) {
    if (c == u'\t') {
      column = (column / 8 + 1) * 8;
    } else if (c < 0xDC00 || c > 0xDFFF) {
      ++column;  // the low half of a surrogate pair adds nothing
    }
  }
  return column;
}


namespace {

bool IsSmallLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= 0x430 && c <= 0x45F) || (c >= 0xDF && c <= 0xFF);
}

bool IsCapitalLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= 0x400 && c <= 0x42F) || (c >= 0xC0 && c <= 0xDE);
}

bool IsLetter(char16_t c) { return IsSmallLetter(c) || IsCapitalLetter(c); }

// What starts a line before its text: its indentation, and the "> "
// quotation marks of an e-mail with the blanks between them.
std::u16string_view LeadOf(std::u16string_view content) {
  size_t n = LeadingBlanks(content).size();
  size_t lead = n;
  while (n < content.size() && content[n] == u'>') {
    ++n;
    while (n < content.size() && IsBlank(content[n])) ++n;
    lead = n;
  }
  return content.substr(0, lead);
}

bool Quoted(std::u16string_view lead) { return lead.find(u'>') != std::u16string_view::npos; }

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != start[i]) return false;
  }
  return true;
}

// Whether the text of a line (after its lead) starts a list item: a
// bullet and a blank, or a number or one letter with "." or ")" and a
// blank.
bool StartsListItem(std::u16string_view text) {
  if (text.size() >= 2 && IsBlank(text[1])) {
    switch (text[0]) {
      case u'-': case u'*': case u'+': case 0x2022: case 0x00B7: case 0x2013: case 0x2014:
        return true;
      default:
        break;
    }
  }
  size_t n = 0;
  while (n < text.size() && n < 3 && text[n] >= u'0' && text[n] <= u'9') ++n;
  if (n == 0 && !text.empty() && IsLetter(text[0])) n = 1;
  return n > 0 && n + 1 < text.size() && (text[n] == u'.' || text[n] == u')') && IsBlank(text[n + 1]);
}

bool CopyrightLine(std::u16string_view text) {
  return StartsWithIgnoringCase(text, u"copyright") || StartsWith(text, u"\u00A9");
}

bool EndsSentence(std::u16string_view line) {
  line = TrimRight(line);
  while (!line.empty() && (line.back() == u'"' || line.back() == u'\'' || line.back() == u')' ||
                           line.back() == 0x201D || line.back() == 0xBB)) {
    line.remove_suffix(1);
  }
  return !line.empty() && (line.back() == u'.' || line.back() == u'!' || line.back() == u'?');
}

// A fence line of a code block: ``` or ~~~ after the indentation.
bool FenceLine(std::u16string_view content) {
  content.remove_prefix(LeadingBlanks(content).size());
  return StartsWith(content, u"```") || StartsWith(content, u"~~~");
}

// A shell prompt line: "$ " and a command, or, indented, the root
// prompt "# " (unindented "# " heads a section).
bool PromptLine(std::u16string_view content) {
  size_t indentation = LeadingBlanks(content).size();
  std::u16string_view text = TrimRight(content.substr(indentation));
  if (text.size() < 3) return false;
  return StartsWith(text, u"$ ") || (indentation > 0 && StartsWith(text, u"# "));
}

// Whether a line reads as prose: four or more words of letters alone (with
// a sentence's punctuation after them), making most of the line.
bool ReadsAsProse(std::u16string_view content) {
  size_t words = 0;
  size_t plain = 0;
  size_t run = 0;
  size_t longest_run = 0;
  while (!content.empty()) {
    content.remove_prefix(LeadingBlanks(content).size());
    std::u16string_view word = FirstWord(content);
    if (word.empty()) break;
    content.remove_prefix(word.size());
    ++words;
    while (word.size() > 1 && (word.back() == u'.' || word.back() == u',' || word.back() == u';' ||
                               word.back() == u':' || word.back() == u'?' || word.back() == u'!')) {
      word.remove_suffix(1);
    }
    bool letters = std::all_of(word.begin(), word.end(), [](char16_t c) { return IsLetter(c) || c == u'\''; });
    if (letters) {
      ++plain;
      longest_run = std::max(longest_run, ++run);
    } else {
      run = 0;
    }
  }
  return longest_run >= 4 && plain * 10 >= words * 6;
}

// The e-mail signature mark: "-- " alone on its line.
bool SignatureLine(std::u16string_view content) { return content == u"-- "; }

bool IsLineEndUnit(char16_t c) { return c == u'\n' || c == u'\r'; }

// `text` without the line end it ends with.
std::u16string_view WithoutLineEnd(std::u16string_view text) {
  while (!text.empty() && IsLineEndUnit(text.back())) text.remove_suffix(1);
  return text;
}

// The blanks inside `text` (after its indentation) as one blank each; no
// blank at its end.
std::u16string OneBlankApart(std::u16string_view text) {
  std::u16string out(LeadingBlanks(text));
  text.remove_prefix(out.size());
  text = TrimRight(text);
  bool gap = false;
  for (char16_t c : text) {
    if (IsBlank(c)) {
      gap = true;
      continue;
    }
    if (gap) out.push_back(u' ');
    gap = false;
    out.push_back(c);
  }
  return out;
}

// A cell of a line with columns: where its text starts and ends in the
// line's content.
struct Cell {
  size_t start = 0;
  size_t end = 0;
};

// The cells of a line's content (after `lead`): parted by a tab or by two
// or more blanks, where the next cell does not start with a small letter
// (a sentence goes on there). One cell for a line without columns.
std::vector<Cell> CellsOf(std::u16string_view content, size_t lead) {
  std::vector<Cell> cells;
  size_t end = TrimRight(content).size();
  size_t at = lead;
  cells.push_back({at, end});
  while (at < end) {
    if (!IsBlank(content[at])) {
      ++at;
      continue;
    }
    size_t gap_end = at;
    bool tab = false;
    for (; gap_end < end && IsBlank(content[gap_end]); ++gap_end) tab = tab || content[gap_end] == u'\t';
    if ((tab || gap_end - at >= 2) && gap_end < end && !IsSmallLetter(content[gap_end])) {
      cells.back().end = at;
      cells.push_back({gap_end, end});
    }
    at = gap_end;
  }
  return cells;
}

}  // namespace

std::vector<bool> LineLayout::FindCode(const std::vector<TextLine>& lines) {
  const size_t n = lines.size();
  std::vector<bool> code(n, false);
  auto indentation = [&](size_t k) { return ColumnWidth(LeadingBlanks(lines[k].content)); };
  size_t i = 0;
  while (i < n) {
    const Line& line = lines[i];
    if (in_fence_) {
      if (!line.blank()) code[i] = true;
      if (FenceLine(line.content)) in_fence_ = false;
      ++i;
      continue;
    }
    if (line.blank()) {
      ++i;
      continue;
    }
    if (FenceLine(line.content)) {
      code[i] = true;
      in_fence_ = true;
      ++i;
      continue;
    }
    if (SignatureLine(line.content)) {
      code[i++] = true;
      continue;
    }
    if (PromptLine(line.content)) {
      // The command's continuation lines, and under an indented prompt
      // the lines under it (its output) up to a blank line.
      size_t prompt_indentation = indentation(i);
      code[i] = true;
      size_t k = i + 1;
      while (k < n && !lines[k].blank() &&
             ((prompt_indentation > 0 && indentation(k) >= prompt_indentation) ||
              TrimRight(lines[k - 1].content).ends_with(u"\\"))) {
        code[k++] = true;
      }
      i = k;
      continue;
    }
    if (TrimRight(line.content).ends_with(u":")) {
      // A block indented under the line, with blank lines inside it, is
      // code when none of its lines reads as prose.
      size_t own = indentation(i);
      size_t k = i + 1;
      size_t last = i;
      bool prose = false;
      while (k < n && (lines[k].blank() || indentation(k) > own)) {
        if (!lines[k].blank()) {
          prose = prose || ReadsAsProse(lines[k].content);
          last = k;
        }
        ++k;
      }
      if (last > i && !prose) {
        for (size_t m = i + 1; m <= last; ++m) code[m] = !lines[m].blank();
        i = last + 1;
        continue;
      }
    }
    ++i;
  }
  return code;
}

void LineLayout::PrepareParagraph(const std::vector<TextLine>& lines, const std::vector<size_t>& widths,
                                  size_t first, size_t end, bool blank_after) {
  std::u16string& prepared = prepared_;
  auto text_of = [&](size_t k) { return lines[k].content.substr(LeadOf(lines[k].content).size()); };
  // The width the paragraph was filled to: a copyright line stands apart.
  size_t width = 0;
  size_t at_width = 0;  // lines as wide as the paragraph
  for (size_t k = first; k < end; ++k) {
    if (!CopyrightLine(text_of(k))) width = std::max(width, widths[k]);
  }
  for (size_t k = first; k < end; ++k) at_width += widths[k] == width;
  // Whether the line break after line k (of a stretch that started at
  // `start`) is the writer's wrap rather than the author's.
  auto wraps = [&](size_t k, size_t start) {
    if (lines[k].end.empty()) return false;
    std::u16string_view lead = LeadOf(lines[k].content);
    std::u16string_view next_lead = LeadOf(lines[k + 1].content);
    if (Quoted(lead) != Quoted(next_lead)) return false;
    if (HyphenatedAcross(lines[k].content, lines[k + 1].content)) return true;
    if (width < kMinWrapWidth) return false;
    if (widths[k] + 1 + ColumnWidth(FirstWord(text_of(k + 1))) <= width) return false;
    if (k != start && ColumnWidth(lead) != ColumnWidth(next_lead)) return false;
    if (StartsListItem(text_of(k + 1))) return false;
    if (CopyrightLine(text_of(k)) || CopyrightLine(text_of(k + 1))) return false;
    std::u16string_view next_word = FirstWord(text_of(k + 1));
    if (widths[k] == width && at_width == 1 && EndsSentence(lines[k].content) && !next_word.empty() &&
        !IsSmallLetter(next_word[0])) {
      return false;  // a sentence ends the only longest line
    }
    return true;
  };
  size_t start = first;
  while (start < end) {
    size_t last = start;
    while (last + 1 < end && wraps(last, start)) ++last;
    bool more = last + 1 < end;
    std::u16string_view line_end = lines[last].end;
    Stretch s;
    s.width = width;
    s.lead = LeadOf(lines[start].content);
    s.wrapped = last > start;
    if (s.wrapped) {
      s.indentation = LeadOf(lines[start + 1].content);
      // The wrapped lines, a word hyphenated at a line end joined and the
      // blanks inside one blank each; quotation marks taken off.
      stretch_starts_.push_back(prepared.size());
      std::vector<std::u16string> texts;
      for (size_t k = start; k <= last; ++k) texts.push_back(OneBlankApart(text_of(k)));
      for (size_t k = 0; k + 1 < texts.size(); ++k) {
        if (!HyphenatedAcross(texts[k], texts[k + 1])) continue;
        texts[k].pop_back();  // the hyphen
        std::u16string_view half = FirstWord(texts[k + 1]);
        texts[k] += half;
        size_t taken = half.size();
        while (taken < texts[k + 1].size() && IsBlank(texts[k + 1][taken])) ++taken;
        texts[k + 1].erase(0, taken);
      }
      // The core reads them as one line: it keeps a break at a line start
      // that is indented, which the filling again would keep too.
      if (!Quoted(s.lead)) prepared += LeadingBlanks(lines[start].content);
      bool first_text = true;
      for (const std::u16string& text : texts) {
        if (text.empty()) continue;  // it held a word's second half alone
        if (!first_text) prepared += u' ';
        prepared += text;
        first_text = false;
      }
      prepared += lines[last].end;
    } else {
      std::u16string_view content = lines[start].content;
      s.trailing = content.substr(TrimRight(content).size());
      std::vector<Cell> cells = CellsOf(content, s.lead.size());
      if (line_end.empty()) cells.resize(1);  // no line end to part the cells with
      for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) {
          prepared += line_end;  // an empty line: each cell a paragraph
          changed_ = true;
          s = Stretch();
          s.width = width;
          s.trailing = content.substr(TrimRight(content).size());
        }
        stretch_starts_.push_back(prepared.size());
        if (!Quoted(s.lead) && c == 0) prepared += s.lead;
        prepared += content.substr(cells[c].start, cells[c].end - cells[c].start);
        prepared += line_end;
        if (c + 1 < cells.size()) {
          s.joins_next = true;
          s.gap_after = content.substr(cells[c].end, cells[c + 1].start - cells[c].end);
          s.next_column = ColumnWidth(content.substr(0, cells[c + 1].start));
          // Two blanks after a sentence's end part sentences, not columns.
          s.keeps_column = !(s.gap_after == u"  " &&
                             EndsSentence(content.substr(0, cells[c].end)));
          s.trailing.clear();
          s.added_blank_after = true;
          stretches_.push_back(std::move(s));
        }
      }
    }
    if (more || (blank_after && !line_end.empty())) {
      prepared += line_end;  // an empty line: the core ends the paragraph there
      changed_ = true;
      s.added_blank_after = true;
    }
    stretches_.push_back(std::move(s));
    start = last + 1;
  }
}

const std::u16string& LineLayout::Prepare(std::u16string_view piece) {
  stretches_.clear();
  stretch_starts_.clear();
  changed_ = false;
  std::vector<Line> lines = SplitLines(piece);
  std::vector<bool> code = FindCode(lines);
  // The width of each line's text, asked once or twice of every line.
  std::vector<size_t> widths(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) widths[k] = ColumnWidth(TrimRight(lines[k].content));
  std::u16string& prepared = prepared_;
  prepared.clear();
  prepared.reserve(piece.size() + piece.size() / 16);
  auto blank = [&](size_t k) { return lines[k].blank() && !lines[k].end.empty(); };
  size_t i = 0;
  while (i < lines.size()) {
    if (blank(i) && !code[i]) {
      prepared += lines[i].content;
      prepared += lines[i].end;
      ++i;
      continue;
    }
    if (code[i]) {
      // A run of code lines, with the blank lines between them: one
      // placeholder, a paragraph of its own.
      size_t last = i;
      for (size_t k = i + 1; k < lines.size() && (code[k] || blank(k)); ++k) {
        if (code[k]) last = k;
      }
      Stretch s;
      for (size_t k = i; k <= last; ++k) {
        s.original += lines[k].content;
        if (k < last) s.original += lines[k].end;
      }
      s.verbatim = true;
      stretch_starts_.push_back(prepared.size());
      prepared += kVerbatimMark;
      prepared += lines[last].end;
      if (last + 1 < lines.size() && !blank(last + 1) && !lines[last].end.empty()) {
        prepared += lines[last].end;
        s.added_blank_after = true;
      }
      changed_ = true;
      stretches_.push_back(std::move(s));
      i = last + 1;
      continue;
    }
    size_t j = i;
    while (j < lines.size() && !blank(j) && !code[j]) ++j;
    PrepareParagraph(lines, widths, i, j, j < lines.size() && code[j]);
    i = j;
  }
  for (const Stretch& s : stretches_) text_is_filled_ = text_is_filled_ || s.wrapped;
  changed_ = prepared != piece;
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
  const Stretch* cell_before = nullptr;  // a cell the part goes on
  std::u16string text;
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
    std::u16string_view part = after[k].text;
    if (last != nullptr && last->verbatim) {
      // The code as it stood, with the line end the translation gives it.
      size_t mark = part.find(kVerbatimMark);
      if (mark == std::u16string_view::npos) return false;
      out->append(last->original);
      out->append(part.substr(mark + 1));
      cell_before = nullptr;
      continue;
    }
    if (last == nullptr) {
      out->append(part);
      cell_before = nullptr;
      continue;
    }
    // The line's own indentation and quotation marks in place of what the
    // core wrote before the text.
    text.assign(cell_before == nullptr ? std::u16string_view(last->lead) : std::u16string_view());
    text += part.substr(LeadingBlanks(part).size());
    if (cell_before != nullptr) {
      // The cell set at its column, or after the blanks that stood before
      // it when the line is too full for that.
      size_t line_start = out->rfind(u'\n');
      line_start = line_start == std::u16string::npos ? 0 : line_start + 1;
      std::u16string_view line = std::u16string_view(*out).substr(line_start);
      size_t column = ColumnWidth(line);
      std::u16string with_gap(line);
      with_gap += cell_before->gap_after;
      if (!cell_before->keeps_column || ColumnWidth(with_gap) == cell_before->next_column ||
          column + 2 > cell_before->next_column) {
        out->append(cell_before->gap_after);
      } else {
        out->append(cell_before->next_column - column, u' ');
      }
    }
    cell_before = nullptr;
    // A line set apart in a text filled to a width (the last line of a
    // paragraph, an option's one-line description) is filled too when its
    // translation grew past the terminal's width, under its own
    // indentation. A text without a wrapped paragraph keeps its lines.
    bool lone_filled_line = text_is_filled_ && !last->wrapped && !last->joins_next &&
                            last->width >= kMinWrapWidth && last->width <= kMaxFillWidth;
    std::u16string filled;
    if (!(last->wrapped || lone_filled_line)) {
      filled = text;
    } else {
      const size_t width = last->wrapped ? last->width : std::max(last->width, kTerminalWidth);
      SplitLinesInto(text, &lines);
      for (const Line& line : lines) {
        if (ColumnWidth(TrimRight(line.content)) <= width) {
          filled += line.content;
        } else {
          std::u16string_view line_end = line.end.empty() ? std::u16string_view(u"\n") : line.end;
          std::u16string_view indentation = last->wrapped ? std::u16string_view(last->indentation)
                                                          : LeadingBlanks(line.content);
          filled += Fill(line.content, width, indentation, line_end);
        }
        filled += line.end;
      }
    }
    std::u16string_view body = WithoutLineEnd(filled);
    std::u16string_view line_end = std::u16string_view(filled).substr(body.size());
    out->append(body);
    if (last->joins_next) {
      cell_before = last;
      continue;  // the next cell goes on the line
    }
    // Blanks that ended a line standing alone stay at its end.
    if (!last->wrapped && !last->trailing.empty() && TrimRight(body).size() == body.size()) {
      out->append(last->trailing);
    }
    out->append(line_end);
  }
  out->append(tail);
  return true;
}

}  // namespace translate_tool
