// Russian clauses whose English order or predicate differs from the
// Russian, through the core's exports in the Russian-to-English direction
// (the library loaded from the program folder, the built dictionaries):
// the subject after its predicate, indirect questions with ли, the modal
// predicatives and the other constructions of program messages.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "core/frame/testing/sentence_table.h"

namespace {

using vesk::harness::Expect;
using vesk::harness::NamedSentenceCase;

// GoogleTest builds a new fixture for each test, so every test loads its own core, while the
// sentences of one table share it.
class EnglishClausesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp at once, so Open is not called on a core that did not
    // load, and the test body is skipped.
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("DIC/gen_", 1), 0);
  }

  // This method hides the enum of the same name, so the parameter type is written in full;
  // Expect::kWhole still finds the enum, because a name before :: ignores functions. The default
  // for `where` is evaluated at the call, so it names the calling test's line.
  void Expect(std::span<const NamedSentenceCase> cases, vesk::harness::Expect expect = Expect::kWhole,
              std::source_location where = std::source_location::current()) {
    vesk::harness::RunSentenceTable(
        cases, [this](const std::string& sentence) { return core_.TranslateText(sentence); }, expect, where);
  }

  vesk::harness::LoadedCore core_;
};

TEST_F(EnglishClausesTest, SubjectAfterAPassiveOrStativePredicateComesFirst) {
  // Articles are part of the expected text: in "The name or a number" the noun that opens the
  // sentence takes "the" and the one after "or" takes "a", while the plural "Old files" takes
  // none.
  const NamedSentenceCase cases[] = {
      {"short participle, plural", "Удалены старые файлы.", "Old files are removed."},
      {"verb in -ся", "Требуется пароль.", "The password is required."},
      {"opening prepositional group follows", "Для входа необходима подпись.",
       "The signature is necessary for the entry."},
      {"past быть before the participle", "Были удалены все старые файлы.", "All old files were removed."},
      {"not all", "Были сохранены не все файлы.", "Not all files were saved."},
      {"two subjects after и", "Удалены старые файлы и каталоги.", "Old files and directories are removed."},
      {"two subjects after или", "Требуется имя или номер.", "The name or a number is required."},
      {"the dative needs", "Программе требуется больше памяти.", "The program needs more memory."},
      {"a dative pronoun needs", "Мне требуется помощь.", "I need help."},
  };
  Expect(cases);
}

TEST_F(EnglishClausesTest, SubjectAfterItsPredicateStaysWhereEnglishKeepsIt) {
  const NamedSentenceCase cases[] = {
      {"a pronoun is no predicate", "Это окно.", "This is"},
      {"a question keeps its order for the question's pass", "Удалены ли файлы?", "Whether"},
  };
  // The table is split by position because its halves are checked in different ways: the first row
  // by how the answer starts, the rest by kLacks. A row added at the front would change which
  // check each one gets.
  Expect(std::span(cases).first(1), Expect::kStart);
  Expect(std::span(cases).subspan(1), Expect::kLacks);
}

TEST_F(EnglishClausesTest, YesNoClauseWithoutAQuestionMarkIsAClauseOfWhether) {
  // These rows have no question mark, which sets them apart from "Удалены ли файлы?" in the test
  // before. The comma before "whether" is kept from the Russian.
  const NamedSentenceCase cases[] = {
      {"short participle", "Выбрана ли строка", "Whether a line is chosen"},
      {"infinitive", "Показывать ли значок", "Whether to show a badge"},
      {"the short form takes its subject's number", "Выбран ли переключатель", "Whether a switch is chosen"},
      {"object clause of a verb", "Программа определяет, загружен ли файл.",
       "The program determines, whether a file is loaded."},
  };
  Expect(cases);
}

