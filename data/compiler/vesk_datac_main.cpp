// vesk_datac: the data compiler and dumper. Turns the readable sources of
// data/ into the dictionaries and linguistic data files the core reads, and
// any of those binaries back into its source form.
//
//   vesk_datac dictionary SOURCE DATA_FILE INDEX_FILE
//   vesk_datac invert-dictionary OUT RE_SOURCE ER_SOURCE...
//   vesk_datac endings|irregular|guesses|matrix|columns SOURCE OUT
//   vesk_datac paradigms|forms SOURCE ENDINGS_SOURCE OUT
//   vesk_datac dump-dictionary DATA_FILE ER|RE OUT
//   vesk_datac dump-endings|dump-irregular|dump-guesses|dump-matrix|dump-columns BINARY OUT
//   vesk_datac dump-paradigms|dump-forms BINARY FLEX0_DAT OUT
//
// Every compiled file gets its check file beside it (FILE.sum,
// core/frame/data/data_file_check.h). Exits 0 on success; on a refused
// source prints "file:line: message" and exits 1, writing nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "data/compiler/dictionary_compiler.h"
#include "data/compiler/dictionary_inversion.h"
#include "data/compiler/source_text.h"
#include "data/compiler/table_compiler.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vesk_datac dictionary SOURCE DATA INDEX\n"
               "       vesk_datac invert-dictionary OUT RE_SOURCE ER_SOURCE...\n"
               "       vesk_datac endings|irregular|guesses|matrix|columns SOURCE OUT\n"
               "       vesk_datac paradigms|forms SOURCE ENDINGS_SOURCE OUT\n"
               "       vesk_datac dump-dictionary DATA ER|RE OUT\n"
               "       vesk_datac dump-endings|dump-irregular|dump-guesses|dump-matrix|"
               "dump-columns BINARY OUT\n"
               "       vesk_datac dump-paradigms|dump-forms BINARY FLEX0_DAT OUT\n");
  return 2;
}

int Run(const std::vector<std::string>& args) {
  using namespace vesk;
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  size_t n = args.size();
  if (command == "dictionary" && n == 4) {
    CompiledDictionary dic = CompileDictionary(SourceText(args[1]));
    WriteDataFile(args[2], dic.data);
    WriteDataFile(args[3], dic.index);
    return 0;
  }
  if (command == "invert-dictionary" && n >= 4) {
    std::vector<SourceText> english;
    for (size_t i = 3; i < n; ++i) english.emplace_back(args[i]);
    WriteTextFile(args[1], InvertDictionarySources(SourceText(args[2]), english));
    return 0;
  }
  if (n == 3) {
    using Compile = std::vector<uint8_t> (*)(const SourceText&);
    struct {
      const char* name;
      Compile compile;
    } const kTables[] = {{"endings", CompileEndings},     {"irregular", CompileIrregularVerbs},
                         {"guesses", CompileGuesses},     {"matrix", CompileMatrix},
                         {"columns", CompileColumns}};
    for (const auto& t : kTables) {
      if (command == t.name) {
        WriteDataFile(args[2], t.compile(SourceText(args[1])));
        return 0;
      }
    }
    using Dump = std::string (*)(const std::vector<uint8_t>&, const std::string&);
    struct {
      const char* name;
      Dump dump;
    } const kDumps[] = {{"dump-endings", DumpEndings},   {"dump-irregular", DumpIrregularVerbs},
                        {"dump-guesses", DumpGuesses},   {"dump-matrix", DumpMatrix},
                        {"dump-columns", DumpColumns}};
    for (const auto& d : kDumps) {
      if (command == d.name) {
        WriteTextFile(args[2], d.dump(ReadBinaryFile(args[1]), args[1]));
        return 0;
      }
    }
  }
  if (n == 4) {
    if (command == "paradigms") {
      WriteDataFile(args[3], CompileParadigms(SourceText(args[1]), SourceText(args[2])));
      return 0;
    }
    if (command == "forms") {
      WriteDataFile(args[3], CompileForms(SourceText(args[1]), SourceText(args[2])));
      return 0;
    }
    if (command == "dump-dictionary" && (args[2] == "ER" || args[2] == "RE")) {
      WriteTextFile(args[3], DumpDictionary(ReadBinaryFile(args[1]), args[2] == "ER" ? 0 : 1,
                                            args[1]));
      return 0;
    }
    if (command == "dump-paradigms") {
      WriteTextFile(args[3], DumpParadigms(ReadBinaryFile(args[1]), ReadBinaryFile(args[2]), args[1]));
      return 0;
    }
    if (command == "dump-forms") {
      WriteTextFile(args[3], DumpForms(ReadBinaryFile(args[1]), ReadBinaryFile(args[2]), args[1]));
      return 0;
    }
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return Run(args);
  } catch (const vesk::CompileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vesk_datac: %s\n", e.what());
    return 1;
  }
}
