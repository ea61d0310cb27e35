// translate: translates a document with the core library, as any caller of
// its exports does. The library and the data are taken from the program's
// own folder ("vesk.dll" and "DIC\gen_"); the document travels in a global
// memory block through TranslateMem.
//
//   translate [--format text|ansi|rtf|html|utf16] [--direction en-ru|ru-en]
//             [--alternatives] [--spans] [FILE]
//   translate --server [--in-process] [--format text|utf16] [--option NAME=VALUE]... [FILE]
//
// FILE (or standard input when it is missing or "-") is UTF-8 for "text",
// cp1251 for "ansi" (the 8-bit text format, CF_TEXT: lines filled at 70
// columns, "{TROFF}" and "{TRON}" markers), UTF-16LE for "utf16" (a
// byte-order mark is skipped), and the document's own bytes for "rtf" and
// "html". The translation goes to standard output in the same encoding. With --spans the word-correspondence tables follow the
// text, one record a line. Every failure prints a message to standard error
// and ends with a non-zero status.
//
// With --server the document goes through the engine server's
// TranslationEngine instead, in a `maravel` process that COM starts (or, with
// --in-process, in this one), as a host would send it (English to Russian,
// with the request options given by --option, for example
// --option UILanguage=de); the engine's error messages go to standard error.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "tools/translate/engine_host.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

enum class Format { kText, kAnsi, kRtf, kHtml, kUtf16 };

struct Options {
  Format format = Format::kText;
  uint8_t direction = 0;
  bool alternatives = false;
  bool spans = false;
  std::string file;  // empty or "-": standard input
  bool server = false;
  bool in_process = false;
  std::vector<translate_tool::EngineOption> engine_options;
};

void Usage() {
  std::cerr << "usage: translate [--format text|ansi|rtf|html|utf16] [--direction en-ru|ru-en]"
               " [--alternatives] [--spans] [FILE]\n"
               "       translate --server [--in-process] [--format text|utf16] [--option NAME=VALUE]..."
               " [FILE]\n";
}

bool ParseOptions(int argc, char** argv, Options& options) {
  bool have_file = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name, std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "translate: " << name << " needs a value\n";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--format") {
      if (!value("--format", v)) return false;
      if (v == "text") {
        options.format = Format::kText;
      } else if (v == "ansi") {
        options.format = Format::kAnsi;
      } else if (v == "rtf") {
        options.format = Format::kRtf;
      } else if (v == "html") {
        options.format = Format::kHtml;
      } else if (v == "utf16") {
        options.format = Format::kUtf16;
      } else {
        std::cerr << "translate: unknown format \"" << v << "\" (text, ansi, rtf, html or utf16)\n";
        return false;
      }
    } else if (arg == "--direction") {
      if (!value("--direction", v)) return false;
      if (v == "en-ru") {
        options.direction = 0;
      } else if (v == "ru-en") {
        options.direction = 1;
      } else {
        std::cerr << "translate: unknown direction \"" << v << "\" (en-ru or ru-en)\n";
        return false;
      }
    } else if (arg == "--alternatives") {
      options.alternatives = true;
    } else if (arg == "--spans") {
      options.spans = true;
    } else if (arg == "--server") {
      options.server = true;
    } else if (arg == "--in-process") {
      options.in_process = true;
    } else if (arg == "--option") {
      translate_tool::EngineOption option;
      if (!value("--option", v)) return false;
      if (!translate_tool::ParseEngineOption(v, &option)) {
        std::cerr << "translate: --option takes NAME=VALUE, not \"" << v << "\"\n";
        return false;
      }
      options.engine_options.push_back(std::move(option));
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      std::exit(0);
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      std::cerr << "translate: unknown option \"" << arg << "\"\n";
      return false;
    } else if (have_file) {
      std::cerr << "translate: only one FILE may be given\n";
      return false;
    } else {
      options.file = arg;
      have_file = true;
    }
  }
  if (options.server && (options.format == Format::kRtf || options.format == Format::kHtml ||
                         options.format == Format::kAnsi ||
                         options.direction != 0 || options.alternatives || options.spans)) {
    std::cerr << "translate: --server translates text or utf16 documents from English to Russian\n";
    return false;
  }
  if (!options.server && (!options.engine_options.empty() || options.in_process)) {
    std::cerr << "translate: --option and --in-process need --server\n";
    return false;
  }
  return true;
}

