// English articles and possessives. Russian has neither: the noun-phrase
// step of the sentence pass calls these for nouns in the genitive form.
// InsertEnglishArticles puts "the" before the head of an "of" construction
// ("крыша дома" -> "the roof of house"); RenderPossessiveOf turns a noun
// followed by a singular animate genitive noun into the English possessive,
// owner first ("книга брата" -> "the brother's book").
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_ARTICLES_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_ARTICLES_H_

namespace vesk {

// For the genitive noun at (slot, variant): "the" before the group of the
// noun it depends on, unless a determiner, a pronoun, a month name, an
// -ing word or an article already stands there.
void InsertEnglishArticles(int slot, int variant);

// For the noun at `slot` and the noun after it: a singular animate
// genitive noun after a noun, in a clause of its own (a verb, a preposition
// or a "52" conjunction on either side), takes "'s", loses a leading "of "
// and moves in front of it; any other keeps the "of" order.
void RenderPossessiveOf(int slot);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_ARTICLES_H_
