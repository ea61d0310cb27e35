// Proper names among a word's readings. The dictionary keeps a name ("Tom",
// "China", "Том") beside the common word of the same spelling (tom, china,
// том), each reading of the name carrying the name mark "n"; how the word
// is written decides which of them the sentence reads.
#ifndef CORE_FRAME_MODEL_NAME_READINGS_H_
#define CORE_FRAME_MODEL_NAME_READINGS_H_

#include <string>
#include <string_view>

namespace vesk {

// For every word of the sentence that has both name readings and others:
// inside the sentence a word written with a capital keeps only its name
// readings, and a word in small letters only its others. The sentence's
// first word is a name when the word after it can be a verb or is
// capitalised ("China is big.", "Том читает.", "Mike Ryan said"); a name
// kept in Latin letters that is also a common word (Apple, Windows) only
// before a word that can only be a verb ("Windows is", not "Shell
// scripts"). A word
// in capitals is a name among words in small letters (UN, EU), and the
// common word in a heading all in capitals; there a name of more than six
// letters written so keeps a capital only at its start (UK:
// Великобритания). Otherwise a word with readings of one kind is left as it
// is. A name, or a word kept in Latin letters (a program: cat), reached
// only through a plural form is no such word (Violets, cats): a name has no
// plural, and the word's other readings are kept.
void ChooseNameReadings();

// How a Russian name (small cp1251 letters) is declined: its stem, noun
// paradigm and gender mark. A name in a consonant takes the endings of a
// masculine animate noun (Смит, Смита), one in -а or -я those of a feminine
// noun (Барселона, Барселоне), one in -й or -ь a masculine soft stem; one in
// any other vowel (Чикаго, Кэти) is not declined.
struct NameDeclension {
  std::string stem;
  std::string_view paradigm;  // cp1251
  char gender = '1';          // the gender-number mark: '1' or '3'
};
NameDeclension DeclineName(std::string_view russian);

// English to Russian: a word no dictionary knows that is written as a name
// (a capital, then small letters: Barcelona, McKenzie) inside the sentence,
// or in its first place before a word a dictionary knows as a verb, becomes
// a name, with alternatives or without: its Russian form by the English-Russian transcription, declined as
// DeclineName says, a noun of the name mark "n".
void TranscribeUnknownNames();

// English to Russian: a word in capitals among words in small letters that
// has no name reading and only readings of the open classes (a command, a
// keyword, a file or a placeholder: COPY, FETCH, COPYING, FILE), or that
// can be a preposition or a conjunction (INTO, AS), is carried as it is
// written, an undeclined name, and so is any other word in capitals beside
// such a term (RETURN NEXT). Read are a heading all in capitals, a word that
// opens its line with no sentence after it ("NAME ls", "WARNING:"), a word
// whose dictionary translation is itself an acronym (RNA: РНК), a negation
// (NOT) and a closed-class word or an adjective in capitals alone
// (ONLY, IMPORTANT).
void CarryCapitalisedTerms();

// Makes word `word`, written with a capital, such a name whatever its
// readings were (Baker in "Baker Street"); returns whether it did.
bool TranscribeAsName(int word);

// Russian to English: such a word (Бостоне, Джонсону, Горристера) loses the
// case ending of a name, read by the paradigms a name can have (a man's
// name in a consonant, a name in -а or -я) and by the preposition or verb
// before it, and comes out in the spelling of the transcription read the
// other way (Boston, Jonson, Gorrister), a name.
void RomaniseUnknownNames();

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_NAME_READINGS_H_
