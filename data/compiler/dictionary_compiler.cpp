/*
 * Turns a dictionary source into packed article records with a hash index, and turns such records
 * back into source text. Compiling goes in stages: the lines are parsed into articles, sections
 * and blocks, each article is packed into one record and appended to the data, and then a table of
 * record offsets is filled by key hash. Line numbers travel with the parsed parts, so a refusal
 * while packing can still name its source line. The dumper walks the records block by block,
 * carrying state from one block to the next, and writes the same field syntax the parser reads.
 * Packing and dumping must use the same direction, which the data itself does not record.
 */
#include "data/compiler/dictionary_compiler.h"

#include <map>
#include <span>

#include "core/frame/data/article.h"
#include "core/frame/data/hash_key.h"
#include "core/frame/io/char_conversion.h"

namespace vesk {

namespace {

constexpr size_t kMaxKeyLength = 40;
// An index slot keeps the offset in its low 24 bits, so no record may start beyond this.
constexpr int64_t kMaxOffset = 0xFFFFFF;
// Written in attribute text where the byte is zero; a real dot byte is written as \x2E.
constexpr char kAbsent = '.';

// The alphabets of a dictionary of `direction` as its source names it:
// "ER" (0) has English entries and Russian translations, "RE" the reverse.
DictionaryAlphabets AlphabetsOfPair(uint8_t direction) { return {direction == 0, direction != 0}; }

// One homonym section. `block_lines` runs parallel to `blocks`: entry i is the source line of
// block i, and both must grow together. `line` is the "head" line, or the first block's line when
// the section was opened without one.
struct SectionSource {
  int line = 0;
  ArticleWord headword;
  std::vector<PackedBlockEntry> blocks;
  std::vector<int> block_lines;
};

// One parsed article; its key is cp1251 with Ё and ё already folded.
struct ArticleSource {
  int line = 0;
  std::string key;
  std::vector<SectionSource> sections;
};

// Takes ASCII from 0x21 to 0x7E and the cp1251 letters from 0xC0 up. Ё (0xA8) and ё (0xB8) lie
// outside, so an escaped \xB8 byte, which folding does not change, is refused.
bool IsKeyChar(uint8_t ch) { return (ch > 0x20 && ch < 0x7F) || ch >= 0xC0; }

// Up to `n` items ("." for a zero byte) of a raw field.
void ParseBytes(const SourceText& src, int line, const std::string& raw, size_t n,
                uint8_t* out, const char* what) {
  // The raw field is needed here: once decoded, "." for none and an escaped \x2E would be the same
  // character.
  std::vector<int> items =
      FieldItems(raw, src.path() + ":" + std::to_string(line));
  if (items.size() > n) {
    src.Fail(line, std::string(what) + " has more than " + std::to_string(n) + " characters: " +
                       raw);
  }
  // Missing items at the end become zero, so "*" in a block header gives '*', 0, 0.
  for (size_t i = 0; i < n; ++i) {
    out[i] = i < items.size() && items[i] >= 0 ? static_cast<uint8_t>(items[i]) : 0;
  }
}

void ParseCode(const SourceText& src, int line, const std::string& text, ShortString<2>& code) {
  code.Assign(text);
  // The length is tested on the text itself, since the code has room for only two characters.
  if (text.size() > 2 || !IsPackableCode(code)) {
    src.Fail(line, "code \"" + FieldFrom1251(text) +
                       "\" must be two characters: digits, Latin letters or the Cyrillic "
                       "letters а-п");
  }
}

// "text/attrs/code1/code2"; `with_text` false for a headword ("/attrs...").
ArticleWord ParseWord(const SourceText& src, int line, const std::string& raw, bool with_text) {
  std::string where = src.path() + ":" + std::to_string(line);
  std::string field = FieldTo1251(raw, where);
  std::vector<std::string> parts;
  std::vector<std::string> raw_parts;
  // The split is made on the raw field, before escapes are decoded, so "a\x2Fb/n" gives the text
  // "a/b" and the attributes "n". Empty parts are kept, which lets a later part be given without
  // an earlier one.
  for (size_t start = 0;;) {
    size_t slash = raw.find('/', start);
    raw_parts.push_back(raw.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (const std::string& part : raw_parts) parts.push_back(FieldTo1251(part, where));
  if (parts.size() > 4) src.Fail(line, "a word has at most text/attrs/code1/code2: " +
                                           FieldFrom1251(field));
  ArticleWord word;
  if (with_text) {
    if (parts[0].empty()) src.Fail(line, "a word needs its text: " + FieldFrom1251(field));
    if (parts[0].size() > kMaxWordText) {
      src.Fail(line, "word \"" + FieldFrom1251(parts[0]) + "\" is longer than 29 characters");
    }
    for (char ch : parts[0]) {
      if (!IsPackableTextChar(static_cast<uint8_t>(ch))) {
        src.Fail(line, "word \"" + FieldFrom1251(parts[0]) +
                           "\" holds a character a dictionary cannot store");
      }
    }
    word.text.Assign(parts[0]);
  } else if (!parts[0].empty()) {
    src.Fail(line, "the headword takes only attributes (\"/attrs/code1/code2\")");
  }
  // Attributes come from the raw part to keep "." and \x2E apart; the codes have no such mark and
  // use the decoded parts.
  if (parts.size() > 1) ParseBytes(src, line, raw_parts[1], 6, word.attributes, "attrs");
  if (parts.size() > 2) ParseCode(src, line, parts[2], word.code1);
  if (parts.size() > 3) ParseCode(src, line, parts[3], word.code2);
  return word;
}

// Reads the words of a "tr", "alt" or "group" line, after an optional header in braces. The line's
// first field is the operation, so reading starts at field 1.
PackedBlockEntry ParseBlock(const SourceText& src, const SourceLine& line, uint8_t kind) {
  PackedBlockEntry entry;
  entry.kind = kind;
  size_t i = 1;
  // The braces are looked for in the raw text, so a word that really starts with a brace is
  // written with \x7B and is not taken for a header.
  if (i < line.raw.size() && line.raw[i].size() >= 2 && line.raw[i].front() == '{' &&
      line.raw[i].back() == '}') {
    ParseBytes(src, line.number, line.raw[i].substr(1, line.raw[i].size() - 2), 3,
               entry.block.attributes, "a block header");
    ++i;
  }
  size_t words = line.fields.size() - i;
  // A group has room for one word less because the first slot of its block is not written in the
  // source; BlockText likewise starts a dumped group at word 1.
  size_t limit = kind == kGroupBlock ? kMaxBlockWords - 1 : kMaxBlockWords;
  if (words == 0) src.Fail(line.number, "a block needs at least one word");
  if (words > limit) {
    src.Fail(line.number, "a " + std::string(kind == kGroupBlock ? "group" : "translation") +
                              " holds at most " + std::to_string(limit) + " words");
  }
  entry.block.word_count = static_cast<uint8_t>(words);
  for (size_t w = 0; w < words; ++w) {
    entry.block.words[w] = ParseWord(src, line.number, line.raw[i + w], true);
  }
  return entry;
}

// A group whose third header byte is '*' or '&' is exempt from the sort order and does not affect
// its neighbours' order.
bool IsOpenGroup(const ArticleBlock& block) {
  return block.attributes[2] == '*' || block.attributes[2] == '&';
}

// The text groups are sorted by: the key and the group's words with blanks between them, so key
// "a" with words "b c" gives "a b c". Attributes and codes play no part.
std::string JoinedGroupText(const std::string& key, const ArticleBlock& group) {
  std::string text = key;
  for (size_t w = 0; w < group.word_count; ++w) {
    text += ' ';
    text += group.words[w].text.view();
  }
  return text;
}

// Reads the lines in one pass. A block line belongs to the last section of the last article, so
// the order of lines carries the structure. `direction` is set here and is needed later for
// packing.
std::vector<ArticleSource> ParseArticles(const SourceText& src, uint8_t& direction) {
  std::vector<ArticleSource> articles;
  std::map<std::string, int> keys;
  direction = 0;
  for (const SourceLine& line : src.lines()) {
    const std::string& op = line.fields[0];
    if (op == "direction") {
      if (!articles.empty()) src.Fail(line.number, "\"direction\" must come before the articles");
      if (line.fields.size() != 2 || (line.fields[1] != "ER" && line.fields[1] != "RE")) {
        src.Fail(line.number, "write \"direction ER\" or \"direction RE\"");
      }
      direction = line.fields[1] == "ER" ? 0 : 1;
    } else if (op == "article") {
      if (line.fields.size() != 2) src.Fail(line.number, "write \"article KEY\" (no blanks)");
      // Keys are read again with Ё and ё folded, as every dictionary text.
      const std::string key =
          FieldTo1251(line.raw[1], src.path() + ":" + std::to_string(line.number), YoLetters::kFold);
      // The length counts cp1251 bytes, so 40 Cyrillic letters fit although they take 80 bytes in
      // UTF-8.
      if (key.empty() || key.size() > kMaxKeyLength) {
        src.Fail(line.number, "a key has 1 to 40 characters");
      }
      for (char ch : key) {
        if (!IsKeyChar(static_cast<uint8_t>(ch))) {
          src.Fail(line.number, "key \"" + FieldFrom1251(key) + "\" holds a character a key "
                                "cannot store");
        }
      }
      // A failed insert leaves the earlier entry in place, and its line number goes into the
      // message.
      auto [it, fresh] = keys.emplace(key, line.number);
      if (!fresh) {
        src.Fail(line.number, "key \"" + FieldFrom1251(key) + "\" already has an article (line " +
                                  std::to_string(it->second) + "); add a \"head\" section there");
      }
      articles.push_back(ArticleSource{line.number, key, {}});
    } else if (op == "head" || op == "tr" || op == "alt" || op == "group") {
      if (articles.empty()) src.Fail(line.number, "\"" + op + "\" outside an article");
      ArticleSource& article = articles.back();
      if (op == "head") {
        if (line.fields.size() > 2) src.Fail(line.number, "write \"head /attrs/code1/code2\"");
        SectionSource section;
        section.line = line.number;
        if (line.fields.size() == 2) section.headword = ParseWord(src, line.number, line.raw[1], false);
        article.sections.push_back(section);
        continue;
      }
      // A block before any "head" opens a section with an empty headword.
      if (article.sections.empty()) article.sections.push_back(SectionSource{line.number, {}, {}, {}});
      SectionSource& section = article.sections.back();
      uint8_t kind = op == "tr" ? kTranslationBlock : op == "alt" ? kAlternativeBlock : kGroupBlock;
      // An "alt" may follow another "alt", but not stand first in a section or directly after a
      // group, where there is nothing to reword.
      if (kind == kAlternativeBlock &&
          (section.blocks.empty() || section.blocks.back().kind == kGroupBlock)) {
        src.Fail(line.number, "\"alt\" must follow a translation");
      }
      section.blocks.push_back(ParseBlock(src, line, kind));
      section.block_lines.push_back(line.number);
    } else {
      src.Fail(line.number, "unknown line \"" + FieldFrom1251(op) +
                                "\" (expected direction, article, head, tr, alt or group)");
    }
  }
  return articles;
}

// A joined text for a message: blanks stay blanks.
std::string Readable(const std::string& cp1251) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t blank = cp1251.find(' ', start);
    out += FieldFrom1251(cp1251.substr(start, blank == std::string::npos ? std::string::npos
                                                                         : blank - start));
    if (blank == std::string::npos) return out;
    out += ' ';
    start = blank + 1;
  }
}

// Requires the groups of a section to ascend by joined text. Under the article "a", group "z"
// followed by group "b" is refused because "a b" sorts before "a z". Equal texts pass, and bytes
// compare as unsigned, so Cyrillic sorts after Latin.
void CheckGroupOrder(const SourceText& src, const ArticleSource& article,
                     const SectionSource& section) {
  std::string previous;
  bool have_previous = false;
  for (size_t b = 0; b < section.blocks.size(); ++b) {
    const PackedBlockEntry& entry = section.blocks[b];
    // Open groups are skipped without touching `previous`, so the groups on either side of one are
    // still compared with each other.
    if (entry.kind != kGroupBlock || IsOpenGroup(entry.block)) continue;
    std::string joined = JoinedGroupText(article.key, entry.block);
    if (have_previous && joined < previous) {
      src.Fail(section.block_lines[b], "group \"" + Readable(joined) + "\" must not come after \"" +
                                           Readable(previous) + "\" (groups are sorted)");
    }
    previous = joined;
    have_previous = true;
  }
}

}  // namespace

int32_t IndexTableSize(size_t articles) {
  // Twice the articles keeps probes short. From 1114112 slots on the start
  // of a probe no longer spreads over the table, so a larger table is only
  // made when the articles need it.
  constexpr size_t kSpreadSlots = 1114111;
  size_t size = articles * 2 + 7;
  // Either way the table has more slots than articles. The probe loop in CompileDictionary relies
  // on that: with no empty slot left it would never end.
  if (size > kSpreadSlots) size = articles + 1 > kSpreadSlots ? articles + 1 : kSpreadSlots;
  return static_cast<int32_t>(size);
}

// Parses the whole source first, then packs and checks article by article, and builds the index
// last, because the table size depends on the number of articles.
CompiledDictionary CompileDictionary(const SourceText& src) {
  CompiledDictionary out;
  std::vector<ArticleSource> articles = ParseArticles(src, out.direction);
  std::vector<std::pair<std::string, uint32_t>> slots_to_fill;
  for (const ArticleSource& article : articles) {
    if (article.sections.empty()) src.Fail(article.line, "the article has no translation");
    std::vector<uint8_t> record;
    Text255 key(article.key);
    InitPackedArticle(record, key);
    for (const SectionSource& section : article.sections) {
      // The section count is a single byte at offset 2 of the record, so a full count is refused
      // before another section is packed.
      if (record[2] == 255) src.Fail(section.line, "an article holds at most 255 sections");
      CheckGroupOrder(src, article, section);
      unsigned groups = 0;
      // The first counter is for translations before any group, and each group adds its own: "tr,
      // tr, group, tr" ends as 2 and 1. These counts are limited to 255 because the record holds
      // them in single bytes.
      std::vector<unsigned> per_group(1, 0);
      for (size_t b = 0; b < section.blocks.size(); ++b) {
        if (section.blocks[b].kind == kGroupBlock) {
          ++groups;
          per_group.push_back(0);
        } else {
          ++per_group.back();
        }
        if (groups > 255 || per_group.back() > 255) {
          src.Fail(section.block_lines[b], "a section holds at most 255 groups and a group at "
                                           "most 255 translations");
        }
      }
      if (!PackArticle(record, section.headword, section.blocks, AlphabetsOfPair(out.direction))) {
        src.Fail(section.line, "the section cannot be packed");
      }
      // Tested after each section, so the message names the section that took the article to the
      // limit.
      if (record.size() >= kArticleFillLimit) {
        src.Fail(section.line, "the article passes " + std::to_string(kArticleFillLimit) +
                                   " bytes; split it");
      }
    }
    // Only the start of a record has to fit in 24 bits; the last record may run past that point.
    if (static_cast<int64_t>(out.data.size()) > kMaxOffset) {
      src.Fail(article.line, "the data file passes 16 MB");
    }
    // The offset is taken before the record is appended, so it points at the record's first byte.
    slots_to_fill.emplace_back(article.key, static_cast<uint32_t>(out.data.size()));
    out.data.insert(out.data.end(), record.begin(), record.end());
  }
  out.articles = articles.size();
  int32_t table_size = IndexTableSize(articles.size());
  std::vector<int32_t> table(static_cast<size_t>(table_size), 0);
  for (const auto& [key, offset] : slots_to_fill) {
    // The key is hashed in cp866, the form it also has inside the record, and not in the cp1251 of
    // the parsed source.
    Text255 stored = Cp1251To866(Text255(key));
    int32_t slot = StartSlotFor(HashKey(stored.view()), table_size);
    // The probe runs from its start to the end of the table, then from 0.
    while (table[static_cast<size_t>(slot)] != 0) slot = (slot + 1) % table_size;
    // The key length goes into the top byte above the offset: length 3 at offset 0x10 gives
    // 0x03000010. A key has at least one character, so even the record at offset 0 gives a value
    // other than 0, which marks an empty slot. With at most 40 characters the value also stays
    // positive.
    table[static_cast<size_t>(slot)] =
        static_cast<int32_t>((static_cast<uint32_t>(stored.size()) << 24) | offset);
  }
  out.index.resize(table.size() * 4);
  for (size_t i = 0; i < table.size(); ++i) {
    // Slots are written low byte first, whatever the byte order of the machine.
    WriteLe32(&out.index[i * 4], static_cast<uint32_t>(table[i]));
  }
  return out;
}

namespace {

// Trailing zero bytes are left out and inner ones become dots: 'n', 0, 'v' gives "n.v", and all
// zeros give an empty text. ParseBytes fills the missing end with zeros again.
std::string AttrText(const uint8_t* bytes, size_t n) {
  while (n > 0 && bytes[n - 1] == 0) --n;
  std::string text;
  for (size_t i = 0; i < n; ++i) text.push_back(bytes[i] == 0 ? kAbsent : static_cast<char>(bytes[i]));
  // A real '.' byte is written escaped so that it does not read as "none".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool real_dot = text[i] == kAbsent && bytes[i] != 0;
    // Slashes and braces are escaped as well, since they would otherwise read as separators or as
    // a block header.
    out += real_dot ? "\\x2E" : FieldFrom1251(text.substr(i, 1), "/{}");
  }
  return out;
}

std::string WordText(const ArticleWord& word, bool with_text) {
  std::string out = with_text ? FieldFrom1251(word.text.view(), "/{}") : "";
  std::string attrs = AttrText(word.attributes, 6);
  std::string code1 = FieldFrom1251(word.code1.view(), "/{}");
  std::string code2 = FieldFrom1251(word.code2.view(), "/{}");
  // Parts are written up to the last one that is present, with empty ones before it kept: a word
  // "x" with only code2 "12" becomes "x///12", so the code returns to its place when read.
  int parts = !code2.empty() ? 3 : !code1.empty() ? 2 : !attrs.empty() ? 1 : 0;
  if (parts >= 1) out += "/" + attrs;
  if (parts >= 2) out += "/" + code1;
  if (parts >= 3) out += "/" + code2;
  return out;
}

// `first` skips leading words: a group starts at 1 to leave out the slot its source line does not
// name, a translation at 0.
std::string BlockText(const char* op, const ArticleBlock& block, size_t first) {
  std::string out = op;
  std::string header = AttrText(block.attributes, 3);
  if (!header.empty()) out += " {" + header + "}";
  for (size_t w = first; w < block.word_count; ++w) {
    out += ' ';
    out += WordText(block.words[w], true);
  }
  return out;
}

}  // namespace

