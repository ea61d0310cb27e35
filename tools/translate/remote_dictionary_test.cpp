// User dictionaries as a host in another process meets them: this test
// program is the host, `maravel` runs in a process of its own, and for each
// dictionary operation the engine has COM start the dictionary server
// `harnock` in a third. The programs run from a program folder of the
// test's own, so the dictionaries they write stay in the test's folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/bstr.h"
#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_object.h"
#include "platform/com_remote.h"
#include "server/engine/engine_interface_tables.h"
#include "server/engine/host_interfaces.h"
#include "server/engine/translation_engine.h"
#include "server/support/settings/host_features.h"
#include "server/support/settings/registry.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/search_params.h"
#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;
using maravel::IKBSDictionaryBrowsing;
using maravel::IKBSTranslationEngine;
using platform::BSTR;
using platform::HRESULT;
using platform::kSOk;
using Clock = std::chrono::steady_clock;

using Text = platform::ScopedBstr;


std::string Utf8(std::u16string_view text) { return maravel::WideToNarrow(text, 65001); }

std::u16string Option(std::u16string_view name, std::u16string_view value) {
  return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
         u"</t:Option>";
}

// The host's browse callback; called on the connection's threads.
class Callback : public platform::ComObjectRoot<maravel::IDictionaryBrowseCallback> {
 public:
  std::vector<std::u16string> entries;
  std::atomic<int> done{-1};

  HRESULT WriteEntry(BSTR entry) override {
    entries.emplace_back(platform::BstrView(entry));
    return kSOk;
  }
  HRESULT Done(platform::BYTE success) override {
    done = success;
    return kSOk;
  }
};

// A noun entry of the dictionary `dictionary`: "lamp" read as `translation`,
// feminine, inflected like "лампа".
std::u16string LampEntry(std::u16string_view translation, std::u16string_view dictionary) {
  using maravel::EntryField;
  std::u16string text;
  for (const auto& [field, value] :
       std::vector<std::pair<EntryField, std::u16string>>{
           {EntryField::kSource, u"lamp"},
           {EntryField::kTranslation, std::u16string(translation)},
           {EntryField::kPos, u"Noun"},
           {EntryField::kGender, u"Feminine"},
           {EntryField::kInflectionPattern, u"лампа"},
           {EntryField::kDictionary, std::u16string(dictionary)}}) {
    text += maravel::MakeXmlElement(std::u16string(maravel::EntryFieldKey(field)), value);
  }
  return text;
}

class RemoteDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: a socket's path must fit in a socket address.
    static int serial = 0;
    folder_ = fs::temp_directory_path() /
              ("rd" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "registry");
    program_ = folder_ / "program";
    ASSERT_TRUE(translate_test::MakeProgramFolder(program_, {"maravel", "harnock"}));
    setenv("VESK_REGISTRY_DIR", (folder_ / "registry").c_str(), 1);
    setenv("VESK_COM_RUNTIME", (folder_ / "run").c_str(), 1);
    const std::string command = "\"" + (program_ / "maravel").string() + "\" /RegServer";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The host's installation says it offers user dictionaries.
    maravel::Registry host(platform::kHkeyLocalMachine, maravel::kHostKeyPath);
    ASSERT_EQ(host.SetBool("SupportsUserDictionaries", true), 0);
    platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
    maravel::RegisterEngineInterfaceTables();
  }
  void TearDown() override {
    // Servers a failed test left serving are ended here.
    for (const pid_t left : ServingPids()) {
      if (!translate_test::ProcessGone(left, std::chrono::seconds(5))) kill(left, SIGKILL);
    }
    platform::CoUninitialize();
    fs::remove_all(folder_);
  }

  // The processes serving now, from their sockets in the runtime folder.
  std::vector<pid_t> ServingPids() { return translate_test::ServingPids(folder_ / "run"); }

  IKBSTranslationEngine* CreateEngine() {
    void* object = nullptr;
    EXPECT_EQ(platform::CoCreateInstance(maravel::kTranslationEngineClsid, nullptr,
                                         platform::kClsCtxLocalServer,
                                         IKBSTranslationEngine::kIid, &object),
              kSOk);
    return static_cast<IKBSTranslationEngine*>(object);
  }

  // The entries a search of `dictionary` for sources starting with `text`
  // gives, once the search has ended; `done` takes its success.
  std::vector<std::u16string> Search(IKBSDictionaryBrowsing* browsing,
                                     std::u16string_view dictionary, std::u16string_view text,
                                     int* done) {
    maravel::SearchParams params;
    params.search_where = u"S";
    params.search_type = u"Start";
    params.pos = u"*";
    params.text = std::u16string(text);
    params.dictionaries = {std::u16string(dictionary)};
    auto* callback = new Callback();
    callback->AddRef();
    EXPECT_EQ(browsing->SearchDictionary(Text(u""), Text(params.WriteXml()), callback), kSOk);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (callback->done.load() < 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *done = callback->done.load();
    std::vector<std::u16string> entries = callback->entries;
    callback->Release();
    return entries;
  }

  std::u16string Translate(IKBSTranslationEngine* engine, std::u16string_view options,
                           std::u16string_view text) {
    BSTR answer = nullptr;
    EXPECT_EQ(engine->TranslateText(Text(options), Text(text), &answer), kSOk);
    return platform::TakeBstr(answer);
  }

  fs::path folder_;
  fs::path program_;
};

