// Instructions through the core's exports: an infinitive that opens a
// sentence is the imperative even when a clause of its own or a remark in
// brackets follows with a predicate of its own, and so are the infinitives
// joined to it.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "core/frame/testing/sentence_table.h"

namespace vesk {
namespace {

using harness::SentenceCase;

class RussianImperativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("DIC/gen_", 1), 0);
  }
  harness::LoadedCore core_;
};

TEST_F(RussianImperativesTest, InfinitiveBeforeAClauseOfItsOwn) {
  const SentenceCase cases[] = {
      {"Сохранить изменения, даже когда файл открыт.", "Save changes, even when a file is opened."},
      {"Установить пакет (указывается имя пакета).", "Set a package (is specified the name of the package)."},
      {"Удалить файл, если он пуст.", "Remove a file, if it is empty."},
      // The infinitives joined to the first.
      {"Установить или удалить пакеты.", "Set or remove packages."},
      {"Открыть файл и сохранить его.", "Open a file and save it."},
  };
  auto translate = [this](const std::string& s) { return core_.TranslateText(s); };
  harness::RunSentenceTable(cases, translate);
  // A predicate of the infinitive's own clause, before the comma, keeps it
  // the subject.
  const SentenceCase subjects[] = {{"Курить вредно, если много.", "To smoke"}};
  harness::RunSentenceTable(subjects, translate, harness::Expect::kStart);
}

}  // namespace
}  // namespace vesk
