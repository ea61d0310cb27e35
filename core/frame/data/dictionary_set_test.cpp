#include "core/frame/data/dictionary_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/char_conversion.h"

namespace vesk {
namespace {

const std::string kFixtures = std::string(VESK_BIN_DIR) + "/testdata/frame_data/";

// A source block as the test sees it: its words joined with blanks.
std::string Words(const UnpackedBlock& b) {
  std::string s;
  for (size_t w = 0; w < b.block.word_count; ++w) {
    if (w > 0) s += ' ';
    s += b.block.words[w].text.view();
  }
  return s;
}

class DictionarySetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocArticleBuffer());
    InitDictionarySet(set_);
  }
  void TearDown() override {
    CloseDictionarySet(set_);
    FreeArticleBuffer();
  }
  bool OpenFixtures(std::vector<std::string> names, int& status) {
    Text255 paths[kMaxDictionaries];
    for (size_t i = 0; i < names.size() && i < kMaxDictionaries; ++i) {
      paths[i] = names[i].empty() ? Text255() : Text255(kFixtures + names[i]);
    }
    return OpenDictionarySet(set_, paths, 0, status, 0);
  }
  void OpenThree() {
    int status = -9;
    ASSERT_TRUE(OpenFixtures({"first_", "second_", "third_"}, status));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(set_.count, 3);
  }
  // "source | translation | number" of every translation of the section.
  std::vector<std::string> Section() {
    std::vector<std::string> out;
    UnpackedBlock source, translation;
    while (NextTranslation(set_, source, translation)) {
      out.push_back(Words(source) + " | " + Words(translation) + " | " +
                    std::to_string(translation.translation_number));
    }
    return out;
  }
  DictionarySet set_;
};

TEST_F(DictionarySetTest, LooksUpInPriorityOrder) {
  OpenThree();
  struct Case {
    const char* key;
    int results[3];        // LookUpWord in dictionaries 1, 2, 3
    const char* first[3];  // the first translation where found
  };
  const Case cases[] = {
      {"shared", {0, 0, 0}, {"\xEF\xE5\xF0\xE2\xFB\xE9", "\xE2\xF2\xEE\xF0\xEE\xE9", "\xF2\xF0\xE5\xF2\xE8\xE9"}},
      {"deep", {1, 1, 0}, {"", "", "\xE3\xEB\xF3\xE1\xEE\xEA"}},
      {"middle", {1, 0, 1}, {"", "\xF1\xE5\xF0\xE5\xE4\xE8\xED", ""}},
      {"absent", {1, 1, 1}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(testing::Message() << c.key << " in dictionary " << n);
      ASSERT_EQ(LookUpWord(set_, Text255(c.key), n), c.results[n - 1]);
      if (c.results[n - 1] != kLookUpFound) continue;
      UnpackedBlock source, translation;
      ASSERT_TRUE(NextTranslation(set_, source, translation));
      EXPECT_EQ(Words(source), c.key);
      EXPECT_EQ(Words(translation), c.first[n - 1]);
    }
  }
  // Slots beyond the open ones answer "not found".
  EXPECT_EQ(LookUpWord(set_, Text255("shared"), 4), kLookUpNotFound);
  EXPECT_THROW(LookUpWord(set_, Text255("shared"), 9), RunTimeError);
}

TEST_F(DictionarySetTest, DeliversDirectTranslationsThenGroups) {
  OpenThree();
  ASSERT_EQ(LookUpWord(set_, Text255("stone"), 1), kLookUpFound);
  std::vector<std::string> expected = {
      "stone | \xEA\xE0\xEC\xE5\xED | 1",
      "stone | \xE1\xF3\xEB\xFB\xE6\xED\xE8\xEA | 2",
      // The group block counts as translation 3.
      "stone wall | \xEA\xE0\xEC\xE5\xED\xED \xF1\xF2\xE5\xED | 4",
      "stone wall | \xEE\xE3\xF0\xE0\xE4\xE0 | 5",
      "stone wall | \xE7\xE0\xE1\xEE\xF0 | 5",  // another wording keeps the number
      "stone wall | \xEA\xEB\xE0\xE4\xEA\xE0 | 6",
  };
  EXPECT_EQ(Section(), expected);
  EXPECT_FALSE(NextArticle(set_));
}

