// A long text document, which translate hands the core in pieces, comes
// out byte for byte as the core translates it whole: text, alternatives
// and span tables, in UTF-8 and UTF-16, with both line-end conventions.
// (The road without alternatives is compared on long texts in
// translate_server_test.cpp.)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;

using translate_test::ProgramRun;

// Paragraphs with the markup the text reader knows; the first ones hold no
// bullet or rule line.
const char* const kPlainParagraphs[] = {
    "The old man was sitting by the window when his daughter came home from work.\n"
    "She told him that she had seen a new house near the river, and they decided to visit it.",
    "   An indented paragraph: \"a quotation that opens here\nand goes on\" -- with a hyphen-\n"
    "ated word, (brackets) [and] {braces}; x = 5 + 3 * 2 | y < z > w & v ^ u ~ t.",
    "1. A numbered line.\n2) Another numbered line, isn't it?",
    "He said: 'yes' -- and left... The end! Was it 100% right? E-mail me@example.org or read "
    "/usr/share/doc/README at https://example.com/a/b now.",
    "    Indented block line one.\n    Indented block line two.",
    "Smith and Brown went to London; the price was $20,000, wasn't it? Mr. Smith works here.",
};
const char* const kBulletParagraphs[] = {
    "* A bullet line about Mr. Smith and Mr. Brown.\n* Another bullet: the dog barks.",
    "-----",
    "- A dash line.\n  \xE2\x80\xA2 A bullet of another kind.\nText after the bullet\ngoes on here.",
};
const char* const kSeparators[] = {"\n\n", "\r\n\r\n", "\n \t\n\n", "\r\n\n\n", "\n\n\n\n"};

// About 150,000 UTF-16 units: more than two pieces.
std::string LongDocument() {
  std::string text = "Title of the document\r\n\r\n";
  for (size_t i = 0; text.size() < 150000; ++i) {
    std::string paragraph;
    if (text.size() < 75000 || i % 3 != 0) {
      paragraph = kPlainParagraphs[i % (sizeof kPlainParagraphs / sizeof *kPlainParagraphs)];
    } else {
      paragraph = kBulletParagraphs[i / 3 % (sizeof kBulletParagraphs / sizeof *kBulletParagraphs)];
    }
    if (i % 4 == 1) {
      // This paragraph's lines end the other way.
      std::string crlf;
      for (char c : paragraph) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      paragraph = crlf;
    }
    text += paragraph;
    text += kSeparators[i % (sizeof kSeparators / sizeof *kSeparators)];
  }
  text += "The last line.\n";
  return text;
}

std::u16string Utf8ToUnits(const std::string& text) {
  std::u16string units;
  for (size_t i = 0; i < text.size();) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      units.push_back(b);
      i += 1;
    } else if (b < 0xE0) {
      units.push_back(static_cast<char16_t>((b & 0x1F) << 6 | (text[i + 1] & 0x3F)));
      i += 2;
    } else {
      units.push_back(static_cast<char16_t>((b & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 |
                                            (text[i + 2] & 0x3F)));
      i += 3;
    }
  }
  return units;
}

std::string UnitsToUtf8(const std::u16string& units) {
  std::string text;
  for (char16_t u : units) {
    if (u < 0x80) {
      text.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (u >> 6)));
      text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xE0 | (u >> 12)));
      text.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return text;
}

