/*
 * Carries out dictionary operations by exchanging global memory blocks with an out-of-process COM
 * server through `IDataObject`. Commands go out with `SetData` in the params format, entry data in
 * the data format; counts and search results come back with `GetData` in those same two formats.
 * Counting, updating and searching share one order: open the dictionary, work on it, close it.
 * Since the server works on whatever was opened last through this client, each path that opened a
 * dictionary also sends the close, and failures met in between are held back until then.
 */
#include "server/userdict/user_dictionary_server_client.h"

#include <cstring>
#include <exception>

#include "platform/class_table.h"
#include "platform/clipboard.h"
#include "platform/com_remote.h"
#include "platform/global_memory.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/userdict/dict_info_cache.h"
#include "server/userdict/dictionary_lock.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/localized_label.h"

namespace maravel {

namespace {

// Search keys are narrowed with this page whichever dictionary is searched; the length limit
// applies to the resulting bytes.
constexpr int32_t kSearchKeyCodePage = 1252;

// Windows gives the same number to every process registering the same format name, so client and
// server agree on the names alone.
const platform::CLIPFORMAT kParamsFormat = static_cast<platform::CLIPFORMAT>(
    platform::RegisterClipboardFormat(kDictionaryParamsFormatName));
const platform::CLIPFORMAT kDataFormat = static_cast<platform::CLIPFORMAT>(
    platform::RegisterClipboardFormat(kDictionaryDataFormatName));

constexpr LocalizedLabel kArgumentTooLong = {
    u"The dictionary path or search text is longer than the dictionary server "
    u"accepts (255 characters).",
    u"词典路径或搜索文本超出了词典服务器允许的长度（255 个字符）。",
    u"Het pad van het woordenboek of de zoektekst is langer dan de "
    u"woordenboekserver toestaat (255 tekens).",
    u"Le chemin du dictionnaire ou le texte recherché dépasse la longueur "
    u"admise par le serveur de dictionnaires (255 caractères).",
    u"Der Wörterbuchpfad oder Suchtext ist länger, als der Wörterbuchserver "
    u"zulässt (255 Zeichen).",
    u"Il percorso del dizionario o il testo da cercare supera la lunghezza "
    u"ammessa dal server dei dizionari (255 caratteri).",
    u"O caminho do dicionário ou o texto de pesquisa excede o comprimento "
    u"aceite pelo servidor de dicionários (255 caracteres).",
    u"La ruta del diccionario o el texto de búsqueda supera la longitud que "
    u"admite el servidor de diccionarios (255 caracteres).",
};

// The index -1 asks for the whole content, and global memory is the sole medium offered or
// accepted.
platform::FORMATETC FormatOf(platform::CLIPFORMAT format) {
  return platform::FORMATETC{format, nullptr, platform::kDvAspectContent, -1,
                             platform::kTymedHGlobal};
}

// Shifting fixes the byte order whatever the machine's own: 0x01020304 is stored as 04 03 02 01.
// The unsigned copy keeps the shifts well defined for negative values.
void WriteLe32(uint8_t* at, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Starts with the highest byte, so 04 03 02 01 gives 0x01020304 again and four FF bytes give -1.
// Counts read this way can be negative and need checking.
int32_t ReadLe32(const uint8_t* at) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
  return static_cast<int32_t>(bits);
}

// A block about to be sent: allocated, zero-filled and locked for writing;
// freed unless handed over.
class OutgoingBlock {
 public:
  explicit OutgoingBlock(size_t size) : handle_(platform::GlobalAlloc(kDictionaryBlockFlags, size)) {
    if (handle_ != nullptr) bytes_ = static_cast<uint8_t*>(platform::GlobalLock(handle_));
    if (bytes_ == nullptr) {
      // A constructor that throws gets no destructor call, so a block that was allocated but could
      // not be locked has to be freed here.
      if (handle_ != nullptr) platform::GlobalFree(handle_);
      throw HResultException(platform::kEOutOfMemory);
    }
  }
  ~OutgoingBlock() {
    if (handle_ == nullptr) return;
    if (bytes_ != nullptr) platform::GlobalUnlock(handle_);
    platform::GlobalFree(handle_);
  }
  OutgoingBlock(const OutgoingBlock&) = delete;
  OutgoingBlock& operator=(const OutgoingBlock&) = delete;

