#include "server/engine/engine_request.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/directory.h"
#include "platform/path.h"
#include "server/engine/core_binding.h"
#include "server/engine/host_file_name.h"
#include "server/support/data_folder.h"
#include "server/support/file_system.h"
#include "server/support/kembrit_exception.h"
#include "server/support/text_conversion.h"
#include "server/support/ui_language.h"
#include "server/userdict/dictionary_check.h"
#include "server/userdict/dictionary_lock.h"

namespace maravel {

namespace {

constexpr char kGeneralDictionary[] = "\\DIC\\gen_";
constexpr char kEnglishRussianDictionaryFile[] = "_er.dic";
constexpr char kEnglishRussianIndexFile[] = "_er.NDH";

// The dictionary names of the numbered option list `prefix`, in UTF-8. A
// name that could lead outside its folder is left out, with a message in
// `errors`.
std::vector<std::string> CollectNames(RequestOptions& options, std::u16string_view prefix,
                                      std::vector<std::u16string>* errors) {
  std::vector<std::string> names;
  for (const std::u16string& option : options.GetOptionList(prefix)) {
    std::u16string name = options.GetOption(option, u"");
    std::string narrow = WideToFileName(name);
    if (!IsSafeRelativeName(narrow)) {
      errors->push_back(u"Invalid dictionary name: " + name);
      continue;
    }
    names.push_back(std::move(narrow));
  }
  return names;
}

// The host path of the file `windows_path` as it is spelled on the disk
// (names are found ignoring case, as the core opens them); empty when there
// is no such file.
std::string StoredHostPath(const std::string& windows_path) {
  platform::FindData entry;
  platform::FindHandle search = platform::FindFirstFile(windows_path, &entry);
  if (search == nullptr) return {};
  platform::FindClose(search);
  std::string host;
  if (platform::MapPath(windows_path, &host) != platform::kErrorSuccess) return {};
  const size_t slash = host.rfind('/');
  return host.substr(0, slash == std::string::npos ? 0 : slash + 1) + entry.name;
}

}  // namespace

const char* GetDictionaryExtension() { return ".dic"; }

EngineRequest::EngineRequest(const RequestOptions& options) : options_(options) {
  corresponding_word_ = TextToBool(options_.GetOption(kOptionCorrespondingWord, kOptionFalseText));
  CollectDictionaries();
  OpenContext(false);
}

EngineRequest::~EngineRequest() {
  try {
    CloseContext();
  } catch (...) {
    // Nothing may leave a destructor; EngineLock::Release reports this.
  }
}

void EngineRequest::CollectDictionaries() {
  dictionary_errors_.clear();
  dictionary_errors_told_ = 0;
  user_dictionaries_ = CollectNames(options_, kUserDictionaryOptionPrefix, &dictionary_errors_);
  technical_dictionaries_ =
      CollectNames(options_, kTechnicalDictionaryOptionPrefix, &dictionary_errors_);
}

void EngineRequest::AddDictionaryError(std::u16string message) {
  if (std::find(dictionary_errors_.begin(), dictionary_errors_.end(), message) ==
      dictionary_errors_.end()) {
    dictionary_errors_.push_back(std::move(message));
  }
}

std::vector<std::string> EngineRequest::UsableDictionaryPrefixes(
    std::vector<std::unique_ptr<DictionaryLock>>* locks) {
  const std::string data_folder = GetDataFolder();
  std::vector<std::string> prefixes;
  // One reader's lock per folder, held until the core has read the files:
  // a change made meanwhile by the dictionary server waits, so the core
  // reads the pair that was checked. A second lock on a folder this process
  // already reads could wait for ever on itself, hence one.
  std::map<std::string, size_t> locked_folders;
  auto add_usable = [&](const std::vector<std::string>& names, const std::string& folder,
                        const char16_t* kind) {
    for (const std::string& name : names) {
      const std::string prefix = folder + name;
      const std::u16string wide_name = FileNameToWide(name);
      const std::string data_path = StoredHostPath(prefix + kEnglishRussianDictionaryFile);
      if (data_path.empty()) {
        AddDictionaryError(std::u16string(kind) + u" dictionary not found: " + wide_name);
        continue;
      }
      std::string fault;
      try {
        const std::string host_folder = data_path.substr(0, data_path.rfind('/') + 1);
        if (locked_folders.emplace(host_folder, locks->size()).second) {
          locks->push_back(
              std::make_unique<DictionaryLock>(data_path, DictionaryLock::kReading));
        }
        const std::string index_path = StoredHostPath(prefix + kEnglishRussianIndexFile);
        fault = index_path.empty()
                    ? name.substr(name.rfind('\\') + 1) + kEnglishRussianIndexFile + " is missing"
                    : DictionaryFilesFault(data_path, index_path);
      } catch (const DictionaryFileError& error) {
        fault = error.what();
      }
      if (!fault.empty()) {
        AddDictionaryError(std::u16string(kind) + u" dictionary " + wide_name +
                           u" is left out: " + FileNameToWide(fault));
        continue;
      }
      prefixes.push_back(prefix + "_");
    }
  };
  // User dictionaries are the user's own data, beside the program or in
  // the user's data folder; that folder is looked for (a look at the disk)
  // only for a request that names some.
  if (!user_dictionaries_.empty()) {
    // A folder another user could write may hold their dictionaries.
    if (const std::string problem = UserDataFolderProblem(); !problem.empty()) {
      for (const std::string& name : user_dictionaries_) {
        AddDictionaryError(u"User dictionary " + FileNameToWide(name) +
                           u" is left out: " + FileNameToWide(problem));
      }
    } else {
      add_usable(user_dictionaries_, GetUserDataFolder() + kUserDictionaryFolder, u"User");
    }
  }
  add_usable(technical_dictionaries_, data_folder + kTechnicalDictionaryFolder, u"Technical");
  prefixes.push_back(data_folder + kGeneralDictionary);
  return prefixes;
}

void EngineRequest::OpenContext(bool alternatives) {
  CloseContext();
  std::vector<std::unique_ptr<DictionaryLock>> locks;
  CoreBinding::Instance().InitContext(alternatives, corresponding_word_,
                                      UsableDictionaryPrefixes(&locks));
  context_open_ = true;
  alternatives_ = alternatives;
}

void EngineRequest::CloseContext() {
  if (!context_open_) return;
  context_open_ = false;
  CoreBinding::Instance().CloseContext();
}

void EngineRequest::RecoverFromPieceFailure(bool& stop) {
  // The core may have been left in any state; a fresh instance starts from
  // clean globals. Its context is gone with the old instance.
  context_open_ = false;
  CoreBinding::Instance().Reload();
  try {
    OpenContext(alternatives_);
  } catch (...) {
    // Without a context no later piece can translate: the job ends.
    stop = true;
  }
}

}  // namespace maravel
