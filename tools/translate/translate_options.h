// The command line of the translate program: options, their values and the
// help text. Parsing never exits; the caller acts on what it returns.
#ifndef TOOLS_TRANSLATE_TRANSLATE_OPTIONS_H_
#define TOOLS_TRANSLATE_TRANSLATE_OPTIONS_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/translate/engine_host.h"

namespace translate_tool {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

enum class Format { kText, kAnsi, kRtf, kHtml, kUtf16 };

struct Options {
  Format format = Format::kText;
  bool format_given = false;  // --format was on the command line
  uint8_t direction = 0;
  bool alternatives = false;
  bool raw_marks = false;  // the core's own alternatives marks, for programs
  bool spans = false;
  std::string file;    // empty or "-": standard input
  std::string output;  // empty or "-": standard output
  bool server = false;
  bool in_process = false;  // --server with the engine in this process
  std::vector<EngineOption> engine_options;
  // The technical dictionaries asked for, as written (--technical, in order).
  std::vector<std::string> technical;
  // What to do instead of translating.
  bool help = false;
  bool version = false;
  bool list = false;
};

// Reads argv into `options`. Returns false with a message on `errors` for a
// wrong command line.
bool ParseOptions(int argc, char** argv, Options& options, std::ostream& errors);

// The short usage lines, for a wrong command line.
void PrintUsage(std::ostream& out);
// The whole help text.
void PrintHelp(std::ostream& out);
void PrintVersion(std::ostream& out);
// The directions and formats that work with this build, and the technical
// dictionaries installed beside it: (stem, name) pairs in their order.
void PrintList(std::ostream& out,
               const std::vector<std::pair<std::string, std::string>>& technical = {});

// The stem of the installed technical dictionary that `name` asks for: its
// stem or its name in any message language, ignoring case, or one of the
// common words for its subject ("computing" for "computer"); empty when
// none of `installed` (stems) is meant.
std::string TechnicalStemOf(const std::string& name, const std::vector<std::string>& installed,
                            const std::vector<std::string>& names);

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_TRANSLATE_OPTIONS_H_
