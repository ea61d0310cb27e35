// translate: translates a document with the core library, as any caller of
// its exports does. The library and the data are taken from the program's
// own folder ("vesk.dll" and "DIC\\gen_"); the document travels in a global
// memory block through TranslateMem. "translate --help" describes the
// command line (translate_options.cpp); the input is decoded and checked in
// input_decoding.cpp, and the translation written back here in the input's
// own shape (byte-order mark, final line end, byte order).
//
// Text documents (UTF-8 and UTF-16) are read in blocks and translated in
// pieces (document_pieces.h), each piece's translation written as it
// comes, so that memory stays bounded whatever the document's size; the
// output is that of the whole document at once. 8-bit text, RTF and HTML
// documents are copied in blocks to a file of their own and translated by
// the core as a file, which it reads and writes as it goes: their memory
// too stays bounded, and the output is byte for byte that of the whole
// document. An 8-bit text with --spans (which the core records for
// documents in memory) is translated in pieces like text.
//
// With --server the document goes through the engine server's
// TranslationEngine instead, piece by piece as a host would send it; the
// engine's error messages go to standard error.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/global_memory.h"
#include "platform/heap.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/thread.h"
#include "server/engine/engine_features.h"
#include "server/support/text_conversion.h"
#include "tools/translate/document_pieces.h"
#include "tools/translate/engine_host.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/leftover_files.h"
#include "tools/translate/output_file.h"
#include "tools/translate/progress_line.h"
#include "tools/translate/text_lines.h"
#include "tools/translate/translate_options.h"

namespace {

using translate_tool::Format;
using translate_tool::InputShape;
using translate_tool::kFailure;
using translate_tool::kUsageError;
using translate_tool::Options;
using translate_tool::OutputSink;
using translate_tool::TemporaryFolder;
using translate_tool::TextDecoder;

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
    return "the index of dictionary " + std::to_string(result - 0x1020 + 1) +
           " is missing, cannot be read or is damaged";
  }
  if (result >= 0x1030 && result < 0x1038) {
    return "dictionary " + std::to_string(result - 0x1030 + 1) +
           " is missing, cannot be read or is damaged";
  }
  if (const char* file = VeskDataFileOfResult(result); file != nullptr) {
    return std::string("the data file ") + file +
           (result < 0x1050 ? " is missing or cannot be read" : " is empty or damaged");
  }
  return "unknown result";
}

int Fail(const std::string& what, int32_t result) {
  std::cerr << "translate: " << what << ": " << ResultMeaning(result) << " (result " << result
            << ")\n";
  return kFailure;
}


// The size of the blocks the input is read in. A text's decoded units wait
// for their piece in one store that is reused from block to block; blocks
// near a piece's size keep that store small, so that its pages are faulted
// in once and not again for each larger block.
constexpr size_t kInputBlockBytes = 64u << 10;
// The size a piece of a text document reaches before it is cut at the next
// place the document allows.
constexpr size_t kPieceUnits = 64u << 10;
// What the heap keeps of the memory freed between pieces: several times
// the blocks a piece takes.
constexpr size_t kKeptHeapBytes = 4u << 20;

// How much of the input's start is looked at to tell an RTF document or an
// HTML page from text.
constexpr size_t kRecognizedBytes = 4096;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The document's bytes, read in blocks from a file or standard input.
class InputFile {
 public:
  ~InputFile() {
    if (file_ != nullptr && file_ != stdin) std::fclose(file_);
  }

  // False after a message.
  bool Open(const std::string& name) {
    name_ = name;
    std::error_code error;
    if (name.empty() || name == "-") {
      file_ = stdin;
      platform::StandardInputFileSize(&size_);
      return true;
    }
    if (std::filesystem::is_directory(name, error)) {
      std::cerr << "translate: \"" << name << "\" is a folder, not a file\n";
      return false;
    }
    file_ = std::fopen(name.c_str(), "rb");
    if (file_ == nullptr) {
      std::cerr << "translate: cannot open \"" << name << "\": " << std::strerror(errno) << "\n";
      return false;
    }
    size_ = std::filesystem::file_size(name, error);
    if (error) size_ = 0;
    return true;
  }

  // The input's first bytes, up to `count` of them (fewer at its end); the
  // reads that follow still return them.
  std::string_view Head(size_t count) {
    std::unique_ptr<char[]> block(new char[count]);
    while (head_.size() < count && !failed_) {
      size_t n = ReadFile(block.get(), count - head_.size());
      if (n == 0) break;
      head_.append(block.get(), n);
    }
    return head_;
  }

  // Up to `capacity` bytes; 0 at the end or after a failure (a message).
  size_t Read(char* buffer, size_t capacity) {
    if (head_read_ < head_.size()) {
      size_t n = std::min(capacity, head_.size() - head_read_);
      std::memcpy(buffer, head_.data() + head_read_, n);
      head_read_ += n;
      return n;
    }
    return ReadFile(buffer, capacity);
  }

 private:
  size_t ReadFile(char* buffer, size_t capacity) {
    size_t n = std::fread(buffer, 1, capacity, file_);
    if (n == 0 && std::ferror(file_)) {
      failed_ = true;
      if (file_ == stdin) {
        std::cerr << "translate: cannot read standard input\n";
      } else {
        std::cerr << "translate: cannot read \"" << name_ << "\"\n";
      }
    }
    read_ += n;
    return n;
  }

 public:
  // The whole rest of the input.
  bool ReadAll(std::string* bytes) {
    // Not zero-filled: only what a read fills is used.
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    for (;;) {
      size_t n = Read(block.get(), kInputBlockBytes);
      if (n == 0) return !failed_;
      bytes->append(block.get(), n);
    }
  }

  bool failed() const { return failed_; }
  uint64_t size() const { return size_; }  // 0 when unknown
  uint64_t read() const { return read_; }

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t read_ = 0;
  bool failed_ = false;
  std::string head_;      // the first bytes, read ahead by Head
  size_t head_read_ = 0;  // how many of them Read returned
};

// The translation's text as the output's bytes: UTF-8, or UTF-16 in the
// input's byte order. With `readable` the core's alternatives marks become
// "{" and "}": U+0003 and the length unit after it give "{", U+0004 "}".
void AppendOutputText(std::u16string_view text, bool readable, bool utf16, bool big_endian,
                      std::string* bytes) {
  // Written through a pointer into room taken at once: a unit takes at
  // most three bytes (a surrogate pair four for its two units), and a
  // lone surrogate, rare, makes room for itself.
  size_t at = bytes->size();
  size_t room = (utf16 ? 2 : 3) * text.size();
  bytes->resize(at + room);
  char* out = bytes->data() + at;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (readable) {
      if (unit == 3) {
        unit = u'{';
        ++i;
      } else if (unit == 4) {
        unit = u'}';
      }
    }
    if (utf16) {
      char lo = static_cast<char>(unit & 0xFF);
      char hi = static_cast<char>(unit >> 8);
      *out++ = big_endian ? hi : lo;
      *out++ = big_endian ? lo : hi;
    } else if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0 | (unit >> 6));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      uint32_t code = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                      (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
      ++i;
      *out++ = static_cast<char>(0xF0 | (code >> 18));
      *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone surrogate: as the platform's conversion writes it.
      char converted[8];
      int n = platform::WideCharToMultiByte(platform::kCpUtf8, 0, &unit, 1, converted,
                                            sizeof converted);
      if (n > 0) {
        size_t written = static_cast<size_t>(out - bytes->data());
        bytes->resize(bytes->size() + static_cast<size_t>(n));
        out = bytes->data() + written;
        std::memcpy(out, converted, static_cast<size_t>(n));
        out += n;
      }
    } else {
      *out++ = static_cast<char>(0xE0 | (unit >> 12));
      *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  bytes->resize(static_cast<size_t>(out - bytes->data()));
}

