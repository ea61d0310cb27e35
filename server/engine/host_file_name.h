// Checks of names that arrive from a host and become parts of file names
// (dictionary names, which may name subfolders such as "Team\Legal", and the
// language codes in the capture file's name), so that nothing outside the
// data folders is ever named.
#ifndef SERVER_ENGINE_HOST_FILE_NAME_H_
#define SERVER_ENGINE_HOST_FILE_NAME_H_

#include <string_view>

namespace maravel {

// True for a relative path of one or more components separated by "\" or
// "/": no leading separator, no empty component, no "." or ".." component,
// no drive letter or ":", no "%", no wildcard ("*", "?"), none of '"', "<",
// ">", "|" and no control character; no component of blanks alone.
bool IsSafeRelativeName(std::string_view name);

// IsSafeRelativeName for a single component: no separator either. The empty
// text is allowed (it adds nothing to a name).
bool IsSafeNamePart(std::string_view part);

}  // namespace maravel

#endif  // SERVER_ENGINE_HOST_FILE_NAME_H_
