// Russian sentences through the core's exports with the built data files
// and the general Russian-English dictionary (DIC/gen_RE): the words come
// out as English words in their form. The sentence rules may add words
// (articles, auxiliaries) and move them; these tests look for the words the
// analysis gives, in order.
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk::harness {
namespace {

std::vector<std::string> LowerWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalpha(c) || c == '\'' || c >= 0x80) {
      word.push_back(static_cast<char>(std::tolower(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Whether `wanted` stand in `words` in this order (others may stand between).
bool InOrder(const std::vector<std::string>& words, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const std::string& w : words) {
    if (at < wanted.size() && w == wanted[at]) ++at;
  }
  return at == wanted.size();
}

class RussianEnglishWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("DIC/gen_", 1), 0);
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  LoadedCore core_;
  size_t blocks_before_ = 0;
};

TEST_F(RussianEnglishWordsTest, SentencesGiveTheirEnglishWords) {
  struct Case {
    const char* russian;
    std::vector<std::string> english;
  };
  const Case cases[] = {
      {"Он читал книгу.", {"he", "read", "book"}},
      {"Мы живём в городе.", {"we", "live", "in", "city"}},
      {"Я вижу большой дом.", {"i", "see", "big"}},
      {"Он не читал книгу.", {"he", "did", "not", "read", "book"}},
      {"Они были дома.", {"they", "were"}},
      {"Она будет читать.", {"she", "will"}},
      // A full participle is the verb's past participle.
      {"Проданный дом стоит здесь.", {"sold", "house"}},
      {"Использованные билеты лежат на столе.", {"used", "tickets"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.russian);
    std::string out = core_.TranslateText(c.russian);
    EXPECT_TRUE(InOrder(LowerWords(out), c.english)) << out;
  }
}

// Words whose English-Russian sections no paradigm fits (a fleeting vowel,
// a present stem of its own) read in every form from the hand-written
// source.
TEST_F(RussianEnglishWordsTest, WordsTheImportDropsAreRead) {
  struct Case {
    const char* russian;
    std::vector<std::string> english;
  };
  const Case cases[] = {
      {"Начало фильма было скучным.", {"beginning", "film"}},
      {"В начале года он уехал.", {"beginning", "year"}},
      {"Он взял образцы воды.", {"took", "samples", "water"}},
      {"Сильный кашель мешал ему.", {"strong", "cough"}},
      {"Врач слушал его кашель.", {"doctor", "cough"}},
      {"Они приняли решение.", {"they", "took", "decision"}},
      {"Этот показатель вырос.", {"indicator"}},
      {"Мы ждали тридцать секунд.", {"we", "seconds"}},
      {"Маска защитила его.", {"protected"}},
      {"Цены снизились.", {"prices", "reduced"}},
      {"Вирус инфицирует клетки.", {"virus", "infects", "cells"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.russian);
    std::string out = core_.TranslateText(c.russian);
    EXPECT_TRUE(InOrder(LowerWords(out), c.english)) << out;
  }
}

// An everyday text whose words the English-Russian source knows: nearly
// every word comes out as an English word. A word is missed when its
// output is what a dictionary without it gives (its transliteration).
TEST(RussianEnglishTextTest, NearlyEveryWordOfAnEverydayTextIsTranslated) {
  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/core/ru_en/testdata/everyday_text.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> words;
  std::string word;
  for (char ch : text.str()) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || std::isalpha(c)) {
      word.push_back(ch);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  ASSERT_GE(words.size(), 200u);

  std::vector<std::string> unknown;
  {
    LoadedCore core;
    ASSERT_TRUE(core.loaded());
    ASSERT_EQ(core.Open("testdata/driver/driver_", 1), 0);
    for (const std::string& w : words) unknown.push_back(core.TranslateText(w));
  }
  LoadedCore core;
  ASSERT_TRUE(core.loaded());
  ASSERT_EQ(core.Open("DIC/gen_", 1), 0);
  size_t translated = 0;
  std::string misses;
  for (size_t k = 0; k < words.size(); ++k) {
    std::string out = core.TranslateText(words[k]);
    if (out != unknown[k]) {
      ++translated;
    } else {
      misses += " " + words[k];
    }
  }
  double share = static_cast<double>(translated) / static_cast<double>(words.size());
  std::printf("translated %zu of %zu words (%.1f%%); missed:%s\n", translated, words.size(),
              share * 100.0, misses.c_str());
  EXPECT_GE(share, 0.95) << "missed:" << misses;
}

}  // namespace
}  // namespace vesk::harness