// The span tables that follow the text of an output block, from `at`, as
// "position length id" lines on standard error.
bool WriteSpans(const uint8_t* bytes, size_t size, size_t at) {
  translate_tool::JoinedSpanTables tables;
  if (at > size || !tables.AddPiece(bytes + at, size - at, 0, 0)) {
    std::cerr << "translate: the span tables are cut short\n";
    return false;
  }
  std::cerr << tables.Report();
  return true;
}

// Writes the output block of an 8-bit text job: the text up to its zero
// byte, read by position (0x03 is followed by two length bytes, either of
// which may be 0), with the input's final line end, then the span tables
// when they were asked for.
bool WriteAnsiOutput(const uint8_t* bytes, size_t size, std::string_view final_line_end,
                     bool readable, bool spans, OutputSink& out) {
  size_t at = 0;
  while (at < size && bytes[at] != 0) at += bytes[at] == 0x03 ? 3 : 1;
  if (at >= size) {
    std::cerr << "translate: the translation has no end\n";
    return false;
  }
  std::string text;
  text.reserve(at);
  for (size_t i = 0; i < at; ++i) {
    if (readable && bytes[i] == 3) {
      text.push_back('{');
      i += 2;
    } else if (readable && bytes[i] == 4) {
      text.push_back('}');
    } else {
      text.push_back(static_cast<char>(bytes[i]));
    }
  }
  // The final line end, which the core takes for the end of the text.
  text += final_line_end;
  out.Write(text);
  return !spans || WriteSpans(bytes, size, at + 1);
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

// The core's 8-bit output as the user reads it, block by block: its
// alternatives marks, read by position (0x03 and the two length bytes
// after it, either of which may be 0, then 0x04), become "{" and "}".
class ReadableAnsiMarks {
 public:
  void Convert(std::string_view block, std::string* out) {
    out->clear();
    for (char c : block) {
      if (skip_ > 0) {
        --skip_;
      } else if (c == '\x03') {
        out->push_back('{');
        skip_ = 2;
      } else if (c == '\x04') {
        out->push_back('}');
      } else {
        out->push_back(c);
      }
    }
  }

 private:
  int skip_ = 0;  // length bytes still to pass over
};

// The translation a file job writes, copied to the output as the core
// writes it. The core's writers only ever add to the file (an HTML page's
// output waits in the core until the page is judged), so whatever the file
// holds is final.
class GrowingFileCopy {
 public:
  GrowingFileCopy(std::string path, bool readable_marks, OutputSink& out)
      : path_(std::move(path)), readable_(readable_marks), out_(out), block_(new char[kInputBlockBytes]) {}
  GrowingFileCopy(const GrowingFileCopy&) = delete;
  GrowingFileCopy& operator=(const GrowingFileCopy&) = delete;
  ~GrowingFileCopy() {
    if (file_ != nullptr) std::fclose(file_);
  }

  // Copies what the file holds beyond what was copied; false when it
  // cannot be read.
  bool CopyNew() {
    if (file_ == nullptr) {
      file_ = std::fopen(path_.c_str(), "rb");
      if (file_ == nullptr) return false;
    }
    std::clearerr(file_);  // the file may have grown since its end was read
    for (;;) {
      size_t n = std::fread(block_.get(), 1, kInputBlockBytes, file_);
      if (n == 0) return !std::ferror(file_);
      std::string_view bytes(block_.get(), n);
      if (readable_) {
        marks_.Convert(bytes, &converted_);
        bytes = converted_;
      }
      out_.Write(bytes);
    }
  }

  // After each of the core's sentences: now and then, what is new.
  void Poll() {
    if (++calls_ % kSentencesBetweenCopies == 0) CopyNew();
  }

 private:
  static constexpr uint32_t kSentencesBetweenCopies = 16;
  std::string path_;
  bool readable_;
  OutputSink& out_;
  std::unique_ptr<char[]> block_;
  std::FILE* file_ = nullptr;
  ReadableAnsiMarks marks_;
  std::string converted_;
  uint32_t calls_ = 0;
};

// The copy of the file job that runs, for the core's progress calls.
GrowingFileCopy* g_running_copy = nullptr;

int32_t CopyTranslationSoFar(int32_t /*percent*/) {
  if (g_running_copy != nullptr) g_running_copy->Poll();
  return 0;
}

// The core library with an open context, for the life of the object.
class CoreLibrary {
 public:
  ~CoreLibrary() {
    if (close_ != nullptr) close_();
    if (core_ != nullptr) platform::FreeLibrary(core_);
  }

  // Loads the library and opens the context; false after a message.
  bool Open(const Options& options) {
    std::string folder = ProgramFolder();
    core_ = platform::LoadLibrary(folder + "vesk.dll");
    if (core_ == nullptr) {
      std::cerr << "translate: cannot load the core library \""
                << HostPath(folder + "libvesk.so") << "\"\n";
      return false;
    }
    auto init =
        reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(core_, "InitContext"));
    auto close =
        reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(core_, "CloseContext"));
    mem_ = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(core_, "TranslateMem"));
    file_ = reinterpret_cast<VeskTranslateFileFn>(platform::GetProcAddress(core_, "TranslateFile"));
    if (init == nullptr || close == nullptr || mem_ == nullptr || file_ == nullptr) {
      std::cerr << "translate: the core library lacks its exports\n";
      return false;
    }
    // The technical dictionaries asked for, in their order, then the
    // general dictionary of the data folder; the list ends with an empty
    // name.
    std::string dictionaries;
    for (const std::string& stem : options.technical) {
      dictionaries += folder + "Technical Dictionaries\\" + stem + "_";
      dictionaries.push_back('\0');
    }
    dictionaries += folder + "DIC\\gen_";
    dictionaries.push_back('\0');
    dictionaries.push_back('\0');
    int32_t context_options = kVeskRefuseOtherLanguage | (options.spans ? kVeskRecordSpans : 0) |
                              (options.alternatives ? kVeskAlternativesMarks : 0);
    direction_ = options.direction;
    int32_t result = init(options.direction, dictionaries.data(), 0,
                          options.alternatives ? 1 : 0, 0, context_options,
                          CopyTranslationSoFar, 1);
    if (const char* file = VeskDataFileOfResult(result); file != nullptr) {
      Fail("cannot load \"" + HostPath(folder + file) + "\"", result);
      return false;
    }
    if (result >= 0x1010 && result < 0x1038 && (result & 0xF) < 8) {
      // The dictionary that failed (the technical ones, then the general
      // one): its data file, or its index (0x1020), is the file to name.
      const size_t n = static_cast<size_t>(result & 0xF);
      const std::string prefix = n < options.technical.size()
                                     ? "Technical Dictionaries\\" + options.technical[n] + "_"
                                     : std::string("DIC\\gen_");
      const std::string name = prefix + (options.direction == 0 ? "ER" : "RE") +
                               (result >= 0x1020 && result < 0x1030 ? ".NDH" : ".dic");
      Fail("cannot open \"" + HostPath(folder + name) + "\"", result);
      return false;
    }
    if (result != 0) {
      Fail("cannot open the dictionaries in \"" + HostPath(folder + "DIC") + "\"", result);
      return false;
    }
    close_ = close;
    return true;
  }

  // Translates the document in the file `source` (a host path) into the
  // new file `target`, in clipboard format `format`; 0, or 1 after a
  // message.
  int TranslateFile(int32_t format, const std::string& source, const std::string& target) {
    std::string windows_source = platform::WindowsPathOf(source);
    std::string windows_target = platform::WindowsPathOf(target);
    int32_t result = file_(format, windows_source.c_str(), windows_target.c_str());
    return result == 0 ? 0 : Failed(result);
  }

  // Translates the document made of `parts` (their bytes in a row, then
  // `zero_bytes` zero bytes) of clipboard format `format`. Returns 0 with
  // the translation's block in *output (the caller frees it), or 1 after a
  // message.
  int Translate(int32_t format, std::initializer_list<std::string_view> parts, size_t zero_bytes,
                platform::HGLOBAL* output) {
    *output = nullptr;
    size_t size = zero_bytes;
    for (std::string_view part : parts) size += part.size();
    platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, size);
    char* bytes = static_cast<char*>(platform::GlobalLock(block));
    if (bytes == nullptr) {
      std::cerr << "translate: out of memory\n";
      platform::GlobalFree(block);
      return kFailure;
    }
    for (std::string_view part : parts) {
      std::memcpy(bytes, part.data(), part.size());
      bytes += part.size();
    }
    std::memset(bytes, 0, zero_bytes);
    platform::GlobalUnlock(block);
    int32_t result = mem_(format, block, output);
    platform::GlobalFree(block);
    if (result != 0) return Failed(result);
    if (*output == nullptr) {
      std::cerr << "translate: the core gave no translation\n";
      return kFailure;
    }
    return 0;
  }

 private:
  // Says why a translation failed; a text in another language is named
  // with the option that translates it where there is one.
  int Failed(int32_t result) const {
    if (result != kVeskNotSourceLanguage && result != kVeskTargetLanguage) {
      return Fail("cannot translate", result);
    }
    const bool english = direction_ == 0;
    std::cerr << "translate: nothing was translated: the text is not in "
              << (english ? "English" : "Russian");
    if (result == kVeskTargetLanguage) {
      std::cerr << " but in " << (english ? "Cyrillic" : "Latin") << " letters; for "
                << (english ? "a Russian" : "an English") << " text use --direction "
                << (english ? "ru-en" : "en-ru");
    } else {
      std::cerr << ", the language this direction translates";
    }
    std::cerr << "\n";
    return kFailure;
  }

  platform::ModuleHandle core_ = nullptr;
  VeskCloseContextFn close_ = nullptr;
  VeskTranslateMemFn mem_ = nullptr;
  VeskTranslateFileFn file_ = nullptr;
  uint8_t direction_ = 0;
};

