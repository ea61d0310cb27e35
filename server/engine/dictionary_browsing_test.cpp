// The dictionary-browsing interface of the engine object, end to end: the
// request's operations reach the dictionary server (in this process) with the
// request's folders and message language, and the streaming search runs on
// its own job worker.
#include "server/engine/dictionary_browsing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/bstr.h"
#include "platform/com_module.h"
#include "server/engine/core_binding.h"
#include "server/engine/testdata/test_host.h"
#include "server/engine/translation_engine.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/search_params.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

using platform::kSOk;
using test_host::Bstr;
using test_host::Item;
using test_host::Owned;
using test_host::RecordingCallback;
using Server = DictionaryServer;

// The pattern, gender and dictionary are fixed, so two results for one source word differ in the
// translation alone. The update test uses such a pair as its old and new entry.
std::u16string Noun(const std::u16string& source, const std::u16string& translation) {
  return EntryText({{EntryField::kSource, source},
                    {EntryField::kTranslation, translation},
                    {EntryField::kPos, u"Noun"},
                    {EntryField::kGender, u"Feminine"},
                    {EntryField::kInflectionPattern, u"лампа"},
                    {EntryField::kDictionary, u"Legal"}});
}

// A dictionary environment (its data folder is C:\Eng) and an engine object
// on the core that a test puts there. The environment takes the registry
// folder the whole program uses; TearDown gives it back.
class EngineInEnvironmentTest : public ::testing::Test {
 protected:
  // The variable has to be read before the environment is made, because the environment points it
  // at its own folder. An unset variable is saved as an empty string, since std::string cannot be
  // built from a null pointer.
  void SetUp() override {
    const char* registry = ::getenv("VESK_REGISTRY_DIR");
    saved_registry_ = registry == nullptr ? "" : registry;
    environment_.emplace();
  }
  // Undoes the setup in reverse: the interface pointers go first, then the core is unloaded, and
  // after that goes the environment with the data folder the core came from. The variable is
  // restored last, once the environment that uses it is gone. The null checks matter because gtest
  // runs TearDown also after a fatal failure in SetUp, when the engine may not have been made.
  void TearDown() override {
    if (browsing_ != nullptr) browsing_->Release();
    if (engine_ != nullptr) static_cast<IKBSTranslationEngine*>(engine_)->Release();
    CoreBinding::Instance().Unload();
    environment_.reset();
    ::setenv("VESK_REGISTRY_DIR", saved_registry_.c_str(), 1);
  }

  // Loads the core found in the data folder.
  void LoadCore() {
    // Must run after the core's file has been copied into the data folder. A failed ASSERT leaves
    // this helper and not its caller, so the SetUp methods wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    CoreBinding::Instance().Reload();
    ASSERT_TRUE(CoreBinding::Instance().loaded());
  }
  // Makes the engine object and takes its browsing interface.
  void OpenEngine() {
    // The AddRef below counts the fixture's own pointer, and QueryInterface adds a reference for
    // browsing_. TearDown releases both.
    engine_ = new platform::ComObject<TranslationEngine>();
    engine_->AddRef();
    ASSERT_EQ(
        engine_->QueryInterface(IKBSDictionaryBrowsing::kIid, reinterpret_cast<void**>(&browsing_)),
        kSOk);
  }

  std::string saved_registry_;
  std::optional<DictionaryEnvironment> environment_;
  TranslationEngine* engine_ = nullptr;
  IKBSDictionaryBrowsing* browsing_ = nullptr;
};

