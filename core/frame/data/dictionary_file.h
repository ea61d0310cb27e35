// One dictionary on disk: the data file of packed articles (".dic", or
// ".grd" for a grammar dictionary) and its ".NDH" hash index, an
// open-addressing table of signed 32-bit slots: 0 empty (ends a probe), -1
// deleted (skipped), else key length << 24 | the record's offset.
//
// Nothing read from either file is trusted. An index too small to hold a
// slot is an empty dictionary; a probe visits each slot at most once and
// always ends; a record whose length is beyond the article buffer or below
// its own header is a read failure.
#ifndef CORE_FRAME_DATA_DICTIONARY_FILE_H_
#define CORE_FRAME_DATA_DICTIONARY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/frame/data/article.h"
#include "core/frame/data/retained_files.h"
#include "core/frame/io/file_stream.h"
#include "core/frame/short_string.h"

namespace vesk {

// Results of the opening functions.
constexpr int kOpenOk = 0;
constexpr int kOpenNoMemory = 1;
constexpr int kOpenFailed = 2;
constexpr int kOpenAccessDenied = 5;

constexpr int kProbeBufferSlots = 128;

// The alphabets of the sides of a dictionary that `direction` reads: its
// source language's and its target language's.
DictionaryAlphabets AlphabetsOf(uint8_t direction);

// The file names of a dictionary: prefix P + the letters of the direction's
// source and target languages ("ER" for English to Russian, "RE" the other
// way) + ".dic" / ".grd" / ".NDH". Cut to 255 bytes.
Text255 DictionaryDataName(const Text255& prefix, uint8_t direction, bool grammar);
Text255 DictionaryIndexName(const Text255& prefix, uint8_t direction);
// Whether the prefix names a grammar dictionary: at least 6 characters whose
// four before the last are "gram" in any case.
bool IsGrammarPrefix(const Text255& prefix);

// The answers FindWord has given for an index and a data file both held in
// memory: for each key, whether it was found and the record it read (its key
// already in cp1251). Such a dictionary cannot change while it is open, so a
// repeated key is answered from here, without a probe or a conversion.
// Emptied when the index is given a new key and whenever it would pass its
// bounds. A closed index hands its answers on to the next context together
// with its files' copies; they are taken back only for the same two files in
// the same state (see retained_files.h), for which they still hold.
struct ArticleCache {
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kSlots = 2 * kMaxEntries;  // a power of two
  static constexpr size_t kMaxBytes = 512 * 1024;

  struct Entry {
    bool used = false;
    uint8_t key_size = 0;
    int16_t result = 0;         // kWordFound or kWordNotFound
    uint32_t hash = 0;
    uint32_t key_offset = 0;    // of the key in `bytes`
    uint32_t record_offset = 0; // of the record in `bytes`
    uint32_t record_size = 0;   // 0 when not found
  };
  // Open addressing, at most half full: every walk meets an empty slot.
  std::vector<Entry> slots;    // kSlots once the first answer is kept
  std::vector<uint8_t> bytes;  // the keys and records, one after another
  size_t count = 0;

