// Terms kept in Latin letters that qualify a noun, put after it.
//
// English puts an acronym, a program's or a format's name or a keyword
// before the noun it qualifies (the PNG image, an SSH key, the OpenPGP
// secret key, SIGUSR2 signal handler); Russian puts the noun group first
// and the term after it, as written: изображение PNG, ключ SSH, секретный
// ключ OpenPGP, обработчик сигнала SIGUSR2. A term is a word the sentence
// carries as it is written: one no dictionary knows that starts with a
// letter and has a capital inside it or a digit (PNG, GnuPG, MIPS16), or is
// a program's word in small letters with no ending of an English derived
// word (rodata, not structured), a token carried byte for byte that is an
// option's name, a path or an identifier (--verbose, /etc/hosts), a
// section's name (.dynamic), or a brand or a term in capitals written so.
// Several written apart or joined by "and", "or" or a comma move as one
// (MIPS16 and microMIPS functions). The noun group after them is
// adjectives, then common nouns in small letters; the terms follow its last
// noun as they are written, undeclined, and the noun compound before them
// is turned round as any other (PNG image file: файл изображения PNG). The
// input's blanks between the words stay where they were.
//
// Left as they are: a term after a number (a unit: 10 MB disk space),
// terms joined by a slash (EU/EEA countries), an acronym in the plural
// (URIs, GPs: a noun of its own), a program's word after a noun (rather a
// verb), an option that opens its line (its description follows), one
// option before a plural (its count: print -n lines), and a term before a
// word that is no common noun.
#ifndef CORE_EN_RU_RESOLUTION_CARRIED_MODIFIERS_H_
#define CORE_EN_RU_RESOLUTION_CARRIED_MODIFIERS_H_

namespace vesk {

void PlaceCarriedModifiers();

}  // namespace vesk

#endif  // CORE_EN_RU_RESOLUTION_CARRIED_MODIFIERS_H_
