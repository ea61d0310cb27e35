/*
 * Turns a text notation into the word table or a list of readings, turns both back into text, and
 * checks how the lists are linked. On the way in, a line becomes tokens of cp1251 bytes with
 * escape flags, then a slot, its readings and their variants. On the way out, values that the
 * parser fills in by default are omitted and special characters are escaped. BuildWordTable works
 * on the shared model behind Words() and sentence_model: it resets that first, and again when a
 * line fails, so a failed build leaves no partly filled table.
 */
#include "core/frame/model/model_notation.h"

#include <charconv>
#include <set>
#include <vector>

#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"

namespace vesk {

namespace {

// One character of a token: a cp1251 byte and whether it was escaped (an
// escaped character is never structural).
struct Char {
  uint8_t byte;
  bool escaped;
};

// One piece of a line between blanks. A token without characters is the empty text, written as two
// quotes.
struct Token {
  std::vector<Char> chars;
};

// Longest walk the checker follows before it calls a list cyclic.
constexpr int kMaxListWalk = 100000;

// True when the token is just this character, unescaped. A + between blanks therefore separates
// variants, while an escaped one or a+b is text.
bool IsSymbol(const Token& t, char c) {
  return t.chars.size() == 1 && !t.chars[0].escaped && t.chars[0].byte == static_cast<uint8_t>(c);
}

bool StartsWith(const Token& t, char c) {
  return !t.chars.empty() && !t.chars[0].escaped && t.chars[0].byte == static_cast<uint8_t>(c);
}

size_t FindUnescaped(const Token& t, char c, size_t from) {
  for (size_t i = from; i < t.chars.size(); ++i) {
    if (!t.chars[i].escaped && t.chars[i].byte == static_cast<uint8_t>(c)) return i;
  }
  return std::string::npos;
}

// The escape flags are lost here, so separators that may be escaped must be looked up in the token
// beforehand. An end beyond the token is cut to its length.
std::string TextOf(const Token& t, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < t.chars.size(); ++i)
    s.push_back(static_cast<char>(t.chars[i].byte));
  return s;
}

std::string TextOf(const Token& t) { return TextOf(t, 0, t.chars.size()); }

// Splits a token at every unescaped `sep` into texts.
std::vector<std::string> SplitToken(const Token& t, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = FindUnescaped(t, sep, start);
    // The rest is added even when empty, so there is at least one part, and a trailing separator
    // gives an empty last one.
    if (at == std::string::npos) {
      parts.push_back(TextOf(t, start, t.chars.size()));
      return parts;
    }
    parts.push_back(TextOf(t, start, at));
    start = at + 1;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one UTF-8 character at text[i] into a cp1251 byte; advances i.
bool DecodeCyrillic(std::string_view text, size_t& i, uint8_t& byte) {
  uint8_t lead = static_cast<uint8_t>(text[i]);
  // Accepts just the two-byte form, whose lead byte starts with the bits 110. A lead byte at the
  // end of the text is refused before its trail byte is read.
  if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size()) return false;
  uint8_t trail = static_cast<uint8_t>(text[i + 1]);
  if ((trail & 0xC0) != 0x80) return false;
  unsigned code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
  // The index moves on even if the character is refused below; both callers give up on false and
  // do not use it again.
  i += 2;
  // А to я are 64 consecutive characters in both encodings, so one offset converts them: а is
  // 0x430, and 0xC0 + 0x20 gives 0xE0. Ё and ё lie outside that run and are handled one by one.
  if (code >= 0x410 && code <= 0x44F) {
    byte = static_cast<uint8_t>(0xC0 + (code - 0x410));
  } else if (code == 0x401) {
    byte = 0xA8;
  } else if (code == 0x451) {
    byte = 0xB8;
  } else {
    return false;
  }
  return true;
}

// Splits a line at spaces, tabs and carriage returns. Tokens gathered before a failure stay in the
// vector, so its content counts only after a true result.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  Token current;
  bool in_token = false;
  // Does nothing between tokens, so a run of blanks adds no empty ones.
  auto finish = [&] {
    if (in_token) tokens.push_back(current);
    current.chars.clear();
    in_token = false;
  };
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      finish();
      ++i;
      continue;
    }
    // Two quotes mean the empty text at the start of a token and before a space, a tab or the end
    // of the line. Inside a longer token a quote is an ordinary character.
    if (c == '"' && !in_token && i + 1 < line.size() && line[i + 1] == '"' &&
        (i + 2 == line.size() || line[i + 2] == ' ' || line[i + 2] == '\t')) {
      tokens.push_back(Token{});  // the empty text
      i += 2;
      continue;
    }
    in_token = true;
    uint8_t byte = 0;
    bool escaped = false;
    if (c == '\\') {
      if (i + 1 >= line.size()) {
        error = "a backslash ends the line";
        return false;
      }
      escaped = true;
      char next = line[i + 1];
      // Both hex digits are needed: \xE0 gives 14 * 16 + 0 = 224, the byte of а, while \xyz is an
      // escaped x followed by yz.
      if (next == 'x' && i + 3 < line.size() && HexDigit(line[i + 2]) >= 0 &&
          HexDigit(line[i + 3]) >= 0) {
        byte = static_cast<uint8_t>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
        i += 4;
      } else if (static_cast<uint8_t>(next) >= 0x80) {
        // Steps past the backslash so that decoding starts at the lead byte; DecodeCyrillic then
        // moves the index over the letter.
        ++i;
        if (!DecodeCyrillic(line, i, byte)) {
          error = "a character outside cp1251 letters (use \\xHH)";
          return false;
        }
      } else {
        byte = static_cast<uint8_t>(next);
        i += 2;
      }
    } else if (static_cast<uint8_t>(c) >= 0x80) {
      if (!DecodeCyrillic(line, i, byte)) {
        error = "a character outside cp1251 letters (use \\xHH)";
        return false;
      }
    } else {
      byte = static_cast<uint8_t>(c);
      ++i;
    }
    current.chars.push_back(Char{byte, escaped});
  }
  finish();
  return true;
}

