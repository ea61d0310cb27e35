// Fuzz target: a dictionary data file and its hash index made from fuzzed
// bytes (a 16-bit little-endian length of the index part first), opened as
// a dictionary set, then looked up and walked as the word entry does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/short_string.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = "/tmp/vesk-dictionary-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vesk;
  static const bool buffer = AllocArticleBuffer();
  if (!buffer || size < 2) return 0;
  size_t index_size = static_cast<size_t>(data[0] | (data[1] << 8));
  data += 2;
  size -= 2;
  if (index_size > size) index_size = size;
  Write(Folder() + "/d_ER.NDH", data, index_size);
  Write(Folder() + "/d_ER.dic", data + index_size, size - index_size);

  Text255 names[kMaxDictionaries];
  names[0] = Text255(Folder() + "/d_");
  int status = 0;
  DictionarySet set;
  InitDictionarySet(set);
  if (OpenDictionarySet(set, names, 0, status, 0)) {
    // Keys of every length the index sorts by, plus words a text would hold.
    const char* keys[] = {"a", "to", "the", "key", "word", "house", "the cat", "дом"_cp1251};
    for (const char* key : keys) {
      if (LookUpWord(set, Text255(key), 1) != kLookUpFound) continue;
      UnpackedBlock source, translation;
      for (int section = 0; section < 300; ++section) {
        for (int n = 0; n < 1000 && NextTranslation(set, source, translation); ++n) {
        }
        if (!NextArticle(set)) break;
      }
    }
  }
  CloseDictionarySet(set);
  return 0;
}