std::string Utf16LeBytes(const std::u16string& units) {
  std::string bytes;
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

// The alternatives marks as translate shows them to a person.
std::u16string Readable(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 3) {
      out.push_back(u'{');
      ++i;
    } else if (text[i] == 4) {
      out.push_back(u'}');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

int32_t Le32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

struct WholeTranslation {
  std::u16string text;
  std::string spans;  // the tables as translate reports them
};

// Translates `input` (the document's bytes with their end mark) at once
// with a context of the core in this process, and hands the output's bytes
// to `read`.
void TranslateInProcess(int32_t format, const std::string& input, int32_t options,
                        const std::function<void(const uint8_t*, size_t)>& read) {
  platform::ModuleHandle core = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
  EXPECT_NE(core, nullptr);
  if (core == nullptr) return;
  auto init = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(core, "InitContext"));
  auto close = reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(core, "CloseContext"));
  auto mem = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(core, "TranslateMem"));
  std::string list = std::string(VESK_BIN_DIR) + "\\DIC\\gen_";
  list.append(2, '\0');
  bool alternatives = (options & kVeskAlternativesMarks) != 0;
  EXPECT_EQ(init(0, list.data(), 0, alternatives ? 1 : 0, 0, options, nullptr, 1), 0);
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, input.size());
  std::memcpy(platform::GlobalLock(block), input.data(), input.size());
  platform::GlobalUnlock(block);
  platform::HGLOBAL output = nullptr;
  EXPECT_EQ(mem(format, block, &output), 0);
  platform::GlobalFree(block);
  if (output != nullptr) {
    read(static_cast<const uint8_t*>(platform::GlobalLock(output)), platform::GlobalSize(output));
    platform::GlobalUnlock(output);
    platform::GlobalFree(output);
  }
  close();
  platform::FreeLibrary(core);
}

// The core's translation of the whole document at once, in this process.
WholeTranslation TranslateWhole(const std::u16string& document, int32_t options) {
  WholeTranslation result;
  std::string input = Utf16LeBytes(document);
  input.append(2, '\0');
  bool alternatives = (options & kVeskAlternativesMarks) != 0;
  TranslateInProcess(kVeskFormatUnicodeText, input, options, [&](const uint8_t* bytes, size_t size) {
    size_t at = 0;
    while (at + 2 <= size) {
      char16_t unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
      at += 2;
      if (unit == 0) break;
      result.text.push_back(unit);
      if (unit == 3 && alternatives && at + 2 <= size) {
        // The length unit, read by position.
        result.text.push_back(static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8));
        at += 2;
      }
    }
    if (options & kVeskRecordSpans) {
      std::ostringstream report;
      for (const char* name : {"source spans", "translation spans"}) {
        report << name << " (position length id):\n";
        size_t count = bytes[at] | bytes[at + 1] << 8;
        at += 2;
        for (size_t i = 0; i < count && at + 12 <= size; ++i, at += 12) {
          report << Le32(bytes + at) << " " << Le32(bytes + at + 4) << " " << Le32(bytes + at + 8)
                 << "\n";
        }
      }
      result.spans = report.str();
    }
  });
  return result;
}

// The core's translation of a whole 8-bit text, RTF or HTML document at
// once, in this process: the output's bytes up to its zero byte, read by
// position (0x03 is followed by two length bytes, either of which may be 0).
std::string TranslateWholeBytes(int32_t format, const std::string& document, bool alternatives) {
  std::string result;
  std::string input = document;
  input.push_back('\0');
  auto read = [&](const uint8_t* bytes, size_t size) {
    const char* out = reinterpret_cast<const char*>(bytes);
    size_t at = 0;
    while (at < size && out[at] != 0) at += out[at] == 3 && format == kVeskFormatText ? 3 : 1;
    result.assign(out, std::min(at, size));
  };
  TranslateInProcess(format, input, alternatives ? kVeskAlternativesMarks : 0, read);
  return result;
}

// The core's translation of a whole 8-bit text at once with its span
// tables, in this process.
WholeTranslation TranslateWholeAnsi(const std::string& document, int32_t options) {
  WholeTranslation result;
  std::string text;
  TranslateInProcess(kVeskFormatText, document + '\0', options | kVeskRecordSpans,
                     [&](const uint8_t* bytes, size_t size) {
    size_t at = 0;
    while (at < size && bytes[at] != 0) at += bytes[at] == 3 ? 3 : 1;
    text.assign(reinterpret_cast<const char*>(bytes), std::min(at, size));
    ++at;
    std::ostringstream report;
    for (const char* name : {"source spans", "translation spans"}) {
      report << name << " (position length id):\n";
      size_t count = at + 2 <= size ? (bytes[at] | bytes[at + 1] << 8) : 0;
      at += 2;
      for (size_t i = 0; i < count && at + 12 <= size; ++i, at += 12) {
        report << Le32(bytes + at) << " " << Le32(bytes + at + 4) << " " << Le32(bytes + at + 8) << "\n";
      }
    }
    result.spans = report.str();
  });
  for (char c : text) result.text.push_back(static_cast<unsigned char>(c));
  return result;
}

