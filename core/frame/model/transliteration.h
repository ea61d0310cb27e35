// Transliteration: how a word that no dictionary knows is rendered in the
// other alphabet (lower-case Russian letters to Latin letter groups, or
// Latin letter groups to Russian letters), cp1251 in and out.
#ifndef CORE_FRAME_MODEL_TRANSLITERATION_H_
#define CORE_FRAME_MODEL_TRANSLITERATION_H_

#include <string_view>

#include "core/frame/model/word_table.h"
#include "core/frame/short_string.h"

namespace vesk {

// `to_latin` set: lower-case Russian letters become Latin letter groups;
// clear: Latin letter groups become Russian letters (a final "e" of a text of
// two or more characters is dropped). Characters that no rule names (digits,
// punctuation, capitals) are copied. The result is cut to 255 characters.
Text255 Transliterate(bool to_latin, std::string_view text);

// The text of an untranslated word: the translations of the variants in use
// of `reading` joined by blanks, transliterated in the direction of the
// running job (sentence_model.direction), with the capitals of the slot's
// pattern carried over. A word outside the sentence has pattern 0.
Text255 TransliterateWord(int word, const Reading& reading);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_TRANSLITERATION_H_
