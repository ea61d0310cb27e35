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
// was added. Status 0 on success, 1 when the engine refused, 2 for a wrong
// command line.
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/bstr.h"
#include "platform/com_apartment.h"
#include "platform/com_object.h"
#include "server/engine/host_interfaces.h"
#include "server/engine/translation_engine.h"
#include "server/support/text_conversion.h"
#include "server/support/xml_toolkit.h"
#include "server/userdict/dictionary_info_list.h"
#include "server/userdict/search_params.h"
#include "tools/translate/engine_host.h"

namespace {

using platform::BSTR;
using platform::HRESULT;
using translate_tool::EngineOption;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;
// How long a search may take before the program gives up on it.
constexpr std::chrono::seconds kSearchWait{120};

constexpr char kUsage[] =
    "usage: userdict [--option NAME=VALUE]... COMMAND\n"
    "  list                                   the dictionaries and their entry counts\n"
    "  create NAME                            makes the user dictionary NAME\n"
    "  delete NAME                            removes it\n"
    "  search NAME [TEXT]                     its entries whose source starts with TEXT\n"
    "  add NAME SOURCE TRANSLATION [FIELD=VALUE]...     adds an entry\n"
    "  remove NAME SOURCE TRANSLATION [FIELD=VALUE]...  removes an entry\n";

std::u16string Wide(const std::string& text) { return maravel::NarrowToWide(text, 65001); }
std::string Utf8(const std::u16string& text) { return maravel::WideToNarrow(text, 65001); }

using Text = platform::ScopedBstr;


// Prints each entry of a search as it arrives; called on COM's threads.
class PrintingCallback : public platform::ComObjectRoot<maravel::IDictionaryBrowseCallback> {
 public:
  std::atomic<int> done{-1};

  HRESULT WriteEntry(BSTR entry) override {
    const std::u16string fields =
        maravel::XmlUnescape(maravel::GetXmlElement(std::u16string(platform::BstrView(entry)), u"F"),
                             nullptr);
    std::cout << Utf8(maravel::GetXmlElement(fields, u"Source")) << '\t'
              << Utf8(maravel::GetXmlElement(fields, u"Translation")) << '\n';
    return platform::kSOk;
  }
  HRESULT Done(platform::BYTE success) override {
    std::cout.flush();
    done = success;
    return platform::kSOk;
  }
};

int Refused(const std::string& what, HRESULT result) {
  std::cerr << "userdict: " << what << " failed (hresult " << std::hex
            << static_cast<uint32_t>(result) << std::dec << ")\n";
  return kFailure;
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

int List(maravel::IKBSDictionaryBrowsing* browsing, const std::vector<EngineOption>& options) {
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
  if (platform::Failed(result)) return Refused("listing", result);
  maravel::DictionaryInfoList list;
  list.ReadXml(platform::TakeBstr(info));
  for (const auto& [name, size] : list.entries()) {
    std::cout << Utf8(name) << '\t' << Utf8(size) << '\n';
  }
  return 0;
}

int Search(maravel::IKBSDictionaryBrowsing* browsing, const std::u16string& options,
           const std::vector<std::string>& words) {
  maravel::SearchParams params;
  params.search_where = u"S";
  params.search_type = u"Start";
  params.pos = u"*";
  params.text = words.size() > 2 ? Wide(words[2]) : std::u16string();
  params.dictionaries = {Wide(words[1])};
  auto* callback = new PrintingCallback();
  callback->AddRef();
  const HRESULT result = browsing->SearchDictionary(Text(options), Text(params.WriteXml()), callback);
  const auto deadline = std::chrono::steady_clock::now() + kSearchWait;
  while (platform::Succeeded(result) && callback->done.load() < 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int done = callback->done.load();
  callback->Release();
  if (platform::Failed(result)) return Refused("the search", result);
  if (done != 1) {
    std::cerr << "userdict: the search did not end well\n";
    return kFailure;
  }
  return 0;
}

int Run(maravel::IKBSDictionaryBrowsing* browsing, const std::vector<EngineOption>& engine_options,
        const std::vector<std::string>& words) {
  const std::u16string options = translate_tool::EngineOptionsText(engine_options);
  const std::string& command = words[0];
  if (command == "list") return List(browsing, engine_options);
  if (command == "search") return Search(browsing, options, words);
  if (command == "create" || command == "delete") {
    const HRESULT result = command == "create"
                               ? browsing->CreateDictionary(Text(options), Text(Wide(words[1])))
                               : browsing->DeleteDictionary(Text(options), Text(Wide(words[1])));
    return platform::Failed(result) ? Refused(command + " " + words[1], result) : 0;
  }
  std::u16string entry = EntryText(words);
  const bool adding = command == "add";
  BSTR answer = nullptr;
  const HRESULT result = browsing->UpdateEntry(Text(options), Text(adding ? u"" : entry),
                                               Text(adding ? entry : u""), &answer);
  platform::SysFreeString(answer);
  return platform::Failed(result) ? Refused(command + " in " + words[1], result) : 0;
}

// True when `words` are a command with the words it takes: each command its
// count of them, and the further fields of an entry each FIELD=VALUE.
bool WordsFit(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  const std::string& command = words[0];
  const size_t n = words.size();
  if (command == "list") return n == 1;
  if (command == "create" || command == "delete") return n == 2;
  if (command == "search") return n == 2 || n == 3;
  if (command != "add" && command != "remove") return false;
  if (n < 4) return false;
  for (size_t i = 4; i < n; ++i) {
    EngineOption field;
    if (!translate_tool::ParseEngineOption(words[i], &field)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<EngineOption> options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--option" && i + 1 < argc) {
      EngineOption option;
      if (!translate_tool::ParseEngineOption(argv[++i], &option)) {
        std::cerr << "userdict: --option takes NAME=VALUE\n" << kUsage;
        return kUsageError;
      }
      options.push_back(option);
      continue;
    }
    if (words.empty() && argument.rfind("--", 0) == 0) {
      std::cerr << "userdict: unknown option " << argument << "\n" << kUsage;
      return kUsageError;
    }
    words.push_back(argument);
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
    status = Refused("reaching the engine server", created);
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