// 8-bit alternatives marks as translate shows them to a person.
std::string ReadableAnsi(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 3) {
      out.push_back('{');
      i += 2;
    } else if (text[i] == 4) {
      out.push_back('}');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

class TranslatePiecesTest : public translate_test::TranslateInFolderTest {};

// 8-bit text, RTF and HTML documents, which translate has the core read and
// write as files, come out byte for byte as the core translates them whole
// in memory, from a file and from standard input.
TEST_F(TranslatePiecesTest, DocumentsOfEveryFormatComeOutAsTheWholeDocument) {
  std::string ansi;
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                    "{\\f1\\fswiss\\fcharset204 Arial;}}\\f0\\fs24 ";
  std::string html = "<!DOCTYPE html>\n<html><head><title>A page</title></head><body>\n";
  for (size_t i = 0; i < 24; ++i) {
    std::string paragraph = kPlainParagraphs[i % (sizeof kPlainParagraphs / sizeof *kPlainParagraphs)];
    ansi += paragraph + (i % 2 == 0 ? "\r\n\r\n" : "\n\n");
    std::string escaped;
    for (char c : paragraph) {
      if (c == '\\' || c == '{' || c == '}') escaped.push_back('\\');
      escaped.push_back(c == '\n' ? ' ' : c);
    }
    rtf += "{\\b " + escaped.substr(0, 12) + "}" + escaped.substr(12) +
           (i % 3 == 0 ? "{\\f1 \\'c4\\'e0.}" : "") + "\\par\n";
    std::string page_text;
    for (char c : paragraph) {
      page_text += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    }
    html += (i % 4 == 0 ? "<h2>" + page_text.substr(0, 20) + "</h2>\n" : "") + "<p>" + page_text + "</p>\n";
  }
  ansi += "\xC4\xE0 the end.";
  rtf += "}";
  html += "</body></html>\n";
  const struct {
    const char* format;
    int32_t code;
    const std::string& document;
  } documents[] = {
      {"ansi", kVeskFormatText, ansi},
      {"rtf", static_cast<int32_t>(platform::RegisterClipboardFormat("Rich Text Format")), rtf},
      {"html", static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format")), html},
  };
  // 8-bit text is translated as its UTF-8 form is, and written in cp1251.
  auto recoded = [](const std::string& bytes, uint32_t from, uint32_t to) {
    std::u16string units(bytes.size(), u'\0');
    int n = platform::MultiByteToWideChar(from, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          units.data(), static_cast<int>(units.size()));
    units.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::string out(3 * units.size(), '\0');
    n = platform::WideCharToMultiByte(to, 0, units.data(), static_cast<int>(units.size()), out.data(),
                                      static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
  };
  for (const auto& d : documents) {
    for (bool alternatives : {false, true}) {
      SCOPED_TRACE(std::string(d.format) + (alternatives ? " with alternatives" : ""));
      std::string expected;
      if (d.code == kVeskFormatText) {
        ProgramRun text = Translate(alternatives ? "--format text --alternatives" : "--format text",
                                    recoded(d.document, 1251, platform::kCpUtf8));
        ASSERT_EQ(text.status, 0) << text.err;
        expected = recoded(text.out, platform::kCpUtf8, 1251);
      } else {
        expected = TranslateWholeBytes(d.code, d.document, alternatives);
      }
      ASSERT_FALSE(expected.empty());
      std::string arguments = std::string("--format ") + d.format + (alternatives ? " --alternatives" : "");
      ProgramRun run = Translate(arguments, d.document);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out == expected) << run.out.substr(0, 400);
      const fs::path file = folder_ / "document.in";
      std::ofstream(file, std::ios::binary) << d.document;
      run = Translate(arguments + " " + file.string(), "");
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out == expected);
      if (d.code != kVeskFormatText && !alternatives) {
        // The core records no spans for RTF and HTML: the same bytes (RTF
        // reads the options as its alternatives style too).
        run = Translate(arguments + " --spans", d.document);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out == expected);
      }
    }
  }

  // A page in UTF-16 is translated as its UTF-8 form; a character of two
  // units stands across the end of the first block read.
  const size_t at = html.find("<p>") + 3;
  const std::string before = html.substr(0, at) + std::string(2046 - at, ' ');
  const std::string page = before + "\xF0\x9F\x98\x80" + html.substr(at);
  const std::u16string units = Utf8ToUnits(before) + u"\U0001F600" + Utf8ToUnits(html.substr(at));
  ASSERT_EQ(units[2046], 0xD83D);
  const std::string expected = TranslateWholeBytes(
      static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format")), "\xEF\xBB\xBF" + page, false);
  ASSERT_NE(expected.find("\xF0\x9F\x98\x80"), std::string::npos);
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "UTF-16 big-endian" : "UTF-16 little-endian");
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
      char high = static_cast<char>(u >> 8);
      char low = static_cast<char>(u & 0xFF);
      bytes.push_back(big_endian ? high : low);
      bytes.push_back(big_endian ? low : high);
    }
    ProgramRun run = Translate("--format html", bytes);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == expected) << run.out.substr(0, 400);
  }

  // A page mostly of words no dictionary knows comes back as it was, on
  // both roads, whatever was written before it was judged.
  std::string words;
  for (int i = 0; i < 30; ++i) words += " zqx" + std::to_string(i);
  const std::string unknown = "<p>Hello world. The dog barks." + words + ".</p>\n" + html.substr(html.find("<p>"));
  ASSERT_EQ(TranslateWholeBytes(static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format")), unknown, false),
            unknown);
  ProgramRun run = Translate("--format html", unknown);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == unknown);
}

