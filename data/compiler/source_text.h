// Reading and writing the text sources of the data compiler.
//
// Sources are UTF-8. Blank lines and everything from a "#" that begins a
// field are ignored. A field is a run of characters without blanks; inside a
// field "\xHH" stands for the cp1251 byte HH, so any byte can be written.
// Russian letters are converted to cp1251, Ё and ё included (the tables are
// cp1251 and hold them; the dictionary compiler folds them itself, since the
// cp866 form of a dictionary cannot); a character cp1251 cannot hold is an
// error. Every error names the source file and line.
#ifndef DATA_COMPILER_SOURCE_TEXT_H_
#define DATA_COMPILER_SOURCE_TEXT_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// A refused source or binary: the message names the file and line.
class CompileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourceLine {
  int number = 0;                    // 1-based line number
  std::vector<std::string> fields;   // cp1251, escapes resolved, Ё and ё kept
  std::vector<std::string> raw;      // the same fields as written (UTF-8)
};

class SourceText {
 public:
  // Reads `path` (fields with YoLetters::kKeep); throws CompileError when it
  // cannot be read or a line is not valid UTF-8 / holds a character cp1251
  // cannot hold.
  explicit SourceText(const std::string& path);

  const std::string& path() const { return path_; }
  const std::vector<SourceLine>& lines() const { return lines_; }

  // Throws CompileError "path:line: message".
  [[noreturn]] void Fail(int line, const std::string& message) const;

 private:
  std::string path_;
  std::vector<SourceLine> lines_;
};

// What becomes of the letters Ё and ё: kFold stores them as Е and е (the
// dictionaries, whose cp866 form has no place for them); kKeep stores their
// own cp1251 bytes 0xA8 and 0xB8 (the linguistic data tables).
enum class YoLetters { kFold, kKeep };

// The cp1251 bytes of one UTF-8 field (escapes resolved; an escape is taken
// as written, "\xB8" stays ё whatever `yo` says). Throws CompileError with
// `where` in front of the message.
std::string FieldTo1251(std::string_view utf8, const std::string& where,
                        YoLetters yo = YoLetters::kFold);

// Items of a field whose "." means "none": one byte per item, -1 for ".";
// "\x2E" is a real ".".
std::vector<int> FieldItems(std::string_view utf8, const std::string& where);

// The source spelling of cp1251 bytes: Russian letters as UTF-8, printable
// ASCII as itself, everything else (and the characters in `special`, the
// blank, '#' and '\\') as "\xHH". Ё and ё are written as letters only with
// kKeep: a source read with kFold would take the letters back as Е and е.
std::string FieldFrom1251(std::string_view cp1251, std::string_view special = "",
                          YoLetters yo = YoLetters::kFold);

// Whole files.
std::vector<uint8_t> ReadBinaryFile(const std::string& path);
void WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteTextFile(const std::string& path, const std::string& text);
// A data file the core reads: `bytes` at `path` and, beside it, the check
// file that tells the readers it is whole (data_file_check.h).
void WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vesk

#endif  // DATA_COMPILER_SOURCE_TEXT_H_
