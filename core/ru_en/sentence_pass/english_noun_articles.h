// The articles of English common nouns, put in once the sentence has its
// English words and order: "the" for a noun group at the sentence start,
// after a preposition or "of", or before an "of" genitive; "a" or "an" for a
// countable singular elsewhere (an object, a predicate noun); nothing before
// a plural, a mass noun, a name, a pronoun, or a group that has a
// possessive, a demonstrative, a number or an article already.
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_NOUN_ARTICLES_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_NOUN_ARTICLES_H_

#include <string_view>

namespace vesk {

// Every noun group of the sentence gets its article.
void InsertNounArticles();

// "a" or "an" by the sound of the word that follows (an apple, a house).
std::string_view IndefiniteArticleFor(std::string_view next_word);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_NOUN_ARTICLES_H_
