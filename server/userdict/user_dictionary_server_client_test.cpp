/*
 * Checks the dictionary server client from the outside: what it sends, in which order, and what it
 * returns or throws. Most tests fill a dictionary through the client itself, clear the test
 * server's record, set its fault switches if needed, and compare the commands it then received
 * with the expected list. That record and those switches sit in one shared state, Server::State(),
 * so a Reset separates the steps of a test. Where raw bytes matter, the environment's server is
 * unregistered first and a small data object takes over its class, passing blocks to or from the
 * test through variables at namespace scope.
 */
#include "server/userdict/user_dictionary_server_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/class_table.h"
#include "platform/global_memory.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/userdict/dict_info_cache.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

using Server = DictionaryServer;

const std::string kLegal = "C:\\Eng\\User Dictionaries\\Legal_er.dic";

// The three sources are chosen for the searches: all begin with "la", but only "lamp" and "lamp
// post" begin with "lamp".
const std::u16string kLampEntry = EntryText({
    {EntryField::kSource, u"lamp"},
    {EntryField::kTranslation, u"ламп"},
    {EntryField::kPos, u"Noun"},
    {EntryField::kGender, u"Feminine"},
    {EntryField::kInflectionPattern, u"лампа"},
    {EntryField::kSpecialInflections, u"лампы"},
});
const std::u16string kLampPostEntry = EntryText({
    {EntryField::kSource, u"lamp post"},
    {EntryField::kTranslation, u"фонарный столб"},
    {EntryField::kPos, u"Noun"},
    {EntryField::kGender, u"Masculine"},
});
const std::u16string kLanternEntry = EntryText({
    {EntryField::kSource, u"lantern"},
    {EntryField::kTranslation, u"фонар"},
    {EntryField::kPos, u"Noun"},
    {EntryField::kGender, u"Masculine"},
});

class ClientTest : public ::testing::Test {
 protected:
  // A user dictionary holding `entries`, written through the server.
  void MakeDictionary(const std::string& path, const std::vector<std::u16string>& entries) {
    // The empty dictionary has to exist first, since each ReplaceEntry below opens the file before
    // it writes. A write that fails throws and so ends the test here.
    Server::WriteEntries(path, {});
    UserDictionaryServerClient client;
    for (const std::u16string& entry : entries) client.ReplaceEntry(path, u"", entry);
    // Forgets the opens and closes made while filling, so that CommandNumbers shows only what the
    // test itself causes. The stored entries survive a Reset; the fault switches do not.
    // ReplaceEntry also leaves a remembered count for the path, which is why tests that depend on
    // that count set it themselves.
    Server::State().Reset();
  }

  // The joined sources of the records a search of `key` passes on.
  std::vector<std::string> SearchSources(const std::string& path, const std::u16string& key) {
    // Each call uses a client of its own, so a failed search leaves nothing behind in a client the
    // test goes on using. Exceptions from Search pass through, and the sources gathered until then
    // are lost.
    std::vector<std::string> sources;
    UserDictionaryServerClient client;
    client.Search(path, key, [&](const EntryBlock& source, const EntryBlock&) {
      sources.push_back(WideToNarrow(JoinBlockWords(source, 1252), 1252));
    });
    return sources;
  }

  // The numbers in the order received, refused commands included. Entry writes, count requests and
  // chunk requests are not commands and do not show up: a count reads as 1, 2 and a search as 1,
  // 3, 2.
  static std::vector<int32_t> CommandNumbers() {
    std::vector<int32_t> numbers;
    for (const auto& [number, argument] : Server::State().commands) numbers.push_back(number);
    return numbers;
  }

  // Built anew for each test. Tests that never call MakeDictionary rely on it to start with no
  // command recorded.
  DictionaryEnvironment environment_;
};

TEST_F(ClientTest, CountsEntriesBetweenOpenAndClose) {
  MakeDictionary(kLegal, {kLampEntry, kLanternEntry});
  UserDictionaryServerClient client;
  EXPECT_EQ(client.GetEntryCount(kLegal), 2);
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Server::State().ArgumentsOf(1), std::vector<std::string>{kLegal});
  EXPECT_EQ(Server::State().ArgumentsOf(2), std::vector<std::string>{kLegal});
}

TEST_F(ClientTest, EmptyDictionaryCountsZero) {
  MakeDictionary(kLegal, {});
  UserDictionaryServerClient client;
  EXPECT_EQ(client.GetEntryCount(kLegal), 0);
}

