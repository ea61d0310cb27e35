// The new-word file: where a job may record the words no dictionary knows,
// attached to one of the context's dictionary paths P: the data file
// (P + "ER"/"RE" + ".dic"), its hash index opened for update, and a B-tree
// of the words (P + "ER"/"RE" + ".NDX", index 0).
//
// A job selects it by the number (1..8) of a dictionary path; 0 selects
// none, and then nothing is opened, added or closed.
#ifndef CORE_FRAME_DATA_NEW_WORD_FILE_H_
#define CORE_FRAME_DATA_NEW_WORD_FILE_H_

#include <bitset>
#include <cstdint>

#include "core/frame/data/btree_index.h"
#include "core/frame/data/dictionary_file.h"
#include "core/frame/short_string.h"

namespace vesk {

// The failure codes an open leaves for the context.
constexpr uint32_t kNewWordIndexMissing = 0x80041001u;
constexpr uint32_t kNewWordFileFailed = 0x80041009u;

struct NewWordFile {
  bool open = false;
  uint8_t direction = 0;
  DictionaryFile dictionary;      // data file + hash index opened for update
  StreamPtr<FileStream> btree;    // the .NDX file
  IndexHandle index;
  PageCache cache;
};

// The characters a new word of `direction` may hold after its first one:
// '"', '\'', '-' and the letters of the direction's source language.
std::bitset<256> NewWordLetters(uint8_t direction);

// Opens the new-word file of path n (1..8) of `paths`; n = 0 opens nothing
// and succeeds. The data file must exist. On failure everything opened is
// closed, `error_code` gets kNewWordIndexMissing when the .NDX file was not
// found, else kNewWordFileFailed, and the result is false.
bool OpenWordFile(NewWordFile& file, const Text255 paths[8], int n, uint8_t direction,
                  uint32_t& error_code);

// Records `word` (cp1251) unless the file is closed, the word has a
// character after its first that NewWordLetters refuses, or its key (the
// word lower-cased, first character "?") is already there.
void AddNewWord(NewWordFile& file, const Text255& word);

// Closes the three files, writing the hash index and cached pages back.
void CloseWordFile(NewWordFile& file);

}  // namespace vesk

#endif  // CORE_FRAME_DATA_NEW_WORD_FILE_H_
