// Clauses of "whether" through the exports: Russian asks with ли after the
// word the clause questions, that word first.
#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class WhetherClausesTest : public harness::StarterCoreTest {};

using harness::FragmentCase;

TEST_F(WhetherClausesTest, TheQuestionedWordComesFirstWithLi) {
  const FragmentCase cases[] = {
      // A heading that opens on "whether": a modal, a verb, an infinitive.
      {"Whether the printer can print in colour", "Может ли принтер"},
      {"Whether the user wants a receipt", "Хочет ли пользователь"},
      {"Whether to keep old copies", "ли старые копии"},
      // An adjective after "is" in its short form, agreeing with the
      // subject.
      {"Whether the door is open", "Открыта ли дверь"},
      {"Whether the garden gate is closed", "ли ворота сада"},
      {"Check whether the disk is full.", "полон ли диск"},
      {"Check whether the fact is true.", "истинен ли факт"},
      // After a verb, behind a comma.
      {"Tell me whether the shop is open.", ", открыт ли магазин"},
      // "or not" says nothing more.
      {"Whether or not the cat is hungry", "Голоден ли кот"},
  };
  ExpectFragments(cases);
  const FragmentCase wrong[] = {
      {"Whether the door is open", "Котор"},
      {"Whether or not the cat is hungry", "или не"},
  };
  ExpectNoFragments(wrong);
}

}  // namespace
}  // namespace vesk