// The command lists tell the cases apart, as the result is -1 each time. A refused open leaves
// nothing to close, so only 1 is sent; a refused reply must still be followed by the close; and a
// refused close spoils a count that had already arrived.
TEST_F(ClientTest, FailedCountsGiveMinusOne) {
  MakeDictionary(kLegal, {kLampEntry});
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. They can still name
    // kLegal because it lives at namespace scope.
    void (*disturb)(Server::Shared&);
    std::vector<int32_t> commands;
  } const kCases[] = {
      {"open refused", [](Server::Shared& s) { s.refused_opens.insert(kLegal); }, {1}},
      {"reply refused", [](Server::Shared& s) { s.refuse_count = true; }, {1, 2}},
      {"close refused", [](Server::Shared& s) { s.refused_commands.insert(2); }, {1, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Without this the refusal set by the previous case would stay in force, and its commands
    // would be counted with this one's.
    Server::State().Reset();
    c.disturb(Server::State());
    UserDictionaryServerClient client;
    EXPECT_EQ(client.GetEntryCount(kLegal), -1);
    EXPECT_EQ(CommandNumbers(), c.commands);
  }
}

// A data object of class T registered as the dictionary server for the
// helper's lifetime, in place of the real one.
template <typename T>
class StandInServer {
 public:
  StandInServer() : factory_(new platform::ClassFactory<T>) {
    // The helper's own reference, given back in the destructor after the registration has been
    // revoked.
    factory_->AddRef();
    // Multiple use lets one registration serve several creations, which the table tests need: they
    // build a new client for each case.
    registered_ = platform::CoRegisterClassObject(kDictionaryServerClsid, factory_,
                                                  platform::kClsCtxLocalServer,
                                                  platform::kRegClsMultipleUse, &cookie_);
  }
  ~StandInServer() {
    // The cookie means something only after a successful registration, so a failed one is not
    // revoked.
    if (registered_ == platform::kSOk) platform::CoRevokeClassObject(cookie_);
    factory_->Release();
  }
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;
  // The constructor cannot report a failure by itself. Tests assert on this before they build a
  // client.
  platform::HRESULT registered() const { return registered_; }

 private:
  platform::ClassFactory<T>* factory_;
  platform::DWORD cookie_ = 0;
  platform::HRESULT registered_ = platform::kEFail;
};

// A data object that keeps the last block it is given.
struct RecordedBlock {
  std::vector<uint8_t> bytes;
  platform::FORMATETC format{};
  platform::BOOL release = 0;
};
// Kept at namespace scope because the class factory creates the data object and the test never
// holds a pointer to it. The contents outlive the client and stay until overwritten, so a test
// that counts blocks must clear recorded_blocks first.
RecordedBlock recorded_block;
// Every block, in the order given.
std::vector<RecordedBlock> recorded_blocks;

class RecordingDataObject : public platform::ComObjectRoot<platform::IDataObject> {
 public:
  // No count can be had from this object. ReplaceEntry asks for one after its write and must still
  // return normally, since a failure to keep the count is not reported.
  platform::HRESULT GetData(platform::FORMATETC*, platform::STGMEDIUM*) override {
    return platform::kEFail;
  }
  platform::HRESULT SetData(platform::FORMATETC* format, platform::STGMEDIUM* medium,
                            platform::BOOL release) override {
    recorded_block.format = *format;
    recorded_block.release = release;
    // The bytes are copied before the release below: with `release` set the block belongs to this
    // object, and freeing it first would leave nothing to read.
    const auto* bytes = static_cast<const uint8_t*>(platform::GlobalLock(medium->hglobal));
    recorded_block.bytes.assign(bytes, bytes + platform::GlobalSize(medium->hglobal));
    platform::GlobalUnlock(medium->hglobal);
    if (release) platform::ReleaseStgMedium(medium);
    recorded_blocks.push_back(recorded_block);
    return platform::kSOk;
  }
};

TEST_F(ClientTest, CommandBlockLayout) {
  // Must come before the helper registers, so that creating the class leads to the recording
  // object and not to the environment's server.
  environment_.UnregisterServer();
  StandInServer<RecordingDataObject> server;
  ASSERT_EQ(server.registered(), platform::kSOk);
  {
    UserDictionaryServerClient client;
    client.SendCommand(5, "C:\\x_er.dic");
  }

  // Comparing the whole vector checks the size and the zeros as well. The command is a
  // little-endian 32-bit number, so 5 shows as 5, 0, 0, 0; the argument starts at 16, and the zero
  // fill supplies its ending byte.
  std::vector<uint8_t> expected(272, 0);
  expected[0] = 5;
  const std::string path = "C:\\x_er.dic";
  std::copy(path.begin(), path.end(), expected.begin() + 16);
  EXPECT_EQ(recorded_block.bytes, expected);
  EXPECT_EQ(recorded_block.format.format, DictionaryParamsFormat());
  EXPECT_EQ(recorded_block.format.target_device, nullptr);
  // In the terms of FORMATETC, aspect 1 is the content, index -1 is the whole of the data and
  // medium 1 is global memory.
  EXPECT_EQ(recorded_block.format.aspect, 1u);
  EXPECT_EQ(recorded_block.format.index, -1);
  EXPECT_EQ(recorded_block.format.tymed, 1u);
  // A nonzero release flag hands the block to the server, which then has to free it.
  EXPECT_NE(recorded_block.release, 0);
}

TEST_F(ClientTest, EntryDataBlockLayout) {
  environment_.UnregisterServer();
  StandInServer<RecordingDataObject> server;
  ASSERT_EQ(server.registered(), platform::kSOk);
  // Source block first, then translation, as they lie in an entry write. The expected bytes come
  // from EntryRecord, so the cases check where each block goes, not how an entry is encoded within
  // it.
  auto encoded = [](const std::u16string& text) {
    EntryRecord record;
    record.FromEntryText(text);
    EntryBlock source, translation;
    record.Encode(source, translation);
    std::vector<uint8_t> bytes(2 * kEntryBlockSize);
    std::copy_n(source.data(), kEntryBlockSize, bytes.begin());
    std::copy_n(translation.data(), kEntryBlockSize, bytes.begin() + kEntryBlockSize);
    return bytes;
  };
  // An entry that is not given must leave its place zeroed, not move the other pair: an addition
  // still has the new pair in the third and fourth blocks.
  const std::vector<uint8_t> none(2 * kEntryBlockSize, 0);
  const struct {
    const char* name;
    std::u16string old_entry;
    std::u16string new_entry;
    std::vector<uint8_t> old_pair;
    std::vector<uint8_t> new_pair;
  } kCases[] = {
      {"replacement", kLampEntry, kLanternEntry, encoded(kLampEntry), encoded(kLanternEntry)},
      {"addition", u"", kLanternEntry, none, encoded(kLanternEntry)},
      {"removal", kLampEntry, u"", encoded(kLampEntry), none},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The vector keeps growing across clients, so without this the second case would find six
    // blocks instead of three.
    recorded_blocks.clear();
    {
      UserDictionaryServerClient client;
      client.ReplaceEntry(kLegal, c.old_entry, c.new_entry);
    }
    // Open, the entry write, close.
    ASSERT_EQ(recorded_blocks.size(), 3u);
    EXPECT_EQ(recorded_blocks[0].bytes[0], kOpenDictionaryCommand);
    EXPECT_EQ(recorded_blocks[2].bytes[0], kCloseDictionaryCommand);
    const RecordedBlock& write = recorded_blocks[1];
    EXPECT_EQ(write.format.format, DictionaryDataFormat());
    EXPECT_EQ(write.format.tymed, 1u);
    EXPECT_NE(write.release, 0);
    // Eight zero bytes, then the block count 4 at offset 8, then the old pair and the new pair
    // from offset 12. With 372 bytes to a block that makes 12 + 4 * 372 = 1500.
    std::vector<uint8_t> expected(8, 0);
    expected.insert(expected.end(), {4, 0, 0, 0});
    expected.insert(expected.end(), c.old_pair.begin(), c.old_pair.end());
    expected.insert(expected.end(), c.new_pair.begin(), c.new_pair.end());
    ASSERT_EQ(expected.size(), 1500u);
    EXPECT_EQ(write.bytes, expected);
  }
}

// A server that accepts every command and answers a count with the block
// it is told to.
std::vector<uint8_t> count_reply;

class ScriptedCountServer : public platform::ComObjectRoot<platform::IDataObject> {
 public:
  // Answers whatever format is asked for. The null last member of the medium means that whoever
  // receives the block frees it.
  platform::HRESULT GetData(platform::FORMATETC*, platform::STGMEDIUM* medium) override {
    platform::HGLOBAL handle = platform::GlobalAlloc(platform::kGHnd, count_reply.size());
    // An empty reply still gives a successful call with a zero-sized block; only the copying is
    // skipped.
    if (!count_reply.empty()) {
      std::memcpy(platform::GlobalLock(handle), count_reply.data(), count_reply.size());
      platform::GlobalUnlock(handle);
    }
    *medium = platform::STGMEDIUM{platform::kTymedHGlobal, handle, nullptr};
    return platform::kSOk;
  }
  platform::HRESULT SetData(platform::FORMATETC*, platform::STGMEDIUM* medium,
                            platform::BOOL release) override {
    if (release) platform::ReleaseStgMedium(medium);
    return platform::kSOk;
  }
};

TEST_F(ClientTest, DamagedCountRepliesGiveMinusOne) {
  environment_.UnregisterServer();
  StandInServer<ScriptedCountServer> server;
  ASSERT_EQ(server.registered(), platform::kSOk);
  const struct {
    const char* name;
    std::vector<uint8_t> reply;
    int32_t count;
  } kCases[] = {
      {"count at offset 8", {9, 9, 9, 9, 9, 9, 9, 9, 7, 1, 0, 0}, 263},
      {"block too short for the count", {0, 0, 0, 0, 0, 0, 0, 0, 7, 1, 0}, -1},
      {"empty block", {}, -1},
      {"negative count", {0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    count_reply = c.reply;
    UserDictionaryServerClient client;
    EXPECT_EQ(client.GetEntryCount(kLegal), c.count);
  }
}

TEST_F(ClientTest, ArgumentsTheBlockCannotHoldAreRefusedUnsent) {
  UserDictionaryServerClient client;
  // 3 + 250 + 7 = 260 bytes. The argument has the 256 bytes from offset 16 to 272, one of them for
  // the ending zero, so 255 is the most that fits.
  const std::string too_long = "C:\\" + std::string(250, 'a') + "_er.dic";
  EXPECT_THROW(client.SendCommand(1, too_long), StringException);
  // The explicit length 6 keeps the zero byte and the "b" after it; without it the string would
  // end at "a" and be a valid argument.
  EXPECT_THROW(client.SendCommand(1, std::string("C:\\a\0b", 6)), StringException);
  // The same refusal arrives here as -1, because GetEntryCount never throws.
  EXPECT_EQ(client.GetEntryCount(too_long), -1);
  // The path fits and only the key is a byte too long. The empty command list below shows that the
  // key is checked before the open is sent.
  EXPECT_THROW(client.Search(kLegal, std::u16string(256, u'a'), [](auto&, auto&) {}),
               StringException);
  EXPECT_TRUE(Server::State().commands.empty());
  // 255 bytes of text still go out (the server refuses a search with
  // nothing open).
  EXPECT_THROW(client.SendCommand(3, std::string(255, 'k')), HResultException);
  EXPECT_EQ(Server::State().ArgumentsOf(3), std::vector<std::string>{std::string(255, 'k')});
}

TEST_F(ClientTest, CreationWithoutServerFailsWithItsHresult) {
  environment_.UnregisterServer();
  // Written as a try block because the HRESULT inside the exception is what matters, not only its
  // type.
  try {
    UserDictionaryServerClient client;
    FAIL() << "a client without a server";
  } catch (const HResultException& e) {
    EXPECT_EQ(e.hr(), platform::kRegDbEClassNotReg);
  }
}

TEST_F(ClientTest, CreateAndDeleteSendNothingWhenCreationIsNotSupported) {
  UserDictionaryServerClient client;
  client.CreateDictionary(kLegal, false);
  client.DeleteDictionary(kLegal, false);
  EXPECT_TRUE(Server::State().commands.empty());
  // The server is created by the constructor, so it exists even though neither call sent anything.
  EXPECT_EQ(Server::State().instances_created, 1);
  client.CreateDictionary(kLegal, true);
  client.DeleteDictionary(kLegal, true);
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{5, 6}));
}

// After each write the remembered count is the one the server gives, also
// where it was wrong before (a change whose count was lost) or missing.
TEST_F(ClientTest, ReplaceEntryKeepsTheServersCount) {
  MakeDictionary(kLegal, {kLampEntry});
  SetCachedEntryCount(kLegal, 1);
  UserDictionaryServerClient client;

  client.ReplaceEntry(kLegal, u"", kLanternEntry);  // added
  EXPECT_EQ(GetCachedEntryCount(kLegal), 2);
  client.ReplaceEntry(kLegal, kLanternEntry, kLampPostEntry);  // replaced
  EXPECT_EQ(GetCachedEntryCount(kLegal), 2);
  client.ReplaceEntry(kLegal, kLampPostEntry, u"");  // removed
  EXPECT_EQ(GetCachedEntryCount(kLegal), 1);
  EXPECT_EQ(client.GetEntryCount(kLegal), 1);
  // Four open and close pairs: three writes and one count. Each write gets its new count within
  // its own pair, without opening the dictionary again.
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 2, 1, 2, 1, 2, 1, 2}));

  // A wrong count on purpose. Adjusting it by one would give 6; asking the server gives 0, since
  // the only entry left has been removed.
  SetCachedEntryCount(kLegal, 7);
  client.ReplaceEntry(kLegal, kLampEntry, u"");
  EXPECT_EQ(GetCachedEntryCount(kLegal), 0);
  const std::string other = "C:\\Eng\\User Dictionaries\\Other_er.dic";
  // No count is remembered for this path, so the 1 below can only come from the server.
  Server::WriteEntries(other, {});
  client.ReplaceEntry(other, u"", kLampEntry);
  EXPECT_EQ(GetCachedEntryCount(other), 1);
}

