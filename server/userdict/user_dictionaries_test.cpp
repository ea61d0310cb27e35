/*
 * Exercises the dictionary operations end to end against a dictionary server double, whose static
 * `State()` logs commands and instances and can be told to refuse opens or counts. The fixture
 * holds an environment with a data folder and a scope with everything supported; tests copy the
 * scope and narrow it. Results are checked in three places: the returned listing, the counts kept
 * in the cache, and the files or entries on disk. Since creating and updating dictionaries already
 * fills the cache, tests that want the server asked must call `platform_reset()` between setup and
 * listing.
 */
#include "server/userdict/user_dictionaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/userdict/dict_info_cache.h"
#include "server/userdict/dictionary_files.h"
#include "server/userdict/dictionary_info_list.h"
#include "server/userdict/dictionary_search.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

using Server = DictionaryServer;

// Narrow form of the user folder as the server and the cache see it: cache keys and command
// arguments are full paths below it, ending in "_er.dic". On disk the same files are looked up
// under `environment_.data_folder()`.
const std::string kUserFolder = "C:\\Eng\\User Dictionaries\\";

// Part of speech and gender are fixed so that tests differ only in words and target. The
// `dictionary` field matters most: `ReplaceEntry` takes its target from it.
std::u16string Entry(const std::u16string& source, const std::u16string& translation,
                     const std::u16string& dictionary) {
  return EntryText({{EntryField::kSource, source},
                    {EntryField::kTranslation, translation},
                    {EntryField::kPos, u"Noun"},
                    {EntryField::kGender, u"Masculine"},
                    {EntryField::kDictionary, dictionary}});
}

// gtest builds a new fixture for each test, so `scope_` can be changed freely inside one. It
// starts with no folder options and no technical dictionaries; tests that need them add them.
class UserDictionariesTest : public ::testing::Test {
 protected:
  // The three entries written here are why "System" has the size 3 in the listings below. They are
  // written straight to the file, so no command is logged and no count is remembered.
  UserDictionariesTest() {
    scope_.support = {true, true, true};
    // A general dictionary of three entries.
    Server::WriteEntries(GetGeneralDictionaryPath(),
                         EncodedEntries({Entry(u"house", u"дом", u"System"),
                                         Entry(u"cat", u"дом", u"System"),
                                         Entry(u"dog", u"дом", u"System")}));
  }

  // Forgets the remembered counts and the server's log.
  void platform_reset() {
    // Dictionary files stay as they are; only knowledge about them goes. `Reset` also lifts
    // refusals set on the server, so a test must set `refused_opens` or `refuse_count` after this
    // call.
    DictInfoCache cache;
    for (const std::string& name : cache.GetValueNames()) cache.DeleteValue(name.c_str());
    Server::State().Reset();
  }

  // A user dictionary `name` with `entries` source words.
  void MakeUserDictionary(const std::u16string& name, int entries) {
    // Runs through the operations under test, so it leaves a remembered count and logged commands
    // behind. Source words are "wa", "wb" and so on: i = 0 gives "wa", which keeps them distinct
    // for up to 26 entries.
    CreateUserDictionary(name, scope_);
    for (int i = 0; i < entries; ++i) {
      ReplaceEntry(u"", Entry(u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i)), u"слово",
                              name),
                   scope_);
    }
  }

  // Parses the listing back, so tests compare names and sizes without depending on the XML layout
  // or the order of the elements.
  static DictionaryInfoList Listing(const DictionaryScope& scope) {
    DictionaryInfoList list;
    list.ReadXml(GetDictionaryInfo(scope));
    return list;
  }

  DictionaryEnvironment environment_;
  DictionaryScope scope_;
};

// The number of instances created tells whether a count came from the server or from the cache.
TEST_F(UserDictionariesTest, SystemIsCountedOnceAndRemembered) {
  DictionaryScope scope;  // nothing supported
  EXPECT_EQ(GetDictionaryInfo(scope),
            u"<DictionaryInfo><DI><Name>System</Name>\n<Size>3</Size>\n</DI>\n</DictionaryInfo>\n");
  EXPECT_EQ(Server::State().instances_created, 1);
  EXPECT_EQ(GetCachedEntryCount("System"), 3);
  // The count 3 is now remembered and nothing else is supported, so this listing needs no client
  // and the instance number stays at 1.
  GetDictionaryInfo(scope);
  EXPECT_EQ(Server::State().instances_created, 1);
  // With technical dictionaries supported, the server is started all the same.
  scope.support.technical_dictionaries = true;
  GetDictionaryInfo(scope);
  EXPECT_EQ(Server::State().instances_created, 2);
}

