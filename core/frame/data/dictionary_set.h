// The dictionary set: the up to eight dictionaries a context keeps open, in
// priority order (slot 1 first), and the look-up that asks one of them for a
// key and then walks the found article homonym by homonym, group by group,
// translation by translation.
//
// Order of delivery for one key: the homonym sections in stored order
// (NextArticle); within a section its direct translations, then its groups
// in stored order with their translations (NextTranslation). Each
// translation comes with the source-side block it belongs to: the headword
// block, or the group's block whose word 1 is the headword.
//
// A malformed article never crashes or overruns: the walk ends early at the
// first field that does not fit, as if the article had no more to give.
#ifndef CORE_FRAME_DATA_DICTIONARY_SET_H_
#define CORE_FRAME_DATA_DICTIONARY_SET_H_

#include <cstddef>
#include <cstdint>

#include "core/frame/data/article.h"
#include "core/frame/data/dictionary_file.h"
#include "core/frame/short_string.h"

namespace vesk {

constexpr int kMaxDictionaries = 8;

struct DictionarySet {
  uint8_t count = 0;       // dictionaries open, in slots 1..count
  uint8_t direction = 0;   // the direction they were opened for
  DictionaryFile slots[kMaxDictionaries];  // slot n is slots[n - 1]

  // Look-up state, valid from a successful LookUpWord until the next one.
  ArticleWalk walk;
  size_t cursor = 0;        // offset in the article buffer of the next thing to unpack
  size_t section_end = 0;   // end of the current homonym section
  size_t record_size = 0;   // size of the article in the buffer
  UnpackedBlock block;      // the source-side block of the next translations
};

// The module's set, allocated with the library, and the number (1..8) of the
// dictionary the word entry is consulting.
extern DictionarySet dictionary_set;
extern uint8_t current_dictionary;

// No dictionary open.
void InitDictionarySet(DictionarySet& set);

// Opens one dictionary: its data file in kFileModeReadDenyNone, then its
// hash index. Returns 0; the data file's failure (1 no memory, 2 open
// failure or a file its check file does not vouch for, 5 access denied);
// or -1 / -2 when the index failed (the data file is closed again).
int OpenDictionary(DictionaryFile& dictionary, const Text255& prefix, uint8_t direction);
void CloseDictionary(DictionaryFile& dictionary);

// Opens names[0..7] in order until the first empty one. On the first failure
// returns false with that dictionary's status in `status`; the dictionaries
// before it stay open (count = their number). `dictionary_number` has no
// effect.
bool OpenDictionarySet(DictionarySet& set, const Text255 names[kMaxDictionaries],
                       uint8_t dictionary_number, int& status, uint8_t direction);
// Closes slots 1..count; count := 0.
void CloseDictionarySet(DictionarySet& set);

// The context's failure code for a dictionary that failed with `status`
// after `opened` others had opened: 0x80041010 + n for access denied (5),
// 0x80041020 + n for an index failure (negative), 0x80041030 + n otherwise.
uint32_t DictionaryOpenErrorCode(int status, int opened);

// Results of LookUpWord.
constexpr int kLookUpFound = 0;
constexpr int kLookUpNotFound = 1;
constexpr int kLookUpReadFailure = 2;

// Looks `key` (cp1251) up in dictionary n (1..count) into the article
// buffer and positions the walk on its first homonym section. A dictionary
// that is not open answers kLookUpNotFound; an article that cannot be read
// or has no section answers kLookUpReadFailure. A key with Ё or ё that is
// not found as it stands is looked up again with Е and е: the dictionary
// compiler stores those letters so.
// REQUIRES: 1 <= n <= 8 (else a range violation).
int LookUpWord(DictionarySet& set, const Text255& key, int n);

// Moves to the next homonym section and unpacks its headword part into the
// set's block. False when none is left.
bool NextArticle(DictionarySet& set);

// The next translation of the section: `out` gets a copy of the source-side
// block, `next` the translation. Moves on to the next group when the current
// one is exhausted; false when the section is.
bool NextTranslation(DictionarySet& set, UnpackedBlock& out, UnpackedBlock& next);

// As NextTranslation, but false as soon as the current group is exhausted.
bool NextTranslationInGroup(DictionarySet& set, UnpackedBlock& out, UnpackedBlock& next);

}  // namespace vesk

#endif  // CORE_FRAME_DATA_DICTIONARY_SET_H_
