// userdict: the user dictionaries of the engine server, kept by its
// dictionary server, driven as a host drives them: through the
// dictionary-browsing interface of a TranslationEngine in a `maravel`
// process that COM starts (translate --server registers and starts it the
// same way). Texts on the command line and on standard output are UTF-8.
//
//   userdict [--option NAME=VALUE]... list
//   userdict [--option NAME=VALUE]... create NAME
//   userdict [--option NAME=VALUE]... delete NAME
//   userdict [--option NAME=VALUE]... search NAME [TEXT]
//   userdict [--option NAME=VALUE]... add NAME SOURCE TRANSLATION [FIELD=VALUE]...
//   userdict [--option NAME=VALUE]... remove NAME SOURCE TRANSLATION [FIELD=VALUE]...
//
// "list" prints each dictionary with its entry count, a tab between;
// "search" each entry whose source starts with TEXT (all of them without
// TEXT) as its source and translation, a tab between. "add" and "remove"
// write one entry; further fields are entry fields by their names (POS,
// Gender, Inflection_Pattern, ...), and "remove" must give the entry as it
// was added. Every name and value is checked before the engine is asked, a
// dictionary that does not exist is reported, and every failure is told in
// words, with the folder it concerns. Status 0 on success, 1 when the
// command failed, 2 for a wrong command line.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/bstr.h"
#include "platform/com_apartment.h"
#include "platform/com_object.h"
#include "platform/com_remote.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "server/engine/host_file_name.h"
#include "server/engine/host_interfaces.h"
#include "server/engine/translation_engine.h"
#include "server/support/data_folder.h"
#include "server/support/text_conversion.h"
#include "server/support/xml_toolkit.h"
#include "server/support/kembrit_exception.h"
#include "server/userdict/dictionary_check.h"
#include "server/userdict/dictionary_files.h"
#include "server/userdict/dictionary_info_list.h"
#include "server/userdict/dictionary_lock.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/field_ui_names.h"
#include "server/userdict/search_params.h"
#include "server/userdict/user_dictionary_server_client.h"
#include "tools/translate/engine_host.h"

namespace {

using platform::BSTR;
using platform::HRESULT;
using translate_tool::EngineOption;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;
// How long a search may take before the program gives up on it.
constexpr std::chrono::seconds kSearchWait{120};

#ifndef VESK_VERSION_TEXT
#define VESK_VERSION_TEXT "unknown"
#endif

constexpr char kUsage[] =
    "usage: userdict [--option NAME=VALUE]... COMMAND\n"
    "       userdict --help | --version\n"
    "  list                                   the dictionaries and their entry counts\n"
    "  create NAME                            makes the user dictionary NAME\n"
    "  delete NAME                            removes it\n"
    "  search NAME [TEXT]                     its entries whose source starts with TEXT\n"
    "  add NAME SOURCE TRANSLATION [FIELD=VALUE]...     adds an entry\n"
    "  remove NAME SOURCE TRANSLATION [FIELD=VALUE]...  removes an entry\n";

std::u16string Wide(const std::string& text) { return maravel::NarrowToWide(text, 65001); }
std::string Utf8(const std::u16string& text) { return maravel::WideToNarrow(text, 65001); }

using Text = platform::ScopedBstr;


// Gathers the source and translation of each entry of a search as it
// arrives; called on COM's threads, read once `done` is set.
class GatheringCallback : public platform::ComObjectRoot<maravel::IDictionaryBrowseCallback> {
 public:
  std::atomic<int> done{-1};
  std::vector<std::pair<std::string, std::string>> entries;

