#include "core/frame/model/transliteration.h"

#include <string>

#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

// cp1251 lower-case Russian letters.
constexpr uint8_t Byte(char letter) { return static_cast<uint8_t>(letter); }
constexpr uint8_t kA = Byte(u'а'_cp1251);
constexpr uint8_t kBe = Byte(u'б'_cp1251);
constexpr uint8_t kVe = Byte(u'в'_cp1251);
constexpr uint8_t kGe = Byte(u'г'_cp1251);
constexpr uint8_t kDe = Byte(u'д'_cp1251);
constexpr uint8_t kIe = Byte(u'е'_cp1251);
constexpr uint8_t kZhe = Byte(u'ж'_cp1251);
constexpr uint8_t kZe = Byte(u'з'_cp1251);
constexpr uint8_t kI = Byte(u'и'_cp1251);
constexpr uint8_t kShortI = Byte(u'й'_cp1251);
constexpr uint8_t kKa = Byte(u'к'_cp1251);
constexpr uint8_t kEl = Byte(u'л'_cp1251);
constexpr uint8_t kEm = Byte(u'м'_cp1251);
constexpr uint8_t kEn = Byte(u'н'_cp1251);
constexpr uint8_t kO = Byte(u'о'_cp1251);
constexpr uint8_t kPe = Byte(u'п'_cp1251);
constexpr uint8_t kEr = Byte(u'р'_cp1251);
constexpr uint8_t kEs = Byte(u'с'_cp1251);
constexpr uint8_t kTe = Byte(u'т'_cp1251);
constexpr uint8_t kU = Byte(u'у'_cp1251);
constexpr uint8_t kEf = Byte(u'ф'_cp1251);
constexpr uint8_t kKha = Byte(u'х'_cp1251);
constexpr uint8_t kTse = Byte(u'ц'_cp1251);
constexpr uint8_t kChe = Byte(u'ч'_cp1251);
constexpr uint8_t kSha = Byte(u'ш'_cp1251);
constexpr uint8_t kShcha = Byte(u'щ'_cp1251);
constexpr uint8_t kHardSign = Byte(u'ъ'_cp1251);
constexpr uint8_t kYery = Byte(u'ы'_cp1251);
constexpr uint8_t kSoftSign = Byte(u'ь'_cp1251);
constexpr uint8_t kE = Byte(u'э'_cp1251);
constexpr uint8_t kYu = Byte(u'ю'_cp1251);
constexpr uint8_t kYa = Byte(u'я'_cp1251);
constexpr uint8_t kYo = Byte(u'ё'_cp1251);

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
    {"a", "а"_cp1251},    {"b", "б"_cp1251},   {"ch", "ч"_cp1251},  {"ce", "се"_cp1251},
    {"ci", "си"_cp1251},  {"ck", "к"_cp1251},  {"c", "к"_cp1251},   {"d", "д"_cp1251},
    {"ee", "и"_cp1251},   {"ei", "и"_cp1251},  {"e", "е"_cp1251},   {"f", "ф"_cp1251},
    {"gy", "джи"_cp1251}, {"g", "г"_cp1251},   {"h", "х"_cp1251},   {"ia", "ья"_cp1251},
    {"ie", "и"_cp1251},   {"io", "ьо"_cp1251}, {"iu", "ю"_cp1251},  {"i", "и"_cp1251},
    {"j", "дж"_cp1251},   {"kh", "х"_cp1251},  {"k", "к"_cp1251},   {"l", "л"_cp1251},
    {"m", "м"_cp1251},    {"n", "н"_cp1251},   {"oo", "у"_cp1251},  {"o", "о"_cp1251},
    {"ph", "ф"_cp1251},   {"p", "п"_cp1251},   {"q", "к"_cp1251},   {"r", "р"_cp1251},
    {"shch", "щ"_cp1251}, {"sch", "ш"_cp1251}, {"sh", "ш"_cp1251},  {"s", "с"_cp1251},
    {"th", "т"_cp1251},   {"ti", "ци"_cp1251}, {"ts", "ц"_cp1251},  {"t", "т"_cp1251},
    {"u", "у"_cp1251},    {"v", "в"_cp1251},   {"w", "у"_cp1251},   {"x", "кс"_cp1251},
    {"ya", "я"_cp1251},   {"ye", "е"_cp1251},  {"yu", "ью"_cp1251}, {"y", "и"_cp1251},
    {"zh", "ж"_cp1251},   {"z", "з"_cp1251},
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
    if (ch == kCarriedCharMark && text.size() - i >= kCarriedCharLength) {
      // A carried character (0x7F and four hex digits) is no letter of
      // either alphabet: it goes over as it stands.
      out.Append(text.substr(i, kCarriedCharLength));
      i += kCarriedCharLength;
      continue;
    }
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

