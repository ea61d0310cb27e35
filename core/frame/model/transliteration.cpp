#include "core/frame/model/transliteration.h"

#include <string>

#include "core/frame/io/char_conversion.h"
#include "core/frame/model/case_pattern.h"

namespace vesk {

namespace {

// cp1251 lower-case Russian letters.
constexpr uint8_t kA = 0xE0, kBe = 0xE1, kVe = 0xE2, kGe = 0xE3, kDe = 0xE4, kIe = 0xE5,
                  kZhe = 0xE6, kZe = 0xE7, kI = 0xE8, kShortI = 0xE9, kKa = 0xEA, kEl = 0xEB,
                  kEm = 0xEC, kEn = 0xED, kO = 0xEE, kPe = 0xEF, kEr = 0xF0, kEs = 0xF1, kTe = 0xF2,
                  kU = 0xF3, kEf = 0xF4, kKha = 0xF5, kTse = 0xF6, kChe = 0xF7, kSha = 0xF8,
                  kShcha = 0xF9, kHardSign = 0xFA, kYery = 0xFB, kSoftSign = 0xFC, kE = 0xFD,
                  kYu = 0xFE, kYa = 0xFF, kYo = 0xB8;

// The Latin letter group of one lower-case Russian letter, looking at the
// letter after it where the rule needs to; `consumed` is how many letters
// the group stands for.
std::string_view RussianToLatin(uint8_t ch, int next, int& consumed) {
  consumed = 1;
  switch (ch) {
    case kA:
      return "a";
    case kBe:
      return "b";
    case kVe:
      return "v";
    case kGe:
      return "g";
    case kDe:
      if (next == kZhe) {
        consumed = 2;
        return "j";
      }
      return "d";
    case kIe:
    case kYo:
    case kE:
      return "e";
    case kZhe:
      return "zh";
    case kZe:
      return "z";
    case kI:
    case kShortI:
      return "i";
    case kKa:
      if (next == kEs) {
        consumed = 2;
        return "x";
      }
      return "k";
    case kEl:
      return "l";
    case kEm:
      return "m";
    case kEn:
      return "n";
    case kO:
      return "o";
    case kPe:
      return "p";
    case kEr:
      return "r";
    case kEs:
      return "s";
    case kTe:
      return "t";
    case kU:
      return "u";
    case kEf:
      return "f";
    case kKha:
      return "kh";
    case kTse:
      return "ts";
    case kChe:
      return "ch";
    case kSha:
      return "sh";
    case kShcha:
      return "shch";
    case kHardSign:
      return "";
    case kYery:
      return "y";
    case kSoftSign:
      if (next == kO) {
        consumed = 2;
        return "io";
      }
      if (next == kYu) {
        consumed = 2;
        return "iu";
      }
      if (next == kYa) {
        consumed = 2;
        return "ia";
      }
      return "";
    case kYu:
      return "iu";
    case kYa:
      return "ya";
    default:
      return {};
  }
}

// One replacement of the Latin-to-Russian table: the Latin group and its
// Russian letters (cp1251).
struct LatinRule {
  std::string_view latin;
  std::string_view russian;
};

// Groups tried in order for each starting letter; the first that matches is
// consumed whole. The last rule of each letter is the letter alone.
constexpr LatinRule kLatinRules[] = {
    {"a", "\xE0"},          {"b", "\xE1"},      {"ch", "\xF7"},     {"ce", "\xF1\xE5"},
    {"ci", "\xF1\xE8"},     {"ck", "\xEA"},     {"c", "\xEA"},      {"d", "\xE4"},
    {"ee", "\xE8"},         {"ei", "\xE8"},     {"e", "\xE5"},      {"f", "\xF4"},
    {"gy", "\xE4\xE6\xE8"}, {"g", "\xE3"},      {"h", "\xF5"},      {"ia", "\xFC\xFF"},
    {"ie", "\xE8"},         {"io", "\xFC\xEE"}, {"iu", "\xFE"},     {"i", "\xE8"},
    {"j", "\xE4\xE6"},      {"kh", "\xF5"},     {"k", "\xEA"},      {"l", "\xEB"},
    {"m", "\xEC"},          {"n", "\xED"},      {"oo", "\xF3"},     {"o", "\xEE"},
    {"ph", "\xF4"},         {"p", "\xEF"},      {"q", "\xEA"},      {"r", "\xF0"},
    {"shch", "\xF9"},       {"sch", "\xF8"},    {"sh", "\xF8"},     {"s", "\xF1"},
    {"th", "\xF2"},         {"ti", "\xF6\xE8"}, {"ts", "\xF6"},     {"t", "\xF2"},
    {"u", "\xF3"},          {"v", "\xE2"},      {"w", "\xF3"},      {"x", "\xEA\xF1"},
    {"ya", "\xFF"},         {"ye", "\xE5"},     {"yu", "\xFC\xFE"}, {"y", "\xE8"},
    {"zh", "\xE6"},         {"z", "\xE7"},
};

// Either alphabet: Latin letters are untouched by the Russian case
// functions and the other way round.
uint8_t LowerLetter(uint8_t ch) { return RussianToLower(LowerLatin(ch)); }
uint8_t UpperLetter(uint8_t ch) { return RussianToUpper(UpperLatin(ch)); }

// Applies `change` to the characters [from, to) of `text` that exist.
template <typename Change>
void ChangeRange(std::string& text, size_t from, size_t to, Change change) {
  for (size_t i = from; i < to && i < text.size(); ++i) {
    text[i] = static_cast<char>(change(static_cast<uint8_t>(text[i])));
  }
}

// The characters whose case pattern `p` carries: [from, to).
void CapitalRange(CasePattern p, size_t size, size_t& from, size_t& to) {
  from = to = 0;
  if (CapitalsOf(p) == 1) {
    from = (p == 4 || p == 10) ? 1 : 0;
    to = from + 1;
  } else if (CapitalsOf(p) == 2) {
    if (p == 11) {
      from = 1;
      to = size > 0 ? size - 1 : 0;
    } else {
      from = p == 5 ? 1 : 0;
      to = size;
    }
  }
}

}  // namespace

Text255 Transliterate(bool to_latin, std::string_view text) {
  Text255 out;
  size_t i = 0;
  // Each step consumes at least one character, so the walk ends.
  while (i < text.size()) {
    uint8_t ch = static_cast<uint8_t>(text[i]);
    if (to_latin) {
      int next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : -1;
      int consumed = 1;
      std::string_view group = RussianToLatin(ch, next, consumed);
      if (group.data() == nullptr)
        out.PushBack(ch);
      else
        out.Append(group);
      i += static_cast<size_t>(consumed);
      continue;
    }
    if (ch == 'e' && i + 1 == text.size() && text.size() >= 2) {
      // A final e is silent; pairs cannot start at the last character.
      ++i;
      continue;
    }
    const LatinRule* match = nullptr;
    for (const LatinRule& rule : kLatinRules) {
      if (text.substr(i, rule.latin.size()) == rule.latin) {
        match = &rule;
        break;
      }
    }
    if (match == nullptr) {
      out.PushBack(ch);
      ++i;
    } else {
      out.Append(match->russian);
      i += match->latin.size();
    }
  }
  return out;
}

Text255 TransliterateWord(int word, const Reading& reading) {
  CasePattern p = Words().Word(word).case_pattern;
  std::string text;
  int used = reading.variants_used;
  if (used > reading.variants_allocated()) used = reading.variants_allocated();
  for (int v = 1; v <= used; ++v) {
    if (v > 1) text.push_back(' ');
    text.append(reading.variant(v).translation.view());
  }
  size_t from = 0;
  size_t to = 0;
  CapitalRange(p, text.size(), from, to);
  ChangeRange(text, from, to, LowerLetter);
  std::string result(Transliterate(sentence_model.direction != 0, text).view());
  CapitalRange(p, result.size(), from, to);
  ChangeRange(result, from, to, UpperLetter);
  return Text255(result);
}

}  // namespace vesk
