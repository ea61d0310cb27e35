// The dictionary-browsing interface of the engine object, end to end: the
// request's operations reach the dictionary server (a stand-in) with the
// request's folders and message language, and the streaming search runs on
// its own job worker.
#include "server/engine/dictionary_browsing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/bstr.h"
#include "platform/com_module.h"
#include "server/engine/core_binding.h"
#include "server/engine/testdata/test_host.h"
#include "server/engine/translation_engine.h"
#include "server/support/xml_toolkit.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/search_params.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

using platform::kSOk;
using test_host::Owned;
using test_host::RecordingCallback;
using Server = StandInDictionaryServer;

std::u16string Item(std::u16string_view name, std::u16string_view value) {
  return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
         u"</t:Option>";
}

std::u16string Noun(const std::u16string& source, const std::u16string& translation) {
  return EntryText({{EntryField::kSource, source},
                    {EntryField::kTranslation, translation},
                    {EntryField::kPos, u"Noun"},
                    {EntryField::kGender, u"Feminine"},
                    {EntryField::kInflectionPattern, u"лампа"},
                    {EntryField::kDictionary, u"Legal"}});
}

// A BSTR owned by the test.
class Bstr {
 public:
  explicit Bstr(std::u16string_view text)
      : text_(platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()))) {}
  ~Bstr() { platform::SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

// The data folder C:\Eng of a dictionary environment, with the fake core
// (which writes its input back) and one user dictionary, "Legal".
class DictionaryBrowsingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* registry = ::getenv("VESK_REGISTRY_DIR");
    saved_registry_ = registry == nullptr ? "" : registry;
    environment_.emplace();
    std::filesystem::copy_file(std::filesystem::path(VESK_BIN_DIR) / "fakecore" / "libvesk.so",
                               environment_->data_folder() / "libvesk.so");
    CoreBinding::Instance().Reload();
    ASSERT_TRUE(CoreBinding::Instance().loaded());
    std::vector<StandInEntry> entries;
    for (const std::u16string& text : {Noun(u"lamp", u"ламп"), Noun(u"tag", u"<b>")}) {
      EntryRecord record;
      record.FromEntryText(text);
      StandInEntry entry;
      record.Encode(entry.source, entry.translation);
      entries.push_back(entry);
    }
    Server::WriteEntries("C:\\Eng\\User Dictionaries\\Legal_er.dic", entries);
    engine_ = new platform::ComObject<TranslationEngine>();
    engine_->AddRef();
    ASSERT_EQ(
        engine_->QueryInterface(IKBSDictionaryBrowsing::kIid, reinterpret_cast<void**>(&browsing_)),
        kSOk);
  }
  void TearDown() override {
    if (browsing_ != nullptr) browsing_->Release();
    static_cast<IKBSTranslationEngine*>(engine_)->Release();
    CoreBinding::Instance().Unload();
    environment_.reset();
    // The environment lets go of the registry folder the whole program uses.
    ::setenv("VESK_REGISTRY_DIR", saved_registry_.c_str(), 1);
  }

  static std::u16string SearchRequest(const std::u16string& type, const std::u16string& text) {
    SearchParams params;
    params.search_where = u"S";
    params.search_type = type;
    params.pos = u"*";
    params.text = text;
    params.dictionaries = {u"Legal"};
    return params.WriteXml();
  }

  std::string saved_registry_;
  std::optional<DictionaryEnvironment> environment_;
  TranslationEngine* engine_ = nullptr;
  IKBSDictionaryBrowsing* browsing_ = nullptr;
};

TEST_F(DictionaryBrowsingTest, SearchStreamsTheEntriesToTheCallback) {
  Owned<RecordingCallback> callback;
  EXPECT_EQ(
      browsing_->SearchDictionary(Bstr(u""), Bstr(SearchRequest(u"Start", u"LA")), callback.get()),
      kSOk);
  ASSERT_EQ(callback->entries.size(), 1u);
  EXPECT_EQ(callback->entries[0].rfind(u"<F>&lt;Source&gt;lamp&lt;/Source&gt;\n", 0), 0u);
  const std::u16string entry = XmlUnescape(GetXmlElement(callback->entries[0], u"F"), nullptr);
  EXPECT_EQ(GetXmlElement(entry, u"Translation"), u"ламп");
  EXPECT_EQ(GetXmlElement(entry, u"Dictionary"), u"Legal");
  EXPECT_EQ(callback->done, std::vector<BYTE>{1});
}

TEST_F(DictionaryBrowsingTest, SearchTheServerRefusesEndsWithDoneZero) {
  Server::State().refused_opens.insert("C:\\Eng\\User Dictionaries\\Legal_er.dic");
  Owned<RecordingCallback> callback;
  EXPECT_EQ(browsing_->SearchDictionary(Bstr(u""), Bstr(SearchRequest(u"Exact", u"lamp")),
                                        callback.get()),
            kSOk);
  EXPECT_TRUE(callback->entries.empty());
  EXPECT_EQ(callback->done, std::vector<BYTE>{0});
}

TEST_F(DictionaryBrowsingTest, ListsCreatesAndDeletesDictionaries) {
  const std::u16string options = Item(u"UDFolders_0", u" ");
  BSTR info = nullptr;
  ASSERT_EQ(browsing_->GetDictionaryInfo(Bstr(options), &info), kSOk);
  std::u16string listing(platform::BstrView(info));
  platform::SysFreeString(info);
  EXPECT_NE(listing.find(u"<DI><Name>System</Name>\n"), std::u16string::npos);
  EXPECT_NE(listing.find(u"<DI><Name>Legal</Name>\n<Size>2</Size>\n</DI>\n"), std::u16string::npos);

  EXPECT_EQ(browsing_->CreateDictionary(Bstr(options), Bstr(u"Team\\New")), kSOk);
  EXPECT_TRUE(std::filesystem::exists(environment_->data_folder() / "User Dictionaries" / "Team" /
                                      "New_er.dic"));
  EXPECT_EQ(browsing_->DeleteDictionary(Bstr(options), Bstr(u"Team\\New")), kSOk);
  EXPECT_FALSE(std::filesystem::exists(environment_->data_folder() / "User Dictionaries" / "Team" /
                                       "New_er.dic"));
  // A name that leads outside the user dictionaries is refused untouched.
  EXPECT_EQ(browsing_->CreateDictionary(Bstr(options), Bstr(u"..\\DIC\\gen")), platform::kEFail);
}

TEST_F(DictionaryBrowsingTest, UpdateEntryReplacesItInItsDictionary) {
  BSTR result = nullptr;
  ASSERT_EQ(browsing_->UpdateEntry(Bstr(u""), Bstr(Noun(u"tag", u"<b>")),
                                   Bstr(Noun(u"tag", u"метка")), &result),
            kSOk);
  EXPECT_EQ(platform::BstrView(result), u"");
  platform::SysFreeString(result);
  Owned<RecordingCallback> callback;
  browsing_->SearchDictionary(Bstr(u""), Bstr(SearchRequest(u"Exact", u"tag")), callback.get());
  ASSERT_EQ(callback->entries.size(), 1u);
  const std::u16string entry = XmlUnescape(GetXmlElement(callback->entries[0], u"F"), nullptr);
  EXPECT_EQ(GetXmlElement(entry, u"Translation"), u"метка");
}

}  // namespace
}  // namespace maravel
