/*
 * Converts between the UTF-8 spelling of source files and the cp1251 bytes of the tables, and
 * reads and writes whole files. The SourceText constructor cuts a file into lines and fields and
 * passes each field through FieldTo1251, which resolves escapes and refuses what cp1251 cannot
 * hold; FieldFrom1251 goes the other way for dumps. Failures surface as CompileError, so a caller
 * that gets a SourceText back has only converted, non-empty lines.
 */
#include "data/compiler/source_text.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/frame/data/data_file_check.h"
#include "core/frame/io/char_conversion.h"

namespace vesk {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one UTF-8 character at `i`; -1 when malformed.
long DecodeUtf8(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte gives the number of continuation bytes: 0xD0 gives 1. A stray continuation byte
  // such as 0x90 fits no pattern and gives -1.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return -1;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // continuation bytes. For Ё (D0 81) it gives 0x10, and the loop makes that 0x10 << 6 | 0x01 =
  // 0x401.
  long value = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t n = b(i + static_cast<size_t>(k));
    if ((n & 0xC0) != 0x80) return -1;
    value = (value << 6) | (n & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return value;
}

void AppendUtf8(std::string& out, char16_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

std::string FieldTo1251(std::string_view utf8, const std::string& where, YoLetters yo) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    if (utf8[i] == '\\' && i + 1 < utf8.size() && utf8[i + 1] == 'x') {
      // A digit beyond the end of the field counts as bad, so a cut-off "\xB" is refused instead
      // of read past the end.
      int h = i + 2 < utf8.size() ? HexDigit(utf8[i + 2]) : -1;
      int l = i + 3 < utf8.size() ? HexDigit(utf8[i + 3]) : -1;
      if (h < 0 || l < 0) throw CompileError(where + ": bad escape (write \\xHH)");
      out.push_back(static_cast<char>(h * 16 + l));
      i += 4;
      continue;
    }
    long u = DecodeUtf8(utf8, i);
    if (u < 0) throw CompileError(where + ": the line is not valid UTF-8");
    if (yo == YoLetters::kFold && u == 0x0401) u = 0x0415;  // Ё -> Е
    if (yo == YoLetters::kFold && u == 0x0451) u = 0x0435;  // ё -> е
    // The byte is converted back and compared, so a character without an exact cp1251 byte is
    // refused rather than replaced. Control bytes below 0x20 are refused too; they can only be
    // written as escapes.
    uint8_t byte = u <= 0xFFFF ? UnicodeTo1251(static_cast<char16_t>(u)) : 0x5F;
    if (u > 0xFFFF || Cp1251ToUnicode(byte) != static_cast<char16_t>(u) || byte < 0x20) {
      std::ostringstream msg;
      msg << where << ": character U+" << std::hex << std::uppercase << u
          << " has no cp1251 byte";
      throw CompileError(msg.str());
    }
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::vector<int> FieldItems(std::string_view utf8, const std::string& where) {
  std::vector<int> items;
  size_t i = 0;
  while (i < utf8.size()) {
    if (utf8[i] == '.') {
      items.push_back(-1);
      ++i;
      continue;
    }
    size_t start = i;
    // An escape is cut out as four characters and "." is tested before any conversion, so "Я.\x2E"
    // gives 223, -1, 46. A shorter rest is left to FieldTo1251 to refuse.
    if (utf8[i] == '\\') {
      i += 4;
    } else {
      ++i;
      while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    std::string byte = FieldTo1251(utf8.substr(start, i - start), where);
    for (char c : byte) items.push_back(static_cast<uint8_t>(c));
  }
  return items;
}

std::string FieldFrom1251(std::string_view cp1251, std::string_view special, YoLetters yo) {
  std::string out;
  for (char ch : cp1251) {
    uint8_t b = static_cast<uint8_t>(ch);
    // A bare '#' could start a comment and a bare backslash an escape when the text is read again,
    // so both are written as escapes.
    bool plain_ascii = b > 0x20 && b < 0x7F && b != '#' && b != '\\' &&
                       special.find(ch) == std::string_view::npos;
    bool russian = b >= 0xC0 || (yo == YoLetters::kKeep && (b == 0xA8 || b == 0xB8));
    if (plain_ascii) {
      out.push_back(ch);
    } else if (russian) {
      AppendUtf8(out, Cp1251ToUnicode(b));
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out;
}

SourceText::SourceText(const std::string& path) : path_(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(path + ": cannot be read");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    SourceLine parsed;
    parsed.number = number;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      // Only a '#' at the start of a field begins a comment: "a#b" is one field, "a #b" is the
      // field "a".
      if (i >= line.size() || line[i] == '#') break;
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      std::string_view raw = std::string_view(line).substr(start, i - start);
      parsed.fields.push_back(
          FieldTo1251(raw, path + ":" + std::to_string(number), YoLetters::kKeep));
      parsed.raw.emplace_back(raw);
    }
    // Lines without fields are dropped but still counted, so users may read fields[0] and raw[0]
    // without a check and error messages keep the true line number.
    if (!parsed.fields.empty()) lines_.push_back(std::move(parsed));
  }
}

void SourceText::Fail(int line, const std::string& message) const {
  throw CompileError(path_ + ":" + std::to_string(line) + ": " + message);
}

std::vector<uint8_t> ReadBinaryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(path + ": cannot be read");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw CompileError(path + ": cannot be written");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw CompileError(path + ": cannot be written");
}

void WriteTextFile(const std::string& path, const std::string& text) {
  WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The check text is computed from the same bytes, and it is written only once the data file has
  // been written without an error.
  WriteBinaryFile(path, bytes);
  WriteTextFile(path + kCheckFileExtension, CheckFileTextOf(bytes));
}

}  // namespace vesk
