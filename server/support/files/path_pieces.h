// Pieces of Windows-style paths, taken apart by plain text rules (only the
// backslash separates components unless said otherwise), and the command
// line's switch finder.
#ifndef SERVER_SUPPORT_FILES_PATH_PIECES_H_
#define SERVER_SUPPORT_FILES_PATH_PIECES_H_

#include <string>

namespace maravel {

// The text before the first backslash; empty when there is none or it is
// the first character.
std::string FirstPathComponent(const std::string& path);

// Finds the next backslash at or after *position; none: returns "". Else
// *position becomes the index after it and the result is the text from
// there to the following backslash, or "" when no backslash follows (so a
// last component without a trailing backslash is never returned).
std::string NextPathComponent(const std::string& path, size_t* position);

// The text between the last two backslashes, *position set to its start;
// "" (position untouched) when there are fewer than two.
std::string ParentFolderName(const std::string& path, size_t* position);

// Splits a path into drive ("C:"), folder (up to and including the last
// '\' or '/'), name and extension (from the last '.' of the name on). Each
// output may be null. The parts must fit the classic limits (drive 2,
// folder, name and extension 255 characters each); a longer part fails the
// whole split: false, and every requested output is emptied.
bool SplitPath(const std::string& path, std::string* drive, std::string* folder,
               std::string* name, std::string* extension);
bool SplitPath(const std::u16string& path, std::u16string* drive,
               std::u16string* folder, std::u16string* name,
               std::u16string* extension);

// The text after the last '.', A-Z lower-cased; "" without a '.'.
std::string GetFileExtensionLower(const std::string& path);

// The path's short form, or the path unchanged when there is none.
std::string GetShortPath(const std::string& path);

// A name of ASCII characters only: '\', ':', '.' and '!' become '_'; other
// units below 128 stay; a unit c of 128 or more becomes 'A' + c % 26 when c
// is odd and 'a' + c % 26 when it is even.
std::string MakeAsciiFileName(const std::u16string& name);

// A pointer just after the first character of `text` that belongs to
// `delimiters`, or null when there is none (or either is null).
const char* FindNextSwitch(const char* text, const char* delimiters);

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_PATH_PIECES_H_