// The meaning of a result of the core's exports.
std::string ResultMeaning(int32_t result) {
  switch (result) {
    case 4106: return "no translation context is open";
    case 4107: return "the core does not read this document format";
    case 0x1001: return "the new-word file has no index";
    case 0x1002: return "no dictionary was given";
    case 0x1003: return "the input could not be read";
    case 0x1004: return "the output could not be written";
    case 0x1005: return "out of memory, or the input holds no data";
    case 0x1006: return "the temporary RTF stream could not be made";
    case 0x1007: return "the clipboard could not be opened";
    case 0x1008: return "the clipboard lacks the format";
    case 0x1009: return "the new-word file could not be opened";
    case 100: return "a dictionary index page could not be read";
    case 101: return "a dictionary index page could not be written";
    case 201: return "internal range violation";
    case 211: return "internal abstract call";
    case 215: return "internal arithmetic overflow";
    default: break;
  }
  if (result >= 0x1010 && result < 0x1018) {
    return "access to dictionary " + std::to_string(result - 0x1010 + 1) + " was denied";
  }
  if (result >= 0x1020 && result < 0x1028) {
    return "the index of dictionary " + std::to_string(result - 0x1020 + 1) + " could not be opened";
  }
  if (result >= 0x1030 && result < 0x1038) {
    return "dictionary " + std::to_string(result - 0x1030 + 1) + " could not be opened";
  }
  return "unknown result";
}

int Fail(const std::string& what, int32_t result) {
  std::cerr << "translate: " << what << ": " << ResultMeaning(result) << " (result " << result
            << ")\n";
  return kFailure;
}

bool ReadInput(const std::string& file, std::string& bytes) {
  if (file.empty() || file == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
      std::cerr << "translate: cannot read standard input\n";
      return false;
    }
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "translate: cannot open \"" << file << "\": " << std::strerror(errno) << "\n";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::cerr << "translate: cannot read \"" << file << "\"\n";
    return false;
  }
  return true;
}