// The whole text has to be the number: an empty text, a leading blank or plus sign, trailing
// characters and overflow all fail. The output may already hold the parsed number when the range
// check fails, so it must not be used after false.
bool ParseNumber(const std::string& text, long low, long high, long& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto result = std::from_chars(begin, end, value);
  return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

// The first unescaped colon ends the key, and later colons belong to the value. Variant options
// start at 1 to skip their dot.
bool SplitOption(const Token& t, size_t from, std::string& key, std::string& value) {
  size_t colon = FindUnescaped(t, ':', from);
  if (colon == std::string::npos) return false;
  key = TextOf(t, from, colon);
  value = TextOf(t, colon + 1, t.chars.size());
  return true;
}

bool ApplyVariantOption(const Token& t, Variant& v, std::string& error) {
  std::string key;
  std::string value;
  long n = 0;
  if (!SplitOption(t, 1, key, value)) {
    error = "a variant option needs key:value";
    return false;
  }
  if (key == "attr") {
    v.attribute.Assign(value);
  } else if (key == "second") {
    v.second_code.Assign(value);
  } else if (key == "ending") {
    v.ending.Assign(value);
  } else if (key == "num" || key == "clause" || key == "row" || key == "col") {
    if (!ParseNumber(value, 0, 255, n)) {
      error = "option ." + key + " needs a number 0..255";
      return false;
    }
    uint8_t b = static_cast<uint8_t>(n);
    if (key == "num")
      v.number = b;
    else if (key == "clause")
      v.form_count = b;
    else if (key == "row")
      v.row_class = b;
    else
      v.column_class = b;
  } else if (key == "forms") {
    if (value.size() > 2 * Variant::kFormPairs) {
      error = "option .forms holds at most 12 characters";
      return false;
    }
    // Even positions fill form and odd ones number, so abcd becomes the pairs (a, b) and (c, d).
    // Pairs beyond the value keep their contents.
    for (size_t i = 0; i < value.size(); ++i) {
      FormPair& pair = v.form_pairs[i / 2];
      (i % 2 == 0 ? pair.form : pair.number) = static_cast<uint8_t>(value[i]);
    }
  } else {
    error = "unknown variant option ." + key;
    return false;
  }
  return true;
}

bool ParseVariant(const Token& t, Variant& v, std::string& error) {
  std::vector<std::string> fields = SplitToken(t, '/');
  if (fields.size() < 2 || fields.size() > 4) {
    error = "a variant is text/code[/mark[/ending-class]]";
    return false;
  }
  // Starting from a fresh variant gives an omitted mark or ending class its default. Options must
  // be applied after this, or they would be wiped.
  v = Variant{};
  v.translation.Assign(fields[0]);
  v.code.Assign(fields[1]);
  if (fields.size() >= 3) v.mark.Assign(fields[2]);
  if (fields.size() == 4) v.ending_class.Assign(fields[3]);
  // Sizes are those of the split fields in cp1251 bytes, one per letter, so 4а counts as 2.
  if (fields[0].size() > TranslationText::kCapacity || fields[1].size() > 2 ||
      (fields.size() >= 3 && fields[2].size() > 1) ||
      (fields.size() == 4 && fields[3].size() > 2)) {
    error = "a variant field is longer than it can hold";
    return false;
  }
  return true;
}

// The used count is handed back instead of stored, because the number of variants is not known
// until the rest of the reading is parsed.
bool ApplyReadingOption(const Token& t, Reading& r, long& used, std::string& error) {
  std::string key;
  std::string value;
  long n = 0;
  if (!SplitOption(t, 0, key, value)) {
    error = "expected a reading option key:value or \"=\"";
    return false;
  }
  if (key == "span") {
    if (!ParseNumber(value, -32768, 32767, n)) {
      error = "span needs a 16-bit number";
      return false;
    }
    r.span = static_cast<int16_t>(n);
  } else if (key == "used") {
    if (!ParseNumber(value, 0, 255, used)) {
      error = "used needs a number 0..255";
      return false;
    }
  } else if (key == "class") {
    r.class_mark.Assign(value);
  } else if (key == "name") {
    r.name_mark.Assign(value);
  } else if (key == "extra") {
    r.extra_code.Assign(value);
  } else if (key == "base") {
    r.base.Assign(value);
  } else {
    error = "unknown reading option " + key;
    return false;
  }
  return true;
}

// Parses tokens[begin, end) as one reading.
Reading* ParseReading(const std::vector<Token>& tokens, size_t begin, size_t end,
                      std::string& error) {
  // Reached with no tokens at all, with a | at either end, and with two of them in a row.
  if (begin >= end) {
    error = "an empty reading";
    return nullptr;
  }
  if (IsSymbol(tokens[begin], '=') || IsSymbol(tokens[begin], '+')) {
    error = "a reading starts with its source text";
    return nullptr;
  }
  // Owned by this function until it returns: each failure below clears ok and ends at the one
  // delete, and on success the caller takes the reading over.
  auto* r = new Reading;
  // ReadingText leaves out a span of 1, so the default here has to be the same.
  r->span = 1;
  r->source.Assign(TextOf(tokens[begin]));
  // -1 stands for not given, as 0 is a valid count.
  long used = -1;
  size_t i = begin + 1;
  bool ok = true;
  for (; ok && i < end && !IsSymbol(tokens[i], '='); ++i) {
    ok = ApplyReadingOption(tokens[i], *r, used, error);
  }
  // Collected first, because the reading's array is allocated in one step once the number is
  // known.
  std::vector<Variant> variants;
  if (ok && i < end) {
    ++i;  // past "="
    // A token is read as a variant right after = or +, and otherwise has to be a + or an option of
    // the latest variant. The vector is therefore not empty where back() is called for an option.
    bool expect_variant = true;
    for (; ok && i < end; ++i) {
      const Token& t = tokens[i];
      if (expect_variant) {
        variants.emplace_back();
        ok = ParseVariant(t, variants.back(), error);
        expect_variant = false;
      } else if (IsSymbol(t, '+')) {
        expect_variant = true;
      } else if (StartsWith(t, '.')) {
        ok = ApplyVariantOption(t, variants.back(), error);
      } else {
        error = "expected \"+\", \"|\" or a .option after a variant";
        ok = false;
      }
    }
    // A lone = with nothing after it is accepted and gives no variants; a + must be followed by
    // one.
    if (ok && expect_variant && !variants.empty()) {
      error = "\"+\" ends the reading";
      ok = false;
    }
  }
  // The count is stored in eight bits, so 256 variants would be recorded as 0.
  if (ok && variants.size() > 255) {
    error = "more than 255 variants";
    ok = false;
  }
  if (!ok) {
    delete r;
    return nullptr;
  }
  r->AllocateVariants(static_cast<int>(variants.size()));
  for (size_t v = 0; v < variants.size(); ++v) r->variant(static_cast<int>(v + 1)) = variants[v];
  // An explicit used:N wins over the number of variants, so a reading can have more allocated than
  // in use. N is not compared with that number here; CheckReadingList does it.
  r->variants_used = static_cast<uint8_t>(used >= 0 ? used : static_cast<long>(variants.size()));
  return r;
}

// Parses tokens[begin, end) as readings separated by "|".
Reading* ParseReadingTokens(const std::vector<Token>& tokens, size_t begin, std::string& error) {
  Reading* head = nullptr;
  Reading* tail = nullptr;
  size_t start = begin;
  // Runs one step past the last token, so the final reading, which has no | behind it, is closed
  // by the same code.
  for (size_t i = begin; i <= tokens.size(); ++i) {
    if (i < tokens.size() && !IsSymbol(tokens[i], '|')) continue;
    Reading* r = ParseReading(tokens, start, i, error);
    if (r == nullptr) {
      // ParseReading has already deleted the failed reading; this frees those linked before it.
      FreeReadingList(head);
      return nullptr;
    }
    r->previous = tail;
    if (tail != nullptr)
      tail->next = r;
    else
      head = r;
    tail = r;
    start = i + 1;
  }
  return head;
}

// Reads a token such as [2:5.10.20,7]: list 2 gets an item of kind 5 with data 10 and 20, then one
// of kind 7 without data. Blanks inside would split the token, so the list is written without
// them.
bool ParseItemList(const Token& t, WordSlot& slot, std::string& error) {
  std::string body = TextOf(t, 1, t.chars.size());
  if (body.empty() || body.back() != ']') {
    error = "an item list is [k:kind.byte,...]";
    return false;
  }
  body.pop_back();
  size_t colon = body.find(':');
  long list = 0;
  if (colon == std::string::npos || !ParseNumber(body.substr(0, colon), 1, 8, list)) {
    error = "an item list needs its number 1..8";
    return false;
  }
  std::string items = body.substr(colon + 1);
  size_t start = 0;
  // With <= an empty remainder is still parsed as an item, so [2:] and a trailing comma are
  // refused.
  while (start <= items.size()) {
    size_t comma = items.find(',', start);
    std::string item =
        items.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::vector<long> bytes;
    size_t from = 0;
    for (;;) {
      size_t dot = item.find('.', from);
      long value = 0;
      if (!ParseNumber(item.substr(from, dot == std::string::npos ? std::string::npos : dot - from),
                       0, 255, value)) {
        error = "an item is kind{.byte} in decimal 0..255";
        return false;
      }
      bytes.push_back(value);
      if (dot == std::string::npos) break;
      from = dot + 1;
    }
    MarkupItem* made = NewItem(static_cast<uint8_t>(bytes[0]), bytes.size() - 1);
    CheckRange(made != nullptr);
    for (size_t b = 1; b < bytes.size(); ++b) made->data[b - 1] = static_cast<uint8_t>(bytes[b]);
    // Added at once, so items before a faulty one are already in the slot when false is returned;
    // BuildWordTable then resets the model.
    AppendItem(slot.item_list(static_cast<int>(list)), made);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// Case pattern, count and item lists may come in any order but must stand before the readings,
// which start at the first token of another kind. A source text beginning with @, # or [ therefore
// has to be escaped.
bool ParseSlotLine(std::string_view line, WordSlot& slot, std::string& error) {
  std::vector<Token> tokens;
  if (!Tokenize(line, tokens, error)) return false;
  long count = -1;
  size_t i = 0;
  for (; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    long value = 0;
    if (StartsWith(t, '@')) {
      if (!ParseNumber(TextOf(t, 1, t.chars.size()), 0, kMaxCasePattern, value)) {
        error = "a case pattern is @0..@11";
        return false;
      }
      slot.case_pattern = static_cast<CasePattern>(value);
    } else if (StartsWith(t, '#')) {
      if (!ParseNumber(TextOf(t, 1, t.chars.size()), -32768, 32767, count)) {
        error = "a reading count is #N";
        return false;
      }
    } else if (StartsWith(t, '[')) {
      if (!ParseItemList(t, slot, error)) return false;
    } else {
      break;
    }
  }
  if (i < tokens.size()) {
    slot.first = ParseReadingTokens(tokens, i, error);
    if (slot.first == nullptr) return false;
  }
  int length = 0;
  for (const Reading* r = slot.first; r != nullptr; r = r->next) ++length;
  // #N replaces the counted length, so the notation can describe a word whose count differs from
  // its list, such as #0 before one reading.
  slot.reading_count = static_cast<int16_t>(count >= 0 ? count : length);
  return true;
}

// Escaping for dumps.
void AppendEscaped(std::string& out, std::string_view text, std::string_view also) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The extra set names separators of the caller's context, such as / inside a variant. Other
    // bytes go out as characters or as \xHH, and Tokenize reads both back.
    if (c == ' ' || c == '\\' || c == '|' || c == '=' || c == '+' || c == '"' || c == '\t' ||
        also.find(c) != std::string_view::npos) {
      out.push_back('\\');
      out.push_back(c);
    } else {
      out += Cp1251ToUtf8ForDump(std::string_view(text.data() + i, 1));
    }
  }
}

// A whole token: "" when empty; structural first characters escaped.
std::string TokenText(std::string_view text, std::string_view also = {}) {
  if (text.empty()) return "\"\"";
  std::string out;
  char c = text[0];
  // These three have a meaning only at the start of a token, so the rest of the text needs no such
  // escape.
  if (c == '@' || c == '#' || c == '[') out.push_back('\\');
  AppendEscaped(out, text, also);
  return out;
}

std::string VariantToken(const Variant& v) {
  std::string out;
  AppendEscaped(out, v.translation.view(), "/");
  out.push_back('/');
  AppendEscaped(out, v.code.view(), "/");
  // Fields are told apart by position, so an ending class forces the mark to be written even when
  // it is blank; it then comes out as an escaped space.
  bool with_ending = !v.ending_class.empty();
  if (with_ending || v.mark.view() != " ") {
    out.push_back('/');
    AppendEscaped(out, v.mark.view(), "/");
  }
  if (with_ending) {
    out.push_back('/');
    AppendEscaped(out, v.ending_class.view(), "/");
  }
  auto option = [&out](std::string_view key, std::string_view value) {
    out += " .";
    out += key;
    out.push_back(':');
    AppendEscaped(out, value, {});
  };
  if (v.attribute.view() != " ") option("attr", v.attribute.view());
  if (!v.second_code.empty()) option("second", v.second_code.view());
  if (!v.ending.empty()) option("ending", v.ending.view());
  if (v.number != 0) option("num", std::to_string(v.number));
  if (v.form_count != 0) option("clause", std::to_string(v.form_count));
  if (v.row_class != 0) option("row", std::to_string(v.row_class));
  if (v.column_class != 0) option("col", std::to_string(v.column_class));
  // Joins the pairs in the order in which .forms is read. Trailing blanks are cut, but blanks in
  // the middle stay, since a character's position decides its pair.
  std::string forms;
  for (const FormPair& pair : v.form_pairs) {
    forms.push_back(static_cast<char>(pair.form));
    forms.push_back(static_cast<char>(pair.number));
  }
  while (!forms.empty() && forms.back() == ' ') forms.pop_back();
  if (!forms.empty()) option("forms", forms);
  return out;
}

std::string ReadingText(const Reading& r) {
  std::string out = TokenText(r.source.view());
  auto option = [&out](std::string_view key, std::string_view value) {
    out.push_back(' ');
    out += key;
    out.push_back(':');
    AppendEscaped(out, value, {});
  };
  if (r.span != 1) option("span", std::to_string(r.span));
  if (r.variants_used != r.variants_allocated()) option("used", std::to_string(r.variants_used));
  if (r.class_mark.view() != " ") option("class", r.class_mark.view());
  if (r.name_mark.view() != " ") option("name", r.name_mark.view());
  if (!r.extra_code.empty()) option("extra", r.extra_code.view());
  if (!r.base.empty()) option("base", r.base.view());
  if (r.variants_allocated() > 0) {
    out += " =";
    // Goes through all allocated variants, including those beyond variants_used; the difference
    // shows as used:N before the =.
    for (int v = 1; v <= r.variants_allocated(); ++v) {
      out += v == 1 ? " " : " + ";
      out += VariantToken(r.variant(v));
    }
  }
  return out;
}

std::string ItemText(const MarkupItem* item) {
  std::string out = std::to_string(item->kind);
  for (uint8_t b : item->data) out += "." + std::to_string(b);
  return out;
}

// Walks a reading list for the checker; "" when it is well linked.
std::string CheckReadingList(const Reading* first, std::set<const Reading*>& seen, int& length,
                             const std::string& where) {
  length = 0;
  if (first != nullptr && first->previous != nullptr)
    return where + ": first reading has a previous link";
  const Reading* previous = nullptr;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    // Bounds the walk, so that a list without an end gives a message instead of an endless loop.
    if (++length > kMaxListWalk) return where + ": reading list does not end";
    if (r->previous != previous)
      return where + ": reading " + std::to_string(length) + " does not link back";
    // The set is shared by all lists of one check, so a reading held by two words, or by a word
    // and the pending list, is reported.
    if (!seen.insert(r).second)
      return where + ": reading " + std::to_string(length) + " is also elsewhere";
    if (r->variants_used > r->variants_allocated()) {
      return where + ": reading " + std::to_string(length) + " uses more variants than it has";
    }
    previous = r;
  }
  return "";
}

}  // namespace