  HRESULT WriteEntry(BSTR entry) override {
    const std::u16string fields =
        maravel::XmlUnescape(maravel::GetXmlElement(std::u16string(platform::BstrView(entry)), u"F"),
                             nullptr);
    entries.emplace_back(Utf8(maravel::GetXmlElement(fields, u"Source")),
                         Utf8(maravel::GetXmlElement(fields, u"Translation")));
    return platform::kSOk;
  }
  HRESULT Done(platform::BYTE success) override {
    done = success;
    return platform::kSOk;
  }
};

// What a failed call's result means, in words.
std::string Meaning(HRESULT result) {
  switch (static_cast<uint32_t>(result)) {
    case 0x80070005u: return "permission denied";
    case 0x8007000Eu: return "out of memory";
    case 0x80010001u: return "the engine is busy with another job";
    case 0x80070057u: return "an argument was refused";
    case 0x80004005u: return "the engine could not do it";
    case 0x80070070u: return "the disk is full";
    case 0x80070021u: return "the dictionary's folder is kept locked by another process";
    case 0x80010108u: return "the connection to the engine or dictionary server was lost";
    default: return "the call failed";
  }
}

// The folder of the user dictionaries as this machine spells it.
std::string DictionariesFolder() {
  std::string windows = maravel::GetUserDictionariesFolder();
  if (!windows.empty() && windows.back() == '\\') windows.pop_back();
  std::string host;
  if (platform::MapPath(windows, &host) == platform::kErrorSuccess) return host;
  // A folder that does not exist yet: a host path is spelled with "/".
  if (!windows.empty() && windows[0] == '\\') {
    for (char& c : windows) {
      if (c == '\\') c = '/';
    }
  }
  return windows;
}

// The dictionary file of the user dictionary `name` as this machine spells
// it; empty when the name gives none.
std::string DictionaryFile(const std::string& name) {
  try {
    std::string host;
    const std::string windows = maravel::GetUserDictionaryPath(Wide(name));
    if (platform::MapPath(windows, &host) == platform::kErrorSuccess) return host;
  } catch (const maravel::KembritException&) {
  }
  return std::string();
}

// Says who keeps the lock of the folder of dictionary `name`, when another
// process does (a dictionary server that was stopped in its work).
void SayWhoKeepsTheFolder(const std::string& name) {
  const std::string file = DictionaryFile(name);
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  if (folder.empty()) return;
  const std::string holder = maravel::DictionaryFolderHolder(folder);
  if (holder.empty()) return;
  std::cerr << "userdict: the dictionary folder \"" << folder.substr(0, folder.size() - 1)
            << "\" is kept locked by " << holder
            << "; a dictionary server that was stopped keeps it until it goes on or ends\n";
}

// Why the user dictionary `name` is left out of translations (its files do
// not hold together), or empty when it is not.
std::string LeftOut(const std::string& name) {
  const std::string file = DictionaryFile(name);
  if (file.empty() || ::access(file.c_str(), F_OK) != 0) return std::string();
  return maravel::DictionaryFilesFault(file, maravel::DictionaryIndexPath(file));
}

int Refused(const std::string& what, HRESULT result) {
  std::cerr << "userdict: " << what << " failed: " << Meaning(result) << " (hresult " << std::hex
            << static_cast<uint32_t>(result) << std::dec << ")\n";
  return kFailure;
}

// A command that writes a dictionary failed: says which folder it wrote in,
// who keeps that folder locked, and, when the answer was lost on its way
// (a server that ended in the middle of the call), that the change may have
// been made all the same and how to see it.
int RefusedIn(const std::string& what, const std::string& name, HRESULT result,
              const std::string& shown_by) {
  std::cerr << "userdict: " << what << " in \"" << DictionariesFolder() << "\" failed: "
            << Meaning(result) << " (hresult " << std::hex << static_cast<uint32_t>(result)
            << std::dec << ")\n";
  if ((static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x80010000u) {
    std::cerr << "userdict: the change may have been made; " << shown_by << " shows it\n";
  }
  SayWhoKeepsTheFolder(name);
  return kFailure;
}

// The folder of the user dictionaries can be written (made when missing);
// otherwise says why not, with its path.
bool FolderWritable() {
  const std::string folder = DictionariesFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "userdict: cannot make the dictionary folder \"" << folder
              << "\": " << error.message() << "\n";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    std::cerr << "userdict: cannot write in the dictionary folder \"" << folder
              << "\": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

// The entry fields a command line may give (source, translation and the
// dictionary are its words), each with the values it takes; an empty list
// for a field whose value is free text.
std::map<std::string, std::vector<std::string>> EntryFields() {
  std::map<std::string, std::vector<std::string>> fields;
  const maravel::FieldUINamesMap labels = maravel::BuildFieldUINames();
  for (int i = 0; i < maravel::kEntryFieldCount; ++i) {
    const auto field = static_cast<maravel::EntryField>(i);
    if (field == maravel::EntryField::kSource || field == maravel::EntryField::kTranslation ||
        field == maravel::EntryField::kDictionary) {
      continue;
    }
    const std::u16string key(maravel::EntryFieldKey(field));
    std::vector<std::string>& values = fields[Utf8(key)];
    const auto found = labels.fields().find(key);
    if (found == labels.fields().end()) continue;
    for (const auto& value : found->second) values.push_back(Utf8(value.first));
  }
  return fields;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The fields of an entry and their values, for --help.
std::string FieldsHelp() {
  std::string text =
      "\nFIELD=VALUE of add and remove (a remove gives the entry as it was added):\n";
  for (const auto& [field, values] : EntryFields()) {
    text += "  " + field + ": " + (values.empty() ? "free text" : Joined(values)) + "\n";
  }
  text +=
      "Inflection_Pattern names a word of the engine's inflection tables that\n"
      "is declined like the translation (for example Inflection_Pattern=лампа).\n"
      "A dictionary keeps ё as е.\n"
      "\nThe user dictionaries are kept in \"" + DictionariesFolder() + "\".\n";
  return text;
}

// True when every FIELD=VALUE of an add or remove names a field and, for a
// field of coded values, one of its values; otherwise says what is wrong
// and which names or values there are.
bool FieldsValid(const std::vector<std::string>& words) {
  const auto fields = EntryFields();
  for (size_t i = 4; i < words.size(); ++i) {
    EngineOption field;
    translate_tool::ParseEngineOption(words[i], &field);
    const auto found = fields.find(field.first);
    if (found == fields.end()) {
      std::vector<std::string> names;
      for (const auto& known : fields) names.push_back(known.first);
      std::cerr << "userdict: unknown field \"" << field.first << "\"; the fields are "
                << Joined(names) << "\n";
      return false;
    }
    const std::vector<std::string>& values = found->second;
    if (!values.empty() &&
        std::find(values.begin(), values.end(), field.second) == values.end()) {
      std::cerr << "userdict: " << field.first << " cannot be \"" << field.second
                << "\"; it is one of " << Joined(values) << "\n";
      return false;
    }
  }
  return true;
}

// True when `name` can name a user dictionary; otherwise says why not.
bool NameValid(const std::string& name) {
  if (maravel::IsSafeRelativeName(name)) return true;
  std::cerr << "userdict: \"" << name
            << "\" is not a valid dictionary name: a name is relative and holds no \"..\", "
               "\":\", \"%\", wildcard, quote, \"<\", \">\", \"|\" or control character\n";
  return false;
}

// The entry text of an "add" or "remove": source, translation, the further
// fields, and the dictionary. REQUIRES WordsFit(words).
std::u16string EntryText(const std::vector<std::string>& words) {
  std::u16string entry = maravel::MakeXmlElement(u"Source", Wide(words[2])) +
                         maravel::MakeXmlElement(u"Translation", Wide(words[3]));
  for (size_t i = 4; i < words.size(); ++i) {
    EngineOption field;
    translate_tool::ParseEngineOption(words[i], &field);
    entry += maravel::MakeXmlElement(Wide(field.first), Wide(field.second));
  }
  return entry + maravel::MakeXmlElement(u"Dictionary", Wide(words[1]));
}

// True when the engine can store the entry of an "add" or "remove" whole
// and knows the inflection patterns it names; otherwise says what is wrong.
bool EntryStorable(const std::vector<std::string>& words) {
  maravel::EntryRecord record;
  record.FromEntryText(EntryText(words));
  try {
    maravel::EntryBlock source;
    maravel::EntryBlock translation;
    record.Encode(source, translation);
  } catch (const maravel::KembritException& error) {
    std::cerr << "userdict: " << Utf8(error.WideWhat()) << "\n";
    return false;
  }
  // A pattern name the tables of its part of speech do not hold would be
  // dropped without a word: the entry would be declined otherwise.
  maravel::EntryCodes codes;
  record.EncodeGrammarCodes(codes);
  const struct {
    maravel::EntryField field;
    int slot;
  } patterns[] = {{maravel::EntryField::kInflectionPattern, 0},
                  {maravel::EntryField::kSpecialInflections, 1}};
  for (const auto& pattern : patterns) {
    const std::u16string& name = record.Get(pattern.field);
    if (name.empty() || codes.PatternLength(pattern.slot) != 0) continue;
    std::cerr << "userdict: " << Utf8(std::u16string(maravel::EntryFieldKey(pattern.field)))
              << " \"" << Utf8(name) << "\" names no word of the engine's inflection tables for "
              << (record.Get(maravel::EntryField::kPos).empty()
                      ? std::string("an entry without a POS")
                      : "POS=" + Utf8(record.Get(maravel::EntryField::kPos)))
              << " (a word declined like the translation, for example Inflection_Pattern=лампа "
                 "for a feminine noun)\n";
    return false;
  }
  return true;
}

// Ё and ё as Е and е, as a dictionary keeps them (UTF-8).
std::string WithoutYo(std::string text) {
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] == '\xD1' && text[at + 1] == '\x91') text.replace(at, 2, "\xD0\xB5");
    if (text[at] == '\xD0' && text[at + 1] == '\x81') text.replace(at, 2, "\xD0\x95");
  }
  return text;
}

// The dictionaries the engine lists, with their sizes; false after a
// message.
bool ListDictionaries(maravel::IKBSDictionaryBrowsing* browsing,
                      const std::vector<EngineOption>& options, maravel::DictionaryInfoList* list) {
  std::vector<EngineOption> listing = options;
  bool has_folders = false;
  for (const EngineOption& option : options) {
    has_folders = has_folders || option.first.rfind("UDFolders_", 0) == 0;
  }
  // Without folder options the user-dictionary folder itself is listed.
  if (!has_folders) listing.emplace_back("UDFolders_0", " ");
  BSTR info = nullptr;
  const HRESULT result =
      browsing->GetDictionaryInfo(Text(translate_tool::EngineOptionsText(listing)), &info);
  if (platform::Failed(result)) {
    Refused("listing the dictionaries", result);
    return false;
  }
  list->ReadXml(platform::TakeBstr(info));
  return true;
}

int List(maravel::IKBSDictionaryBrowsing* browsing, const std::vector<EngineOption>& options) {
  maravel::DictionaryInfoList list;
  if (!ListDictionaries(browsing, options, &list)) return kFailure;
  std::vector<std::string> left_out;
  for (const auto& [name, size] : list.entries()) {
    const std::string fault = LeftOut(Utf8(name));
    // A dictionary translations leave out shows no count of entries.
    std::cout << Utf8(name) << '\t' << (fault.empty() ? Utf8(size) : std::string()) << '\n';
    if (!fault.empty()) left_out.push_back(Utf8(name) + " is left out of translations: " + fault);
  }
  std::cout.flush();
  for (const std::string& line : left_out) std::cerr << "userdict: " << line << "\n";
  return 0;
}

// The entries of dictionary `name` whose source starts with `text`, as
// source and translation; false after a message.
bool FindEntries(maravel::IKBSDictionaryBrowsing* browsing, const std::u16string& options,
                 const std::string& name, const std::string& text,
                 std::vector<std::pair<std::string, std::string>>* entries) {
  maravel::SearchParams params;
  params.search_where = u"S";
  params.search_type = u"Start";
  params.pos = u"*";
  params.text = Wide(text);
  params.dictionaries = {Wide(name)};
  auto* callback = new GatheringCallback();
  callback->AddRef();
  const HRESULT result = browsing->SearchDictionary(Text(options), Text(params.WriteXml()), callback);
  const auto deadline = std::chrono::steady_clock::now() + kSearchWait;
  while (platform::Succeeded(result) && callback->done.load() < 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int done = callback->done.load();
  if (done >= 0) *entries = callback->entries;
  callback->Release();
  if (platform::Failed(result)) {
    Refused("the search in \"" + name + "\"", result);
    return false;
  }
  if (done != 1) {
    std::cerr << "userdict: the search in \"" << name << "\" did not end well\n";
    SayWhoKeepsTheFolder(name);
    return false;
  }
  return true;
}

int Search(maravel::IKBSDictionaryBrowsing* browsing, const std::u16string& options,
           const std::vector<std::string>& words) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (!FindEntries(browsing, options, words[1], words.size() > 2 ? words[2] : "", &entries)) {
    return kFailure;
  }
  for (const auto& [source, translation] : entries) std::cout << source << '\t' << translation << '\n';
  return 0;
}

int Run(maravel::IKBSDictionaryBrowsing* browsing, const std::vector<EngineOption>& engine_options,
        const std::vector<std::string>& words) {
  const std::u16string options = translate_tool::EngineOptionsText(engine_options);
  const std::string& command = words[0];
  if (command == "list") return List(browsing, engine_options);
  const std::string& name = words[1];
  // Whether the dictionary exists decides before anything is written.
  maravel::DictionaryInfoList list;
  if (!ListDictionaries(browsing, engine_options, &list)) return kFailure;
  const bool exists = list.entries().count(Wide(name)) != 0;
  if (command == "create" && exists) {
    std::cerr << "userdict: a dictionary named \"" << name << "\" already exists\n";
    return kFailure;
  }
  if (command != "create" && !exists) {
    std::cerr << "userdict: there is no dictionary named \"" << name
              << "\" (userdict list shows them)\n";
    return kFailure;
  }
  // A dictionary whose files do not hold together is one translations
  // leave out: it is neither searched nor changed as if it were whole.
  if (command == "search" || command == "add" || command == "remove") {
    const std::string fault = LeftOut(name);
    if (!fault.empty()) {
      std::cerr << "userdict: \"" << name << "\" is left out of translations: " << fault
                << " (delete it and make it anew)\n";
      return kFailure;
    }
  }
  if (command == "search") return Search(browsing, options, words);
  if (!FolderWritable()) return kFailure;
  if (command == "create" || command == "delete") {
    const HRESULT result = command == "create"
                               ? browsing->CreateDictionary(Text(options), Text(Wide(name)))
                               : browsing->DeleteDictionary(Text(options), Text(Wide(name)));
    return platform::Failed(result)
               ? RefusedIn(command + " \"" + name + "\"", name, result, "userdict list")
               : 0;
  }
  // An entry is added once, and only an entry that is there is removed.
  std::vector<std::pair<std::string, std::string>> entries;
  if (!FindEntries(browsing, options, name, words[2], &entries)) return kFailure;
  // A dictionary keeps ё as е: an entry given with ё is the one kept so.
  const bool there =
      std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.first == words[2] && WithoutYo(entry.second) == WithoutYo(words[3]);
      }) != entries.end();
  if (command == "add" && there) {
    std::cerr << "userdict: \"" << name << "\" already holds " << words[2] << " -> " << words[3]
              << " (remove it first to change its fields)\n";
    return kFailure;
  }
  if (command == "remove" && !there) {
    std::cerr << "userdict: \"" << name << "\" holds no entry " << words[2] << " -> "
              << words[3] << "\n";
    return kFailure;
  }
  std::u16string entry = EntryText(words);
  const bool adding = command == "add";
  BSTR answer = nullptr;
  const HRESULT result = browsing->UpdateEntry(Text(options), Text(adding ? u"" : entry),
                                               Text(adding ? entry : u""), &answer);
  platform::SysFreeString(answer);
  if (platform::Failed(result) && !adding) {
    std::cerr << "userdict: the entry " << words[2] << " -> " << words[3] << " of \"" << name
              << "\" was not removed: give its fields as it was added\n";
  }
  return platform::Failed(result)
             ? RefusedIn(command + " of \"" + words[2] + "\" in \"" + name + "\"", name, result,
                         "userdict search " + name + " " + words[2])
             : 0;
}

