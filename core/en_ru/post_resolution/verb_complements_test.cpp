/*
 * Builds small sentences from text, runs the pass over them and compares the word table with the
 * expected result. The table of cases holds one construction per entry, or a near miss that must
 * come out unchanged. The fixture tests after it cover a word with two variants, sentences at or
 * near the word limit, and the source text of rewritten commas. The order is the same throughout:
 * Build fills the shared word table, RenderVerbComplements rewrites it in place, and Dump,
 * DumpWord or Words() then reads the result.
 */
#include "core/en_ru/post_resolution/verb_complements.h"

#include <string>

#include "core/frame/model/model_test_support.h"
#include "core/frame/model/word_table.h"

namespace vesk {
namespace {

struct ComplementCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* sentence;
  const char* expected;  // the whole dump afterwards
};

class VerbComplementsTest : public ModelTest, public ::testing::WithParamInterface<ComplementCase> {};

TEST_P(VerbComplementsTest, RebuildsTheConstruction) {
  const ComplementCase& c = GetParam();
  Build(c.sentence);
  RenderVerbComplements();
  // The whole sentence is compared, so a case also fails when a rule touches a word it should have
  // left alone. The dump ends every line with a newline, the last one too, which is why the
  // expected text has a final newline that the input lacks.
  EXPECT_EQ(Dump(), c.expected);
  ExpectInvariants();
}

// Where a rule inserts or moves words, the expected text shows their new order. In WantHimToGo a
// comma is inserted after "want", "to" becomes "чтобы" and moves ahead of "him", and "him" turns
// from "его" into the subject "он": six words become seven. "go" ends as "пойд" with mark 4, but
// under "not" as "ход" with mark 2. Near misses repeat their input: WouldWithoutThat has no
// "that", IfInTheFuture has "comes" where the unreal condition has "came", and ISawHim has no
// "-ing" form.
INSTANTIATE_TEST_SUITE_P(
    Rules, VerbComplementsTest,
    ::testing::Values(
        // Reported future with a perfective verb: the verb's own future, no
        // word for "would", a comma before "that".
        ComplementCase{"SaidThatHeWouldCome",
                       "he = он/33/1\nsaid = сказа/4а/4\nthat = что/56 | that = тот/22\nhe = он/33/1\n"
                       "would = буд/47\ncome = приход/4а/2 | come = прид/4а/4\n. = ./!!",
                       "he = он/33/1\nsaid = сказа/4а/4\n, = ,/**\nthat = что/56\nhe = он/33/1\n"
                       "would = */66\ncome extra:w = прид/4а/3\n. = ./!!\n"},
        // With an imperfective verb: "будет" + the infinitive.
        ComplementCase{"SaidThatHeWouldWork",
                       "he = он/33/1\nsaid = сказа/4а/4\nthat = что/56\nhe = он/33/1\nwould = бы/47\n"
                       "work = работа/4а/2\n. = ./!!",
                       "he = он/33/1\nsaid = сказа/4а/4\n, = ,/**\nthat = что/56\nhe = он/33/1\n"
                       "will = буд/47/0/е4\nwork extra:w = работа/4а/0\n. = ./!!\n"},
        // Not reported: no "that" before "would".
        ComplementCase{"WouldWithoutThat", "he = он/33/1\nwould = бы/47\nwork = работа/4а/2\n. = ./!!",
                       "he = он/33/1\nwould = бы/47\nwork = работа/4а/2\n. = ./!!\n"},
        ComplementCase{"IfHeCameHeWouldSee",
                       "@1 if = если/52\nhe = он/33/1\ncame = приш/4а/4\n, = ,/**\nhe = он/33/1\n"
                       "would = бы/47\nsee = увид/4а/3\nit = его/33/4\n. = ./!!",
                       "@1 if = Если\\ бы/52\nhe = он/33/1\ncame = приш/4а/4\n, = ,/**\nhe = он/33/1\n"
                       "would = бы/47\nsee = увид/4а/3\nit = его/33/4\n. = ./!!\n"},
        ComplementCase{"WouldBeforeIf",
                       "he = он/33/1\nwould = бы/47\ncome = приш/4а/4\nif = если/52\nshe = она/33/3\n"
                       "asked = попроси/4а/4\n. = ./!!",
                       "he = он/33/1\nwould = бы/47\ncome = приш/4а/4\nif = если\\ бы/52\nshe = она/33/3\n"
                       "asked = попроси/4а/4\n. = ./!!\n"},
        ComplementCase{"IfInTheFuture",
                       "if = если/52\nhe = он/33/1\ncomes = приход/4а/0\n, = ,/**\ni = я/33/5\n"
                       "would = бы/47\ngo = пойд/4а/3\n. = ./!!",
                       "if = если/52\nhe = он/33/1\ncomes = приход/4а/0\n, = ,/**\ni = я/33/5\n"
                       "would = бы/47\ngo = пойд/4а/3\n. = ./!!\n"},
        // want + object + to + verb.
        ComplementCase{"WantHimToGo",
                       "i = я/33/5\nwant = хо/4а/0\nhim = его/33/1\nto = к/11/3\ngo = ход/4а/0 | go = пойд/4а/3\n"
                       ". = ./!!",
                       "i = я/33/5\nwant = хо/4а/0\n, = ,/**\nto = чтобы/56/3\nhim = он/33/1\n"
                       "go = пойд/4а/4\n. = ./!!\n"},
        ComplementCase{"WantHimNotToGo",
                       "i = я/33/5\nwant = хо/4а/0\nhim = его/33/1\nnot = не/66\nto = к/11/3\n"
                       "go = ход/4а/0 | go = пойд/4а/3\n. = ./!!",
                       "i = я/33/5\nwant = хо/4а/0\n, = ,/**\nto = чтобы/56/3\nhim = он/33/1\nnot = не/66\n"
                       "go = ход/4а/2\n. = ./!!\n"},
        // wish + clause: бы хотел, чтобы; the reused commas are commas no more.
        ComplementCase{"IWishHeCame",
                       "i = я/33/5\nwish base:wish = жела/4а/0\nhe = он/33/1\ncame = приш/4а/4\n. = ./!!",
                       "i = я/33/5\n\"\" = бы/66\nwish base:wish = хо/4а/2/34\n, = ,/**\n\"\" = чтобы/56\n"
                       "he = он/33/1\ncame = приш/4а/4\n. = ./!!\n"},
        // A verb of perception with an object and an -ing form.
        ComplementCase{"ISawHimComing",
                       "i = я/33/5\nsaw = виде/4а/2\nhim = его/33/1\ncoming = идущ/20/i\n. = ./!!",
                       "i = я/33/5\nsaw = виде/4а/2\n, = ,/**\n\"\" = что/52\nhim = он/33/1\n"
                       "comings = идущ/4а/0\n"
                       ". = ./!!\n"},
        ComplementCase{"ISawHim", "i = я/33/5\nsaw = виде/4а/2\nhim = его/33/1\n. = ./!!",
                       "i = я/33/5\nsaw = виде/4а/2\nhim = его/33/1\n. = ./!!\n"},
        // stop + -ing, stop + to.
        ComplementCase{"StoppedTalking",
                       "he = он/33/1\nstopped = перестал/4а/4\ntalking = разговор/33/1 | talking = говорящ/20/i\n"
                       ". = ./!!",
                       "he = он/33/1\nstopped = перестал/4а/4\ntalking = говорящ/4а/0 .forms:00\n. = ./!!\n"},
        ComplementCase{"StoppedToRest",
                       "he = он/33/1\nstopped = остановил/4а/4\nto = к/11/3\nrest = отдохну/4а/3\n. = ./!!",
                       "he = он/33/1\nstopped = остановил/4а/4\nto = чтобы/51/3\nrest = отдохну/4а/3\n. = ./!!\n"},
        // not ... anything.
        ComplementCase{"DidNotSeeAnything",
                       "i = я/33/5\ndid\\ not = не/48\nsee = виде/4а/2\nanything = что-нибудь/33/4 + */99\n. = ./!!",
                       "i = я/33/5\ndid\\ not = ничего\\ не/48\nsee = виде/4а/2\nanything = */99/4 + /99\n"
                       ". = ./!!\n"},
        // The closing apostrophe of a plural possessive.
        ComplementCase{"BoysApostrophe", "@8 boys' = мальчик'/33/2\nbooks = книг/33/2\n. = ./!!",
                       "@2 boys' = мальчик/33/2\nbooks = книг/33/2\n. = ./!!\n"},
        ComplementCase{"ApostropheAfterAnOpeningQuote",
                       "@3 'the = */77\n@8 boys' = мальчик'/33/2\n. = ./!!",
                       "@3 'the = */77\n@8 boys' = мальчик'/33/2\n. = ./!!\n"},
        // "what" before a noun and its verb: the determiner.
        ComplementCase{"WhatAsPronoun",
                       "what = что/99 | what = какой/22\nhappened = случило/4б/4\n? = ?/!!",
                       "what = что/99 | what = какой/22\nhappened = случило/4б/4\n? = ?/!!\n"},
        ComplementCase{"WhatBeforeNounAndVerb",
                       "i = я/33/5\nknow = зна/4а/0\nwhat = какой/22 | what = что/99\nbook = книг/33/3\n"
                       "he = он/33/1\nread = чита/4а/2\n. = ./!!",
                       "i = я/33/5\nknow = зна/4а/0\nwhat = какой/22\nbook = книг/33/3\nhe = он/33/1\n"
                       "read = чита/4а/2\n. = ./!!\n"}),
    [](const ::testing::TestParamInfo<ComplementCase>& info) { return std::string(info.param.name); });

using VerbComplementsEdgeTest = ModelTest;

// A "would" whose first reading has two variants: the reported future is
// written once, with one comma.
TEST_F(VerbComplementsEdgeTest, ReportedFutureOncePerWord) {
  // The "+" gives "would" a second variant inside its first reading, whereas "|" would have
  // started another reading. A rule run for each variant would visit this word twice.
  Build("he = он/33/1\nsaid = сказа/4а/4\nthat = что/56\nhe = он/33/1\nwould = буд/47 + */99\n"
        "come = прид/4а/4\n. = ./!!");
  RenderVerbComplements();
  // Seven words become eight, the comma being the only new one. The second variant stays in place
  // with its text emptied, and "come" goes from mark 4 to mark 3.
  EXPECT_EQ(Dump(),
            "he = он/33/1\nsaid = сказа/4а/4\n, = ,/**\nthat = что/56\nhe = он/33/1\nwould = */66 + /99\n"
            "come extra:w = прид/4а/3\n. = ./!!\n");
}

// A full sentence takes no comma; the rules that need it are skipped, the
// rest still act.
TEST_F(VerbComplementsEdgeTest, FullSentenceTakesNoComma) {
  std::string sentence = "i = я/33/5\nwish base:wish = жела/4а/0\nhe = он/33/1\ncame = приш/4а/4\n";
  // Filler placed after the clause, so the wish construction itself is the same as in IWishHeCame:
  // 4 words, 95 fillers and the full stop make 100.
  for (int k = 0; k < 95; ++k) sentence += "very = очень/66\n";
  sentence += ". = ./!!\n";
  Build(sentence);
  // Fatal on purpose: with any other count the sentence might not be full, and the checks below
  // would no longer test the limit.
  ASSERT_EQ(Words().word_count(), 100);
  RenderVerbComplements();
  EXPECT_EQ(Words().word_count(), 100);
  // With room, IWishHeCame puts "бы" before this word and changes its stem to "хо" with mark 2.
  // Here it keeps "жела" and mark 0, and it still stands at position 2, so nothing was inserted
  // before it.
  EXPECT_EQ(DumpWord(2), "wish base:wish = жела/4а/0");
}

// With room for one word only, the comma word carries ", что" itself.
TEST_F(VerbComplementsEdgeTest, PerceivedActionInAnAlmostFullSentence) {
  std::string sentence = "i = я/33/5\nsaw = виде/4а/2\nhim = его/33/1\ncoming = идущ/20/i\n";
  for (int k = 0; k < 93; ++k) sentence += "very = очень/66\n";
  sentence += ". = ./!!\n";
  Build(sentence);
  // 4 words, 93 fillers and the full stop. The pass may add just one word here, while the short
  // form of this sentence in ISawHimComing gains two.
  ASSERT_EQ(Words().word_count(), 98);
  RenderVerbComplements();
  EXPECT_EQ(Words().word_count(), 99);
  // In ISawHimComing the comma and "что" are separate words at positions 3 and 4. Here one word
  // holds both, with the code of "что" and an empty source, so it does not read as a comma.
  EXPECT_EQ(DumpWord(3), "\"\" = ,\\ что/52");
  // The object moves from position 3 to 4 and still becomes the subject of the new clause, "он"
  // for "его".
  EXPECT_EQ(DumpWord(4), "him = он/33/1");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Every word that still reads as a comma (source ",") is one: the commas a
// rule inserted and then rewrote as "бы", ", что" or "чтобы" are not.
TEST_F(VerbComplementsEdgeTest, RewrittenCommasAreNoCommas) {
  // Both sentences make the pass insert words and give some of them other text: the first gains
  // "бы", a comma and "чтобы", the second a comma and "что".
  const char* sentences[] = {
      "i = я/33/5\nwish base:wish = жела/4а/0\nhe = он/33/1\ncame = приш/4а/4\n. = ./!!",
      "i = я/33/5\nsaw = виде/4а/2\nhim = его/33/1\ncoming = идущ/20/i\n. = ./!!",
  };
  for (const char* sentence : sentences) {
    SCOPED_TRACE(sentence);
    Build(sentence);
    int before = Words().word_count();
    RenderVerbComplements();
    // Without an insertion the loop below would find no comma and pass without having tested
    // anything.
    ASSERT_GT(Words().word_count(), before);
    for (int k = 1; k <= Words().word_count(); ++k) {
      const Reading& r = Words().FirstReading(k);
      // Commas are picked by source text because later rules recognise them that way. A rewritten
      // word that kept "," as its source would be caught here by its different code.
      if (r.source.view() == ",") {
        EXPECT_EQ(r.ReadVariant(1).code.view(), kCodeComma) << Dump();
      }
    }
  }
}

}  // namespace
}  // namespace vesk