void ResetSentenceModel() {
  // Comes before the loop, because overwriting a slot drops its pointers to readings and items,
  // which could then no longer be freed.
  FreeSentenceWords();
  WordTable& table = Words();
  for (int k = 1; k <= WordTable::kSlots; ++k) table.RawSlot(k) = WordSlot{};
  FreeReadingList(sentence_model.pending_readings);
  // The cursor must not go on pointing at a reading that has been freed.
  sentence_model.reading_cursor = nullptr;
  sentence_model.direction = 0;
}

// Each line with content becomes the next word. Returns an empty string on success, else a message
// with the 1-based line number; in both cases the former model is gone.
std::string BuildWordTable(std::string_view notation) {
  ResetSentenceModel();
  WordTable& table = Words();
  int line_number = 0;
  size_t start = 0;
  while (start <= notation.size()) {
    size_t end = notation.find('\n', start);
    std::string_view line = notation.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Blank lines count too, so the number in a message is the line's place in the text.
    ++line_number;
    bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
    if (!blank) {
      if (table.word_count() >= WordTable::kSlots) {
        ResetSentenceModel();
        return "line " + std::to_string(line_number) + ": more than 100 words";
      }
      // Raised before parsing, so the new count is the number of the slot that this line fills.
      table.set_word_count(table.word_count() + 1);
      std::string error;
      if (!ParseSlotLine(line, table.MutableWord(table.word_count()), error)) {
        ResetSentenceModel();
        return "line " + std::to_string(line_number) + ": " + error;
      }
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return "";
}

// The caller owns the returned list; the word table is not touched. Null means failure, and the
// error pointer may be null and is left alone on success.
Reading* ParseReadings(std::string_view line, std::string* error) {
  std::vector<Token> tokens;
  std::string message;
  Reading* head = nullptr;
  if (Tokenize(line, tokens, message)) head = ParseReadingTokens(tokens, 0, message);
  if (head == nullptr && error != nullptr) *error = message.empty() ? "no reading" : message;
  return head;
}

std::string DumpReadings(const Reading* first) {
  std::string out;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    if (r != first) out += " | ";
    out += ReadingText(*r);
  }
  return out;
}

// Writes one line per word in the order ParseSlotLine expects, with the readings last.
std::string DumpWordTable() {
  const WordTable& table = Words();
  std::string out;
  for (int k = 1; k <= table.word_count(); ++k) {
    const WordSlot& slot = table.Word(k);
    std::string line;
    auto add = [&line](const std::string& part) {
      if (!line.empty()) line.push_back(' ');
      line += part;
    };
    if (slot.case_pattern != 0) add("@" + std::to_string(slot.case_pattern));
    int length = 0;
    for (const Reading* r = slot.first; r != nullptr && length <= kMaxListWalk; r = r->next)
      ++length;
    // Without #N the parser counts the readings itself, so the number is written just where the
    // two differ.
    if (slot.reading_count != length) add("#" + std::to_string(slot.reading_count));
    for (int list = 1; list <= WordSlot::kItemLists; ++list) {
      const MarkupItem* item = slot.item_list(list);
      if (item == nullptr) continue;
      std::string items = "[" + std::to_string(list) + ":";
      int n = 0;
      for (; item != nullptr && n <= kMaxListWalk; item = item->next, ++n) {
        if (n > 0) items.push_back(',');
        items += ItemText(item);
      }
      add(items + "]");
    }
    if (slot.first != nullptr) add(DumpReadings(slot.first));
    out += line;
    out.push_back('\n');
  }
  return out;
}

std::string CheckModelInvariants() {
  const WordTable& table = Words();
  int count = table.word_count();
  if (count < 0 || count > WordTable::kSlots)
    return "word count " + std::to_string(count) + " is outside 0..100";
  std::set<const Reading*> readings;
  std::set<const MarkupItem*> items;
  // Covers all slots through RawSlot, because one above the word count must hold no readings, and
  // its item lists are checked as well.
  for (int k = 1; k <= WordTable::kSlots; ++k) {
    const WordSlot& slot = table.RawSlot(k);
    std::string where = "word " + std::to_string(k);
    if (k > count) {
      if (slot.first != nullptr) return where + ": a slot above the word count holds readings";
    } else {
      if (slot.first == nullptr) return where + ": no reading";
      int length = 0;
      std::string fault = CheckReadingList(slot.first, readings, length, where);
      if (!fault.empty()) return fault;
      // One mismatch is allowed: a count of 0 when the first reading's span is 0 or negative.
      bool unfound = slot.reading_count == 0 && slot.first->span <= 0;
      if (slot.reading_count != length && !unfound) {
        return where + ": reading count " + std::to_string(slot.reading_count) + " but " +
               std::to_string(length) + " readings";
      }
      if (slot.case_pattern > kMaxCasePattern) return where + ": case pattern above 11";
    }
    for (int list = 1; list <= WordSlot::kItemLists; ++list) {
      int n = 0;
      for (const MarkupItem* item = slot.item_list(list); item != nullptr; item = item->next) {
        if (++n > kMaxListWalk) return where + ": item list does not end";
        // The set spans all slots and lists, so this catches an item in two lists as well as a
        // list that loops back.
        if (!items.insert(item).second) {
          return where + ": item list " + std::to_string(list) + " shares an item";
        }
      }
    }
  }
  int length = 0;
  return CheckReadingList(sentence_model.pending_readings, readings, length, "pending readings");
}

std::string Cp1251ToUtf8ForDump(std::string_view text) {
  std::string out;
  for (char c : text) {
    uint8_t b = static_cast<uint8_t>(c);
    unsigned code = 0;
    // The reverse of DecodeCyrillic: 0xE0 becomes 0x430, which is written as the two bytes 0xD0
    // 0xB0.
    if (b >= 0xC0)
      code = 0x410 + (b - 0xC0);
    else if (b == 0xA8)
      code = 0x401;
    else if (b == 0xB8)
      code = 0x451;
    if (code != 0) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (b >= 0x80 || b < 0x20) {
      // Other high bytes and control characters become a hex escape that Tokenize understands. A
      // backslash is not escaped here; AppendEscaped deals with it itself.
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Handles no escapes: ASCII is copied, and one character that DecodeCyrillic refuses fails the
// whole text. The result is then empty, so a caller that must tell failure from an empty text has
// to pass ok.
std::string Utf8ToCp1251ForNotation(std::string_view text, bool* ok) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    uint8_t byte = 0;
    if (!DecodeCyrillic(text, i, byte)) {
      if (ok != nullptr) *ok = false;
      return {};
    }
    out.push_back(static_cast<char>(byte));
  }
  if (ok != nullptr) *ok = true;
  return out;
}

}  // namespace vesk
