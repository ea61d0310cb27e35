/*
 * Opens dictionaries into the slots of a set, finds a key in one of them and steps through the
 * article found. LookUpWord loads the record into the shared article buffer and enters its first
 * section through NextArticle; NextTranslation then delivers that section until it returns false,
 * and NextArticle moves to the next. The set keeps only offsets and counters into that buffer, so
 * a later look-up, even through another set, replaces the bytes a walk depends on.
 */
#include "core/frame/data/dictionary_set.h"

#include <span>

#include "core/frame/data/article_buffer.h"
#include "core/frame/run_time_error.h"

namespace vesk {

DictionarySet dictionary_set;
uint8_t current_dictionary = 1;

namespace {

// Ё, ё and the letters the dictionary compiler stores for them (cp1251).
constexpr uint8_t kCapitalYo = 0xA8;
constexpr uint8_t kSmallYo = 0xB8;
constexpr uint8_t kCapitalYe = 0xC5;
constexpr uint8_t kSmallYe = 0xE5;

// The span ends at the current record, not at the end of the buffer, so bounds checks also keep
// out remains of longer, earlier records. It is empty after a failed look-up, which makes the walk
// functions return false.
std::span<const uint8_t> Article(const DictionarySet& set) {
  const uint8_t* buffer = ArticleBuffer();
  if (buffer == nullptr) return {};
  return std::span<const uint8_t>(buffer, set.record_size);
}

// Ends the walk: nothing more is delivered until the next look-up.
void EndWalk(DictionarySet& set) {
  set.walk.sections_left = 0;
  set.walk.translations_left = 0;
  // Moving the cursor to the section's end keeps the group loop from reading another header.
  set.cursor = set.section_end;
}

bool NextTranslationOf(DictionarySet& set, UnpackedBlock& out, UnpackedBlock& next,
                       bool stay_in_group) {
  std::span<const uint8_t> article = Article(set);
  if (article.empty()) return false;
  if (!stay_in_group) {
    // Every group header consumes at least 4 bytes, so this loop ends.
    while (set.walk.translations_left == 0 && set.cursor < set.section_end) {
      if (set.section_end - set.cursor < 4) {
        EndWalk(set);
        return false;
      }
      // Byte 2 of a group header is its translation count, and the group's own block starts at
      // byte 3. A count of 0 makes the loop go on to the next group.
      set.walk.translations_left = article[set.cursor + 2];
      size_t after = UnpackBlock(set.walk, article, set.cursor + 3, set.section_end, set.block,
                                 kUnpackGroup);
      if (after == kBadArticle) {
        EndWalk(set);
        return false;
      }
      set.cursor = after;
    }
  }
  if (set.walk.translations_left == 0) return false;
  // The source block is copied, not moved, because all translations of the group share it. It is
  // written even if unpacking the translation then fails.
  out = set.block;
  size_t after =
      UnpackBlock(set.walk, article, set.cursor, set.section_end, next, kUnpackTranslation);
  if (after == kBadArticle) {
    EndWalk(set);
    return false;
  }
  set.cursor = after;
  --set.walk.translations_left;
  return true;
}

}  // namespace

// Clears all eight slots whatever the count says, but leaves the walk state as it was.
void InitDictionarySet(DictionarySet& set) {
  set.count = 0;
  for (DictionaryFile& slot : set.slots) {
    slot.data.reset();
    slot.index = HashIndex();
  }
}

int OpenDictionary(DictionaryFile& dictionary, const Text255& prefix, uint8_t direction) {
  int status = OpenDictionaryFile(dictionary, prefix, direction, kFileModeReadDenyNone);
  if (status != kOpenOk) return status;
  int index_status = OpenHashIndex(dictionary.index, prefix, direction, dictionary.data.get());
  if (index_status != kOpenOk) {
    // The index was given a pointer to the data stream, so it is dropped before that stream is
    // closed.
    dictionary.index = HashIndex();
    CloseDictionaryFile(dictionary);
    // The sign tells an index failure from a data file failure: index status 2 is returned as -2.
    return -index_status;
  }
  if (!DictionaryDataWhole(dictionary)) {
    CloseDictionary(dictionary);
    return kOpenFailed;
  }
  return kOpenOk;
}

void CloseDictionary(DictionaryFile& dictionary) {
  CloseHashIndex(dictionary.index);
  CloseDictionaryFile(dictionary);
}

bool OpenDictionarySet(DictionarySet& set, const Text255 names[kMaxDictionaries],
                       uint8_t /*dictionary_number*/, int& status, uint8_t direction) {
  // Slots still open from an earlier call are not closed here, so the caller closes the set first.
  set.count = 0;
  set.direction = direction;
  set.walk.alphabets = AlphabetsOf(direction);
  status = kOpenOk;
  for (int n = 0; n < kMaxDictionaries && !names[n].empty(); ++n) {
    status = OpenDictionary(set.slots[n], names[n], direction);
    if (status != kOpenOk) return false;
    // Raised after each success, so that closing the set after a failure covers exactly the
    // dictionaries that opened.
    set.count = static_cast<uint8_t>(n + 1);
  }
  return true;
}

void CloseDictionarySet(DictionarySet& set) {
  for (int n = 0; n < set.count && n < kMaxDictionaries; ++n) CloseDictionary(set.slots[n]);
  set.count = 0;
}

uint32_t DictionaryOpenErrorCode(int status, int opened) {
  // The bases are 0x10 apart, so up to eight opened dictionaries cannot run into the next range:
  // access denied after two gives 0x80041012.
  uint32_t base = status == kOpenAccessDenied ? 0x80041010u : status < 0 ? 0x80041020u
                                                                          : 0x80041030u;
  return base + static_cast<uint32_t>(opened);
}

int LookUpWord(DictionarySet& set, const Text255& key, int n) {
  CheckRange(n >= 1 && n <= kMaxDictionaries);
  // Cleared before any early return, so a failed look-up leaves no earlier article to walk.
  set.record_size = 0;
  set.walk = ArticleWalk();
  set.walk.alphabets = AlphabetsOf(set.direction);
  set.cursor = set.section_end = 0;
  if (n > set.count || !set.slots[n - 1].data) return kLookUpNotFound;
  uint8_t* buffer = ArticleBuffer();
  if (buffer == nullptr) return kLookUpReadFailure;
  size_t size = 0;
  int found = FindWord(set.slots[n - 1], key, buffer, size);
  if (found == kWordNotFound) {
    // Only a plain miss is retried, and only if a letter changed; 0xB8 becomes 0xE5, for example.
    // A read failure is reported as it is.
    Text255 folded = key;
    bool has_yo = false;
    for (size_t i = 0; i < folded.size(); ++i) {
      if (folded[i] == kCapitalYo || folded[i] == kSmallYo) {
        folded.Set(i, folded[i] == kCapitalYo ? kCapitalYe : kSmallYe);
        has_yo = true;
      }
    }
    if (has_yo) found = FindWord(set.slots[n - 1], folded, buffer, size);
  }
  if (found != kWordFound) return found == kWordNotFound ? kLookUpNotFound : kLookUpReadFailure;
  set.record_size = size;
  size_t k = buffer[3];
  set.walk.translation_counter = 0;
  set.walk.sections_left = buffer[2];
  // The end of the key serves as the end of an imaginary previous section, so NextArticle needs no
  // special first case. For "key" that is offset 7.
  set.section_end = 4 + k;
  set.cursor = set.section_end;
  set.block = UnpackedBlock();
  set.block.block.word_count = 1;
  set.block.block.words[0].text.Assign(
      std::string_view(reinterpret_cast<const char*>(buffer + 4), k));
  if (!NextArticle(set)) return kLookUpReadFailure;
  return kLookUpFound;
}

bool NextArticle(DictionarySet& set) {
  std::span<const uint8_t> article = Article(set);
  if (set.walk.sections_left == 0 || article.empty()) return false;
  // Skips whatever the caller left unread in the current section.
  set.cursor = set.section_end;
  --set.walk.sections_left;
  // The first test keeps the unsigned subtraction in the second from wrapping round.
  if (set.cursor > article.size() || article.size() - set.cursor < 2) {
    EndWalk(set);
    return false;
  }
  // The stored length leaves out its own two bytes: at offset 7, a length of 20 ends the section
  // at 29.
  size_t end = set.cursor + ReadLe16(&article[set.cursor]) + 2;
  if (end > article.size()) {
    EndWalk(set);
    return false;
  }
  set.section_end = end;
  size_t after =
      UnpackBlock(set.walk, article, set.cursor, set.section_end, set.block, kUnpackHeadword);
  if (after == kBadArticle) {
    EndWalk(set);
    return false;
  }
  set.cursor = after;
  return true;
}

bool NextTranslation(DictionarySet& set, UnpackedBlock& out, UnpackedBlock& next) {
  return NextTranslationOf(set, out, next, false);
}

bool NextTranslationInGroup(DictionarySet& set, UnpackedBlock& out, UnpackedBlock& next) {
  return NextTranslationOf(set, out, next, true);
}

}  // namespace vesk
