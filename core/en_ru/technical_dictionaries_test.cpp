// The technical dictionaries the build makes ("Technical Dictionaries/
// computer_ER", "medical_ER"), opened before the general dictionary as the
// engine opens them: their senses come first, the general dictionary's stay
// behind them, and the general dictionary alone keeps the everyday senses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "platform/global_memory.h"

namespace {

using vesk::harness::FragmentCase;
using vesk::harness::LoadedCore;

class TechnicalDictionariesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR; }
  void TearDown() override { core_.close()(); }

  // Each case's translation, with the dictionaries `prefixes` open, holds
  // its piece.
  void ExpectFragments(const std::vector<std::string>& prefixes,
                       const std::vector<FragmentCase>& cases) {
    ASSERT_EQ(core_.OpenSet(prefixes), 0);
    vesk::harness::RunSentenceTable(
        cases, [this](const std::string& sentence) { return core_.TranslateText(sentence); },
        vesk::harness::Expect::kHolds);
  }

  LoadedCore core_;
};

constexpr char kComputer[] = "Technical Dictionaries/computer_";
constexpr char kMedical[] = "Technical Dictionaries/medical_";
constexpr char kGeneral[] = "DIC/gen_";

// Program messages, manual pages and READMEs: the computing sense of a word
// whose everyday sense the general dictionary keeps, and its phrases.
TEST_F(TechnicalDictionariesTest, ComputingSensesComeFirst) {
  ExpectFragments({kComputer, kGeneral},
                  {
                      {"Run the script twice.", "Запустите скрипт"},
                      {"She ran the tests yesterday.", "запустила"},
                      {"Each table holds four fields.", "Каждая таблица"},
                      {"Each table holds four fields.", "поля"},
                      {"The default was changed.", "Значение по умолчанию"},
                      {"This distribution has a new kernel.", "дистрибутив"},
                      {"Do a clean install of the system.", "чистую установку"},
                      {"Press any key.", "любую клавишу"},
                      {"Type your name.", "Введите"},
                      {"Print each line of the file.", "Выведите каждую строку"},
                      {"Set the value of the flag.", "значение"},
                      {"The command line is too long.", "Командная строка"},
                      {"Could not open the file.", "Не удалось открыть"},
                      // One who fails is in the dative.
                      {"We could not read the disk.", "Нам не удалось прочитать"},
                      {"The old script failed to start.", "Старому скрипту не удалось"},
                      {"Failed to load the module.", "Не удалось загрузить"},
                      {"Unable to read the header.", "Невозможно прочитать"},
                      {"Process the input files.", "Обработайте"},
                      {"It takes a little bit more time.", "немного"},
                  });
}

// A passive after a modal read as one unchanging word (не удалось) is the
// active infinitive, with no быть.
TEST_F(TechnicalDictionariesTest, AFailedPassiveIsTheInfinitive) {
  ExpectFragments({kComputer, kGeneral},
                  {
                      {"The letter could not be sent.", "не удалось отправить."},
                      {"The old files could not be removed.", "не удалось удалить."},
                      {"The book could not be found.", "Книгу не удалось найти."},
                  });
}

// A status message that opens on the act: the act's noun, its object in
// the genitive, its preposition kept.
TEST_F(TechnicalDictionariesTest, StatusMessagesNameTheAct) {
  ExpectFragments({kComputer, kGeneral},
                  {
                      {"Checking for new packages", "Проверка новых пакетов"},
                      {"Removing old files...", "Удаление старых файлов..."},
                      {"Analyzing all rows in the table", "Анализ всех строк"},
                      {"Connecting to the server", "Подключение к серверу"},
                      {"Downloading files", "Загрузка файлов"},
                      // A phrase of the verb and its "for" gives way to the act.
                      {"Searching for new drivers", "Поиск новых драйверов"},
                      // A hyphenated participle is no verb of the clause.
                      {"Checking for user-defined types", "Проверка пользовател"},
                  });
}

// A program named by an English word keeps its name; the word's plural is
// the everyday word's, a program's name has none.
TEST_F(TechnicalDictionariesTest, AProgramsNameHasNoPlural) {
  ExpectFragments({kComputer, kGeneral},
                  {
                      {"Use tar to pack the files.", "tar"},
                      {"I like cats.", "котов"},
                      {"The cats are asleep.", "Коты"},
                  });
}

