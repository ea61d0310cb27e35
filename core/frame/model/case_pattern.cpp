#include "core/frame/model/case_pattern.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/frame/io/char_conversion.h"

namespace vesk {

namespace {

constexpr uint8_t kApostrophe = '\'';
constexpr uint8_t kCapitalYo = 0xA8;  // Ё
constexpr uint8_t kSmallYo = 0xB8;    // ё

bool IsAsciiUpper(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

// Undoes pattern `p` on `text` with the given lowering and capital test,
// into `out` (room for text.size() bytes): the apostrophes the pattern put
// around the text go (a leading one for 3..5, a trailing one for 6..8, both
// for 9..11, each only when there), then the capitals it made. Returns the
// key, a view into `out`. No string is built: the rules take keys of most
// capitalised words several times per sentence.
template <typename Lower, typename IsCapital>
std::string_view UndoPatternInto(CasePattern p, std::string_view text, char* out, Lower lower,
                                 IsCapital is_capital) {
  size_t begin = 0;
  size_t end = text.size();
  if (end != 0) {
    uint8_t first = static_cast<uint8_t>(text.front());
    uint8_t last = static_cast<uint8_t>(text.back());
    if (p >= 3 && p <= 5 && first == kApostrophe) {
      begin = 1;
    } else if (p >= 6 && p <= 8 && last == kApostrophe) {
      --end;
    } else if (p >= 9 && p <= 11 && first == kApostrophe && last == kApostrophe) {
      --end;
      if (end != 0) begin = 1;
    }
  }
  const size_t n = end - begin;
  if (n == 0) return std::string_view();
  std::memcpy(out, text.data() + begin, n);
  uint8_t first = static_cast<uint8_t>(out[0]);
  if (p == 4 || p == 7 || p == 10 || (p == 1 && is_capital(first))) {
    out[0] = static_cast<char>(lower(first));
  } else if (p == 2 || p == 5 || p == 8 || (p == 11 && is_capital(first))) {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(lower(static_cast<uint8_t>(out[i])));
  }
  return std::string_view(out, n);
}

uint8_t UpperAnyLetter(uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? UpperLatin(ch) : RussianToUpper(ch);
}

}  // namespace

bool IsRussianUpper(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF ? true : ch == kCapitalYo; }
bool IsRussianLower(uint8_t ch) { return ch >= 0xE0 ? true : ch == kSmallYo; }

bool IsRussianLetter(uint8_t ch) { return IsRussianUpper(ch) || IsRussianLower(ch); }

bool IsLatinLetter(uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

uint8_t RussianToLower(uint8_t ch) {
  if (ch >= 0xC0 && ch <= 0xDF) return static_cast<uint8_t>(ch + 0x20);
  if (ch == kCapitalYo) return kSmallYo;
  return ch;
}

uint8_t RussianToUpper(uint8_t ch) {
  if (ch >= 0xE0) return static_cast<uint8_t>(ch - 0x20);
  if (ch == kSmallYo) return kCapitalYo;
  return ch;
}

void LowerRussianInPlace(uint8_t& ch, uint8_t& changed) {
  changed = IsRussianUpper(ch) ? 1 : 0;
  if (changed) ch = RussianToLower(ch);
}

namespace {

// The key of `source` under pattern `p`, Latin letters lowered. The rules
// ask for the keys of most words several times per sentence, and most words
// are written in small letters (pattern 0): those are lowered in place
// without a string in between, and one without a capital letter is its own
// key.
// Whether `source` holds a capital A-Z, eight bytes at a time: a byte x is
// one when 0x40 < x < 0x5B (the bytes at or above 0x80 masked off first).
bool HasLatinCapital(const SourceText& source) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kLow7 = kOnes * 0x7F;
  constexpr uint64_t kHigh = kOnes * 0x80;
  static_assert(SourceText::kCapacity % 8 == 0, "the key is read in whole words");
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const size_t size = source.size();
  for (size_t at = 0; at < size; at += 8) {
    // The whole word lies inside the text's bytes; those past its end are
    // masked off.
    uint64_t w = 0;
    std::memcpy(&w, source.data() + at, 8);
    if (size - at < 8) w &= (uint64_t{1} << (8 * (size - at))) - 1;
    const uint64_t low = w & kLow7;
    if (((kOnes * (0x7F + 0x5B) - low) & ~w & (low + kOnes * (0x7F - 0x40)) & kHigh) != 0) {
      return true;
    }
  }
  return false;
}

SourceText SourceKey(CasePattern p, const SourceText& source) {
  std::string_view text = source.view();
  if ((p == 1 || p == 2) && !source.empty()) {
    // No apostrophes to strip: the capitals are lowered in a copy.
    SourceText key = source;
    const size_t n = p == 1 ? 1 : key.size();
    if (p == 2 || IsAsciiUpper(key[0])) {
      for (size_t i = 0; i < n; ++i) key.Set(i, LowerLatin(key[i]));
    }
    return key;
  }
  if (p != 0) {
    char key[SourceText::kCapacity];
    return SourceText(UndoPatternInto(p, text, key, LowerLatin, IsAsciiUpper));
  }
  if (!HasLatinCapital(source)) return source;
  char lowered[SourceText::kCapacity];
  size_t n = std::min(text.size(), SourceText::kCapacity);
  for (size_t i = 0; i < n; ++i) {
    char ch = text[i];
    lowered[i] = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch | 0x20) : ch;
  }
  return SourceText(std::string_view(lowered, n));
}

}  // namespace

SourceText ReadingKey(int word, const Reading& reading) {
  return SourceKey(Words().Word(word).case_pattern, reading.source);
}

WordKey FirstReadingKey(int word) {
  const Reading& first = Words().FirstReading(word);
  const CasePattern p = Words().Word(word).case_pattern;
  if (p == 0 && !HasLatinCapital(first.source)) return WordKey(first.source);
  return WordKey(SourceKey(p, first.source));
}

SourceText ReadingBaseKey(int word, const Reading& reading) {
  return SourceKey(Words().Word(word).case_pattern, reading.base);
}

TranslationText VariantText(int word, int n, const Reading& reading) {
  CasePattern p = Words().Word(word).case_pattern;
  std::string_view text = reading.ReadVariant(n).translation.view();
  if (p == 0) return TranslationText(text);
  char key[TranslationText::kCapacity];
  return TranslationText(UndoPatternInto(p, text, key, RussianToLower, IsRussianUpper));
}

std::string TranslationForm(CasePattern p, std::string_view text) {
  std::string form(text);
  bool front = false;
  bool behind = false;
  switch (CapitalsOf(p)) {
    case 2:
      for (char& ch : form) ch = static_cast<char>(RussianToUpper(static_cast<uint8_t>(ch)));
      front = p == 5 || p == 11;
      behind = p == 8 || p == 11;
      break;
    case 1:
      if (!form.empty())
        form.front() = static_cast<char>(RussianToUpper(static_cast<uint8_t>(form.front())));
      front = p == 4 || p == 10;
      behind = p == 7 || p == 10;
      break;
    default:
      front = p == 3 || p == 9;
      behind = p == 6 || p == 9;
      break;
  }
  if (front) form.insert(form.begin(), '\'');
  if (behind) form.push_back('\'');
  return form;
}

void SetTranslation(int word, int n, std::string_view text) {
  CheckRange(n >= 1);
  WordSlot& slot = Words().MutableWord(word);
  TranslationText form(TranslationForm(slot.case_pattern, text));
  // Bounded by the list: every reading is visited once.
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= n) r->variant(n).translation = form;
  }
}