// Checks each length against the bytes that remain before following it, and stops at the first
// record that does not fit.
std::string DumpDictionary(const std::vector<uint8_t>& data, uint8_t direction,
                           const std::string& name) {
  std::string out = "# Dumped from " + name + "\ndirection " + (direction == 0 ? "ER" : "RE") + "\n";
  std::span<const uint8_t> bytes(data);
  size_t pos = 0;
  // `pos` is captured by reference, so the message gives the offset of the record being read. The
  // call throws, and the code after each check relies on not being reached.
  auto fail = [&](const std::string& what) {
    throw CompileError(name + ": record at offset " + std::to_string(pos) + ": " + what);
  };
  while (pos < bytes.size()) {
    if (bytes.size() - pos < 4) fail("truncated header");
    // The length word does not count its own two bytes, hence the 2 added below. A negative value
    // is taken by its magnitude.
    int16_t length = static_cast<int16_t>(ReadLe16(&bytes[pos]));
    size_t size = static_cast<size_t>((length < 0 ? -static_cast<int32_t>(length) : length) + 2);
    size_t k = bytes[pos + 3];
    if (size > bytes.size() - pos || size < k + 4) fail("length out of range");
    std::span<const uint8_t> record = bytes.subspan(pos, size);
    Text255 key(std::string_view(reinterpret_cast<const char*>(&record[4]), k));
    Cp866To1251(key);
    out += "\narticle " + FieldFrom1251(key.view()) + "\n";
    // The walk carries state from block to block, so a record's blocks must be unpacked in order,
    // with a fresh walk for each article.
    ArticleWalk walk;
    walk.alphabets = AlphabetsOfPair(direction);
    size_t cursor = 4 + k;
    for (unsigned s = 0; s < record[2]; ++s) {
      if (size - cursor < 2) fail("truncated section");
      // The section's length word does not count itself either.
      size_t end = cursor + ReadLe16(&record[cursor]) + 2;
      if (end > size) fail("section length out of range");
      UnpackedBlock head;
      size_t at = UnpackBlock(walk, record, cursor, end, head, kUnpackHeadword);
      if (at == kBadArticle) fail("bad headword part");
      std::string attrs = WordText(head.block.words[0], false);
      // The "head" line is written even without attributes, because it is what separates one
      // section from the next when the text is compiled again.
      out += "  head" + (attrs.empty() ? "" : " " + attrs) + "\n";
      // After the headword this is the number of translations that stand before the first group.
      unsigned left = walk.translations_left;
      bool in_group = false;
      while (at < end) {
        // No translations are due but bytes remain, so a group starts here: its translation count
        // is the third byte and its block follows directly. A count of zero simply leads to the
        // next group.
        if (left == 0) {
          if (end - at < 4) fail("truncated group");
          left = record[at + 2];
          UnpackedBlock group;
          at = UnpackBlock(walk, record, at + 3, end, group, kUnpackGroup);
          if (at == kBadArticle) fail("bad group block");
          out += "  " + BlockText("group", group.block, 1) + "\n";
          in_group = true;
          continue;
        }
        // The kind sits in bits 3 and 4 of the block's first byte and has to be read before `at`
        // moves on.
        uint8_t kind = (record[at] >> 3) & 3;
        UnpackedBlock translation;
        at = UnpackBlock(walk, record, at, end, translation, kUnpackTranslation);
        if (at == kBadArticle) fail("bad translation block");
        out += std::string(in_group ? "    " : "    ") +
               BlockText(kind == kAlternativeBlock ? "alt" : "tr", translation.block, 0) + "\n";
        --left;
      }
      // The section's bytes ran out while translations were still due.
      if (left != 0) fail("a group has fewer translations than its count");
      cursor = end;
    }
    // The sections must fill the record exactly, or the next record would be found at a place this
    // one does not agree with.
    if (cursor != size) fail("bytes after the last section");
    pos += size;
  }
  return out;
}

}  // namespace vesk
