// The folder of the program file, which is also the data folder: "\vesk.dll",
// "\DIC\", "\Tables\", "\User Dictionaries\" and "\Technical Dictionaries\"
// hang off it. Both are computed at first use and then kept for the life of
// the process.
#ifndef SERVER_SUPPORT_DATA_FOLDER_H_
#define SERVER_SUPPORT_DATA_FOLDER_H_

#include <string>

namespace maravel {

// The folder of the program file, Windows style, without a trailing
// backslash. When the program's name cannot be had, the answer is empty and
// nothing is kept, so the next call asks again.
std::string GetModuleFolder();

// The data folder: GetModuleFolder() as it was first found.
std::string GetDataFolder();

// The folder of the user's own data (the "User Dictionaries" hang off it),
// Windows style, without a trailing backslash: the data folder when this
// user may write there and no other user may, else the user's data folder
// "$XDG_DATA_HOME/vesk" (when XDG_DATA_HOME names an absolute folder), else
// ".local/share/vesk" in the home folder (HOME, or the password database's
// when HOME is not set; never the current folder), made when missing.
// Asked anew at each call. Not made when UserDataFolderProblem() has one.
std::string GetUserDataFolder();

// Why GetUserDataFolder() may not be used: empty when it is the data folder,
// or when the folder it hangs off (XDG_DATA_HOME or the home folder) and
// every folder from there down to it that exists are this user's (or
// root's) and no other user may write them; otherwise the reason, naming
// the folder (another user could put dictionaries there, or replace ours).
std::string UserDataFolderProblem();

// Test hook: makes `folder` (no trailing backslash) the data folder from now
// on, so a test can point the engine at a core and dictionaries of its own.
void SetDataFolderForTesting(const std::string& folder);

}  // namespace maravel

#endif  // SERVER_SUPPORT_DATA_FOLDER_H_
