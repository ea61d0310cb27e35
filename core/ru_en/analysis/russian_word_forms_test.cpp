// Whole sentences through the core's exports whose words are forms the
// dictionary does not list as written: short forms and participles, forms
// written with ё, perfectives the dictionary has only in the other aspect,
// adverbs of guessed adjectives, prefixed words and the imperatives of
// verbs read through their imperfectives. Each table holds one class of
// forms; every word in it must come out in English, never transliterated.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "core/frame/testing/sentence_table.h"

namespace vesk {
namespace {

using harness::Expect;
using harness::SentenceCase;

class RussianWordFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("DIC/gen_", 1), 0);
  }

  void ExpectTranslations(std::span<const SentenceCase> cases, Expect expect = Expect::kWhole,
                          std::source_location where = std::source_location::current()) {
    harness::RunSentenceTable(
        cases, [this](const std::string& sentence) { return core_.TranslateText(sentence); }, expect, where);
  }

  harness::LoadedCore core_;
};

// The masculine short form of an adjective the dictionary has only in full
// (пустой: пуст), and a word in -л or -ов that stays what it more often is.
TEST_F(RussianWordFormsTest, MasculineShortFormsOfFullAdjectives) {
  const SentenceCase cases[] = {
      {"Этот ящик пуст.", "This chest is empty."},
      {"Каталог пуст.", "The directory is empty."},
      {"Ключ стар.", "The key is old."},
  };
  ExpectTranslations(cases);
}

// Participles written with ё, short (запрещён) and full (изменённых): the
// dictionary writes е.
TEST_F(RussianWordFormsTest, ParticiplesWrittenWithYo) {
  const SentenceCase cases[] = {
      {"Вход запрещён.", "The entry is forbidden."},
      {"Список изменённых записей.", "List of changed records."},
  };
  ExpectTranslations(cases);
}

// Short passive participles and pasts of perfectives the dictionary has only
// as imperfectives: the suffix (присвоить: присваивать), the root vowel
// (отозвать: отзывать, распознать: распознавать) or the prefix о-
// (окончиться: кончиться).
TEST_F(RussianWordFormsTest, PerfectivesReadThroughTheirImperfectives) {
  const SentenceCase cases[] = {
      {"Сеанс отозван.", "The session is recalled."},
      {"Пароль не распознан.", "The password is not discerned."},
      {"Поездка окончилась вчера.", "The trip ended yesterday."},
      {"Он должен остаться в городе.", "He must stay in the city."},
  };
  ExpectTranslations(cases);
}

// Participles in the oblique cases, reflexive ones too, read through their
// verbs.
TEST_F(RussianWordFormsTest, ParticiplesInObliqueCases) {
  const SentenceCase cases[] = {
      {"Открывшееся окно.", "The opened window."},
      {"Возникшие ошибки.", "Arisen errors."},
      {"Представимые числа.", "Presented numbers."},
      {"Двигающиеся объекты.", "Moving objects."},
  };
  ExpectTranslations(cases);
}

// The superlative in -ейш- of an adjective the dictionary has, the noun in
// -тие of a verb, and a verb in -овать of a noun.
TEST_F(RussianWordFormsTest, SuperlativesVerbalNounsAndVerbsOfNouns) {
  const SentenceCase cases[] = {
      {"Старейший член клуба.", "The oldest clubman."},
      {"После нажатия кнопки.", "After the pressing of the button."},
      {"Программы конфликтуют.", "Programs conflict."},
  };
  ExpectTranslations(cases);
}

// Adverbs and adjectives of loans in -альный, -ктный.
TEST_F(RussianWordFormsTest, AdverbsOfGuessedAdjectives) {
  const SentenceCase cases[] = {
      {"Сервер работает локально.", "The server works locally."},
      {"Откройте локальный файл.", "Open a local file."},
      {"Введите корректный адрес.", "Enter a correct address."},
  };
  ExpectTranslations(cases);
}

// Prefixes English writes with a prefix of its own: пере- (again), раз-
// before a loan verb (undo), под- and авто- of nouns, не- of participles.
TEST_F(RussianWordFormsTest, PrefixesWithAnEnglishPrefix) {
  const SentenceCase cases[] = {
      {"Перекодируйте файл.", "Recode a file."},
      {"Разархивируйте файл.", "Unarchive a file."},
      {"Подсеть недоступна.", "The subnetwork is unavailable."},
      {"Нераспознанные символы.", "Undiscerned characters."},
  };
  ExpectTranslations(cases);
  const SentenceCase holds[] = {{"Включите автозапуск.", "autostart"}};
  ExpectTranslations(holds, Expect::kHolds);
  // пере- before a bare root makes a verb of its own: no "re".
  const SentenceCase lacks[] = {{"Перестань.", "Re"}, {"У меня пересохло в горле.", "redried"}};
  ExpectTranslations(lacks, Expect::kLacks);
}

// The imperative of a perfective the dictionary lacks, read through its
// imperfective's (нажмите: нажимайте), is an instruction.
TEST_F(RussianWordFormsTest, ImperativesOfPerfectives) {
  const SentenceCase cases[] = {
      {"Нажмите кнопку.", "Press a button."},
      {"Перезапустите сервер.", "Relaunch a server."},
  };
  ExpectTranslations(cases);
}

// The imperative of a reflexive verb, plural and singular, is an
// instruction that не negates with "do not"; its verbal adverb is the
// plain verb's.
TEST_F(RussianWordFormsTest, ImperativesAndVerbalAdverbsOfReflexiveVerbs) {
  const SentenceCase cases[] = {
      {"Улыбайтесь.", "Smile."},
      {"Вернитесь домой.", "Return home."},
      {"Не улыбайтесь.", "Do not smile."},
      {"Не бойся.", "Do not fear."},
      {"Улыбаясь, он вошёл.", "Smiling, he entered."},
      {"Оставаясь дома, мы читали.", "Staying at home, we read."},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
