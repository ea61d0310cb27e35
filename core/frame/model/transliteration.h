// Transliteration: how a word that no dictionary knows is rendered in the
// other alphabet (lower-case Russian letters to Latin letter groups, or
// Latin letter groups to Russian letters), cp1251 in and out.
#ifndef CORE_FRAME_MODEL_TRANSLITERATION_H_
#define CORE_FRAME_MODEL_TRANSLITERATION_H_

#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"
#include "core/frame/short_string.h"

namespace vesk {

// `to_latin` set: lower-case Russian letters become Latin letter groups;
// clear: Latin letter groups become Russian letters (a final "e" of a text of
// two or more characters is dropped). Characters that no rule names (digits,
// punctuation, capitals) are copied. The result is cut to 255 characters.
Text255 Transliterate(bool to_latin, std::string_view text);

// The Russian form of an English name that no dictionary knows, by the
// practical English-Russian transcription: letter groups by their place in
// the word (Smith: смит, Barcelona: барселона, Wright: райт, Bailey: бейли,
// Cambridge: кембридж). `name` holds small Latin letters; the result is in
// small cp1251 letters. Characters other than a-z are copied.
std::string TranscribeEnglishName(std::string_view name);

// The English spelling of a Russian name (small cp1251 letters) that no
// dictionary knows: the transcription read the other way (бостон: boston,
// льюис: lewis, кейт: keyt), where romanisation would give its own
// spellings (kh, iu). Characters that are not Russian letters are copied.
std::string RomaniseRussianName(std::string_view name);

// The text of an untranslated word: the translations of the variants in use
// of `reading` joined by blanks, transliterated in the direction of the
// running job (sentence_model.direction), with the capitals of the slot's
// pattern carried over. A word outside the sentence has pattern 0.
// `first_text`, when not empty, stands for the first variant's translation
// (its whole text, where the field holds only its start).
Text255 TransliterateWord(int word, const Reading& reading, std::string_view first_text = {});

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_TRANSLITERATION_H_
