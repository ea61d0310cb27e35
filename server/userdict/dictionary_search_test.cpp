/*
 * Runs search requests against small dictionaries and checks which entries reach the caller, in
 * what form and after which server calls. The fixture writes two user dictionaries through the
 * server class; a test then builds a request as XML, passes it to SearchDictionary with the
 * fixture's scope, and takes apart the elements handed to the callback. The server's state is
 * shared through State(): a test sets limits or failures there before searching and reads the
 * recorded call arguments afterwards.
 */
#include "server/userdict/dictionary_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bstr.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/dictionary_files.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

using Server = DictionaryServer;

// Gender and pattern are the same for each noun, so tests tell nouns apart by source, translation
// and dictionary alone. The translation is the stem that the pattern's endings are added to:
// "ламп" with pattern "лампа".
std::u16string Noun(const std::u16string& source, const std::u16string& translation,
                    const std::u16string& dictionary) {
  return EntryText({{EntryField::kSource, source},
                    {EntryField::kTranslation, translation},
                    {EntryField::kPos, u"Noun"},
                    {EntryField::kGender, u"Feminine"},
                    {EntryField::kInflectionPattern, u"лампа"},
                    {EntryField::kDictionary, dictionary}});
}

// Sets neither gender nor pattern, so a verb differs from the nouns in its part of speech, which
// is what the filter cases rely on.
std::u16string Verb(const std::u16string& source, const std::u16string& translation,
                    const std::u16string& dictionary) {
  return EntryText({{EntryField::kSource, source},
                    {EntryField::kTranslation, translation},
                    {EntryField::kPos, u"Verb"},
                    {EntryField::kDictionary, dictionary}});
}

// Goes through SearchParams rather than a literal string, so the tests search with the same XML
// that WriteXml produces.
std::u16string Request(const std::u16string& type, const std::u16string& pos,
                       const std::u16string& text, const std::vector<std::u16string>& names) {
  SearchParams params;
  params.search_where = u"S";
  params.search_type = type;
  params.pos = pos;
  params.text = text;
  params.dictionaries = names;
  return params.WriteXml();
}

// Holds two dictionaries with overlapping content. GoogleTest builds a new fixture for each test,
// so a test may overwrite files or unregister the server without restoring them.
class DictionarySearchTest : public ::testing::Test {
 protected:
  DictionarySearchTest() {
    scope_.support = {true, true, true};
    // Each entry serves a case: two sources that differ only in capitals, a source of two words, a
    // verb that shares the beginning "lam", and a translation that looks like markup.
    Write("Legal", {Noun(u"lamp", u"ламп", u"Legal"), Noun(u"Lamp", u"Ламп", u"Legal"),
                    Noun(u"lamp post", u"фонарный столб", u"Legal"),
                    Verb(u"lament", u"оплакивать", u"Legal"), Noun(u"tag", u"<b>", u"Legal")});
    // The backslash in the name is a folder step, so the file becomes Team\Tech_er.dic. "lamp" is
    // here as well as in Legal, which shows whether a search visits both files.
    Write("Team\\Tech", {Noun(u"lamp", u"светильник", u"Team\\Tech"),
                         Noun(u"zebra", u"зебр", u"Team\\Tech")});
    // Four sources in Legal begin with "lam", more than one chunk of two can hold, so a search for
    // them has to go on past its first chunk.
    Server::State().records_per_chunk = 2;
  }

  // The user dictionary `name` holding `entries`, in this order.
  void Write(const std::string& name, const std::vector<std::u16string>& entries) {
    // The folder has to exist before the file is written. The second call finds it there already,
    // which create_directories accepts.
    std::filesystem::create_directories(environment_.data_folder() / "User Dictionaries" / "Team");
    Server::WriteEntries("C:\\Eng\\User Dictionaries\\" + name + "_er.dic",
                         EncodedEntries(entries));
  }

  // The entry texts the host receives, unescaped, for a search request.
  std::vector<std::u16string> Search(const std::u16string& request) {
    // Keeps the entries in the order the callback received them, so callers can check order as
    // well as content. An exception from SearchDictionary passes through to the test.
    std::vector<std::u16string> entries;
    SearchDictionary(request, scope_, [&](const std::u16string& element) {
      // One unescaping turns the content of F back into the entry's own tags, which GetXmlElement
      // can then read.
      entries.push_back(XmlUnescape(GetXmlElement(element, u"F"), nullptr));
    });
    return entries;
  }

  // Labels each result as source@dictionary, for example "lamp@Legal", because the same source may
  // come from both files. The text is UTF-8 (65001).
  std::vector<std::string> Sources(const std::u16string& request) {
    std::vector<std::string> sources;
    for (const std::u16string& entry : Search(request)) {
      sources.push_back(WideToNarrow(GetXmlElement(entry, u"Source"), 65001) + "@" +
                        WideToNarrow(GetXmlElement(entry, u"Dictionary"), 65001));
    }
    return sources;
  }

  // Must stay a member constructed before the constructor body runs, since Write needs its data
  // folder.
  DictionaryEnvironment environment_;
  DictionaryScope scope_;
};