// An output block, locked for reading while the object lives, and freed.
class OutputBlock {
 public:
  explicit OutputBlock(platform::HGLOBAL block)
      : block_(block),
        bytes_(static_cast<const uint8_t*>(platform::GlobalLock(block))),
        size_(platform::GlobalSize(block)) {}
  ~OutputBlock() {
    platform::GlobalUnlock(block_);
    platform::GlobalFree(block_);
  }
  const uint8_t* bytes() const { return bytes_; }
  size_t size() const { return bytes_ == nullptr ? 0 : size_; }

 private:
  platform::HGLOBAL block_;
  const uint8_t* bytes_;
  size_t size_;
};

std::string_view UnitBytes(std::u16string_view units) {
  return std::string_view(reinterpret_cast<const char*>(units.data()), 2 * units.size());
}

// Takes the translation of a piece's prefix off the front of the piece's
// translation, and, for a piece that goes on a paragraph cut for its length,
// the line end the core starts it with, which is not the document's. False
// (with a message) when the translation does not start with that prefix.
template <typename Char>
bool TakeOffOutputPrefix(std::basic_string_view<Char>& text,
                         std::type_identity_t<std::basic_string_view<Char>> output_prefix,
                         bool follows_inside_cut) {
  if (text.substr(0, output_prefix.size()) != output_prefix) {
    std::cerr << "translate: the translation of a piece of the document does not start as expected\n";
    return false;
  }
  text.remove_prefix(output_prefix.size());
  if (follows_inside_cut) {
    if (!text.empty() && text[0] == Char('\r')) text.remove_prefix(1);
    if (!text.empty() && text[0] == Char('\n')) text.remove_prefix(1);
  }
  return true;
}

// Takes off the line end the core starts the translation of a piece with
// when the piece goes on a paragraph cut inside.
void TakeOffCutLineEnd(std::u16string* translation) {
  std::u16string_view text = *translation;
  TakeOffOutputPrefix(text, std::u16string_view(), true);
  translation->erase(0, translation->size() - text.size());
}

// The test build can lower the bound on a paragraph's piece, so that a test
// shows the cut of a long paragraph on a small text.
void LowerPieceBoundForTests([[maybe_unused]] translate_tool::PieceCutter& cutter) {
#ifdef VESK_TEST_HOOKS
  if (const char* units = std::getenv("VESK_TEST_MAX_PIECE_UNITS"); units != nullptr) {
    cutter.set_max_units(std::strtoul(units, nullptr, 10));
  }
#endif
}

// A UTF-8 or UTF-16 document translated piece by piece, by the core or
// through the engine, each piece's translation written as it comes.
class TextTranslation {
 public:
  TextTranslation(const Options& options, CoreLibrary* core, translate_tool::EngineSession* engine,
                  OutputSink& out)
      : options_(options),
        core_(core),
        engine_(engine),
        out_(out),
        decoder_(options.format == Format::kUtf16  ? TextDecoder::Encoding::kUtf16
                 : options.format == Format::kAnsi ? TextDecoder::Encoding::kCp1251
                                                   : TextDecoder::Encoding::kUtf8) {
    LowerPieceBoundForTests(cutter_);
  }

