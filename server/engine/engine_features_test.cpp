/*
 * Checks the Features description from two sides. The EngineFeaturesTest cases create dictionary
 * files and registry values, build a request under an EngineLock and compare the text a host would
 * receive. The EngineFeaturesXmlTest cases need no engine: they fill the records by hand and run
 * WriteXml and ReadXml against each other or on cut-down text. The cases share process-wide state:
 * host switches that are read once, technical-dictionary lists kept per language code, and the
 * stored dictionary maximum. A new case that compares technical names therefore needs a language
 * code no other case asks for, and must create its files before the first request with that code.
 */
#include "server/engine/engine_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "server/engine/engine_lock.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"
#include "server/support/settings/config_prefs.h"
#include "server/support/settings/host_features.h"
#include "server/support/settings/registry.h"
#include "server/support/system/program_name.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

using test_host::CoreFolderTest;
using test_host::Item;
using test_host::Narrow;
using test_host::Options;

// The host of these tests supports technical and user dictionaries. Its
// switches are read once per process, so they are set before any test runs.
class HostSwitchesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Registry host(platform::kHkeyLocalMachine, kHostKeyPath);
    host.SetBool("SupportsUserDictionaries", true);
    host.SetBool("SupportsTechnicalDictionaries", true);
    // Read now, while this registry is the process's: tests that point the
    // registry elsewhere later see the same switches.
    AreUserDictionariesSupported();
    IsUserDictionaryCreationSupported();
    AreTechnicalDictionariesSupported();
  }
};
::testing::Environment* const kHostSwitches =
    ::testing::AddGlobalTestEnvironment(new HostSwitchesEnvironment);

// The content of the "Features" element as the host reads it: unescaped once.
std::u16string FeaturesBody(const std::u16string& features) {
  // With a start position of 0, rfind can match only at the front, so this is a prefix test.
  EXPECT_EQ(features.rfind(u"<Features>", 0), 0u) << Narrow(features);
  // The closing tag and its line break are 12 characters. The size test keeps a shorter text from
  // wrapping the subtraction around and making substr throw, so such a text fails as a comparison.
  EXPECT_EQ(features.size() >= 12 ? features.substr(features.size() - 12) : u"", u"</Features>\n");
  // The element is cut out while its content is still escaped, so no inner tag can be taken for
  // markup of the outer level. One unescape then yields the parts' own tags.
  return XmlUnescape(GetXmlElement(features, u"Features"), nullptr);
}

// The engine's configuration keys, machine and user.
std::string ConfigurationPath() { return MakeConfigurationKeyPath(GetProgramBaseName()); }

// Fixture for the cases that go through the engine. The stored maximum is cleared before and after
// each case, so a number set by one case does not change the MaximumDictionaries another one sees.
class EngineFeaturesTest : public CoreFolderTest {
 protected:
  void SetUp() override {
    CoreFolderTest::SetUp();
    LoadFakeCore();
    ClearMaximum();
  }
  void TearDown() override {
    ClearMaximum();
    CoreFolderTest::TearDown();
  }

  // Both places have to be emptied: the user's value wins over the machine's, so one left behind
  // would hide whatever a later case stores for the machine.
  static void ClearMaximum() {
    Registry(platform::kHkeyLocalMachine, ConfigurationPath()).DeleteValue("Maximum Dictionaries");
    Registry(platform::kHkeyCurrentUser, MakeUserKeyPath(ConfigurationPath()))
        .DeleteValue("Maximum Dictionaries");
  }

  // The lock lives for this one call; the text is complete before the destructor closes the
  // request. Call it with no other EngineLock alive on the thread, because a lock's constructor
  // replaces the current request.
  std::u16string BuildFeatures(const std::u16string& options) {
    EngineLock lock(Options(options));
    return lock.BuildFeatures();
  }
};

