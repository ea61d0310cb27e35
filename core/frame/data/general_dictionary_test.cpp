// The general dictionary the build makes: the hand-written articles and the
// vocabulary imported from Debian's mueller7-dict and hunspell-ru. Read
// through the look-up the core uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/io/char_conversion.h"

namespace vesk {
namespace {

const std::string kDictionary = std::string(VESK_BIN_DIR) + "/DIC/gen_";

std::string To1251(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) out += static_cast<char>(UnicodeTo1251(unit));
  return out;
}

// The number of articles (headwords) of the built data file.
size_t ArticleCount() {
  std::ifstream in(kDictionary + "ER.dic", std::ios::binary);
  EXPECT_TRUE(in);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t count = 0;
  for (size_t pos = 0; pos + 4 <= data.size(); ++count) {
    pos += static_cast<size_t>(data[pos] | data[pos + 1] << 8) + 2;
  }
  return count;
}

class GeneralDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VESK_DICTIONARY_IMPORTED) {
      GTEST_SKIP() << "mueller7-dict or hunspell-ru was missing when the build was configured: "
                      "the general dictionary holds the hand-written articles alone";
    }
    ASSERT_TRUE(AllocArticleBuffer());
    Text255 names[kMaxDictionaries];
    names[0] = Text255(kDictionary);
    int status = -9;
    ASSERT_TRUE(OpenDictionarySet(set_, names, 0, status, 0));
  }
  void TearDown() override {
    CloseDictionarySet(set_);
    FreeArticleBuffer();
  }
  // The words of the first translation of the first section of `key`,
  // joined with blanks; empty when the key is missing.
  std::string FirstTranslation(const std::string& key) {
    if (LookUpWord(set_, Text255(key), 1) != kLookUpFound) return "";
    UnpackedBlock source, translation;
    if (!NextTranslation(set_, source, translation)) return "";
    std::string s;
    for (size_t w = 0; w < translation.block.word_count; ++w) {
      if (w > 0) s += ' ';
      s += translation.block.words[w].text.view();
    }
    return s;
  }
  DictionarySet set_;
};

TEST_F(GeneralDictionaryTest, HoldsTheImportedVocabulary) { EXPECT_GE(ArticleCount(), 30000u); }

// Frequent words of licences, manual pages and user manuals: the override
// file's choices (file is a файл, not a напильник), imported senses and
// hand-written articles, each by the stem of its first translation.
TEST_F(GeneralDictionaryTest, FrequentWordsReadTheirChosenSense) {
  struct Case {
    const char* english;
    const char16_t* russian;
  };
  const Case cases[] = {
      {"file", u"файл"},         {"kernel", u"яд"},          {"code", u"код"},
      {"mail", u"почт"},         {"host", u"хост"},          {"check", u"проверя"},
      {"digit", u"цифр"},        {"license", u"лиценз"},     {"software", u"программн обеспечен"},
      {"interface", u"интерфейс"}, {"byte", u"байт"},        {"backup", u"резервн коп"},
      {"keyword", u"ключев слов"}, {"directory", u"каталог"}, {"folder", u"пап"},
      {"command", u"команд"},    {"option", u"параметр"},    {"output", u"вывод"},
      {"input", u"ввод"},        {"pattern", u"шаблон"},     {"match", u"совпада"},
      {"archive", u"архив"},     {"server", u"сервер"},      {"network", u"сет"},
      {"window", u"ок"},         {"screen", u"экран"},       {"menu", u"меню"},
      {"button", u"кноп"},       {"link", u"ссыл"},          {"install", u"устанавлива"},
      {"print", u"печата"},      {"display", u"показыва"},   {"copy", u"коп"},
      {"source", u"источник"},   {"modify", u"изменя"},      {"distribute", u"распространя"},
      {"convey", u"переда"},     {"freedom", u"свобод"},     {"permission", u"разрешен"},
      {"warranty", u"гарант"},  {"author", u"автор"},       {"device", u"устройств"},
      {"string", u"строк"},      {"error", u"ошиб"},         {"message", u"сообщен"},
      {"member", u"член"},       {"document", u"документ"},  {"program", u"программ"},
      {"work", u"работ"},        {"however", u"однако"},
  };
  ASSERT_EQ(std::size(cases), 50u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(FirstTranslation(c.english), To1251(c.russian));
  }
}

// A form the English analysis derives keeps no article of its own: "works"
// is read as a form of "work", not as Mueller's завод.
TEST_F(GeneralDictionaryTest, InflectedHeadwordsAreLeftToTheAnalysis) {
  for (const char* form : {"works", "went", "opened", "files"}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(LookUpWord(set_, Text255(form), 1), kLookUpNotFound);
  }
}

// Headwords and first senses the import once lost: a sense that starts with
// a Latin label (afraid: predic, испуганный), an -ed form that is mostly an
// adjective (tired), a plural-looking noun of its own (physics), an
// irregular form that is a frequent verb itself (lay, beside the past of
// lie), a preposition, numeral or pronoun the hand-written source lacks
// (towards, thirteen, another), a noun whose genitive plural hunspell lists
// apart from its lemma (лицо, лиц; яблоко, яблок).
TEST_F(GeneralDictionaryTest, KeepsHeadwordsTheImportUsedToLose) {
  struct Case {
    const char* english;
    const char16_t* russian;
  };
  const Case cases[] = {
      {"afraid", u"испуганн"}, {"tired", u"устал"},         {"physics", u"физи"},
      {"lay", u"кла"},         {"towards", u"к"},           {"thirteen", u"тринадцать"},
      {"another", u"друг"},    {"face", u"лиц"},            {"apple", u"яблок"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(FirstTranslation(c.english), To1251(c.russian));
  }
}

// The words of every translation of the first section of `key`, one string
// per translation.
std::vector<std::string> SectionTranslations(DictionarySet& set, const std::string& key) {
  std::vector<std::string> out;
  if (LookUpWord(set, Text255(key), 1) != kLookUpFound) return out;
  UnpackedBlock source, translation;
  while (NextTranslation(set, source, translation)) {
    std::string s;
    for (size_t w = 0; w < translation.block.word_count; ++w) {
      if (w > 0) s += ' ';
      s += translation.block.words[w].text.view();
    }
    out.push_back(s);
  }
  return out;
}

// An imported imperfective verb is followed by its perfective: from the
// entry's own pair (решать, решить) or from the table of pairs (класть,
// положить).
TEST_F(GeneralDictionaryTest, ImportedVerbsCarryTheirPerfective) {
  struct Case {
    const char* english;
    const char16_t* perfective;
  };
  const Case cases[] = {{"decide", u"реш"}, {"lay", u"полож"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    std::vector<std::string> got = SectionTranslations(set_, c.english);
    EXPECT_NE(std::find(got.begin(), got.end(), To1251(c.perfective)), got.end());
  }
}

}  // namespace
}  // namespace vesk