  int Run(InputFile& in) {
    translate_tool::ProgressLine progress(
        std::cerr, platform::IsConsole(platform::StandardStream::kError), in.size());
    // Not zero-filled: only what a read fills is used.
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    std::string error;
    for (;;) {
      size_t n = in.Read(block.get(), kInputBlockBytes);
      if (in.failed()) return kFailure;
      bool last = n == 0;
      if (!decoder_.Decode(std::string_view(block.get(), n), last, &pending_, &error)) {
        progress.End();
        std::cerr << "translate: " << error << "\n";
        return kFailure;
      }
      ReadBareCarriageReturns(last);
      // Every whole piece of what came in so far.
      for (;;) {
        std::u16string_view rest = std::u16string_view(pending_).substr(start_);
        size_t end = cutter_.FindEnd(rest, kPieceUnits);
        if (end == std::u16string_view::npos) break;
        if (TranslatePiece(rest.substr(0, end), false) != 0) return kFailure;
        start_ += end;
        progress.Update(in.read());
      }
      if (last) break;
      if (start_ > 0 && start_ >= pending_.size() / 2) {
        pending_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
      }
    }
    progress.End();
    if (TranslatePiece(std::u16string_view(pending_).substr(start_), true) != 0) return kFailure;
    if (options_.spans) spans_.WriteReport(std::cerr);
    return engine_status_;
  }

 private:
  enum class LineEnds { kUnknown, kLf, kCr };

  // A text whose lines end in a bare CR (as old Macintosh text does) is
  // read with LF line ends, which the core and the line layout know, and
  // written back with its own. The decoded units are looked at once, from
  // `scanned_` on; a CR at the end of what came so far waits for the next
  // unit.
  void ReadBareCarriageReturns(bool last) {
    for (; scanned_ < pending_.size(); ++scanned_) {
      char16_t unit = pending_[scanned_];
      if (unit != u'\r' && unit != u'\n') continue;
      if (unit == u'\r' && scanned_ + 1 == pending_.size() && !last) return;
      bool bare = unit == u'\r' && (scanned_ + 1 == pending_.size() || pending_[scanned_ + 1] != u'\n');
      if (line_ends_ == LineEnds::kUnknown) line_ends_ = bare ? LineEnds::kCr : LineEnds::kLf;
      if (line_ends_ != LineEnds::kCr) {
        scanned_ = pending_.size();
        return;
      }
      if (bare) pending_[scanned_] = u'\n';
    }
  }

  // The text's last line end, which the core leaves to the caller.
  std::string FinalLineEnd() const {
    if (line_ends_ == LineEnds::kCr) return !pending_.empty() && pending_.back() == u'\n' ? "\r" : "";
    return decoder_.shape().final_line_end;
  }
  // Whether the line layout is kept around the core's paragraphs: not
  // when the output carries the core's positions. Alternatives keep it:
  // their groups are set aside while the lines are laid out, so that the
  // main text is the one written without them.
  bool KeepsLineLayout() const { return !options_.spans; }

  // Translates `body` after `prefix` through the core or the engine; the
  // translation of the body (that of the prefix, `output_prefix`, taken
  // off) in *translation. 0, or a status after a message.
  int TranslateUnits(const std::u16string& prefix, std::u16string_view body,
                     const std::u16string& output_prefix, std::u16string* translation) {
    std::u16string_view text;
    platform::HGLOBAL handle = nullptr;
    std::unique_ptr<OutputBlock> output;
    if (engine_ != nullptr) {
      std::u16string request = prefix;
      request += body;
      int status = engine_->Translate(request, options_.engine_options, &engine_translation_, std::cerr);
      if (status != 0) {
        engine_status_ = status;
        if (engine_translation_.empty()) return status;
      }
      text = engine_translation_;
    } else {
      if (core_->Translate(kVeskFormatUnicodeText, {UnitBytes(prefix), UnitBytes(body)}, 2, &handle) != 0) {
        return kFailure;
      }
      output = std::make_unique<OutputBlock>(handle);
      const uint8_t* bytes = output->bytes();
      size_t size = output->size();
      size_t units = 0;
      // Read by position: with alternatives marks the unit after U+0003
      // is a length, which may be 0.
      while (bytes != nullptr && 2 * units + 2 <= size) {
        uint16_t unit = Le16(bytes + 2 * units);
        if (unit == 0) break;
        units += unit == 3 && options_.alternatives ? 2 : 1;
      }
      if (bytes == nullptr || 2 * units + 2 > size) {
        std::cerr << "translate: the translation has no end\n";
        return kFailure;
      }
      text = std::u16string_view(reinterpret_cast<const char16_t*>(bytes), units);
    }
    if (text.substr(0, output_prefix.size()) != output_prefix) {
      std::cerr << "translate: the translation of a piece of the document does not start as "
                   "expected\n";
      return kFailure;
    }
    translation->assign(text.substr(output_prefix.size()));
    return 0;
  }

  // A piece translated with its deliberate line breaks kept and its
  // wrapped paragraphs wrapped again (text_lines.h). Should the
  // translation not show the prepared text's paragraphs, the piece is
  // translated as it stands.
  int TranslatePieceKeepingLines(std::u16string_view piece, bool last) {
    std::u16string prefix = cutter_.Prefix();
    std::u16string output_prefix = cutter_.OutputPrefix();
    const std::u16string& prepared = layout_.Prepare(piece);
    // A piece that goes on a paragraph cut for memory's sake: the line end
    // the core starts its translation with is no line end of the document.
    const bool follows_cut = cutter_.EndedInsideParagraph();
    follows_inside_cut_ = false;
    cutter_.NotePiece(prepared);
    std::u16string translation;
    int status = TranslateUnits(prefix, prepared, output_prefix, &translation);
    if (status != 0) return status;
    if (follows_cut) TakeOffCutLineEnd(&translation);
    std::u16string restored;
    std::u16string_view laid_out = translation;
    if (options_.alternatives) laid_out = groups_.SetAside(translation);
    if (!layout_.Restore(laid_out, &restored)) {
      status = TranslateUnits(prefix, piece, output_prefix, &translation);
      if (status != 0) return status;
      if (follows_cut) TakeOffCutLineEnd(&translation);
      restored.swap(translation);
    } else if (options_.alternatives) {
      groups_.PutBack(&restored);
    }
    return WritePiece(restored, std::u16string(), last);
  }