  uint8_t* bytes() { return bytes_; }

  // Gives the block to `server` in `format`; the server owns it from then
  // on, whatever it answers.
  platform::HRESULT HandTo(platform::IDataObject* server, platform::CLIPFORMAT format) {
    platform::GlobalUnlock(handle_);
    bytes_ = nullptr;
    platform::FORMATETC format_etc = FormatOf(format);
    platform::STGMEDIUM medium{platform::kTymedHGlobal, handle_, nullptr};
    // Cleared before the call, so the destructor leaves the block alone and it cannot be freed
    // twice, even when `SetData` fails.
    handle_ = nullptr;
    return server->SetData(&format_etc, &medium, 1);
  }

 private:
  platform::HGLOBAL handle_;
  uint8_t* bytes_ = nullptr;
};

// A reply of the server, locked for reading and given back when done.
class IncomingBlock {
 public:
  // Asks `server` for a block in `format`; hr() tells whether it came.
  IncomingBlock(platform::IDataObject* server, platform::CLIPFORMAT format) {
    platform::FORMATETC format_etc = FormatOf(format);
    hr_ = server->GetData(&format_etc, &medium_);
    if (hr_ < 0) {
      // Puts the medium back to empty, so the destructor does not release whatever a failed call
      // may have left in it.
      medium_ = platform::STGMEDIUM{platform::kTymedNull, nullptr, nullptr};
      return;
    }
    // A reply in another medium counts as unreadable: `bytes()` stays null although `hr()` reports
    // success, so callers must test both. The destructor still releases it.
    if (medium_.tymed == platform::kTymedHGlobal && medium_.hglobal != nullptr) {
      bytes_ = static_cast<const uint8_t*>(platform::GlobalLock(medium_.hglobal));
      // `GlobalSize` may round up, so the size is good for checking that enough bytes came, not
      // for an exact match.
      if (bytes_ != nullptr) size_ = platform::GlobalSize(medium_.hglobal);
    }
  }
  ~IncomingBlock() {
    if (bytes_ != nullptr) platform::GlobalUnlock(medium_.hglobal);
    platform::ReleaseStgMedium(&medium_);
  }
  IncomingBlock(const IncomingBlock&) = delete;
  IncomingBlock& operator=(const IncomingBlock&) = delete;