TEST_F(DictionarySetTest, WalksHomonymSectionsAndGroupsOnly) {
  OpenThree();
  ASSERT_EQ(LookUpWord(set_, Text255("deep"), 3), kLookUpFound);
  EXPECT_EQ(set_.block.block.words[0].attributes[0], 'a');
  EXPECT_EQ(Section().size(), 1u);
  ASSERT_TRUE(NextArticle(set_));
  EXPECT_EQ(set_.block.block.words[0].attributes[0], 'v');
  // No direct translation: the in-group walk stops at once ...
  UnpackedBlock source, translation;
  EXPECT_FALSE(NextTranslationInGroup(set_, source, translation));
  // ... while the full walk reads the first group header.
  ASSERT_TRUE(NextTranslation(set_, source, translation));
  EXPECT_EQ(Words(source), "deep into");
  EXPECT_EQ(source.block.attributes[2], '*');
  // The group has one translation; staying in it ends there.
  EXPECT_FALSE(NextTranslationInGroup(set_, source, translation));
  ASSERT_TRUE(NextTranslation(set_, source, translation));
  EXPECT_EQ(Words(source), "deep water");
  EXPECT_EQ(translation.block.words[0].attributes[0], 'w');
  EXPECT_FALSE(NextTranslation(set_, source, translation));
  EXPECT_FALSE(NextArticle(set_));

  ASSERT_EQ(LookUpWord(set_, Text255("london"), 3), kLookUpFound);
  ASSERT_TRUE(NextTranslation(set_, source, translation));
  EXPECT_EQ(translation.block.attributes[1], 'n');
  EXPECT_EQ(Words(translation), "\xCB\xEE\xED\xE4\xEE\xED");
}

TEST_F(DictionarySetTest, OpeningStopsAtTheFirstFailureOrEmptyName) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    bool ok;
    int status;
    int count;
    uint32_t error;
  };
  const Case cases[] = {
      {"three", {"first_", "second_", "third_"}, true, 0, 3, 0},
      {"empty fourth name", {"first_", "second_", "third_", "", "first_"}, true, 0, 3, 0},
      {"missing second data file", {"first_", "missing_", "third_"}, false, 2, 1, 0x80041031},
      {"missing first", {"missing_"}, false, 2, 0, 0x80041030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = -9;
    EXPECT_EQ(OpenFixtures(c.names, status), c.ok);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(set_.count, c.count);
    if (!c.ok) {
      EXPECT_EQ(DictionaryOpenErrorCode(status, set_.count), c.error);
    }
    CloseDictionarySet(set_);
    EXPECT_EQ(set_.count, 0);
  }
}

TEST_F(DictionarySetTest, RussianToEnglishUsesTheOtherLetterTables) {
  Text255 names[kMaxDictionaries];
  names[0] = Text255(kFixtures + "fourth_");
  int status = -9;
  ASSERT_TRUE(OpenDictionarySet(set_, names, 0, status, 1)) << "opens fourth_RE.dic";
  ASSERT_EQ(LookUpWord(set_, Text255("\xE4\xEE\xEC"), 1), kLookUpFound);  // дом
  EXPECT_EQ(LookUpWord(set_, Text255("dom"), 1), kLookUpNotFound);
  ASSERT_EQ(LookUpWord(set_, Text255("\xE4\xEE\xEC"), 1), kLookUpFound);
  std::vector<std::string> expected = {
      "\xE4\xEE\xEC | house | 1",
      "\xE4\xEE\xEC | home | 2",
      "\xE4\xEE\xEC \xEE\xF2\xE4\xFB\xF5\xE0 | rest home | 4",  // дом отдыха
  };
  EXPECT_EQ(Section(), expected);
}

TEST_F(DictionarySetTest, KeysWithYoFindTheirArticle) {
  Text255 names[kMaxDictionaries];
  names[0] = Text255(kFixtures + "fourth_");
  int status = -9;
  ASSERT_TRUE(OpenDictionarySet(set_, names, 0, status, 1));
  for (const char* key : {"\xE5\xE6", "\xB8\xE6", "\xA8\xE6"}) {  // еж, ёж, Ёж
    SCOPED_TRACE(key);
    bool capital = static_cast<uint8_t>(key[0]) == 0xA8;
    ASSERT_EQ(LookUpWord(set_, Text255(key), 1), capital ? kLookUpNotFound : kLookUpFound);
    if (capital) continue;
    UnpackedBlock source, translation;
    ASSERT_TRUE(NextTranslation(set_, source, translation));
    EXPECT_EQ(Words(source), "\xE5\xE6") << "the stored key";
    EXPECT_EQ(Words(translation), "hedgehog");
  }
  // A key that is absent either way stays absent.
  EXPECT_EQ(LookUpWord(set_, Text255("\xB8\xEB\xEA\xE0"), 1), kLookUpNotFound);  // ёлка
}