  int TranslatePiece(std::u16string_view piece, bool last) {
    if (KeepsLineLayout()) return TranslatePieceKeepingLines(piece, last);
    std::u16string prefix = cutter_.Prefix();
    std::u16string output_prefix = cutter_.OutputPrefix();
    follows_inside_cut_ = cutter_.EndedInsideParagraph();
    cutter_.NotePiece(piece);
    if (engine_ != nullptr) {
      // The engine's messages of a failed piece are written; a piece it
      // gave nothing for ends the translation.
      std::u16string text = prefix;
      text += piece;
      int status = engine_->Translate(text, options_.engine_options, &engine_translation_, std::cerr);
      if (status != 0) {
        engine_status_ = status;
        if (engine_translation_.empty()) return status;
      }
      return WritePiece(engine_translation_, output_prefix, last);
    }
    platform::HGLOBAL handle = nullptr;
    if (core_->Translate(kVeskFormatUnicodeText, {UnitBytes(prefix), UnitBytes(piece)}, 2,
                         &handle) != 0) {
      return kFailure;
    }
    OutputBlock output(handle);
    if (output.bytes() == nullptr) {
      std::cerr << "translate: the translation cannot be read\n";
      return kFailure;
    }
    // The text up to its zero unit, read by position: with alternatives
    // marks the unit after U+0003 is a length, which may be 0. Every read
    // stays inside the block.
    const uint8_t* bytes = output.bytes();
    size_t size = output.size();
    size_t units = 0;
    while (2 * units + 2 <= size) {
      uint16_t unit = Le16(bytes + 2 * units);
      if (unit == 0) break;
      units += unit == 3 && options_.alternatives ? 2 : 1;
    }
    if (2 * units + 2 > size) {
      std::cerr << "translate: the translation has no end\n";
      return kFailure;
    }
    std::u16string_view text(reinterpret_cast<const char16_t*>(bytes), units);
    if (options_.spans &&
        !spans_.AddPiece(bytes + 2 * units + 2, size - 2 * units - 2,
                         static_cast<int64_t>(units_before_) - static_cast<int64_t>(prefix.size()),
                         static_cast<int64_t>(output_units_) -
                             static_cast<int64_t>(output_prefix.size()))) {
      std::cerr << "translate: the span tables are cut short\n";
      return kFailure;
    }
    units_before_ += piece.size();
    return WritePiece(text, output_prefix, last);
  }

  // Writes a piece's translation, which starts with the translation of its
  // prefix, `output_prefix`.
  int WritePiece(std::u16string_view text, const std::u16string& output_prefix, bool last) {
    if (!TakeOffOutputPrefix(text, output_prefix, follows_inside_cut_)) return kFailure;
    output_units_ += text.size();
    if (line_ends_ == LineEnds::kCr) {
      own_line_ends_.assign(text);
      std::replace(own_line_ends_.begin(), own_line_ends_.end(), u'\n', u'\r');
      text = own_line_ends_;
    }
    if (options_.format == Format::kAnsi) return WriteAnsiPiece(text, last);

    bool utf16 = options_.format == Format::kUtf16;
    bool big_endian = decoder_.big_endian();
    buffer_.clear();
    if (first_piece_ && decoder_.shape().byte_order_mark) {
      if (utf16) {
        AppendOutputText(u"\uFEFF", false, true, big_endian, &buffer_);
      } else {
        buffer_ = "\xEF\xBB\xBF";
      }
    }
    first_piece_ = false;
    AppendOutputText(text, options_.alternatives && !options_.raw_marks, utf16, big_endian,
                     &buffer_);
    if (!last && cutter_.EndedInsideParagraph()) {
      // The blanks before the cut, which the core does not write at a
      // text's end.
      AppendOutputText(cutter_.Tail(), false, utf16, big_endian, &buffer_);
      output_units_ += cutter_.Tail().size();
    }
    if (last) {
      const std::string line_end = FinalLineEnd();
      std::u16string units_end(line_end.begin(), line_end.end());
      AppendOutputText(units_end, false, utf16, big_endian, &buffer_);
    }
    out_.Write(buffer_);
    return 0;
  }

  // An 8-bit text's piece in cp1251, its alternatives marks readable
  // unless raw ones were asked for.
  // The core's raw marks keep their 8-bit form: the length after U+0003 in
  // two bytes, low byte first.
  int WriteAnsiPiece(std::u16string_view text, bool last) {
    std::u16string tail = !last && cutter_.EndedInsideParagraph() ? cutter_.Tail() : std::u16string();
    bool readable = options_.alternatives && !options_.raw_marks;
    buffer_.clear();
    auto put = [&](char16_t unit) {
      char byte = '?';
      if (unit < 0x80) {
        byte = static_cast<char>(unit);
      } else {
        platform::WideCharToMultiByte(1251, 0, &unit, 1, &byte, 1);
      }
      buffer_.push_back(byte);
    };
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t unit = text[i];
      if (unit == 3 && options_.alternatives && i + 1 < text.size()) {
        ++i;  // the length unit
        if (readable) {
          buffer_.push_back('{');
        } else {
          buffer_.push_back('\x03');
          buffer_.push_back(static_cast<char>(text[i] & 0xFF));
          buffer_.push_back(static_cast<char>(text[i] >> 8));
        }
      } else if (readable && unit == 4) {
        buffer_.push_back('}');
      } else {
        put(unit);
      }
    }
    for (char16_t unit : tail) put(unit);
    if (last) buffer_ += FinalLineEnd();
    out_.Write(buffer_);
    return 0;
  }

  const Options& options_;
  CoreLibrary* core_;                       // the core's road, or
  translate_tool::EngineSession* engine_;  // the engine's
  OutputSink& out_;
  TextDecoder decoder_;
  translate_tool::PieceCutter cutter_;
  translate_tool::LineLayout layout_;
  translate_tool::AlternativesGroups groups_;
  translate_tool::JoinedSpanTables spans_;
  std::u16string pending_;  // decoded input; the current piece starts at start_
  size_t start_ = 0;
  uint64_t units_before_ = 0;  // input units of the pieces translated
  uint64_t output_units_ = 0;  // output units written for them
  bool first_piece_ = true;
  std::string buffer_;
  std::u16string engine_translation_;
  int engine_status_ = 0;  // the engine reported an error for a piece
  bool follows_inside_cut_ = false;  // the piece goes on a cut paragraph
  LineEnds line_ends_ = LineEnds::kUnknown;
  size_t scanned_ = 0;  // pending_ is looked at for bare CRs up to here
  std::u16string own_line_ends_;
};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// A UTF-16 page (it starts with a byte-order mark) in UTF-8, with the UTF-8
// mark, which settles its character set for the core over any declaration
// inside. False with a message for what is not UTF-16.
bool Utf16PageToUtf8(std::string* page, std::string* error) {
  std::u16string units;
  InputShape shape;
  bool big_endian = false;
  if (!translate_tool::DecodeUtf16Text(*page, &units, &shape, &big_endian, error)) return false;
  std::string utf8 = "\xEF\xBB\xBF";
  AppendOutputText(units, false, false, false, &utf8);
  page->swap(utf8);
  return true;
}

// Whether the input starts with a UTF-16 byte-order mark.
bool IsUtf16Page(InputFile& in) {
  std::string_view head = in.Head(2);
  return StartsWith(head, "\xFF\xFE") || StartsWith(head, "\xFE\xFF");
}

