/*
 * Converts dictionary articles between packed bytes and word blocks. UnpackBlock reads one block
 * per call: either a headword's counts and flags, or a group or translation, whose letters
 * DecodeWord takes from nibbles and whose attributes UnpackWordAttributes reads after them. In the
 * other direction InitPackedArticle starts a record, and PackArticle appends a section to it
 * through PackTranslation and PackFlags. Both directions share the letter tables and the order of
 * the flag bits, so a change on one side needs its match on the other. Text is cp1251 in memory,
 * while escaped letters and codes are cp866 in the record.
 */
#include "core/frame/data/article.h"

#include <array>

#include "core/frame/io/char_conversion.h"

namespace vesk {

namespace {

// Ends a word only where a letter code would start. After a 0 nibble the same 7 is a second-level
// letter, 'x' in the English table.
constexpr uint8_t kEndOfWord = 7;

// Letters of the first level (nibbles 1..15, 7 is the end of a word) and of
// the second level (nibble 0 then 1..15), in cp1251. Index 0 is unused.
constexpr std::array<uint8_t, 16> kEnglishFirst = {
    0, 'm', 'p', 'd', 'u', 'c', 'l', 0, 's', 'o', 'n', 'r', 'i', 't', 'a', 'e'};
constexpr std::array<uint8_t, 16> kEnglishSecond = {
    0, ',', '\'', 'j', 'q', 'z', '-', 'x', 'k', 'w', 'v', 'y', 'f', 'b', 'g', 'h'};
// м д к п л в _ с т р и а н е о
constexpr std::array<uint8_t, 16> kRussianFirst = {
    0, 0xEC, 0xE4, 0xEA, 0xEF, 0xEB, 0xE2, 0, 0xF1, 0xF2, 0xF0, 0xE8, 0xE0, 0xED, 0xE5, 0xEE};
// ф щ х ц ш ы ь ж я г ч б з * у
constexpr std::array<uint8_t, 16> kRussianSecond = {
    0, 0xF4, 0xF9, 0xF5, 0xF6, 0xF8, 0xFB, 0xFC, 0xE6, 0xFF, 0xE3, 0xF7, 0xE1, 0xE7, '*', 0xF3};

struct LetterTable {
  const std::array<uint8_t, 16>* first;
  const std::array<uint8_t, 16>* second;
};

LetterTable TableFor(bool english) {
  return english ? LetterTable{&kEnglishFirst, &kEnglishSecond}
                 : LetterTable{&kRussianFirst, &kRussianSecond};
}

// The escape form 0, 0, h, l carries a cp866 byte; this is how it reads back.
uint8_t EscapedByteTo1251(uint8_t b) {
  if (b < 0x80) return b;
  // Cp866 0x80..0xAF holds А..п, which cp1251 keeps at 0xC0..0xEF.
  if (b <= 0xAF) return static_cast<uint8_t>(b + 0x40);
  // Cp866 0xE0..0xEF (р..я) becomes 0xF0..0xFF. Bytes from 0xF0 up wrap round to 0x00..0x0F, which
  // DecodeWord then refuses as control characters.
  return static_cast<uint8_t>(b + 0x10);
}

bool IsControl(uint8_t ch) { return ch < 0x20 || ch == 0x7F; }

// Reads nibbles high first from a byte range.
class NibbleReader {
 public:
  NibbleReader(std::span<const uint8_t> bytes, size_t pos, size_t end)
      : bytes_(bytes), pos_(pos), end_(end) {}
  bool Next(uint8_t& nibble) {
    if (pos_ >= end_ || pos_ >= bytes_.size()) return false;
    uint8_t b = bytes_[pos_];
    if (!low_) {
      nibble = b >> 4;
      low_ = true;
    } else {
      nibble = b & 0x0F;
      low_ = false;
      // The position moves on only after the low half, so Finish can tell a half-used byte by low_
      // alone.
      ++pos_;
    }
    return true;
  }
  // The offset of the next field: a half-used byte is skipped.
  size_t Finish() const { return low_ ? pos_ + 1 : pos_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_;
  size_t end_;
  bool low_ = false;
};

class NibbleWriter {
 public:
  explicit NibbleWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Put(uint8_t nibble) {
    // Nothing else may append to the vector between the two halves of a byte, since the second Put
    // merges into whatever byte is last.
    if (!half_) {
      out_.push_back(static_cast<uint8_t>(nibble << 4));
      half_ = true;
    } else {
      out_.back() = static_cast<uint8_t>(out_.back() | (nibble & 0x0F));
      half_ = false;
    }
  }