// Words of programming and of the system that manual pages use often: the
// computing term, where the general dictionary has an everyday sense or
// leaves the word in Latin letters.
TEST_F(TechnicalDictionariesTest, TermsOfProgrammingComeFirst) {
  ExpectFragments({kComputer, kGeneral},
                  {
                      {"Each node of the tree has a parent.", "узел"},
                      {"The checksum of the archive does not match.", "Контрольная сумма"},
                      {"Print the line number of each match.", "номер строки"},
                      {"Unused variables are removed.", "Неиспользуемые переменные"},
                      {"The parser reads the header first.", "Анализатор"},
                      {"Flush the buffers before you exit.", "Сбросьте буферы"},
                      {"Tuples cannot be changed.", "Кортежи"},
                      {"The lock file is removed on exit.", "Файл блокировки"},
                      {"The status bar shows the progress.", "Строка состояния"},
                      {"The environment variable is not set.", "Переменная окружения"},
                      {"The closing tag is missing.", "Закрывающий тег"},
                      {"Each frame of the video is saved.", "кадр"},
                      {"The list of enums is long.", "перечислений"},
                      {"The plugin failed to load.", "Плагин"},
                      {"The program emits a warning.", "выдает"},
                  });
}

// A possessive or a contraction whose base only the general dictionary
// knows is read from it when a technical dictionary comes first.
TEST_F(TechnicalDictionariesTest, PossessivesReachTheGeneralDictionary) {
  ExpectFragments({kComputer, kGeneral},
                  {
                      {"She's in the office.", "Она"},
                      {"That's the user's file.", "файл пользователя"},
                      {"Tom's computer is slow.", "Тома"},
                  });
}

// The same sentences with the general dictionary alone keep its senses.
TEST_F(TechnicalDictionariesTest, TheGeneralDictionaryKeepsEverydaySenses) {
  ExpectFragments({kGeneral}, {
                                  {"Each table holds four fields.", "стол"},
                                  {"The children run in the park.", "бега"},
                                  {"Put the vase on the table.", "стол"},
                                  {"He fixed the lock on the door.", "замок"},
                                  {"We waited for the bus.", "автобус"},
                                  {"The frame of the picture is old.", "Рам"},
                                  {"She saw a python in the zoo.", "питон"},
                                  {"Set the timer for ten minutes.", "таймер"},
                              });
}

// The senses of medicine that everyday and program text read otherwise are
// the medical dictionary's alone.
TEST_F(TechnicalDictionariesTest, TheGeneralDictionaryLeavesClinicalSenses) {
  ASSERT_EQ(core_.OpenSet({kGeneral}), 0);
  const FragmentCase cases[] = {
      {"Put a tick in the box.", "клещ"},
      {"Change the key binding.", "связыван"},
  };
  vesk::harness::RunSentenceTable(
      cases, [this](const std::string& sentence) { return core_.TranslateText(sentence); },
      vesk::harness::Expect::kLacks);
}

// Medicine: the clinical sense of an everyday word, and the senses the
// general dictionary gave up because everyday text reads them otherwise.
TEST_F(TechnicalDictionariesTest, MedicalSensesComeFirst) {
  ExpectFragments({kMedical, kGeneral},
                  {
                      {"The virus enters the host.", "хозяин"},
                      {"Take one tablet daily.", "таблетку"},
                      {"She caught a cold.", "простуд"},
                      {"The joint is swollen.", "Сустав"},
                      {"A tick can carry the disease.", "Клещ"},
                      {"The new strain spreads fast.", "штамм"},
                      {"His blood pressure is high.", "артериальное давление"},
                  });
}

// Two technical dictionaries: the first given answers first.
TEST_F(TechnicalDictionariesTest, TheFirstDictionaryAnswersFirst) {
  ExpectFragments({kMedical, kComputer, kGeneral}, {{"Connect to the host.", "хозяин"}});
  core_.close()();
  ExpectFragments({kComputer, kMedical, kGeneral}, {{"Connect to the host.", "хост"}});
}

}  // namespace