// UTF-8 to UTF-16LE bytes; false when the text is not UTF-8.
bool Utf8ToUtf16(const std::string& text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  int units = platform::MultiByteToWideChar(platform::kCpUtf8, 0, text.data(),
                                            static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return false;
  std::u16string wide(static_cast<size_t>(units), u'\0');
  if (platform::MultiByteToWideChar(platform::kCpUtf8, 0, text.data(), static_cast<int>(text.size()),
                                    wide.data(), units) != units) {
    return false;
  }
  for (char16_t u : wide) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return true;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  if (text.empty()) return std::string();
  int bytes = platform::WideCharToMultiByte(platform::kCpUtf8, 0, text.data(),
                                            static_cast<int>(text.size()), nullptr, 0);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  platform::WideCharToMultiByte(platform::kCpUtf8, 0, text.data(), static_cast<int>(text.size()),
                                out.data(), bytes);
  return out;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t Le32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// Writes the output block of a UTF-16 job: the text, then the span tables
// when they were asked for. Every read stays inside the block.
bool WriteUnicodeOutput(const uint8_t* bytes, size_t size, bool utf8, bool spans) {
  size_t at = 0;
  std::u16string text;
  bool ended = false;
  while (at + 2 <= size) {
    uint16_t unit = Le16(bytes + at);
    at += 2;
    if (unit == 0) {
      ended = true;
      break;
    }
    text.push_back(static_cast<char16_t>(unit));
  }
  if (!ended) {
    std::cerr << "translate: the translation has no end\n";
    return false;
  }
  if (utf8) {
    std::cout << Utf16ToUtf8(text);
  } else {
    std::cout.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(2 * text.size()));
  }
  if (!spans) return true;
  const char* names[] = {"source spans", "translation spans"};
  std::ostringstream report;
  for (const char* name : names) {
    if (at + 2 > size) {
      std::cerr << "translate: the span tables are cut short\n";
      return false;
    }
    uint16_t count = Le16(bytes + at);
    at += 2;
    if (at + 12 * static_cast<size_t>(count) > size) {
      std::cerr << "translate: the span tables are cut short\n";
      return false;
    }
    report << "\n" << name << " (position length id):\n";
    for (uint16_t i = 0; i < count; ++i, at += 12) {
      report << Le32(bytes + at) << " " << Le32(bytes + at + 4) << " " << Le32(bytes + at + 8) << "\n";
    }
  }
  std::cout << (utf8 ? report.str() : std::string());
  if (!utf8) std::cerr << report.str();
  return true;
}

// Writes the output block of an 8-bit text job: the text up to its zero
// byte, read by position (0x03 is followed by two length bytes, either of
// which may be 0), then the span tables when they were asked for.
bool WriteAnsiOutput(const uint8_t* bytes, size_t size, bool spans) {
  size_t at = 0;
  while (at < size && bytes[at] != 0) at += bytes[at] == 0x03 ? 3 : 1;
  if (at >= size) {
    std::cerr << "translate: the translation has no end\n";
    return false;
  }
  std::cout.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(at));
  if (!spans) return true;
  ++at;
  const char* names[] = {"source spans", "translation spans"};
  for (const char* name : names) {
    if (at + 2 > size || at + 2 + 12 * static_cast<size_t>(Le16(bytes + at)) > size) {
      std::cerr << "translate: the span tables are cut short\n";
      return false;
    }
    uint16_t count = Le16(bytes + at);
    at += 2;
    std::cerr << "\n" << name << " (position length id):\n";
    for (uint16_t i = 0; i < count; ++i, at += 12) {
      std::cerr << Le32(bytes + at) << " " << Le32(bytes + at + 4) << " " << Le32(bytes + at + 8) << "\n";
    }
  }
  return true;
}

// The document through the engine server's TranslationEngine, written like
// the core's own translation.
int TranslateWithServer(const Options& options, const std::string& input) {
  // The UTF-16LE bytes of the document, a byte-order mark skipped.
  std::string utf16 = input;
  if (options.format == Format::kText) {
    if (!Utf8ToUtf16(input, utf16)) {
      std::cerr << "translate: the input is not UTF-8 text\n";
      return kFailure;
    }
  } else if (utf16.size() >= 2 && static_cast<uint8_t>(utf16[0]) == 0xFF &&
             static_cast<uint8_t>(utf16[1]) == 0xFE) {
    utf16.erase(0, 2);
  }
  std::u16string text;
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    text.push_back(static_cast<char16_t>(Le16(reinterpret_cast<const uint8_t*>(&utf16[i]))));
  }
  std::u16string translation;
  int status = translate_tool::TranslateThroughEngine(
      text, options.engine_options, &translation, std::cerr,
      options.in_process ? translate_tool::EngineRoad::kInProcess
                         : translate_tool::EngineRoad::kLocalServer);
  if (status != 0 && translation.empty()) return status;
  if (options.format == Format::kText) {
    std::cout << Utf16ToUtf8(translation);
    // The core takes a text's last line end for its end; a terminal still
    // wants it back.
    if (!input.empty() && input.back() == '\n') std::cout << '\n';
  } else {
    for (char16_t unit : translation) {
      std::cout.put(static_cast<char>(unit & 0xFF));
      std::cout.put(static_cast<char>(unit >> 8));
    }
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "translate: cannot write the translation\n";
    return kFailure;
  }
  return status;
}

