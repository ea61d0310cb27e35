/*
 * Lists the dictionaries a host may use with their entry counts, creates and deletes user
 * dictionaries, and replaces entries in them. Work on the files goes through
 * UserDictionaryServerClient, while counts are remembered by path so that a listing need not ask
 * the server again. The three changing functions first pass the name through
 * UserDictionaryPathForChange, which throws a localized message for a name that may not be
 * changed. A DictionaryScope carries the host's features, the user folders and the technical names
 * into these calls.
 */
#include "server/userdict/user_dictionaries.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "server/support/codepages/text_conversion.h"
#include "server/support/files/file_system.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/settings/host_features.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/dict_info_cache.h"
#include "server/userdict/dictionary_files.h"
#include "server/userdict/dictionary_info_list.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/localized_label.h"
#include "server/userdict/user_dictionary_server_client.h"

namespace maravel {

namespace {

// The texts are told apart by position alone, so the labels here keep one order: English, Chinese,
// Dutch, French, German, Italian, Portuguese, Spanish. A text put in another place would appear to
// users of the wrong language.
constexpr LocalizedLabel kNoDictionaryName = {
    u"The entry names no user dictionary.",
    u"该词条未指定用户词典。",
    u"De vermelding noemt geen gebruikerswoordenboek.",
    u"L'entrée ne désigne aucun dictionnaire utilisateur.",
    u"Der Eintrag nennt kein Benutzerwörterbuch.",
    u"La voce non indica alcun dizionario utente.",
    u"A entrada não indica nenhum dicionário do utilizador.",
    u"La entrada no indica ningún diccionario de usuario.",
};

constexpr LocalizedLabel kReadOnlyDictionary = {
    u"The entries of this dictionary cannot be changed: only user "
    u"dictionaries can be edited.",
    u"无法更改此词典的词条：只能编辑用户词典。",
    u"De vermeldingen van dit woordenboek kunnen niet worden gewijzigd: "
    u"alleen gebruikerswoordenboeken kunnen worden bewerkt.",
    u"Les entrées de ce dictionnaire ne peuvent pas être modifiées : seuls "
    u"les dictionnaires utilisateur sont modifiables.",
    u"Die Einträge dieses Wörterbuchs können nicht geändert werden: nur "
    u"Benutzerwörterbücher lassen sich bearbeiten.",
    u"Le voci di questo dizionario non possono essere modificate: si possono "
    u"modificare solo i dizionari utente.",
    u"As entradas deste dicionário não podem ser alteradas: só os "
    u"dicionários do utilizador podem ser editados.",
    u"Las entradas de este diccionario no se pueden modificar: solo se "
    u"pueden editar los diccionarios de usuario.",
};

constexpr LocalizedLabel kNoSuchDictionary = {
    u"The user dictionary does not exist.",
    u"该用户词典不存在。",
    u"Het gebruikerswoordenboek bestaat niet.",
    u"Le dictionnaire utilisateur n'existe pas.",
    u"Das Benutzerwörterbuch existiert nicht.",
    u"Il dizionario utente non esiste.",
    u"O dicionário do utilizador não existe.",
    u"El diccionario de usuario no existe.",
};

// The number 255 is written out in the eight texts, while the check compares with
// kMaxCommandArgument; a change to that limit has to be carried into these texts too.
constexpr LocalizedLabel kNameTooLong = {
    u"The dictionary name is too long: the path of its file may hold at most "
    u"255 characters.",
    u"词典名称过长：其文件路径最多只能包含 255 个字符。",
    u"De naam van het woordenboek is te lang: het pad van het bestand mag ten "
    u"hoogste 255 tekens bevatten.",
    u"Le nom du dictionnaire est trop long : le chemin de son fichier peut "
    u"contenir au plus 255 caractères.",
    u"Der Wörterbuchname ist zu lang: der Pfad seiner Datei darf höchstens "
    u"255 Zeichen enthalten.",
    u"Il nome del dizionario è troppo lungo: il percorso del suo file può "
    u"contenere al massimo 255 caratteri.",
    u"O nome do dicionário é demasiado longo: o caminho do seu ficheiro pode "
    u"conter no máximo 255 caracteres.",
    u"El nombre del diccionario es demasiado largo: la ruta de su archivo "
    u"puede contener como máximo 255 caracteres.",
};

constexpr char16_t kDictionaryKey[] = u"Dictionary";
// Selects the files that GetDictionaryInfo lists from the user folders; a dictionary whose file
// name does not end this way stays out of the listing.
constexpr char kDictionaryFilePattern[] = "*_er.dic";

// The count of one dictionary file: the remembered one, or one taken
// through `client` and remembered when it could be had.
int32_t CountOf(const std::string& path, UserDictionaryServerClient& client) {
  // A remembered count returns at once without using the client, so the server is asked only about
  // paths that have none.
  if (std::optional<int32_t> cached = GetCachedEntryCount(path)) return *cached;
  const int32_t count = client.GetEntryCount(path);
  SetCachedEntryCount(path, count);
  return count;
}

// The user-dictionary file of `name` for a change, refusing the names of
// dictionaries that are not the user's.
std::string UserDictionaryPathForChange(const std::u16string& name,
                                        const DictionaryScope& scope) {
  // The empty name is refused first, so that a missing name gets its own message and no path is
  // ever built from it.
  if (name.empty()) ThrowLocalizedMessage(kNoDictionaryName);
  // The system dictionary is recognized by its display name, the technical ones by the name
  // converted to file form, since the scope holds them as narrow strings. Both must be refused
  // before a user path is formed, or a new user file could be made under a reserved name.
  if (name == kSystemDictionaryDisplayName ||
      IsTechnicalDictionaryName(WideToFileName(name), scope.technical_dictionaries)) {
    ThrowLocalizedMessage(kReadOnlyDictionary);
  }
  std::string path = GetUserDictionaryPath(name);
  // The dictionary server takes at most this much of a path; a longer one
  // is refused before any folder is made or count remembered.
  if (path.size() > kMaxCommandArgument) ThrowLocalizedMessage(kNameTooLong);
  return path;
}

}  // namespace

// Asks the host's settings on each call, so the result shows the features as they are at that
// moment and does not follow later changes.
DictionarySupport DictionarySupport::OfHost() {
  DictionarySupport support;
  support.user_dictionaries = AreUserDictionariesSupported();
  support.creating_user_dictionaries = IsUserDictionaryCreationSupported();
  support.technical_dictionaries = AreTechnicalDictionariesSupported();
  return support;
}

// The technical names are taken by value and moved into the scope, so a caller that no longer
// needs its list can move it in without a copy.
DictionaryScope DictionaryScopeOf(RequestOptions& options,
                                  std::vector<std::string> technical_dictionaries) {
  DictionaryScope scope;
  scope.support = DictionarySupport::OfHost();
  scope.user_dictionary_folders = options.GetOptionValues(u"UDFolders_");
  scope.technical_dictionaries = std::move(technical_dictionaries);
  return scope;
}

// Builds the list in a fixed order: the system dictionary, which is listed whatever the host
// supports, then the files of each user folder, then the technical dictionaries. The two later
// groups appear only when their feature is on.
std::u16string GetDictionaryInfo(const DictionaryScope& scope) {
  DictionaryInfoList list;

  // The system dictionary may consist of several files, so its total is remembered under one name
  // of its own rather than under a path.
  std::optional<int32_t> system_count = GetCachedEntryCount(kSystemDictionaryName);
  if (!system_count) {
    UserDictionaryServerClient client;
    int64_t sum = 0;
    for (const std::string& path : GetDictionaryFiles(kSystemDictionaryDisplayName, {})) {
      const int32_t count = client.GetEntryCount(path);
      // One file that cannot be counted leaves the whole count unknown.
      sum = count < 0 || sum < 0 ? -1 : std::min<int64_t>(sum + count, INT32_MAX);
    }
    system_count = static_cast<int32_t>(sum);
    SetCachedEntryCount(kSystemDictionaryName, *system_count);
  }
  list.Add(kSystemDictionaryDisplayName, CountText(*system_count));

  if (scope.support.user_dictionaries) {
    for (const std::u16string& value : scope.user_dictionary_folders) {
      const std::string folder = GetUserDictionarySubfolder(value);
      std::vector<std::string> files;
      FindFilesRecursive(folder, kDictionaryFilePattern, &files, false);
      for (const std::string& file : files) {
        // The search gives file names relative to the folder, so the full path is joined here; it
        // serves as the key of the remembered count as well as the server's argument.
        const std::string path = folder + file;
        int32_t count = -1;
        if (std::optional<int32_t> cached = GetCachedEntryCount(path)) {
          count = *cached;
        } else {
          // One dictionary that cannot be counted must not end the whole listing. The client is
          // made inside the try so that a failure to reach the server is caught too; the row is
          // then added with the count -1.
          try {
            UserDictionaryServerClient client;
            count = client.GetEntryCount(path);
          } catch (const KembritException&) {
            count = -1;
          }
          SetCachedEntryCount(path, count);
        }
        list.Add(GetDictionaryDisplayName(path), CountText(count));
      }
    }
  }

  if (scope.support.technical_dictionaries) {
    // One client serves all the technical dictionaries, and none is made when the host does not
    // support them.
    UserDictionaryServerClient client;
    for (const std::string& stem : scope.technical_dictionaries) {
      const std::string path = GetTechnicalDictionaryPath(stem);
      list.Add(GetDictionaryDisplayName(path), CountText(CountOf(path, client)));
    }
  }

  return list.WriteXml();
}

// Checks the name, makes the folder, lets the server create the file, and only then remembers a
// count. If the server call throws, the remembered count is left as it was.
void CreateUserDictionary(const std::u16string& name, const DictionaryScope& scope) {
  const std::string path = UserDictionaryPathForChange(name, scope);
  // A missing folder shows up as the server's failure to create the file.
  CreateFolderPath(path);
  // Creating a dictionary that is already there leaves its entries; its
  // remembered count is then its real count, not 0.
  const bool existed = FileExists(path);
  // Stands for a newly made file, which has no entries; it is replaced below only when the file
  // was there before the call. That has to be found out before CreateDictionary, since afterwards
  // the file exists in both cases.
  int32_t count = 0;
  {
    UserDictionaryServerClient client;
    client.CreateDictionary(path, scope.support.creating_user_dictionaries);
    if (existed) count = client.GetEntryCount(path);
  }
  // A count that cannot be had is not remembered (the next listing counts),
  // nor one that cannot be stored: the dictionary is made all the same.
  try {
    SetCachedEntryCount(path, count);
  } catch (const KembritException&) {
    // Drops whatever was remembered for this path before, so that an older count cannot be shown
    // for the dictionary.
    ForgetCachedEntryCount(path);
  }
}

// Applies the same refusals as creation, but does not look whether the file exists: a missing
// dictionary is left to the server to deal with.
void DeleteUserDictionary(const std::u16string& name, const DictionaryScope& scope) {
  const std::string path = UserDictionaryPathForChange(name, scope);
  UserDictionaryServerClient client;
  client.DeleteDictionary(path, scope.support.creating_user_dictionaries);
}

// The new entry decides the dictionary, and the old one is asked only when there is no new text,
// as when an entry is just removed. If the new entry names no dictionary, the call is refused even
// when the old one names one; with both texts empty the name stays empty and is refused in the
// same way.
std::u16string ReplaceEntry(const std::u16string& old_entry, const std::u16string& new_entry,
                            const DictionaryScope& scope) {
  std::u16string name;
  if (!new_entry.empty()) {
    name = GetXmlElement(new_entry, kDictionaryKey);
  } else if (!old_entry.empty()) {
    name = GetXmlElement(old_entry, kDictionaryKey);
  }
  const std::string path = UserDictionaryPathForChange(name, scope);
  // The server would make a new file for a name it does not know; an entry
  // goes only into a dictionary that exists.
  if (!FileExists(path)) ThrowLocalizedMessage(kNoSuchDictionary);
  UserDictionaryServerClient client;
  // Both texts go to the one path found above, so an old entry that names another dictionary is
  // not looked up there.
  client.ReplaceEntry(path, old_entry, new_entry);
  // Success has no text to report, and failures leave as exceptions, so a caller cannot learn
  // anything from the returned value.
  return std::u16string();
}

}  // namespace maravel
