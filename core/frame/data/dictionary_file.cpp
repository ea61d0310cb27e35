#include "core/frame/data/dictionary_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/frame/data/article.h"
#include "core/frame/data/data_file_check.h"
#include "core/frame/data/hash_key.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

// Offsets of a stored record have 24 bits.
constexpr int64_t kMaxRecordOffset = 0xFFFFFF;

Text255 NameWith(const Text255& prefix, uint8_t direction, std::string_view extension) {
  Text255 name = prefix;
  const DirectionRules& rules = RulesOf(direction);
  name.PushBack(static_cast<uint8_t>(rules.source->file_letter));
  name.PushBack(static_cast<uint8_t>(rules.target->file_letter));
  name.Append(extension);
  return name;
}

uint8_t AsciiLower(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? ch | 0x20 : ch; }

void ResetProbe(HashIndex& index) {
  index.slots_in_buffer = 0;
  index.position = 0;
  index.start = 0;
  index.first = 0;
  index.visited = 0;
}

// Slot i (0-based) of the probe buffer.
int32_t BufferedSlot(const HashIndex& index, int i) {
  if (index.buffer_in_copy) {
    size_t slot = static_cast<size_t>(index.first) + static_cast<size_t>(i);
    return static_cast<int32_t>(ReadLe32(index.copy.data() + slot * 4));
  }
  return index.buffer[i];
}

// Reads `count` slots from slot `first` into the probe buffer. Slots that
// cannot be read are taken as empty, which ends the probe there.
void LoadSlots(HashIndex& index, int32_t first, int32_t count) {
  size_t bytes = static_cast<size_t>(count) * 4;
  size_t offset = static_cast<size_t>(first) * 4;
  // Most probes end within a slot or two: an index in memory is read in
  // place, slot by slot, instead of being decoded a buffer at a time.
  index.buffer_in_copy = index.in_memory && offset + bytes <= index.copy.size();
  if (index.buffer_in_copy) return;
  std::memset(index.buffer, 0, sizeof(index.buffer));
  uint8_t raw[kProbeBufferSlots * 4] = {};
  if (index.in_memory) {
    // Slots past the copy's end read as empty.
  } else if (index.file) {
    index.file->Seek(static_cast<int32_t>(offset));
    index.file->ReadClipped(raw, static_cast<int32_t>(bytes));
  }
  for (int32_t i = 0; i < count; ++i) {
    index.buffer[i] = static_cast<int32_t>(ReadLe32(raw + 4 * i));
  }
}

// Opens the .NDH file in `mode` and copies it into memory.
int OpenIndexFile(HashIndex& index, const Text255& prefix, uint8_t direction, Stream* data_file,
                  uint16_t mode, bool keep_file) {
  index = HashIndex();
  index.data_file = data_file;
  index.direction = direction;
  index.for_update = keep_file;
  StreamPtr<FileStream> file = NewFileStream(DictionaryIndexName(prefix, direction), mode);
  if (!file) return kOpenNoMemory;
  if (file->status() != kStreamOk) return kOpenFailed;
  int32_t size = file->GetSize();
  if (size < 0) size = 0;
  index.table_size = size / 4;
  if (!keep_file) {
    index.index_version = VersionOf(*file);
    // Contents kept from an earlier read were checked then.
    if (TakeRetainedContents(index.index_version, index.copy) &&
        index.copy.size() == static_cast<size_t>(index.table_size) * 4) {
      index.in_memory = true;
      return kOpenOk;
    }
  }
  const Text255 name = DictionaryIndexName(prefix, direction);
  // The index is held in memory when possible; a table that cannot be
  // copied is probed on the file itself.
  bool copied = false;
  try {
    index.copy.resize(static_cast<size_t>(index.table_size) * 4);
    file->Seek(0);
    if (!index.copy.empty()) file->Read(index.copy.data(), static_cast<int32_t>(index.copy.size()));
    copied = file->status() == kStreamOk;
  } catch (const std::bad_alloc&) {
    copied = false;
  }
  if (!copied) {
    FileContents().swap(index.copy);
    // A read error leaves the stream's status set; probing reads again.
    index.in_memory = false;
    if (CheckDataStream(name, *file) == DataCheck::kDamaged) return kOpenFailed;
    index.file = std::move(file);
    return kOpenOk;
  }
  // An index cut short or overwritten in part would send probes to other
  // records: one its check file does not vouch for is not opened. A
  // dictionary without one (a user's) is taken as it is.
  if (CheckDataBytes(name, index.copy) == DataCheck::kDamaged) {
    FileContents().swap(index.copy);
    return kOpenFailed;
  }
  index.in_memory = true;
  if (keep_file) index.file = std::move(file);
  return kOpenOk;
}

