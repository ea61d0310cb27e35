// The Russian-English dictionary built from the English-Russian sources:
// every Russian translation becomes a Russian headword (its first word's
// stem, attributes and paradigm codes) whose translation is the English
// word or phrase it came from, and a Russian translation of several words
// becomes a group of that headword. Hand-written Russian-English entries
// (function words and what inversion cannot give) come first and keep
// their order, and an inverted translation that a hand-written one of the
// same key and part of speech already gives is left out; the inverted translations follow in the order the sources
// first name them, so that the most common sense (listed first there)
// is the first reading.
//
// Left out: translations that are written as nothing ("*") and the
// auxiliary verbs of be, have and do (their Russian words are readings of
// other verbs). Nouns of English plurals (women, people) keep their plural
// paradigm as their only one; a singular whose English plural has its own
// entry leaves its plural to that entry (an English plural that begins as
// the singular's English does: women, people, children), while a plural
// entry of another sense (fruit: результаты) leaves the singular its own.
#ifndef DATA_COMPILER_DICTIONARY_INVERSION_H_
#define DATA_COMPILER_DICTIONARY_INVERSION_H_

#include <string>
#include <vector>

#include "data/compiler/source_text.h"

namespace vesk {

// The source text (format of dictionary_compiler.h, "direction RE") of the
// inverted dictionary. `hand` is a Russian-English source; `english` are
// English-Russian sources. Throws CompileError naming the line of a source
// that is not of its direction.
std::string InvertDictionarySources(const SourceText& hand, const std::vector<SourceText>& english);

}  // namespace vesk

#endif  // DATA_COMPILER_DICTIONARY_INVERSION_H_