// The data folder C:\Eng of a dictionary environment, with the fake core
// (which writes its input back) and one user dictionary, "Legal".
class DictionaryBrowsingTest : public EngineInEnvironmentTest {
 protected:
  void SetUp() override {
    EngineInEnvironmentTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(VESK_BIN_DIR) / "fakecore" / "libvesk.so",
                               environment_->data_folder() / "libvesk.so");
    ASSERT_NO_FATAL_FAILURE(LoadCore());
    // The name "Legal" maps to the file Legal_er.dic. These two entries are where the Size 2 in
    // the listings comes from, and the translation "<b>" holds markup characters, so the update
    // test works on an entry whose text needs escaping.
    Server::WriteEntries("C:\\Eng\\User Dictionaries\\Legal_er.dic",
                         EncodedEntries({Noun(u"lamp", u"ламп"), Noun(u"tag", u"<b>")}));
    ASSERT_NO_FATAL_FAILURE(OpenEngine());
  }

  // Builds the XML of a search in "Legal" alone. The "*" lets entries of whatever part of speech
  // through, and the text is compared with the source word, as in the next test, where "LA" finds
  // "lamp".
  static std::u16string SearchRequest(const std::u16string& type, const std::u16string& text) {
    SearchParams params;
    params.search_where = u"S";
    params.search_type = type;
    params.pos = u"*";
    params.text = text;
    params.dictionaries = {u"Legal"};
    return params.WriteXml();
  }
};

// Of the two entries, "lamp" starts with "LA" when case is ignored and "tag" does not, so one
// entry is expected. The results are checked right after the call without waiting, so the test
// relies on the search being over when SearchDictionary returns.
TEST_F(DictionaryBrowsingTest, SearchStreamsTheEntriesToTheCallback) {
  Owned<RecordingCallback> callback;
  EXPECT_EQ(
      browsing_->SearchDictionary(Bstr(u""), Bstr(SearchRequest(u"Start", u"LA")), callback.get()),
      kSOk);
  ASSERT_EQ(callback->entries.size(), 1u);
  // A match at position 0 is a prefix check. The fields inside F arrive escaped, so the next step
  // unescapes the content before it looks up Translation and Dictionary as elements.
  EXPECT_EQ(callback->entries[0].rfind(u"<F>&lt;Source&gt;lamp&lt;/Source&gt;\n", 0), 0u);
  const std::u16string entry = XmlUnescape(GetXmlElement(callback->entries[0], u"F"), nullptr);
  EXPECT_EQ(GetXmlElement(entry, u"Translation"), u"ламп");
  EXPECT_EQ(GetXmlElement(entry, u"Dictionary"), u"Legal");
  // Comparing the whole vector also checks that Done came exactly once.
  EXPECT_EQ(callback->done, std::vector<BYTE>{1});
}

TEST_F(DictionaryBrowsingTest, SearchTheServerRefusesEndsWithDoneZero) {
  // The refusal is keyed by the full path, the same text under which SetUp wrote the entries. The
  // call itself still returns kSOk; the host learns of the failure from Done with 0.
  Server::State().refused_opens.insert("C:\\Eng\\User Dictionaries\\Legal_er.dic");
  Owned<RecordingCallback> callback;
  EXPECT_EQ(browsing_->SearchDictionary(Bstr(u""), Bstr(SearchRequest(u"Exact", u"lamp")),
                                        callback.get()),
            kSOk);
  EXPECT_TRUE(callback->entries.empty());
  EXPECT_EQ(callback->done, std::vector<BYTE>{0});
}

TEST_F(DictionaryBrowsingTest, ListsCreatesAndDeletesDictionaries) {
  // A folder value of one space stands for the top of the user dictionaries, so names are listed
  // without a folder in front, as with Legal below.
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
  // The old entry comes from the same helper as the stored one, so it is identical to it, "<b>"
  // included. On success the result is an empty text, which the test still frees.
  ASSERT_EQ(browsing_->UpdateEntry(Bstr(u""), Bstr(Noun(u"tag", u"<b>")),
                                   Bstr(Noun(u"tag", u"метка")), &result),
            kSOk);
  EXPECT_EQ(platform::BstrView(result), u"");
  platform::SysFreeString(result);
  Owned<RecordingCallback> callback;
  browsing_->SearchDictionary(Bstr(u""), Bstr(SearchRequest(u"Exact", u"tag")), callback.get());
  // One entry proves a replacement: had the new text been added beside the old, the exact search
  // for "tag" would find two.
  ASSERT_EQ(callback->entries.size(), 1u);
  const std::u16string entry = XmlUnescape(GetXmlElement(callback->entries[0], u"F"), nullptr);
  EXPECT_EQ(GetXmlElement(entry, u"Translation"), u"метка");
}

