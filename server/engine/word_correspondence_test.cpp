/*
 * Checks the alignment text from both ends: EngineRequest builds it from source and translation
 * spans, and ReadXml takes it apart again. The builder's spans carry position, length and an id,
 * where -1 marks a word without a correspondence. The last test feeds handwritten XML instead, to
 * reach input the builder does not produce.
 */
#include "server/engine/word_correspondence.h"

#include <vector>

#include <gtest/gtest.h>

#include "server/engine/core_output.h"
#include "server/engine/engine_request.h"

namespace maravel {
namespace {

TEST(WordCorrespondenceTest, OneWordAndItsTranslation) {
  // Id 0 on both sides yields one shared word with no texts, hence the empty "E" element.
  std::u16string xml = EngineRequest::BuildWordCorrespondence({{0, 4, 0}}, {{0, 6, 0}});
  EXPECT_EQ(xml,
            u"<Correspondance><Shared><E></E>\n</Shared>\n"
            u"<Source><W>0 4 0 0</W>\n</Source>\n"
            u"<Trans><W>0 6 0 0</W>\n</Trans>\n</Correspondance>\n");
  WordCorrespondence read;
  read.ReadXml(xml);
  ASSERT_EQ(read.sharedWords.size(), 1u);
  EXPECT_TRUE(read.sharedWords[0].first.empty());
  EXPECT_EQ(read.sourceWords, (std::vector<WordSpan>{{0, 4, 0, 0}}));
  EXPECT_EQ(read.translationWords, (std::vector<WordSpan>{{0, 6, 0, 0}}));
}

TEST(WordCorrespondenceTest, NoIdNoElement) {
  EXPECT_EQ(EngineRequest::BuildWordCorrespondence({}, {}), u"");
  // Words are present here, but with no id there is no shared word, so the result is empty as
  // well.
  EXPECT_EQ(EngineRequest::BuildWordCorrespondence({{0, 3, -1}}, {{0, 2, -1}}), u"");
}

TEST(WordCorrespondenceTest, SpansWithoutIdAreLeftOutAndIdsBeyondTheSourceNameNothing) {
  // Source words 1 and 2; a translated word without a correspondence, one
  // for word 2 and one with an id no source word has.
  std::u16string xml = EngineRequest::BuildWordCorrespondence(
      {{0, 3, 0}, {4, 5, 1}}, {{0, 2, -1}, {3, 4, 1}, {8, 1, 2000000000}});
  WordCorrespondence read;
  read.ReadXml(xml);
  // The two source ids give two shared words; the huge id on the translation side adds none.
  EXPECT_EQ(read.sharedWords.size(), 2u);
  EXPECT_EQ(read.sourceWords, (std::vector<WordSpan>{{0, 3, 0, 0}, {4, 5, 1, 0}}));
  // Of the three translated words only the one with id 1 survives.
  EXPECT_EQ(read.translationWords, (std::vector<WordSpan>{{3, 4, 1, 0}}));
}

TEST(WordCorrespondenceTest, ReadsSharedTextsAndToleratesBadNumbers) {
  WordCorrespondence read;
  // The three spans cover a short list, a list with no number, and signed numbers with a fifth one
  // that is ignored.
  read.ReadXml(u"<x><Shared><E><D>dog</D><P>noun</P></E><E></E></Shared>"
               u"<Source><W>1 2</W><W>x</W><W>-5 +6 7 8 9</W></Source><Trans></Trans></x>");
  ASSERT_EQ(read.sharedWords.size(), 2u);
  EXPECT_EQ(read.sharedWords[0].first, u"dog");
  EXPECT_EQ(read.sharedWords[0].second, u"noun");
  EXPECT_EQ(read.sourceWords,
            (std::vector<WordSpan>{{1, 2, 0, 0}, {0, 0, 0, 0}, {-5, 6, 7, 8}}));
  EXPECT_TRUE(read.translationWords.empty());
  // Written back, the texts come as "D" and "P".
  EXPECT_NE(read.WriteXml().find(u"<E><D>dog</D>\n<P>noun</P>\n</E>\n"), std::u16string::npos);
}

}  // namespace
}  // namespace maravel
