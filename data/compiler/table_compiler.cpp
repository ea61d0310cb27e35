/*
 * Compiles the text sources of the linguistic tables into their binary or fixed-width form and
 * dumps such tables back as source text. The compilers check field counts, limits and sort order
 * line by line, stop at the first violation through SourceText::Fail, and then lay out the
 * records. The dumpers run the core's parsers over the bytes and spell the result so that it can
 * be read as a source. Paradigms and forms name endings by their 1-based place in the ending list,
 * so they must be compiled and dumped with the same list; a changed list means compiling them
 * again.
 */
#include "data/compiler/table_compiler.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "core/frame/data/article.h"
#include "core/frame/data/linguistic_data.h"

namespace vesk {

namespace {

// "~" is a real member of the ending list with a number of its own, while "-" means that there is
// no ending at all and is stored as number 0.
constexpr char kEmptyEnding[] = "~";
constexpr char kNoEnding[] = "-";
constexpr char kBlank = '_';
// The blank is in this set because "_" in a cell is turned into a blank before the lookup.
constexpr char kCellChars[] = "+.-*<> ";

// The source spelling of table bytes. Table sources keep Ё and ё, so they are
// written as letters.
std::string TableText(std::string_view cp1251, std::string_view special = "") {
  return FieldFrom1251(cp1251, special, YoLetters::kKeep);
}

// Both bounds are inclusive and count a leading keyword such as "row". Fail does not return, so
// code after this call may index the fields up to `min`.
void ExpectFields(const SourceText& src, const SourceLine& line, size_t min, size_t max,
                  const std::string& form) {
  if (line.fields.size() < min || line.fields.size() > max) src.Fail(line.number, "write " + form);
}

// The length takes one byte, so the text may have at most 255 characters. There is no padding: a
// reader finds the next text from the length alone.
void PutShort(std::vector<uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// A fixed field: length byte, text, zero padding to `max` characters.
void PutField(std::vector<uint8_t>& out, const std::string& text, size_t max) {
  // The text must not be longer than `max`, or the unsigned subtraction below wraps to a huge
  // padding. "ab" with max 7 gives 2, 'a', 'b' and five zeros, 8 bytes in all.
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), max - text.size(), 0);
}

// Low byte first whatever the host's byte order: 2005 (0x07D5) is written as D5 07.
void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

bool IsCodeText(const std::string& code) {
  // The length is tested first, so that only a text of exactly two characters reaches the
  // two-character string.
  if (code.size() != 2) return false;
  return IsPackableCode(ShortString<2>(code));
}

void CheckCode(const SourceText& src, int line, const std::string& code, const char* what) {
  if (!IsCodeText(code)) {
    src.Fail(line, std::string(what) + " \"" + TableText(code) +
                       "\" must be two characters: digits, Latin letters or а-п");
  }
}

// One character written as itself, "_" for a blank.
uint8_t CharField(const SourceText& src, int line, const std::string& field, const char* what) {
  // The field is already cp1251, so a Russian letter counts as one character here although it
  // takes two bytes in the source.
  if (field.size() != 1) src.Fail(line, std::string(what) + " must be one character");
  return field[0] == kBlank ? static_cast<uint8_t>(' ') : static_cast<uint8_t>(field[0]);
}

std::string CharText(uint8_t ch) {
  // A bare blank would separate fields when the dump is read again, hence the "_".
  if (ch == ' ') return std::string(1, kBlank);
  return TableText(std::string(1, static_cast<char>(ch)), "_");
}

// The result has at least one part, even for an empty field, so callers may take parts[0]. Empty
// parts are kept: "a,,b" gives "a", "" and "b", and the verb compiler then refuses the empty one.
std::vector<std::string> SplitCommas(const std::string& field) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = field.find(',', start);
    parts.push_back(field.substr(start, comma == std::string::npos ? std::string::npos
                                                                   : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The endings of an ending source, in order: text -> number (1-based).
std::vector<std::string> EndingTexts(const SourceText& src) {
  std::vector<std::string> endings;
  std::map<std::string, int> seen;
  std::string first_letters;
  for (const SourceLine& line : src.lines()) {
    ExpectFields(src, line, 1, 1, "one ending per line (\"~\" for the empty ending)");
    // The test is on the raw spelling, so an ending that really is a tilde can be written "\x7E"
    // and is not taken for the empty one.
    std::string text = line.raw[0] == kEmptyEnding ? std::string() : line.fields[0];
    if (text.size() > 20) src.Fail(line.number, "an ending has at most 20 characters");
    for (char ch : text) {
      // Russian letters are 0xC0 and above in cp1251 and may be negative as plain char; without
      // the cast they would pass for control bytes.
      uint8_t b = static_cast<uint8_t>(ch);
      if (b <= 0x20 || b == 0x7F) src.Fail(line.number, "an ending holds no blank or control byte");
    }
    // The map holds line numbers for the message, not ending numbers. Duplicates stop here, so the
    // order test below needs only "<" to make the list strictly ascending.
    auto [it, fresh] = seen.emplace(text, line.number);
    if (!fresh) {
      src.Fail(line.number, "ending \"" + TableText(text) + "\" is already line " +
                                std::to_string(it->second));
    }
    // The Russian analysis searches the list by first letter and length:
    // ascending byte order (a prefix first), so that each first letter is
    // one run, and at most 40 such runs.
    if (!endings.empty() && text < endings.back()) {
      src.Fail(line.number, "ending \"" + TableText(text) + "\" must come before \"" +
                                TableText(endings.back()) + "\" (endings are sorted by their "
                                "cp1251 bytes)");
    }
    // In a sorted list a first letter cannot come back after another one, so comparing with the
    // last run is enough to count the runs. The empty ending sorts first and starts no run.
    if (!text.empty() && (first_letters.empty() || first_letters.back() != text[0])) {
      first_letters.push_back(text[0]);
      if (first_letters.size() > kMaxEndingGroups) {
        src.Fail(line.number, "the endings begin with more than 40 different letters");
      }
    }
    endings.push_back(text);
  }
  if (endings.size() > kMaxEndings) src.Fail(src.lines().back().number, "more than 2005 endings");
  return endings;
}

int16_t EndingNumber(const SourceText& src, int line, const SourceLine& fields, size_t i,
                     const std::map<std::string, int>& numbers) {
  // Number 0 is free to mean "no ending" because the list is numbered from 1. Both markers are
  // compared with the raw field, so an escaped "-" or "~" is looked up as a real ending.
  if (fields.raw[i] == kNoEnding) return 0;
  std::string text = fields.raw[i] == kEmptyEnding ? std::string() : fields.fields[i];
  auto it = numbers.find(text);
  if (it == numbers.end()) {
    src.Fail(line, "ending \"" + TableText(text) + "\" is not in the ending list");
  }
  return static_cast<int16_t>(it->second);
}

std::map<std::string, int> EndingNumbers(const SourceText& endings) {
  std::vector<std::string> list = EndingTexts(endings);
  std::map<std::string, int> numbers;
  // The list "~", "а", "ам" gets the numbers 1, 2 and 3.
  for (size_t i = 0; i < list.size(); ++i) numbers.emplace(list[i], static_cast<int>(i + 1));
  return numbers;
}

std::string EndingSource(const LinguisticData& data, int16_t n) {
  if (n == 0) return kNoEnding;
  // Numbers come from a binary table that may belong to another ending list, so the range is
  // checked before the number is used as an index.
  if (n < 0 || static_cast<size_t>(n) > data.endings.size()) {
    throw CompileError("ending number " + std::to_string(n) + " is not in the ending list");
  }
  const std::string& text = data.endings[static_cast<size_t>(n) - 1];
  // "~" and "-" inside an ending are escaped, so an ending that is just "-" comes out as "\x2D"
  // and reads back as an ending, not as a missing one.
  return text.empty() ? kEmptyEnding : TableText(text, "~-");
}

LinguisticData LoadEndings(const std::vector<uint8_t>& endings, const std::string& name) {
  LinguisticData data;
  if (!ParseEndingList(endings, data)) throw CompileError(name + ": not an ending list");
  return data;
}

}  // namespace

// The texts stand one after another without a count. Their order is their numbering, so inserting
// an ending shifts the number of each one after it, and the paradigm and form tables must follow.
std::vector<uint8_t> CompileEndings(const SourceText& src) {
  std::vector<uint8_t> out;
  for (const std::string& text : EndingTexts(src)) PutShort(out, text);
  if (out.size() > kMaxEndingFileBytes) src.Fail(src.lines().back().number, "more than 65535 bytes");
  return out;
}

std::string DumpEndings(const std::vector<uint8_t>& bytes, const std::string& name) {
  LinguisticData data = LoadEndings(bytes, name);
  std::string out = "# Dumped from " + name + "\n";
  for (const std::string& e : data.endings) {
    out += (e.empty() ? std::string(kEmptyEnding) : TableText(e, "~-")) + "\n";
  }
  return out;
}

// Works in two passes, because records refer to each other by number and a number is known only
// when all texts are collected and sorted. "go went gone" alone gives go = 1, gone = 2, went = 3.
// The base go gets base 0, past 3, participle 2; gone gets base 1, past 0, participle 2; went gets
// base 1, past 3, participle 0.
std::vector<uint8_t> CompileIrregularVerbs(const SourceText& src) {
  struct Record {
    std::string text;
    std::string base;  // empty for a base form
    bool past = false;
    bool participle = false;
    int line = 0;
  };
  std::map<std::string, Record> records;
  // The first past and participle of each base, which its record points at.
  std::map<std::string, std::pair<std::string, std::string>> firsts;
  auto add = [&](const std::string& text, const std::string& base, int line, bool past,
                 bool participle) {
    if (text.empty()) src.Fail(line, "an empty verb form");
    for (char ch : text) {
      if (ch < 'a' || ch > 'z') src.Fail(line, "verb form \"" + TableText(text) +
                                                   "\" must be lower-case a-z");
    }
    auto it = records.find(text);
    if (it == records.end()) {
      records.emplace(text, Record{text, base, past, participle, line});
      return;
    }
    Record& r = it->second;
    // A text may belong to one source line only, since its record has room for a single base.
    if (r.line != line) {
      src.Fail(line, "\"" + text + "\" is already a form of line " + std::to_string(r.line));
    }
    // A form repeated within its line keeps one record and gathers the roles: in "make made made"
    // the record of made is both past and participle.
    r.past |= past;
    r.participle |= participle;
  };
  for (const SourceLine& line : src.lines()) {
    ExpectFields(src, line, 3, 4, "BASE PAST[,PAST] PARTICIPLE[,PARTICIPLE] [OTHER,...]");
    const std::string& base = line.fields[0];
    // The base goes in before its forms, so a form spelled like it ("cut cut cut") finds this
    // record and only sets flags. It also ensures that the base of each form has a number later.
    add(base, "", line.number, false, false);
    std::vector<std::string> pasts = SplitCommas(line.fields[1]);
    std::vector<std::string> participles = SplitCommas(line.fields[2]);
    for (const std::string& p : pasts) add(p, p == base ? "" : base, line.number, true, false);
    for (const std::string& p : participles) add(p, p == base ? "" : base, line.number, false, true);
    if (line.fields.size() == 4) {
      for (const std::string& o : SplitCommas(line.fields[3])) {
        // Other forms carry neither role, so their past and participle numbers stay 0 and only the
        // base links them to the verb.
        add(o, o == base ? "" : base, line.number, false, false);
      }
    }
    firsts[base] = {pasts[0], participles[0]};
  }
  // The limit counts distinct texts, not source lines: "go went gone" uses three records.
  if (records.size() > kMaxIrregularVerbs) {
    src.Fail(src.lines().back().number, "more than 350 irregular-verb records");
  }
  // Records sorted by text (std::map order is byte order), numbered from 1.
  std::map<std::string, int> number;
  int n = 0;
  for (const auto& [text, r] : records) number[text] = ++n;
  std::vector<uint8_t> out;
  PutLe16(out, static_cast<uint16_t>(records.size()));
  for (const auto& [text, r] : records) {
    int16_t base = r.base.empty() ? 0 : static_cast<int16_t>(number[r.base]);
    int16_t form2 = 0;
    int16_t form3 = 0;
    // A base points at its first past and first participle. Any other form points at itself in the
    // roles it has; the dumper relies on this to tell pasts from participles.
    if (r.base.empty() && firsts.count(text)) {
      form2 = static_cast<int16_t>(number[firsts[text].first]);
      form3 = static_cast<int16_t>(number[firsts[text].second]);
    } else {
      form2 = r.past ? static_cast<int16_t>(number[text]) : 0;
      form3 = r.participle ? static_cast<int16_t>(number[text]) : 0;
    }
    // A record is 10 bytes: four zero bytes and three 16-bit numbers. The texts follow after all
    // the records.
    out.insert(out.end(), 4, 0);
    PutLe16(out, static_cast<uint16_t>(base));
    PutLe16(out, static_cast<uint16_t>(form2));
    PutLe16(out, static_cast<uint16_t>(form3));
  }
  // The texts must be written in the same map order as the records, because the numbers above are
  // positions in that order.
  for (const auto& [text, r] : records) PutShort(out, text);
  return out;
}

std::string DumpIrregularVerbs(const std::vector<uint8_t>& bytes, const std::string& name) {
  LinguisticData data;
  if (!ParseIrregularVerbs(bytes, data)) throw CompileError(name + ": not an irregular-verb table");
  const std::vector<IrregularVerb>& v = data.irregular_verbs;
  std::string out = "# Dumped from " + name + "\n# base past participle [other forms]\n";
  for (size_t i = 0; i < v.size(); ++i) {
    // Only base records start a line; the other forms are gathered below by their base number.
    if (v[i].base != 0) continue;
    int self = static_cast<int>(i + 1);
    // A base record without forms is not one this compiler makes.
    if (v[i].form2 == 0 || v[i].form3 == 0) throw CompileError(name + ": base form without forms");
    std::vector<std::string> pasts{v[static_cast<size_t>(v[i].form2) - 1].text.str()};
    std::vector<std::string> participles{v[static_cast<size_t>(v[i].form3) - 1].text.str()};
    std::vector<std::string> others;
    // The forms named by the base record already lead their lists, so the scan skips them in that
    // role. Further forms are added in table order, which is alphabetical in a table compiled here
    // and may differ from the order in the source.
    for (size_t j = 0; j < v.size(); ++j) {
      int other = static_cast<int>(j + 1);
      bool is_base_itself = other == self;
      if (!is_base_itself && v[j].base != self) continue;
      bool past = is_base_itself ? false : v[j].form2 == other;
      bool participle = is_base_itself ? false : v[j].form3 == other;
      if (other != v[i].form2 && past) pasts.push_back(v[j].text.str());
      if (other != v[i].form3 && participle) participles.push_back(v[j].text.str());
      // A form without a role goes to the optional fourth field, so that compiling the dump sets
      // no past or participle flag for it.
      if (!is_base_itself && !past && !participle) others.push_back(v[j].text.str());
    }
    auto join = [](const std::vector<std::string>& list) {
      std::string s;
      for (const std::string& t : list) s += (s.empty() ? "" : ",") + t;
      return s;
    };
    out += v[i].text.str() + " " + join(pasts) + " " + join(participles);
    if (!others.empty()) out += " " + join(others);
    out += "\n";
  }
  return out;
}

// Endings are stored reversed and sorted in that form, which puts endings with the same last
// letters side by side: "ing" is kept as "gni". Each record is 13 bytes: fields of 7, 2 and 1
// characters, each with its length byte.
std::vector<uint8_t> CompileGuesses(const SourceText& src) {
  struct Guess {
    std::string reversed, code, mark;
  };
  std::vector<Guess> guesses;
  for (const SourceLine& line : src.lines()) {
    ExpectFields(src, line, 2, 3, "ENDING CODE [MARK]");
    const std::string& ending = line.fields[0];
    if (ending.empty() || ending.size() > 7) src.Fail(line.number, "an ending has 1 to 7 letters");
    for (char ch : ending) {
      if (ch < 'a' || ch > 'z') src.Fail(line.number, "an ending is lower-case a-z");
    }
    if (line.fields[1].empty() || line.fields[1].size() > 2) {
      src.Fail(line.number, "a code has 1 or 2 characters");
    }
    std::string mark = line.fields.size() == 3 ? line.fields[2] : "";
    if (mark.size() > 1) src.Fail(line.number, "a mark is one character");
    // "_" makes a mark that is a blank, stored with length 1. Leaving the field out makes an empty
    // mark with length 0, and the dump keeps the two apart.
    if (mark == "_") mark = " ";
    guesses.push_back(Guess{std::string(ending.rbegin(), ending.rend()), line.fields[1], mark});
  }
  if (guesses.size() > kMaxGuessRecords) src.Fail(src.lines().back().number, "more than 70 guesses");
  // The sort is stable, so guesses with the same ending keep their order from the source.
  std::stable_sort(guesses.begin(), guesses.end(),
                   [](const Guess& a, const Guess& b) { return a.reversed < b.reversed; });
  std::vector<uint8_t> out;
  for (const Guess& g : guesses) {
    PutField(out, g.reversed, 7);
    PutField(out, g.code, 2);
    PutField(out, g.mark, 1);
  }
  return out;
}

std::string DumpGuesses(const std::vector<uint8_t>& bytes, const std::string& name) {
  LinguisticData data;
  if (!ParseEnglishGuesses(bytes, data)) throw CompileError(name + ": not a guess table");
  std::string out = "# Dumped from " + name + "\n# ending code mark\n";
  for (const EnglishGuess& g : data.guesses) {
    // Reversing again gives the ending as it is spelled in a word.
    std::string ending(g.reversed_ending.view().rbegin(), g.reversed_ending.view().rend());
    out += ending + " " + TableText(g.code.view());
    if (!g.mark.empty()) out += " " + (g.mark.view() == " " ? std::string("_") : TableText(g.mark.view()));
    out += "\n";
  }
  return out;
}

namespace {

// "CLASS CODE MARK MORE" fields from `first`; the 5 head characters.
std::string HeadChars(const SourceText& src, const SourceLine& line, size_t first) {
  // The caller must have checked that four fields follow from `first`. The fields "A 1_ . _" give
  // the five characters 'A', '1', blank, '.', blank.
  std::string head;
  head.push_back(static_cast<char>(CharField(src, line.number, line.fields[first], "the class")));
  std::string code = line.fields[first + 1];
  if (code.size() != 2) src.Fail(line.number, "a code has two characters");
  for (char& c : code) if (c == kBlank) c = ' ';
  head += code;
  head.push_back(static_cast<char>(CharField(src, line.number, line.fields[first + 2], "the mark")));
  head.push_back(static_cast<char>(CharField(src, line.number, line.fields[first + 3], "the fifth character")));
  return head;
}

std::string HeadSource(const ClassHead& h) {
  std::string code;
  // Blanks in the code are written as "_" one by one, so the code stays a single field of the
  // line.
  for (size_t i = 0; i < h.code.size(); ++i) code += CharText(h.code[i]);
  return CharText(h.class_char) + " " + code + " " + CharText(h.char1) + " " + CharText(h.char2);
}

// Heads compare by code, then by class character (unsigned bytes).
std::pair<std::string, uint8_t> HeadOrder(const std::string& head) {
  // The cast makes Russian class characters sort after the Latin ones even where char is signed.
  return {head.substr(1, 2), static_cast<uint8_t>(head[0])};
}

}  // namespace

// The output is text with CRLF line ends: the header line, then rows of 5 head characters and 72
// cell characters. The header line is written even when the source has none, with the default text
// below.
std::vector<uint8_t> CompileMatrix(const SourceText& src) {
  std::string header = "compatibility matrix";
  std::string text;
  size_t rows = 0;
  std::pair<std::string, uint8_t> previous;
  for (const SourceLine& line : src.lines()) {
    if (line.fields[0] == "header") {
      if (rows > 0 || !text.empty()) src.Fail(line.number, "the header comes first");
      header.clear();
      // The header is joined with single blanks, so a run of blanks in the source shrinks to one.
      // A blank written as "\x20" is part of its field and stays.
      for (size_t i = 1; i < line.fields.size(); ++i) header += (i > 1 ? " " : "") + line.fields[i];
      continue;
    }
    if (line.fields[0] != "row") src.Fail(line.number, "expected \"header\" or \"row\"");
    ExpectFields(src, line, 6, 6, "row CLASS CODE MARK MORE CELLS (72 cell characters, _ blank)");
    std::string head = HeadChars(src, line, 1);
    std::string cells = line.fields[5];
    if (cells.size() != 2 * kMatrixColumns) src.Fail(line.number, "a row has 72 cell characters");
    for (char& c : cells) {
      if (c == kBlank) c = ' ';
      if (std::string_view(kCellChars).find(c) == std::string_view::npos) {
        src.Fail(line.number, std::string("cell character \"") + c + "\" is none of + . - * < > _");
      }
    }
    auto order = HeadOrder(head);
    // Only a descending pair is refused; rows with an equal code and class character may follow
    // each other.
    if (rows > 0 && order < previous) {
      src.Fail(line.number, "rows are sorted by code, then class character");
    }
    previous = order;
    if (++rows > kMaxMatrixRows) src.Fail(line.number, "more than 40 rows");
    text += head + cells + "\r\n";
  }
  text = header + "\r\n" + text;
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string DumpMatrix(const std::vector<uint8_t>& bytes, const std::string& name) {
  LinguisticData data;
  ParseCompatibilityMatrix(bytes, data);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The header text is cut from the bytes themselves, up to the first line end. TableText writes
  // its blanks as "\x20", so the exact spacing survives compiling the dump.
  std::string header(text.substr(0, text.find_first_of("\r\n")));
  std::string out = "# Dumped from " + name + "\nheader " + TableText(header) + "\n";
  for (const MatrixRow& row : data.matrix) {
    std::string cells;
    for (const auto& cell : row.cells) {
      // Blank cells become "_", which keeps all the cells of a row in one field.
      for (uint8_t c : cell) cells += c == ' ' ? kBlank : static_cast<char>(c);
    }
    out += "row " + HeadSource(row.head) + " " + cells + "\n";
  }
  return out;
}

std::vector<uint8_t> CompileColumns(const SourceText& src) {
  std::string text;
  size_t count = 0;
  std::string previous;
  for (const SourceLine& line : src.lines()) {
    if (line.fields[0] != "column") src.Fail(line.number, "expected \"column\"");
    ExpectFields(src, line, 5, 5, "column CLASS CODE MARK MORE");
    std::string head = HeadChars(src, line, 1);
    // Unlike matrix rows, columns are ordered by code alone; the class character does not count,
    // and equal codes may stand side by side.
    if (count > 0 && head.substr(1, 2) < previous) src.Fail(line.number, "columns are sorted by code");
    previous = head.substr(1, 2);
    if (++count > kMatrixColumns) src.Fail(line.number, "more than 36 columns");
    text += head + "\r\n";
  }
  if (count != kMatrixColumns) {
    src.Fail(src.lines().empty() ? 1 : src.lines().back().number, "exactly 36 columns are needed");
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string DumpColumns(const std::vector<uint8_t>& bytes, const std::string& name) {
  LinguisticData data;
  if (!ParseColumnClasses(bytes, data)) throw CompileError(name + ": fewer than 36 columns");
  std::string out = "# Dumped from " + name + "\n";
  for (const ClassHead& h : data.column_classes) out += "column " + HeadSource(h) + "\n";
  return out;
}

// Writes one 30-byte record per line: the code (3 bytes), eleven ending numbers (22), the
// sub-index and the extra byte (2), and the group key (3). Lines of a group must stand together,
// groups ascend by key, and the entries inside a group ascend strictly.
std::vector<uint8_t> CompileParadigms(const SourceText& src, const SourceText& endings) {
  std::map<std::string, int> numbers = EndingNumbers(endings);
  std::vector<uint8_t> out;
  std::set<std::string> closed_keys;
  std::string key_now;
  std::pair<std::string, uint8_t> previous_entry;
  size_t entries = 0, groups = 0;
  for (const SourceLine& line : src.lines()) {
    ExpectFields(src, line, 4, 4 + kParadigmColumns, "KEY CODE SUB EXTRA E1 .. E11");
    const std::string& key = line.fields[0];
    const std::string& code = line.fields[1];
    CheckCode(src, line.number, key, "group key");
    CheckCode(src, line.number, code, "paradigm code");
    uint8_t sub = CharField(src, line.number, line.fields[2], "the sub-index");
    // "." stands for a zero byte. The raw spelling is tested, so "\x2E" gives a real dot.
    uint8_t extra = line.raw[3] == "." ? 0 : CharField(src, line.number, line.fields[3], "the extra byte");
    if (entries == 0 || key != key_now) {
      // A key seen in an earlier group is also out of order; testing it first gives the more exact
      // message.
      if (closed_keys.count(key)) src.Fail(line.number, "group \"" + TableText(key) + "\" must stand together");
      if (entries > 0 && key < key_now) src.Fail(line.number, "groups are sorted by key");
      if (entries > 0) closed_keys.insert(key_now);
      key_now = key;
      ++groups;
      // The order of entries starts afresh with each group, so its first entry is not compared
      // with the last one of the group before.
      previous_entry = {"", 0};
      if (groups > kMaxParadigmGroups) src.Fail(line.number, "more than 20 groups");
    } else if (std::make_pair(code, sub) <= previous_entry) {
      // Equal pairs are refused as well: after code 12 with sub-index 2 may come 12 with 3 or 13
      // with 1, but not 12 with 2 again.
      src.Fail(line.number, "entries of a group are sorted by code, then sub-index, each once");
    }
    previous_entry = {code, sub};
    if (++entries > kMaxParadigmEntries) src.Fail(line.number, "more than 860 entries");
    PutField(out, code, 2);
    for (size_t c = 0; c < kParadigmColumns; ++c) {
      // Columns left out at the end of the line get 0, just as if "-" were written there.
      int16_t n = 4 + c < line.fields.size() ? EndingNumber(src, line.number, line, 4 + c, numbers) : 0;
      PutLe16(out, static_cast<uint16_t>(n));
    }
    out.push_back(sub);
    out.push_back(extra);
    PutField(out, key, 2);
  }
  return out;
}

std::string DumpParadigms(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& endings,
                          const std::string& name) {
  LinguisticData data = LoadEndings(endings, name);
  if (!ParseParadigms(bytes, data)) throw CompileError(name + ": not a paradigm table");
  std::string out = "# Dumped from " + name + "\n# key code sub extra endings of columns 1-11\n";
  for (const ParadigmGroup& g : data.paradigm_groups) {
    for (int i = g.first; i <= g.last; ++i) {
      // The group bounds are 1-based and inclusive, hence the loop to g.last and the minus one.
      const ParadigmEntry& e = data.paradigms[static_cast<size_t>(i) - 1];
      std::string line = TableText(g.key.view()) + " " + TableText(e.code.view()) + " " +
                         CharText(e.sub_index) + " " + (e.extra == 0 ? "." : CharText(e.extra));
      // Zeros at the end are dropped, since the compiler fills them in again. Zeros between
      // endings must stay as "-" to keep the later columns in place.
      size_t last = kParadigmColumns;
      while (last > 0 && e.endings[last - 1] == 0) --last;
      for (size_t c = 0; c < last; ++c) {
        line += ' ';
        line += EndingSource(data, e.endings[c]);
      }
      out += line + "\n";
    }
  }
  return out;
}

// Turns each line into a form record tied to an ending number, checks that no ending is left
// without one, and sorts the records. The source itself may be in any order.
std::vector<uint8_t> CompileForms(const SourceText& src, const SourceText& endings) {
  std::map<std::string, int> numbers = EndingNumbers(endings);
  struct Form {
    int16_t ending;
    std::string code, form;
  };
  std::vector<Form> forms;
  // Indexed by ending number; slot 0 is unused, because "-" is refused below.
  std::vector<bool> covered(numbers.size() + 1, false);
  for (const SourceLine& line : src.lines()) {
    ExpectFields(src, line, 3, 3, "ENDING CODE FORM");
    if (line.raw[0] == kNoEnding) src.Fail(line.number, "a form record needs an ending of the list");
    Form f{EndingNumber(src, line.number, line, 0, numbers), line.fields[1], line.fields[2]};
    covered[static_cast<size_t>(f.ending)] = true;
    if (f.code.empty() || f.code.size() > 2) src.Fail(line.number, "a code has 1 or 2 characters");
    // A field cannot be empty in a source, so "-" is the way to write an empty form.
    if (f.form == "-") f.form.clear();
    if (f.form.size() > 4) src.Fail(line.number, "a form has at most 4 characters");
    forms.push_back(f);
  }
  if (forms.size() > kMaxFormRecords) src.Fail(src.lines().back().number, "more than 5700 records");
  // The form groups are found by ending number: every ending needs a record.
  for (size_t k = 1; k < covered.size(); ++k) {
    // Ending k is line k - 1 of the ending source, because that source has one ending per stored
    // line. The error names the line there, where the ending without a record stands.
    if (!covered[k]) {
      endings.Fail(endings.lines()[k - 1].number,
                   "ending \"" + TableText(endings.lines()[k - 1].fields[0]) +
                       "\" has no record in " + src.path());
    }
  }
  // Sorted by ending number and, within one ending, by grammar code, as the
  // Russian analysis walks them.
  std::stable_sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) {
    // Records equal in both ending and code keep their source order, as the sort is stable.
    return a.ending != b.ending ? a.ending < b.ending : a.code < b.code;
  });
  // The layout is the count, then all records of 8 bytes, then all ending numbers as a separate
  // list: two forms take 2 + 16 + 4 = 22 bytes. Both loops must walk the same order, since a
  // record and its ending are matched by position alone.
  std::vector<uint8_t> out;
  PutLe16(out, static_cast<uint16_t>(forms.size()));
  for (const Form& f : forms) {
    PutField(out, f.code, 2);
    PutField(out, f.form, 4);
  }
  for (const Form& f : forms) PutLe16(out, static_cast<uint16_t>(f.ending));
  return out;
}

std::string DumpForms(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& endings,
                      const std::string& name) {
  LinguisticData data = LoadEndings(endings, name);
  if (!ParseRussianForms(bytes, data)) throw CompileError(name + ": not a form table");
  std::string out = "# Dumped from " + name + "\n# ending code form\n";
  for (size_t i = 0; i < data.forms.size(); ++i) {
    const RussianForm& f = data.forms[i];
    // Takes the ending from the parallel list at the same index, and writes an empty form as "-"
    // so that the line keeps its three fields.
    out += EndingSource(data, data.form_endings[i]) + " " + TableText(f.code.view()) + " " +
           (f.form.empty() ? std::string("-") : TableText(f.form.view(), "-")) + "\n";
  }
  return out;
}

}  // namespace vesk