TEST_F(RemoteDictionaryTest, UserDictionaryFromCreationToDeletion) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  const std::vector<pid_t> engine_pids = ServingPids();
  ASSERT_EQ(engine_pids.size(), 1u);
  IKBSDictionaryBrowsing* browsing = nullptr;
  ASSERT_EQ(engine->QueryInterface(IKBSDictionaryBrowsing::kIid,
                                   reinterpret_cast<void**>(&browsing)),
            kSOk);
  const std::u16string sentence = u"The lamp is new.";
  const std::u16string before = Translate(engine, u"", sentence);
  EXPECT_EQ(before.find(u"Люстра"), std::u16string::npos) << Utf8(before);

  // A Latin name and a Cyrillic one: the second is carried as UTF-8 into
  // the file's name.
  const struct {
    std::u16string name;
    std::u16string translation;  // a stem: the core adds the ending
    std::u16string expected;
  } kCases[] = {{u"Home", u"люстр", u"Люстра новая."}, {u"Дом", u"лампочк", u"Лампочка новая."}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf8(c.name));
    const fs::path file = program_ / "User Dictionaries" / (Utf8(c.name) + "_er.dic");
    ASSERT_EQ(browsing->CreateDictionary(Text(u""), Text(c.name)), kSOk);
    EXPECT_TRUE(fs::exists(file));

    BSTR result = nullptr;
    ASSERT_EQ(browsing->UpdateEntry(Text(u""), Text(u""), Text(LampEntry(c.translation, c.name)),
                                    &result),
              kSOk);
    platform::SysFreeString(result);

    int done = -1;
    const std::vector<std::u16string> found = Search(browsing, c.name, u"la", &done);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(found.size(), 1u);
    const std::u16string fields =
        maravel::XmlUnescape(maravel::GetXmlElement(found[0], u"F"), nullptr);
    EXPECT_EQ(maravel::GetXmlElement(fields, u"Translation"), c.translation);

    BSTR info = nullptr;
    ASSERT_EQ(browsing->GetDictionaryInfo(Text(Option(u"UDFolders_0", u" ")), &info), kSOk);
    const std::u16string listing = platform::TakeBstr(info);
    EXPECT_NE(listing.find(c.name), std::u16string::npos) << Utf8(listing);

    const std::u16string after = Translate(engine, Option(u"UDs_0", c.name), sentence);
    // The entry's word, inflected by its pattern, starts the sentence.
    EXPECT_NE(after.find(c.expected), std::u16string::npos) << Utf8(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.find(u"Errors"), std::u16string::npos) << Utf8(after);

    ASSERT_EQ(browsing->DeleteDictionary(Text(u""), Text(c.name)), kSOk);
    EXPECT_FALSE(fs::exists(file));
  }

  // Only the engine serves between operations: each dictionary server ends
  // with its last object.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (ServingPids() != engine_pids && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(ServingPids(), engine_pids);
  browsing->Release();
  EXPECT_EQ(engine->Release(), 0u);
  EXPECT_TRUE(translate_test::ProcessGone(engine_pids[0], std::chrono::seconds(20)));
}

// A name with a zero unit inside would stand for the name before it: it is
// refused, and nothing is made, removed or written under either name.
TEST_F(RemoteDictionaryTest, ANameWithAZeroUnitIsRefused) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  IKBSDictionaryBrowsing* browsing = nullptr;
  ASSERT_EQ(engine->QueryInterface(IKBSDictionaryBrowsing::kIid,
                                   reinterpret_cast<void**>(&browsing)),
            kSOk);
  const std::u16string cut(u"Home\0Other", 10);
  const fs::path home = program_ / "User Dictionaries" / "Home_er.dic";
  EXPECT_EQ(browsing->CreateDictionary(Text(u""), Text(cut)), platform::kEInvalidArg);
  EXPECT_FALSE(fs::exists(home));

  ASSERT_EQ(browsing->CreateDictionary(Text(u""), Text(u"Home")), kSOk);
  EXPECT_EQ(browsing->DeleteDictionary(Text(u""), Text(cut)), platform::kEInvalidArg);
  EXPECT_TRUE(fs::exists(home));
  BSTR result = nullptr;
  const std::u16string entry = LampEntry(u"люстр", u"Home");
  const std::u16string cut_entry = entry.substr(0, 20) + u'\0' + entry.substr(20);
  EXPECT_EQ(browsing->UpdateEntry(Text(u""), Text(u""), Text(cut_entry), &result),
            platform::kEInvalidArg);
  platform::SysFreeString(result);
  int done = -1;
  EXPECT_TRUE(Search(browsing, u"Home", u"", &done).empty());
  EXPECT_EQ(done, 1);
  ASSERT_EQ(browsing->DeleteDictionary(Text(u""), Text(u"Home")), kSOk);
  browsing->Release();
  engine->Release();
}

}  // namespace