// The answers of a closed context's index, kept with its files' copies.
struct RetainedAnswers {
  FileVersion index_version;
  FileVersion data_version;
  uint8_t direction = 0;
  ArticleCache cache;
  uint64_t contents_serial = 0;
};

// One for each dictionary a context can open.
constexpr size_t kMaxKeptAnswers = 8;

// Built on first use: an index may be closed while the library loads.
std::vector<RetainedAnswers>& KeptAnswers() {
  static std::vector<RetainedAnswers> kept;
  return kept;
}

// The last contents serial given out.
uint64_t last_contents_serial = 0;

// Gives `index`, just opened with both files in memory, the answers a
// closed index kept for the same two files in the same state, and their
// contents serial; a new serial when there are none.
void TakeRetainedAnswers(HashIndex& index) {
  index.contents_serial = 0;
  if (!index.in_memory || !index.data_in_memory) return;
  index.contents_serial = ++last_contents_serial;
  auto& kept = KeptAnswers();
  for (size_t i = 0; i < kept.size(); ++i) {
    RetainedAnswers& answers = kept[i];
    if (answers.direction != index.direction ||
        !SameFileVersion(answers.index_version, index.index_version) ||
        !SameFileVersion(answers.data_version, index.data_version)) {
      continue;
    }
    index.cache = std::move(answers.cache);
    index.contents_serial = answers.contents_serial;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Copies the whole data file into memory; records are found at offsets
// below 16 MB, so no usable data file is larger than that and one record.
void CopyDataFile(HashIndex& index) {
  index.data_in_memory = false;
  index.data_checked = false;
  FileContents().swap(index.data_copy);
  if (index.data_file == nullptr) return;
  int32_t size = index.data_file->GetSize();
  if (size <= 0 || size > kMaxRecordOffset + static_cast<int32_t>(kArticleBufferSize)) return;
  if (const auto* file = dynamic_cast<const FileStream*>(index.data_file); file != nullptr) {
    index.data_version = VersionOf(*file);
    if (TakeRetainedContents(index.data_version, index.data_copy)) {
      if (index.data_copy.size() == static_cast<size_t>(size)) {
        index.data_in_memory = true;
        index.data_checked = true;  // when it was read
        return;
      }
      FileContents().swap(index.data_copy);
    }
  }
  try {
    index.data_copy.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return;
  }
  index.data_file->Seek(0);
  index.data_file->Read(index.data_copy.data(), size);
  if (index.data_file->status() != kStreamOk) {
    index.data_file->SetError(kStreamOk, 0);
    FileContents().swap(index.data_copy);
    return;
  }
  index.data_in_memory = true;
}

// Reads `count` bytes of the data file at `offset`; false when they are not
// all there.
bool ReadData(HashIndex& index, uint32_t offset, uint8_t* buffer, size_t count) {
  if (index.data_in_memory) {
    if (offset > index.data_copy.size() || index.data_copy.size() - offset < count) return false;
    std::memcpy(buffer, index.data_copy.data() + offset, count);
    return true;
  }
  if (index.data_file == nullptr) return false;
  index.data_file->Seek(static_cast<int32_t>(offset));
  index.data_file->Read(buffer, static_cast<int32_t>(count));
  if (index.data_file->status() != kStreamOk) {
    // A slot pointing past the end of the file names no record; the file
    // stays usable for the next probe.
    index.data_file->SetError(kStreamOk, 0);
    return false;
  }
  return true;
}

}  // namespace

DictionaryAlphabets AlphabetsOf(uint8_t direction) {
  const DirectionRules& rules = RulesOf(direction);
  return {rules.source->latin, rules.target->latin};
}

Text255 DictionaryDataName(const Text255& prefix, uint8_t direction, bool grammar) {
  return NameWith(prefix, direction, grammar ? ".grd" : ".dic");
}

Text255 DictionaryIndexName(const Text255& prefix, uint8_t direction) {
  return NameWith(prefix, direction, ".NDH");
}

bool IsGrammarPrefix(const Text255& prefix) {
  size_t n = prefix.size();
  if (n < 6) return false;
  static constexpr char kGram[] = "gram";
  for (size_t i = 0; i < 4; ++i) {
    if (AsciiLower(prefix[n - 5 + i]) != static_cast<uint8_t>(kGram[i])) return false;
  }
  return true;
}

int OpenDictionaryFile(DictionaryFile& dictionary, const Text255& prefix, uint8_t direction,
                       uint16_t mode) {
  dictionary.data.reset();
  StreamPtr<FileStream> file;
  if (IsGrammarPrefix(prefix)) {
    // A user dictionary may be named, say, "Program": the grammar file is
    // taken only when it exists.
    file = NewFileStream(DictionaryDataName(prefix, direction, true), mode);
    if (!file) return kOpenNoMemory;
    if (file->status() != kStreamOk && file->error_code() == 2) file.reset();
  }
  bool grammar = file != nullptr;
  if (!file) {
    file = NewFileStream(DictionaryDataName(prefix, direction, false), mode);
    if (!file) return kOpenNoMemory;
  }
  if (file->status() != kStreamOk) {
    return file->error_code() == 5 ? kOpenAccessDenied : kOpenFailed;
  }
  dictionary.data = std::move(file);
  dictionary.data_name = DictionaryDataName(prefix, direction, grammar);
  return kOpenOk;
}

bool DictionaryDataWhole(DictionaryFile& dictionary) {
  HashIndex& index = dictionary.index;
  if (index.data_checked || !dictionary.data) return true;
  index.data_checked = true;
  const DataCheck check = index.data_in_memory
                              ? CheckDataBytes(dictionary.data_name, index.data_copy)
                              : CheckDataStream(dictionary.data_name, *dictionary.data);
  if (check != DataCheck::kDamaged) return true;
  // Never kept for the next context, which is to find the file refused too.
  FileContents().swap(index.data_copy);
  index.data_in_memory = false;
  return false;
}

void CloseDictionaryFile(DictionaryFile& dictionary) { dictionary.data.reset(); }

int OpenHashIndex(HashIndex& index, const Text255& prefix, uint8_t direction, Stream* data_file) {
  int status = OpenIndexFile(index, prefix, direction, data_file, kFileModeReadDenyNone, false);
  if (status == kOpenOk) {
    CopyDataFile(index);
    TakeRetainedAnswers(index);
  }
  return status;
}

void DropRetainedAnswers() { std::vector<RetainedAnswers>().swap(KeptAnswers()); }

void CloseHashIndex(HashIndex& index) {
  if (!index.for_update) {
    const bool index_kept = index.in_memory && RetainFileContents(index.index_version, index.copy);
    const bool data_kept =
        index.data_in_memory && RetainFileContents(index.data_version, index.data_copy);
    // The answers hold for as long as both files stay as they were read.
    auto& kept = KeptAnswers();
    if (index_kept && data_kept && index.cache.count > 0 && kept.size() < kMaxKeptAnswers) {
      kept.push_back(RetainedAnswers{index.index_version, index.data_version, index.direction,
                                     std::move(index.cache), index.contents_serial});
    }
  }
  index.index_version = FileVersion();
  index.data_version = FileVersion();
  index.file.reset();
  FileContents().swap(index.copy);
  index.in_memory = false;
  index.table_size = 0;
  index.data_file = nullptr;
  FileContents().swap(index.data_copy);
  index.data_in_memory = false;
  index.cache = ArticleCache();
  index.contents_serial = 0;
}

void StartSlot(HashIndex& index, uint16_t hash) {
  ResetProbe(index);
  if (index.table_size <= 0) return;
  index.start = StartSlotFor(hash, index.table_size);
  index.first = index.start;
}

bool ProbeSlots(HashIndex& index, int32_t& value) {
  if (index.table_size <= 0) return false;
  ++index.position;
  if (index.position <= index.slots_in_buffer) {
    value = BufferedSlot(index, index.position - 1);
    return true;
  }
  int32_t old_first = index.first;
  int64_t new_first = static_cast<int64_t>(old_first) + index.slots_in_buffer;
  if (old_first < index.start && index.start <= new_first) return false;
  // A probe that began at slot 0 never meets the test above; one full cycle
  // of the table ends it in any case.
  if (index.visited >= index.table_size) return false;
  int32_t slots;
  if (new_first < index.table_size) {
    index.first = static_cast<int32_t>(new_first);
    slots = std::min<int32_t>(kProbeBufferSlots, index.table_size - index.first);
  } else {
    index.first = 0;
    slots = std::min<int32_t>(kProbeBufferSlots, index.table_size);
  }
  LoadSlots(index, index.first, slots);
  index.slots_in_buffer = static_cast<uint16_t>(slots);
  index.visited += slots;
  index.position = 1;
  value = BufferedSlot(index, 0);
  return true;
}

bool MatchArticleKey(HashIndex& index, int32_t value, const Text255& cp866_key, uint8_t* buffer) {
  uint32_t v = static_cast<uint32_t>(value);
  if ((v >> 24) != cp866_key.size()) return false;
  size_t k = cp866_key.size();
  index.record_offset = v & 0xFFFFFF;
  if (!ReadData(index, index.record_offset, buffer, k + 4)) return false;
  if (buffer[3] != k) return false;
  return k == 0 || std::memcmp(buffer + 4, cp866_key.data(), k) == 0;
}

int32_t FindArticle(HashIndex& index, const Text255& key, uint8_t* buffer) {
  Text255 stored = Cp1251To866(key);
  StartSlot(index, HashKey(stored.view()));
  int32_t value;
  while (ProbeSlots(index, value)) {
    if (value == 0) return 0;
    if (value == -1) continue;
    if (MatchArticleKey(index, value, stored, buffer)) return value;
  }
  return 0;
}

size_t ReadArticle(HashIndex& index, uint8_t* buffer) {
  int16_t length = static_cast<int16_t>(ReadLe16(buffer));
  int32_t size = (length < 0 ? -static_cast<int32_t>(length) : length) + 2;
  size_t k = buffer[3];
  if (size > static_cast<int32_t>(kArticleBufferSize) || static_cast<size_t>(size) < k + 4) {
    return 0;
  }
  size_t rest = static_cast<size_t>(size) - k - 4;
  if (rest > 0 &&
      !ReadData(index, index.record_offset + static_cast<uint32_t>(k + 4), buffer + k + 4, rest)) {
    return 0;
  }
  Text255 key(std::string_view(reinterpret_cast<const char*>(buffer + 4), k));
  Cp866To1251(key);
  std::memcpy(buffer + 4, key.data(), k);
  return static_cast<size_t>(size);
}

namespace {

int FindWordUncached(HashIndex& index, const Text255& key, uint8_t* buffer, size_t& record_size) {
  if (FindArticle(index, key, buffer) == 0) return kWordNotFound;
  record_size = ReadArticle(index, buffer);
  return record_size == 0 ? kWordReadFailure : kWordFound;
}

}  // namespace

const ArticleCache::Entry* ArticleCache::Find(std::string_view key) const {
  if (count == 0) return nullptr;
  uint32_t hash = MemoryHash(key);
  for (size_t s = hash & (kSlots - 1);; s = (s + 1) & (kSlots - 1)) {
    const Entry& e = slots[s];
    if (!e.used) return nullptr;
    if (e.hash == hash && e.key_size == key.size() &&
        (key.empty() || std::memcmp(bytes.data() + e.key_offset, key.data(), key.size()) == 0)) {
      return &e;
    }
  }
}

void ArticleCache::Add(std::string_view key, int result, const uint8_t* record, size_t size) {
  if (key.size() > 255) return;
  if (count >= kMaxEntries || bytes.size() + key.size() + size > kMaxBytes) Clear();
  if (slots.empty()) slots.resize(kSlots);
  uint32_t hash = MemoryHash(key);
  size_t s = hash & (kSlots - 1);
  while (slots[s].used) s = (s + 1) & (kSlots - 1);
  Entry& e = slots[s];
  e.used = true;
  e.key_size = static_cast<uint8_t>(key.size());
  e.result = static_cast<int16_t>(result);
  e.hash = hash;
  e.key_offset = static_cast<uint32_t>(bytes.size());
  bytes.insert(bytes.end(), key.begin(), key.end());
  e.record_offset = static_cast<uint32_t>(bytes.size());
  e.record_size = static_cast<uint32_t>(size);
  bytes.insert(bytes.end(), record, record + size);
  ++count;
}

void ArticleCache::Clear() {
  if (count > 0) std::fill(slots.begin(), slots.end(), Entry());
  bytes.clear();
  count = 0;
}

int FindWord(DictionaryFile& dictionary, const Text255& key, uint8_t* buffer,
             size_t& record_size) {
  record_size = 0;
  if (buffer == nullptr) return kWordReadFailure;
  HashIndex& index = dictionary.index;
  if (!index.in_memory || !index.data_in_memory || index.for_update) {
    return FindWordUncached(index, key, buffer, record_size);
  }
  ArticleCache& cache = index.cache;
  if (const ArticleCache::Entry* known = cache.Find(key.view())) {
    if (known->record_size > 0) {
      std::memcpy(buffer, cache.bytes.data() + known->record_offset, known->record_size);
    }
    record_size = known->record_size;
    return known->result;
  }
  int result = FindWordUncached(index, key, buffer, record_size);
  // A read failure is not kept: it is answered afresh each time.
  if (result == kWordFound || result == kWordNotFound) {
    cache.Add(key.view(), result, buffer, result == kWordFound ? record_size : 0);
  }
  return result;
}

int OpenHashIndexForUpdate(HashIndex& index, const Text255& prefix, uint8_t direction,
                           Stream* data_file) {
  return OpenIndexFile(index, prefix, direction, data_file, kFileModeUpdateDenyWrite, true);
}

int32_t AppendArticle(Stream& data_file, const std::vector<uint8_t>& record) {
  if (record.size() < 4) return -1;
  size_t k = record[3];
  int16_t length = static_cast<int16_t>(ReadLe16(record.data()));
  size_t size = static_cast<size_t>((length < 0 ? -static_cast<int32_t>(length) : length) + 2);
  if (size > record.size() || size < k + 4) return -1;
  int32_t offset = data_file.GetSize();
  if (offset < 0 || offset > kMaxRecordOffset) return -1;
  std::vector<uint8_t> stored(record.begin(), record.begin() + static_cast<long>(size));
  Text255 key(std::string_view(reinterpret_cast<const char*>(stored.data() + 4), k));
  key = Cp1251To866(key);
  std::memcpy(stored.data() + 4, key.data(), k);
  data_file.Seek(offset);
  data_file.Write(stored.data(), static_cast<int32_t>(stored.size()));
  if (data_file.status() != kStreamOk) return -1;
  return offset;
}

bool InsertArticle(HashIndex& index, const Text255& key, int32_t offset) {
  if (offset < 0 || offset > kMaxRecordOffset) return false;
  Text255 stored = Cp1251To866(key);
  StartSlot(index, HashKey(stored.view()));
  int32_t value;
  while (ProbeSlots(index, value)) {
    if (value != 0 && value != -1) continue;
    int32_t slot = index.first + index.position - 1;
    uint32_t entry = (static_cast<uint32_t>(stored.size()) << 24) | static_cast<uint32_t>(offset);
    uint8_t bytes[4];
    WriteLe32(bytes, entry);
    if (index.in_memory) {
      std::memcpy(index.copy.data() + static_cast<size_t>(slot) * 4, bytes, 4);
    } else if (index.file) {
      index.file->Seek(slot * 4);
      index.file->Write(bytes, 4);
      if (index.file->status() != kStreamOk) return false;
    } else {
      return false;
    }
    index.buffer[index.position - 1] = static_cast<int32_t>(entry);
    index.modified = true;
    index.cache.Clear();
    return true;
  }
  return false;
}

void WriteBackHashIndex(HashIndex& index) {
  if (!index.in_memory || !index.modified || !index.file) return;
  index.file->Seek(0);
  if (!index.copy.empty()) {
    index.file->Write(index.copy.data(), static_cast<int32_t>(index.copy.size()));
  }
  if (index.file->status() == kStreamOk) index.modified = false;
}

void CloseHashIndexForUpdate(HashIndex& index) {
  if (index.in_memory) WriteBackHashIndex(index);
  CloseHashIndex(index);
}

}  // namespace vesk
