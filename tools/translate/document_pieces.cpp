#include "tools/translate/document_pieces.h"

#include <algorithm>
#include <sstream>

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
    if (IsBulletOrRule(text[after])) {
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
    return end;
  }
  if (n > max_units_ && !no_more_cuts_) {
    cut_inside_paragraph_ = true;
    return LongCut(text);
  }
  return std::u16string_view::npos;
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
      if (FollowsWordHyphen(piece, i)) {
        if (piece[i] == kCr && i + 1 < n && piece[i + 1] == kLf) ++i;  // its LF too
        continue;
      }
      line_end_known_ = true;
      lf_line_ends_ = piece[i] == kLf;
      break;
    }
  }
  if (!bullet_seen_) {
    // Every line start: the piece's start and the unit after each line end.
    size_t at = 0;
    while (at < n) {
      size_t first = at;
      while (first < n && IsBlank(piece[first])) ++first;
      if (first < n && IsBulletOrRule(piece[first])) {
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
  if (!bullet_seen_) return line_end;
  return line_end + u"*" + line_end + line_end;
}

std::u16string PieceCutter::OutputPrefix() const {
  if (first_piece_ || !bullet_seen_) return std::u16string();
  std::u16string line_end = lf_line_ends_ ? u"\n" : u"\r\n";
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
  const std::vector<SpanRecord>* tables[] = {&source_, &translation_};
  const char* names[] = {"source spans", "translation spans"};
  for (int t = 0; t < 2; ++t) {
    report << names[t] << " (position length id):\n";
    for (const SpanRecord& r : *tables[t]) {
      report << r.position << " " << r.length << " " << r.id << "\n";
    }
  }
  return report.str();
}

}  // namespace translate_tool
