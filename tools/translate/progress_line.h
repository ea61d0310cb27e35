// The progress line of the translate program: one line on standard error,
// rewritten in place as the pieces of a long document are translated and
// erased at the end. It is shown only to a person: when standard error is
// a terminal and the input is longer than a few megabytes.
#ifndef TOOLS_TRANSLATE_PROGRESS_LINE_H_
#define TOOLS_TRANSLATE_PROGRESS_LINE_H_

#include <cstdint>
#include <ostream>
#include <string>

namespace translate_tool {

// Inputs shorter than this show no progress.
constexpr uint64_t kProgressMinBytes = 4u << 20;

// The text of the line for `done` of `total` input bytes ("translate: 45%
// (12.3 of 27.0 MB)"); `total` 0: the size is unknown ("translate: 12.3 MB
// read").
std::string ProgressText(uint64_t done, uint64_t total);

class ProgressLine {
 public:
  // `shown`: standard error is a terminal. `total`: the input's size in
  // bytes, 0 when unknown (the line then appears once kProgressMinBytes
  // were read).
  ProgressLine(std::ostream& out, bool shown, uint64_t total)
      : out_(out), shown_(shown), total_(total) {}
  ~ProgressLine() { End(); }

  // `done` input bytes are translated; the line is rewritten when its text
  // changes.
  void Update(uint64_t done);
  // Erases the line, leaving the cursor at the start of an empty line.
  void End();

 private:
  std::ostream& out_;
  bool shown_;
  uint64_t total_;
  std::string last_;  // the text on screen, empty when none
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_PROGRESS_LINE_H_
