/*
 * Loads the core library at run time, opens a translation context with the chosen dictionaries,
 * and hands files or memory blocks to it. Open must succeed before either translation call, since
 * both go through function pointers it fetches. Results other than zero end as a message on
 * standard error and kFailure. A block the core returns is owned by an OutputBlock, which also
 * finds where the text in it ends.
 */
#include "tools/translate/core_library.h"

#include <cstring>
#include <iostream>
#include <string_view>

#include "platform/path.h"

namespace translate_tool {
namespace {

// The meaning of a result of the core's exports.
std::string ResultMeaning(int32_t result) {
  // Decimal and hexadecimal cases share one range of numbers: 4106 is 0x100A and 4107 is 0x100B,
  // just after 0x1009.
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
  // Each kind of dictionary failure has eight codes, one for each place in the list counted from
  // zero, so 0x1012 speaks of dictionary 3.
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

// The folder of this program, the Windows way ("...\").
std::string ProgramFolder() {
  // The trailing backslash is kept so that callers can append a name directly. A program name
  // without a backslash gives an empty folder, and the names built on it are then relative.
  std::string name = platform::ProgramFileName();
  size_t slash = name.find_last_of('\\');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A path of the program folder as this machine spells it, for messages.
std::string HostPath(const std::string& windows_path) {
  // When the path cannot be mapped the Windows spelling is returned, so a message still names a
  // file.
  std::string host;
  return platform::MapPath(windows_path, &host) == 0 ? host : windows_path;
}

// Reads the low byte first whatever the host's byte order, and needs no alignment: bytes FF FE
// give 0xFEFF.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Returns kFailure so that a caller can report and return in one statement.
int Fail(const std::string& what, int32_t result) {
  std::cerr << "translate: " << what << ": " << ResultMeaning(result) << " (result " << result
            << ")\n";
  return kFailure;
}

// The context is closed before the library is unloaded, because close_ points into that library.
// Open sets close_ only after the context has opened, so after a failed Open the library is just
// unloaded.
CoreLibrary::~CoreLibrary() {
  if (close_ != nullptr) close_();
  if (core_ != nullptr) platform::FreeLibrary(core_);
}

bool CoreLibrary::Open(const Options& options, VeskProgressCallback progress) {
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
    // The NUL is pushed as a character because appending it as a C string would add nothing.
    dictionaries.push_back('\0');
  }
  dictionaries += folder + "DIC\\gen_";
  dictionaries.push_back('\0');
  dictionaries.push_back('\0');
  int32_t context_options = kVeskRefuseOtherLanguage | (options.spans ? kVeskRecordSpans : 0) |
                            (options.alternatives ? kVeskAlternativesMarks : 0);
  direction_ = options.direction;
  int32_t result = init(options.direction, dictionaries.data(), 0, options.alternatives ? 1 : 0,
                        0, context_options, progress, 1);
  // Checked before the general failure below, so that the message can name the very file.
  if (const char* file = VeskDataFileOfResult(result); file != nullptr) {
    Fail("cannot load \"" + HostPath(folder + file) + "\"", result);
    return false;
  }
  // The test on the low digit leaves out the gaps between the groups, such as 0x1018 to 0x101F.
  if (result >= 0x1010 && result < 0x1038 && (result & 0xF) < 8) {
    // The dictionary that failed (the technical ones, then the general
    // one): its data file, or its index (0x1020), is the file to name.
    const size_t n = static_cast<size_t>(result & 0xF);
    // The digit counts along the list built above, so the place after the last technical
    // dictionary is the general one. With two technical dictionaries and direction 0, result
    // 0x1022 gives n = 2 and names DIC\gen_ER.NDH.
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

int CoreLibrary::TranslateFile(int32_t format, const std::string& source,
                               const std::string& target) {
  // The core is given Windows paths, so both host paths are converted; the strings are kept in
  // locals so that their characters outlive the call.
  std::string windows_source = platform::WindowsPathOf(source);
  std::string windows_target = platform::WindowsPathOf(target);
  int32_t result = file_(format, windows_source.c_str(), windows_target.c_str());
  return result == 0 ? 0 : Failed(result);
}

int CoreLibrary::Translate(int32_t format, std::initializer_list<std::string_view> parts,
                           size_t zero_bytes, platform::HGLOBAL* output) {
  *output = nullptr;
  // The parts are laid end to end with the zero bytes after them: parts of 20 and 300 bytes with
  // one zero byte make a block of 321. The caller thus need not join prefix and body first.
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
  // A moveable block is not cleared when allocated, so the terminator has to be written.
  std::memset(bytes, 0, zero_bytes);
  platform::GlobalUnlock(block);
  int32_t result = mem_(format, block, output);
  // The input block is freed whatever the result; on success the output block passes to the
  // caller.
  platform::GlobalFree(block);
  if (result != 0) return Failed(result);
  // Success without a block counts as a failure, so a caller that gets 0 has a handle to wrap.
  if (*output == nullptr) {
    std::cerr << "translate: the core gave no translation\n";
    return kFailure;
  }
  return 0;
}

// The two language refusals, which Open asks for with kVeskRefuseOtherLanguage, get advice in
// place of a result number. With direction 0 and kVeskTargetLanguage the user reads that the text
// is in Cyrillic letters and that ru-en is the direction for it.
int CoreLibrary::Failed(int32_t result) const {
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

// Takes over the block and keeps it locked until destruction, so pointers from bytes() must not
// outlive this object.
OutputBlock::OutputBlock(platform::HGLOBAL block)
    : block_(block),
      bytes_(static_cast<const uint8_t*>(platform::GlobalLock(block))),
      size_(platform::GlobalSize(block)) {}

OutputBlock::~OutputBlock() {
  platform::GlobalUnlock(block_);
  platform::GlobalFree(block_);
}

// Returns the number of units before the terminating zero, or npos if there is none. With marks
// on, unit 3 is skipped together with the unit after it, which may itself be zero: 0041 0003 0000
// 0042 0000 gives 4, not 2. An odd last byte is not read.
size_t OutputBlock::Utf16TextUnits(bool alternatives_marks) const {
  const size_t n = size();
  size_t units = 0;
  while (2 * units + 2 <= n) {
    uint16_t unit = Le16(bytes_ + 2 * units);
    if (unit == 0) return units;
    units += unit == 3 && alternatives_marks ? 2 : 1;
  }
  return std::string_view::npos;
}

// Here 0x03 takes the two bytes after it along, zeros included: 41 03 00 05 42 00 gives 5. If that
// step passes the end of the block, the result is npos, the same as for a text without a zero.
size_t OutputBlock::EightBitTextBytes() const {
  const size_t n = size();
  size_t at = 0;
  while (at < n && bytes_[at] != 0) at += bytes_[at] == 0x03 ? 3 : 1;
  return at < n ? at : std::string_view::npos;
}

}  // namespace translate_tool
