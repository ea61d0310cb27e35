// Learned English words respelled in Russian by their suffix and letters,
// with the part of speech and paradigm the suffix gives; words that only end
// like learned ones left alone.
#include "core/en_ru/analysis/english_loan_words.h"

#include <gtest/gtest.h>

#include "core/frame/io/cp1251_literal.h"

namespace vesk {
namespace {

// One row of the table below: the word given and the fields of the result compared with it. The
// Russian texts are cp1251 literals because the comparison is byte by byte and the stems come back
// in that code page.
struct Case {
  const char* english;
  std::string_view stem;
  std::string_view code;
  std::string_view paradigm;
};

// Stem, code and paradigm are checked together, since none of them settles the word alone: а1
// stands for a noun such as "pneumocyte" (code 33) and for an adjective such as "pleural" (code
// 22), and "protease" and "proteases" share the stem протеаз and differ only in paradigm, б1
// against д1.
TEST(EnglishLoanWordsTest, LearnedWordsTakeTheRussianOfTheirSuffix) {
  // A stem is written without its ending, so "serology" is expected as серолог with б6, while the
  // person in "epidemiologist" also ends in -олог and is told apart by а2. A new row needs the
  // paradigm of the form given: a plural's for a plural, and an empty one for an adverb, as in the
  // last row.
  const Case cases[] = {
      // Nouns of -ия (история), the ending left to the paradigm.
      {"dementia", "деменц"_cp1251, "33", "б6"_cp1251},
      {"hypoxemia", "гипоксем"_cp1251, "33", "б6"_cp1251},
      {"anosmia", "аносм"_cp1251, "33", "б6"_cp1251},
      {"neutralization", "нейтрализац"_cp1251, "33", "б6"_cp1251},
      {"oxygenation", "оксигенац"_cp1251, "33", "б6"_cp1251},
      {"coagulopathy", "коагулопат"_cp1251, "33", "б6"_cp1251},
      {"radiography", "радиограф"_cp1251, "33", "б6"_cp1251},
      {"bronchoscopy", "бронхоскоп"_cp1251, "33", "б6"_cp1251},
      {"hypotension", "гипотенз"_cp1251, "33", "б6"_cp1251},
      {"autophagy", "аутофаг"_cp1251, "33", "б6"_cp1251},
      {"hepatomegaly", "гепатомегал"_cp1251, "33", "б6"_cp1251},
      {"immunohistochemistry", "иммуногистохим"_cp1251, "33", "б6"_cp1251},
      // -ея (неделя).
      {"rhinorrhea", "риноре"_cp1251, "33", "б3"_cp1251},
      {"serology", "серолог"_cp1251, "33", "б6"_cp1251},
      // Masculine nouns in a consonant (стол).
      {"bronchiolitis", "бронхиолит"_cp1251, "33", "а1"_cp1251},
      {"acidosis", "ацидоз"_cp1251, "33", "а1"_cp1251},
      {"pathogenesis", "патогенез"_cp1251, "33", "а1"_cp1251},
      {"hydrolysis", "гидролиз"_cp1251, "33", "а1"_cp1251},
      {"pneumocyte", "пневмоцит"_cp1251, "33", "а1"_cp1251},
      {"transcriptome", "транскриптом"_cp1251, "33", "а1"_cp1251},
      {"allergen", "аллерген"_cp1251, "33", "а1"_cp1251},
      {"glycoside", "гликозид"_cp1251, "33", "а1"_cp1251},
      {"cytokine", "цитокин"_cp1251, "33", "а1"_cp1251},
      {"interleukin", "интерлейкин"_cp1251, "33", "а1"_cp1251},
      {"striatum", "стриатум"_cp1251, "33", "а1"_cp1251},
      {"hypothalamus", "гипоталамус"_cp1251, "33", "а1"_cp1251},
      {"surfactant", "сурфактант"_cp1251, "33", "а1"_cp1251},
      {"rhinovirus", "риновирус"_cp1251, "33", "а1"_cp1251},
      {"epitope", "эпитоп"_cp1251, "33", "а1"_cp1251},
      {"exocytosis", "экзоцитоз"_cp1251, "33", "а1"_cp1251},
      {"metastasis", "метастаз"_cp1251, "33", "а1"_cp1251},
      {"fibroblast", "фибробласт"_cp1251, "33", "а1"_cp1251},
      {"macrophage", "макрофаг"_cp1251, "33", "а1"_cp1251},
      {"neutrophil", "нейтрофил"_cp1251, "33", "а1"_cp1251},
      {"virucide", "вируцид"_cp1251, "33", "а1"_cp1251},
      {"oligomer", "олигомер"_cp1251, "33", "а1"_cp1251},
      // Drug names, whose s between vowels stays с.
      {"remdesivir", "ремдесивир"_cp1251, "33", "а1"_cp1251},
      {"baricitinib", "барицитиниб"_cp1251, "33", "а1"_cp1251},
      {"tocilizumab", "тоцилизумаб"_cp1251, "33", "а1"_cp1251},
      {"hydroxychloroquine", "гидроксихлорохин"_cp1251, "33", "а1"_cp1251},
      {"vancomycin", "ванкомицин"_cp1251, "33", "а1"_cp1251},
      {"amoxicillin", "амоксициллин"_cp1251, "33", "а1"_cp1251},
      {"fluconazole", "флуконазол"_cp1251, "33", "а1"_cp1251},
      {"losartan", "лосартан"_cp1251, "33", "а1"_cp1251},
      {"dexamethasone", "дексаметазон"_cp1251, "33", "а1"_cp1251},
      {"prednisolone", "преднизолон"_cp1251, "33", "а1"_cp1251},
      {"testosterone", "тестостерон"_cp1251, "33", "а1"_cp1251},
      {"haplotype", "гаплотип"_cp1251, "33", "а1"_cp1251},
      {"agonist", "агонист"_cp1251, "33", "а1"_cp1251},
      // Feminine nouns in -а (работа, книга).
      {"protease", "протеаз"_cp1251, "33", "б1"_cp1251},
      {"exoribonuclease", "экзорибонуклеаз"_cp1251, "33", "б1"_cp1251},
      {"lactose", "лактоз"_cp1251, "33", "б1"_cp1251},
      {"lymphoma", "лимфом"_cp1251, "33", "б1"_cp1251},
      {"electrocardiogram", "электрокардиограмм"_cp1251, "33", "б1"_cp1251},
      {"cytoplasm", "цитоплазм"_cp1251, "33", "б1"_cp1251},
      {"lysosome", "лизосом"_cp1251, "33", "б1"_cp1251},
      {"proteomics", "протеомик"_cp1251, "33", "б2"_cp1251},
      // Persons.
      {"epidemiologist", "эпидемиолог"_cp1251, "33", "а2"_cp1251},
      // English plurals take the plural paradigm.
      {"proteases", "протеаз"_cp1251, "33", "д1"_cp1251},
      {"pneumocytes", "пневмоцит"_cp1251, "33", "г1"_cp1251},
      {"bronchoscopies", "бронхоскоп"_cp1251, "33", "д8"_cp1251},
      {"alkaloids", "алкалоид"_cp1251, "33", "г1"_cp1251},
      {"macrophages", "макрофаг"_cp1251, "33", "г3"_cp1251},
      // Adjectives: -ический (русский), -ный (новый).
      {"serological", "серологическ"_cp1251, "22", "а3"_cp1251},
      {"physicochemical", "физикохимическ"_cp1251, "22", "а3"_cp1251},
      {"etiological", "этиологическ"_cp1251, "22", "а3"_cp1251},
      {"ribonucleic", "рибонуклеическ"_cp1251, "22", "а3"_cp1251},
      {"metagenomic", "метагеномн"_cp1251, "22", "а1"_cp1251},
      {"immunogenic", "иммуногенн"_cp1251, "22", "а1"_cp1251},
      {"comorbid", "коморбидн"_cp1251, "22", "а1"_cp1251},
      {"pleomorphic", "плеоморфн"_cp1251, "22", "а1"_cp1251},
      {"pleural", "плевральн"_cp1251, "22", "а1"_cp1251},
      {"catarrhal", "катаральн"_cp1251, "22", "а1"_cp1251},
      {"endothelial", "эндотелиальн"_cp1251, "22", "а1"_cp1251},
      {"endogenous", "эндогенн"_cp1251, "22", "а1"_cp1251},
      {"transmissive", "трансмиссивн"_cp1251, "22", "а1"_cp1251},
      {"afebrile", "афебрильн"_cp1251, "22", "а1"_cp1251},
      {"coronary", "коронарн"_cp1251, "22", "а1"_cp1251},
      {"molecular", "молекулярн"_cp1251, "22", "а1"_cp1251},
      // Adverbs of learned adjectives.
      {"serologically", "серологически"_cp1251, "66", ""},
  };
  for (const Case& c : cases) {
    // The checks below are the same lines for every row, so the trace is what names the failing
    // word in the report.
    SCOPED_TRACE(c.english);
    // A new result for each row, so that a field left unwritten cannot pass with the value of the
    // row before.
    LearnedWord w;
    // A refused word ends the whole test here, and later rows are not run; the comparisons after
    // it only record a failure and go on, so one row can report its stem, code and paradigm
    // together.
    ASSERT_TRUE(RespellLearnedWord(c.english, w));
    EXPECT_EQ(w.stem, c.stem);
    EXPECT_EQ(w.code, c.code);
    EXPECT_EQ(w.paradigm, c.paradigm);
  }
}

// Checks the fields the table above leaves out: gender, animate and the paradigm of the other
// number.
TEST(EnglishLoanWordsTest, NounsTakeTheirGenderAndAPersonIsAnimate) {
  LearnedWord w;
  ASSERT_TRUE(RespellLearnedWord("protease", w));
  EXPECT_EQ(w.gender, '3');
  // For a singular the second paradigm is the plural's: д1 is what the table above expects as the
  // first paradigm of "proteases".
  EXPECT_EQ(w.second_paradigm, "д1"_cp1251);
  ASSERT_TRUE(RespellLearnedWord("hepatitis", w));
  EXPECT_EQ(w.gender, '1');
  EXPECT_FALSE(w.animate);
  ASSERT_TRUE(RespellLearnedWord("virologists", w));
  // '2' marks the English plural and takes the place of the masculine or feminine mark, so the
  // gender of a plural cannot be read from this field.
  EXPECT_EQ(w.gender, '2');
  EXPECT_TRUE(w.animate);
  // For a plural the two paradigms change places: г4 of the plural comes first and а2 of the
  // singular second, the same а2 that "epidemiologist" has in the table.
  EXPECT_EQ(w.paradigm, "г4"_cp1251);
  EXPECT_EQ(w.second_paradigm, "а2"_cp1251);
}

// Ordinary English words with common endings, and words whose letters are
// those of native English, are no learned words.
TEST(EnglishLoanWordsTest, OrdinaryWordsAreNotRespelled) {
  // The last entries test the form of the input: "ic" and "al" are bare suffixes with nothing
  // before them, and "sepsis2", "Hepatitis" and "co-author" hold a digit, a capital and a hyphen,
  // outside the small letters a-z. The test above accepts "hepatitis".
  for (const char* word : {"gatherings", "spillover", "rollout", "slowed", "toothbrushes", "deadlines",
                           "paperwork", "loneliness", "newborns", "settings", "bottleneck", "reasoning",
                           "handwash", "comeback", "dashboard", "coworkers", "seconds", "nearest",
                           "bitcoin", "snowman", "configfile", "ic", "al", "sepsis2", "Hepatitis", "co-author"}) {
    SCOPED_TRACE(word);
    LearnedWord w;
    EXPECT_FALSE(RespellLearnedWord(word, w));
  }
}

}  // namespace
}  // namespace vesk
