// Russian spellings of English learned words: the vocabulary of medicine and
// science comes from Latin and Greek, and Russian writes those words as loans
// with its own endings (protease: протеаза, hepatitis: гепатит, metagenomic:
// метагеномный, baricitinib: барицитиниб). A word no dictionary knows is
// respelled by rule when it carries a suffix that only such words have: the
// suffix by its Russian counterpart, which also gives the part of speech and
// the paradigm (-ation -ация, -itis -ит, -osis -оз, -ase -аза, -ology
// -ология, -ic -ический, -al -альный, drug stems -vir, -mab, -nib ...), and
// the rest letter by letter as learned English is read (ph ф, th т, ch х,
// c before e, i, y ц, qu кв, x кс, y и, h г, s between vowels з).
//
// A word that merely ends in a common English ending (-er, -ing, -ed, -ness)
// is no learned word and is not respelled.
#ifndef CORE_EN_RU_ANALYSIS_ENGLISH_LOAN_WORDS_H_
#define CORE_EN_RU_ANALYSIS_ENGLISH_LOAN_WORDS_H_

#include <string>
#include <string_view>

namespace vesk {

// What a learned word becomes in Russian. Texts and codes are cp1251.
struct LearnedWord {
  std::string stem;       // the Russian stem before its ending (протеаз, клиническ)
  std::string_view code;  // the grammar code: noun 33, adjective 22, adverb 66
  char gender = ' ';      // nouns: '1' masculine, '3' feminine, '2' an English plural
  bool animate = false;   // nouns of persons (-ologist)
  std::string_view paradigm;         // the paradigm of the form written (a plural's for a plural)
  std::string_view second_paradigm;  // nouns: the other number's paradigm
};

// Reads `english` (small letters a-z) as a learned word: its Russian stem,
// part of speech and paradigm. A noun may be an English plural (proteases,
// pneumocytes), an adverb -ically or -ally of a learned adjective. False
// when the word carries no learned suffix.
bool RespellLearnedWord(std::string_view english, LearnedWord& out);

// The letters of a learned English word (small a-z) in Russian (cp1251),
// with no suffix rule: pneumo пневмо, chloro хлоро, cyto цито. Only the
// first `end` letters are written, read with the letters after them; in a
// made drug name (`drug_name`) s stays с between vowels.
std::string RespellLearnedLetters(std::string_view english, bool drug_name = false,
                                  size_t end = std::string_view::npos);

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_ENGLISH_LOAN_WORDS_H_
