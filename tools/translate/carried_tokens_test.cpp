// What is no word of the source language comes out of translate byte for
// byte, with the blanks around it, in every format and both directions:
// addresses, paths of either system, options, identifiers, numbers with
// their separators, encoded blocks and symbols. Then the same over real
// documents of the machine: manual pages in both languages as text and the
// GPL-3 text as RTF through LibreOffice, where every URL, e-mail address,
// path, option and number of the input must be in the output and no control
// character may be added.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;

using translate_test::ProgramRun;

class CarriedTokensTest : public translate_test::TranslateInFolderTest {};

// The tokens, one of each kind.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> tokens = {
      "GREP_COLOR",
      "foo_bar",
      "--exclude-dir=GLOB",
      "-d",
      "peter@example.com",
      "https://www.gnu.org/licenses/why-not-lgpl.html",
      "/srv/garden/2024",
      "src/main.c",
      "C:\\Program Files\\Garden Tools\\bin",
      "$1,250.75",
      "1,200,000",
      "10:45",
      "192.168.0.1:8080",
      "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MTIz==",
      "9f86d081884c7d659a2feaa0c55ad015",
      "*",
      "|",
      "`/usr/local/bin/foo'",
      "`https://example.org/get?id=7'",
  };
  return tokens;
}

// Long tokens (longer than a word's translation field and, with a
// quotation mark, than a word the sentence reads) in quotes of each kind.
const std::vector<std::string>& LongTokens() {
  static const std::vector<std::string> tokens = {
      "--exclude-directory=GLOB_PATTERN",
      "https://www.gnu.org/licenses/why-not-lgpl.html",
      "/usr/share/common-licenses/GPL-3-or-later",
  };
  return tokens;
}

struct QuotePair {
  const char* open;
  const char* close;
};
constexpr QuotePair kQuotes[] = {{"\"", "\""}, {"'", "'"}, {"\u201C", "\u201D"}, {"\u00AB", "\u00BB"}};

constexpr char kArmourLine[] = "-----BEGIN PGP SIGNATURE-----";

// The paragraphs of a document: each token in two sentences of the source
// language (plainly, and after an article in English or in quotes in
// Russian), each long token in two sentences for each kind of quotes
// (alone in them, and with a word that opens them: an article in
// English), then an armour line.
std::vector<std::string> Paragraphs(bool russian) {
  std::vector<std::string> paragraphs;
  for (const std::string& token : Tokens()) {
    if (russian) {
      paragraphs.push_back("Задайте " + token + " сейчас.");
      paragraphs.push_back("Смотрите «Ключ " + token + "» ниже.");
    } else {
      paragraphs.push_back("Set " + token + " now.");
      paragraphs.push_back("See the " + token + " option below.");
    }
  }
  for (const std::string& token : LongTokens()) {
    for (const QuotePair& q : kQuotes) {
      const std::string quoted = q.open + token + q.close;
      if (russian) {
        paragraphs.push_back("Задайте " + quoted + " сейчас.");
        paragraphs.push_back(std::string("Смотрите ") + q.open + "Ключ " + token + q.close + " ниже.");
      } else {
        paragraphs.push_back("Set " + quoted + " now.");
        paragraphs.push_back(std::string("See ") + q.open + "The " + token + " Option" + q.close + ".");
      }
    }
  }
  paragraphs.push_back(kArmourLine);
  return paragraphs;
}

