/*
 * Each test writes a small sentence in the text notation of the model, builds it, calls one rule
 * on a word by its 1-based number, and compares the dumped result with the expected notation. The
 * cases follow a phrase reading from the point where it competes with the plain readings of its
 * first word, through the match that hands its parts to later words, to the negation that gets
 * folded into it. Build comes first because the rules and the dumps work on the shared word table.
 */
#include "core/en_ru/pre_resolution/multiword_readings.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

class MultiwordReadingsTest : public ModelTest {};

// "look ... after" with `gap` words between; the phrase reading's second
// word stands gap + 1 words after "look".
std::string LookAfterWithGap(int gap) {
  // The phrase reading has two parts joined by "+". The second, за/11/5, is the one a match hands
  // over to the word "after".
  std::string s =
      "look = смотр/4а/0/г7 | look\\ after class:* base:look\\ after = присматрива/4а/0/а1 + "
      "за/11/5\n";
  for (int k = 0; k < gap; ++k) s += "x = икс/99\n";
  // The "after" here has its own translation, после, so a dump shows whether the phrase took the
  // word over.
  s += "after = после/11/2\n. = ./!!";
  return s;
}

// With gap 4 "after" is word 6, five words past "look", and the phrase joins. With gap 5 it is
// word 7, six words past, and the plain reading wins.
TEST_F(MultiwordReadingsTest, StarPhraseReachesFiveWordsAndNoFurther) {
  for (int gap = 0; gap <= 5; ++gap) {
    SCOPED_TRACE(gap);
    Build(LookAfterWithGap(gap));
    const int after = gap + 2;
    MatchPhraseReadings(1);
    if (gap < 5) {
      // A match removes the plain reading and leaves "//" where the second part stood, since that
      // part now belongs to the later word.
      EXPECT_EQ(DumpWord(1),
                "look\\ after class:* base:look\\ after = присматрива/4а/0/а1 + //");
      EXPECT_EQ(DumpWord(after), "\"\" = за/11/5");
    } else {
      EXPECT_EQ(DumpWord(1), "look = смотр/4а/0/г7");
      EXPECT_EQ(DumpWord(after), "after = после/11/2");
    }
    // Checked for both outcomes, as a match moves a part between words while a miss deletes a
    // reading.
    ExpectInvariants();
  }
}

TEST_F(MultiwordReadingsTest, PhraseStyles) {
  // A row holds a name, the input, the word the rule runs on, and the dump of the whole sentence.
  // In the plural row the phrase carries решени/33/4/в3, but "decisions" has its own noun reading
  // with ж3, so the phrase keeps only ///ж3 and the word loses its verb reading. A phrase that
  // fails is dropped only if another reading remains, which the first row pins down.
  const WordRuleCase cases[] = {
      {"a lone phrase reading that does not match stays",
       "take\\ part class:* = участвова/4а/0/а1\nnow = сейчас/66\n. = ./!!", 1,
       "take\\ part class:* = участвова/4а/0/а1\nnow = сейчас/66\n. = ./!!\n"},
      {"& passes modifiers",
       "take = бр/4а/0/в1 | take\\ part class:& = участвова/4а/0/а1\nan = */77\nactive = "
       "активн/22\npart = част/33/3/б5\n. = ./!!",
       1,
       "take\\ part class:& = участвова/4а/0/а1\nan = */77\nactive = активн/22\n\"\" = */99/\n"
       ". = ./!!\n"},
      {"& stops at a noun",
       "take = бр/4а/0/в1 | take\\ part class:& = участвова/4а/0/а1\nthe = */77\nball = "
       "мяч/33/1\npart = част/33/3/б5\n. = ./!!",
       1,
       "take = бр/4а/0/в1\nthe = */77\nball = мяч/33/1\npart = част/33/3/б5\n. = ./!!\n"},
      {"a be phrase does not reach over a possible verb",
       "is base:be = есть/45 | is\\ able\\ to class:* base:be\\ able\\ to = способ/25/1/л1 + "
       "*/11/4\nreally = действительно/66 | really = дела/4а/0\nable\\ to = способн/22\n. = ./!!",
       1, "is base:be = есть/45\nreally = действительно/66 | really = дела/4а/0\nable\\ to = "
          "способн/22\n. = ./!!\n"},
      {"a be phrase joins across words when no verb follows",
       "is base:be = есть/45 | is\\ able\\ to class:* base:be\\ able\\ to = способ/25/1/л1 + "
       "*/11/4\nreally = действительно/66\nable\\ to = способн/22\n. = ./!!",
       1,
       "is\\ able\\ to class:* base:be\\ able\\ to = способ/25/1/л1 + //\nreally = "
       "действительно/66\n\"\" = */11/4\n. = ./!!\n"},
      {"a short be phrase only joins the next word",
       "is base:be = есть/45 | is\\ in class:* base:be\\ in = наход/4а/0 + в/11/6\nreally = "
       "действительно/66\nin = в/11/6\n. = ./!!",
       1, "is base:be = есть/45\nreally = действительно/66\nin = в/11/6\n. = ./!!\n"},
      {"a verb phrase keeps its object marker",
       "look = смотр/4а/0 | look\\ after class:* = присматрива/4а/0/а1 + за/11/5 + */11/4\nthe = "
       "*/77\nafter = после/11/2\n. = ./!!",
       1,
       "look\\ after class:* = присматрива/4а/0/а1 + /11/4 + //\nthe = */77\n\"\" = за/11/5\n"
       ". = ./!!\n"},
      {"a plural noun makes the phrase's noun plural",
       "make = дела/4а | make\\ decisions class:* = принима/4а/0 + решени/33/4/в3\nquick = "
       "быстр/22\ndecisions = решени/33/2/ж3 | decisions = реша/4а\n. = ./!!",
       1,
       "make\\ decisions class:* = принима/4а/0 + ///ж3\nquick = быстр/22\n\"\" = "
       "решени/33/2/ж3\n. = ./!!\n"},
      {"second style: be + phrase whose second word stands later",
       "is base:be = есть/45 | is\\ on\\ time class:* base:be\\ on\\ time = вовремя/66\nalways = "
       "всегда/66\non = на/11/6\ntime = вре/33/4/в4\n. = ./!!",
       1,
       "is\\ on\\ time class:* base:be\\ on\\ time = вовремя/66\nalways = всегда/66\n\"\" = "
       "*/99/\n\"\" = */99/\n. = ./!!\n"},
      {"second style fails when the rest is not consecutive",
       "is base:be = есть/45 | is\\ on\\ time class:* base:be\\ on\\ time = вовремя/66\non = "
       "на/11/6\nall = весь/22\ntime = вре/33/4/в4\n. = ./!!",
       1, "is base:be = есть/45\non = на/11/6\nall = весь/22\ntime = вре/33/4/в4\n. = ./!!\n"},
  };
  for (const WordRuleCase& c : cases) CheckWordRule(c, MatchPhraseReadings);
}

