// The engine's side of the link with the outside dictionary server, the
// program that keeps the dictionary files (registered as the class "Vesk
// Dictionary"). The engine never reads or writes a dictionary file itself:
// it creates the server, takes its IDataObject interface and exchanges
// global-memory blocks with it in two private clipboard formats:
//
//   "KBVESKDIC Params"  command blocks to the server; the count reply back
//   "KBVESKDIC Data"    entry writes to the server; search chunks back
//
// Command block (272 bytes): command at 0 (32-bit), zeros up to 16, then the
// argument as 8-bit text ending in a zero byte (at most 255 bytes). Commands:
// 1 open a dictionary file, 2 close it, 3 search the open dictionary for a
// key, 5 create a dictionary file, 6 delete one. Every count, entry write and
// search is bracketed by an open and a close of the same path.
//
// Count reply: the 32-bit count at offset 8. Entry write (1500 bytes): 4 at
// offset 8, then the old entry's source and translation EntryBlocks and the
// new entry's two (a pair not given stays zero). Search chunk: flags at 0
// (bit 0 on the last chunk), the record count n at 8, then n records of a
// source and a translation EntryBlock.
//
// A client lives for one engine operation and is used on the thread that
// built it, under the engine lock; it has no lock of its own. Failures are
// members of the KembritException family.
#ifndef SERVER_USERDICT_USER_DICTIONARY_SERVER_CLIENT_H_
#define SERVER_USERDICT_USER_DICTIONARY_SERVER_CLIENT_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/com_base.h"
#include "platform/data_object.h"
#include "server/userdict/entry_block.h"

namespace maravel {

inline constexpr char kDictionaryParamsFormatName[] = "KBVESKDIC Params";
inline constexpr char kDictionaryDataFormatName[] = "KBVESKDIC Data";

// The dictionary server's class.
inline constexpr platform::CLSID kDictionaryServerClsid =
    platform::MakeGuid("{9D3B6F58-1C4E-4A72-B8E5-0F2A7D9C4E61}");

// The numbers of the two formats, registered by name before the main
// function runs.
platform::CLIPFORMAT DictionaryParamsFormat();
platform::CLIPFORMAT DictionaryDataFormat();

// Commands.
constexpr int32_t kOpenDictionaryCommand = 1;
constexpr int32_t kCloseDictionaryCommand = 2;
constexpr int32_t kSearchDictionaryCommand = 3;
constexpr int32_t kCreateDictionaryCommand = 5;
constexpr int32_t kDeleteDictionaryCommand = 6;

// Block layouts.
constexpr size_t kCommandBlockSize = 272;
constexpr size_t kCommandArgumentOffset = 16;
constexpr size_t kMaxCommandArgument = 255;
constexpr size_t kCountReplyOffset = 8;
constexpr size_t kEntryDataBlockSize = 1500;
constexpr size_t kEntryDataCountOffset = 8;
constexpr size_t kEntryDataBlocksOffset = 12;
constexpr int32_t kEntryDataBlockCount = 4;
constexpr size_t kSearchChunkCountOffset = 8;
constexpr size_t kSearchChunkRecordsOffset = 12;
constexpr size_t kSearchRecordSize = 2 * kEntryBlockSize;
constexpr uint32_t kLastSearchChunk = 1;

// A search takes at most this many chunks from the server, and at most
// kMaxEmptySearchChunks in a row that carry no record; a server that has not
// marked a chunk as the last by then has failed the search.
constexpr int kMaxSearchChunks = 1 << 20;
constexpr int kMaxEmptySearchChunks = 256;

// Global blocks the engine sends: shared and zero-filled.
constexpr uint32_t kDictionaryBlockFlags = 0x2040;

// Takes one record of a search: its source and translation blocks. Throwing
// refuses the rest of that search's records (see Search).
using SearchRecordStep =
    std::function<void(const EntryBlock& source, const EntryBlock& translation)>;

class UserDictionaryServerClient {
 public:
  // Creates the dictionary server as a local server and holds its
  // IDataObject. Its calls are given up after a silence of twice the
  // dictionary lock's wait and a little more (a server that was stopped
  // costs no more). Throws HResultException with the creation's HRESULT.
  UserDictionaryServerClient();
  // Releases the interface.
  ~UserDictionaryServerClient();
  UserDictionaryServerClient(const UserDictionaryServerClient&) = delete;
  UserDictionaryServerClient& operator=(const UserDictionaryServerClient&) = delete;

  // Hands one command block to the server (which owns it from then on).
  // Throws StringException, sending nothing, when `argument` is longer than
  // 255 bytes or holds a zero byte; HResultException with E_OUTOFMEMORY when
  // the block cannot be had, and with the server's HRESULT when it refuses
  // the command.
  void SendCommand(int32_t command, const std::string& argument);

  // Command 5 / 6 for `path` when `creation_supported` (the host lets users
  // create user dictionaries); otherwise nothing is sent. Throws as
  // SendCommand.
  void CreateDictionary(const std::string& path, bool creation_supported);
  void DeleteDictionary(const std::string& path, bool creation_supported);

  // The number of entries of the dictionary file `path`, or -1 when it
  // cannot be had (the open, the reply or the close failed, or the reply is
  // damaged). Never throws.
  int32_t GetEntryCount(const std::string& path);

  // Removes `old_entry` and adds `new_entry` (entry texts; either may be
  // empty) in one write to the dictionary file `path`. The remembered count
  // of `path` is forgotten before the write and, after a successful one,
  // set to the count the server gives: a write that fails, or whose answer
  // is lost with a server that ended after making it, leaves no count, and
  // the next listing counts the dictionary afresh. Throws StringException,
  // sending nothing, when an entry cannot be stored whole; and the failure
  // of the open, of the write or of the close otherwise (the close is sent
  // whenever the open succeeded). A failure to keep the count is not
  // reported.
  void ReplaceEntry(const std::string& path, const std::u16string& old_entry,
                    const std::u16string& new_entry);

  // Searches the dictionary file `path` for `key` (sent in code page 1252)
  // and hands every record the server returns to `step`, chunk by chunk,
  // until the chunk marked last. When `step` throws, no further record of
  // this search is taken and the search ends without an error. Throws
  // StringException, sending nothing, when the key or the path does not fit
  // the command block (see SendCommand); otherwise the
  // failure of the open or of the search command (after closing the open
  // dictionary), of the close, and, after the close, HResultException when
  // the server fails to deliver a chunk, sends a chunk whose records do not
  // fit its block, or does not mark a chunk as the last within the bounds above.
  void Search(const std::string& path, const std::u16string& key,
              const SearchRecordStep& step);

 private:
  // The count the server gives for the open dictionary, or -1.
  int32_t OpenCount();

  platform::IDataObject* server_ = nullptr;
};

}  // namespace maravel

#endif  // SERVER_USERDICT_USER_DICTIONARY_SERVER_CLIENT_H_
