/*
 * Keeps a user's file of unknown words: a data file with a hash index, and a B-tree of the same
 * words. OpenWordFile opens all three or closes whatever it had opened; only then is `open` set,
 * and the other calls do nothing without it. AddNewWord turns a word into a key, looks it up in
 * the hash index, and for a new key writes the record, the hash entry and the B-tree entry in that
 * order. It works in the shared article buffer, which must have been allocated before.
 */
#include "core/frame/data/new_word_file.h"

#include "core/frame/data/article.h"
#include "core/frame/data/article_buffer.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

std::bitset<256> MakeLetters(const Language& language) {
  std::bitset<256> set;
  set.set('"');
  set.set('\'');
  set.set('-');
  for (int c = 0; c < 256; ++c) {
    if (language.is_letter(static_cast<uint8_t>(c))) set.set(static_cast<size_t>(c));
  }
  return set;
}

// Also used on a half-opened file, when `open` is still false. Cached pages are flushed while the
// B-tree stream still exists, and the index handle, which refers to the cache, is reset.
void CloseAll(NewWordFile& file) {
  if (file.btree) {
    FlushPageCache(file.cache);
    file.btree.reset();
  }
  file.index = IndexHandle();
  CloseHashIndexForUpdate(file.dictionary.index);
  CloseDictionaryFile(file.dictionary);
  file.open = false;
}

}  // namespace

std::bitset<256> NewWordLetters(uint8_t direction) { return MakeLetters(*RulesOf(direction).source); }

bool OpenWordFile(NewWordFile& file, const Text255 paths[8], int n, uint8_t direction,
                  uint32_t& error_code) {
  file.open = false;
  if (n == 0) return true;
  if (n < 1 || n > 8 || paths[n - 1].empty()) {
    error_code = kNewWordFileFailed;
    return false;
  }
  const Text255& prefix = paths[n - 1];
  file.direction = direction;
  if (OpenDictionaryFile(file.dictionary, prefix, direction, kFileModeUpdateDenyWrite) !=
          kOpenOk ||
      OpenHashIndexForUpdate(file.dictionary.index, prefix, direction,
                             file.dictionary.data.get()) != kOpenOk) {
    CloseAll(file);
    error_code = kNewWordFileFailed;
    return false;
  }
  // With prefix "user_" and direction 0 the name becomes "user_ER.NDX".
  Text255 name = prefix;
  const DirectionRules& rules = RulesOf(direction);
  name.PushBack(static_cast<uint8_t>(rules.source->file_letter));
  name.PushBack(static_cast<uint8_t>(rules.target->file_letter));
  name.Append(".NDX");
  file.btree = NewFileStream(name, kFileModeUpdateExclusive);
  if (!file.btree || file.btree->status() != kStreamOk) {
    // System error 2 is "file not found". It must be read before CloseAll destroys the stream.
    bool missing = file.btree && file.btree->error_code() == 2;
    CloseAll(file);
    error_code = missing ? kNewWordIndexMissing : kNewWordFileFailed;
    return false;
  }
  file.cache = PageCache();
  file.cache.count = kPageCacheSlots;
  OpenIndex(file.index, *file.btree, 0);
  file.index.cache = &file.cache;
  file.open = true;
  return true;
}

void AddNewWord(NewWordFile& file, const Text255& word) {
  if (!file.open || word.empty()) return;
  const std::bitset<256> letters = NewWordLetters(file.direction);
  // Starts at 1 because the first character is replaced by '?' and never reaches the key.
  for (size_t i = 1; i < word.size(); ++i) {
    if (!letters.test(word[i])) return;
  }
  Text255 key = word;
  LowerCase1251(key);
  // "Zebra" becomes "?ebra". Words that differ only in their first character share a key, so after
  // "bat" the word "cat" adds nothing.
  key.Set(0, '?');
  uint8_t* buffer = ArticleBuffer();
  if (buffer == nullptr) return;
  if (FindArticle(file.dictionary.index, key, buffer) != 0) return;

  ArticleWord entry;
  entry.text.Assign(key.view());
  std::vector<uint8_t> record;
  InitPackedArticle(record, key);
  if (!PackArticle(record, ArticleWord(), NewWordArticle(entry), AlphabetsOf(file.direction))) return;
  // The record goes first because both indexes store its offset.
  int32_t offset = AppendArticle(*file.dictionary.data, record);
  if (offset < 0) return;
  if (!InsertArticle(file.dictionary.index, key, offset)) return;
  IndexRecord index_record;
  index_record.reference = static_cast<uint32_t>(offset);
  // The key is cut to the length the index allows before it is converted to index form.
  index_record.key.Assign(KeyForm(Text255(key.view().substr(0, kMaxIndexKey))).view());
  InsertKey(file.index, index_record);
}

void CloseWordFile(NewWordFile& file) {
  if (!file.open) return;
  CloseAll(file);
}

}  // namespace vesk