// A refused open must not be stored as a count, or the dictionary would keep an empty size for
// good. `Reset` lifts the refusal, and the next listing counts 3.
TEST_F(UserDictionariesTest, FailedSystemCountIsShownEmptyAndNotRemembered) {
  Server::State().refused_opens.insert(GetGeneralDictionaryPath());
  DictionaryScope scope;
  EXPECT_EQ(Listing(scope).GetSize(u"System"), u"");
  EXPECT_EQ(GetCachedEntryCount("System"), std::nullopt);
  Server::State().Reset();
  EXPECT_EQ(Listing(scope).GetSize(u"System"), u"3");
}

// Both an empty option and a single blank stand for the user folder itself, and "Team\" for the
// folder below it. "Team\Deeper\Hidden" lies one level deeper than either option reaches, so it
// must be absent from the result.
TEST_F(UserDictionariesTest, ListsUserDictionariesOfEachFolderOption) {
  MakeUserDictionary(u"Legal", 2);
  MakeUserDictionary(u"R&D", 1);
  MakeUserDictionary(u"Team\\Medical", 1);
  MakeUserDictionary(u"Team\\Deeper\\Hidden", 1);
  platform_reset();

  DictionaryScope scope = scope_;
  scope.support.technical_dictionaries = false;
  for (const char16_t* root : {u"", u" "}) {
    SCOPED_TRACE(WideToNarrow(root, 65001));
    scope.user_dictionary_folders = {root, u"Team\\"};
    const DictionaryInfoList list = Listing(scope);
    // The whole map is compared, so an extra dictionary fails the test as much as a missing one.
    // The first round counts through the server; the second finds the counts remembered by the
    // first.
    EXPECT_EQ(list.entries(),
              (std::map<std::u16string, std::u16string>{{u"Legal", u"2"},
                                                        {u"R&D", u"1"},
                                                        {u"System", u"3"},
                                                        {u"Team\\Medical", u"1"}}));
  }
  // Names are escaped in the XML.
  EXPECT_NE(GetDictionaryInfo(scope).find(u"<Name>R&amp;D</Name>"), std::u16string::npos);
  EXPECT_EQ(GetCachedEntryCount(kUserFolder + "Legal_er.dic"), 2);
  EXPECT_EQ(GetCachedEntryCount(kUserFolder + "Team\\Medical_er.dic"), 1);

  // Without support the user dictionaries are not listed.
  scope.support.user_dictionaries = false;
  // Only "System" is left, although the folder options are still set.
  EXPECT_EQ(Listing(scope).entries().size(), 1u);
}

TEST_F(UserDictionariesTest, UserDictionaryTheServerCannotOpenHasAnEmptySizeUntilItCan) {
  MakeUserDictionary(u"Legal", 2);
  platform_reset();
  const std::string path = kUserFolder + "Legal_er.dic";
  Server::State().refused_opens.insert(path);
  DictionaryScope scope = scope_;
  scope.support.technical_dictionaries = false;
  scope.user_dictionary_folders = {u""};
  EXPECT_EQ(Listing(scope).GetSize(u"Legal"), u"");
  EXPECT_EQ(GetCachedEntryCount(path), std::nullopt);
  // Clears just the refusal. Nothing was remembered for the failed count, so the next listing asks
  // the server again and gets 2.
  Server::State().refused_opens.clear();
  EXPECT_EQ(Listing(scope).GetSize(u"Legal"), u"2");
}

TEST_F(UserDictionariesTest, UserDictionariesAreListedEvenWithoutAServer) {
  MakeUserDictionary(u"Legal", 1);
  platform_reset();
  // The reset forgot this count too. Without putting it back, the listing would need the server
  // for "System" and throw before reaching the user dictionaries.
  SetCachedEntryCount("System", 3);
  environment_.UnregisterServer();
  DictionaryScope scope = scope_;
  scope.support.technical_dictionaries = false;
  scope.user_dictionary_folders = {u""};
  EXPECT_EQ(Listing(scope).GetSize(u"Legal"), u"");
  // Technical dictionaries need the server.
  scope.support.technical_dictionaries = true;
  EXPECT_THROW(GetDictionaryInfo(scope), HResultException);
}

