// Listing, creating and deleting the dictionaries the host may browse, and
// updating single entries of user dictionaries. These are the engine
// request's dictionary operations; each takes from the request what it needs
// (the host's switches, the request's user-dictionary folders, the installed
// technical dictionaries) and runs on the caller's thread under the engine
// lock. Dictionary files are reached only through the dictionary server
// (UserDictionaryServerClient), one client per operation, released before
// the operation returns. Entry counts are remembered in DictInfoCache.
//
// Failures are members of the KembritException family; a name from the host
// that could lead outside the user-dictionary folder is refused before any
// file or server is touched.
#ifndef SERVER_USERDICT_USER_DICTIONARIES_H_
#define SERVER_USERDICT_USER_DICTIONARIES_H_

#include <string>
#include <vector>

#include "server/engine/request_options.h"

namespace maravel {

// The host's switches for dictionaries.
struct DictionarySupport {
  bool user_dictionaries = false;
  bool creating_user_dictionaries = false;
  bool technical_dictionaries = false;

  // The switches of the host's key ("SupportsUserDictionaries",
  // "SupportsCreatingUserDictionaries", "SupportsTechnicalDictionaries"),
  // read once per process.
  static DictionarySupport OfHost();
};

// What one request gives the dictionary operations.
struct DictionaryScope {
  DictionarySupport support;
  // The values of the request's "UDFolders_0", "UDFolders_1", ... options,
  // in order, up to the first missing or empty one.
  std::vector<std::u16string> user_dictionary_folders;
  // The stems of the installed technical dictionaries (in the order of the
  // list for the request's message language).
  std::vector<std::string> technical_dictionaries;
};

// The scope of a request: the host's switches, the values of its
// "UDFolders_" options and `technical_dictionaries` (the stems of the
// technical-dictionary list for its "UILanguage").
DictionaryScope DictionaryScopeOf(RequestOptions& options,
                                  std::vector<std::string> technical_dictionaries);

// The "DictionaryInfo" text: "System", then (when the host supports them)
// the user dictionaries found in each folder option's folder, without
// descending further, and the technical dictionaries, each with its entry
// count. Counts come from DictInfoCache; a dictionary without a remembered
// count is counted through the dictionary server and its count remembered.
// A count that cannot be had is shown as an empty size and not remembered,
// so the next listing tries again. Throws HResultException when the
// dictionary server cannot be created for "System" or for the technical
// dictionaries (a user dictionary that cannot be counted is only shown
// without a size), StringException for a folder option that leads outside
// the user-dictionary folder.
std::u16string GetDictionaryInfo(const DictionaryScope& scope);

// Creates the user dictionary `name` (its folders, then, when the host lets
// users create dictionaries, its file through the server) and remembers a
// count of 0 for it; for a dictionary that already exists, its count as the
// server gives it (none when that fails or cannot be stored). Throws StringException for an unusable name or one
// that names the general or a technical dictionary, and the server's
// failures.
void CreateUserDictionary(const std::u16string& name, const DictionaryScope& scope);

// Deletes the user dictionary `name` through the server when the host lets
// users create dictionaries. Its remembered count stays. Throws as
// CreateUserDictionary.
void DeleteUserDictionary(const std::u16string& name, const DictionaryScope& scope);

// Removes `old_entry` and adds `new_entry` (entry texts, either may be
// empty) in the user dictionary named by the "Dictionary" element of
// `new_entry` (of `old_entry` when `new_entry` is empty). Returns the empty
// text. Throws StringException, touching nothing, when that names no
// dictionary, names the general or a technical dictionary, is not a usable
// user-dictionary name or names a user dictionary that does not exist; and
// the client's failures (a refused entry, open, write or close).
std::u16string ReplaceEntry(const std::u16string& old_entry, const std::u16string& new_entry,
                            const DictionaryScope& scope);

}  // namespace maravel

#endif  // SERVER_USERDICT_USER_DICTIONARIES_H_
