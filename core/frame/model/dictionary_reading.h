// Readings from the dictionaries: turning the translation a look-up is
// positioned on into a Reading of the pending word, guessing grammar codes
// for an English word that no dictionary holds from its ending, and finding
// a form in the irregular-verb table. The tables are those of the loaded
// linguistic data (linguistic_data.h); an empty table finds nothing.
#ifndef CORE_FRAME_MODEL_DICTIONARY_READING_H_
#define CORE_FRAME_MODEL_DICTIONARY_READING_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "core/frame/data/article.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// The grammar code of translation word `word` (1..8) of `block` with the
// part-of-speech letter `letter`; a verb's type is read from that word.
// A word outside 1..8 is the range violation.
GrammarCode MakeGrammarCode(const UnpackedBlock& block, int word, uint8_t letter);

// Appends the translation `translation` (looked up under the source-side
// block `source_block`) as a reading of the pending word, or refills the
// pending list's last reading when its source text is empty. `n` (0..8) is
// the number of translation words wanted; a word governing a case adds one
// invisible marker variant carrying that case. `span` is the number of
// source words the look-up matched. Texts are cut to 40 characters. When
// nothing is pending yet, a first reading is made.
void AddDictionaryReading(const UnpackedBlock& source_block, const UnpackedBlock& translation,
                          int16_t span, int n, std::string_view source_text,
                          std::string_view base_text);

// One guess for an English word found in no dictionary.
struct EndingGuess {
  GrammarCode code;
  Mark mark;
};
using EndingGuesses = std::array<EndingGuess, 4>;

// Fills up to four guesses (in table order) from the guess records whose
// reversed ending matches the end of `word` (its first 60 characters; the
// first letter never counts). REQUIRES: the caller has emptied `guesses`;
// they are filled from the first on.
void MatchEnglishEnding(std::string_view word, EndingGuesses& guesses);

// The number (1-based) of the irregular-verb record whose text is `text`,
// or 0 (through the table's hash index).
int FindIrregularVerb(std::string_view text);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_DICTIONARY_READING_H_