// The host's whole round on one new dictionary, each step through the
// engine object: create, list with counts, add and change entries, search
// by every search type and by part of speech, delete.
TEST_F(DictionaryBrowsingTest, CreateListUpdateSearchDeleteThroughTheEngine) {
  const std::u16string options = Item(u"UDFolders_0", u" ");
  // Fetches the listing anew at each call, so that it shows the state after the step before.
  // EXPECT is used because gtest's ASSERT returns without a value and so cannot stand in a lambda
  // that returns text.
  auto listing = [&] {
    BSTR info = nullptr;
    EXPECT_EQ(browsing_->GetDictionaryInfo(Bstr(options), &info), kSOk);
    std::u16string text(platform::BstrView(info));
    platform::SysFreeString(info);
    return text;
  };
  // An empty old entry adds, an empty new entry removes, and two texts replace. The status is
  // returned unchecked because two of the calls below are meant to fail; result starts as null so
  // that a call which sets nothing leaves nothing to free.
  auto update = [&](const std::u16string& old_entry, const std::u16string& new_entry) {
    BSTR result = nullptr;
    const HRESULT hr =
        browsing_->UpdateEntry(Bstr(options), Bstr(old_entry), Bstr(new_entry), &result);
    if (result != nullptr) platform::SysFreeString(result);
    return hr;
  };
  auto entry = [](const std::u16string& source, const std::u16string& translation,
                  const std::u16string& pos) {
    return EntryText({{EntryField::kSource, source},
                      {EntryField::kTranslation, translation},
                      {EntryField::kPos, pos},
                      {EntryField::kDictionary, u"Home"}});
  };

  ASSERT_EQ(browsing_->CreateDictionary(Bstr(options), Bstr(u"Home")), kSOk);
  EXPECT_NE(listing().find(u"<DI><Name>Home</Name>\n<Size>0</Size>\n</DI>\n"),
            std::u16string::npos);

  ASSERT_EQ(update(u"", entry(u"lamp", u"ламп", u"Noun")), kSOk);
  ASSERT_EQ(update(u"", entry(u"lament", u"оплакивать", u"Verb")), kSOk);
  ASSERT_EQ(update(u"", entry(u"lamp post", u"столб", u"Noun")), kSOk);
  ASSERT_EQ(update(u"", entry(u"zebra", u"зебра", u"Noun")), kSOk);
  // A change keeps the count; a removal lowers it.
  ASSERT_EQ(update(entry(u"lamp post", u"столб", u"Noun"),
                   entry(u"lamp post", u"фонарь", u"Noun")),
            kSOk);
  ASSERT_EQ(update(entry(u"zebra", u"зебра", u"Noun"), u""), kSOk);
  // A write the server refuses is a failure and leaves the count.
  Server::State().refuse_writes = true;
  EXPECT_NE(update(u"", entry(u"lamb", u"ягненок", u"Noun")), kSOk);
  // Switched back before the next checks; otherwise the update for "Nowhere" below could fail for
  // this reason and not for the missing dictionary.
  Server::State().refuse_writes = false;
  const std::u16string listed = listing();
  // Four entries added, one changed in place and one removed make 3; the refused "lamb" is not
  // counted.
  EXPECT_NE(listed.find(u"<DI><Name>Home</Name>\n<Size>3</Size>\n</DI>\n"), std::u16string::npos)
      << WideToNarrow(listed, 65001);
  EXPECT_NE(listed.find(u"<DI><Name>Legal</Name>\n<Size>2</Size>\n</DI>\n"), std::u16string::npos);
  EXPECT_EQ(Server::ReadEntries("C:\\Eng\\User Dictionaries\\Home_er.dic").size(), 3u);
  // An entry for a dictionary that does not exist makes none.
  EXPECT_NE(update(u"", EntryText({{EntryField::kSource, u"x"},
                                   {EntryField::kTranslation, u"икс"},
                                   {EntryField::kDictionary, u"Nowhere"}})),
            kSOk);
  EXPECT_FALSE(std::filesystem::exists(environment_->data_folder() / "User Dictionaries" /
                                       "Nowhere_er.dic"));

  struct Case {
    const char* name;
    const char16_t* type;
    const char16_t* pos;
    const char16_t* text;
    // Sorted by code unit, the order std::sort gives: "lament" precedes "lamp" because e is before
    // p, and "lamp post=" precedes "lamp=" because a space is below the equals sign. A new case
    // must list its strings in this order or the comparison fails.
    std::vector<std::u16string> found;  // "source=translation", sorted
  };
  // The same three entries are told apart by the arguments: "LAMP" with Exact finds "lamp" but not
  // "lamp post", while Start with "lamp" finds both. With All the text is empty and the part of
  // speech does the selecting, so Verb yields just "lament". The removed "zebra" would show up in
  // the "all" case if it were still stored.
  const Case cases[] = {
      {"exact, in lower case", u"Exact", u"*", u"LAMP", {u"lamp=ламп"}},
      {"exact, two words", u"Exact", u"*", u"lamp post", {u"lamp post=фонарь"}},
      {"rough", u"Rough", u"*", u"lam",
       {u"lament=оплакивать", u"lamp post=фонарь", u"lamp=ламп"}},
      {"start", u"Start", u"*", u"lamp", {u"lamp post=фонарь", u"lamp=ламп"}},
      {"all", u"All", u"*", u"", {u"lament=оплакивать", u"lamp post=фонарь", u"lamp=ламп"}},
      {"nouns", u"Start", u"Noun", u"lam", {u"lamp post=фонарь", u"lamp=ламп"}},
      {"verbs", u"All", u"Verb", u"", {u"lament=оплакивать"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchParams params;
    params.search_where = u"S";
    params.search_type = c.type;
    params.pos = c.pos;
    params.text = c.text;
    params.dictionaries = {u"Home"};
    Owned<RecordingCallback> callback;
    EXPECT_EQ(browsing_->SearchDictionary(Bstr(options), Bstr(params.WriteXml()), callback.get()),
              kSOk);
    EXPECT_EQ(callback->done, std::vector<BYTE>{1});
    std::vector<std::u16string> found;
    for (const std::u16string& element : callback->entries) {
      const std::u16string text = XmlUnescape(GetXmlElement(element, u"F"), nullptr);
      EXPECT_EQ(GetXmlElement(text, u"Dictionary"), u"Home");
      found.push_back(GetXmlElement(text, u"Source") + u"=" + GetXmlElement(text, u"Translation"));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found);
  }

  ASSERT_EQ(browsing_->DeleteDictionary(Bstr(options), Bstr(u"Home")), kSOk);
  EXPECT_EQ(listing().find(u"<Name>Home</Name>"), std::u16string::npos);
  EXPECT_FALSE(
      std::filesystem::exists(environment_->data_folder() / "User Dictionaries" / "Home_er.dic"));
}

// The dictionary editor's helpers and the descriptions, through the engine
// object with the shipped inflection tables.
TEST_F(DictionaryBrowsingTest, PrivateCommandsAnswerFromTheShippedTables) {
  auto command = [&](const std::u16string& entry) {
    BSTR out = nullptr;
    EXPECT_EQ(browsing_->PrivateCommand(Bstr(u""), Bstr(entry), &out), kSOk);
    std::u16string text(platform::BstrView(out));
    platform::SysFreeString(out);
    return text;
  };
  const std::u16string patterns =
      command(u"<Command>GetInflectionPatterns</Command>\n<Source>лампа</Source>\n"
              u"<POS>Noun</POS>\n<Gender>Feminine</Gender>\n");
  EXPECT_EQ(patterns.rfind(u"<Inflection_Pattern>", 0), 0u);
  EXPECT_NE(patterns.find(u"<Inflection_Pattern>лампа</Inflection_Pattern>\n"),
            std::u16string::npos);
  EXPECT_NE(patterns.find(u"<SpecialInflections>лампы</SpecialInflections>\n"),
            std::u16string::npos);
  // A masculine pattern whose nominative ending is "ь" does not fit.
  EXPECT_EQ(patterns.find(u"<Inflection_Pattern>словарь</Inflection_Pattern>"),
            std::u16string::npos);

  // The stem "ламп" takes the endings of the pattern "лампа". Forms that coincide are listed once:
  // "лампе" serves dative and prepositional, "лампы" genitive singular and nominative plural among
  // others, so the twelve case forms come down to nine.
  EXPECT_EQ(command(u"<Command>Inflect</Command>\n<Source>ламп</Source>\n<POS>Noun</POS>\n"
                    u"<Gender>Feminine</Gender>\n<Inflection_Pattern>лампа</Inflection_Pattern>\n"
                    u"<SpecialInflections>лампы</SpecialInflections>\n"),
            u"<Source_Inflections>лампа, лампы, лампе, лампу, лампой, ламп, лампам, лампами, "
            u"лампах</Source_Inflections>\n");
  // Markup in the word cannot break the answer.
  EXPECT_EQ(command(u"<Command>Inflect</Command>\n<Source>a&b</Source>\n<POS>Verb</POS>\n"
                    u"<Inflection_Pattern>делать</Inflection_Pattern>\n"),
            u"<Source_Inflections>a&amp;bть, a&amp;bю, a&amp;bешь, a&amp;bет, a&amp;bем, "
            u"a&amp;bете, a&amp;bют, a&amp;bл</Source_Inflections>\n");
  EXPECT_EQ(command(u"<Command>inflect</Command>\n<Source>ламп</Source>\n"), u"");
}

TEST_F(DictionaryBrowsingTest, DescriptionsSpeakTheRequestLanguage) {
  auto call = [&](HRESULT (IKBSDictionaryBrowsing::*method)(BSTR, BSTR*),
                  const std::u16string& language) {
    BSTR out = nullptr;
    EXPECT_EQ((browsing_->*method)(Bstr(Item(u"UILanguage", language)), &out), kSOk);
    std::u16string text(platform::BstrView(out));
    platform::SysFreeString(out);
    return text;
  };
  const auto metadata = &IKBSDictionaryBrowsing::GetDictionaryMetaData;
  const auto names = &IKBSDictionaryBrowsing::GetFieldUINames;
  EXPECT_NE(call(metadata, u"fr").find(u"<UIName>Correspondance exacte</UIName>\n"),
            std::u16string::npos);
  EXPECT_NE(call(metadata, u"zh").find(u"<UIName>精确匹配</UIName>\n"), std::u16string::npos);
  // No Russian texts are expected: "ru" gets the English ones.
  EXPECT_NE(call(metadata, u"ru").find(u"<UIName>Exact Match</UIName>\n"), std::u16string::npos);
  EXPECT_NE(call(names, u"de").find(u"<V>1</V>\n<U>wahr</U>\n"), std::u16string::npos);
  EXPECT_NE(call(names, u"es").find(u"<V>RequiresGenitive</V>\n<U>genitivo</U>\n"),
            std::u16string::npos);
}

// The real core in the data folder of a dictionary environment: a user
// entry that the host writes through the engine object changes what the
// engine's translation of a sentence is, for the requests that name the
// dictionary.
class UserEntryTranslationTest : public EngineInEnvironmentTest {
 protected:
  void SetUp() override {
    EngineInEnvironmentTest::SetUp();
    const std::filesystem::path bin(VESK_BIN_DIR);
    const std::filesystem::path data = environment_->data_folder();
    ASSERT_TRUE(std::filesystem::exists(bin / "libvesk.so")) << "the core is not built";
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(bin)) {
      // For a name such as x.dat.sum, extension() gives ".sum", so these files are recognized by
      // the end of the whole path.
      if (file.path().extension() == ".dat" || file.path().string().ends_with(".dat.sum") ||
          file.path().filename() == "libvesk.so") {
        std::filesystem::copy_file(file.path(), data / file.path().filename());
      }
    }
    for (const std::filesystem::directory_entry& file :
         std::filesystem::directory_iterator(bin / "DIC")) {
      // copy_file makes no folders, so the environment's data folder must already have its DIC
      // folder here.
      std::filesystem::copy_file(file.path(), data / "DIC" / file.path().filename());
    }
    ASSERT_NO_FATAL_FAILURE(LoadCore());
    ASSERT_NO_FATAL_FAILURE(OpenEngine());
  }

  std::u16string TranslateText(const std::u16string& options, const std::u16string& text) {
    BSTR out = nullptr;
    EXPECT_EQ(engine_->TranslateText(Bstr(options), Bstr(text), &out), kSOk);
    std::u16string translation(platform::BstrView(out));
    platform::SysFreeString(out);
    return translation;
  }
};

TEST_F(UserEntryTranslationTest, UserEntryChangesTheTranslation) {
  const std::u16string sentence = u"The lamp is new.";
  const std::u16string with_home = Item(u"UDs_0", u"Home");
  const std::u16string before = TranslateText(u"", sentence);
  ASSERT_EQ(before.rfind(u"<Translation>", 0), 0u) << WideToNarrow(before, 65001);
  // Without this check the later search for the new word would prove nothing, since the core might
  // already translate "lamp" that way.
  EXPECT_EQ(before.find(u"люстр"), std::u16string::npos) << WideToNarrow(before, 65001);
  // Named before it exists, the dictionary is reported missing and the
  // text translated without it.
  const std::u16string missing = TranslateText(with_home, sentence);
  EXPECT_EQ(missing.rfind(u"<Errors>User dictionary not found: Home</Errors>", 0), 0u)
      << WideToNarrow(missing, 65001);
  EXPECT_TRUE(missing.ends_with(before)) << WideToNarrow(missing, 65001);

  ASSERT_EQ(browsing_->CreateDictionary(Bstr(u""), Bstr(u"Home")), kSOk);
  BSTR result = nullptr;
  // The translation is stored as the stem "люстр" and its ending comes from the pattern: with
  // "лампа" as the model, "люстр" plus "а" gives the "Люстра" expected below, and the feminine
  // gender gives "новая".
  ASSERT_EQ(browsing_->UpdateEntry(Bstr(u""), Bstr(u""),
                                   Bstr(EntryText({{EntryField::kSource, u"lamp"},
                                                   {EntryField::kTranslation, u"люстр"},
                                                   {EntryField::kPos, u"Noun"},
                                                   {EntryField::kGender, u"Feminine"},
                                                   {EntryField::kInflectionPattern, u"лампа"},
                                                   {EntryField::kSpecialInflections, u"люстры"},
                                                   {EntryField::kDictionary, u"Home"}})),
                                   &result),
            kSOk);
  platform::SysFreeString(result);

  // The entry's word, inflected by its pattern and agreeing as a feminine
  // noun; a request that does not name the dictionary is not touched.
  const std::u16string after = TranslateText(with_home, sentence);
  EXPECT_NE(after.find(u"Люстра новая."), std::u16string::npos) << WideToNarrow(after, 65001);
  EXPECT_NE(after, before);
  // Runs after the translation with the dictionary, so it also shows that nothing from that
  // request stays behind.
  EXPECT_EQ(TranslateText(u"", sentence), before);
}

}  // namespace
}  // namespace maravel
