// Fuzz target: the data compiler on a fuzzed source text (the first byte
// picks what it compiles). A source it cannot take is refused with a
// message naming the line; nothing else may happen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/compiler/dictionary_compiler.h"
#include "data/compiler/source_text.h"
#include "data/compiler/table_compiler.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string f = "/tmp/vesk-compiler-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vesk;
  if (size < 1) return 0;
  const std::string path = Folder() + "/source.txt";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  static const std::string endings = VESK_SOURCE_DIR "/data/content/endings.txt";
  try {
    SourceText source(path);
    switch (data[0] % 8) {
      case 0: CompileDictionary(source); break;
      case 1: CompileEndings(source); break;
      case 2: CompileIrregularVerbs(source); break;
      case 3: CompileGuesses(source); break;
      case 4: CompileMatrix(source); break;
      case 5: CompileColumns(source); break;
      case 6: CompileParadigms(source, SourceText(endings)); break;
      case 7: CompileForms(source, SourceText(endings)); break;
    }
  } catch (const CompileError&) {
    // Refused with a message: the expected answer to a bad source.
  }
  return 0;
}
