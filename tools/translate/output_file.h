// Where translate writes the translation: standard output as it comes, or
// the file named with -o.
//
// A regular file (or a new one) is written beside it under a name of this
// run's own ("NAME.translating-PID-XXXXXX", made new and exclusively, mode
// 0600, never through a link that stands at that name) and takes the
// file's place by a rename, with the file's permissions (a new file's are
// 0666 less the umask), only when the translation succeeded: a failed or
// interrupted run never truncates it, and two runs that write one file at
// once each replace it whole. A link named as the output is followed: the
// file it names is replaced. A device or pipe named as the output is
// written directly.
#ifndef TOOLS_TRANSLATE_OUTPUT_FILE_H_
#define TOOLS_TRANSLATE_OUTPUT_FILE_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace translate_tool {

class OutputSink {
 public:
  OutputSink() = default;
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;
  ~OutputSink() { Abandon(); }

  // Opens `name` ("" or "-": standard output); false after a message.
  bool Open(const std::string& name);

  void Write(std::string_view bytes);
  bool written() const { return written_; }

  // Finishes the output; false after a message that gives the reason (a
  // full disk as such).
  bool Commit();

  // Leaves a named regular file as it was.
  void Abandon();

 private:
  std::string name_;
  std::string target_;     // the file the temporary one replaces
  std::string temporary_;  // empty: the output is written directly
  mode_t mode_ = 0;        // the permissions the output takes
  std::FILE* file_ = nullptr;
  int write_error_ = 0;    // errno of the first write that failed
  bool written_ = false;
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_OUTPUT_FILE_H_
