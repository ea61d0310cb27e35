// Where the dictionaries lie and how they are named. Every dictionary is a
// file whose name ends in "_er.dic"; paths are 8-bit texts below the data
// folder, the names in them in UTF-8 (WideToFileName):
//   "System" (the general dictionary)  <data>\DIC\gen_er.dic
//   technical dictionary with stem S   <data>\Technical Dictionaries\S_er.dic
//   user dictionary named N            <data>\User Dictionaries\N_er.dic
// A user-dictionary name may hold backslashes, which name subfolders
// ("Team\Legal"). Names and folders that come from the host are checked
// before they become paths: nothing outside the user-dictionary folder is
// ever named.
#ifndef SERVER_USERDICT_DICTIONARY_FILES_H_
#define SERVER_USERDICT_DICTIONARY_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace maravel {

// The host's name of the general dictionary.
inline constexpr char16_t kSystemDictionaryDisplayName[] = u"System";

// The end of every dictionary file name.
inline constexpr char kDictionaryFileSuffix[] = "_er.dic";

// The data folder followed by "\User Dictionaries\".
std::string GetUserDictionariesFolder();

// The data folder followed by "\DIC\gen_er.dic".
std::string GetGeneralDictionaryPath();

// The data folder, "\Technical Dictionaries\", `stem` and "_er.dic".
std::string GetTechnicalDictionaryPath(const std::string& stem);

// The user-dictionaries folder, the name in UTF-8 and "_er.dic". Throws StringException (in the current UiLanguage) when the
// name is empty or could name a file outside that folder (see
// IsSafeRelativeName).
std::string GetUserDictionaryPath(const std::u16string& name);

// The folder of a "UDFolders_" option below the user-dictionaries folder,
// ending in a backslash: an empty value or one blank gives the folder
// itself. Throws StringException as GetUserDictionaryPath for a value that
// could lead outside it.
std::string GetUserDictionarySubfolder(const std::u16string& value);

// True when `name` equals one of `technical_stems` exactly, case included.
bool IsTechnicalDictionaryName(const std::string& name,
                               const std::vector<std::string>& technical_stems);

// The files of one dictionary as the host names it: "System" always gives
// the general dictionary's path (existing or not); a technical stem gives its
// technical path, any other name its user path, each only when the file
// exists. Throws StringException for a user name that GetUserDictionaryPath
// refuses.
std::vector<std::string> GetDictionaryFiles(
    const std::u16string& name, const std::vector<std::string>& technical_stems);

// The decimal digits of `count`, or the empty text when it is negative.
std::u16string CountText(int32_t count);

// The name under which the host sees the dictionary file `path`: "System"
// for any path holding "\DIC\gen_er.dic"; otherwise the path cut at its last
// "_er.dic", without a leading data folder and then without a leading
// "\User Dictionaries\" or "\Technical Dictionaries\" (all comparisons exact,
// case included), widened from UTF-8.
std::u16string GetDictionaryDisplayName(const std::string& path);

}  // namespace maravel

#endif  // SERVER_USERDICT_DICTIONARY_FILES_H_
