// Loan words respelled by their suffixes and letters, and native words that
// only end like loans left alone.
#include "core/ru_en/analysis/russian_loan_words.h"

#include <gtest/gtest.h>

#include "core/frame/io/cp1251_literal.h"

namespace vesk {
namespace {

struct Case {
  std::string_view russian;
  // Serves as both the expected text and the trace label that names the row when it fails.
  const char* english;
};

TEST(RussianLoanWordsTest, NounsTakeTheEnglishOfTheirSuffix) {
  // Several rows lean on the order of kNounEndings and on its minimum root of three. миссия has
  // only two letters before -ссия, so -сия takes it: mis + sion, with both s kept because only a
  // shared vowel is merged. In пациент the ц stands before the final и of its root and gives t:
  // pati + ent.
  const Case cases[] = {
      {"вакцинация"_cp1251, "vaccination"}, {"дезинфекция"_cp1251, "disinfection"},
      {"конференция"_cp1251, "conference"}, {"дистанция"_cp1251, "distance"},
      {"версия"_cp1251, "version"},         {"миссия"_cp1251, "mission"},
      {"диффузия"_cp1251, "diffusion"},     {"амнезия"_cp1251, "amnesia"},
      {"биология"_cp1251, "biology"},       {"томография"_cp1251, "tomography"},
      {"гипоксия"_cp1251, "hypoxia"},       {"анемия"_cp1251, "anemia"},
      {"энергия"_cp1251, "energy"},         {"территория"_cp1251, "territory"},
      {"бактерия"_cp1251, "bacteria"},      {"аномалия"_cp1251, "anomaly"},
      {"оптимизм"_cp1251, "optimism"},      {"оптимист"_cp1251, "optimist"},
      {"кардиолог"_cp1251, "cardiologist"}, {"фагоцит"_cp1251, "phagocyte"},
      {"диагноз"_cp1251, "diagnosis"},      {"протеаза"_cp1251, "protease"},
      {"глюкоза"_cp1251, "glucose"},        {"карцинома"_cp1251, "carcinoma"},
      {"структура"_cp1251, "structure"},    {"маркетинг"_cp1251, "marketing"},
      {"пациент"_cp1251, "patient"},        {"гидротерапия"_cp1251, "hydrotherapy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(RespellLoanNoun(c.russian), c.english);
  }
}

TEST(RussianLoanWordsTest, AdjectivesAndVerbsTakeTheEnglishOfTheirSuffix) {
  // вертикальн leaves six letters before -альн and becomes vertic + al. локальн leaves three,
  // short of the five asked there, and falls through to -кальн: lo + cal.
  const Case adjectives[] = {
      {"клиническ"_cp1251, "clinic"},       {"серологическ"_cp1251, "serological"},
      {"инвазивн"_cp1251, "invasive"},      {"респираторн"_cp1251, "respiratory"},
      {"молекулярн"_cp1251, "molecular"},   {"метагеномн"_cp1251, "metagenomic"},
      {"локальн"_cp1251, "local"},          {"визуальн"_cp1251, "visual"},
      {"корректн"_cp1251, "correct"},       {"вертикальн"_cp1251, "vertical"},
  };
  for (const Case& c : adjectives) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(RespellLoanAdjective(c.russian), c.english);
  }
  // In иници the ц before a final и gives t, initi + ate; at the end of реплиц it gives c, replic
  // + ate.
  const Case verbs[] = {
      {"мут"_cp1251, "mutate"},     {"рандомиз"_cp1251, "randomize"}, {"модифиц"_cp1251, "modify"},
      {"иници"_cp1251, "initiate"}, {"реплиц"_cp1251, "replicate"},
  };
  for (const Case& c : verbs) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(RespellLoanVerb(c.russian), c.english);
  }
}

// A native word that merely ends like a loan is no loan: its root before
// the suffix is too short, or the suffix is one native words share.
TEST(RussianLoanWordsTest, NativeWordsAreNotRespelled) {
  // забор ends in -ор but has five letters, short of the seven that weak endings need; мальчик has
  // seven, but no listed ending fits it.
  for (std::string_view noun : {"забор"_cp1251, "улица"_cp1251, "кошка"_cp1251, "мальчик"_cp1251, "кит"_cp1251,
                                "сила"_cp1251, "город"_cp1251}) {
    EXPECT_EQ(RespellLoanNoun(noun), "");
  }
  // повторн is one letter short: -орн needs a root of five and повт has four.
  for (std::string_view stem : {"остальн"_cp1251, "повторн"_cp1251, "печальн"_cp1251, "больш"_cp1251}) {
    EXPECT_EQ(RespellLoanAdjective(stem), "");
  }
}

}  // namespace
}  // namespace vesk
