#include "tools/translate/document_pieces.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace translate_tool {

namespace {

constexpr char16_t kLf = u'\n';
constexpr char16_t kCr = u'\r';
constexpr char16_t kEndOfText = 0x1A;
// A longer run of blank lines than this is never cut: the core counts the
// blank lines of a run in a 16-bit item.
constexpr size_t kMaxBlankRun = 1000;

bool IsLineEnd(char16_t unit) { return unit == kLf || unit == kCr; }
bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// The units the core reads as a bullet or rule at a line start.
bool IsBulletOrRule(char16_t unit) {
  switch (unit) {
    case u'*': case u'-': case u'=': case u'_':
    case 0x00AD: case 0x00B7: case 0x2013: case 0x2014: case 0x2022:
      return true;
    default:
      return false;
  }
}

// The bytes 8-bit text reads as a bullet or rule at a line start; Д and Н
// (cp1251) count only as a line of three or more of one of them.
bool IsEightBitBulletOrRule(char16_t unit) {
  return unit == u'*' || unit == u'-' || unit == u'=' || unit == u'_';
}
constexpr char16_t kCyrillicDe = 0xC4;
constexpr char16_t kCyrillicEn = 0xCD;

// The markers of 8-bit text, after their "{", in capitals.
constexpr std::u16string_view kEightBitMarkers[] = {u"TROFF}", u"TRON}", u"CONTON}", u"CONTOFF}"};

// Whether a marker of 8-bit text starts with the "{" at `at`. One that
// `text` holds only the start of counts.
bool MarkerAt(std::u16string_view text, size_t at) {
  if (text[at] != u'{') return false;
  for (std::u16string_view name : kEightBitMarkers) {
    size_t k = 0;
    for (; k < name.size() && at + 1 + k < text.size(); ++k) {
      char16_t c = text[at + 1 + k];
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
      if (c != name[k]) break;
    }
    if (k == name.size() || at + 1 + k == text.size()) return true;
  }
  return false;
}

// Whether the line end at `at` follows a hyphen that joins a word's two
// halves: the core reads over that line end without taking its
// convention.
bool FollowsWordHyphen(std::u16string_view text, size_t at) {
  size_t i = at;
  while (i > 0 && IsBlank(text[i - 1])) --i;
  if (i == 0 || text[i - 1] != u'-') return false;
  size_t hyphen = i - 1;
  if (hyphen > 0 && text[hyphen - 1] == u'-') return false;  // "--" is no hyphen
  // A hyphen that starts its line is a bullet.
  size_t j = hyphen;
  while (j > 0 && IsBlank(text[j - 1])) --j;
  return j > 0 && !IsLineEnd(text[j - 1]);
}

int32_t Le32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

size_t PieceCutter::FindEnd(std::u16string_view text, size_t min_units) {
  const size_t n = text.size();
  // What was looked at before is not looked at again: a text that grows
  // block by block is scanned once.
  size_t i = std::max(min_units > 0 ? min_units - 1 : 0, resume_);
  // The candidate is the line end at `i` that closes a blank line.
  for (; i < n; resume_ = ++i) {
    if (no_more_cuts_) return std::u16string_view::npos;
    char16_t unit = text[i];
    if (unit == kEndOfText) {
      no_more_cuts_ = true;
      return std::u16string_view::npos;
    }
    if (!IsLineEnd(unit)) continue;
    // CR LF is one line end: the cut falls after its LF.
    if (unit == kCr) {
      if (i + 1 == n) return std::u16string_view::npos;
      if (text[i + 1] == kLf) continue;
    }
    // The line that ends here is blank, and the one before it has text.
    size_t start = unit == kLf && i > 0 && text[i - 1] == kCr ? i - 1 : i;
    while (start > 0 && IsBlank(text[start - 1])) --start;
    if (start == 0 || !IsLineEnd(text[start - 1])) continue;
    size_t before = start - 1;  // the line end of the line before
    if (text[before] == kLf && before > 0 && text[before - 1] == kCr) --before;
    if (before == 0 || IsLineEnd(text[before - 1])) continue;
    bool has_text = false;
    for (size_t k = before; k > 0 && !IsLineEnd(text[k - 1]); --k) {
      if (!IsBlank(text[k - 1])) {
        has_text = true;
        break;
      }
    }
    if (!has_text) continue;
    // A line with text must follow the run of blank lines.
    size_t end = i + 1;
    size_t after = end;
    size_t line_ends = 1;
    while (after < n && line_ends <= kMaxBlankRun &&
           (IsBlank(text[after]) || IsLineEnd(text[after]))) {
      if (IsLineEnd(text[after])) ++line_ends;
      ++after;
    }
    if (line_ends > kMaxBlankRun) {
      i = after;
      continue;
    }
    // Blank lines that end the text stay with it; otherwise more of the
    // text is needed to know.
    if (after == n) return std::u16string_view::npos;
    // A bullet or rule line is read before the word in front of it is
    // closed: the word's source span would end elsewhere.
    if (eight_bit_ ? IsEightBitBulletOrRule(text[after]) || text[after] == kCyrillicDe ||
                         text[after] == kCyrillicEn
                   : IsBulletOrRule(text[after])) {
      i = after;
      continue;
    }
    if (text[after] == kEndOfText) {
      no_more_cuts_ = true;
      return std::u16string_view::npos;
    }
    // The core's text ends at a U+001A: nothing after it is translated.
    if (text.substr(0, end).find(kEndOfText) != std::u16string_view::npos) {
      no_more_cuts_ = true;
      return std::u16string_view::npos;
    }
    if (eight_bit_ && MarkerBefore(text, end)) {
      no_more_cuts_ = true;
      return std::u16string_view::npos;
    }
    return end;
  }
  if (n > max_units_ && !no_more_cuts_ && !eight_bit_) {
    size_t cut = LongCut(text);
    if (eight_bit_ && MarkerBefore(text, cut)) {
      no_more_cuts_ = true;
      return std::u16string_view::npos;
    }
    cut_inside_paragraph_ = true;
    return cut;
  }
  return std::u16string_view::npos;
}

void PieceCutter::NoteEightBitLines(std::u16string_view piece) {
  constexpr int32_t kMaxCounter = 0x7FFF;
  constexpr int32_t kMaxIndentation = 100;  // the writer's bound on a margin
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t unit = piece[i];
    if (!at_line_start_) {
      if (IsLineEnd(unit)) {
        at_line_start_ = true;
        after_cr_ = unit == kCr;
        blank_lines_ = 0;
        indentation_ = 0;
      }
      continue;
    }
    if (unit == kLf && after_cr_) {
      after_cr_ = false;
      continue;
    }
    after_cr_ = false;
    if (unit == u' ') {
      if (indentation_ < kMaxCounter) ++indentation_;
      continue;
    }
    if (unit == u'\t') {
      indentation_ |= 7;
      continue;
    }
    if (IsLineEnd(unit)) {
      if (blank_lines_ < kMaxCounter) ++blank_lines_;
      indentation_ = 0;
      after_cr_ = unit == kCr;
      continue;
    }
    // The line's first unit: as the reader takes it.
    at_line_start_ = false;
    const char16_t next = i + 1 < n ? piece[i + 1] : kEndOfText;
    const char16_t after_next = i + 2 < n ? piece[i + 2] : kEndOfText;
    const bool alnum = (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
                       (unit >= u'a' && unit <= u'z');
    const auto number_end = [](char16_t u) { return u == u')' || u == u'.'; };
    if (StartsBulletLine(piece, i)) {
      bullet_seen_ = true;
      size_t run = 1;
      while (i + run < n && piece[i + run] == unit && run < static_cast<size_t>(kMaxCounter)) ++run;
      paragraph_lines_ = std::min(paragraph_lines_ + 1, kMaxCounter);
      if (run <= 1) paragraph_lines_ = 0;
    } else if ((alnum && number_end(next)) ||
               (unit >= u'1' && unit <= u'9' && next >= u'0' && next <= u'9' && number_end(after_next))) {
      paragraph_lines_ = 0;  // a numbered line
    } else if (blank_lines_ > 0) {
      paragraph_lines_ = 0;
    } else {
      const int32_t base = bullet_seen_ ? -1 : 0;
      if (indentation_ != base && paragraph_lines_ != 0) {
        paragraph_lines_ = 0;  // an indented first line
      } else {
        if (indentation_ != base) margin_ = std::min(indentation_, kMaxIndentation);
        paragraph_lines_ = std::min(paragraph_lines_ + 1, kMaxCounter);
      }
    }
  }
}

bool PieceCutter::MarkerBefore(std::u16string_view text, size_t end) {
  for (; marker_scan_ < end; ++marker_scan_) {
    if (MarkerAt(text, marker_scan_)) return true;
  }
  return false;
}

bool PieceCutter::StartsBulletLine(std::u16string_view text, size_t at) const {
  const char16_t unit = text[at];
  if (!eight_bit_) return IsBulletOrRule(unit);
  if (IsEightBitBulletOrRule(unit)) return true;
  if (unit != kCyrillicDe && unit != kCyrillicEn) return false;
  // As the reader looks at a run of letters: a longer one than it looks
  // at is a rule whatever follows.
  constexpr size_t kMinLetterRule = 3;
  constexpr size_t kMaxLetterRulePeek = 4096;
  size_t run = 1;
  while (at + run < text.size() && text[at + run] == unit && run < kMaxLetterRulePeek) ++run;
  if (run >= kMaxLetterRulePeek) return true;
  return run >= kMinLetterRule && (at + run == text.size() || IsLineEnd(text[at + run]));
}

size_t PieceCutter::LongCut(std::u16string_view text) const {
  const size_t limit = std::min(text.size(), max_units_);
  // A cut at `at` starts the next piece with a word: blanks (or a line end
  // that does not join a hyphenated word's halves) before it, text at it.
  const auto starts_word = [&](size_t at) {
    if (at == 0 || at >= text.size()) return false;
    const char16_t unit = text[at];
    if (IsBlank(unit) || IsLineEnd(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
    const char16_t before = text[at - 1];
    if (IsBlank(before)) return true;
    return before == kLf && !FollowsWordHyphen(text, at - 1);
  };
  // The end of a sentence: its mark, perhaps closing quotes or brackets,
  // then the blanks before the next word.
  const auto ends_sentence = [&](size_t at) {
    size_t k = at;
    while (k > 0 && (IsBlank(text[k - 1]) || IsLineEnd(text[k - 1]))) --k;
    while (k > 0 && (text[k - 1] == u'"' || text[k - 1] == u')' || text[k - 1] == u'\'' ||
                     text[k - 1] == u'\u201D' || text[k - 1] == u'\u00BB')) {
      --k;
    }
    return k > 0 && (text[k - 1] == u'.' || text[k - 1] == u'!' || text[k - 1] == u'?');
  };
  for (size_t at = limit; at > limit / 2; --at) {
    if (starts_word(at) && ends_sentence(at)) return at;
  }
  for (size_t at = limit; at > 0; --at) {
    if (starts_word(at)) return at;
  }
  // One word longer than the bound: cut between two characters of it.
  size_t at = limit;
  if (at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF) --at;
  return at;
}

void PieceCutter::NotePiece(std::u16string_view piece) {
  const size_t n = piece.size();
  resume_ = 0;
  marker_scan_ = 0;
  ended_inside_paragraph_ = cut_inside_paragraph_;
  cut_inside_paragraph_ = false;
  tail_.clear();
  if (ended_inside_paragraph_) {
    size_t k = n;
    while (k > 0 && IsBlank(piece[k - 1])) --k;
    tail_ = piece.substr(k);
  }
  if (!line_end_known_) {
    for (size_t i = 0; i < n; ++i) {
      if (!IsLineEnd(piece[i])) continue;
      // The 8-bit reader takes the convention at a hyphen's line end too.
      if (!eight_bit_ && FollowsWordHyphen(piece, i)) {
        if (piece[i] == kCr && i + 1 < n && piece[i + 1] == kLf) ++i;  // its LF too
        continue;
      }
      line_end_known_ = true;
      lf_line_ends_ = piece[i] == kLf;
      break;
    }
  }
  if (eight_bit_) {
    NoteEightBitLines(piece);
  } else if (!bullet_seen_) {
    // Every line start: the piece's start and the unit after each line end.
    size_t at = 0;
    while (at < n) {
      size_t first = at;
      while (first < n && IsBlank(piece[first])) ++first;
      if (first < n && StartsBulletLine(piece, first)) {
        bullet_seen_ = true;
        break;
      }
      while (at < n && !IsLineEnd(piece[at])) ++at;
      ++at;
    }
  }
  first_piece_ = false;
}

std::u16string PieceCutter::Prefix() const {
  if (first_piece_) return std::u16string();
  std::u16string line_end = lf_line_ends_ ? u"\n" : u"\r\n";
  if (eight_bit_ && margin_ > 0) {
    return line_end + (bullet_seen_ ? u"*" : u".") + line_end +
           std::u16string(static_cast<size_t>(margin_), u' ') + u"." + line_end + line_end;
  }
  if (!bullet_seen_) return line_end;
  return line_end + u"*" + line_end + line_end;
}

std::u16string PieceCutter::OutputPrefix() const {
  if (first_piece_) return std::u16string();
  std::u16string line_end = lf_line_ends_ ? u"\n" : u"\r\n";
  if (eight_bit_ && margin_ > 0) return line_end + (bullet_seen_ ? u"* ." : u". .") + line_end;
  if (!bullet_seen_) return std::u16string();
  return line_end + u"*" + line_end;
}

bool JoinedSpanTables::AddPiece(const uint8_t* bytes, size_t size, int64_t input_shift,
                                int64_t output_shift) {
  size_t at = 0;
  int64_t piece_sources = 0;
  for (int table = 0; table < 2; ++table) {
    if (at + 2 > size) return false;
    size_t count = static_cast<size_t>(bytes[at] | (bytes[at + 1] << 8));
    at += 2;
    if (count * 12 > size - at) return false;
    for (size_t r = 0; r < count; ++r, at += 12) {
      SpanRecord record;
      int32_t position = Le32(bytes + at);
      record.length = Le32(bytes + at + 4);
      int32_t id = Le32(bytes + at + 8);
      if (table == 0) {
        ++piece_sources;
        // The whole document's table stops at its limit; the ids of the
        // spans it could not hold are 0 in the translation table.
        if (source_.size() >= kMaxRecords) continue;
        record.position = Clamp32(position + input_shift);
        record.id = Clamp32(id + id_shift_);
        source_.push_back(record);
      } else {
        if (translation_.size() >= kMaxRecords) continue;
        record.position = Clamp32(position + output_shift);
        int64_t joined_id = id == 0 ? 0 : id + id_shift_;
        record.id = joined_id > static_cast<int64_t>(kMaxRecords) ? 0 : Clamp32(joined_id);
        translation_.push_back(record);
      }
    }
  }
  id_shift_ += piece_sources;
  return true;
}

std::string JoinedSpanTables::Report() const {
  std::ostringstream report;
  WriteReport(report);
  return report.str();
}

void JoinedSpanTables::WriteReport(std::ostream& out) const {
  // Written a block at a time: standard error takes each write as it
  // comes.
  constexpr size_t kBlock = 64u << 10;
  std::string block;
  const std::vector<SpanRecord>* tables[] = {&source_, &translation_};
  const char* names[] = {"source spans", "translation spans"};
  for (int t = 0; t < 2; ++t) {
    block += names[t];
    block += " (position length id):\n";
    for (const SpanRecord& r : *tables[t]) {
      block += std::to_string(r.position);
      block += ' ';
      block += std::to_string(r.length);
      block += ' ';
      block += std::to_string(r.id);
      block += '\n';
      if (block.size() >= kBlock) {
        out << block;
        block.clear();
      }
    }
  }
  out << block;
}

}  // namespace translate_tool