// An existing dictionary without entries has the size "0", while one whose file is missing has an
// empty size. Both are listed, so the installed list decides what appears, not the files.
TEST_F(UserDictionariesTest, TechnicalDictionariesAreListedWithCounts) {
  Server::WriteEntries(GetTechnicalDictionaryPath("medical"), {});
  DictionaryScope scope;
  scope.support.technical_dictionaries = true;
  scope.technical_dictionaries = {"medical", "absent"};
  const DictionaryInfoList list = Listing(scope);
  EXPECT_EQ(list.GetSize(u"medical"), u"0");
  EXPECT_EQ(list.GetSize(u"absent"), u"");
  EXPECT_EQ(list.entries().count(u"absent"), 1u);
}

// Two steps up from the user folder leave it, so the whole listing is refused rather than this
// option being skipped.
TEST_F(UserDictionariesTest, BadFolderOptionIsRefused) {
  DictionaryScope scope = scope_;
  scope.user_dictionary_folders = {u"..\\..\\"};
  EXPECT_THROW(GetDictionaryInfo(scope), StringException);
}

TEST_F(UserDictionariesTest, CreateMakesFoldersFileAndAZeroCount) {
  CreateUserDictionary(u"Team\\Legal", scope_);
  const std::string path = kUserFolder + "Team\\Legal_er.dic";
  EXPECT_TRUE(std::filesystem::exists(environment_.data_folder() / "User Dictionaries" / "Team" /
                                      "Legal_er.dic"));
  EXPECT_EQ(GetCachedEntryCount(path), 0);
  // Command 5 is the one that creating sends. Comparing the whole vector also shows that it went
  // out once, with the full path as its argument.
  EXPECT_EQ(Server::State().ArgumentsOf(5), std::vector<std::string>{path});

  // Without creation support: the folder and the count, no command.
  platform_reset();
  DictionaryScope scope = scope_;
  scope.support.creating_user_dictionaries = false;
  // The folder and the remembered 0 do not depend on creation support; only the command does. The
  // count therefore exists here without a file behind it.
  CreateUserDictionary(u"Other\\Notes", scope);
  EXPECT_TRUE(std::filesystem::is_directory(environment_.data_folder() / "User Dictionaries" /
                                            "Other"));
  EXPECT_TRUE(Server::State().commands.empty());
  EXPECT_EQ(GetCachedEntryCount(kUserFolder + "Other\\Notes_er.dic"), 0);
}

// Creating over an existing dictionary must neither empty it nor remember 0. The reset in each
// round drops the 2 left by the setup, so the 2 found afterwards was counted anew, with and
// without creation support.
TEST_F(UserDictionariesTest, CreatingAnExistingDictionaryKeepsItsCount) {
  MakeUserDictionary(u"Legal", 2);
  const std::string path = kUserFolder + "Legal_er.dic";
  for (bool creation_supported : {true, false}) {
    SCOPED_TRACE(creation_supported);
    platform_reset();
    DictionaryScope scope = scope_;
    scope.support.creating_user_dictionaries = creation_supported;
    CreateUserDictionary(u"Legal", scope);
    EXPECT_EQ(Server::ReadEntries(path).size(), 2u);
    EXPECT_EQ(GetCachedEntryCount(path), 2);
  }
  // A count the server cannot give is not remembered.
  platform_reset();
  // Set after the reset, which would otherwise lift it. The entries are untouched; only the count
  // reply is missing, so no value may be stored.
  Server::State().refuse_count = true;
  CreateUserDictionary(u"Legal", scope_);
  EXPECT_EQ(GetCachedEntryCount(path), std::nullopt);
}

TEST_F(UserDictionariesTest, DeleteRemovesTheFileAndKeepsTheCount) {
  MakeUserDictionary(u"Legal", 1);
  const std::string path = kUserFolder + "Legal_er.dic";
  DeleteUserDictionary(u"Legal", scope_);
  EXPECT_FALSE(std::filesystem::exists(environment_.data_folder() / "User Dictionaries" /
                                       "Legal_er.dic"));
  // The count outlives the file. Listings are not misled by it, because they start from the
  // dictionaries found in the folders.
  EXPECT_EQ(GetCachedEntryCount(path), 1);
  EXPECT_EQ(Server::State().ArgumentsOf(6), std::vector<std::string>{path});
  // Deleting makes no folder.
  EXPECT_THROW(DeleteUserDictionary(u"Ghost\\Legal", scope_), HResultException);
  EXPECT_FALSE(std::filesystem::exists(environment_.data_folder() / "User Dictionaries" /
                                       "Ghost"));
}