// The three cases that search for "lam" with a filter other than the empty one show its effect:
// "*" gives five entries, "Noun" drops "lament" and leaves four, and "Verb" leaves "lament" alone.
TEST_F(DictionarySearchTest, SearchTypesAndFilters) {
  const struct {
    const char* name;
    const char16_t* type;
    const char16_t* pos;
    const char16_t* text;
    std::vector<std::string> sources;
  } kCases[] = {
      // Exact looks for the text in lower case.
      {"exact", u"Exact", u"*", u"Lamp", {"lamp@Legal", "lamp@Team\\Tech"}},
      {"exact two words", u"Exact", u"*", u"lamp post", {"lamp post@Legal"}},
      {"unknown type is exact", u"Whatever", u"*", u"lamp", {"lamp@Legal", "lamp@Team\\Tech"}},
      {"start passes all the server gives", u"Start", u"*", u"lam",
       {"lamp@Legal", "Lamp@Legal", "lamp post@Legal", "lament@Legal", "lamp@Team\\Tech"}},
      {"rough", u"Rough", u"*", u"lamp",
       {"lamp@Legal", "Lamp@Legal", "lamp post@Legal", "lamp@Team\\Tech"}},
      {"nouns only", u"Start", u"Noun", u"lam",
       {"lamp@Legal", "Lamp@Legal", "lamp post@Legal", "lamp@Team\\Tech"}},
      {"verbs only", u"Start", u"Verb", u"lam", {"lament@Legal"}},
      {"empty filter passes none", u"Start", u"", u"lam", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The order within a dictionary is the server's.
    std::vector<std::string> sources =
        Sources(Request(c.type, c.pos, c.text, {u"Legal", u"Team\\Tech"}));
    // Sorting both lists makes the comparison independent of order while still counting
    // duplicates, so an entry delivered twice would fail the case.
    std::vector<std::string> expected = c.sources;
    std::sort(sources.begin(), sources.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sources, expected);
  }
}

// Results follow the order of the names in the request, so Team\Tech comes first here. The
// request's text has no influence: "ignored" matches no entry, yet all seven come back.
TEST_F(DictionarySearchTest, AllRunsTwentySixSearchesPerFile) {
  EXPECT_EQ(Sources(Request(u"All", u"*", u"ignored", {u"Team\\Tech", u"Legal"})),
            (std::vector<std::string>{"lamp@Team\\Tech", "zebra@Team\\Tech", "Lamp@Legal",
                                      "lament@Legal", "lamp@Legal", "lamp post@Legal",
                                      "tag@Legal"}));
  // One key is recorded per letter and file: 26 letters times 2 files gives 52. Index 25 is the
  // last letter for the first file, and index 26 starts again at "a" for the second.
  const std::vector<std::string> keys = Server::State().ArgumentsOf(3);
  ASSERT_EQ(keys.size(), 52u);
  EXPECT_EQ(keys[0], "a");
  EXPECT_EQ(keys[25], "z");
  EXPECT_EQ(keys[26], "a");
  // The paths line up with the keys: entry 26 is the first one for Legal, so the file is opened
  // again for each letter rather than once per dictionary.
  const std::vector<std::string> opened = Server::State().ArgumentsOf(1);
  EXPECT_EQ(opened[0], "C:\\Eng\\User Dictionaries\\Team\\Tech_er.dic");
  EXPECT_EQ(opened[26], "C:\\Eng\\User Dictionaries\\Legal_er.dic");
  // All 52 searches share a single server object.
  EXPECT_EQ(Server::State().instances_created, 1);
}

// Looks at the raw element, which Search would already have unescaped. The entry for "tag" has the
// translation "<b>", so both the entry's tags and a field's text need escaping.
TEST_F(DictionarySearchTest, FoundEntryArrivesEscapedOnceInsideF) {
  std::vector<std::u16string> elements;
  SearchDictionary(Request(u"Exact", u"*", u"tag", {u"Legal"}), scope_,
                   [&](const std::u16string& element) { elements.push_back(element); });
  ASSERT_EQ(elements.size(), 1u);
  // With start position 0, rfind can match only at the very beginning, so this tests for a prefix.
  EXPECT_EQ(elements[0].rfind(u"<F>&lt;Source&gt;tag&lt;/Source&gt;\n", 0), 0u);
  EXPECT_NE(elements[0].find(u"&lt;Translation&gt;&lt;b&gt;&lt;/Translation&gt;"),
            std::u16string::npos);
  // This sequence would appear if text that was already escaped were escaped a second time.
  EXPECT_EQ(elements[0].find(u"&amp;lt;"), std::u16string::npos);
  const std::u16string entry = XmlUnescape(GetXmlElement(elements[0], u"F"), nullptr);
  EXPECT_EQ(GetXmlElement(entry, u"POS"), u"Noun");
  EXPECT_EQ(GetXmlElement(entry, u"Gender"), u"Feminine");
  EXPECT_EQ(GetXmlElement(entry, u"Dictionary"), u"Legal");
}

// The entry was written without any inflected forms, so the list must be built while decoding,
// from the stem "ламп" and the pattern "лампа". The exact search leaves out "Lamp", hence one
// result.
TEST_F(DictionarySearchTest, DecodedEntryCarriesPatternAndForms) {
  const std::vector<std::u16string> found = Search(Request(u"Exact", u"Noun", u"lamp", {u"Legal"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(GetXmlElement(found[0], u"Translation"), u"ламп");
  EXPECT_EQ(GetXmlElement(found[0], u"Inflection_Pattern"), u"лампа");
  EXPECT_EQ(WideToNarrow(GetXmlElement(found[0], u"Translation_Inflections"), 65001),
            WideToNarrow(u"лампа, лампы, лампе, лампу, лампой", 65001));
}

// A name with no file behind it is skipped and the search goes on to the next name. A name that
// climbs out of the folder with ".." is an error instead and ends the whole request.
TEST_F(DictionarySearchTest, MissingDictionariesContributeNothing) {
  EXPECT_EQ(Sources(Request(u"Exact", u"*", u"zebra", {u"Nowhere", u"Team\\Tech"})),
            std::vector<std::string>{"zebra@Team\\Tech"});
  EXPECT_THROW(Search(Request(u"Exact", u"*", u"zebra", {u"..\\..\\x"})), StringException);
}

// The entries are copied from Team\Tech, yet the result is labelled "System": the dictionary name
// comes from the request, not from the name the entry was made with.
TEST_F(DictionarySearchTest, SystemIsSearchedThroughTheServer) {
  Server::WriteEntries(GetGeneralDictionaryPath(), Server::ReadEntries(
      "C:\\Eng\\User Dictionaries\\Team\\Tech_er.dic"));
  EXPECT_EQ(Sources(Request(u"Exact", u"*", u"zebra", {u"System"})),
            std::vector<std::string>{"zebra@System"});
}

// An error from the callback is contained within the file being searched, unlike a server failure,
// which reaches the caller.
TEST_F(DictionarySearchTest, FailingHostCallbackEndsOnlyThatFile) {
  int calls = 0;
  std::vector<std::u16string> kept;
  EXPECT_NO_THROW(SearchDictionary(Request(u"Start", u"*", u"lam", {u"Legal", u"Team\\Tech"}),
                                   scope_, [&](const std::u16string& element) {
                                     // Call 1 is the first of Legal's four matches. Throwing there
                                     // means the other three are never delivered, so call 2 is
                                     // already the match from Team\Tech.
                                     if (++calls == 1) throw HResultException(platform::kEFail);
                                     kept.push_back(element);
                                   }));
  // The first file's search ended at its first record; the second file gave
  // its one.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find(u"светильник"), std::u16string::npos);
  EXPECT_EQ(Server::State().ArgumentsOf(2).size(), 2u);
}

// Legal can be read without trouble, but the refused second file still makes the whole search
// throw. The later checks fail while fetching records and when the server is no longer registered.
TEST_F(DictionarySearchTest, ServerFailuresEndTheSearchWithAnError) {
  Server::State().refused_opens.insert("C:\\Eng\\User Dictionaries\\Team\\Tech_er.dic");
  std::vector<std::string> sources;
  EXPECT_THROW(Search(Request(u"Exact", u"*", u"lamp", {u"Legal", u"Team\\Tech"})),
               HResultException);
  // Has to come before the next setting, because that setting lives in the same state.
  Server::State().Reset();
  Server::State().chunks_before_failure = 0;
  EXPECT_THROW(Search(Request(u"Exact", u"*", u"lamp", {u"Legal"})), HResultException);
  environment_.UnregisterServer();
  EXPECT_THROW(Search(Request(u"Exact", u"*", u"lamp", {u"Legal"})), HResultException);
}

// The host's callback, as a browse job hands it over.
class RecordingCallback : public platform::ComObjectRoot<IDictionaryBrowseCallback> {
 public:
  // Copies the text, because by COM convention the string belongs to the caller and may be freed
  // after the call. It records the entry even when the answer is a failure.
  platform::HRESULT WriteEntry(platform::BSTR entry) override {
    entries.emplace_back(platform::BstrView(entry));
    return answer;
  }
  platform::HRESULT Done(platform::BYTE) override { return platform::kSOk; }
  std::vector<std::u16string> entries;
  // Returned from each WriteEntry call; a test changes it to play a host that refuses entries.
  platform::HRESULT answer = platform::kSOk;
};

// A failure code returned by the callback becomes an HResultException, the same type the failing
// callback above throws to end a file's search.
TEST_F(DictionarySearchTest, WriteEntryHandsTheElementToTheCallback) {
  auto* callback = new RecordingCallback;
  // The test's own reference keeps the object alive while its fields are read and changed below;
  // the Release at the end gives it back.
  callback->AddRef();
  WriteEntry(callback, u"<F>x</F>\n");
  EXPECT_EQ(callback->entries, std::vector<std::u16string>{u"<F>x</F>\n"});
  callback->answer = platform::kEFail;
  EXPECT_THROW(WriteEntry(callback, u"<F>y</F>\n"), HResultException);
  callback->Release();
}

}  // namespace
}  // namespace maravel