TEST_F(EngineFeaturesTest, DescribesTheEngineAndItsDictionaries) {
  // One place goes to the general dictionary, so the stored 8 is reported as 7 below.
  Registry(platform::kHkeyLocalMachine, ConfigurationPath()).SetDword("Maximum Dictionaries", 8);
  MakeFile("Technical Dictionaries/medical_er.dic");
  MakeFile("Technical Dictionaries/legal_er.dic");
  MakeFile("User Dictionaries/Legal_er.dic");
  // The folder option is a single blank, which selects the base folder of the user dictionaries;
  // an empty text would end the list of folders instead.
  const std::u16string features =
      BuildFeatures(Item(u"UILanguage", u"en") + Item(u"UDFolders_0", u" "));

  // Compared as one whole text, so the order of the parts and each line break count too. The legal
  // dictionary comes before medical although its file was made second, because the list is ordered
  // by stem. The user dictionary is listed without its _er.dic ending.
  const std::u16string body =
      u"<VendorCode>VESK</VendorCode>\n"
      u"<SupportAlternateWord>S</SupportAlternateWord>\n"
      u"<SupportsDictionaryBrowsing>E</SupportsDictionaryBrowsing>\n"
      u"<IsCompositeEngine>0</IsCompositeEngine>\n"
      u"<SupportCreatingUDs>1</SupportCreatingUDs>\n"
      u"<SupportDeletingUDs>1</SupportDeletingUDs>\n"
      u"<TopLevelFeatures><t:Option Name=\"MaximumDictionaries\">7</t:Option>\n"
      u"<t:Option Name=\"MaximumUserDictionaries\">1</t:Option></TopLevelFeatures>\n"
      u"<FL><Name>Input</Name>\n<UIName>Input</UIName>\n<SourceLanguage>1</SourceLanguage>\n"
      u"<F><Name>HandleInputEMailPrefixes</Name>\n"
      u"<UIName>Recognize email prefix quoting (e.g. '>>>')</UIName>\n"
      u"<Type>CheckBox</Type>\n<DefaultValue>1</DefaultValue>\n</F>\n</FL>\n"
      u"<TD><Name>legal</Name>\n<UIName>Legal</UIName>\n</TD>\n"
      u"<TD><Name>medical</Name>\n<UIName>Medical</UIName>\n</TD>\n"
      u"<UD>Legal</UD>\n";
  EXPECT_EQ(FeaturesBody(features), body);
  // Only the outer tags are markup; the body reaches the host escaped.
  EXPECT_NE(features.find(u"&lt;VendorCode&gt;VESK&lt;/VendorCode&gt;\n"), std::u16string::npos);
  // Finding the entities in this form shows that the text was escaped once; a second pass would
  // have turned each ampersand into an entity of its own.
  EXPECT_NE(features.find(u"(e.g. '&gt;&gt;&gt;')"), std::u16string::npos);
  EXPECT_EQ(features.find(u"<VendorCode>"), std::u16string::npos);
}