  platform::HRESULT hr() const { return hr_; }
  // Null when no readable block came with the reply.
  const uint8_t* bytes() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  platform::HRESULT hr_ = platform::kEFail;
  platform::STGMEDIUM medium_{platform::kTymedNull, nullptr, nullptr};
  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

// The server reads the argument up to its first zero byte: a longer text
// or an inner zero would make it act on another name than the one given.
void CheckArgument(const std::string& argument) {
  // Measures bytes of the narrow text; one of exactly `kMaxCommandArgument` bytes still passes.
  if (argument.size() > kMaxCommandArgument || argument.find('\0') != std::string::npos) {
    ThrowLocalizedMessage(kArgumentTooLong);
  }
}

// Sends the close of an open dictionary after a failure that is reported
// instead; a failing close adds nothing to that report.
void CloseQuietly(UserDictionaryServerClient& client, const std::string& path) {
  try {
    client.SendCommand(kCloseDictionaryCommand, path);
  } catch (...) {
  }
}

}  // namespace

platform::CLIPFORMAT DictionaryParamsFormat() { return kParamsFormat; }
platform::CLIPFORMAT DictionaryDataFormat() { return kDataFormat; }

// The call limit allows two lock waits plus two seconds: a wait of 1000 ms would give 4000 ms.
// Throws when the server cannot be created, so a finished client always holds a server.
UserDictionaryServerClient::UserDictionaryServerClient() {
  // The server's longest call waits for the folder's lock, then answers.
  const platform::ScopedActivationCallTimeout bound(
      static_cast<platform::DWORD>(2 * DictionaryLockWaitMs() + 2000));
  void* object = nullptr;
  const platform::HRESULT hr =
      platform::CoCreateInstance(kDictionaryServerClsid, nullptr, platform::kClsCtxLocalServer,
                                 platform::IDataObject::kIid, &object);
  ThrowIfFailed(hr);
  // Success without an object is turned into a failure, since the other methods use `server_`
  // without testing it.
  if (object == nullptr) throw HResultException(platform::kEPointer);
  server_ = static_cast<platform::IDataObject*>(object);
}

UserDictionaryServerClient::~UserDictionaryServerClient() {
  if (server_ != nullptr) server_->Release();
}

void UserDictionaryServerClient::SendCommand(int32_t command, const std::string& argument) {
  // Must come before the copy below, which relies on the argument fitting into the fixed-size
  // block.
  CheckArgument(argument);
  OutgoingBlock block(kCommandBlockSize);
  WriteLe32(block.bytes(), command);
  // No terminating zero is copied, because the block comes zero-filled.
  std::memcpy(block.bytes() + kCommandArgumentOffset, argument.data(), argument.size());
  ThrowIfFailed(block.HandTo(server_, kParamsFormat));
}

// Without creation support this does nothing and reports no failure; the path is not checked
// either, so a caller that wants it checked must do so itself.
void UserDictionaryServerClient::CreateDictionary(const std::string& path,
                                                  bool creation_supported) {
  if (creation_supported) SendCommand(kCreateDictionaryCommand, path);
}

void UserDictionaryServerClient::DeleteDictionary(const std::string& path,
                                                  bool creation_supported) {
  if (creation_supported) SendCommand(kDeleteDictionaryCommand, path);
}

// Never throws: any failure gives -1, which callers can tell from the 0 of an empty dictionary. A
// failed close also discards a count already read.
int32_t UserDictionaryServerClient::GetEntryCount(const std::string& path) {
  try {
    SendCommand(kOpenDictionaryCommand, path);
  } catch (...) {
    return -1;
  }
  const int32_t count = OpenCount();
  try {
    SendCommand(kCloseDictionaryCommand, path);
  } catch (...) {
    return -1;
  }
  return count;
}

// Asks about the dictionary that is open at the moment, so it belongs between the open and close
// commands. It turns each failure into -1 instead of throwing, which lets `GetEntryCount` go
// straight on to the close.
int32_t UserDictionaryServerClient::OpenCount() {
  int32_t count = -1;
  try {
    IncomingBlock reply(server_, kParamsFormat);
    // The size is checked before reading, so a short reply gives -1 instead of a read past its
    // end.
    if (reply.hr() >= 0 && reply.bytes() != nullptr &&
        reply.size() >= kCountReplyOffset + 4) {
      count = ReadLe32(reply.bytes() + kCountReplyOffset);
      // No dictionary holds fewer than no entries.
      if (count < 0) count = -1;
    }
  } catch (...) {
    count = -1;
  }
  return count;
}

void UserDictionaryServerClient::ReplaceEntry(const std::string& path,
                                              const std::u16string& old_entry,
                                              const std::u16string& new_entry) {
  // Blocks 0 and 1 describe the entry to remove, 2 and 3 the one to add; an empty text leaves its
  // pair as constructed. Both entries are encoded before the open, so a refused entry throws with
  // the server untouched.
  EntryBlock blocks[kEntryDataBlockCount];
  if (!old_entry.empty()) {
    EntryRecord record;
    record.FromEntryText(old_entry);
    record.Encode(blocks[0], blocks[1]);
  }
  if (!new_entry.empty()) {
    EntryRecord record;
    record.FromEntryText(new_entry);
    record.Encode(blocks[2], blocks[3]);
  }

  SendCommand(kOpenDictionaryCommand, path);
  // Dropped before the write, so a failure further on cannot leave an outdated count behind. When
  // the open itself fails, the remembered count stays.
  ForgetCachedEntryCount(path);
  std::exception_ptr write_failure;
  try {
    OutgoingBlock data(kEntryDataBlockSize);
    WriteLe32(data.bytes() + kEntryDataCountOffset, kEntryDataBlockCount);
    for (int i = 0; i < kEntryDataBlockCount; ++i) {
      // The blocks lie back to back after the count: the new entry's first one, number 2, starts
      // two block sizes past `kEntryDataBlocksOffset`.
      std::memcpy(data.bytes() + kEntryDataBlocksOffset + i * kEntryBlockSize,
                  blocks[i].data(), kEntryBlockSize);
    }
    ThrowIfFailed(data.HandTo(server_, kDataFormat));
    try {
      SetCachedEntryCount(path, OpenCount());
    } catch (...) {
      // The entry is written; a count that cannot be kept is counted
      // afresh by the next listing and is no reason to report the write
      // as failed.
    }
  } catch (...) {
    // Kept rather than thrown, so that the dictionary is closed first. If the close fails as well,
    // its failure is the one reported.
    write_failure = std::current_exception();
  }
  SendCommand(kCloseDictionaryCommand, path);
  if (write_failure) std::rethrow_exception(write_failure);
}

void UserDictionaryServerClient::Search(const std::string& path, const std::u16string& key,
                                        const SearchRecordStep& step) {
  const std::string narrow_key = WideToNarrow(key, kSearchKeyCodePage);
  // Checked before the open, so an unusable key throws without leaving a dictionary open.
  CheckArgument(narrow_key);
  CheckArgument(path);
  SendCommand(kOpenDictionaryCommand, path);
  try {
    SendCommand(kSearchDictionaryCommand, narrow_key);
  } catch (...) {
    // The close failure is swallowed inside the call, so the `throw` after it still passes on the
    // search command's own failure.
    CloseQuietly(*this, path);
    throw;
  }

  // Failures in the loop are noted here instead of thrown, so that the close below is always
  // reached.
  platform::HRESULT server_failure = platform::kSOk;
  bool ended = false;
  int empty_in_a_row = 0;
  // The cap on rounds ends the search even when the server never marks a chunk as the last.
  for (int round = 0; round < kMaxSearchChunks && !ended; ++round) {
    IncomingBlock chunk(server_, kDataFormat);
    if (chunk.hr() < 0) {
      server_failure = chunk.hr();
      break;
    }
    if (chunk.bytes() == nullptr || chunk.size() < kSearchChunkRecordsOffset) {
      server_failure = platform::kEUnexpected;
      break;
    }
    const int32_t count = ReadLe32(chunk.bytes() + kSearchChunkCountOffset);
    // Whole records that fit in the reply. With space for two and a half records `room` is 2, so a
    // claimed count of 3 is refused before anything past the block is read.
    const size_t room = (chunk.size() - kSearchChunkRecordsOffset) / kSearchRecordSize;
    if (count < 0 || static_cast<size_t>(count) > room) {
      server_failure = platform::kEUnexpected;
      break;
    }
    const uint32_t flags = static_cast<uint32_t>(ReadLe32(chunk.bytes()));
    bool refused = false;
    for (int32_t r = 0; r < count && !refused; ++r) {
      const uint8_t* record = chunk.bytes() + kSearchChunkRecordsOffset + r * kSearchRecordSize;
      try {
        // A record is two entry blocks, one directly after the other. Both are built from the
        // chunk's memory, which is given back at the end of this round.
        step(EntryBlock::FromBytes(record), EntryBlock::FromBytes(record + kEntryBlockSize));
      } catch (...) {
        // The taker refuses further records (the host's callback failed):
        // this search ends here as far as the host is concerned.
        refused = true;
      }
    }
    if (refused) {
      // Returns normally, so a refusing taker is not reported as a failed search; only a failing
      // close would throw here.
      SendCommand(kCloseDictionaryCommand, path);
      return;
    }
    // Looked at after the records are passed on, because the last chunk may carry records too.
    ended = (flags & kLastSearchChunk) != 0;
    // Counts only consecutive empty chunks; one with records starts the run again at 0. A server
    // that keeps answering with nothing is thus given up long before it could go on without end.
    empty_in_a_row = count == 0 ? empty_in_a_row + 1 : 0;
    if (!ended && empty_in_a_row >= kMaxEmptySearchChunks) break;
  }
  // Reaching either limit without the last-chunk mark counts as a failure, so a cut-off result is
  // not taken for a complete one. Records already passed to `step` stay delivered.
  if (!ended && server_failure == platform::kSOk) server_failure = platform::kEUnexpected;

  SendCommand(kCloseDictionaryCommand, path);
  if (server_failure != platform::kSOk) throw HResultException(server_failure);
}

}  // namespace maravel
