/*
 * Tells JIS, EUC and Shift-JIS text apart with constant tables of byte ranges and rewrites the
 * first two as Shift-JIS. The mapper buffers what Write gets and feeds it to the detector; the
 * deciding byte makes the holder pick a converter, which reworks the buffer once and then takes
 * later pieces directly. Read drains the same buffer. Converters keep a half-read pair in their
 * flags between calls, so EndOfInput comes after the last Write to release it. Settle, for text
 * that did not decide, belongs before EndOfInput, which flushes the converter just once.
 */
#include "server/support/codepages/japanese_charset_mapper.h"

#include <algorithm>

namespace maravel {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kSingleShift2 = 0x8E;

using S = CodeTypeState;

// The next state is a filler: Feed does not look at it in a final record.
constexpr CodeTypeRange Final(uint8_t low, uint8_t high, int32_t code_type) {
  return CodeTypeRange{low, high, true, code_type, S::kStart};
}
constexpr CodeTypeRange Go(uint8_t low, uint8_t high, CodeTypeState next) {
  return CodeTypeRange{low, high, false, kCodeTypeUndecided, next};
}

// The records of each state, tried in order; every state ends with a record
// for all bytes, so every byte finds one.
constexpr CodeTypeRange kStartRanges[] = {
    Go(0x1B, 0x1B, S::kAfterEsc),   Final(0x81, 0x8D, 4), Final(0x8F, 0x9F, 4),
    Go(0x8E, 0x8E, S::kAfter8E),    Go(0xA1, 0xDF, S::kAfterA1ToDF),
    Final(0xF0, 0xFE, 3),           Go(0xE0, 0xEF, S::kAfterE0ToEF),
    Go(0x00, 0xFF, S::kStart),
};
constexpr CodeTypeRange kAfterEscRanges[] = {
    Go(0x24, 0x24, S::kAfterEscDollar), Final(0x4B, 0x4B, 2), Go(0x00, 0xFF, S::kStart),
};
constexpr CodeTypeRange kAfterEscDollarRanges[] = {
    Final(0x42, 0x42, 5), Final(0x40, 0x40, 6), Go(0x00, 0xFF, S::kStart),
};
// In EUC 8E announces a katakana byte A1-DF, in Shift-JIS it starts a pair. A second byte outside
// A1-DF that can end such a pair decides for Shift-JIS; A1-DF fits both, so the search starts
// over.
constexpr CodeTypeRange kAfter8ERanges[] = {
    Final(0x40, 0x7E, 4), Final(0x80, 0xA0, 4), Final(0xE0, 0xFC, 4), Go(0x00, 0xFF, S::kStart),
};
// FD and FE lie above the last Shift-JIS second byte, FC, so they point to EUC. A1 to FC fit both
// encodings and decide nothing.
constexpr CodeTypeRange kAfterE0ToEFRanges[] = {
    Final(0x40, 0x7E, 4), Final(0x80, 0xA0, 4), Final(0xFD, 0xFE, 3), Go(0x00, 0xFF, S::kStart),
};
// A1-DF is a whole katakana in Shift-JIS but half a pair in EUC, whose second byte is at least A1;
// a byte up to 9F therefore rules EUC out. The last record is reached by A0 and FF.
constexpr CodeTypeRange kAfterA1ToDFRanges[] = {
    Final(0x00, 0x9F, 4),          Final(0xF0, 0xFE, 3), Go(0xA1, 0xDF, S::kStart),
    Go(0xE0, 0xEF, S::kStart),     Go(0x00, 0xFF, S::kUndecided),
};
constexpr CodeTypeRange kUndecidedRanges[] = {
    Go(0x00, 0x3F, S::kStart), Final(0x81, 0x8D, 4), Final(0x8F, 0x9F, 4),
    Final(0xFD, 0xFE, 3),      Go(0x00, 0xFF, S::kUndecided),
};

// Points into the constant tables and owns nothing.
struct StateRecords {
  const CodeTypeRange* ranges;
  size_t count;
};

template <size_t N>
constexpr StateRecords Records(const CodeTypeRange (&ranges)[N]) {
  return StateRecords{ranges, N};
}

// Indexed by CodeTypeState.
constexpr StateRecords kStates[] = {
    Records(kStartRanges),       Records(kAfterEscRanges),    Records(kAfterEscDollarRanges),
    Records(kAfter8ERanges),     Records(kAfterE0ToEFRanges), Records(kAfterA1ToDFRanges),
    Records(kUndecidedRanges),
};

// The loop leaves out the last record and returns it when nothing earlier matched, so a table must
// end with its catch-all. The state is used as an index, which ties the order of kStates to the
// enum.
const CodeTypeRange& Match(CodeTypeState state, uint8_t byte) {
  const StateRecords& records = kStates[static_cast<int>(state)];
  for (size_t i = 0; i + 1 < records.count; ++i) {
    if (byte >= records.ranges[i].low && byte <= records.ranges[i].high) return records.ranges[i];
  }
  return records.ranges[records.count - 1];
}

// Must name the same code types for which ConvertorHolder::Select creates a converter. If a type
// were listed here without one, Decide would swap the buffered text for an empty string.
bool NeedsConvertor(int32_t code_type) {
  return code_type == kCodeTypeJisEscK || code_type == kCodeTypeEuc ||
         code_type == kCodeTypeJisEscDollarB || code_type == kCodeTypeJisEscDollarAt;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

void CodeTypeDetector::Reset() {
  state_ = CodeTypeState::kStart;
  done_ = false;
  result_ = kCodeTypeUndecided;
}

void CodeTypeDetector::Feed(uint8_t byte) {
  if (done_) return;
  // For ESC $ B the path is kStart, kAfterEsc, kAfterEscDollar, and the B ends it with code type
  // 5.
  const CodeTypeRange& range = Match(state_, byte);
  if (range.final) {
    result_ = range.code_type;
    done_ = true;
  } else {
    state_ = range.next;
  }
}

int32_t DetectJapaneseCodeType(const uint8_t* bytes, size_t count) {
  CodeTypeDetector detector;
  for (size_t i = 0; i < count && !detector.done(); ++i) detector.Feed(bytes[i]);
  switch (detector.result()) {
    case kCodeTypeJisEscK:
    case kCodeTypeEuc:
    case kCodeTypeJisEscDollarB:
    case kCodeTypeJisEscDollarAt:
      return 51932;
    case kCodeTypeShiftJis:
      return 932;
    default:
      return -1;
  }
}

// Two JIS rows share one Shift-JIS first byte: odd rows take second bytes 40-9E, even rows 9F-FC.
// For example 46 7C is 70 and 124: 71 / 2 + 112 = 147 and 124 + 126 = 250, giving 93 FA.
void JisToShiftJis(uint8_t* first, uint8_t* second) {
  int f = *first;
  int s = *second;
  // Rows below 95 give 81-9F and the others E0-EF; the jump from 112 to 176 steps over A0-DF,
  // where the single-byte katakana lie.
  int new_first = f < 95 ? (f + 1) / 2 + 112 : (f + 1) / 2 + 176;
  // In odd rows the offset grows by one above 95, so the second byte goes from 7E to 80 and leaves
  // out 7F.
  int new_second = (f % 2 == 0) ? s + 126 : (s > 95 ? s + 32 : s + 31);
  *first = static_cast<uint8_t>(new_first);
  *second = static_cast<uint8_t>(new_second);
}

size_t CountPlainBytes(const uint8_t* bytes, size_t count) {
  size_t n = 0;
  while (n < count && bytes[n] < 0x80 && bytes[n] != kEsc) ++n;
  return n;
}

void SevenToShiftJISConvertor::Reset() {
  escape_pending_ = false;
  two_byte_ = false;
  skip_next_ = false;
  first_held_ = false;
  held_ = -1;
}

// The order of the tests matters: a byte after ESC or after a held first byte belongs to that
// sequence, even if it is a line break. ESC $ B $ " ESC ( B A comes out as 82 A0 41.
size_t SevenToShiftJISConvertor::Convert(const uint8_t* in, size_t count, std::string* out) {
  size_t before = out->size();
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = in[i];
    if (escape_pending_) {
      escape_pending_ = false;
      if (byte == '$') {
        two_byte_ = true;
        skip_next_ = true;  // the designation's final byte, such as B or @
      } else if (byte == '(') {
        two_byte_ = false;
        skip_next_ = true;
      } else if (byte == 'K') {
        two_byte_ = true;  // ESC K: two-byte mode in, no final byte
      } else if (byte == 'H') {
        two_byte_ = false;  // ESC H: the matching way back
      }
      // The byte after ESC is used up here even when it matches none of the cases, so neither of
      // the two is written.
      continue;
    }
    if (first_held_) {
      uint8_t first = static_cast<uint8_t>(held_);
      uint8_t second = byte;
      JisToShiftJis(&first, &second);
      out->push_back(static_cast<char>(first));
      out->push_back(static_cast<char>(second));
      first_held_ = false;
      held_ = -1;
      continue;
    }
    // Tested before skip_next_, so a line break in place of a designation's final byte is written
    // rather than swallowed.
    if (byte == '\n' || byte == '\r') {
      Reset();
      out->push_back(static_cast<char>(byte));
      continue;
    }
    if (skip_next_) {
      skip_next_ = false;
      continue;
    }
    if (byte == kEsc) {
      escape_pending_ = true;
      continue;
    }
    if (two_byte_) {
      first_held_ = true;
      held_ = byte;
      continue;
    }
    out->push_back(static_cast<char>(byte));
    Reset();
  }
  return out->size() - before;
}

// Two-byte mode remains on when no byte is held, since the early return skips Reset.
size_t SevenToShiftJISConvertor::Finish(std::string* out) {
  if (!first_held_) return 0;
  out->push_back(static_cast<char>(held_));
  Reset();
  return 1;
}

void EUCToShiftJISConvertor::Reset() {
  first_held_ = false;
  single_shift_ = false;
  held_ = -1;
}

// At most one of first_held_ and single_shift_ is set: they are raised only where both are clear,
// and Reset clears both.
size_t EUCToShiftJISConvertor::Convert(const uint8_t* in, size_t count, std::string* out) {
  size_t before = out->size();
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = in[i];
    if (first_held_) {
      if (byte >= 0xA1 && byte <= 0xFE) {
        // Clearing the high bits gives the JIS pair: C6 FC becomes 46 7C and then 93 FA.
        uint8_t first = static_cast<uint8_t>(held_ - 0x80);
        uint8_t second = static_cast<uint8_t>(byte - 0x80);
        JisToShiftJis(&first, &second);
        out->push_back(static_cast<char>(first));
        out->push_back(static_cast<char>(second));
      } else {
        // Without a valid partner both bytes pass unchanged, and the second is not looked at again
        // as the start of a new pair.
        out->push_back(static_cast<char>(held_));
        out->push_back(static_cast<char>(byte));
      }
      Reset();
    } else if (single_shift_) {
      // Half-width katakana are single bytes in Shift-JIS.
      if (!(byte >= 0xA1 && byte <= 0xDF)) out->push_back(static_cast<char>(kSingleShift2));
      out->push_back(static_cast<char>(byte));
      Reset();
    } else if (byte >= 0xA1 && byte <= 0xFE) {
      first_held_ = true;
      held_ = byte;
    } else if (byte == kSingleShift2) {
      single_shift_ = true;
    } else {
      out->push_back(static_cast<char>(byte));
    }
  }
  return out->size() - before;
}

