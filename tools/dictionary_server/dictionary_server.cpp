/*
 * Answers a block protocol over a COM data object and keeps the entries in compiled dictionary
 * files. SetData takes a command or an entry change, and GetData hands back the entry count or the
 * next chunk of a search. An instance must open a dictionary before it counts, searches or writes,
 * and a search must precede its chunks. Writing turns entry blocks into source text and compiles
 * that under a file lock; reading dumps the compiled file and parses the text back into blocks.
 * The two directions must therefore mirror each other, and test switches shared by the instances
 * can make steps fail.
 */
#include "tools/dictionary_server/dictionary_server.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "data/compiler/dictionary_compiler.h"
#include "data/compiler/source_text.h"
#include "platform/class_table.h"
#include "platform/clipboard.h"
#include "platform/directory.h"
#include "platform/global_memory.h"
#include "platform/path.h"
#include "server/support/codepages/text_conversion.h"
#include "server/userdict/dictionary_check.h"
#include "server/userdict/dictionary_lock.h"
#include "server/userdict/user_dictionary_server_client.h"

namespace maravel {

namespace {

// Source words are held in the Western code page in entry blocks but in the Cyrillic one in the
// dictionary files, so they are recoded on the way in and out. Translation words use the Cyrillic
// page on both sides.
constexpr int32_t kSourceCodePage = 1252;
constexpr int32_t kDictionaryCodePage = 1251;
constexpr size_t kAttributeCount = 6;

platform::CLIPFORMAT ParamsFormat() {
  static const auto format = static_cast<platform::CLIPFORMAT>(
      platform::RegisterClipboardFormat(kDictionaryParamsFormatName));
  return format;
}

platform::CLIPFORMAT DataFormat() {
  static const auto format = static_cast<platform::CLIPFORMAT>(
      platform::RegisterClipboardFormat(kDictionaryDataFormatName));
  return format;
}

int32_t ReadLe32(const uint8_t* at) {
  // The bits are gathered in an unsigned value from the highest byte down, so that shifting never
  // touches a sign bit: bytes 4, 0, 0, 0 give 4.
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
  return static_cast<int32_t>(bits);
}

void WriteLe32(uint8_t* at, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::string HostPath(const std::string& windows_path) {
  std::string host;
  if (platform::MapPath(windows_path, &host) != platform::kErrorSuccess) {
    throw std::runtime_error(windows_path + ": no such folder");
  }
  return host;
}

std::string Recode(const std::string& text, int32_t from, int32_t to) {
  const std::u16string wide = NarrowToWide(text, from);
  std::string narrow = WideToNarrow(wide, to);
  // Converting back and comparing detects a character that the target page has no code for. For
  // instance, é exists in page 1252 but not in 1251, so such a word is refused here instead of
  // being stored altered.
  if (NarrowToWide(narrow, to) != wide) {
    throw std::runtime_error("a word the dictionary cannot spell");
  }
  return narrow;
}

// ---- entries -> dictionary source ----

std::string ItemText(uint8_t byte) {
  // A zero byte is written as a dot, so a real dot has to be escaped or it would read back as
  // zero.
  if (byte == 0) return ".";
  if (byte == '.') return "\\x2E";
  return vesk::FieldFrom1251(std::string(1, static_cast<char>(byte)), "/{}");
}

std::string ItemsText(const uint8_t* bytes, size_t n) {
  while (n > 0 && bytes[n - 1] == 0) --n;
  // Trailing zeros have been dropped by now, while inner ones stay as dots to keep later items in
  // position. The bytes {0, x, 0} give a dot followed by x, and a run of zeros gives an empty
  // text.
  std::string text;
  for (size_t i = 0; i < n; ++i) text += ItemText(bytes[i]);
  return text;
}

std::string PatternBytes(const EntryCodes& codes, int slot) {
  std::string code;
  // A pattern code carries at most two bytes; SetPattern applies the same limit on the way back.
  const int length = codes.PatternLength(slot) > 2 ? 2 : codes.PatternLength(slot);
  for (int k = 0; k < length; ++k) code.push_back(static_cast<char>(codes.PatternByte(slot, k)));
  return code;
}

bool IsPluralOnlyNoun(const uint8_t* attributes) {
  return attributes[0] == 'n' && attributes[1] == '2';
}

std::vector<std::string> BlockWords(const EntryBlock& block, int32_t from) {
  std::vector<std::string> words;
  for (int k = 0; k < block.SlotsInUse(); ++k) {
    std::string word = Recode(block.Word(k), from, kDictionaryCodePage);
    // Words are the separate fields of a source line, so an empty one would have no field of its
    // own and is refused. The exception reaches the caller before a file is touched.
    if (word.empty()) throw std::runtime_error("an empty word cannot be stored");
    words.push_back(word);
  }
  if (words.empty()) throw std::runtime_error("an entry side without words");
  return words;
}

// The source lines of one entry's section.
std::string SectionText(const DictionaryServerEntry& entry, const std::vector<std::string>& source_words) {
  const EntryCodes codes = entry.translation.Codes();
  uint8_t attributes[kAttributeCount];
  for (size_t i = 0; i < kAttributeCount; ++i) attributes[i] = codes.Grammar(static_cast<int>(i));
  std::string code1 = PatternBytes(codes, 0);
  std::string code2 = PatternBytes(codes, 1);
  // A plural-only noun has its single pattern in slot 0 of the block but as code 2 in the file.
  // ParseDump undoes this move, and the two must change together or such entries would no longer
  // match when they are removed.
  if (IsPluralOnlyNoun(attributes)) {
    code2 = code1;
    code1.clear();
  }

  std::string text = "  head";
  if (attributes[0] != 0) text += " /" + ItemText(attributes[0]);
  text += "\n";
  if (source_words.size() > 1) {
    text += "    group";
    // Word 0 is the article's key and is written by DictionarySource, so the group starts with
    // word 1.
    for (size_t w = 1; w < source_words.size(); ++w) {
      text += " " + vesk::FieldFrom1251(source_words[w], "/{}");
    }
    text += "\n";
  }
  text += "      tr";
  // Only the middle header item carries information, the noun type; ParseDump takes it from the
  // same position.
  const uint8_t header[3] = {0, entry.translation.NounType(), 0};
  const std::string header_text = ItemsText(header, 3);
  if (!header_text.empty()) text += " {" + header_text + "}";
  const std::vector<std::string> words = BlockWords(entry.translation, kDictionaryCodePage);
  for (size_t w = 0; w < words.size(); ++w) {
    text += " " + vesk::FieldFrom1251(words[w], "/{}");
    // Attributes and pattern codes belong to the entry as a whole and are attached to its first
    // translation word only.
    if (w != 0) continue;
    const std::string attrs = ItemsText(attributes, kAttributeCount);
    // The last field that has content decides how many are written. With code 1 empty and code 2
    // set, parts is 3, and the empty code 1 field is still written so that code 2 stays in fourth
    // place for ParseDumpedWord.
    const int parts = !code2.empty() ? 3 : !code1.empty() ? 2 : !attrs.empty() ? 1 : 0;
    if (parts >= 1) text += "/" + attrs;
    if (parts >= 2) text += "/" + vesk::FieldFrom1251(code1, "/{}");
    if (parts >= 3) text += "/" + vesk::FieldFrom1251(code2, "/{}");
  }
  return text + "\n";
}

std::string DictionarySource(const std::vector<DictionaryServerEntry>& entries) {
  // Articles in key order, sections in the order the entries came.
  std::map<std::string, std::string> articles;
  for (const DictionaryServerEntry& entry : entries) {
    const std::vector<std::string> source_words = BlockWords(entry.source, kSourceCodePage);
    // Entries with the same first source word share one article, and their sections are appended.
    // A file read back is therefore grouped by key and need not have the order of the vector it
    // was written from.
    articles[source_words[0]] += SectionText(entry, source_words);
  }
  std::string text = "direction ER\n";
  for (const auto& [key, sections] : articles) {
    text += "article " + vesk::FieldFrom1251(key, "/{}") + "\n" + sections;
  }
  return text;
}

// ---- dictionary source (as dumped) -> entries ----

struct DumpedWord {
  std::string text;
  uint8_t attributes[kAttributeCount] = {};
  std::string code1;
  std::string code2;
};

DumpedWord ParseDumpedWord(const std::string& raw) {
  std::vector<std::string> parts;
  // Splits at each slash and keeps empty fields, since a field's position gives its meaning: text,
  // attributes, code 1, code 2. Without a slash the whole field is the text.
  for (size_t start = 0;;) {
    const size_t slash = raw.find('/', start);
    parts.push_back(raw.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  DumpedWord word;
  word.text = vesk::FieldTo1251(parts[0], raw);
  if (parts.size() > 1) {
    const std::vector<int> items = vesk::FieldItems(parts[1], raw);
    for (size_t i = 0; i < items.size() && i < kAttributeCount; ++i) {
      // Negative items stand for no byte and become 0; items past the sixth are ignored.
      word.attributes[i] = items[i] < 0 ? 0 : static_cast<uint8_t>(items[i]);
    }
  }
  if (parts.size() > 2) word.code1 = vesk::FieldTo1251(parts[2], raw);
  if (parts.size() > 3) word.code2 = vesk::FieldTo1251(parts[3], raw);
  return word;
}

void SetPattern(EntryCodes& codes, int slot, const std::string& code) {
  // Bytes beyond the length are set to zero, so that equal codes yield equal blocks; ApplyChange
  // finds entries by comparing whole blocks.
  const size_t length = code.size() > 2 ? 2 : code.size();
  codes.SetPattern(slot, static_cast<uint8_t>(length),
                   length > 0 ? static_cast<uint8_t>(code[0]) : 0,
                   length > 1 ? static_cast<uint8_t>(code[1]) : 0);
}

std::vector<std::string> ToSourceWords(const std::vector<std::string>& words) {
  std::vector<std::string> converted;
  for (const std::string& word : words) {
    converted.push_back(WideToNarrow(NarrowToWide(word, kDictionaryCodePage), kSourceCodePage));
  }
  return converted;
}

// Walks the dump line by line, carrying the current key and group along. Each translation line
// with words then becomes one entry, so a section with several such lines yields several entries
// that share their source words.
std::vector<DictionaryServerEntry> ParseDump(const std::string& dump) {
  std::vector<DictionaryServerEntry> entries;
  std::istringstream lines(dump);
  std::string line;
  std::string key;
  std::vector<std::string> group;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string op;
    if (!(fields >> op) || op[0] == '#') continue;
    std::vector<std::string> raw;
    for (std::string field; fields >> field;) raw.push_back(field);
    if (op == "article") {
      key = raw.empty() ? std::string() : vesk::FieldTo1251(raw[0], line);
      group.clear();
    } else if (op == "head") {
      // A new head drops the previous section's group, or its further source words would leak into
      // the next section's entries.
      group.clear();
    } else if (op == "group" || op == "tr" || op == "alt") {
      size_t first = 0;
      uint8_t header[3] = {};
      // An optional first field in braces holds the header items and must not be parsed as a word.
      if (!raw.empty() && raw[0].size() >= 2 && raw[0].front() == '{' && raw[0].back() == '}') {
        const std::vector<int> items = vesk::FieldItems(raw[0].substr(1, raw[0].size() - 2), line);
        for (size_t i = 0; i < items.size() && i < 3; ++i) {
          header[i] = items[i] < 0 ? 0 : static_cast<uint8_t>(items[i]);
        }
        first = 1;
      }
      std::vector<DumpedWord> words;
      for (size_t i = first; i < raw.size(); ++i) words.push_back(ParseDumpedWord(raw[i]));
      if (op == "group") {
        group.clear();
        for (const DumpedWord& word : words) group.push_back(word.text);
        continue;
      }
      if (words.empty()) continue;
      // The source side is rebuilt as SectionText took it apart: the article's key first, then the
      // group.
      std::vector<std::string> source_words{key};
      source_words.insert(source_words.end(), group.begin(), group.end());
      std::vector<std::string> translation_words;
      for (const DumpedWord& word : words) translation_words.push_back(word.text);

      DictionaryServerEntry entry;
      entry.source.SetWords(ToSourceWords(source_words));
      entry.translation.SetWords(translation_words);
      EntryCodes codes;
      for (size_t i = 0; i < kAttributeCount; ++i) {
        codes.SetGrammar(static_cast<int>(i), words[0].attributes[i]);
      }
      // Reverses the move made in SectionText: the one pattern returns to slot 0. If code 1 is
      // also present, both codes keep their own slots.
      if (IsPluralOnlyNoun(words[0].attributes) && words[0].code1.empty()) {
        SetPattern(codes, 0, words[0].code2);
      } else {
        SetPattern(codes, 0, words[0].code1);
        SetPattern(codes, 1, words[0].code2);
      }
      entry.translation.SetCodes(codes);
      entry.translation.SetNounType(header[1]);
      entries.push_back(entry);
    }
  }
  return entries;
}

std::string JoinedSource(const EntryBlock& block) {
  std::string text;
  for (int k = 0; k < block.SlotsInUse(); ++k) {
    // Words are joined by single spaces, so a search key may run across them: "give u" finds an
    // entry with the words "give" and "up".
    if (k != 0) text += ' ';
    text += block.Word(k);
  }
  return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // An empty prefix passes both this test and the loop, so searching with an empty key finds each
  // entry.
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

bool IsZero(const EntryBlock& block) { return block == EntryBlock(); }

// Ё and ё of a translation block as Е and е: the dictionaries store every
// word so (their 8-bit form has no place for the two), and the core reads
// a text's ё as е.
void FoldYo(EntryBlock& block) {
  for (int k = 0; k < block.SlotsInUse(); ++k) {
    // Word slots follow a four-byte head and have a fixed size. The scan ends at a word's zero
    // byte or at the slot's word limit, so a word that fills its slot does not run into the next.
    uint8_t* text = block.data() + 4 + k * kEntryWordSlotSize;
    for (size_t i = 0; i < kEntryMaxWordBytes && text[i] != 0; ++i) {
      if (text[i] == 0xB8) text[i] = 0xE5;
      if (text[i] == 0xA8) text[i] = 0xC5;
    }
  }
}

// Win32 error numbers that a failed command answers with, as HRESULTs.
constexpr platform::HRESULT kDiskFull = static_cast<platform::HRESULT>(0x80070070u);
constexpr platform::HRESULT kLockViolation = static_cast<platform::HRESULT>(0x80070021u);

// The answer to a command that failed with `error` (reported on standard
// error): a full disk and a lock another process keeps as such.
platform::HRESULT Failure(const std::exception& error) {
  std::fprintf(stderr, "harnock: %s\n", error.what());
  const auto* file_error = dynamic_cast<const DictionaryFileError*>(&error);
  // The number stored in the exception comes first; errno is the fallback for errors that carry
  // none, which is why callers clear it before they start.
  const int number = file_error != nullptr && file_error->error_number() != 0
                         ? file_error->error_number()
                         : errno;
  if (number == ENOSPC || number == EDQUOT) return kDiskFull;
  // Only a dictionary file error can mean a lock held elsewhere; the same number left in errno by
  // another failure gives the general answer.
  if (file_error != nullptr && number == EWOULDBLOCK) return kLockViolation;
  return platform::kEFail;
}

platform::HRESULT GiveBlock(const std::vector<uint8_t>& bytes, platform::STGMEDIUM* medium) {
  platform::HGLOBAL handle = platform::GlobalAlloc(platform::kGHnd, bytes.size());
  if (handle == nullptr) return platform::kEOutOfMemory;
  void* at = platform::GlobalLock(handle);
  std::memcpy(at, bytes.data(), bytes.size());
  platform::GlobalUnlock(handle);
  *medium = platform::STGMEDIUM{platform::kTymedHGlobal, handle, nullptr};
  return platform::kSOk;
}

}  // namespace

std::vector<std::string> DictionaryServer::Shared::ArgumentsOf(int32_t command) const {
  std::vector<std::string> arguments;
  for (const auto& [number, argument] : commands) {
    // Refused commands are listed too, because RunCommand logs a command before it looks at the
    // switches.
    if (number == command) arguments.push_back(argument);
  }
  return arguments;
}

DictionaryServer::Shared& DictionaryServer::State() {
  // One object serves the whole process and outlives the instances, so settings made by one test
  // stay in force until Reset is called.
  static Shared shared;
  return shared;
}

namespace {

std::vector<DictionaryServerEntry> ReadLocked(const DictionaryLock& lock, const std::string& path) {
  // A dictionary whose files do not hold together is one the core leaves
  // out: it is not shown or changed as if it were whole.
  const std::string fault = DictionaryFilesFault(lock.data_path(), lock.index_path());
  // The check and the read happen under the caller's lock, so the data and index files cannot be
  // judged in one state and read in another by processes that honour the lock.
  if (!fault.empty()) throw DictionaryFileError(lock.data_path() + ": " + fault);
  try {
    const std::vector<uint8_t> data = vesk::ReadBinaryFile(lock.data_path());
    return ParseDump(vesk::DumpDictionary(data, 0, path));
  } catch (const vesk::CompileError& error) {
    throw std::runtime_error(error.what());
  }
}

void WriteLocked(DictionaryLock& lock, const std::vector<DictionaryServerEntry>& entries) {
  const std::string source_path = lock.data_path() + ".source";
  try {
    vesk::WriteTextFile(source_path, DictionarySource(entries));
    // Compilation finishes before Replace is called, so entries the compiler rejects leave the
    // existing files as they were.
    const vesk::CompiledDictionary compiled = vesk::CompileDictionary(vesk::SourceText(source_path));
    std::remove(source_path.c_str());
    lock.Replace(compiled.data, compiled.index);
  } catch (const vesk::CompileError& error) {
    std::remove(source_path.c_str());
    throw std::runtime_error(error.what());
  }
}

}  // namespace

std::vector<DictionaryServerEntry> DictionaryServer::ReadEntries(const std::string& path) {
  DictionaryLock lock(HostPath(path), DictionaryLock::kReading);
  return ReadLocked(lock, path);
}

void DictionaryServer::WriteEntries(const std::string& path,
                                           const std::vector<DictionaryServerEntry>& entries) {
  // The lock is taken in its default mode here, not the reading mode used by ReadEntries, and is
  // held until the new files are in place.
  DictionaryLock lock(HostPath(path));
  WriteLocked(lock, entries);
}

DictionaryServer::DictionaryServer() { ++State().instances_created; }

platform::HRESULT DictionaryServer::SetData(platform::FORMATETC* format,
                                                   platform::STGMEDIUM* medium,
                                                   platform::BOOL release) {
  if (format == nullptr || medium == nullptr || medium->tymed != platform::kTymedHGlobal) {
    return platform::kDvETymed;
  }
  // The block is ours when released to us, whatever the answer.
  struct Taken {
    platform::STGMEDIUM* medium;
    bool owned;
    // Runs on each return below, after the block has been unlocked. The command and the entry
    // change copy what they need out of the block before that.
    ~Taken() {
      if (owned) platform::ReleaseStgMedium(medium);
    }
  } taken{medium, release != 0};

  const auto* bytes = static_cast<const uint8_t*>(platform::GlobalLock(medium->hglobal));
  if (bytes == nullptr) return platform::kEInvalidArg;
  const size_t size = platform::GlobalSize(medium->hglobal);
  platform::HRESULT hr = platform::kDvEFormatEtc;
  if (format->format == ParamsFormat()) {
    if (size < kCommandBlockSize) {
      hr = platform::kEInvalidArg;
    } else {
      const uint8_t* text = bytes + kCommandArgumentOffset;
      // The argument ends at its first zero byte or, if it has none, at the end of the command
      // block.
      const uint8_t* end = std::find(text, bytes + kCommandBlockSize, 0);
      const std::string argument(text, end);
      hr = RunCommand(ReadLe32(bytes), argument);
    }
  } else if (format->format == DataFormat()) {
    hr = WriteEntry(bytes, size);
  }
  platform::GlobalUnlock(medium->hglobal);
  return hr;
}

platform::HRESULT DictionaryServer::RunCommand(int32_t command,
                                                      const std::string& argument) {
  Shared& state = State();
  state.commands.emplace_back(command, argument);
  if (state.refused_commands.count(command) != 0) return platform::kEFail;
  // Failure may fall back on errno, so a value left over from earlier work must not pass for the
  // cause of this failure.
  errno = 0;
  try {
    switch (command) {
      case kOpenDictionaryCommand:
        if (open_ || state.refused_opens.count(argument) != 0) return platform::kEFail;
        // The read may throw, so it comes before open_ is set: a failed open leaves the instance
        // closed and ready for another try.
        entries_ = ReadEntries(argument);
        open_ = true;
        open_path_ = argument;
        searching_ = false;
        return platform::kSOk;
      case kCloseDictionaryCommand:
        if (!open_ || argument != open_path_) return platform::kEUnexpected;
        open_ = false;
        searching_ = false;
        entries_.clear();
        return platform::kSOk;
      case kSearchDictionaryCommand:
        if (!open_) return platform::kEUnexpected;
        found_.clear();
        // Matches are copied into found_, so an entry write during the search does not shift the
        // chunks still to come. Each search starts again from the first match.
        for (const DictionaryServerEntry& entry : entries_) {
          if (StartsWithNoCase(JoinedSource(entry.source), argument)) found_.push_back(entry);
        }
        next_found_ = 0;
        chunks_delivered_ = 0;
        searching_ = true;
        return platform::kSOk;
      case kCreateDictionaryCommand: {
        DictionaryLock lock(HostPath(argument));
        // Existence is tested under the lock, so that two processes creating the same dictionary
        // cannot both find it missing and one overwrite the other's entries.
        if (platform::GetFileAttributes(argument) == platform::kInvalidFileAttributes) {
          WriteLocked(lock, {});
        }
        return platform::kSOk;
      }
      case kDeleteDictionaryCommand: {
        DictionaryLock lock(HostPath(argument));
        return lock.Remove() ? platform::kSOk : platform::kEFail;
      }
      default:
        return platform::kEInvalidArg;
    }
  } catch (const std::exception& error) {
    return Failure(error);
  }
}

platform::HRESULT DictionaryServer::WriteEntry(const uint8_t* bytes, size_t size) {
  Shared& state = State();
  // Attempts are counted, including those refused on the next line.
  ++state.entry_writes;
  if (!open_ || state.refuse_writes) return platform::kEFail;
  // The block must be long enough for four entry blocks and announce exactly four: old source, old
  // translation, new source, new translation.
  if (size < kEntryDataBlockSize || ReadLe32(bytes + kEntryDataCountOffset) != 4) {
    return platform::kEInvalidArg;
  }
  EntryBlock blocks[4];
  for (int i = 0; i < 4; ++i) {
    blocks[i] = EntryBlock::FromBytes(bytes + kEntryDataBlocksOffset + i * kEntryBlockSize);
  }
  // Only translations are folded, since the same byte values mean other characters in the source
  // side's code page. The old translation is folded as well, or it would not equal the entry as
  // stored.
  FoldYo(blocks[1]);
  FoldYo(blocks[3]);
  errno = 0;
  try {
    // Another process may have changed the dictionary since it was opened:
    // the change is made to what the file holds now, under its lock.
    DictionaryLock lock(HostPath(open_path_));
    std::vector<DictionaryServerEntry> changed = ReadLocked(lock, open_path_);
    if (!ApplyChange(blocks, &changed)) return platform::kEFail;
    WriteLocked(lock, changed);
    // The copy in memory changes only once the files have been written; a failure before this
    // point leaves it as it was.
    entries_ = std::move(changed);
  } catch (const std::exception& error) {
    return Failure(error);
  }
  return platform::kSOk;
}

bool DictionaryServer::ApplyChange(const EntryBlock (&blocks)[4],
                                   std::vector<DictionaryServerEntry>* entries) {
  std::vector<DictionaryServerEntry>& changed = *entries;
  // Zero blocks choose the operation: a zero old pair only adds, a zero new pair only removes, and
  // two filled pairs replace.
  if (!IsZero(blocks[0]) || !IsZero(blocks[1])) {
    bool removed = false;
    for (auto it = changed.begin(); it != changed.end(); ++it) {
      if (it->source == blocks[0] && it->translation == blocks[1]) {
        changed.erase(it);
        removed = true;
        // One call removes one entry; further identical entries stay.
        break;
      }
    }
    if (!removed) return false;
  }
  if (!IsZero(blocks[2]) || !IsZero(blocks[3])) changed.push_back({blocks[2], blocks[3]});
  return true;
}

platform::HRESULT DictionaryServer::GetData(platform::FORMATETC* format,
                                                   platform::STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return platform::kEPointer;
  *medium = platform::STGMEDIUM{platform::kTymedNull, nullptr, nullptr};
  if (format->tymed != platform::kTymedHGlobal) return platform::kDvETymed;
  if (format->format == ParamsFormat()) return AnswerCount(medium);
  if (format->format == DataFormat()) return AnswerChunk(medium);
  return platform::kDvEFormatEtc;
}

platform::HRESULT DictionaryServer::AnswerCount(platform::STGMEDIUM* medium) {
  if (!open_ || State().refuse_count) return platform::kEFail;
  std::vector<uint8_t> reply(kCountReplyOffset + 4, 0);
  // This is the count as of the open or this instance's last successful write; changes by other
  // processes do not show.
  WriteLe32(&reply[kCountReplyOffset], static_cast<int32_t>(entries_.size()));
  return GiveBlock(reply, medium);
}

platform::HRESULT DictionaryServer::AnswerChunk(platform::STGMEDIUM* medium) {
  Shared& state = State();
  if (!open_ || !searching_) return platform::kEUnexpected;
  if (state.chunks_before_failure >= 0 && chunks_delivered_ >= state.chunks_before_failure) {
    return platform::kEFail;
  }
  const size_t left = found_.size() - next_found_;
  // With five matches and two records per chunk, the calls deliver 2, 2 and 1, and the third is
  // marked as last. A search without matches answers at once with an empty last chunk.
  const size_t count = left < state.records_per_chunk ? left : state.records_per_chunk;
  std::vector<uint8_t> chunk(kSearchChunkRecordsOffset + count * kSearchRecordSize, 0);
  const bool last = next_found_ + count == found_.size() && !state.never_end_search;
  WriteLe32(&chunk[0], last ? 1 : 0);
  // Only the announced number is altered by the switch; the block still has room for just count
  // records.
  WriteLe32(&chunk[kSearchChunkCountOffset], static_cast<int32_t>(count) + state.overstated_records);
  for (size_t r = 0; r < count; ++r) {
    const DictionaryServerEntry& entry = found_[next_found_ + r];
    uint8_t* at = &chunk[kSearchChunkRecordsOffset + r * kSearchRecordSize];
    std::memcpy(at, entry.source.data(), kEntryBlockSize);
    std::memcpy(at + kEntryBlockSize, entry.translation.data(), kEntryBlockSize);
  }
  next_found_ += count;
  ++chunks_delivered_;
  return GiveBlock(chunk, medium);
}

DictionaryServerRegistration::DictionaryServerRegistration() {
  auto* factory = new platform::ClassFactory<DictionaryServer>;
  // This reference belongs to the registration and is given back by its destructor, whether or not
  // registering succeeds.
  factory->AddRef();
  factory_ = factory;
  if (platform::CoRegisterClassObject(kDictionaryServerClsid, factory_,
                                      platform::kClsCtxLocalServer,
                                      platform::kRegClsMultipleUse, &cookie_) < 0) {
    // Zero marks a failed registration: registered() then returns false and the destructor has
    // nothing to revoke.
    cookie_ = 0;
  }
}

DictionaryServerRegistration::~DictionaryServerRegistration() {
  // The class is revoked first, so the class table stops offering the factory before our reference
  // to it goes.
  if (cookie_ != 0) platform::CoRevokeClassObject(cookie_);
  factory_->Release();
}

}  // namespace maravel
