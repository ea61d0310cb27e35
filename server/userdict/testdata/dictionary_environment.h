// The surroundings of a user-dictionary test: a fresh registry, a drive C:
// on a temporary folder holding the data folder C:\Eng (with the shipped
// inflection tables, "DIC\" and "User Dictionaries\"), the test's thread in
// the multithreaded apartment, and the dictionary server registered in
// this process and reset. Everything goes when the object goes.
#ifndef SERVER_USERDICT_TESTDATA_DICTIONARY_ENVIRONMENT_H_
#define SERVER_USERDICT_TESTDATA_DICTIONARY_ENVIRONMENT_H_

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com_apartment.h"
#include "platform/testing/temp_folder.h"
#include "server/support/messages/ui_language.h"
#include "server/support/system/data_folder.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/entry_record.h"
#include "tools/dictionary_server/dictionary_server.h"

namespace maravel {

class DictionaryEnvironment {
 public:
  DictionaryEnvironment() {
    if (!folder_.ok()) throw std::runtime_error("no temporary folder for the environment");
    std::filesystem::create_directories(root_ / "registry");
    std::filesystem::create_directories(root_ / "drive" / "Eng" / "DIC");
    std::filesystem::create_directories(root_ / "drive" / "Eng" / "User Dictionaries");
    std::filesystem::create_directories(root_ / "drive" / "Eng" / "Technical Dictionaries");
    // The process keeps the inflection tables it loaded first; every
    // environment offers the same shipped ones.
    std::filesystem::copy(std::filesystem::path(VESK_BIN_DIR) / "Tables",
                          root_ / "drive" / "Eng" / "Tables");
    setenv("VESK_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    setenv("VESK_DRIVE_C", (root_ / "drive").c_str(), 1);
    SetDataFolderForTesting("C:\\Eng");
    saved_language_ = UiLanguage.load();
    UiLanguage.store(kUiEnglish);
    platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
    DictionaryServer::State().Reset();
    registration_ = std::make_unique<DictionaryServerRegistration>();
  }

  ~DictionaryEnvironment() {
    registration_.reset();
    DictionaryServer::State().Reset();
    platform::CoUninitialize();
    UiLanguage.store(saved_language_);
    unsetenv("VESK_REGISTRY_DIR");
    unsetenv("VESK_DRIVE_C");
  }

  DictionaryEnvironment(const DictionaryEnvironment&) = delete;
  DictionaryEnvironment& operator=(const DictionaryEnvironment&) = delete;

  // The host folder of the data folder C:\Eng.
  std::filesystem::path data_folder() const { return root_ / "drive" / "Eng"; }

  // Stops the dictionary server from answering creations of "Vesk Dictionary".
  void UnregisterServer() { registration_.reset(); }

 private:
  // Removed with all it holds when the environment goes.
  platform::testing::TempFolder folder_{"userdict_env_"};
  std::filesystem::path root_{folder_.path()};
  int32_t saved_language_ = 0;
  std::unique_ptr<DictionaryServerRegistration> registration_;
};

// An entry text as the host writes one: one element per field, in the
// order given.
inline std::u16string EntryText(
    std::initializer_list<std::pair<EntryField, std::u16string>> fields) {
  std::u16string text;
  for (const auto& [field, value] : fields) {
    text += MakeXmlElement(std::u16string(EntryFieldKey(field)), value);
  }
  return text;
}

// The entries as the dictionary server's files hold them: each entry text
// read into a record and encoded, in the order given.
inline std::vector<DictionaryServerEntry> EncodedEntries(const std::vector<std::u16string>& texts) {
  std::vector<DictionaryServerEntry> entries;
  for (const std::u16string& text : texts) {
    EntryRecord record;
    record.FromEntryText(text);
    DictionaryServerEntry entry;
    record.Encode(entry.source, entry.translation);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace maravel

#endif  // SERVER_USERDICT_TESTDATA_DICTIONARY_ENVIRONMENT_H_
