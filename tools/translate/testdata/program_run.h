// Runs the built translate program as a user would, from the tests of this
// folder: standard input from a file, standard output and error captured.
#ifndef TOOLS_TRANSLATE_TESTDATA_PROGRAM_RUN_H_
#define TOOLS_TRANSLATE_TESTDATA_PROGRAM_RUN_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace translate_test {

// How one run of the program ended.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with `arguments` and `input` on standard input; its
// files "in", "out" and "err" go into `folder`. `environment` (assignments
// such as NAME="value" followed by a space, or nothing) stands before the
// command.
inline ProgramRun RunTranslate(const std::filesystem::path& folder,
                               const std::string& environment,
                               const std::string& arguments, const std::string& input) {
  std::ofstream(folder / "in", std::ios::binary) << input;
  const std::string command = environment + "\"" + VESK_TRANSLATE + "\" " + arguments +
                              " < \"" + (folder / "in").string() + "\" > \"" +
                              (folder / "out").string() + "\" 2> \"" +
                              (folder / "err").string() + "\"";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = raw == -1 ? -1 : (raw >> 8) & 0xFF;
  run.out = ReadFile(folder / "out");
  run.err = ReadFile(folder / "err");
  return run;
}

}  // namespace translate_test

#endif  // TOOLS_TRANSLATE_TESTDATA_PROGRAM_RUN_H_