// True when `words` are a command with the words it takes, its dictionary
// name valid and the further fields of an entry each a known FIELD=VALUE;
// otherwise says what is wrong.
bool WordsFit(const std::vector<std::string>& words) {
  if (words.empty()) {
    std::cerr << "userdict: a command is missing\n";
    return false;
  }
  const std::string& command = words[0];
  const size_t n = words.size();
  const std::map<std::string, std::string> forms = {
      {"list", "list takes no further words"},
      {"create", "create takes one NAME"},
      {"delete", "delete takes one NAME"},
      {"search", "search takes NAME and at most one TEXT"},
      {"add", "add takes NAME SOURCE TRANSLATION [FIELD=VALUE]..."},
      {"remove", "remove takes NAME SOURCE TRANSLATION [FIELD=VALUE]..."},
  };
  const auto form = forms.find(command);
  if (form == forms.end()) {
    std::cerr << "userdict: unknown command \"" << command << "\"\n";
    return false;
  }
  bool fits = false;
  if (command == "list") fits = n == 1;
  else if (command == "create" || command == "delete") fits = n == 2;
  else if (command == "search") fits = n == 2 || n == 3;
  else fits = n >= 4;
  for (size_t i = 4; fits && i < n; ++i) {
    EngineOption field;
    if (!translate_tool::ParseEngineOption(words[i], &field)) {
      std::cerr << "userdict: \"" << words[i] << "\" is not FIELD=VALUE\n";
      return false;
    }
  }
  if (!fits) {
    std::cerr << "userdict: " << form->second << "\n";
    return false;
  }
  if (n > 1 && !NameValid(words[1])) return false;
  if (n > 1 && command != "search") {
    // The dictionary server takes a path of at most so many bytes.
    std::string file;
    try {
      file = maravel::GetUserDictionaryPath(Wide(words[1]));
    } catch (const maravel::KembritException& error) {
      std::cerr << "userdict: " << Utf8(error.WideWhat()) << "\n";
      return false;
    }
    if (file.size() > maravel::kMaxCommandArgument) {
      std::cerr << "userdict: the dictionary name is too long: the path of its file, \""
                << DictionariesFolder() << "/" << words[1] << "_er.dic\", would have "
                << file.size() << " bytes, and the dictionary server takes at most "
                << maravel::kMaxCommandArgument << "\n";
      return false;
    }
  }
  if (n > 3 && (words[2].empty() || words[3].empty())) {
    std::cerr << "userdict: an entry needs a SOURCE and a TRANSLATION that are not empty\n";
    return false;
  }
  if (n > 4 && !FieldsValid(words)) return false;
  return n <= 3 || EntryStorable(words);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<EngineOption> options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::cout << kUsage << FieldsHelp();
      return 0;
    }
    if (argument == "--version") {
      std::cout << "userdict (vesk) " << VESK_VERSION_TEXT << "\n";
      return 0;
    }
    if (argument == "--option" && i + 1 < argc) {
      EngineOption option;
      if (!translate_tool::ParseEngineOption(argv[++i], &option)) {
        std::cerr << "userdict: --option takes NAME=VALUE\n" << kUsage;
        return kUsageError;
      }
      const std::string unknown = translate_tool::UnknownEngineOptionMessage("userdict", option.first);
      if (!unknown.empty()) {
        std::cerr << unknown;
        return kUsageError;
      }
      options.push_back(option);
      continue;
    }
    if (words.empty() && argument.rfind("--", 0) == 0) {
      std::cerr << "userdict: unknown option \"" << argument << "\"\n" << kUsage;
      return kUsageError;
    }
    words.push_back(argument);
  }
  // A folder another user could write may hold their dictionaries, or
  // lose ours: it is neither read nor written (said before the
  // command is checked, which looks at the dictionary's path there).
  if (const std::string problem = maravel::UserDataFolderProblem(); !problem.empty()) {
    std::cerr << "userdict: the user dictionaries are not used: " << problem << "\n";
    return kFailure;
  }
  if (!WordsFit(words)) {
    std::cerr << kUsage;
    return kUsageError;
  }

  platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  maravel::IKBSTranslationEngine* engine = nullptr;
  int status = kFailure;
  const HRESULT created =
      translate_tool::CreateEngine(translate_tool::EngineRoad::kLocalServer, &engine, std::cerr);
  if (platform::Failed(created)) {
    std::cerr << "userdict: the engine server could not be started: " << Meaning(created)
              << " (hresult " << std::hex << static_cast<uint32_t>(created) << std::dec << ")";
    if (const std::string why = platform::LastActivationFailure(); !why.empty()) {
      std::cerr << ": " << why;
    }
    std::cerr << "; the registry store is \"" << platform::RegistryStoreFolder() << "\"\n";
    status = kFailure;
  } else {
    maravel::IKBSDictionaryBrowsing* browsing = nullptr;
    const HRESULT found = engine->QueryInterface(maravel::IKBSDictionaryBrowsing::kIid,
                                                 reinterpret_cast<void**>(&browsing));
    if (platform::Failed(found)) {
      status = Refused("reaching the dictionaries", found);
    } else {
      status = Run(browsing, options, words);
      browsing->Release();
    }
    engine->Release();
  }
  platform::CoUninitialize();
  return status;
}