TEST_F(EnglishClausesTest, ModalPredicativesBeforeAnInfinitive) {
  // The word order decides the English: with the infinitive's object after it the clause is active
  // ("Cannot open a file"), with the thing in front it turns passive ("The password cannot be
  // changed"), whichever side of нельзя the infinitive stands on.
  const NamedSentenceCase cases[] = {
      {"the dative needs", "Вам необходимо указать файл.", "You need to specify a file."},
      {"anyone needs", "Необходимо указать имя.", "You need to specify a name."},
      {"anyone can", "Можно закрыть окно.", "You can close a window."},
      {"after a clause of purpose", "Чтобы сохранить файл, нужно выбрать каталог.",
       "In order to save a file, you need to choose a directory."},
      {"cannot without a subject", "Нельзя открыть файл.", "Cannot open a file."},
      {"impossible to", "Невозможно удалить каталог.", "Unable to remove a directory."},
      {"thing first, infinitive before нельзя", "Пароль изменить нельзя.", "The password cannot be changed."},
      {"thing first, infinitive after", "Этот модуль нельзя использовать вне цикла",
       "This module cannot be used outside the cycle"},
      {"thing first, can", "Файл можно открыть.", "The file can be opened."},
      {"thing first, impossible", "Каталог невозможно удалить.", "The directory cannot be removed."},
      {"should, a verb", "Следует указать файл.", "You should specify a file."},
      {"thing first, should", "Пароль следует изменить.", "The password should be changed."},
      {"a relative pronoun is the thing", "Файл, который нельзя удалить", "The file which cannot be removed"},
      {"an object pronoun is the thing", "Несмотря на то, что файл открыт, его можно удалить.",
       "Although the file is opened, it can be removed."},
      {"whether one can", "Неизвестно, можно ли удалить файл.", "It is unknown, whether you can remove a file."},
  };
  Expect(cases);
}

TEST_F(EnglishClausesTest, ModalPredicativeEndingItsClause) {
  const NamedSentenceCase cases[] = {
      {"if need be", "Уменьшать страницу, если нужно", ", if necessary"},
      {"if it can be", "Приходи завтра, если можно.", ", if possible."},
  };
  // Only the end of the answer is compared, so the wording of the main clause may change without
  // breaking these rows. The expected text begins with the comma to pin that as well.
  Expect(cases, Expect::kEnd);
}

TEST_F(EnglishClausesTest, PredicatesOfBeingAndComparing) {
  // "equal to" needs a numeral or a dative after the Russian word, as in равен 8 and равна длине.
  // In the last row "is" goes before "not", not before "available". "data" stays without an
  // article after "of" because it is listed as a mass noun.
  const NamedSentenceCase cases[] = {
      {"являться with an instrumental", "Сервер является источником данных.", "The server is the source of data."},
      {"negated являться", "Этот файл не является каталогом.", "This file is not a directory."},
      {"equal to a number", "Размер строки равен 8.", "The size of the line is equal to 8."},
      {"not equal to a dative", "Сумма не равна длине строки.", "The amount is not equal to the length of the line."},
      {"equal after может быть", "Результат не может быть равен длине строки.",
       "The result cannot be equal to the length of the line."},
      {"negated short form before a prepositional group", "Сервис не доступен в этой сети.",
       "The service is not available in this network."},
  };
  Expect(cases);
}

TEST_F(EnglishClausesTest, ParentheticalAdverbOpeningASentence) {
  // Both sentences have a comma after the first word; the что that follows it in the second makes
  // that word a predicate, and the comma is dropped.
  const NamedSentenceCase cases[] = {
      {"probably", "Вероятно, сервер перегружен.", "Probably, the server is overloaded."},
      {"a clause with что keeps the predicate", "Очевидно, что он придёт.", "It is obvious that he will come."},
  };
  Expect(cases);
}

TEST_F(EnglishClausesTest, ConjunctionsOfClauses) {
  // The comma depends on the conjunction: it stays before "since" and "such as", and goes where
  // the Russian splits the conjunction, as in "after", "before" and "that".
  const NamedSentenceCase cases[] = {
      {"так как", "Файл закрыт, так как он старый.", "The file is closed, since it is old."},
      {"о том, что", "Я знаю о том, что файл закрыт.", "I know that the file is closed."},
      {"после того, как", "Он ушёл после того, как окно закрылось.", "He left after the window was closed."},
      {"до того, как", "Окно закрылось до того, как он ушёл.", "The window was closed before he left."},
      {"такие как", "Программа поддерживает форматы, такие как PNG и GIF.",
       "The program supports formats, such as PNG and GIF."},
  };
  Expect(cases);
}

TEST_F(EnglishClausesTest, HeadingThatOpensWithItsKindTakesNoArticle) {
  // The first two rows have no verb and no final stop, as headings do. The third opens with the
  // same noun as the first, so it shows that "error" loses its article only in a heading.
  const NamedSentenceCase cases[] = {
      {"kind after its adjective", "Неизвестная ошибка диска", "Unknown error of the drive"},
      {"list of", "Список пользователей", "List of users"},
      {"a clause with a verb keeps its article", "Ошибка произошла вчера.", "The error happened yesterday."},
  };
  Expect(cases);
}

}  // namespace
