// The dictionary compiler: a readable dictionary source to a data file of
// packed articles and its ".NDH" hash index, and the dumper that turns a
// data file back into the source form (dump then compile gives the same
// bytes).
//
// Source lines (see data/README.md for the meaning of the letters):
//   direction ER|RE        once, before the first article (default ER)
//   article KEY            a new article; keys are unique, 1..40 characters
//   head [WORD-ATTRS]      a new homonym section; its headword's attributes
//                          written as "/attrs/code1/code2" (the text is the
//                          key). A translation before any "head" opens a
//                          section without attributes.
//   tr [{hhh}] WORD...     a translation of the current group
//   alt [{hhh}] WORD...    another wording of the translation before it
//   group [{hhh}] WORD...  a group: the words that follow the headword in a
//                          phrase; the translations after it belong to it
// WORD is "text/attrs/code1/code2" (trailing parts may be left out); attrs
// are up to six characters, "." for none; codes are two characters. {hhh}
// are the three block header bytes, "." for none.
#ifndef DATA_COMPILER_DICTIONARY_COMPILER_H_
#define DATA_COMPILER_DICTIONARY_COMPILER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "data/compiler/source_text.h"

namespace vesk {

struct CompiledDictionary {
  std::vector<uint8_t> data;   // the .dic / .grd file
  std::vector<uint8_t> index;  // the .NDH file
  uint8_t direction = 0;
  size_t articles = 0;
};

// Throws CompileError naming the source line.
CompiledDictionary CompileDictionary(const SourceText& source);

// The source form of a data file. Throws CompileError when the file does
// not hold together.
std::string DumpDictionary(const std::vector<uint8_t>& data, uint8_t direction,
                           const std::string& name);

// The table size the compiler gives an index of `articles` records.
int32_t IndexTableSize(size_t articles);

}  // namespace vesk

#endif  // DATA_COMPILER_DICTIONARY_COMPILER_H_
