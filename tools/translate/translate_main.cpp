// translate: translates a document with the core library, as any caller of
// its exports does. The library and the data are taken from the program's
// own folder ("vesk.dll" and "DIC\\gen_"); the document travels in a global
// memory block through TranslateMem. "translate --help" describes the
// command line (translate_options.cpp); the input is decoded and checked in
// input_decoding.cpp, and the translation written back here in the input's
// own shape (byte-order mark, final line end, byte order).
//
// With --server the document goes through the engine server's
// TranslationEngine instead, as a host would send it; the engine's error
// messages go to standard error.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "platform/path.h"
#include "tools/translate/engine_host.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/translate_options.h"

namespace {

using translate_tool::Format;
using translate_tool::InputShape;
using translate_tool::kFailure;
using translate_tool::kUsageError;
using translate_tool::Options;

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
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    std::cerr << "translate: \"" << file << "\" is a folder, not a file\n";
    return false;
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

// The core's alternatives marks made readable: U+0003, its length (one unit,
// or two bytes in 8-bit text), the alternatives, U+0004 become "{", the
// alternatives, "}".
template <typename Text>
Text ReadableAlternatives(const Text& text, size_t length_units) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 3) {
      out.push_back('{');
      i += length_units;
    } else if (text[i] == 4) {
      out.push_back('}');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The span tables that follow the text of an output block, from `at`, as
// "position length id" lines on standard error.
bool WriteSpans(const uint8_t* bytes, size_t size, size_t at) {
  const char* names[] = {"source spans", "translation spans"};
  std::ostringstream report;
  for (const char* name : names) {
    if (at + 2 > size || at + 2 + 12 * static_cast<size_t>(Le16(bytes + at)) > size) {
      std::cerr << "translate: the span tables are cut short\n";
      return false;
    }
    uint16_t count = Le16(bytes + at);
    at += 2;
    report << name << " (position length id):\n";
    for (uint16_t i = 0; i < count; ++i, at += 12) {
      report << Le32(bytes + at) << " " << Le32(bytes + at + 4) << " " << Le32(bytes + at + 8) << "\n";
    }
  }
  std::cerr << report.str();
  return true;
}

// Where the translation goes and in what shape.
struct OutputPlan {
  std::ostream* out = &std::cout;
  Format format = Format::kText;
  InputShape shape;
  bool big_endian = false;  // UTF-16 written big-endian
  bool readable_marks = true;
  bool spans = false;
};

void PutUtf16(std::ostream& out, const std::u16string& text, bool big_endian) {
  std::string bytes;
  bytes.reserve(2 * text.size());
  for (char16_t unit : text) {
    char lo = static_cast<char>(unit & 0xFF);
    char hi = static_cast<char>(unit >> 8);
    bytes.push_back(big_endian ? hi : lo);
    bytes.push_back(big_endian ? lo : hi);
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A UTF-16 text written back in the input's shape: its byte-order mark,
// its encoding, and its final line end, which the core takes for the end
// of the text.
void WriteUnicodeText(const OutputPlan& plan, std::u16string text) {
  std::u16string line_end(plan.shape.final_line_end.begin(), plan.shape.final_line_end.end());
  text += line_end;
  if (plan.format == Format::kText) {
    if (plan.shape.byte_order_mark) *plan.out << "\xEF\xBB\xBF";
    *plan.out << Utf16ToUtf8(text);
    return;
  }
  if (plan.shape.byte_order_mark) text.insert(text.begin(), u'\uFEFF');
  PutUtf16(*plan.out, text, plan.big_endian);
}

// Writes the output block of a UTF-16 job: the text, then the span tables
// when they were asked for. Every read stays inside the block.
bool WriteUnicodeOutput(const uint8_t* bytes, size_t size, const OutputPlan& plan) {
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
  if (plan.readable_marks) text = ReadableAlternatives(text, 1);
  WriteUnicodeText(plan, text);
  return !plan.spans || WriteSpans(bytes, size, at);
}

// Writes the output block of an 8-bit text job: the text up to its zero
// byte, read by position (0x03 is followed by two length bytes, either of
// which may be 0), with the input's final line end, then the span tables
// when they were asked for.
bool WriteAnsiOutput(const uint8_t* bytes, size_t size, const OutputPlan& plan) {
  size_t at = 0;
  while (at < size && bytes[at] != 0) at += bytes[at] == 0x03 ? 3 : 1;
  if (at >= size) {
    std::cerr << "translate: the translation has no end\n";
    return false;
  }
  std::string text(reinterpret_cast<const char*>(bytes), at);
  if (plan.readable_marks) text = ReadableAlternatives(text, 2);
  // The final line end, which the core takes for the end of the text.
  text += plan.shape.final_line_end;
  plan.out->write(text.data(), static_cast<std::streamsize>(text.size()));
  return !plan.spans || WriteSpans(bytes, size, at + 1);
}

// The document as UTF-16LE bytes for the core, checked; false after a
// message.
bool DecodeInput(const Options& options, const std::string& input, std::string* block,
                 OutputPlan* plan) {
  std::string error;
  bool ok = true;
  switch (options.format) {
    case Format::kText:
      ok = translate_tool::DecodeUtf8Text(input, block, &plan->shape, &error);
      break;
    case Format::kUtf16:
      ok = translate_tool::DecodeUtf16Text(input, block, &plan->shape, &error);
      plan->big_endian = ok && plan->shape.byte_order_mark && static_cast<uint8_t>(input[0]) == 0xFE;
      break;
    case Format::kAnsi:
      ok = translate_tool::CheckAnsiText(input, &plan->shape, &error);
      *block = input;
      break;
    case Format::kRtf:
    case Format::kHtml:
      *block = input;
      break;
  }
  if (!ok) std::cerr << "translate: " << error << "\n";
  return ok;
}

// The document through the engine server's TranslationEngine, written like
// the core's own translation.
int TranslateWithServer(const Options& options, const std::string& input, OutputPlan& plan) {
  std::string utf16;
  if (!DecodeInput(options, input, &utf16, &plan)) return kFailure;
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
  WriteUnicodeText(plan, translation);
  return status;
}

// The folder of this program, the Windows way ("...\").
std::string ProgramFolder() {
  std::string name = platform::ProgramFileName();
  size_t slash = name.find_last_of('\\');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A path of the program folder as this machine spells it, for messages.
std::string HostPath(const std::string& windows_path) {
  std::string host;
  return platform::MapPath(windows_path, &host) == 0 ? host : windows_path;
}


// The translation through the core library.
int TranslateWithCore(const Options& options, const std::string& input, OutputPlan& plan) {
  // The document as the format's clipboard data.
  int32_t format = kVeskFormatUnicodeText;
  std::string block_bytes;
  if (!DecodeInput(options, input, &block_bytes, &plan)) return kFailure;
  switch (options.format) {
    case Format::kText:
    case Format::kUtf16:
      block_bytes.append(2, '\0');
      break;
    case Format::kAnsi:
      format = kVeskFormatText;
      block_bytes.push_back('\0');
      break;
    case Format::kRtf:
      format = static_cast<int32_t>(platform::RegisterClipboardFormat("Rich Text Format"));
      block_bytes.push_back('\0');
      break;
    case Format::kHtml:
      format = static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format"));
      block_bytes.push_back('\0');
      break;
  }

  std::string folder = ProgramFolder();
  platform::ModuleHandle core = platform::LoadLibrary(folder + "vesk.dll");
  if (core == nullptr) {
    std::cerr << "translate: cannot load the core library \"" << HostPath(folder + "libvesk.so")
              << "\"\n";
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
    return Fail("cannot open the dictionaries in \"" + HostPath(folder + "DIC") + "\"", result);
  }

  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, block_bytes.size());
  void* bytes = platform::GlobalLock(block);
  if (bytes == nullptr) {
    std::cerr << "translate: out of memory\n";
    platform::GlobalFree(block);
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
      if (!WriteUnicodeOutput(out, size, plan)) status = kFailure;
    } else if (format == kVeskFormatText) {
      if (!WriteAnsiOutput(out, size, plan)) status = kFailure;
    } else {
      size_t n = 0;
      while (n < size && out[n] != 0) ++n;
      plan.out->write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(n));
    }
    platform::GlobalUnlock(output);
    platform::GlobalFree(output);
  }
  close();
  platform::FreeLibrary(core);
  return status;
}

int Run(int argc, char** argv) {
  Options options;
  if (!translate_tool::ParseOptions(argc, argv, options, std::cerr)) {
    translate_tool::PrintUsage(std::cerr);
    return kUsageError;
  }
  if (options.help || options.version || options.list) {
    if (options.help) translate_tool::PrintHelp(std::cout);
    if (options.version) translate_tool::PrintVersion(std::cout);
    if (options.list) translate_tool::PrintList(std::cout);
    std::cout.flush();
    return std::cout ? 0 : kFailure;
  }
  std::string input;
  if (!ReadInput(options.file, input)) return kFailure;

  // The translation is gathered first, so that a failed one never
  // truncates the output file.
  std::ostringstream translation;
  OutputPlan plan;
  plan.out = &translation;
  plan.format = options.format;
  plan.readable_marks = !options.raw_marks;
  plan.spans = options.spans;
  int status = options.server ? TranslateWithServer(options, input, plan)
                              : TranslateWithCore(options, input, plan);
  std::string text = translation.str();
  if (status != 0 && text.empty()) return status;
  if (options.output.empty() || options.output == "-") {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "translate: cannot write the translation\n";
      return kFailure;
    }
    return status;
  }
  std::ofstream file(options.output, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) {
    std::cerr << "translate: cannot write \"" << options.output << "\": " << std::strerror(errno)
              << "\n";
    return kFailure;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "translate: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "translate: unexpected failure\n";
  }
  return kFailure;
}
