// The dictionary server: the object of the class "Vesk Dictionary", which
// answers the engine's block protocol in "KBVESKDIC Params" and
// "KBVESKDIC Data". The program `harnock` serves it to the engine server's
// process (harnock_main.cpp); tests may also register it in their own
// process (DictionaryServerRegistration).
//
// It keeps its entries in real dictionary files, the ones the core reads:
// "<name>_er.dic" with its hash index "<name>_er.NDH", written by the
// project's data compiler. Each entry is a homonym section of the article
// of its first source word: the further source words are the section's
// group, the translation words its translation, and the translation block's
// codes the first translation word's attributes (c0 to c5) and paradigm
// codes (pattern code 0 as code 1 and pattern code 1 as code 2; a plural-only
// noun, gender '2', carries its one pattern as code 2). Reading a file dumps
// it back to that source form, so the general dictionary can be counted and
// searched as well.
//
// Behaviour the engine relies on: open (1) and close (2) bracket every
// count, write and search; the count reply holds the count at offset 8; a
// search (3) matches every entry whose source begins with the key (ASCII
// case ignored) and answers in chunks with bit 0 on the last; an entry write
// removes the old entry (which must be there) and adds the new one, and
// fails, changing nothing, when the files could not hold the result; create
// (5) writes an empty dictionary unless one exists, delete (6) removes both
// files. A block handed over with SetData belongs to the server.
//
// Tests observe and disturb it through DictionaryServer::State().
#ifndef TOOLS_DICTIONARY_SERVER_DICTIONARY_SERVER_H_
#define TOOLS_DICTIONARY_SERVER_DICTIONARY_SERVER_H_

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base.h"
#include "platform/com_object.h"
#include "platform/data_object.h"
#include "server/userdict/entry_block.h"

namespace maravel {

// One entry as the server keeps it.
struct DictionaryServerEntry {
  EntryBlock source;
  EntryBlock translation;
};

class DictionaryServer : public platform::ComObjectRoot<platform::IDataObject> {
 public:
  // What every instance shares: the log of what reached the server and the
  // switches that make it misbehave. Reset() restores a well-behaved server.
  struct Shared {
    int instances_created = 0;
    // Every command received, with its argument, in order.
    std::vector<std::pair<int32_t, std::string>> commands;
    int entry_writes = 0;
    // Records per search chunk.
    size_t records_per_chunk = 2;
    // Paths whose open is refused.
    std::set<std::string> refused_opens;
    // Commands refused whatever their argument.
    std::set<int32_t> refused_commands;
    // The count reply is refused.
    bool refuse_count = false;
    // Entry writes are refused.
    bool refuse_writes = false;
    // Search chunks after this many delivered ones are refused (-1: never).
    int chunks_before_failure = -1;
    // No chunk is ever marked as the last; chunks go on, empty, for ever.
    bool never_end_search = false;
    // Added to the record count written in each chunk.
    int32_t overstated_records = 0;

    void Reset() { *this = Shared(); }
    // The commands received with this number, arguments only.
    std::vector<std::string> ArgumentsOf(int32_t command) const;
  };
  static Shared& State();

  // The entries of the dictionary file `path` (a Windows-style path), as the
  // server reads them. Throws std::runtime_error when the file cannot be read.
  static std::vector<DictionaryServerEntry> ReadEntries(const std::string& path);

  // Writes `entries` as the dictionary file `path` and its index. Throws
  // std::runtime_error (the compiler's message) when they cannot be stored.
  static void WriteEntries(const std::string& path, const std::vector<DictionaryServerEntry>& entries);

  DictionaryServer();

  platform::HRESULT GetData(platform::FORMATETC* format, platform::STGMEDIUM* medium) override;
  platform::HRESULT SetData(platform::FORMATETC* format, platform::STGMEDIUM* medium,
                            platform::BOOL release) override;

 protected:
  ~DictionaryServer() override = default;

 private:
  platform::HRESULT RunCommand(int32_t command, const std::string& argument);
  platform::HRESULT WriteEntry(const uint8_t* bytes, size_t size);
  // Removes the entry blocks[0..1] (when not zero) from *entries and adds
  // blocks[2..3] (when not zero); false when the entry to remove is missing.
  static bool ApplyChange(const EntryBlock (&blocks)[4], std::vector<DictionaryServerEntry>* entries);
  platform::HRESULT AnswerCount(platform::STGMEDIUM* medium);
  platform::HRESULT AnswerChunk(platform::STGMEDIUM* medium);

  bool open_ = false;
  std::string open_path_;
  std::vector<DictionaryServerEntry> entries_;
  bool searching_ = false;
  std::vector<DictionaryServerEntry> found_;
  size_t next_found_ = 0;
  int chunks_delivered_ = 0;
};

// Registers the server as "Vesk Dictionary" in the class table for the
// registration's life. REQUIRES a thread that is usable for COM.
class DictionaryServerRegistration {
 public:
  DictionaryServerRegistration();
  ~DictionaryServerRegistration();
  DictionaryServerRegistration(const DictionaryServerRegistration&) = delete;
  DictionaryServerRegistration& operator=(const DictionaryServerRegistration&) =
      delete;

  bool registered() const { return cookie_ != 0; }

 private:
  platform::IUnknown* factory_ = nullptr;
  platform::DWORD cookie_ = 0;
};

}  // namespace maravel

#endif  // TOOLS_DICTIONARY_SERVER_DICTIONARY_SERVER_H_
