#include "server/engine/engine_request.h"

#include "server/engine/core_binding.h"
#include "server/engine/host_file_name.h"
#include "server/support/data_folder.h"
#include "server/support/file_system.h"
#include "server/support/kembrit_exception.h"
#include "server/support/text_conversion.h"
#include "server/support/ui_language.h"

namespace maravel {

namespace {

constexpr char kGeneralDictionary[] = "\\DIC\\gen_";
constexpr char kEnglishRussianDictionaryFile[] = "_er.dic";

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
  dictionary_errors_told_ = false;
  user_dictionaries_ = CollectNames(options_, kUserDictionaryOptionPrefix, &dictionary_errors_);
  technical_dictionaries_ =
      CollectNames(options_, kTechnicalDictionaryOptionPrefix, &dictionary_errors_);
}

std::vector<std::string> EngineRequest::DictionaryPrefixes() const {
  const std::string data_folder = GetDataFolder();
  std::vector<std::string> prefixes;
  auto add_existing = [&](const std::vector<std::string>& names, const std::string& folder) {
    for (const std::string& name : names) {
      std::string prefix = folder + name;
      if (FileExists(prefix + kEnglishRussianDictionaryFile)) prefixes.push_back(prefix + "_");
    }
  };
  // User dictionaries are the user's own data, beside the program or in
  // the user's data folder.
  add_existing(user_dictionaries_, GetUserDataFolder() + kUserDictionaryFolder);
  add_existing(technical_dictionaries_, data_folder + kTechnicalDictionaryFolder);
  prefixes.push_back(data_folder + kGeneralDictionary);
  return prefixes;
}

void EngineRequest::OpenContext(bool alternatives) {
  CloseContext();
  CoreBinding::Instance().InitContext(alternatives, corresponding_word_, DictionaryPrefixes());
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