TEST_F(ClientTest, EntryWriteLayout) {
  MakeDictionary(kLegal, {kLampEntry});
  UserDictionaryServerClient client;
  client.ReplaceEntry(kLegal, kLampEntry, kLanternEntry);
  // Reads back what the server made of the write: the old entry is gone and the new one is stored
  // block for block.
  const std::vector<DictionaryServerEntry> stored = Server::ReadEntries(kLegal);
  ASSERT_EQ(stored.size(), 1u);
  EntryRecord lantern;
  lantern.FromEntryText(kLanternEntry);
  EntryBlock source, translation;
  lantern.Encode(source, translation);
  EXPECT_EQ(stored[0].source, source);
  EXPECT_EQ(stored[0].translation, translation);
}

// A failed write leaves no count: the next listing counts the dictionary,
// whatever the server did before it failed.
TEST_F(ClientTest, FailedWriteIsReportedAndForgetsTheCount) {
  MakeDictionary(kLegal, {kLampEntry});
  SetCachedEntryCount(kLegal, 1);
  Server::State().refuse_writes = true;
  UserDictionaryServerClient client;
  EXPECT_THROW(client.ReplaceEntry(kLegal, u"", kLanternEntry), HResultException);
  EXPECT_EQ(GetCachedEntryCount(kLegal), std::nullopt);
  // The close was sent all the same.
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 2}));
  // The refused write changed nothing, so the lamp entry is still the only one.
  EXPECT_EQ(Server::ReadEntries(kLegal).size(), 1u);

  // Removing an entry the dictionary does not hold is a failed write too.
  Server::State().Reset();
  SetCachedEntryCount(kLegal, 1);
  EXPECT_THROW(client.ReplaceEntry(kLegal, kLanternEntry, u""), HResultException);
  EXPECT_EQ(GetCachedEntryCount(kLegal), std::nullopt);
}

