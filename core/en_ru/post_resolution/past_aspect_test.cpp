// The aspect of a simple past through the exports: a single completed act
// takes the perfective, a repeated, lasting or negated one and the
// progressive keep the imperfective.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class PastAspectTest : public harness::StarterCoreTest {};

struct AspectCase {
  const char* english;
  const char* verb;  // the Russian verb form the translation holds
};

TEST_F(PastAspectTest, ACompletedActIsPerfective) {
  const AspectCase cases[] = {
      {"I opened the door.", "Я открыл дверь."},
      {"He wrote a letter.", "Он написал письмо."},
      {"He decided to stay.", "решил"},
      {"The man closed the door and left.", "Человек закрыл дверь и ушёл."},
      // The clause after "when" is an act of its own; the progressive
      // before it stays imperfective.
      {"I was reading when he came.", "Я читал, когда он пришёл."},
      {"When he opened the door, he saw the sea.", "Когда он открыл дверь, он увидел море."},
      // Pairs the dictionary's verbs take from their suffix or prefix.
      {"They invited us.", "Они пригласили нас."},
      {"We completed the work.", "Мы закончили работу."},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = Translate(c.english);
    EXPECT_NE(got.find(c.verb), std::string::npos) << got;
  }
}

TEST_F(PastAspectTest, ARepeatedLastingOrNegatedActIsImperfective) {
  const AspectCase cases[] = {
      {"I went to school every day.", "Я ходил в школу каждый день."},
      {"He often opened the window.", "Он часто открывал окно."},
      {"He always answered the questions.", "отвечал"},
      {"She never opened the letter.", "Она никогда не открывала письмо."},
      {"He read the book for two hours.", "читал"},
      {"They talked all day.", "Они разговаривали весь день."},
      // A verb without a partner keeps its one aspect.
      {"I lived in London.", "Я жил в Лондоне."},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = Translate(c.english);
    EXPECT_NE(got.find(c.verb), std::string::npos) << got;
  }
}

// A verb of motion on a trip made once to somewhere takes the perfective
// of its verb of one direction; about a place, or repeated, it stays.
TEST_F(PastAspectTest, ATripMadeOnceIsThePerfectiveOfOneDirection) {
  const AspectCase cases[] = {
      {"The plane flew to Moscow.", "полетел"},
      {"The dog ran to the gate.", "побежала"},
      {"She swam to the shore.", "поплыла"},
      {"They drove to the city.", "поехали"},
      {"The children ran in the park.", "бегали"},
      {"He ran every morning.", "бегал"},
      {"They flew over the sea.", "летели"},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = Translate(c.english);
    EXPECT_NE(got.find(c.verb), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace vesk