// The technical-dictionary lists are kept per language code for the life of
// the process, so each test asks with codes of its own.
TEST_F(EngineFeaturesTest, TextsFollowTheMessageLanguage) {
  // The files are made in a different order from the one expected, which is legal, medical,
  // packaging, patents.
  MakeFile("Technical Dictionaries/medical_er.dic");
  MakeFile("Technical Dictionaries/legal_er.dic");
  MakeFile("Technical Dictionaries/patents_er.dic");
  MakeFile("Technical Dictionaries/packaging_er.dic");
  MakeFile("User Dictionaries/Legal_er.dic");
  MakeFile("User Dictionaries/Team/Notes_er.dic");
  const std::u16string folders = Item(u"UDFolders_0", u" ") + Item(u"UDFolders_1", u"Team");
  // The codes ja and ru expect the English texts, while zh, de and fr expect their own.
  const struct {
    const char16_t* code;  // the request's "UILanguage"; null: no option
    const char16_t* group;
    const char16_t* option;
    std::vector<std::u16string> technical;  // in the order of the stems
  } kCases[] = {
      // Without the option the list is the one kept for the empty code, which
      // an earlier test may have asked for: only the texts are compared.
      {nullptr, u"Input", u"Recognize email prefix quoting (e.g. '>>>')", {}},
      {u"ja",
       u"Input",
       u"Recognize email prefix quoting (e.g. '>>>')",
       {u"Legal", u"Medical", u"Packaging", u"Patents"}},
      {u"zh", u"输入", u"识别邮件前缀引用 (e.g. '>>>')", {u"法律", u"医药", u"包装", u"专利"}},
      {u"de",
       u"Eingabe",
       u"Email-Zitaten-Präfix erkennen (z.B. '>>>')",
       {u"Recht", u"Medizin", u"Verpackung", u"Patente"}},
      {u"fr",
       u"Entrée",
       u"Reconnaître les caractères de préfixe email (ex. >>>)",
       {u"Juridique", u"Médical", u"Conditionnement", u"Patentes"}},
      {u"ru",
       u"Input",
       u"Recognize email prefix quoting (e.g. '>>>')",
       {u"Legal", u"Medical", u"Packaging", u"Patents"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code == nullptr ? "no UILanguage" : Narrow(c.code));
    // Building sets the process-wide message language for the request, so the value is taken
    // before the call and must be back in place after it.
    const int32_t before = UiLanguage.load();
    const std::u16string body = FeaturesBody(
        BuildFeatures(folders + (c.code == nullptr ? u"" : Item(u"UILanguage", c.code))));
    EXPECT_EQ(UiLanguage.load(), before);
    // The user dictionaries' names are the same in every language.
    EXPECT_EQ(GetXmlElements(body, u"UD"),
              (std::vector<std::u16string>{u"Legal", u"Team\\Notes"}));
    const std::u16string group = GetXmlElement(body, u"FL");
    EXPECT_EQ(GetXmlElement(group, u"UIName"), c.group);
    EXPECT_EQ(GetXmlElement(GetXmlElement(group, u"F"), u"UIName"), c.option);
    if (c.technical.empty()) continue;
    const std::vector<std::u16string> pairs = GetXmlElements(body, u"TD");
    // Must stop the test on a mismatch, because the loop below uses the number of pairs to index
    // both the expected names and the four stems.
    ASSERT_EQ(pairs.size(), c.technical.size());
    const char16_t* kStems[] = {u"legal", u"medical", u"packaging", u"patents"};
    for (size_t i = 0; i < pairs.size(); ++i) {
      // The name stays the file's stem in each language; only the UI name is translated.
      EXPECT_EQ(GetXmlElement(pairs[i], u"Name"), kStems[i]);
      EXPECT_EQ(GetXmlElement(pairs[i], u"UIName"), c.technical[i]);
    }
  }
}

TEST_F(EngineFeaturesTest, UserDictionariesOfTheRequestsFolders) {
  MakeFile("User Dictionaries/Legal_er.dic");
  // Without the _er ending the file is still listed, but under its full file name, notes.dic; the
  // .txt file beside it is not listed.
  MakeFile("User Dictionaries/notes.dic");
  MakeFile("User Dictionaries/readme.txt");
  MakeFile("User Dictionaries/Team/Legal_er.dic");
  MakeFile("User Dictionaries/Team/Deep/Hidden_er.dic");
  // Folder numbers are followed from 0 up to the first missing or empty one. With only UDFolders_1
  // given, Team is not reached and the list is empty. A folder that does not exist gives an empty
  // list as well, not an error.
  const struct {
    const char* name;
    std::u16string options;
    std::vector<std::u16string> listed;  // sorted
  } kCases[] = {
      {"one blank lists the base folder", Item(u"UDFolders_0", u" "), {u"Legal", u"notes.dic"}},
      {"a subfolder, not below it", Item(u"UDFolders_0", u"Team"), {u"Team\\Legal"}},
      {"with its closing backslash", Item(u"UDFolders_0", u"Team\\"), {u"Team\\Legal"}},
      {"two folders",
       Item(u"UDFolders_0", u"Team") + Item(u"UDFolders_1", u"Team\\Deep"),
       {u"Team\\Deep\\Hidden", u"Team\\Legal"}},
      {"number 0 missing", Item(u"UDFolders_1", u"Team"), {}},
      {"number 0 empty", Item(u"UDFolders_0", u"") + Item(u"UDFolders_1", u"Team"), {}},
      {"a folder that does not exist", Item(u"UDFolders_0", u"Nowhere"), {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> listed = GetXmlElements(
        FeaturesBody(BuildFeatures(Item(u"UILanguage", u"xx-ud") + c.options)), u"UD");
    // The cases check which names are listed, not their order. In the two-folder case Team is
    // asked for first, yet Team\Deep\Hidden sorts ahead of Team\Legal.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(EngineFeaturesTest, FolderOutsideTheUserDictionariesIsRefused) {
  // Makes the first folder below a real one with a dictionary in it, so its refusal cannot come
  // from the folder being absent.
  MakeFile("Technical Dictionaries/legal_er.dic");
  // The last entry goes down one level and up two, ending above the user dictionaries although it
  // does not begin with a climb.
  for (const char16_t* folder :
       {u"..\\Technical Dictionaries", u"C:\\Eng", u"\\Team", u"a\\..\\.."}) {
    SCOPED_TRACE(Narrow(folder));
    // Built outside the expectation, so the exception has to come from BuildFeatures and not from
    // constructing the request.
    EngineLock lock(Options(Item(u"UILanguage", u"xx-folder") + Item(u"UDFolders_0", folder)));
    EXPECT_THROW(lock.BuildFeatures(), StringException);
  }
}

TEST_F(EngineFeaturesTest, MaximumDictionariesLeavesOnePlaceForTheGeneralDictionary) {
  const std::string machine_path = ConfigurationPath();
  const std::string user_path = MakeUserKeyPath(machine_path);
  const struct {
    const char* name;
    int64_t machine;  // -1: absent
    int64_t user;
    int32_t expected;
  } kCases[] = {
      {"nothing stored", -1, -1, 3},
      {"registration's 8", 8, -1, 7},
      {"the user's value wins", 8, 5, 4},
      {"a stored 0 never goes negative", 0, -1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Without this the user's 5 from the third case would still win in the fourth, giving 4 where
    // 0 is expected.
    ClearMaximum();
    if (c.machine >= 0) {
      Registry(platform::kHkeyLocalMachine, machine_path)
          .SetDword("Maximum Dictionaries", static_cast<platform::DWORD>(c.machine));
    }
    if (c.user >= 0) {
      Registry(platform::kHkeyCurrentUser, user_path)
          .SetDword("Maximum Dictionaries", static_cast<platform::DWORD>(c.user));
    }
    // The cases differ within one process, so the value has to be read from the registry again at
    // each call.
    EXPECT_EQ(GetMaximumDictionaries(), c.expected);
    const std::u16string top = GetXmlElement(
        FeaturesBody(BuildFeatures(Item(u"UILanguage", u"xx-max"))), u"TopLevelFeatures");
    EXPECT_EQ(SplitOptionsText(top)[u"MaximumDictionaries"], IntToWString(c.expected));
    EXPECT_EQ(SplitOptionsText(top)[u"MaximumUserDictionaries"], u"1");
  }
}

TEST_F(EngineFeaturesTest, TechnicalListIsKeptPerLanguageCode) {
  MakeFile("Technical Dictionaries/ecology_er.dic");
  // Held to the end of the test because GetTechnicalDictionaries requires the engine lock; the
  // request itself is not used.
  EngineLock lock(Options(u""));
  const std::vector<std::string> first = GetTechnicalDictionaries(u"es").Stems();
  EXPECT_EQ(first, std::vector<std::string>{"ecology"});
  MakeFile("Technical Dictionaries/economy_er.dic");
  // The same code text keeps its list; another code looks again.
  EXPECT_EQ(GetTechnicalDictionaries(u"es").Stems(), first);
  // This code is asked for here for the first time, so its list is built now and includes the file
  // added after the es list was kept.
  EXPECT_EQ(GetTechnicalDictionaries(u"it").Stems(),
            (std::vector<std::string>{"ecology", "economy"}));
  EXPECT_EQ(GetTechnicalDictionaries(u"it").entries().at("economy"), u"Scienze economiche");
}

TEST(EngineFeaturesXmlTest, ReadsBackWhatItWrites) {
  EngineFeatures written(u"VESK", 2, 1);
  written.IsCompositeEngine = true;
  written.SupportDeletingUDs = true;
  written.TopLevelFeatures[u"MaximumDictionaries"] = u"7";
  OptionGroup group;
  group.Name = u"Output";
  // The markup characters must survive the trip through one escape and one unescape.
  group.UIName = u"Ausgabe & <mehr>";
  OptionDescription option;
  option.Name = u"Style";
  option.UIName = u"Stil";
  option.Type = u"Combo";
  option.DefaultValue = u"a";
  option.Values = {{u"a", u"Erste"}, {u"b", u"Zweite"}};
  // The second option has an empty UI name and default value. Both are written as empty elements,
  // since a missing one would end the reading of that option.
  group.Options = {option, OptionDescription{u"Empty", u"", u"EditField", u"", {}}};
  written.FL = {group};
  written.TD = {{u"legal", u"法律"}};
  written.UD = {u"Team\\Legal", u"Mine"};

  EngineFeatures read(u"", 0, 0);
  read.ReadXml(written.WriteXml());
  EXPECT_EQ(read.VendorCode, u"VESK");
  EXPECT_EQ(read.SupportAlternateWord, 2);
  EXPECT_EQ(read.SupportsDictionaryBrowsing, 1);
  EXPECT_TRUE(read.IsCompositeEngine);
  // The one flag left false stands between two true ones, so a value read into the wrong field
  // would show.
  EXPECT_FALSE(read.SupportCreatingUDs);
  EXPECT_TRUE(read.SupportDeletingUDs);
  EXPECT_EQ(read.TopLevelFeatures, written.TopLevelFeatures);
  ASSERT_EQ(read.FL.size(), 1u);
  EXPECT_EQ(read.FL[0].Name, u"Output");
  EXPECT_EQ(read.FL[0].UIName, u"Ausgabe & <mehr>");
  EXPECT_FALSE(read.FL[0].SourceLanguage);
  ASSERT_EQ(read.FL[0].Options.size(), 2u);
  EXPECT_EQ(read.FL[0].Options[0].Type, u"Combo");
  EXPECT_EQ(read.FL[0].Options[0].Values, option.Values);
  EXPECT_EQ(read.FL[0].Options[1].Name, u"Empty");
  EXPECT_EQ(read.TD, written.TD);
  EXPECT_EQ(read.UD, written.UD);
}

TEST(EngineFeaturesXmlTest, UnknownCapabilityNumbersAreLeftOut) {
  // Neither 5 nor -1 has a letter, so both elements are left out entirely.
  EngineFeatures written(u"VESK", 5, -1);
  const std::u16string xml = written.WriteXml();
  EXPECT_EQ(xml.find(u"SupportAlternateWord"), std::u16string::npos);
  EXPECT_EQ(xml.find(u"SupportsDictionaryBrowsing"), std::u16string::npos);
  // The reader then keeps what its fields held.
  EngineFeatures read(u"", 1, 2);
  read.ReadXml(xml);
  EXPECT_EQ(read.SupportAlternateWord, 1);
  EXPECT_EQ(read.SupportsDictionaryBrowsing, 2);
}

TEST(EngineFeaturesXmlTest, RecordsWithMissingElementsReadWhatIsThere) {
  OptionDescription option;
  option.Type = u"unchanged";
  // "UIName" is missing: it and everything after it keep their values.
  option.ReadXml(u"<Name>N</Name>\n<Type>CheckBox</Type>\n<V><Name>x</Name></V>");
  EXPECT_EQ(option.Name, u"N");
  EXPECT_EQ(option.Type, u"unchanged");
  EXPECT_TRUE(option.Values.empty());
  OptionGroup group;
  // No UIName occurs in this text, so reading ends within the group's header and the F element
  // does not become an option.
  group.ReadXml(u"<F><Name>lost</Name></F>");
  EXPECT_TRUE(group.Options.empty());
}

}  // namespace
}  // namespace maravel