TEST_F(ClientTest, EntryThatCannotBeStoredIsRefusedBeforeAnyCommand) {
  MakeDictionary(kLegal, {});
  UserDictionaryServerClient client;
  // Nine words in the source are more than an entry can store whole. The entry must be refused
  // before the open, hence the empty command list.
  const std::u16string nine_words = EntryText({
      {EntryField::kSource, u"a b c d e f g h i"},
      {EntryField::kTranslation, u"слово"},
  });
  EXPECT_THROW(client.ReplaceEntry(kLegal, u"", nine_words), StringException);
  EXPECT_TRUE(Server::State().commands.empty());
}

TEST_F(ClientTest, RefusedOpenOrCloseOfAWriteIsRaised) {
  MakeDictionary(kLegal, {});
  UserDictionaryServerClient client;
  Server::State().refused_opens.insert(kLegal);
  EXPECT_THROW(client.ReplaceEntry(kLegal, u"", kLampEntry), HResultException);
  // No close follows an open that failed.
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1}));
  Server::State().Reset();
  // The write itself is accepted this time, and the refused close alone must raise the error.
  Server::State().refused_commands.insert(2);
  EXPECT_THROW(client.ReplaceEntry(kLegal, u"", kLampEntry), HResultException);
}

TEST_F(ClientTest, SearchPassesEveryRecordOfEveryChunk) {
  MakeDictionary(kLegal, {kLampEntry, kLampPostEntry, kLanternEntry});
  // Three matches split differently: one to a chunk, two and then one, a chunk filled exactly, and
  // a chunk with room to spare.
  for (size_t per_chunk : {1u, 2u, 3u, 10u}) {
    SCOPED_TRACE(per_chunk);
    Server::State().Reset();
    Server::State().records_per_chunk = per_chunk;
    EXPECT_EQ(SearchSources(kLegal, u"la"),
              (std::vector<std::string>{"lamp", "lamp post", "lantern"}));
    // The search ignores case and matches the beginning of the source, so "lantern" drops out.
    EXPECT_EQ(SearchSources(kLegal, u"LAMP"), (std::vector<std::string>{"lamp", "lamp post"}));
  }
  Server::State().Reset();
  // A search that finds nothing is not an error and still runs through open, search and close.
  EXPECT_TRUE(SearchSources(kLegal, u"x").empty());
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(Server::State().ArgumentsOf(3), std::vector<std::string>{"x"});
}

