// Dictionary articles: the in-memory blocks of words a look-up hands out, and
// the packed form in which a dictionary file stores the article of one key.
//
// A packed article (all numbers little-endian):
//   0  2      L: the record's length minus 2 (read as |L|)
//   2  1      number of homonym sections
//   3  1+k    key: length byte and k cp866 characters
//   4+k ...   the homonym sections
// A homonym section: 2 bytes M (section length minus 2), 2 bytes headword
// part length, 1 byte direct translation count, 1 byte group count, the
// headword's attribute part, the direct translations, then the groups (2
// length bytes, 1 translation count byte, the group block, its translations).
//
// Word texts are coded in 4-bit letter codes chosen per language. Packing and
// unpacking are exact inverses for every text PackTranslation accepts; it
// refuses (returns false) texts and codes it could not give back unchanged,
// so no control character ever comes out of an article. Unpacking never
// reads outside the bytes it is given: a malformed block is reported, not
// followed.
#ifndef CORE_FRAME_DATA_ARTICLE_H_
#define CORE_FRAME_DATA_ARTICLE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/frame/short_string.h"

namespace vesk {

// Largest packed article, in bytes (also the size of the article buffer).
constexpr size_t kArticleBufferSize = 20480;
// PackArticle adds no further block once a record has reached this size.
constexpr size_t kArticleFillLimit = 20380;
constexpr size_t kMaxBlockWords = 8;
constexpr size_t kMaxWordText = 29;
// Bytes one word takes in the designed block layout (ArticleBlockSize).
constexpr size_t kArticleWordBytes = 46;

// Block kinds: 0 and 1 are of the dictionary's source language (1 is a group
// block), 2 and 3 of its target language (3 is another wording of the
// translation before it and does not advance the translation number).
enum BlockKind : uint8_t {
  kSourceBlock = 0,
  kGroupBlock = 1,
  kTranslationBlock = 2,
  kAlternativeBlock = 3,
};

// Unpacking modes of UnpackBlock.
enum UnpackMode : int {
  kUnpackHeadword = 0,
  kUnpackGroup = 1,
  kUnpackTranslation = 2,
};

// One word of a block. attributes[0] is the part-of-speech letter; the fifth
// (attributes[4]) holds a verb's type. Codes are empty or two characters.
struct ArticleWord {
  ShortString<kMaxWordText> text;
  uint8_t attributes[6] = {};
  ShortString<2> code1;
  ShortString<2> code2;
  uint8_t extra[4] = {};  // never stored in a dictionary file
};

// Header bytes: attributes[1] is the translation's noun-type letter ('n' for
// a proper noun), attributes[2] the sense mark ('*' or '&' for phrase senses,
// '1'..'8' for a translation class).
struct ArticleBlock {
  uint8_t attributes[3] = {};
  uint8_t word_count = 0;
  ArticleWord words[kMaxBlockWords];
};

// Whether a block's sense mark (attributes[2]) marks a phrase sense.
inline bool IsPhraseSenseMark(uint8_t mark) { return mark == '*' || mark == '&'; }

// The designed size of a block of `word_count` words.
constexpr size_t ArticleBlockSize(size_t word_count) {
  return word_count * kArticleWordBytes + 4;
}

// A look-up result: the translation number and a block of up to 8 words.
struct UnpackedBlock {
  int16_t translation_number = 0;
  ArticleBlock block;
};

// Which sides of a dictionary are written in Latin letters: its entries
// (the source kinds) and its translations (the target kinds). An "ER"
// dictionary has Latin entries and Cyrillic translations.
struct DictionaryAlphabets {
  bool latin_source = true;
  bool latin_target = false;
};

// The counters of a walk over one article that unpacking keeps up to date;
// part of the dictionary set's look-up state.
struct ArticleWalk {
  DictionaryAlphabets alphabets;    // of the dictionary walked
  uint8_t sections_left = 0;
  uint8_t group_count = 0;          // of the current section; kept, unused
  uint8_t translations_left = 0;    // in the current group
  uint16_t translation_counter = 0;
};

// Returned by the unpacking functions when the bytes are malformed or run
// out: a word longer than 29 letters, a letter stream without its end mark,
// a decoded control character, a group block of more than 8 words, or any
// field beyond `end`.
constexpr size_t kBadArticle = static_cast<size_t>(-1);

// Unpacks what starts at `pos` of `article` (nothing at or after `end` is
// read) into `destination`:
//  - kUnpackHeadword: `pos` is a homonym section's start; its counts go to
//    `walk`, the translation number to 0, the headword's attribute part into
//    word 1 (whose text is left for the caller).
//  - kUnpackGroup / kUnpackTranslation: `pos` is a block's flag byte.
// Any other mode reads nothing and returns `pos`. Returns the offset after
// what was read, or kBadArticle.
size_t UnpackBlock(ArticleWalk& walk, std::span<const uint8_t> article, size_t pos, size_t end,
                   UnpackedBlock& destination, int mode);

// Reads `n` attribute parts into words first..first+n-1 of `block`; returns
// the offset after them or kBadArticle.
size_t UnpackWordAttributes(ArticleBlock& block, size_t first, std::span<const uint8_t> article,
                            size_t pos, size_t end, size_t n);

// The letter table a block uses: English for the kinds of a side written in
// Latin letters (the source kinds of an "ER" dictionary and the target
// kinds of an "RE" one), Russian otherwise.
bool UsesEnglishLetters(DictionaryAlphabets alphabets, uint8_t kind);

// Whether the cp1251 byte `ch` can stand in a packed word text and come back
// unchanged: printable ASCII other than the blank, and the Cyrillic letters
// А..я (not Ё/ё, which the cp866 conversion cannot hold).
bool IsPackableTextChar(uint8_t ch);
// Whether a code survives storage: empty, or two bytes of printable ASCII
// (no blank) or the Cyrillic letters а..п.
bool IsPackableCode(const ShortString<2>& code);

// Appends the packed form of `block` (words 1..word_count; for a group block
// the group's own words, without the headword) and its attribute parts to
// `out`. Returns false, appending nothing, when the block has no word, too
// many words (8; 7 for a group block), or a text or code that would not come
// back unchanged.
bool PackTranslation(bool english_letters, uint8_t kind, const ArticleBlock& block,
                     std::vector<uint8_t>& out);

// Appends the attribute parts of words first..first+n-1 of `block`: only the
// non-zero attribute bytes and the non-empty codes.
void PackFlags(const ArticleBlock& block, size_t first, size_t n, std::vector<uint8_t>& out);

// One entry of the block list an article is packed from.
struct PackedBlockEntry {
  uint8_t kind = kTranslationBlock;
  ArticleBlock block;
};

// Starts a packed article for `key` (cp1251, at most 255 bytes): L = k + 2,
// no section, the key in cp866.
void InitPackedArticle(std::vector<uint8_t>& record, const Text255& key);

// Appends one homonym section to `record`: the headword's attribute part
// (word 1 of `headword`), then the blocks of `blocks` in order (a group
// block starts a group, every other block is a translation of the current
// group). Stops adding blocks once the record reaches kArticleFillLimit.
// Returns false, leaving `record` unchanged, when a block is refused by
// PackTranslation, a block of kind 0 is given, a count passes 255 or the
// record would pass kArticleBufferSize.
bool PackArticle(std::vector<uint8_t>& record, const ArticleWord& headword,
                 const std::vector<PackedBlockEntry>& blocks, DictionaryAlphabets alphabets);

// The block list of a new-word article: one translation block of one word,
// copied from `word` (text at most 29 characters).
std::vector<PackedBlockEntry> NewWordArticle(const ArticleWord& word);

// Little-endian helpers for the packed layouts.
inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace vesk

#endif  // CORE_FRAME_DATA_ARTICLE_H_