TEST_F(TranslatePiecesTest, ALongDocumentComesOutAsTheWholeDocument) {
  const std::string document = LongDocument();
  const std::u16string units = Utf8ToUnits(document);
  // The core drops the text's last line end, which translate writes back.
  const std::u16string body = units.substr(0, units.size() - 1);
  ASSERT_GT(units.size(), 2u * (64u << 10));

  const WholeTranslation marked = TranslateWhole(units, kVeskRecordSpans | kVeskAlternativesMarks);
  ASSERT_NE(marked.text.find(u'\x03'), std::u16string::npos);

  // A byte-order mark, readable alternatives and the span tables.
  ProgramRun run = Translate("--alternatives --spans", "\xEF\xBB\xBF" + document);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == "\xEF\xBB\xBF" + UnitsToUtf8(Readable(marked.text)) + "\n");
  EXPECT_TRUE(run.err == marked.spans);

  // UTF-16 with the core's own marks.
  run = Translate("--format utf16 --alternatives --raw-marks --spans",
                  "\xFF\xFE" + Utf16LeBytes(units));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out == "\xFF\xFE" + Utf16LeBytes(marked.text + u"\n"));
  EXPECT_TRUE(run.err == marked.spans);
}

// An 8-bit text with its span tables, which translate hands the core in
// pieces, comes out with the bytes and tables of the whole text at once:
// with the 8-bit reader's own bullet and rule lines (a line of Д, but not
// one that starts with a word such as Да, nor with a middle dot), a first
// line end after a hyphen, and its markers, after which the rest is read
// another way.
// A paragraph longer than a piece (one line with no blank line) is cut for
// memory's sake; a cut writes nothing of its own: no line end in a text
// that has none, no blank lost or doubled. The test build lowers the
// bound so that a short text shows the cuts.
TEST_F(TranslatePiecesTest, ACutInsideAParagraphWritesNothingOfItsOwn) {
#ifdef VESK_TEST_HOOKS
  const size_t size = 40000;
  const std::string environment = "VESK_TEST_MAX_PIECE_UNITS=4096 ";
#else
  const size_t size = 1200000;  // more than a piece holds
  const std::string environment;
#endif
  const std::string sentence = "The cat sat on the mat.";
  ProgramRun one = Translate("", sentence + "\n");
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_TRUE(one.out.ends_with(".\n")) << one.out;
  const std::string translated = one.out.substr(0, one.out.size() - 1);
  std::string text = sentence;
  std::string expected = translated;
  while (text.size() < size) {
    text += " " + sentence;
    expected += " " + translated;
  }
  ProgramRun run = translate_test::RunTranslate(folder_, environment, "", text + "\n");
  ASSERT_EQ(run.status, 0) << run.err.substr(0, 400);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\r'), 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
  if (run.out != expected + "\n") {
    size_t at = 0;
    while (at < run.out.size() && at < expected.size() && run.out[at] == expected[at]) ++at;
    ADD_FAILURE() << "differs at byte " << at << ": " << run.out.substr(at > 100 ? at - 100 : 0, 200);
  }
}

