// Learned words that no dictionary knows, in Russian letters: a word of
// medicine or science written in small letters (or opening the sentence)
// that the dictionaries lack becomes a Russian noun, adjective or adverb,
// declined and agreeing like any other:
//
// - a word made with a learned prefix on a word the dictionary knows takes
//   the stem's translation with the Russian prefix (non-, un- не-;
//   anti- противо- on adjectives, анти- on nouns; pro- про-; co- ко- and
//   re- ре- on nouns of process; pre- до-; post- пост-; multi- много-;
//   inter- меж-; intra- внутри-; sub- суб- on adjectives, под- on nouns;
//   hyper- гипер-, hypo- гипо-), written joined or with a hyphen
//   (nonpathogenic, non-pathogenic: непатогенный; proinflammatory:
//   провоспалительный; coinfection: коинфекция);
// - any other word with a learned suffix is respelled by it
//   (english_loan_words.h: протеаза, гепатит, метагеномный).
//
// Names, acronyms and words with digits or capitals inside stay as written.
#ifndef CORE_EN_RU_RESOLUTION_LEARNED_WORDS_H_
#define CORE_EN_RU_RESOLUTION_LEARNED_WORDS_H_

namespace vesk {

// Gives every such word of the sentence its Russian reading.
void RespellUnknownLearnedWords();

}  // namespace vesk

#endif  // CORE_EN_RU_RESOLUTION_LEARNED_WORDS_H_