// The folder of this program, the Windows way ("...\").
std::string ProgramFolder() {
  std::string name = platform::ProgramFileName();
  size_t slash = name.find_last_of('\\');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return kUsageError;
  }
  std::string input;
  if (!ReadInput(options.file, input)) return kFailure;
  if (options.server) return TranslateWithServer(options, input);

  std::string folder = ProgramFolder();
  platform::ModuleHandle core = platform::LoadLibrary(folder + "vesk.dll");
  if (core == nullptr) {
    std::cerr << "translate: cannot load the core library \"" << folder << "vesk.dll\"\n";
    return kFailure;
  }
  auto init = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(core, "InitContext"));
  auto close = reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(core, "CloseContext"));
  auto mem = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(core, "TranslateMem"));
  if (init == nullptr || close == nullptr || mem == nullptr) {
    std::cerr << "translate: the core library lacks its exports\n";
    platform::FreeLibrary(core);
    return kFailure;
  }

  // The general dictionary of the data folder; the list ends with an empty
  // name.
  std::string dictionaries = folder + "DIC\\gen_";
  dictionaries.push_back('\0');
  dictionaries.push_back('\0');
  int32_t context_options = (options.spans ? kVeskRecordSpans : 0) |
                            (options.alternatives ? kVeskAlternativesMarks : 0);
  int32_t result = init(options.direction, dictionaries.data(), 0, options.alternatives ? 1 : 0, 0,
                        context_options, nullptr, 1);
  if (result != 0) {
    platform::FreeLibrary(core);
    return Fail("cannot open the dictionaries in \"" + folder + "DIC\"", result);
  }

  // The document as the format's clipboard data.
  int32_t format = kVeskFormatUnicodeText;
  std::string block_bytes;
  switch (options.format) {
    case Format::kText:
      if (!Utf8ToUtf16(input, block_bytes)) {
        std::cerr << "translate: the input is not UTF-8 text\n";
        close();
        platform::FreeLibrary(core);
        return kFailure;
      }
      block_bytes.append(2, '\0');
      break;
    case Format::kUtf16:
      block_bytes = input;
      if (block_bytes.size() >= 2 && static_cast<uint8_t>(block_bytes[0]) == 0xFF &&
          static_cast<uint8_t>(block_bytes[1]) == 0xFE) {
        block_bytes.erase(0, 2);
      }
      if (block_bytes.size() % 2 != 0) block_bytes.pop_back();
      block_bytes.append(2, '\0');
      break;
    case Format::kAnsi:
      format = kVeskFormatText;
      block_bytes = input;
      block_bytes.push_back('\0');
      break;
    case Format::kRtf:
      format = static_cast<int32_t>(platform::RegisterClipboardFormat("Rich Text Format"));
      block_bytes = input;
      block_bytes.push_back('\0');
      break;
    case Format::kHtml:
      format = static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format"));
      block_bytes = input;
      block_bytes.push_back('\0');
      break;
  }
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, block_bytes.size());
  void* bytes = platform::GlobalLock(block);
  if (bytes == nullptr) {
    std::cerr << "translate: out of memory\n";
    close();
    platform::FreeLibrary(core);
    return kFailure;
  }
  std::memcpy(bytes, block_bytes.data(), block_bytes.size());
  platform::GlobalUnlock(block);

  platform::HGLOBAL output = nullptr;
  result = mem(format, block, &output);
  platform::GlobalFree(block);
  int status = 0;
  if (result != 0) {
    status = Fail("cannot translate", result);
  } else if (output == nullptr) {
    std::cerr << "translate: the core gave no translation\n";
    status = kFailure;
  } else {
    const uint8_t* out = static_cast<const uint8_t*>(platform::GlobalLock(output));
    size_t size = platform::GlobalSize(output);
    if (out == nullptr) {
      std::cerr << "translate: the translation cannot be read\n";
      status = kFailure;
    } else if (format == kVeskFormatUnicodeText) {
      if (!WriteUnicodeOutput(out, size, options.format == Format::kText, options.spans)) status = kFailure;
      // The reader takes a text's last line end for its end; a terminal
      // still wants it back.
      if (options.format == Format::kText && !options.spans && !input.empty() && input.back() == '\n') {
        std::cout << '\n';
      }
    } else if (format == kVeskFormatText) {
      if (!WriteAnsiOutput(out, size, options.spans)) status = kFailure;
    } else {
      size_t n = 0;
      while (n < size && out[n] != 0) ++n;
      std::cout.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(n));
    }
    platform::GlobalUnlock(output);
    platform::GlobalFree(output);
  }
  close();
  platform::FreeLibrary(core);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "translate: cannot write the translation\n";
    return kFailure;
  }
  return status;
}
