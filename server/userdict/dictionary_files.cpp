/*
 * Builds the file paths of the general, technical and user dictionaries and turns such paths back
 * into the names the host sees. GetDictionaryFiles picks the kind of dictionary from a name; its
 * user branch goes through GetUserDictionaryPath, which checks the name before forming a path.
 * GetDictionaryDisplayName works the other way, by cutting off the suffix and the known folders.
 * No state is kept here: the folders are asked for again on each call.
 */
#include "server/userdict/dictionary_files.h"

#include <algorithm>

#include "server/engine/engine_request.h"
#include "server/engine/host_file_name.h"
#include "server/support/data_folder.h"
#include "server/support/file_system.h"
#include "server/support/kembrit_exception.h"
#include "server/support/text_conversion.h"
#include "server/userdict/localized_label.h"

namespace maravel {

namespace {

// Starts with a backslash because it is joined straight onto the data folder.
// GetDictionaryDisplayName searches for the same text to recognise the general dictionary.
constexpr char kGeneralDictionaryFile[] = "\\DIC\\gen_er.dic";

// The texts are told apart by position only: English, Chinese, Dutch, French, German, Italian,
// Portuguese, Spanish.
constexpr LocalizedLabel kBadDictionaryName = {
    u"The dictionary name is not a valid user dictionary name: it must be a "
    u"relative name without \"..\", \":\" or \"%\".",
    u"词典名称无效：用户词典名称必须是相对名称，且不能包含“..”、“:”或“%”。",
    u"De naam van het woordenboek is geen geldige naam voor een "
    u"gebruikerswoordenboek: het moet een relatieve naam zijn zonder \"..\", "
    u"\":\" of \"%\".",
    u"Le nom du dictionnaire n'est pas un nom de dictionnaire utilisateur "
    u"valide : il doit être relatif et ne contenir ni \"..\", ni \":\", ni "
    u"\"%\".",
    u"Der Wörterbuchname ist kein gültiger Name für ein Benutzerwörterbuch: "
    u"er muss relativ sein und darf weder \"..\" noch \":\" oder \"%\" "
    u"enthalten.",
    u"Il nome del dizionario non è un nome valido di dizionario utente: deve "
    u"essere relativo e non contenere \"..\", \":\" o \"%\".",
    u"O nome do dicionário não é um nome válido de dicionário do utilizador: "
    u"deve ser relativo e não conter \"..\", \":\" nem \"%\".",
    u"El nombre del diccionario no es un nombre válido de diccionario de "
    u"usuario: debe ser relativo y no contener \"..\", \":\" ni \"%\".",
};

std::string CutPrefix(const std::string& text, const std::string& prefix) {
  if (!prefix.empty() && text.compare(0, prefix.size(), prefix) == 0) {
    return text.substr(prefix.size());
  }
  return text;
}

}  // namespace

// Only forms the path, so GetDictionaryDisplayName can cut it off a name without the check that
// makes UsableUserDictionariesFolder throw.
std::string GetUserDictionariesFolder() { return GetUserDataFolder() + kUserDictionaryFolder; }

namespace {

// The user dictionaries' folder, for reading or writing a dictionary there;
// throws when another user could write it.
std::string UsableUserDictionariesFolder() {
  if (std::string problem = UserDataFolderProblem(); !problem.empty()) {
    throw StringException("the user dictionaries are not used: " + problem);
  }
  return GetUserDictionariesFolder();
}

}  // namespace

std::string GetGeneralDictionaryPath() { return GetDataFolder() + kGeneralDictionaryFile; }

std::string GetTechnicalDictionaryPath(const std::string& stem) {
  return GetDataFolder() + kTechnicalDictionaryFolder + stem + kDictionaryFileSuffix;
}

std::string GetUserDictionaryPath(const std::u16string& name) {
  const std::string narrow = WideToFileName(name);
  // The name is checked before the folder, so a bad name gets the localized message even when the
  // folder is unusable.
  if (!IsSafeRelativeName(narrow)) ThrowLocalizedMessage(kBadDictionaryName);
  return UsableUserDictionariesFolder() + narrow + kDictionaryFileSuffix;
}

std::string GetUserDictionarySubfolder(const std::u16string& value) {
  std::string narrow = WideToFileName(value);
  if (narrow == " ") narrow.clear();
  // Must come before back(), which is undefined on an empty string.
  if (narrow.empty()) return UsableUserDictionariesFolder();
  // The host may give the folder with or without its closing backslash.
  if (narrow.back() == '\\' || narrow.back() == '/') narrow.pop_back();
  // At most one separator has been cut: "Team\" is now "Team", while a lone "\" is now empty and
  // is refused, not taken as the folder itself.
  if (!IsSafeRelativeName(narrow)) ThrowLocalizedMessage(kBadDictionaryName);
  return UsableUserDictionariesFolder() + narrow + "\\";
}

bool IsTechnicalDictionaryName(const std::string& name,
                               const std::vector<std::string>& technical_stems) {
  return std::find(technical_stems.begin(), technical_stems.end(), name) !=
         technical_stems.end();
}

std::vector<std::string> GetDictionaryFiles(
    const std::u16string& name, const std::vector<std::string>& technical_stems) {
  // Tested first, so a technical stem or user dictionary called "System" cannot take the general
  // one's place.
  if (name == kSystemDictionaryDisplayName) return {GetGeneralDictionaryPath()};
  const std::string narrow = WideToFileName(name);
  // A stem wins over a user dictionary of the same name, and when its file is missing the user
  // folder is not tried instead.
  const std::string path = IsTechnicalDictionaryName(narrow, technical_stems)
                               ? GetTechnicalDictionaryPath(narrow)
                               : GetUserDictionaryPath(name);
  if (!FileExists(path)) return {};
  return {path};
}

std::u16string CountText(int32_t count) {
  if (count < 0) return std::u16string();
  const std::string digits = std::to_string(count);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string GetDictionaryDisplayName(const std::string& path) {
  if (path.find(kGeneralDictionaryFile) != std::string::npos) {
    return kSystemDictionaryDisplayName;
  }
  std::string name = path;
  const size_t suffix = name.rfind(kDictionaryFileSuffix);
  if (suffix != std::string::npos) name.erase(suffix);
  name = CutPrefix(name, GetUserDictionariesFolder());
  // With the data folder C:\Eng, "C:\Eng\Technical Dictionaries\medical" becomes "\Technical
  // Dictionaries\medical" here and "medical" below. The data folder has to go first, since the
  // later cuts match only at the start of what remains.
  name = CutPrefix(name, GetDataFolder());
  name = CutPrefix(name, kUserDictionaryFolder);
  name = CutPrefix(name, kTechnicalDictionaryFolder);
  return FileNameToWide(name);
}

}  // namespace maravel