// Whether a page holds text outside its tags: a letter or digit.
bool HasPageText(std::string_view page) {
  bool in_tag = false;
  for (char c : page) {
    if (c == '<') in_tag = true;
    else if (c == '>') in_tag = false;
    else if (!in_tag && (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80))
      return true;
  }
  return false;
}

// A document translated whole: 8-bit text, RTF and HTML.
int TranslateWholeDocument(const Options& options, InputFile& in, CoreLibrary& core,
                           OutputSink& out) {
  std::string input;
  if (!in.ReadAll(&input)) return kFailure;
  int32_t format = kVeskFormatText;
  InputShape shape;
  if (options.format == Format::kAnsi) {
    std::string error;
    if (!translate_tool::CheckAnsiText(input, &shape, &error)) {
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
  } else {
    std::string error;
    bool rtf = options.format == Format::kRtf;
    if (!rtf && (StartsWith(input, "\xFF\xFE") || StartsWith(input, "\xFE\xFF")) &&
        !Utf16PageToUtf8(&input, &error)) {
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
    if (!(rtf ? translate_tool::CheckRtfDocument(input, &error)
              : translate_tool::CheckHtmlDocument(input, &error))) {
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
    format = static_cast<int32_t>(
        platform::RegisterClipboardFormat(rtf ? "Rich Text Format" : "HTML Format"));
  }
  platform::HGLOBAL handle = nullptr;
  if (core.Translate(format, {input}, 1, &handle) != 0) return kFailure;
  // Only an HTML page is kept, to tell whether it came back as it was.
  std::string page;
  if (options.format == Format::kHtml) page = std::move(input);
  std::string().swap(input);
  OutputBlock output(handle);
  if (output.bytes() == nullptr) {
    std::cerr << "translate: the translation cannot be read\n";
    return kFailure;
  }
  if (format == kVeskFormatText) {
    return WriteAnsiOutput(output.bytes(), output.size(), shape.final_line_end,
                           options.alternatives && !options.raw_marks, options.spans, out)
               ? 0
               : kFailure;
  }
  size_t n = 0;
  while (n < output.size() && output.bytes()[n] != 0) ++n;
  std::string_view text(reinterpret_cast<const char*>(output.bytes()), n);
  // A page the core could not read, or one too little of which is in the
  // source language, comes back as it was: the user is told.
  if (options.format == Format::kHtml && text == page && HasPageText(page)) {
    std::cerr << "translate: the page is left as it was: its character set is not one this "
                 "program reads, or too few of its words are in the source language\n";
  }
  out.Write(text);
  return 0;
}

// An 8-bit text with its span tables, which the core records for texts in
// memory only: read in blocks and translated in pieces (document_pieces.h,
// the bytes as units of their own value) with TranslateMem, each piece's
// translation written as it comes and the tables joined, byte for byte
// what the whole text at once gives.
class AnsiTextPieces {
 public:
  AnsiTextPieces(const Options& options, CoreLibrary& core, OutputSink& out)
      : options_(options), core_(core), out_(out), check_(translate_tool::DocumentCheck::Kind::kAnsi) {
    cutter_.set_eight_bit();
    LowerPieceBoundForTests(cutter_);
  }

  int Run(InputFile& in) {
    translate_tool::ProgressLine progress(
        std::cerr, platform::IsConsole(platform::StandardStream::kError), in.size());
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    for (;;) {
      size_t n = in.Read(block.get(), kInputBlockBytes);
      if (in.failed()) return kFailure;
      std::string_view bytes(block.get(), n);
      check_.Add(bytes);
      std::string error;
      if (!check_.Finish(&error)) {
        // A NUL or end-of-file byte: refused where it stands.
        progress.End();
        std::cerr << "translate: " << error << "\n";
        return kFailure;
      }
      if (n == 0) break;
      for (char c : bytes) pending_.push_back(static_cast<unsigned char>(c));
      for (;;) {
        std::u16string_view rest = std::u16string_view(pending_).substr(start_);
        size_t end = cutter_.FindEnd(rest, kPieceUnits);
        if (end == std::u16string_view::npos) break;
        if (TranslatePiece(rest.substr(0, end), false) != 0) return kFailure;
        start_ += end;
        progress.Update(in.read());
      }
      if (start_ > 0 && start_ >= pending_.size() / 2) {
        pending_.erase(0, start_);
        start_ = 0;
      }
    }
    progress.End();
    if (TranslatePiece(std::u16string_view(pending_).substr(start_), true) != 0) return kFailure;
    spans_.WriteReport(std::cerr);
    return 0;
  }

 private:
  static std::string Bytes(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size());
    for (char16_t u : units) bytes.push_back(static_cast<char>(u));
    return bytes;
  }

  int TranslatePiece(std::u16string_view piece, bool last) {
    const std::string prefix = Bytes(cutter_.Prefix());
    const std::string output_prefix = Bytes(cutter_.OutputPrefix());
    const bool follows_inside_cut = cutter_.EndedInsideParagraph();
    cutter_.NotePiece(piece);
    const std::string body = Bytes(piece);
    platform::HGLOBAL handle = nullptr;
    if (core_.Translate(kVeskFormatText, {prefix, body}, 1, &handle) != 0) return kFailure;
    OutputBlock output(handle);
    const uint8_t* bytes = output.bytes();
    const size_t size = output.size();
    // The text up to its zero byte, read by position (0x03 is followed by
    // two length bytes, either of which may be 0).
    size_t at = 0;
    while (at < size && bytes[at] != 0) at += bytes[at] == 0x03 ? 3 : 1;
    if (bytes == nullptr || at >= size) {
      std::cerr << "translate: the translation has no end\n";
      return kFailure;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes), at);
    if (!spans_.AddPiece(bytes + at + 1, size - at - 1,
                         static_cast<int64_t>(bytes_before_) - static_cast<int64_t>(prefix.size()),
                         static_cast<int64_t>(output_bytes_) - static_cast<int64_t>(output_prefix.size()))) {
      std::cerr << "translate: the span tables are cut short\n";
      return kFailure;
    }
    bytes_before_ += piece.size();
    if (!TakeOffOutputPrefix(text, output_prefix, follows_inside_cut)) return kFailure;
    output_bytes_ += text.size();
    std::string written;
    if (options_.alternatives && !options_.raw_marks) {
      marks_.Convert(text, &written);
    } else {
      written.assign(text);
    }
    if (!last && cutter_.EndedInsideParagraph()) {
      // The blanks before the cut, which the core does not write at a
      // text's end.
      written += Bytes(cutter_.Tail());
      output_bytes_ += cutter_.Tail().size();
    }
    // The final line end, which the core takes for the end of the text.
    if (last) written += check_.shape().final_line_end;
    out_.Write(written);
    return 0;
  }

  const Options& options_;
  CoreLibrary& core_;
  OutputSink& out_;
  translate_tool::DocumentCheck check_;
  translate_tool::PieceCutter cutter_;
  translate_tool::JoinedSpanTables spans_;
  ReadableAnsiMarks marks_;
  std::u16string pending_;  // the bytes read, as units; the current piece starts at start_
  size_t start_ = 0;
  uint64_t bytes_before_ = 0;  // input bytes of the pieces translated
  uint64_t output_bytes_ = 0;  // output bytes written for them
};

// The longest file name the core's file jobs take.
constexpr size_t kLongestCoreFileName = 255;

// Whether two files hold the same bytes; false when either cannot be read.
bool SameFileContents(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::file_size(a, error) != std::filesystem::file_size(b, error) || error) {
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> fa(std::fopen(a.c_str(), "rb"), std::fclose);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> fb(std::fopen(b.c_str(), "rb"), std::fclose);
  if (fa == nullptr || fb == nullptr) return false;
  std::unique_ptr<char[]> block_a(new char[kInputBlockBytes]);
  std::unique_ptr<char[]> block_b(new char[kInputBlockBytes]);
  for (;;) {
    size_t na = std::fread(block_a.get(), 1, kInputBlockBytes, fa.get());
    size_t nb = std::fread(block_b.get(), 1, kInputBlockBytes, fb.get());
    if (na != nb || std::memcmp(block_a.get(), block_b.get(), na) != 0) return false;
    if (na == 0) return !std::ferror(fa.get()) && !std::ferror(fb.get());
  }
}

// A UTF-16 page (it starts with a byte-order mark) in UTF-8, block by
// block, with the UTF-8 mark first, which settles its character set for
// the core over any declaration inside.
class Utf16PageDecoder {
 public:
  // The UTF-8 bytes of `block` (`last`: no block follows); false with a
  // message for what is not UTF-16.
  bool Decode(std::string_view block, bool last, std::string* utf8, std::string* error) {
    utf8->clear();
    if (!started_) {
      *utf8 = "\xEF\xBB\xBF";
      started_ = true;
    }
    if (!decoder_.Decode(block, last, &units_, error)) return false;
    // A surrogate pair cut by the block's end waits for its second half.
    size_t whole = units_.size();
    if (!last && whole > 0 && units_[whole - 1] >= 0xD800 && units_[whole - 1] <= 0xDBFF) --whole;
    AppendOutputText(std::u16string_view(units_).substr(0, whole), false, false, false, utf8);
    units_.erase(0, whole);
    return true;
  }

 private:
  TextDecoder decoder_{TextDecoder::Encoding::kUtf16};
  std::u16string units_;
  bool started_ = false;
};

// A document the core translates as a file: 8-bit text, RTF or HTML (a
// UTF-16 page in UTF-8). The input is copied in blocks to a folder of this
// run's own and checked on the way as the whole-document road checks it
// (nothing is written for a refused document); the core reads that file
// and writes its translation to another as it goes, and the translation is
// copied out as it grows, in blocks. `folder` was made.
int TranslateDocumentFile(const Options& options, InputFile& in, CoreLibrary& core,
                          OutputSink& out, const TemporaryFolder& folder) {
  using translate_tool::DocumentCheck;
  DocumentCheck::Kind kind = options.format == Format::kAnsi  ? DocumentCheck::Kind::kAnsi
                             : options.format == Format::kRtf ? DocumentCheck::Kind::kRtf
                                                              : DocumentCheck::Kind::kHtml;
  DocumentCheck check(kind);
  std::string source = folder.File("document");
  std::string target = folder.File("translation");
  {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy(std::fopen(source.c_str(), "wb"),
                                                         std::fclose);
    if (copy == nullptr) {
      std::cerr << "translate: cannot write \"" << source << "\": " << std::strerror(errno) << "\n";
      return kFailure;
    }
    std::unique_ptr<Utf16PageDecoder> utf16;
    if (kind == DocumentCheck::Kind::kHtml && IsUtf16Page(in)) utf16 = std::make_unique<Utf16PageDecoder>();
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    std::string decoded;
    for (bool last = false; !last;) {
      size_t n = in.Read(block.get(), kInputBlockBytes);
      if (in.failed()) return kFailure;
      last = n == 0;
      std::string_view bytes(block.get(), n);
      if (utf16 != nullptr) {
        std::string error;
        if (!utf16->Decode(bytes, last, &decoded, &error)) {
          std::cerr << "translate: " << error << "\n";
          return kFailure;
        }
        bytes = decoded;
      }
      if (bytes.empty()) continue;
      check.Add(bytes);
      if (std::fwrite(bytes.data(), 1, bytes.size(), copy.get()) != bytes.size()) {
        std::cerr << "translate: cannot write \"" << source << "\": " << std::strerror(errno) << "\n";
        return kFailure;
      }
    }
    if (std::fflush(copy.get()) != 0) {
      std::cerr << "translate: cannot write \"" << source << "\": " << std::strerror(errno) << "\n";
      return kFailure;
    }
  }
  std::string error;
  if (!check.Finish(&error)) {
    std::cerr << "translate: " << error << "\n";
    return kFailure;
  }
  int32_t format = kVeskFormatText;
  if (kind != DocumentCheck::Kind::kAnsi) {
    format = static_cast<int32_t>(platform::RegisterClipboardFormat(
        kind == DocumentCheck::Kind::kRtf ? "Rich Text Format" : "HTML Format"));
  }
  bool readable = kind == DocumentCheck::Kind::kAnsi && options.alternatives && !options.raw_marks;
  GrowingFileCopy copy(target, readable, out);
  g_running_copy = &copy;
  int status = core.TranslateFile(format, source, target);
  g_running_copy = nullptr;
  // What the core wrote before a failure stays written, as a text's pieces
  // do.
  if (!copy.CopyNew()) {
    if (status != 0) return status;
    std::cerr << "translate: the translation cannot be read\n";
    return kFailure;
  }
  if (status != 0) return status;
  // A page the core could not read, or one too little of which is in the
  // source language, comes back as it was: the user is told.
  if (kind == DocumentCheck::Kind::kHtml && check.has_page_text() &&
      SameFileContents(source, target)) {
    std::cerr << "translate: the page is left as it was: its character set is not one this "
                 "program reads, or too few of its words are in the source language\n";
  }
  return 0;
}

// An 8-bit text: copied to a file of this run's own and checked on the
// way (nothing is written for a refused text: a NUL or end-of-file byte,
// or text plainly in UTF-8 or UTF-16), then translated as UTF-8 text is,
// its lines kept, and written back in cp1251. A text with one of its
// format's markers ({TROFF} ...) is the core's 8-bit format's to read, as
// the markers ask. `folder` was made.
int TranslateEightBitText(const Options& options, InputFile& in, CoreLibrary& core, OutputSink& out,
                          const TemporaryFolder& folder) {
  translate_tool::DocumentCheck check(translate_tool::DocumentCheck::Kind::kAnsi);
  const std::string copy_name = folder.File("text");
  {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy(std::fopen(copy_name.c_str(), "wb"),
                                                         std::fclose);
    if (copy == nullptr) {
      std::cerr << "translate: cannot write \"" << copy_name << "\": " << std::strerror(errno) << "\n";
      return kFailure;
    }
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    for (;;) {
      size_t n = in.Read(block.get(), kInputBlockBytes);
      if (in.failed()) return kFailure;
      if (n == 0) break;
      check.Add(std::string_view(block.get(), n));
      if (std::fwrite(block.get(), 1, n, copy.get()) != n) {
        std::cerr << "translate: cannot write \"" << copy_name << "\": " << std::strerror(errno) << "\n";
        return kFailure;
      }
    }
    if (std::fflush(copy.get()) != 0) {
      std::cerr << "translate: cannot write \"" << copy_name << "\": " << std::strerror(errno) << "\n";
      return kFailure;
    }
  }
  std::string error;
  if (!check.FinishEightBit(&error) || !check.Finish(&error)) {
    std::cerr << "translate: " << error << "\n";
    return kFailure;
  }
  InputFile text;
  if (!text.Open(copy_name)) return kFailure;
  if (check.has_marker()) {
    if (folder.File("translation").size() > kLongestCoreFileName) {
      return TranslateWholeDocument(options, text, core, out);
    }
    return TranslateDocumentFile(options, text, core, out, folder);
  }
  TextTranslation translation(options, &core, nullptr, out);
  return translation.Run(text);
}

// The technical dictionaries installed beside the program: (stem, English
// name) in the order of their stems.
std::vector<std::pair<std::string, std::string>> InstalledTechnicalDictionaries() {
  std::vector<std::pair<std::string, std::string>> installed;
  const maravel::TechnicalDictionaryList list = maravel::BuildTechnicalDictionaryList();
  for (const auto& [stem, name] : list.entries()) {
    installed.emplace_back(stem, maravel::WideToFileName(name));
  }
  return installed;
}

// Turns the names of --technical into the stems of installed dictionaries
// (with --server also into the request's "TDs_" options); false after a
// message when one is not installed, or has no part for the direction.
bool ChooseTechnicalDictionaries(Options& options) {
  std::vector<std::string> stems, names;
  for (const auto& [stem, name] : InstalledTechnicalDictionaries()) {
    stems.push_back(stem);
    names.push_back(name);
  }
  for (std::string& name : options.technical) {
    std::string stem = translate_tool::TechnicalStemOf(name, stems, names);
    if (stem.empty()) {
      std::cerr << "translate: no technical dictionary \"" << name
                << "\" is installed (translate --list names those that are)\n";
      return false;
    }
    if (options.direction != 0) {
      std::cerr << "translate: the technical dictionary \"" << stem
                << "\" translates from English to Russian only\n";
      return false;
    }
    name = stem;
  }
  if (options.server) {
    for (size_t i = 0; i < options.technical.size(); ++i) {
      options.engine_options.emplace_back("TDs_" + std::to_string(i), options.technical[i]);
    }
  }
  return true;
}

int Run(int argc, char** argv) {
  Options options;
  if (!translate_tool::ParseOptions(argc, argv, options, std::cerr)) {
    translate_tool::PrintUsage(std::cerr);
    return kUsageError;
  }
  if (options.list || !options.technical.empty()) {
    if (!ChooseTechnicalDictionaries(options)) return kUsageError;
  }
  if (options.help || options.version || options.list) {
    if (options.help) translate_tool::PrintHelp(std::cout);
    if (options.version) translate_tool::PrintVersion(std::cout);
    if (options.list) translate_tool::PrintList(std::cout, InstalledTechnicalDictionaries());
    std::cout.flush();
    return std::cout ? 0 : kFailure;
  }
  InputFile in;
  if (!in.Open(options.file)) return kFailure;
  if (!options.format_given) {
    // An RTF document or an HTML page is translated as one without
    // --format, not as text made of its code.
    translate_tool::DocumentKind kind = translate_tool::RecognizeDocument(in.Head(kRecognizedBytes));
    if (kind == translate_tool::DocumentKind::kUtf16Text) {
      // UTF-16 text, known by its byte-order mark.
      options.format = Format::kUtf16;
    } else if (kind != translate_tool::DocumentKind::kText) {
      if (options.server) {
        std::cerr << "translate: the input is " << (kind == translate_tool::DocumentKind::kRtf ? "an RTF document" : "an HTML page")
                  << "; --server translates text only\n";
        return kFailure;
      }
      options.format = kind == translate_tool::DocumentKind::kRtf ? Format::kRtf : Format::kHtml;
    }
  }
  OutputSink out;
  int status = 0;
  if (options.server) {
    // The pieces and their answers pass through buffers of a few hundred
    // kilobytes each, one after another, and the engine may run in this
    // process on threads of its own: one heap that stays grown serves them
    // all without mapping and faulting in fresh pages for each.
    platform::ShareOneHeapAcrossThreads();
    translate_tool::EngineSession engine;
    if (engine.Open(options.in_process ? translate_tool::EngineRoad::kInProcess
                                       : translate_tool::EngineRoad::kLocalServer,
                    std::cerr) != 0) {
      return kFailure;
    }
    if (!out.Open(options.output)) return kFailure;
    TextTranslation translation(options, nullptr, &engine, out);
    status = translation.Run(in);
  } else {
    CoreLibrary core;
    if (!core.Open(options)) return kFailure;
    if (!out.Open(options.output)) return kFailure;
    TemporaryFolder folder;
    if (options.format == Format::kText || options.format == Format::kUtf16) {
      TextTranslation translation(options, &core, nullptr, out);
      status = translation.Run(in);
    } else if (options.spans && options.format == Format::kAnsi) {
      AnsiTextPieces translation(options, core, out);
      status = translation.Run(in);
    } else if (options.format == Format::kAnsi && folder.Create()) {
      status = TranslateEightBitText(options, in, core, out, folder);
    } else if (folder.Create() &&
               folder.File("translation").size() <= kLongestCoreFileName) {
      status = TranslateDocumentFile(options, in, core, out, folder);
    } else {
      status = TranslateWholeDocument(options, in, core, out);
    }
  }
  // A failed translation leaves a named output file as it was, on every
  // road; on standard output what was translated before the failure
  // stands.
  bool keep = status == 0 || options.output.empty() || options.output == "-";
  if (!keep) {
    out.Abandon();
    return status;
  }
  if (!out.Commit()) return kFailure;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A document's pieces take and free blocks of the same sizes one after
  // the other: the heap keeps them rather than have their pages faulted in
  // again for each piece.
  platform::KeepFreedMemory(kKeptHeapBytes);
  // An interrupted run leaves no temporary file behind.
  translate_tool::RemoveLeftoversOnSignals();
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "translate: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "translate: unexpected failure\n";
  }
  return kFailure;
}