TEST_F(TranslatePiecesTest, AnEightBitTextWithSpansComesOutAsTheWholeText) {
  const char* const kEightBitParagraphs[] = {
      "\xB7 A middle dot starts this line, which is no bullet.\nIt goes on here.",
      "\xC4\xE0, the old dog sleeps by the door.\n\xCD\xE5\xF2 is a word too.",
      "\xC4\xC4\xC4\xC4",
      "* A bullet line about Mr. Smith.\n  * Another bullet: the cat sat.",
      "Text after the rule\nis indented here\n   and here.",
      "=====",
  };
  const auto document_of = [&](const std::string& start, size_t plain_bytes, size_t bytes,
                               const std::string& middle) {
    std::string text = start;
    for (size_t i = 0; text.size() < bytes; ++i) {
      if (text.size() >= plain_bytes && !middle.empty()) {
        text += middle;
        plain_bytes = bytes;
      }
      std::string paragraph = text.size() < plain_bytes
                                  ? kPlainParagraphs[i % (sizeof kPlainParagraphs / sizeof *kPlainParagraphs)]
                                  : kEightBitParagraphs[i % (sizeof kEightBitParagraphs / sizeof *kEightBitParagraphs)];
      if (i % 4 == 1) {
        std::string crlf;
        for (char c : paragraph) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        paragraph = crlf;
      }
      text += paragraph + kSeparators[i % (sizeof kSeparators / sizeof *kSeparators)];
    }
    return text + "The last line.\r\n";
  };
  const struct {
    const char* name;
    std::string document;
  } documents[] = {
      // Plain paragraphs for more than a piece, then the 8-bit bullets.
      {"bullets", document_of("A well-\r\nknown title\n\n", 70000, 200000, "")},
      // The continuous mode and a copied stretch after the first piece.
      {"markers", document_of("Title\n\n", 70000, 160000,
                              "{ContOn}\n1. One line...\n2. Two lines....\n{CONTOFF}\n"
                              "Text.\n\n{TROFF}* kept as it is\n\nand this{tron} The dog.\n\n")},
  };
  const struct {
    const char* arguments;
    int32_t options;
    bool readable;
  } runs[] = {
      {"--spans", 0, false},
      {"--spans --alternatives", kVeskAlternativesMarks, true},
      {"--spans --alternatives --raw-marks", kVeskAlternativesMarks, false},
  };
  for (const auto& d : documents) {
    for (const auto& r : runs) {
      SCOPED_TRACE(std::string(d.name) + " " + r.arguments);
      WholeTranslation whole = TranslateWholeAnsi(d.document, r.options);
      std::string expected;
      for (char16_t u : whole.text) expected.push_back(static_cast<char>(u));
      if (r.readable) expected = ReadableAnsi(expected);
      ASSERT_GT(expected.size(), 100000u);
      ProgramRun run = Translate(std::string("--format ansi ") + r.arguments, d.document);
      EXPECT_EQ(run.status, 0) << run.err.substr(0, 400);
      EXPECT_TRUE(run.out == expected + "\r\n");
      EXPECT_TRUE(run.err == whole.spans);
      if (run.out != expected + "\r\n") {
        size_t at = 0;
        while (at < run.out.size() && at < expected.size() && run.out[at] == expected[at]) ++at;
        ADD_FAILURE() << "differs at byte " << at << ": " << run.out.substr(at > 200 ? at - 200 : 0, 400)
                      << "\n--- whole:\n" << expected.substr(at > 200 ? at - 200 : 0, 400);
      }
    }
  }
#ifdef VESK_TEST_HOOKS
  // However low the bound on a piece, a paragraph of 8-bit text is not
  // cut inside: where its lines break depends on all of it.
  const std::string& bullets = documents[0].document;
  const WholeTranslation whole = TranslateWholeAnsi(bullets, 0);
  std::string expected;
  for (char16_t u : whole.text) expected.push_back(static_cast<char>(u));
  ProgramRun run = translate_test::RunTranslate(folder_, "VESK_TEST_MAX_PIECE_UNITS=4096 ",
                                                "--format ansi --spans", bullets);
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 400);
  EXPECT_TRUE(run.out == expected + "\r\n");
  EXPECT_TRUE(run.err == whole.spans);