size_t EUCToShiftJISConvertor::Finish(std::string* out) {
  size_t written = 0;
  if (first_held_) {
    out->push_back(static_cast<char>(held_));
    written = 1;
  } else if (single_shift_) {
    out->push_back(static_cast<char>(kSingleShift2));
    written = 1;
  }
  Reset();
  return written;
}

void ConvertorHolder::Select(int32_t code_type) {
  // The first decision stands, because the converter may already hold half a pair.
  if (code_type_ != kCodeTypeUndecided) return;
  code_type_ = code_type;
  if (code_type == kCodeTypeEuc) {
    convertor_ = std::make_unique<EUCToShiftJISConvertor>();
  } else if (code_type == kCodeTypeJisEscK || code_type == kCodeTypeJisEscDollarB ||
             code_type == kCodeTypeJisEscDollarAt) {
    convertor_ = std::make_unique<SevenToShiftJISConvertor>();
  }
}

size_t ConvertorHolder::Convert(const uint8_t* in, size_t count, std::string* out) {
  return convertor_ == nullptr ? 0 : convertor_->Convert(in, count, out);
}

size_t ConvertorHolder::Finish(std::string* out) {
  return convertor_ == nullptr ? 0 : convertor_->Finish(out);
}

void CharsetMapper2SJIS::Decide(int32_t code_type) {
  holder_.Select(code_type);
  if (!NeedsConvertor(code_type)) return;
  // Everything buffered so far, escape sequences included, goes through the
  // converter in one call.
  std::string converted;
  converted.reserve(pending_.size());
  // Converts into a separate string, since appending to pending_ while reading from it could move
  // the bytes being read.
  holder_.Convert(Bytes(pending_), pending_.size(), &converted);
  pending_.swap(converted);
}

