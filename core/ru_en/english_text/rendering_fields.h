// What the Russian-to-English rules read of a word and the two ways they
// rewrite one. In this direction a reading's source text holds the English
// output of the word and its variants hold the Russian dictionary words: the
// stem in the translation text, the grammar code, the variant mark, the
// ending class and the form pairs that the word's ending can express.
//
// Unless a function says otherwise it reads the first reading of a slot;
// a slot outside the sentence reads as no word (empty texts and codes).
#ifndef CORE_RU_EN_ENGLISH_TEXT_RENDERING_FIELDS_H_
#define CORE_RU_EN_ENGLISH_TEXT_RENDERING_FIELDS_H_

#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// Variant n of the slot's first reading (an empty variant when none).
const Variant& FirstVariantOf(int slot, int n = 1);
// The Russian stem, grammar code, mark and ending class of that variant.
std::string_view StemOf(int slot, int n = 1);
std::string_view CodeOf(int slot, int n = 1);
std::string_view MarkOf(int slot, int n = 1);
std::string_view EndingClassOf(int slot, int n = 1);
// Its first form pair (two blanks when it has none).
FormPair FirstPairOf(int slot, int n = 1);
// The English text of the slot's first reading.
std::string_view TextOf(int slot);
// The variants in use of the first reading (0 for no word).
int VariantsOf(int slot);

// A code of the verb class: its word-class character is '4'.
bool IsVerbClass(std::string_view code);
// The first form pair (form, number) equals (x, y).
bool PairIs(FormPair pair, char form, char number);

// Hides the word: its first reading's text becomes "*" and its first
// variant's code "99".
void HideWord(int slot);
// Renders the word: it keeps its first reading and gets `text` with its
// own capitalisation.
void RenderWord(int slot, std::string_view text);
// Sets the code (and, when given, the mark) of the first variant of the
// first reading.
void SetFirstCode(int slot, std::string_view code);
void SetFirstMark(int slot, std::string_view mark);

// The irregular participle of an English base form ("write" -> "written")
// and the base form of an irregular past ("wrote" -> "write"); empty when
// the irregular-verb table has none.
std::string IrregularParticipleOf(std::string_view base);
std::string IrregularBaseOf(std::string_view past);
// The past participle of an English base form: the irregular one, else the
// regular past.
std::string EnglishParticipleOf(std::string_view base);

// Deletes the slot's readings for which `fails` holds, never its last one.
template <typename Fails>
void DeleteReadingsWhere(int slot, Fails fails);

}  // namespace vesk

#include "core/frame/model/reading_list.h"

namespace vesk {

template <typename Fails>
void DeleteReadingsWhere(int slot, Fails fails) {
  if (slot < 1 || slot > WordCount()) return;
  Reading* r = Words().MutableWord(slot).first;
  while (r != nullptr) {
    if (fails(*r)) {
      DeleteReading(slot, r);
    } else {
      r = r->next;
    }
  }
}

}  // namespace vesk

#endif  // CORE_RU_EN_ENGLISH_TEXT_RENDERING_FIELDS_H_
