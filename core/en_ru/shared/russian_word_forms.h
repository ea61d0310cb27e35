// Russian word forms from endings: the dictionary gives a Russian word as a
// stem and an ending class (a paradigm code); these routines find the ending
// of one form in the paradigm table (armoks.dat) and the ending list
// (flex0.dat), build the endings of participles, and append an ending to a
// variant's stem.
//
// The ending being built lives in russian_word_forms.pending_ending until
// AppendEnding adds it to a word. A form the tables do not hold gives an
// empty ending: the word keeps its stem; nothing is reported.
#ifndef CORE_EN_RU_SHARED_RUSSIAN_WORD_FORMS_H_
#define CORE_EN_RU_SHARED_RUSSIAN_WORD_FORMS_H_

#include <string_view>

#include "core/frame/model/word_table.h"
#include "core/frame/short_string.h"

namespace vesk {

using PendingEnding = ShortString<20>;

struct RussianWordForms {
  PendingEnding pending_ending;
};
extern RussianWordForms russian_word_forms;

// Modes of FindRussianEnding.
constexpr int kAnySubIndex = 1;
constexpr int kExactSubIndex = 2;

// The ending of column `column` (1..11) of paradigm `paradigm` in the group
// `group_key` (a grammar code such as "4а", "40", "33"). Mode kAnySubIndex
// takes the first entry of the paradigm; kExactSubIndex the entry whose
// sub-index character is `sub_index`. Empty when the group, paradigm,
// sub-index, column or ending is missing.
PendingEnding FindRussianEnding(int mode, std::string_view group_key, std::string_view paradigm,
                                int column, uint8_t sub_index);

// Sets the pending ending of participle variant `variant` (1-based) of
// `reading` for gender-number row `row` (1 masculine, 2 plural, 3 feminine,
// 4 neuter) and case `grammar_case` (1..6; 7 undecided, passive only):
// code "20" with mark "i" a present active participle (-щий), with mark "e"
// a past passive participle (-нный, -тый). The accusative of an inanimate
// masculine or plural noun is the nominative (`animate` false, or for the
// active participle a reading whose class mark is not "o"). Any other
// variant, and an active participle with a row or case out of range, leaves
// the pending ending as it was.
void BuildParticipleEnding(const Reading& reading, int variant, int row, int grammar_case,
                           bool animate);

// Appends the pending ending to the translation of variant `variant` of
// `reading` (a reading of word `word`, whose case pattern decides capitals)
// and empties the pending ending. A trailing apostrophe of the translation
// stays last. The translation keeps at most 29 characters. A reading guessed
// for a word found in no dictionary (span -1) keeps its own text: the
// pending ending is dropped.
void AppendEnding(int word, int variant, Reading& reading);

// Upper-cases the pending ending.
void CapitaliseEnding();

}  // namespace vesk

#endif  // CORE_EN_RU_SHARED_RUSSIAN_WORD_FORMS_H_