TEST(DictionaryOpenErrorCodeTest, MapsStatuses) {
  EXPECT_EQ(DictionaryOpenErrorCode(5, 0), 0x80041010u);
  EXPECT_EQ(DictionaryOpenErrorCode(-2, 1), 0x80041021u);
  EXPECT_EQ(DictionaryOpenErrorCode(-1, 7), 0x80041027u);
  EXPECT_EQ(DictionaryOpenErrorCode(2, 3), 0x80041033u);
  EXPECT_EQ(DictionaryOpenErrorCode(1, 0), 0x80041030u);
}

TEST(DictionarySetIndexTest, MissingIndexClosesTheDataFile) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "vesk_missing_index";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(kFixtures + "first_ER.dic", folder / "copy_ER.dic");
  DictionaryFile dictionary;
  EXPECT_EQ(OpenDictionary(dictionary, Text255((folder / "copy_").string()), 0), -kOpenFailed);
  EXPECT_FALSE(dictionary.data);
  // With the file closed again, it can be removed at once.
  EXPECT_TRUE(fs::remove(folder / "copy_ER.dic"));
  fs::remove_all(folder);
}

// A dictionary file its check file does not vouch for is not opened: a
// data file fails as the data file (2), an index as the index (-2), and
// neither is kept for the next context, which finds it refused too. A
// dictionary without check files (a user's) opens as it is.
TEST(DictionarySetIndexTest, ADamagedFileIsNotOpened) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "vesk_damaged_dictionary";
  const Text255 prefix((folder / "copy_").string());
  struct {
    const char* what;
    const char* damaged;  // the file cut to half its size, or none
    bool check_files;
    int status;
  } const cases[] = {
      {"whole", nullptr, true, kOpenOk},
      {"data file cut", "copy_ER.dic", true, kOpenFailed},
      {"index cut", "copy_ER.NDH", true, -kOpenFailed},
      {"data check file cut", "copy_ER.dic.sum", true, kOpenFailed},
      {"without check files", nullptr, false, kOpenOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"ER.dic", "ER.NDH", "ER.dic.sum", "ER.NDH.sum"}) {
      if (!c.check_files && std::string(name).ends_with(".sum")) continue;
      fs::copy_file(kFixtures + "first_" + name, folder / (std::string("copy_") + name));
    }
    for (int open = 0; open < 2; ++open) {
      if (c.damaged != nullptr && open == 0) {
        fs::resize_file(folder / c.damaged, fs::file_size(folder / c.damaged) / 2);
      }
      DictionaryFile dictionary;
      EXPECT_EQ(OpenDictionary(dictionary, prefix, 0), c.status);
      EXPECT_EQ(static_cast<bool>(dictionary.data), c.status == kOpenOk);
      if (dictionary.data) CloseDictionary(dictionary);
    }
  }
  DropRetainedFiles();
  DropRetainedAnswers();
  fs::remove_all(folder);
}

// The headwords of the starter dictionary, read straight from its data file.
std::vector<std::string> StarterKeys() {
  std::string data_path = std::string(VESK_BIN_DIR) + "/DIC/gen_ER.dic";
  std::ifstream in(data_path, std::ios::binary);
  EXPECT_TRUE(in) << data_path;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> keys;
  for (size_t pos = 0; pos + 4 <= data.size();) {
    size_t size = static_cast<size_t>(ReadLe16(&data[pos])) + 2;
    Text255 key(std::string_view(reinterpret_cast<const char*>(&data[pos + 4]), data[pos + 3]));
    Cp866To1251(key);
    keys.push_back(key.str());
    pos += size;
  }
  return keys;
}