void CharsetMapper2SJIS::Write(const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  if (holder_.code_type() != kCodeTypeUndecided) {
    if (NeedsConvertor(holder_.code_type())) {
      holder_.Convert(bytes, count, &pending_);
    } else {
      pending_.append(reinterpret_cast<const char*>(bytes), count);
    }
    return;
  }
  // Buffered before detection, because Decide converts the buffer as a whole, including the bytes
  // of this piece that follow the deciding one.
  pending_.append(reinterpret_cast<const char*>(bytes), count);
  for (size_t i = 0; i < count && !detector_.done(); ++i) detector_.Feed(bytes[i]);
  if (detector_.done()) Decide(detector_.result());
}

void CharsetMapper2SJIS::EndOfInput() {
  // A second call does nothing, and a converter created after the first one is not flushed.
  if (end_of_input_) return;
  end_of_input_ = true;
  holder_.Finish(&pending_);
}

void CharsetMapper2SJIS::Settle(int32_t code_type) {
  if (holder_.code_type() != kCodeTypeUndecided) return;
  Decide(code_type);
}

size_t CharsetMapper2SJIS::Available() const {
  if (holder_.code_type() != kCodeTypeUndecided || end_of_input_) return pending_.size();
  // While undecided, the text stops being available at an ESC or a byte from 0x80 up: the
  // converter must still see those. With "ab" followed by A4 A2, two bytes can be read.
  return CountPlainBytes(Bytes(pending_), pending_.size());
}

// A result of 0 can also mean that the text is still held back; IsDone tells the end apart.
size_t CharsetMapper2SJIS::Read(uint8_t* out, size_t max) {
  size_t n = std::min(max, Available());
  std::copy_n(pending_.data(), n, reinterpret_cast<char*>(out));
  pending_.erase(0, n);
  return n;
}

}  // namespace maravel