 private:
  std::vector<uint8_t>& out_;
  bool half_ = false;
};

// Decodes one word; false when the stream ends, the word passes 29 letters
// or a control character would come out.
bool DecodeWord(NibbleReader& reader, const LetterTable& table, ShortString<kMaxWordText>& text) {
  text.Clear();
  // A word of 29 escaped letters takes 116 nibbles; the loop is bounded by
  // the reader's end in any case.
  for (;;) {
    uint8_t n;
    if (!reader.Next(n)) return false;
    uint8_t ch;
    // A 7 at the very start gives an empty word and still succeeds; PackTranslation refuses to
    // write such a word.
    if (n == kEndOfWord) return true;
    if (n != 0) {
      ch = (*table.first)[n];
    } else {
      // In English "the" is the nibbles D, 0 F, F, 7, stored as the bytes D0 FF 70: 'h' needs the
      // 0 prefix, 't' and 'e' do not.
      if (!reader.Next(n)) return false;
      if (n != 0) {
        ch = (*table.second)[n];
      } else {
        uint8_t h, l;
        if (!reader.Next(h) || !reader.Next(l)) return false;
        ch = EscapedByteTo1251(static_cast<uint8_t>((h << 4) | l));
      }
    }
    if (IsControl(ch) || !text.PushBack(ch)) return false;
  }
}

// Packing position of a cp1251 letter: nibble (first level) or 0x10 | nibble
// (second level), or 0 when it has none.
uint8_t LetterCode(const LetterTable& table, uint8_t ch) {
  for (uint8_t n = 1; n < 16; ++n) {
    // The entry at 7 is a filler 0. Without the skip, a character 0 would match it and be packed
    // as the end of the word.
    if (n != kEndOfWord && (*table.first)[n] == ch) return n;
  }
  for (uint8_t n = 1; n < 16; ++n) {
    if ((*table.second)[n] == ch) return static_cast<uint8_t>(0x10 | n);
  }
  return 0;
}

}  // namespace

bool UsesEnglishLetters(DictionaryAlphabets alphabets, uint8_t kind) {
  // Relies on the numeric order of the kinds: those up to kGroupBlock hold source-language words,
  // the later ones target-language words.
  return kind <= kGroupBlock ? alphabets.latin_source : alphabets.latin_target;
}

bool IsPackableTextChar(uint8_t ch) {
  if (ch > 0x20 && ch < 0x7F) return true;
  // These letters survive the trip through cp866 and back. The letter ё would not: 0xB8 in cp1251
  // is 0xF1 in cp866, which EscapedByteTo1251 turns into the control byte 0x01.
  return ch >= 0xC0;
}

bool IsPackableCode(const ShortString<2>& code) {
  if (code.empty()) return true;
  if (code.size() != 2) return false;
  for (size_t i = 0; i < 2; ++i) {
    uint8_t ch = code[i];
    bool ascii = ch > 0x20 && ch < 0x7F;
    // The letter р shows why the range stops at п: it is 0xE0 in cp866, and UnpackWordAttributes
    // would read that back as 0xE0, the cp1251 а.
    bool cyrillic = ch >= 0xE0 && ch <= 0xEF;  // а..п: cp866 0xA0..0xAF reads back
    if (!ascii && !cyrillic) return false;
  }
  return true;
}

// Each word has a flags byte, then one byte for each set bit 0..5, then two bytes for each of bits
// 6 and 7. The bytes 45 05 09 61 62 give attributes[0] = 5, attributes[2] = 9 and code1 "ab".
// Returns the offset after the last word; on kBadArticle the block may be partly overwritten.
size_t UnpackWordAttributes(ArticleBlock& block, size_t first, std::span<const uint8_t> article,
                            size_t pos, size_t end, size_t n) {
  if (end > article.size()) end = article.size();
  for (size_t w = first; w < first + n; ++w) {
    if (w >= kMaxBlockWords || pos >= end) return kBadArticle;
    ArticleWord& word = block.words[w];
    uint8_t flags = article[pos++];
    for (int a = 0; a < 6; ++a) {
      word.attributes[a] = 0;
      if (flags & (1u << a)) {
        if (pos >= end) return kBadArticle;
        word.attributes[a] = article[pos++];
      }
    }
    ShortString<2>* codes[2] = {&word.code1, &word.code2};
    for (int c = 0; c < 2; ++c) {
      codes[c]->Clear();
      if (flags & (1u << (6 + c))) {
        if (end - pos < 2) return kBadArticle;
        for (int i = 0; i < 2; ++i) {
          uint8_t ch = article[pos++];
          if (ch & 0x80) ch |= 0x40;
          codes[c]->PushBack(ch);
        }
      }
    }
  }
  return pos;
}

// For a group or translation, pos must stand at the flag byte, which in a group comes after its
// two length bytes and its count byte. A group must be unpacked into the destination that already
// holds the headword, because word 0 is kept. On kBadArticle the walk and the destination may
// already have changed.
size_t UnpackBlock(ArticleWalk& walk, std::span<const uint8_t> article, size_t pos, size_t end,
                   UnpackedBlock& destination, int mode) {
  if (end > article.size()) end = article.size();
  ArticleBlock& block = destination.block;
  if (mode == kUnpackHeadword) {
    // Six fixed bytes and at least the headword's flags byte. The section does not hold the
    // headword's text, so words[0].text is left as it is.
    if (pos > end || end - pos < 7) return kBadArticle;
    walk.translations_left = article[pos + 4];
    walk.group_count = article[pos + 5];
    destination.translation_number = 0;
    block.attributes[0] = block.attributes[1] = block.attributes[2] = 0;
    block.word_count = 1;
    return UnpackWordAttributes(block, 0, article, pos + 6, end, 1);
  }
  if (mode != kUnpackGroup && mode != kUnpackTranslation) return pos;

  if (pos >= end) return kBadArticle;
  // Bits 0..2 hold the word count less one, bits 3..4 the kind, and bits 5..7 tell which
  // attributes follow. Kind bits aside, 0x42 means three words and a byte for attributes[1].
  uint8_t flag = article[pos++];
  uint8_t kind = (flag >> 3) & 3;
  // An alternative keeps the number of the block before it; the other kinds take the next number.
  if (kind != kAlternativeBlock) ++walk.translation_counter;
  destination.translation_number = static_cast<int16_t>(walk.translation_counter);
  size_t own_words = static_cast<size_t>(flag & 7) + 1;
  for (int a = 0; a < 3; ++a) {
    block.attributes[a] = 0;
    if (flag & (0x20u << a)) {
      if (pos >= end) return kBadArticle;
      block.attributes[a] = article[pos++];
    }
  }
  size_t first = 0;
  if (kind == kGroupBlock) {
    // The headword stays word 1; the group's words follow it.
    if (own_words + 1 > kMaxBlockWords) return kBadArticle;
    first = 1;
  }
  block.word_count = static_cast<uint8_t>(first + own_words);
  LetterTable table = TableFor(UsesEnglishLetters(walk.alphabets, kind));
  NibbleReader reader(article, pos, end);
  for (size_t w = first; w < first + own_words; ++w) {
    if (!DecodeWord(reader, table, block.words[w].text)) return kBadArticle;
  }
  // The words' letters form one nibble stream, so the step to a whole byte comes only after the
  // last word.
  pos = reader.Finish();
  return UnpackWordAttributes(block, first, article, pos, end, own_words);
}

// Writes what UnpackWordAttributes reads. A zero attribute or an empty code takes no byte, just a
// clear flag bit.
void PackFlags(const ArticleBlock& block, size_t first, size_t n, std::vector<uint8_t>& out) {
  for (size_t w = first; w < first + n && w < kMaxBlockWords; ++w) {
    const ArticleWord& word = block.words[w];
    uint8_t flags = 0;
    for (int a = 0; a < 6; ++a) {
      if (word.attributes[a] != 0) flags |= static_cast<uint8_t>(1u << a);
    }
    if (!word.code1.empty()) flags |= 0x40;
    if (!word.code2.empty()) flags |= 0x80;
    out.push_back(flags);
    for (int a = 0; a < 6; ++a) {
      if (word.attributes[a] != 0) out.push_back(word.attributes[a]);
    }
    for (const ShortString<2>* code : {&word.code1, &word.code2}) {
      if (code->empty()) continue;
      Text255 stored = Cp1251To866(Text255(code->view()));
      for (size_t i = 0; i < stored.size(); ++i) out.push_back(stored[i]);
    }
  }
}

bool PackTranslation(bool english_letters, uint8_t kind, const ArticleBlock& block,
                     std::vector<uint8_t>& out) {
  size_t n = block.word_count;
  // A group gets one word fewer, because UnpackBlock puts the headword in front of its words.
  size_t limit = kind == kGroupBlock ? kMaxBlockWords - 1 : kMaxBlockWords;
  if (n == 0 || n > limit || kind > kAlternativeBlock) return false;
  for (size_t w = 0; w < n; ++w) {
    const ArticleWord& word = block.words[w];
    if (word.text.empty()) return false;
    for (size_t i = 0; i < word.text.size(); ++i) {
      if (!IsPackableTextChar(word.text[i])) return false;
    }
    if (!IsPackableCode(word.code1) || !IsPackableCode(word.code2)) return false;
  }
  uint8_t flag = static_cast<uint8_t>((n - 1) | (kind << 3));
  for (int a = 0; a < 3; ++a) {
    if (block.attributes[a] != 0) flag |= static_cast<uint8_t>(0x20u << a);
  }
  // The checks are all done before this first write, so a false result leaves the output
  // untouched.
  out.push_back(flag);
  for (int a = 0; a < 3; ++a) {
    if (block.attributes[a] != 0) out.push_back(block.attributes[a]);
  }
  LetterTable table = TableFor(english_letters);
  NibbleWriter writer(out);
  for (size_t w = 0; w < n; ++w) {
    const ArticleWord& word = block.words[w];
    Text255 stored = Cp1251To866(Text255(word.text.view()));
    for (size_t i = 0; i < word.text.size(); ++i) {
      // The index is shared with the cp866 copy, so the conversion must keep one byte per
      // character. An English 'A' has no code and goes out as the nibbles 0, 0, 4, 1.
      uint8_t code = LetterCode(table, word.text[i]);
      if (code == 0) {
        uint8_t b = stored[i];
        writer.Put(0);
        writer.Put(0);
        writer.Put(b >> 4);
        writer.Put(b & 0x0F);
      } else if (code & 0x10) {
        writer.Put(0);
        writer.Put(code & 0x0F);
      } else {
        writer.Put(code);
      }
    }
    writer.Put(kEndOfWord);
  }
  // A half-used last byte already holds 0 in its low nibble.
  PackFlags(block, 0, n, out);
  return true;
}

// The length field leaves out its own two bytes. For the key "cat" the record has 7 bytes: length
// 5, section count 0, key length 3 and the three letters.
void InitPackedArticle(std::vector<uint8_t>& record, const Text255& key) {
  record.assign(4 + key.size(), 0);
  WriteLe16(record.data(), static_cast<uint16_t>(key.size() + 2));
  record[2] = 0;
  record[3] = static_cast<uint8_t>(key.size());
  Text255 stored = Cp1251To866(key);
  for (size_t i = 0; i < stored.size(); ++i) record[4 + i] = stored[i];
}

bool PackArticle(std::vector<uint8_t>& record, const ArticleWord& headword,
                 const std::vector<PackedBlockEntry>& blocks, DictionaryAlphabets alphabets) {
  if (record.size() < 4 || record[2] == 255) return false;
  // Work goes on in a copy that is swapped in at the end, so a false result leaves the record as
  // it was.
  std::vector<uint8_t> out = record;
  size_t section = out.size();
  out.resize(section + 6, 0);
  ArticleBlock head;
  head.word_count = 1;
  head.words[0] = headword;
  if (!IsPackableCode(headword.code1) || !IsPackableCode(headword.code2)) return false;
  PackFlags(head, 0, 1, out);

  // The open part: the headword part or the current group; its count byte
  // and, for a group, its 2 length bytes.
  size_t part_start = section;
  // Positions are kept as offsets, since growing the vector may move its bytes.
  size_t count_at = section + 4;
  size_t group_length_at = 0;  // 0: the open part is the headword part
  unsigned part_count = 0;
  unsigned groups = 0;
  auto close_part = [&]() -> bool {
    if (part_count > 255) return false;
    out[count_at] = static_cast<uint8_t>(part_count);
    // A part's length includes its own length bytes, and for the headword part the section's first
    // six bytes as well.
    size_t length = out.size() - part_start;
    if (length > 0xFFFF) return false;
    if (group_length_at == 0) {
      WriteLe16(&out[section + 2], static_cast<uint16_t>(length));
    } else {
      WriteLe16(&out[group_length_at], static_cast<uint16_t>(length));
    }
    return true;
  };
  for (const PackedBlockEntry& entry : blocks) {
    // Blocks past the fill limit are left out, and the article still succeeds with those before
    // them.
    if (out.size() >= kArticleFillLimit) break;
    if (entry.kind == kSourceBlock || entry.kind > kAlternativeBlock) return false;
    if (entry.kind == kGroupBlock) {
      // The open part must be closed before its offsets and count are replaced by those of the new
      // group.
      if (!close_part()) return false;
      part_start = out.size();
      group_length_at = out.size();
      count_at = out.size() + 2;
      out.push_back(0);
      out.push_back(0);
      out.push_back(0);
      part_count = 0;
      if (++groups > 255) return false;
      if (!PackTranslation(UsesEnglishLetters(alphabets, kGroupBlock), kGroupBlock, entry.block,
                           out)) {
        return false;
      }
    } else {
      if (!PackTranslation(UsesEnglishLetters(alphabets, entry.kind), entry.kind, entry.block,
                           out)) {
        return false;
      }
      // Alternatives count here like translations; the group's own block does not.
      ++part_count;
    }
  }
  if (!close_part()) return false;
  size_t section_length = out.size() - section;
  if (out.size() > kArticleBufferSize) return false;
  // Unlike a part's length, this one leaves out its own two bytes: a section of 20 bytes stores
  // 18.
  WriteLe16(&out[section], static_cast<uint16_t>(section_length - 2));
  out[section + 5] = static_cast<uint8_t>(groups);
  WriteLe16(out.data(), static_cast<uint16_t>(out.size() - 2));
  out[2] = static_cast<uint8_t>(out[2] + 1);
  record.swap(out);
  return true;
}

// Builds the shortest block list PackArticle can take for a word: one translation of one word,
// with no groups.
std::vector<PackedBlockEntry> NewWordArticle(const ArticleWord& word) {
  std::vector<PackedBlockEntry> list(1);
  list[0].kind = kTranslationBlock;
  list[0].block.word_count = 1;
  list[0].block.words[0] = word;
  return list;
}

}  // namespace vesk