// Every headword of the starter dictionary is found through the look-up and
// gives readable translations.
TEST(StarterDictionaryTest, EveryHeadwordIsFound) {
  std::vector<std::string> keys = StarterKeys();
  ASSERT_GT(keys.size(), 300u);

  ASSERT_TRUE(AllocArticleBuffer());
  DictionarySet set;
  Text255 names[kMaxDictionaries];
  names[0] = Text255(std::string(VESK_BIN_DIR) + "/DIC/gen_");
  int status = -9;
  ASSERT_TRUE(OpenDictionarySet(set, names, 0, status, 0));
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    ASSERT_EQ(LookUpWord(set, Text255(key), 1), kLookUpFound);
    int translations = 0;
    UnpackedBlock source, translation;
    do {
      while (NextTranslation(set, source, translation)) {
        ++translations;
        EXPECT_EQ(source.block.words[0].text.view(), key);
        ASSERT_GE(translation.block.word_count, 1);
        for (size_t w = 0; w < translation.block.word_count; ++w) {
          std::string_view text = translation.block.words[w].text.view();
          EXPECT_FALSE(text.empty());
          for (char ch : text) EXPECT_GE(static_cast<uint8_t>(ch), 0x21);
        }
      }
    } while (NextArticle(set));
    EXPECT_GE(translations, 1);
  }
  CloseDictionarySet(set);
  FreeArticleBuffer();
}

// The paradigm group that a translation word's code belongs to, by its part
// of speech and, for a verb, its type; empty for words whose codes name no
// paradigm of their own (a verb's second code, other parts of speech).
std::string ParadigmGroupOf(const ArticleWord& word, bool second_code) {
  switch (word.attributes[0]) {
    case 'n':
    case 'm':
      return "33";
    case 'a':
      return second_code ? "" : "22";
    case 's':
      return second_code ? "" : "25";
    case 'w':
      return second_code ? "" : "4\xE1";  // 4б
    case 'v':
      if (second_code) return "";
      switch (word.attributes[4]) {
        case 0: return "4\xE0";  // 4а
        case 'i': return "45";
        case 'h': return "46";
        case 'm': return "47";
        case 'd': return "48";
      }
      return "";
  }
  return "";
}

// The entries of group `group` with paradigm code `code`.
std::vector<const ParadigmEntry*> ParadigmEntries(std::string_view group, std::string_view code) {
  std::vector<const ParadigmEntry*> entries;
  for (int g = 1; const ParadigmGroup* pg = ParadigmGroupAt(g); ++g) {
    if (pg->key.view() != group) continue;
    for (int k = pg->first; k <= pg->last; ++k) {
      const ParadigmEntry* e = ParadigmAt(k);
      if (e != nullptr && e->code.view() == code) entries.push_back(e);
    }
  }
  return entries;
}

// A Russian word form that breaks the spelling rules: ы, ю or я after ж, ш,
// ч, щ; ы after к, г, х; ь after a vowel.
bool BreaksSpelling(std::string_view form) {
  auto in = [](uint8_t ch, std::string_view set) {
    return set.find(static_cast<char>(ch)) != std::string_view::npos;
  };
  const std::string_view hushing = "\xE6\xF8\xF7\xF9";
  const std::string_view velar = "\xEA\xE3\xF5";
  const std::string_view vowels = "\xE0\xE5\xB8\xE8\xEE\xF3\xFB\xFD\xFE\xFF";
  for (size_t i = 1; i < form.size(); ++i) {
    uint8_t before = static_cast<uint8_t>(form[i - 1]);
    uint8_t ch = static_cast<uint8_t>(form[i]);
    if (in(before, hushing) && in(ch, "\xFB\xFE\xFF")) return true;
    if (in(before, velar) && ch == 0xFB) return true;
    if (in(before, vowels) && ch == 0xFC) return true;
  }
  return false;
}

class StarterInflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataDirectory(Text255(std::string(VESK_BIN_DIR) + "/"));
    LoadLinguisticData(0);
    ASSERT_TRUE(AllocArticleBuffer());
    Text255 names[kMaxDictionaries];
    names[0] = Text255(std::string(VESK_BIN_DIR) + "/DIC/gen_");
    int status = -9;
    ASSERT_TRUE(OpenDictionarySet(set_, names, 0, status, 0));
  }
  void TearDown() override {
    CloseDictionarySet(set_);
    FreeLinguisticData();
    SetDataDirectory(Text255());
  }
  // Calls `visit` with every translation word of every article.
  template <typename Visit>
  void ForEachTranslationWord(const std::string& key, Visit visit) {
    ASSERT_EQ(LookUpWord(set_, Text255(key), 1), kLookUpFound) << key;
    UnpackedBlock source, translation;
    do {
      while (NextTranslation(set_, source, translation)) {
        for (size_t w = 0; w < translation.block.word_count; ++w) {
          visit(translation.block.words[w]);
        }
      }
    } while (NextArticle(set_));
  }
  DictionarySet set_;
};

