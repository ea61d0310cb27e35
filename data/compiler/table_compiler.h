// The linguistic data files: each compiled from its text source, each dumped
// back to that source (dump then compile gives the same bytes). The source
// forms are described in data/README.md; every constraint the loaders and
// the rules rely on is checked here, and a violation names the source line.
#ifndef DATA_COMPILER_TABLE_COMPILER_H_
#define DATA_COMPILER_TABLE_COMPILER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "data/compiler/source_text.h"

namespace vesk {

// flex0.dat: one ending per line, "~" for the empty ending.
std::vector<uint8_t> CompileEndings(const SourceText& source);
// irve0.dat: "BASE PAST[,PAST...] PARTICIPLE[,...] [OTHER,...]" per verb.
std::vector<uint8_t> CompileIrregularVerbs(const SourceText& source);
// armokw.dat: "ENDING CODE [MARK]" per guess.
std::vector<uint8_t> CompileGuesses(const SourceText& source);
// tabmv.dat: "[header TEXT]" then "row CLASS CODE MARK MORE CELLS" lines.
std::vector<uint8_t> CompileMatrix(const SourceText& source);
// upper.dat: 36 "column CLASS CODE MARK MORE" lines.
std::vector<uint8_t> CompileColumns(const SourceText& source);
// armoks.dat: "KEY CODE SUB EXTRA E1 .. E11" per entry; endings by text,
// found in the ending source.
std::vector<uint8_t> CompileParadigms(const SourceText& source, const SourceText& endings);
// armok.dat: "ENDING CODE FORM" per record.
std::vector<uint8_t> CompileForms(const SourceText& source, const SourceText& endings);

std::string DumpEndings(const std::vector<uint8_t>& bytes, const std::string& name);
std::string DumpIrregularVerbs(const std::vector<uint8_t>& bytes, const std::string& name);
std::string DumpGuesses(const std::vector<uint8_t>& bytes, const std::string& name);
std::string DumpMatrix(const std::vector<uint8_t>& bytes, const std::string& name);
std::string DumpColumns(const std::vector<uint8_t>& bytes, const std::string& name);
std::string DumpParadigms(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& endings,
                          const std::string& name);
std::string DumpForms(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& endings,
                      const std::string& name);

}  // namespace vesk

#endif  // DATA_COMPILER_TABLE_COMPILER_H_