// The names cover the general dictionary, a technical one, a climb out of the folder, an absolute
// path and an empty name. "medical" is refused only because the next line puts it in the scope's
// technical list.
TEST_F(UserDictionariesTest, NamesOutsideTheUserDictionariesAreRefusedUntouched) {
  const char16_t* kRefused[] = {u"System", u"medical", u"..\\DIC\\gen", u"C:\\Eng\\x", u""};
  scope_.technical_dictionaries = {"medical"};
  for (const char16_t* name : kRefused) {
    SCOPED_TRACE(WideToNarrow(name, 65001));
    EXPECT_THROW(CreateUserDictionary(name, scope_), StringException);
    EXPECT_THROW(DeleteUserDictionary(name, scope_), StringException);
    EXPECT_THROW(ReplaceEntry(u"", Entry(u"cat", u"кот", name), scope_), StringException);
  }
  EXPECT_TRUE(Server::State().commands.empty());
  // Refusal has to come before the client is built, so not even a server start may be seen.
  EXPECT_EQ(Server::State().instances_created, 0);
}

TEST_F(UserDictionariesTest, NamesTooLongForTheServerAreRefusedUntouched) {
  // The path is the folder (25 bytes), the name and "_er.dic" (7 bytes).
  const std::u16string longest = u"Long\\" + std::u16string(255 - 25 - 7 - 5, u'n');
  // The longest name has 5 + 218 = 223 characters, making a path of 25 + 223 + 7 = 255 bytes,
  // which is accepted. The extra "n" makes 256. The limit has to hold without creation support
  // too, where no command would be sent to check it.
  const std::u16string too_long = longest + u"n";
  for (bool creation_supported : {true, false}) {
    SCOPED_TRACE(creation_supported);
    DictionaryScope scope = scope_;
    scope.support.creating_user_dictionaries = creation_supported;
    EXPECT_THROW(CreateUserDictionary(too_long, scope), StringException);
    EXPECT_THROW(DeleteUserDictionary(too_long, scope), StringException);
    EXPECT_THROW(ReplaceEntry(u"", Entry(u"cat", u"кот", too_long), scope), StringException);
  }
  EXPECT_EQ(Server::State().instances_created, 0);
  // The "Long" folder would be the first trace of a creation begun before the length was checked.
  EXPECT_FALSE(std::filesystem::exists(environment_.data_folder() / "User Dictionaries" / "Long"));
  EXPECT_TRUE(DictInfoCache().GetValueNames().empty());
  // One character less still fits.
  CreateUserDictionary(longest, scope_);
  EXPECT_EQ(GetCachedEntryCount(kUserFolder + WideToAnsi(longest) + "_er.dic"), 0);
}

TEST_F(UserDictionariesTest, EntryUpdateGoesToTheNamedDictionary) {
  MakeUserDictionary(u"Team\\Legal", 0);
  platform_reset();
  // Starting from a known 0 makes the later 1 proof that the updates refreshed the remembered
  // count.
  SetCachedEntryCount(kUserFolder + "Team\\Legal_er.dic", 0);
  const std::u16string cat = Entry(u"cat", u"кот", u"Team\\Legal");
  const std::u16string kitten = Entry(u"kitten", u"котенок", u"Team\\Legal");
  EXPECT_EQ(ReplaceEntry(u"", cat, scope_), u"");
  // Removes one entry and adds another in a single update, so the dictionary ends with one entry,
  // "kitten", not two.
  EXPECT_EQ(ReplaceEntry(cat, kitten, scope_), u"");
  const auto entries = Server::ReadEntries(kUserFolder + "Team\\Legal_er.dic");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].source.Word(0), "kitten");
  EXPECT_EQ(GetCachedEntryCount(kUserFolder + "Team\\Legal_er.dic"), 1);
  // Removal names the dictionary in the old entry.
  EXPECT_EQ(ReplaceEntry(kitten, u"", scope_), u"");
  EXPECT_TRUE(Server::ReadEntries(kUserFolder + "Team\\Legal_er.dic").empty());
}