  // The entry for `key`, or null.
  const Entry* Find(std::string_view key) const;
  // Keeps an answer, first emptying the cache when it would pass a bound.
  void Add(std::string_view key, int result, const uint8_t* record, size_t size);
  void Clear();
};

// The state of one open hash index.
struct HashIndex {
  // The whole index copied into memory, or, when the copy could not be
  // made, the file stream the probe reads.
  FileContents copy;
  bool in_memory = false;
  StreamPtr<FileStream> file;   // the .NDH file when not copied, or kept for update
  Stream* data_file = nullptr;  // the dictionary's data file (not owned)
  // A copy of the data file when it could be made (look-ups then read no
  // file), and the offset of the record MatchArticleKey last read.
  FileContents data_copy;
  bool data_in_memory = false;
  // The data file was compared with its check file (DictionaryDataWhole),
  // or its copy was taken back from a closed context, which did.
  bool data_checked = false;
  uint32_t record_offset = 0;
  // The states of the files the copies were read from; a read-only index
  // hands its copies on to the next context when it closes.
  FileVersion index_version;
  FileVersion data_version;
  int32_t table_size = 0;       // slots
  int32_t buffer[kProbeBufferSlots] = {};
  // The buffer's slots are read straight from `copy` (from slot `first`)
  // rather than from `buffer`: set while probing an index held in memory.
  bool buffer_in_copy = false;
  uint16_t slots_in_buffer = 0;
  uint16_t position = 0;        // 1-based in the buffer
  int32_t start = 0;
  int32_t first = 0;            // the buffer's first slot
  int64_t visited = 0;          // slots delivered since StartSlot
  uint8_t direction = 0;
  bool for_update = false;
  bool modified = false;
  ArticleCache cache;
  // Names what the two files held when they were read: a number no other
  // reading had, or, for files taken back in the same state from a closed
  // context together with its answers, the number they had there. 0 while
  // the index is closed or not wholly in memory. What was learnt from a
  // dictionary's contents holds for as long as its number stays the same.
  uint64_t contents_serial = 0;
};

// Frees the answers that closed indexes kept and no index took back; called
// once the next context has opened its dictionaries.
void DropRetainedAnswers();

// One dictionary of the set: its data file and its index.
struct DictionaryFile {
  StreamPtr<FileStream> data;
  Text255 data_name;  // the file `data` was opened from
  HashIndex index;
};

// Opens the data file in `mode` (kFileModeReadDenyNone for a context's
// dictionaries). A grammar prefix opens the ".grd" file when it exists and
// the ".dic" file otherwise. Returns kOpenOk, kOpenNoMemory, kOpenFailed, or
// kOpenAccessDenied (operating-system error 5); on failure no file is open.
int OpenDictionaryFile(DictionaryFile& dictionary, const Text255& prefix, uint8_t direction,
                       uint16_t mode);
void CloseDictionaryFile(DictionaryFile& dictionary);

// Whether the data file of a dictionary whose index OpenHashIndex has just
// opened is as the data compiler wrote it: true when its check file
// (data_file_check.h) matches it or there is none (a user's dictionary has
// none), and for contents taken back from a closed context, which were
// checked when read. A damaged file's copy is dropped, never kept.
bool DictionaryDataWhole(DictionaryFile& dictionary);

// Opens the ".NDH" file and copies it into memory (the file is then closed);
// when the copy fails the index works on the file. An index whose check
// file (data_file_check.h) does not match it fails with kOpenFailed; one
// without a check file is taken as it is. The data file is copied
// too when it can be; otherwise records are read from it. A copy that a
// closed index kept of a file still in the same state is taken instead of
// reading the file (retained_files.h). Returns kOpenOk, kOpenNoMemory or
// kOpenFailed.
int OpenHashIndex(HashIndex& index, const Text255& prefix, uint8_t direction, Stream* data_file);
// Closes the index; the copies of an index opened by OpenHashIndex are kept
// for the next context.
void CloseHashIndex(HashIndex& index);

// Sets up a probe for `hash`. An empty table is allowed (the probe ends at
// once).
void StartSlot(HashIndex& index, uint16_t hash);
// The next slot of the probe; false once every slot has been visited.
bool ProbeSlots(HashIndex& index, int32_t& value);

// Whether the slot `value` names a record whose key equals `cp866_key`: the
// length in the top byte must match first; then the record's header and key
// are read into `buffer` (at least kArticleBufferSize bytes).
bool MatchArticleKey(HashIndex& index, int32_t value, const Text255& cp866_key, uint8_t* buffer);

// The slot value of the record whose key equals `key` (cp1251), or 0. On
// success `buffer` holds the record's header and key.
int32_t FindArticle(HashIndex& index, const Text255& key, uint8_t* buffer);

// Reads the rest of the record found by FindArticle into `buffer` and turns
// its key into cp1251. Returns the record's size (|L| + 2), or 0 when it is
// larger than the buffer, shorter than its header, or the read failed.
size_t ReadArticle(HashIndex& index, uint8_t* buffer);

// Results of FindWord.
constexpr int kWordFound = 0;
constexpr int kWordNotFound = 1;
constexpr int kWordReadFailure = 2;

// Looks `key` (cp1251) up: kWordFound with the record in `buffer` and its
// size in `record_size`, kWordNotFound, or kWordReadFailure. A dictionary
// held wholly in memory answers a key it has answered before from its
// ArticleCache, with the same result and the same record.
int FindWord(DictionaryFile& dictionary, const Text255& key, uint8_t* buffer,
             size_t& record_size);

// The update path of the new-word file.
// As OpenHashIndex, but the .NDH file is opened in kFileModeUpdateDenyWrite
// and kept for writing back.
int OpenHashIndexForUpdate(HashIndex& index, const Text255& prefix, uint8_t direction,
                           Stream* data_file);
// Writes `record` (a packed article with a cp1251 key) at the end of the
// data file, its key stored in cp866. Returns the offset, or -1 when the
// write failed or the offset would not fit 24 bits.
int32_t AppendArticle(Stream& data_file, const std::vector<uint8_t>& record);
// Enters `offset` for `key` (cp1251) into the first empty or deleted slot of
// its probe. False when the table has none (or no slot at all).
bool InsertArticle(HashIndex& index, const Text255& key, int32_t offset);
// Copies a modified in-memory index back over the .NDH file.
void WriteBackHashIndex(HashIndex& index);
void CloseHashIndexForUpdate(HashIndex& index);

}  // namespace vesk

#endif  // CORE_FRAME_DATA_DICTIONARY_FILE_H_
