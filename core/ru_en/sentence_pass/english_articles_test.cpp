/*
 * Runs each of the two steps alone on small hand-written sentences and compares the English text
 * that results. A notation gives each word its English, stem, code, mark and form pairs, so a case
 * can set exactly the fields a guard reads. The article cases differ in what stands before or at
 * the start of the head's group; the possessive cases start from one that is turned round and then
 * break one condition each.
 */
#include "core/ru_en/sentence_pass/english_articles.h"

#include <gtest/gtest.h>

#include "core/ru_en/sentence_pass/english_output_test_support.h"

namespace vesk {
namespace {

class EnglishArticlesTest : public RussianEnglishTest {};

// The genitive noun is the second-last word before the final stop.
TEST_F(EnglishArticlesTest, TheBeforeTheHeadOfAnOfConstruction) {
  // The step adds only the article, which is why "of" is absent from the expected texts. "his"
  // ends the walk and blocks as the word before the group, while "this" agrees with "roof", is
  // passed as a modifier and blocks as the group's first word.
  const EnglishCase cases[] = {
      {"a head at the sentence start",
       "@1 Roof = крыш/33/3 .forms:11\nhouse = дом/33/1 .forms:21\n. = ./!!",
       "The roof house ."},
      {"a head after a verb",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\nroof = крыш/33/3 .forms:41\n"
       "house = дом/33/1 .forms:21\n. = ./!!",
       "I see the roof house ."},
      {"a head after its adjective",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\nred = красн/22 .forms:43\n"
       "roof = крыш/33/3 .forms:43\nhouse = дом/33/1 .forms:21\n. = ./!!",
       "I see the red roof house ."},
      {"after a personal pronoun no article",
       "@1 I = я/33/5 .forms:11\nbrother = брат/33/1 .forms:21\n. = ./!!", "I brother ."},
      {"not before this",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\nthis = эт/22/\\x02 .forms:43\n"
       "roof = крыш/33/3 .forms:43\nhouse = дом/33/1 .forms:21\n. = ./!!",
       "I see this roof house ."},
      {"not before his",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\nhis = его/66\nroof = крыш/33/3 .forms:43\n"
       "house = дом/33/1 .forms:21\n. = ./!!",
       "I see his roof house ."},
      {"not before a month",
       "@1 I = я/33/5\nremember = помн/4а/0 .forms:11\nmay = ма/33/1 .forms:41\n"
       "year = год/33/1 .forms:21\n. = ./!!",
       "I remember may year ."},
      {"not before an -ing word",
       "@1 I = я/33/5\nlike = люб/4а/0 .forms:11\nreading = чтени/33/4 .forms:44\n"
       "book = книг/33/3 .forms:23\n. = ./!!",
       "I like reading book ."},
      {"not twice",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\nthe\\ roof = крыш/33/3 .forms:41\n"
       "house = дом/33/1 .forms:21\n. = ./!!",
       "I see the roof house ."},
      {"no head noun: nothing",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\nhouse = дом/33/1 .forms:21\n. = ./!!",
       "I see house ."},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot is worked out inside the callback, when the sentence is loaded: "Roof house ." has
    // 3 words, so the genitive is slot 2.
    EXPECT_EQ(EnglishAfter(c.notation, [] { InsertEnglishArticles(WordCount() - 1, 1); }),
              c.english);
  }
}

TEST_F(EnglishArticlesTest, PossessiveOfASingularAnimateGenitive) {
  // Each refusal meets a different guard: "year" has no class "o", "brothers" and "books" carry
  // mark "2", and in the last case a full stop, not a clause edge, follows the genitive.
  const EnglishCase cases[] = {
      {"an animate singular genitive moves in front with 's",
       "@1 The\\ book = книг/33/3 .forms:11\nof\\ brother class:o = брат/33/1 .forms:21\n"
       "lies = леж/4а/0 .forms:31\n. = ./!!",
       "The brother's book lies ."},
      {"an inanimate genitive keeps the of order",
       "@1 Book = книг/33/3 .forms:11\nof\\ year = год/33/1 .forms:21\nlies = леж/4а/0 .forms:31\n"
       ". = ./!!",
       "Book of year lies ."},
      {"a plural genitive keeps the of order",
       "@1 The\\ book = книг/33/3 .forms:11\nof\\ brothers class:o = брат/33/2 .forms:22\n"
       "lies = леж/4а/0 .forms:31\n. = ./!!",
       "The book of brothers lies ."},
      {"a plural head keeps the of order",
       "@1 The\\ books = книг/33/2 .forms:12\nof\\ brother class:o = брат/33/1 .forms:21\n"
       "lie = леж/4а/0 .forms:32\n. = ./!!",
       "The books of brother lie ."},
      {"no verb after the genitive keeps the of order",
       "@1 The\\ book = книг/33/3 .forms:11\nof\\ brother class:o = брат/33/1 .forms:21\n. = ./!!",
       "The book of brother ."},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 1 is the owned noun and slot 2 its owner, so a new case must open with that pair.
    EXPECT_EQ(EnglishAfter(c.notation, [] { RenderPossessiveOf(1); }), c.english);
  }
}

}  // namespace
}  // namespace vesk