// The target comes from the new entry whenever there is one. Falling back to the old entry's
// dictionary, or opening a name that does not exist, would be the ways to write to the wrong
// place.
TEST_F(UserDictionariesTest, EntryUpdateNeverMakesAStrayDictionary) {
  MakeUserDictionary(u"Legal", 1);
  platform_reset();
  const std::u16string in_legal = Entry(u"wa", u"слово", u"Legal");
  // The new entry names no dictionary: refused, even though the old one does.
  const std::u16string unnamed = EntryText({{EntryField::kSource, u"cat"},
                                            {EntryField::kTranslation, u"кот"}});
  EXPECT_THROW(ReplaceEntry(in_legal, unnamed, scope_), StringException);
  // A dictionary that does not exist is not made by an update.
  EXPECT_THROW(ReplaceEntry(u"", Entry(u"cat", u"кот", u"Nowhere"), scope_), StringException);
  EXPECT_THROW(ReplaceEntry(u"", u"", scope_), StringException);
  EXPECT_TRUE(Server::State().commands.empty());
  std::vector<std::string> files;
  // The walk is recursive and yields folders as well as files, so a stray folder would also break
  // the comparison below.
  for (const auto& item : std::filesystem::recursive_directory_iterator(
           environment_.data_folder() / "User Dictionaries")) {
    files.push_back(item.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted before comparing.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Legal_er.NDH", "Legal_er.dic"}));
}

// A host's session with its dictionary editor, end to end.
TEST_F(UserDictionariesTest, CreateListUpdateSearchDelete) {
  DictionaryScope scope = scope_;
  scope.support.technical_dictionaries = false;
  scope.user_dictionary_folders = {u" "};
  CreateUserDictionary(u"Home", scope);
  EXPECT_EQ(Listing(scope).GetSize(u"Home"), u"0");

  const std::u16string cat = Entry(u"cat", u"кот", u"Home");
  ReplaceEntry(u"", cat, scope);
  ReplaceEntry(u"", Entry(u"catalogue", u"каталог", u"Home"), scope);
  EXPECT_EQ(Listing(scope).GetSize(u"Home"), u"2");

  // The exact search for "Cat" must ignore case and leave out "catalogue". The expected hits are
  // one "cat" from each dictionary, in the order the dictionaries are named in the parameters.
  std::vector<std::u16string> found;
  SearchParams params;
  params.search_where = u"S";
  params.search_type = u"Exact";
  params.pos = u"*";
  params.text = u"Cat";
  params.dictionaries = {u"Home", u"System"};
  SearchDictionary(params.WriteXml(), scope, [&](const std::u16string& element) {
    // The "F" element carries the entry text in escaped form. Unescaped, it is the same kind of
    // text that `ReplaceEntry` takes, which the update below relies on.
    found.push_back(XmlUnescape(GetXmlElement(element, u"F"), nullptr));
  });
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(GetXmlElement(found[0], u"Translation"), u"кот");
  EXPECT_EQ(GetXmlElement(found[0], u"Dictionary"), u"Home");
  EXPECT_EQ(GetXmlElement(found[1], u"Dictionary"), u"System");

  // The host sends back the entry it found, changed.
  std::u16string changed = found[0];
  // Replaces the three characters of the old translation in place and leaves the rest of the text
  // as found, so the old entry still matches the stored one and gets removed.
  changed.replace(changed.find(u"кот"), 3, u"кошк");
  ReplaceEntry(found[0], changed, scope);
  const auto entries = Server::ReadEntries(kUserFolder + "Home_er.dic");
  ASSERT_EQ(entries.size(), 2u);
  std::vector<std::u16string> translations;
  for (const DictionaryServerEntry& entry : entries) {
    // The stored words are bytes in code page 1251 and must be decoded before they can be compared
    // with the Cyrillic literals.
    translations.push_back(JoinBlockWords(entry.translation, 1251));
  }
  std::sort(translations.begin(), translations.end());
  EXPECT_EQ(translations, (std::vector<std::u16string>{u"каталог", u"кошк"}));
  EXPECT_EQ(Listing(scope).GetSize(u"Home"), u"2");

  DeleteUserDictionary(u"Home", scope);
  // The count for "Home" is still remembered at this point, but the file is gone, so the
  // dictionary is no longer listed.
  EXPECT_EQ(Listing(scope).entries().count(u"Home"), 0u);
}

// "UDFolders_2" is missing, so reading stops there and "UDFolders_3" is left out. The blank in
// "UDFolders_0" counts as a value and must survive unchanged, since it names the user folder.
TEST(DictionaryScopeOf, TakesTheFolderOptionsUpToTheFirstGap) {
  RequestOptions options;
  options.Load(u"<t:Option Name=\"UDFolders_0\"> </t:Option>"
               u"<t:Option Name=\"UDFolders_1\">Team\\</t:Option>"
               u"<t:Option Name=\"UDFolders_3\">Later</t:Option>");
  const DictionaryScope scope = DictionaryScopeOf(options, {"medical"});
  EXPECT_EQ(scope.user_dictionary_folders, (std::vector<std::u16string>{u" ", u"Team\\"}));
  EXPECT_EQ(scope.technical_dictionaries, std::vector<std::string>{"medical"});
}

}  // namespace
}  // namespace maravel