Text255 TransliterateWord(int word, const Reading& reading, std::string_view first_text) {
  CasePattern p = Words().Word(word).case_pattern;
  std::string text;
  int used = reading.variants_used;
  if (used > reading.variants_allocated()) used = reading.variants_allocated();
  for (int v = 1; v <= used; ++v) {
    if (v > 1) text.push_back(' ');
    text.append(v == 1 && !first_text.empty() ? first_text : reading.variant(v).translation.view());
  }
  size_t from = 0;
  size_t to = 0;
  CapitalRange(p, text.size(), from, to);
  ChangeRange(text, from, to, LowerLetter);
  std::string result(Transliterate(SentenceDirection().target->latin, text).view());
  CapitalRange(p, result.size(), from, to);
  ChangeRange(result, from, to, UpperLetter);
  return Text255(result);
}

}  // namespace vesk

namespace vesk {

namespace {

bool IsLatinVowel(char ch) { return ch == 'a' || ch == 'e' || ch == 'i' || ch == 'o' || ch == 'u' || ch == 'y'; }

// Where a group of the name table applies.
enum class At : uint8_t { kAnywhere, kStart, kEnd };

struct NameRule {
  std::string_view latin;
  std::string_view russian;
  At at;
};

// Tried in order at each place; the first that matches is taken whole.
// Single letters that depend on their neighbours (c, g, e, h, w, y) are
// decided in TranscribeEnglishName.
constexpr NameRule kNameRules[] = {
    {"mc", "мак"_cp1251, At::kStart},   {"wr", "р"_cp1251, At::kStart},
    {"kn", "н"_cp1251, At::kStart},     {"wh", "у"_cp1251, At::kStart},
    {"ya", "я"_cp1251, At::kStart},     {"yo", "йо"_cp1251, At::kStart},
    {"yu", "ю"_cp1251, At::kStart},     {"ye", "йе"_cp1251, At::kStart},
    {"e", "э"_cp1251, At::kStart},      {"igh", "ай"_cp1251, At::kEnd},
    {"dge", "дж"_cp1251, At::kEnd},     {"gue", "г"_cp1251, At::kEnd},
    {"que", "к"_cp1251, At::kEnd},      {"ey", "и"_cp1251, At::kEnd},
    {"ie", "и"_cp1251, At::kEnd},       {"ia", "ия"_cp1251, At::kEnd},
    {"ow", "оу"_cp1251, At::kEnd},      {"tch", "тч"_cp1251, At::kAnywhere},
    {"sch", "ш"_cp1251, At::kAnywhere}, {"ight", "айт"_cp1251, At::kAnywhere},
    {"sh", "ш"_cp1251, At::kAnywhere},  {"ch", "ч"_cp1251, At::kAnywhere},
    {"ck", "к"_cp1251, At::kAnywhere},  {"ph", "ф"_cp1251, At::kAnywhere},
    {"th", "т"_cp1251, At::kAnywhere},  {"qu", "кв"_cp1251, At::kAnywhere},
    {"ee", "и"_cp1251, At::kAnywhere},  {"ea", "и"_cp1251, At::kAnywhere},
    {"ie", "и"_cp1251, At::kAnywhere},  {"oo", "у"_cp1251, At::kAnywhere},
    {"ou", "ау"_cp1251, At::kAnywhere}, {"oa", "о"_cp1251, At::kAnywhere},
    {"ai", "ей"_cp1251, At::kAnywhere}, {"ay", "ей"_cp1251, At::kAnywhere},
    {"ey", "ей"_cp1251, At::kAnywhere}, {"ei", "ей"_cp1251, At::kAnywhere},
    {"oy", "ой"_cp1251, At::kAnywhere}, {"oi", "ой"_cp1251, At::kAnywhere},
    {"au", "о"_cp1251, At::kAnywhere},  {"aw", "о"_cp1251, At::kAnywhere},
    {"ew", "ью"_cp1251, At::kAnywhere}, {"ow", "оу"_cp1251, At::kAnywhere},
    {"x", "кс"_cp1251, At::kAnywhere},  {"j", "дж"_cp1251, At::kAnywhere},
    {"a", "а"_cp1251, At::kAnywhere},   {"b", "б"_cp1251, At::kAnywhere},
    {"d", "д"_cp1251, At::kAnywhere},   {"f", "ф"_cp1251, At::kAnywhere},
    {"i", "и"_cp1251, At::kAnywhere},   {"k", "к"_cp1251, At::kAnywhere},
    {"l", "л"_cp1251, At::kAnywhere},   {"m", "м"_cp1251, At::kAnywhere},
    {"n", "н"_cp1251, At::kAnywhere},   {"o", "о"_cp1251, At::kAnywhere},
    {"p", "п"_cp1251, At::kAnywhere},   {"q", "к"_cp1251, At::kAnywhere},
    {"r", "р"_cp1251, At::kAnywhere},   {"s", "с"_cp1251, At::kAnywhere},
    {"t", "т"_cp1251, At::kAnywhere},   {"u", "у"_cp1251, At::kAnywhere},
    {"v", "в"_cp1251, At::kAnywhere},   {"z", "з"_cp1251, At::kAnywhere},
};

// The Russian of one of the letters that depend on their neighbours, or
// nothing when the letter is silent; `known` is cleared for other letters.
std::string_view ContextLetter(std::string_view name, size_t i, bool& known) {
  known = true;
  const char ch = name[i];
  const char next = i + 1 < name.size() ? name[i + 1] : '\0';
  const char prev = i > 0 ? name[i - 1] : '\0';
  const bool last = i + 1 == name.size();
  switch (ch) {
    case 'c':
      return next == 'e' || next == 'i' || next == 'y' ? "с"_cp1251 : "к"_cp1251;
    case 'g':
      if (prev == 'g') return "г"_cp1251;
      return next == 'e' || next == 'y' ? "дж"_cp1251 : "г"_cp1251;
    case 'e':
      // A final e after a consonant is silent in a word of four letters or
      // more (Blake, Rose); after a vowel it is э (Joel).
      if (last && name.size() >= 4 && !IsLatinVowel(prev)) return {};
      return IsLatinVowel(prev) && prev != 'i' ? "э"_cp1251 : "е"_cp1251;
    case 'h':
      if (i == 0 || !IsLatinVowel(prev)) return "х"_cp1251;
      return {};
    case 'w':
      return IsLatinVowel(next) ? "у"_cp1251 : std::string_view{};
    case 'y':
      if (IsLatinVowel(next)) return "й"_cp1251;
      return "и"_cp1251;
    default:
      known = false;
      return {};
  }
}

}  // namespace

std::string TranscribeEnglishName(std::string_view name) {
  std::string out;
  size_t i = 0;
  // Each step takes at least one character, so the walk ends.
  while (i < name.size()) {
    const char ch = name[i];
    if (ch < 'a' || ch > 'z') {
      out.push_back(ch);
      ++i;
      continue;
    }
    // A vowel before one consonant and a silent final e is long: Blake,
    // Mike, Stone, Duke.
    if (i + 3 == name.size() && name.size() >= 4 && name.back() == 'e' && !IsLatinVowel(name[i + 1]) &&
        (i == 0 || !IsLatinVowel(name[i - 1]))) {
      std::string_view long_vowel = ch == 'a'   ? "ей"_cp1251
                                    : ch == 'i' ? "ай"_cp1251
                                    : ch == 'o' ? "оу"_cp1251
                                    : ch == 'u' ? "ю"_cp1251
                                                : std::string_view{};
      if (!long_vowel.empty()) {
        out.append(long_vowel);
        ++i;
        continue;
      }
    }
    const NameRule* match = nullptr;
    for (const NameRule& rule : kNameRules) {
      if (name.substr(i, rule.latin.size()) != rule.latin) continue;
      if (rule.at == At::kStart && i != 0) continue;
      if (rule.at == At::kEnd && i + rule.latin.size() != name.size()) continue;
      if (rule.latin.size() == 1 && rule.at == At::kAnywhere) {
        bool known = false;
        ContextLetter(name, i, known);
        if (known) continue;
      }
      match = &rule;
      break;
    }
    if (match == nullptr) {
      bool known = false;
      std::string_view letter = ContextLetter(name, i, known);
      out.append(letter);
      ++i;
      continue;
    }
    out.append(match->russian);
    i += match->latin.size();
  }
  return out;
}

namespace {

struct RussianNameRule {
  std::string_view russian;
  std::string_view latin;
};

// The transcription read the other way: the Russian groups of English
// spellings first, then one letter each.
constexpr RussianNameRule kRussianNameRules[] = {
    {"дж"_cp1251, "j"},  {"кс"_cp1251, "x"},  {"ей"_cp1251, "ey"}, {"ай"_cp1251, "ai"},
    {"ой"_cp1251, "oy"}, {"ий"_cp1251, "y"},  {"ью"_cp1251, "ew"}, {"а"_cp1251, "a"},
    {"б"_cp1251, "b"},   {"в"_cp1251, "v"},   {"г"_cp1251, "g"},   {"д"_cp1251, "d"},
    {"е"_cp1251, "e"},   {"ё"_cp1251, "yo"},  {"ж"_cp1251, "zh"},  {"з"_cp1251, "z"},
    {"и"_cp1251, "i"},   {"й"_cp1251, "y"},   {"к"_cp1251, "k"},   {"л"_cp1251, "l"},
    {"м"_cp1251, "m"},   {"н"_cp1251, "n"},   {"о"_cp1251, "o"},   {"п"_cp1251, "p"},
    {"р"_cp1251, "r"},   {"с"_cp1251, "s"},   {"т"_cp1251, "t"},   {"у"_cp1251, "u"},
    {"ф"_cp1251, "f"},   {"х"_cp1251, "h"},   {"ц"_cp1251, "ts"},  {"ч"_cp1251, "ch"},
    {"ш"_cp1251, "sh"},  {"щ"_cp1251, "shch"}, {"ъ"_cp1251, ""},   {"ы"_cp1251, "y"},
    {"ь"_cp1251, ""},    {"э"_cp1251, "e"},   {"ю"_cp1251, "yu"},  {"я"_cp1251, "ya"},
};

}  // namespace

std::string RomaniseRussianName(std::string_view name) {
  std::string out;
  size_t i = 0;
  // Each step takes at least one character, so the walk ends.
  while (i < name.size()) {
    const RussianNameRule* match = nullptr;
    for (const RussianNameRule& rule : kRussianNameRules) {
      if (name.substr(i, rule.russian.size()) == rule.russian) {
        // кс is x at the end only (Макс, Алекс; Джексон).
        if (rule.latin == "x" && i + rule.russian.size() != name.size()) continue;
        match = &rule;
        break;
      }
    }
    if (match == nullptr) {
      out.push_back(name[i]);
      ++i;
    } else {
      out.append(match->latin);
      i += match->russian.size();
    }
  }
  return out;
}

}  // namespace vesk