// Every code of every Russian word of the starter dictionary names a
// paradigm of its part of speech, and every form the paradigm gives the word
// keeps the spelling rules.
TEST_F(StarterInflectionTest, EveryTranslationHasItsParadigm) {
  int inflected = 0;
  for (const std::string& key : StarterKeys()) {
    ForEachTranslationWord(key, [&](const ArticleWord& word) {
      for (bool second : {false, true}) {
        std::string_view code = second ? word.code2.view() : word.code1.view();
        std::string group = ParadigmGroupOf(word, second);
        if (code.empty() || group.empty()) continue;
        SCOPED_TRACE(key + ": " + word.text.str() + " " + group + " " + std::string(code));
        std::vector<const ParadigmEntry*> entries = ParadigmEntries(group, code);
        EXPECT_FALSE(entries.empty()) << "no paradigm";
        for (const ParadigmEntry* e : entries) {
          for (int16_t ending : e->endings) {
            if (ending == 0) continue;
            // The rules hold where the ending meets the stem; a stem may
            // keep a loan word's own spelling (парашют, брошюра).
            std::string stem = word.text.str();
            std::string form = stem + std::string(EndingText(ending));
            EXPECT_FALSE(BreaksSpelling(form.substr(stem.empty() ? 0 : stem.size() - 1))) << form;
          }
        }
        ++inflected;
      }
    });
  }
  EXPECT_GT(inflected, 500);
}

// Forms of words whose class is easy to get wrong: stems that change, and
// stems ending in a hushing consonant.
TEST_F(StarterInflectionTest, ChosenFormsAreRussian) {
  struct Case {
    const char* key;
    const char* stem;   // the translation's text
    int column;         // form column of its first paradigm entry
    const char* form;
  };
  const Case cases[] = {
      {"raise", "\xEF\xEE\xE4\xED", 2, "\xEF\xEE\xE4\xED\xE8\xEC\xF3\xF2"},            // поднимут
      {"raise", "\xEF\xEE\xE4\xED", 4, "\xEF\xEE\xE4\xED\xFF\xEB"},                    // поднял
      {"understand", "\xEF\xEE", 2, "\xEF\xEE\xE9\xEC\xF3\xF2"},                       // поймут
      {"include", "\xE2\xEA\xEB\xFE\xF7", 8, "\xE2\xEA\xEB\xFE\xF7\xF3"},              // включу
      {"finish", "\xE7\xE0\xEA\xEE\xED\xF7", 2, "\xE7\xE0\xEA\xEE\xED\xF7\xE0\xF2"},  // закончат
      {"take", "\xE2", 2, "\xE2\xEE\xE7\xFC\xEC\xF3\xF2"},                             // возьмут
      {"write", "\xEF\xE8", 8, "\xEF\xE8\xF8\xF3"},                                    // пишу
      {"pay", "\xEF\xEB\xE0", 8, "\xEF\xEB\xE0\xF7\xF3"},                              // плачу
      {"friend", "\xE4\xF0\xF3", 1, "\xE4\xF0\xF3\xE3"},                               // друг
      {"window", "\xEE\xEA", 2, "\xEE\xEA\xED\xE0"},                                   // окна (singular: окно, окна)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stem);
    bool seen = false;
    ForEachTranslationWord(c.key, [&](const ArticleWord& word) {
      if (seen || word.text.view() != c.stem) return;
      seen = true;
      std::vector<const ParadigmEntry*> entries =
          ParadigmEntries(ParadigmGroupOf(word, false), word.code1.view());
      ASSERT_FALSE(entries.empty());
      int16_t ending = entries[0]->endings[static_cast<size_t>(c.column - 1)];
      EXPECT_EQ(word.text.str() + std::string(EndingText(ending)), c.form);
    });
    EXPECT_TRUE(seen);
  }
}

}  // namespace
}  // namespace vesk