std::u16string Wide(const std::string& utf8) {
  int n = platform::MultiByteToWideChar(platform::kCpUtf8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  platform::MultiByteToWideChar(platform::kCpUtf8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::u16string& text, uint32_t code_page) {
  int n = platform::WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  platform::WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Widen(const std::string& bytes, uint32_t code_page) {
  int n = platform::MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  platform::MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return Narrow(out, platform::kCpUtf8);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string HtmlEscaped(const std::string& text) {
  return Replaced(Replaced(Replaced(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// RTF of UTF-8 text: ASCII as itself (backslashes and braces escaped),
// anything else as \uN.
std::string RtfEscaped(const std::string& utf8) {
  std::string out;
  for (char16_t unit : Wide(utf8)) {
    if (unit == '\\' || unit == '{' || unit == '}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
    }
  }
  return out;
}

struct Format {
  const char* name;
  // The document of the paragraphs, as translate reads it.
  std::string (*document)(const std::vector<std::string>& paragraphs);
  // The output's text in UTF-8 (a document's markup left in).
  std::string (*text)(const std::string& output);
  // A token as the output writes it.
  std::string (*written)(const std::string& token);
  // A quotation mark as the output writes it.
  std::string (*quote)(const std::string& mark);
};

std::string Joined(const std::vector<std::string>& paragraphs) {
  std::string text;
  for (const std::string& p : paragraphs) text += p + "\n\n";
  return text;
}

std::string Same(const std::string& text) { return text; }

// A quotation mark as the RTF writer writes it: its cp1251 byte in hex,
// the apostrophe as itself.
std::string RtfQuote(const std::string& mark) {
  if (mark == "'") return mark;
  const std::string byte = Narrow(Wide(mark), 1251);
  static const char kHex[] = "0123456789abcdef";
  const auto b = static_cast<uint8_t>(byte[0]);
  return std::string("\\'") + kHex[b >> 4] + kHex[b & 0xF];
}

const Format kFormats[] = {
    {"text", [](const std::vector<std::string>& p) { return Joined(p); }, Same, Same, Same},
    {"utf16",
     [](const std::vector<std::string>& p) {
       std::u16string wide = Wide(Joined(p));
       std::string bytes = "\xFF\xFE";
       for (char16_t unit : wide) {
         bytes.push_back(static_cast<char>(unit & 0xFF));
         bytes.push_back(static_cast<char>(unit >> 8));
       }
       return bytes;
     },
     [](const std::string& out) {
       std::u16string wide;
       for (size_t i = out.starts_with("\xFF\xFE") ? 2 : 0; i + 1 < out.size(); i += 2) {
         wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(out[i]) | (static_cast<uint8_t>(out[i + 1]) << 8)));
       }
       return Narrow(wide, platform::kCpUtf8);
     },
     Same, Same},
    {"ansi", [](const std::vector<std::string>& p) { return Narrow(Wide(Joined(p)), 1251); },
     [](const std::string& out) { return Widen(out, 1251); }, Same, Same},
    {"html",
     [](const std::vector<std::string>& p) {
       std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
       for (const std::string& paragraph : p) page += "<p>" + HtmlEscaped(paragraph) + "</p>\n";
       return page + "</body></html>\n";
     },
     Same, HtmlEscaped, Same},
    {"rtf",
     [](const std::vector<std::string>& p) {
       std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\n";
       for (const std::string& paragraph : p) rtf += "\\pard " + RtfEscaped(paragraph) + "\\par\n";
       return rtf + "}\n";
     },
     Same, RtfEscaped, RtfQuote},
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The control characters of `utf8` (below 0x20, and DEL).
std::set<char32_t> Controls(const std::string& utf8) {
  std::set<char32_t> found;
  for (char16_t unit : Wide(utf8)) {
    if (unit < 0x20 || unit == 0x7F) found.insert(unit);
  }
  return found;
}

TEST_F(CarriedTokensTest, EveryTokenComesOutAsWrittenInEveryFormatAndDirection) {
  for (const char* direction : {"en-ru", "ru-en"}) {
    const std::vector<std::string> paragraphs = Paragraphs(std::string(direction) == "ru-en");
    for (const Format& format : kFormats) {
      SCOPED_TRACE(std::string(format.name) + " " + direction);
      const std::string input = format.document(paragraphs);
      ProgramRun run = Translate(std::string("--format ") + format.name + " --direction " + direction, input);
      ASSERT_EQ(run.status, 0) << run.err;
      std::string out = format.text(run.out);
      // The body alone: the header of an RTF document has symbols of its own.
      size_t body = std::string(format.name) == "rtf" ? out.find("\\pard") : 0;
      ASSERT_NE(body, std::string::npos) << out;
      out.erase(0, body);
      for (const std::string& token : Tokens()) {
        const std::string written = format.written(token);
        EXPECT_GE(Count(out, written), 2u) << token << " in\n" << out;
        // Written apart from the words around it.
        // Written apart from the words around it (in RTF perhaps at the end
        // of a group).
        const std::string pattern = std::regex_replace(written, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        EXPECT_TRUE(std::regex_search(out, std::regex("[ \n]" + pattern + "[ \n}]"))) << token << " in\n" << out;
      }
      for (const std::string& token : LongTokens()) {
        EXPECT_GE(Count(out, format.written(token)), 2 * std::size(kQuotes)) << token << " in\n" << out;
        for (const QuotePair& q : kQuotes) {
          const std::string quoted = format.quote(q.open) + format.written(token) + format.quote(q.close);
          EXPECT_GE(Count(out, quoted), 1u) << quoted << " in\n" << out;
        }
      }
      EXPECT_EQ(Count(out, kArmourLine), 1u) << out;
      // No control character but the input's own line ends; no DEL.
      std::set<char32_t> added = Controls(out);
      for (char32_t c : Controls(format.text(input))) added.erase(c);
      added.erase(U'\r');  // a line end the RTF writer starts lines with
      EXPECT_TRUE(added.empty()) << "control character " << (added.empty() ? 0 : static_cast<int>(*added.begin()))
                                 << " in\n" << out;
    }
  }
}

// The standard output of `command`, or "" when it cannot run.
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The URLs, e-mail addresses, paths, options (their names) and numbers of
// a text, each as written; a token hyphenated across a line end (U+2010,
// as manual pages break one) is taken whole, as the translation joins it.
std::vector<std::string> TokensOf(const std::string& written) {
  static const std::regex kHyphenatedLineEnd("\xE2\x80\x90\n[ \t]*");
  const std::string text = std::regex_replace(written, kHyphenatedLineEnd, "");
  static const std::regex kUrl(R"(^(\w+://|www\.)\S+$)");
  static const std::regex kMail(R"(^[\w.+-]+@[\w-]+(\.[\w-]+)+$)");
  static const std::regex kOption(R"(^(--?[A-Za-z][\w-]*)(=\S*)?$)");
  static const std::regex kPath(R"(^(~?/|\./)[\w.+~/-]+$|^[\w.+~-]+(/[\w.+~-]+)+$)");
  static const std::regex kTwoWords(R"(^[A-Za-z]+/[A-Za-z]+$)");
  static const std::regex kNumber(R"(^[$]?[+-]?\d+([.,:]\d+)*%?$)");
  std::vector<std::string> found;
  std::string word;
  auto take = [&] {
    const std::string strip = "()[]{}<>\"'`,;:!?.";
    size_t from = word.find_first_not_of(strip);
    size_t to = word.find_last_not_of(strip);
    std::string w = from == std::string::npos ? "" : word.substr(from, to - from + 1);
    word.clear();
    if (w.empty() || static_cast<uint8_t>(w[0]) >= 0x80) return;
    std::smatch m;
    if (std::regex_match(w, m, kOption)) {
      found.push_back(m[1]);
    } else if (std::regex_match(w, kUrl) || std::regex_match(w, kMail) || std::regex_match(w, kNumber) ||
               (std::regex_match(w, kPath) && !std::regex_match(w, kTwoWords))) {
      found.push_back(w);
    }
  };
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      take();
    } else {
      word.push_back(c);
    }
  }
  take();
  return found;
}

// The tokens of `input` missing from `output`, and the control characters
// `output` has that `input` has not.
void ExpectTokensKept(const std::string& name, const std::string& input, const std::string& output) {
  SCOPED_TRACE(name);
  std::vector<std::string> tokens = TokensOf(input);
  EXPECT_GT(tokens.size(), 10u);
  std::vector<std::string> missing;
  for (const std::string& token : tokens) {
    if (output.find(token) == std::string::npos) missing.push_back(token);
  }
  std::string list;
  for (const std::string& m : missing) list += " " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " of " << tokens.size() << " missing:" << list;
  std::set<char32_t> added = Controls(output);
  for (char32_t c : Controls(input)) added.erase(c);
  EXPECT_TRUE(added.empty()) << "control character " << (added.empty() ? 0 : static_cast<int>(*added.begin()));
}

TEST_F(CarriedTokensTest, ManualPagesKeepEveryAddressPathOptionAndNumber) {
  const struct {
    const char* command;
    const char* direction;
  } pages[] = {
      {"man ls", "en-ru"},
      {"man tar", "en-ru"},
      {"man -L ru passwd", "ru-en"},
      {"man -L ru man", "ru-en"},
  };
  int read = 0;
  for (const auto& page : pages) {
    // A manual page as text, as a user saves it.
    const std::string text = CommandOutput(std::string("MANWIDTH=80 ") + page.command + " 2>/dev/null");
    if (text.empty() || (std::string(page.direction) == "ru-en" && text.find("НАЗВАНИЕ") == std::string::npos)) {
      continue;
    }
    ++read;
    ProgramRun run = Translate(std::string("--direction ") + page.direction, text);
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectTokensKept(page.command, text, run.out);
  }
  if (read == 0) GTEST_SKIP() << "no manual page could be read (man is not installed)";
}

TEST_F(CarriedTokensTest, TheGplAsRtfKeepsEveryAddressPathOptionAndNumber) {
  const fs::path licence = "/usr/share/common-licenses/GPL-3";
  if (!fs::exists(licence) || CommandOutput("command -v soffice").empty()) {
    GTEST_SKIP() << "the GPL-3 text or LibreOffice (soffice) is missing: no RTF of it to translate";
  }
  // LibreOffice turns the text into RTF, and the translation back into text.
  fs::copy_file(licence, folder_ / "gpl3.txt");
  const std::string convert = "cd \"" + folder_.string() +
                              "\" && HOME=\"" + folder_.string() + "\" soffice --headless --convert-to ";
  CommandOutput(convert + "rtf gpl3.txt >/dev/null 2>&1");
  const std::string rtf = translate_test::ReadFile(folder_ / "gpl3.rtf");
  ASSERT_FALSE(rtf.empty()) << "LibreOffice wrote no RTF";
  ProgramRun run = Translate("--format rtf", rtf);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ofstream(folder_ / "out.rtf", std::ios::binary) << run.out;
  CommandOutput(convert + "txt:Text out.rtf >/dev/null 2>&1");
  const std::string translated = translate_test::ReadFile(folder_ / "out.txt");
  ASSERT_FALSE(translated.empty()) << "LibreOffice could not open the translation";
  ExpectTokensKept("GPL-3 as RTF", translate_test::ReadFile(licence), translated);
  // No control byte in the RTF itself that the input had not.
  std::set<char> added;
  for (char c : run.out) {
    if ((static_cast<uint8_t>(c) < 0x20 || c == 0x7F) && rtf.find(c) == std::string::npos) added.insert(c);
  }
  EXPECT_TRUE(added.empty()) << "control byte " << (added.empty() ? 0 : static_cast<int>(*added.begin()));
}

}  // namespace