void SetReadingTranslation(int word, int n, Reading& reading, std::string_view text) {
  reading.variant(n).translation =
      TranslationText(TranslationForm(Words().Word(word).case_pattern, text));
}

void KeepWrittenCase(std::string& text, std::string_view written) {
  auto is_word_char = [](char ch) {
    uint8_t b = static_cast<uint8_t>(ch);
    return IsLatinLetter(b) || (b >= '0' && b <= '9');
  };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && !is_word_char(text[begin])) ++begin;
  while (end > begin && !is_word_char(text[end - 1])) --end;
  if (begin == end || end - begin > written.size()) return;
  const size_t n = end - begin;
  // The first place where `written` holds the text's letters, either case.
  for (size_t at = 0; at + n <= written.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < n && same; ++i) {
      same = LowerLatin(static_cast<uint8_t>(text[begin + i])) ==
             LowerLatin(static_cast<uint8_t>(written[at + i]));
    }
    if (same) {
      text.replace(begin, n, written.substr(at, n));
      return;
    }
  }
}

std::string ApplyCasePattern(bool english, CasePattern p, std::string_view text,
                             std::string_view mark) {
  std::string out(text);
  auto upper_at = [&out](size_t i, bool latin_only) {
    if (i >= out.size()) return;
    uint8_t ch = static_cast<uint8_t>(out[i]);
    out[i] = static_cast<char>(latin_only ? UpperLatin(ch) : UpperAnyLetter(ch));
  };
  if (p == 1 || p == 4 || p == 7 || p == 10) {
    if (!english) {
      upper_at(0, false);
    } else {
      size_t blank = out.find(' ');
      bool the_name = blank != std::string::npos && out.compare(0, blank + 1, "the ") == 0 &&
                      mark.size() == 1 && static_cast<uint8_t>(mark[0]) == kTheNameMark;
      if (the_name) {
        upper_at(blank + 1, true);
        if (WordCount() == 0) upper_at(0, true);
      } else {
        upper_at(0, true);
      }
    }
  } else if (p == 2 || p == 5 || p == 8) {
    for (size_t i = 0; i < out.size(); ++i) upper_at(i, english);
  }
  if (p == 3 || p == 4 || p == 5 || p >= 9) {
    if (out == "*")
      out = "'";
    else
      out.insert(out.begin(), '\'');
  }
  if (p >= 6 && p <= 11) {
    if (out == "*")
      out = "'";
    else
      out.push_back('\'');
  }
  return out;
}

}  // namespace vesk