#endif
}

// Runs translate with `arguments` on the file `input`, its output read
// through a pipe as it comes. Returns the share of the run's time that
// passed between the first and the last read of output (negative when the
// run failed or wrote nothing): near 0 when all of it came at the end.
// `out` gets the output.
double OutputSpreadOfRun(const std::string& arguments, const fs::path& input, std::string* out) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const std::string command =
      "exec \"" + std::string(VESK_TRANSLATE) + "\" " + arguments + " < \"" + input.string() + "\" 2> /dev/null";
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  if (child < 0) {
    close(pipe_ends[0]);
    return -1;
  }
  auto first = start;
  auto last = start;
  char block[65536];
  for (;;) {
    ssize_t n = read(pipe_ends[0], block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    last = std::chrono::steady_clock::now();
    if (out->empty()) first = last;
    out->append(block, static_cast<size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out->empty()) return -1;
  return std::chrono::duration<double>(last - first).count() / std::chrono::duration<double>(end - start).count();
}

// 8-bit text, RTF and HTML documents are written as the core translates
// them: the output comes over the run, not all at once when the whole
// document is done.
TEST_F(TranslatePiecesTest, DocumentsAreWrittenAsTheyAreTranslated) {
  std::string ansi;
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0 ";
  std::string html = "<!DOCTYPE html>\n<html><body>\n";
  for (size_t i = 0; ansi.size() < (384u << 10); ++i) {
    std::string paragraph = kPlainParagraphs[i % (sizeof kPlainParagraphs / sizeof *kPlainParagraphs)];
    for (char& c : paragraph) {
      if (c == '\n' || c == '\\' || c == '{' || c == '}' || c == '<' || c == '>' || c == '&') c = ' ';
    }
    ansi += paragraph + "\n\n";
    rtf += paragraph + "\\par\n";
    html += "<p>" + paragraph + "</p>\n";
  }
  rtf += "}";
  html += "</body></html>\n";
  const struct {
    const char* format;
    const std::string& document;
  } documents[] = {{"ansi", ansi}, {"ansi --spans", ansi}, {"rtf", rtf}, {"html", html}};
  for (const auto& d : documents) {
    SCOPED_TRACE(d.format);
    const fs::path file = folder_ / "document.in";
    std::ofstream(file, std::ios::binary) << d.document;
    std::string out;
    const double spread = OutputSpreadOfRun(std::string("--format ") + d.format, file, &out);
    ASSERT_GE(spread, 0.0);
    EXPECT_GT(spread, 0.25);
    EXPECT_TRUE(out == Translate(std::string("--format ") + d.format, d.document).out);
  }
}

// An input of 4.5 MB, in many pieces: mostly blank lines, which cost the
// core little.
TEST_F(TranslatePiecesTest, NoProgressLineWhenStandardErrorIsNoTerminal) {
  const std::string paragraph = "Here.\n" + std::string(999, '\n');
  std::string input;
  while (input.size() < (9u << 19)) input += paragraph;
  ProgramRun run = Translate("", input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string translated = "Здесь.\n" + std::string(999, '\n');
  EXPECT_TRUE(run.out.size() == input.size() / paragraph.size() * translated.size());
  EXPECT_EQ(run.out.compare(0, translated.size(), translated), 0);
}

#ifdef VESK_TEST_HOOKS
// Runs translate with `arguments` on the file `input` (its output to the
// file `output`) with `environment` added, and gives its peak resident
// memory in kilobytes, or -1 when it failed.
long PeakKilobytesOf(const std::string& environment, const std::string& arguments,
                     const fs::path& input, const fs::path& output) {
  const std::string command = environment + " exec \"" + std::string(VESK_TRANSLATE) + "\" " +
                              arguments + " < \"" + input.string() + "\" > \"" +
                              output.string() + "\"";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// A paragraph with no blank line, many times longer than the bound on a
// piece (lowered here, so that the text can stay small), is cut within the
// bound: the memory translate takes stays the same whatever the
// paragraph's length (held whole, this one would take megabytes more), and
// the engine's road gives the same text.
TEST_F(TranslatePiecesTest, AParagraphFarLongerThanThePieceBoundKeepsMemoryFlat) {
  // Long words: few of them for the core to translate, many units.
  const std::string sentence = "12345678901234567890, 12345678901234567890. ";
  std::string small;
  while (small.size() < (64u << 10)) small += sentence;
  std::string large;
  while (large.size() < (512u << 10)) large += sentence;
  std::ofstream(folder_ / "small.txt", std::ios::binary) << small << "\n";
  std::ofstream(folder_ / "large.txt", std::ios::binary) << large << "\n";
  // Freed memory is used again at once, so that the peak follows what is
  // held rather than what was ever asked for.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::filesystem::path run = translate_test::MakeShortRunFolder();
  ASSERT_FALSE(run.empty());
  const std::string environment =
      "VESK_TEST_MAX_PIECE_UNITS=4096 VESK_REGISTRY_DIR=\"" + (folder_ / "registry").string() +
      "\" VESK_COM_RUNTIME=\"" + run.string() + "\" ASAN_OPTIONS=\"" +
      (sanitizer != nullptr ? std::string(sanitizer) + ":" : std::string()) +
      "quarantine_size_mb=0\"";
  const long small_peak = PeakKilobytesOf(environment, "", folder_ / "small.txt", folder_ / "small.out");
  const long large_peak = PeakKilobytesOf(environment, "", folder_ / "large.txt", folder_ / "large.out");
  ASSERT_GT(small_peak, 0);
  ASSERT_GT(large_peak, 0);
  EXPECT_LT(large_peak - small_peak, 2048) << small_peak << " KB, then " << large_peak << " KB";
  const std::string direct = translate_test::ReadFile(folder_ / "large.out");
  EXPECT_GT(direct.size(), large.size() / 2);
  EXPECT_EQ(direct.back(), '\n');

  const long served_peak =
      PeakKilobytesOf(environment, "--server", folder_ / "large.txt", folder_ / "served.out");
  std::filesystem::remove_all(run);
  ASSERT_GT(served_peak, 0);
  EXPECT_TRUE(translate_test::ReadFile(folder_ / "served.out") == direct);
}
#endif

}  // namespace