TEST_F(ClientTest, SearchKeyIsSentInCodePage1252) {
  MakeDictionary(kLegal, {});
  SearchSources(kLegal, u"caf\u00e9");
  // One byte, E9, for the accented letter; UTF-8 would have sent two.
  EXPECT_EQ(Server::State().ArgumentsOf(3), std::vector<std::string>{"caf\xe9"});
}

TEST_F(ClientTest, RefusingTakerEndsTheSearchQuietly) {
  MakeDictionary(kLegal, {kLampEntry, kLampPostEntry, kLanternEntry});
  // With one record to a chunk, two chunks are still waiting when the taker throws.
  Server::State().records_per_chunk = 1;
  UserDictionaryServerClient client;
  int taken = 0;
  EXPECT_NO_THROW(client.Search(kLegal, u"", [&](const EntryBlock&, const EntryBlock&) {
    ++taken;
    // The type is the one Search uses for server failures, yet coming from the taker it must not
    // reach the caller.
    throw HResultException(platform::kEFail);
  }));
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(ClientTest, ServerFaultsDuringASearchAreReportedAfterTheClose) {
  MakeDictionary(kLegal, {kLampEntry, kLampPostEntry, kLanternEntry});
  struct Case {
    const char* name;
    void (*disturb)(Server::Shared&);
    // How many records the taker has received by the time Search throws.
    size_t records_kept;
  } const kCases[] = {
      {"chunk refused after one", [](Server::Shared& s) { s.chunks_before_failure = 1; }, 1},
      {"count beyond the block", [](Server::Shared& s) { s.overstated_records = 1; }, 0},
      {"never ends", [](Server::Shared& s) { s.never_end_search = true; }, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Server::State().Reset();
    Server::State().records_per_chunk = 1;
    c.disturb(Server::State());
    std::vector<std::string> sources;
    UserDictionaryServerClient client;
    EXPECT_THROW(client.Search(kLegal, u"",
                               [&](const EntryBlock& source, const EntryBlock&) {
                                 sources.push_back(WideToNarrow(JoinBlockWords(source, 1252), 1252));
                               }),
                 HResultException);
    EXPECT_EQ(sources.size(), c.records_kept);
    // The close is sent in each case, so the error is raised only after the dictionary has been
    // closed.
    EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 3, 2}));
  }
}

TEST_F(ClientTest, FailedOpenOrSearchCommandIsRaised) {
  MakeDictionary(kLegal, {kLampEntry});
  UserDictionaryServerClient client;
  Server::State().refused_opens.insert(kLegal);
  EXPECT_THROW(SearchSources(kLegal, u"l"), HResultException);
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1}));
  // A refused search command still closes what was opened.
  Server::State().Reset();
  Server::State().refused_commands.insert(3);
  EXPECT_THROW(SearchSources(kLegal, u"l"), HResultException);
  EXPECT_EQ(CommandNumbers(), (std::vector<int32_t>{1, 3, 2}));
}

}  // namespace
}  // namespace maravel