TEST_F(MultiwordReadingsTest, JoinedIsNotTakesTheNegation) {
  Build(
      "@1 is base:be = есть/45 | is\\ able\\ to class:* base:be\\ able\\ to = способ/25/1/л1\n"
      "not = не/66\nable\\ to = способн/22\n. = ./!!");
  MatchPhraseReadings(1);
  // "is able to" + "not": "не" goes before the phrase, "not" writes nothing.
  EXPECT_EQ(DumpWord(1), "@1 is\\ able\\ to class:* base:be\\ able\\ to = Не\\ способ/25/1/л1");
  EXPECT_EQ(DumpWord(2), "not = */66");
}

// The particle copies the capitals of the word, and a leading quote stays in front of it. In the
// last row 27 letters plus "не" and a space would make 30 characters; the text is cut to 29, so
// the final ъ goes and the particle survives whole.
TEST_F(MultiwordReadingsTest, PrefixNeFollowsTheCasePattern) {
  struct Case {
    int pattern;
    const char* translation;
    const char* expected;
  };
  const Case cases[] = {
      {0, "способен", "не\\ способен"},
      {1, "Способен", "Не\\ способен"},
      {2, "СПОСОБЕН", "НЕ\\ СПОСОБЕН"},
      {3, "'способен", "'не\\ способен"},
      {4, "'Способен", "'Не\\ способен"},
      {0, "абвгдежзийклмнопрстуфхцчшщъ", "не\\ абвгдежзийклмнопрстуфхцчшщ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Two readings with different codes show that the prefix goes on both, not just the first.
    Build("@" + std::to_string(c.pattern) + " x = " + c.translation + "/25 | x = " +
          c.translation + "/22\n. = ./!!");
    PrefixNe(1);
    // A dump leaves out the pattern when it is 0, so the expected text must too.
    std::string prefix = c.pattern == 0 ? "" : "@" + std::to_string(c.pattern) + " ";
    EXPECT_EQ(DumpWord(1), prefix + "x = " + c.expected + "/25 | x = " + c.expected + "/22");
  }
}

TEST_F(MultiwordReadingsTest, BlankNotAfterJoinedNegation) {
  Build("is\\ not = не/45\nnot = не/66 | not = нет/66\ngood = хорош/22\n. = ./!!");
  BlankNotAfterBe(1);
  // Both readings of "not" give way to a single blank one, because "is not" in word 1 already
  // carries the negation.
  EXPECT_EQ(DumpWord(2), "* = */99");
  Build("is = есть/45\nnot = не/66\n. = ./!!");
  BlankNotAfterBe(1);
  EXPECT_EQ(DumpWord(2), "not = не/66");
}

TEST_F(MultiwordReadingsTest, KeepPhraseReadingsAndCount) {
  Build(
      "look = a/4а | look\\ after class:* = b/4а | look = c/33 | look\\ after class:* = d/4а\n"
      ". = ./!!");
  EXPECT_EQ(CountPhraseWords(1), 1);
  // The argument is the second reading, whose source is the phrase to keep. Both readings with
  // that source stay in their order, and the two plain "look" readings go.
  KeepPhraseReadings(1, *Words().Word(1).first->next);
  // The count rises from 1 to 2 because "look after" is now the first reading.
  EXPECT_EQ(CountPhraseWords(1), 2);
  EXPECT_EQ(DumpWord(1), "look\\ after class:* = b/4а | look\\ after class:* = d/4а");
  EXPECT_EQ(Words().Word(1).reading_count, 2);
  EXPECT_EQ(CountPhraseWords(2), 1);
}

}  // namespace
}  // namespace vesk
