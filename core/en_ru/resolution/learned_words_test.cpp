// Learned words no dictionary knows, through the exports: respelled in
// Russian letters by their suffix and declined in their clause, or built
// from a known stem and a learned prefix; names, acronyms and ordinary
// unknown words stay as they are written.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/en_ru/resolution/learned_words.h"
#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

struct WordsCase {
  const char* english;
  std::vector<std::string> russian;  // words the translation holds
};

class LearnedWordsTest : public harness::StarterCoreTest {
 protected:
  // Each case's translation holds each of its words.
  template <size_t N>
  void ExpectWords(const WordsCase (&cases)[N]) {
    for (const WordsCase& c : cases) {
      SCOPED_TRACE(c.english);
      const std::string out = Translate(c.english);
      const std::vector<std::string> words = WordsOf(out);
      for (const std::string& expected : c.russian) {
        EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected << " in " << out;
      }
    }
  }

  // The words of a translation, punctuation taken off.
  static std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
      if (c == ' ' || c == '.' || c == ',' || c == '?' || c == '!') {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word.push_back(c);
      }
    }
    return words;
  }
};

using harness::SentenceCase;

TEST_F(LearnedWordsTest, LearnedWordsAreDeclinedInTheirClause) {
  const SentenceCase cases[] = {
      // Nouns of each paradigm, in the case their clause gives them.
      {"Baricitinib and tocilizumab reduce hyperinflammation.",
       "Барицитиниб и тоцилизумаб уменьшают гипервоспаление."},
      {"We measured the oxygenation of the pneumocytes.", "Мы измерили оксигенацию пневмоцитов."},
      {"The patients with acidosis received hydroxychloroquine.",
       "Пациенты с ацидозом получили гидроксихлорохин."},
      {"Favipiravir blocks the replicase of the virus.", "Фавипиравир блокирует репликазу вируса."},
      {"Interleukins and chemokines cause coagulopathy.", "Интерлейкины и хемокины вызывают коагулопатию."},
      {"The epidemiologists wrote about glycosides and transcriptomes.",
       "Эпидемиологи написали о гликозидах и транскриптомах."},
      {"The protease cuts the polyprotein.", "Протеаза режет полипротеин."},
      {"He has urticaria and bronchiolitis.", "У него есть уртикария и бронхиолит."},
      {"They gave him umifenovir and ribavirin.", "Они дали ему умифеновир и рибавирин."},
      // Adjectives agree with their noun.
      {"They kept the pseudonymized records.", "Они держали псевдонимизированные записи."},
      // Nouns of a known or a learned adjective.
      {"The pathogenicity of the strains was low.", "Патогенность штаммов была низкой."},
      {"The positivity of the tests was low.", "Положительность тестов была низкой."},
      {"The contagiousness of the strain was high.", "Заразность штамма была высокой."},
      {"The specificity of the assay was high.", "Специфичность анализа была высокой."},
      {"Comorbidities were rare.", "Коморбидности были редкими."},
      // -ея (неделя), a plural of -фаг.
      {"Her hypotension and rhinorrhea were mild.", "Её гипотензия и ринорея были легкими."},
      {"The macrophages ate the bacteria.", "Макрофаги съели бактерии."},
      // A learned prefix on a known stem.
      {"The nonpathogenic strains were proinflammatory.", "Непатогенные штаммы были провоспалительными."},
  };
  ExpectTranslations(cases);
}


TEST_F(LearnedWordsTest, EachClassOfLearnedWordsTakesItsForm) {
  const WordsCase cases[] = {
      {"The doctors treated the bronchiolitis with remdesivir.", {"бронхиолит", "ремдесивиром"}},
      {"This enzyme is a replicase, not an exoribonuclease.", {"репликаза", "экзорибонуклеаза"}},
      {"Metagenomic and serological studies found the virus.", {"Метагеномные", "серологические"}},
      {"The coinfection was more dangerous than the reinfection.", {"Коинфекция", "реинфекция"}},
      {"The urogenital tract had a catarrhal inflammation.", {"Урогенитальный", "катаральное"}},
      {"Pleural changes and hypoxemia were seen on the radiography.",
       {"Плевральные", "гипоксемия", "радиографии"}},
      {"We found no urticaria in these patients.", {"уртикарию"}},
      {"The drug binds to the coreceptor.", {"корецептору"}},
      {"Serologically, the samples were positive.", {"Серологически"}},
      {"The scientists studied the striatum and the hypothalamus.", {"стриатум", "гипоталамус"}},
      {"Physicochemical and etiological factors were studied.", {"Физикохимические", "этиологические"}},
      // A prefix written with a hyphen joins its stem.
      {"Non-pathogenic viruses and anti-inflammatory drugs are different.",
       {"Непатогенные", "противовоспалительные"}},
  };
  ExpectWords(cases);
}

// Names (capitalised inside the sentence, also with a learned ending),
// acronyms, words with digits and unknown words of ordinary English make
// stay as written or go to the name rules.
TEST_F(LearnedWordsTest, NamesAcronymsAndOrdinaryWordsAreNotRespelled) {
  const WordsCase cases[] = {
      {"Google and Amazon sell tablets.", {"Google", "Amazon"}},
      {"The ACE2 receptor binds SARS-CoV-2.", {"ACE2", "SARS-CoV-2"}},
      {"The H5N1 virus and the covid19 tests.", {"H5N1", "covid19"}},
      {"The mRNA vaccine from NovaGen works.", {"mRNA", "NovaGen"}},
      {"The snoodlers were flurbed by the zorping.", {"snoodlers", "flurbed", "zorping"}},
      {"The glorping of the blickets was slow.", {"glorping", "blickets"}},
      {"The crowdfunding helped.", {"crowdfunding"}},
      // Names with learned endings are transcribed as names, with a capital.
      {"She met Gloriosis and Mirabilia in Tarvolitis.", {"Глориосиса", "Мирабилию", "Тарволитисе"}},
  };
  ExpectWords(cases);
}

}  // namespace
}  // namespace vesk
