#include "tools/translate/engine_host.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/bstr.h"
#include "platform/com_apartment.h"
#include "platform/class_table.h"
#include "platform/com_module.h"
#include "platform/com_remote.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "server/engine/engine_interface_tables.h"
#include "server/engine/core_binding.h"
#include "server/engine/request_options.h"
#include "server/engine/translation_engine.h"
#include "server/support/host_features.h"
#include "server/support/registry.h"
#include "server/support/text_conversion.h"
#include "server/support/unit_scan.h"
#include "server/support/xml_toolkit.h"

extern char** environ;

namespace translate_tool {

namespace {

std::u16string Utf8ToWide(const std::string& text) { return maravel::NarrowToWide(text, 65001); }

std::string WideToUtf8(const std::u16string& text) { return maravel::WideToNarrow(text, 65001); }

// Where each '<' unit of `text` stands, in order: found once for all the
// elements looked for, eight units at a time (an answer runs to several
// hundred kilobytes, and a search by byte would stop at every U+043C).
std::vector<size_t> MarkupPositions(std::u16string_view text) {
  std::vector<size_t> positions;
  for (size_t at = maravel::FindUnit(text, u'<', 0); at != std::u16string_view::npos;
       at = maravel::FindUnit(text, u'<', at + 1)) {
    positions.push_back(at);
  }
  return positions;
}

// Where `key`, which begins with '<', first stands whole in `text` at or
// after `from`; npos when nowhere. `positions` holds those of the '<' units
// of a text that `text` begins.
size_t FindMarkup(std::u16string_view text, const std::vector<size_t>& positions,
                  std::u16string_view key, size_t from) {
  for (auto at = std::lower_bound(positions.begin(), positions.end(), from);
       at != positions.end() && *at < text.size(); ++at) {
    if (text.substr(*at, key.size()) == key) return *at;
  }
  return std::u16string_view::npos;
}

// ElementsOf with each content left where it stands in `document`;
// `searched` is TextBeforeZero(document) and `positions` its
// MarkupPositions.
std::vector<std::u16string_view> ElementViewsOf(std::u16string_view document,
                                                std::u16string_view searched,
                                                const std::vector<size_t>& positions,
                                                std::u16string_view tag) {
  std::vector<std::u16string_view> found;
  if (document.size() < 2 * tag.size() + 5) return found;
  const std::u16string start_key = u"<" + std::u16string(tag) + u">";
  const std::u16string end_key = u"</" + std::u16string(tag) + u">";
  size_t position = 0;
  // Each search starts after the previous start tag, so this ends.
  while (true) {
    const size_t start = FindMarkup(searched, positions, start_key, position);
    if (start == std::u16string_view::npos || start + start_key.size() > INT_MAX) break;
    position = start + start_key.size();
    const size_t end = FindMarkup(document, positions, end_key, position);
    found.push_back(end == std::u16string_view::npos
                        ? std::u16string_view()
                        : document.substr(position, end - position));
  }
  return found;
}

}  // namespace

std::vector<std::u16string> ElementsOf(std::u16string_view document, std::u16string_view tag) {
  const std::vector<std::u16string_view> views = ElementViewsOf(
      document, maravel::TextBeforeZero(document), MarkupPositions(document), tag);
  return std::vector<std::u16string>(views.begin(), views.end());
}

namespace {

// Runs `program` with "/RegServer" and waits for it, without a shell, so
// that no character of the program's folder means anything but itself.
// Empty when it succeeded, otherwise what went wrong.
std::string RunRegistration(const std::string& program) {
  const std::string argument = "/RegServer";
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                  nullptr};
  pid_t pid = 0;
  if (const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
      spawned != 0) {
    return std::string("it cannot be started (") + std::strerror(spawned) + ")";
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("it cannot be waited for (") + std::strerror(errno) + ")";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
  if (WIFSIGNALED(status)) return "it ended by signal " + std::to_string(WTERMSIG(status));
  return "it ended with status " + std::to_string(WEXITSTATUS(status));
}

// The engine in a `maravel` process. The store is given the `maravel` beside
// this program when it names no program for the class that exists.
platform::HRESULT CreateServedEngine(maravel::IKBSTranslationEngine** engine, std::ostream& err) {
  maravel::RegisterEngineInterfaceTables();
  std::string program = platform::ProgramFileName();
  program.erase(program.find_last_of("\\/") + 1);
  program += "maravel";
  const std::string key = "CLSID\\" + platform::GuidToText(maravel::kTranslationEngineClsid) +
                          "\\LocalServer32";
  std::string registered;
  platform::HKEY handle = nullptr;
  if (platform::RegOpenKeyEx(platform::kHkeyClassesRoot, key.c_str(), platform::kKeyQueryValue,
                             &handle) == 0) {
    char text[1024] = {};
    platform::DWORD type = 0;
    platform::DWORD size = sizeof(text) - 1;
    if (platform::RegQueryValueEx(handle, "", &type, reinterpret_cast<platform::BYTE*>(text),
                                  &size) == 0) {
      registered = text;
    }
    platform::RegCloseKey(handle);
  }
  std::string host_program;
  if (registered != "\"" + program + "\"" &&
      platform::MapPath(program, &host_program) == platform::kErrorSuccess) {
    if (const std::string failure = RunRegistration(host_program); !failure.empty()) {
      err << "translate: " << host_program << " /RegServer failed: " << failure << "\n";
    }
  }
  void* object = nullptr;
  const platform::HRESULT hr =
      platform::CoCreateInstance(maravel::kTranslationEngineClsid, nullptr,
                                 platform::kClsCtxLocalServer, maravel::IKBSTranslationEngine::kIid,
                                 &object);
  *engine = static_cast<maravel::IKBSTranslationEngine*>(object);
  return hr;
}

// A host's installation says whether it offers user dictionaries; this
// host does, unless the store says otherwise.
void OfferUserDictionaries() {
  maravel::Registry host(platform::kHkeyLocalMachine, maravel::kHostKeyPath);
  bool offered = false;
  if (!host.GetBool("SupportsUserDictionaries", &offered)) {
    host.SetBool("SupportsUserDictionaries", true);
  }
}

}  // namespace

platform::HRESULT CreateEngine(EngineRoad road, maravel::IKBSTranslationEngine** engine,
                               std::ostream& err) {
  *engine = nullptr;
  try {
    OfferUserDictionaries();
  } catch (...) {
    // A store that cannot be written leaves the setting as it is.
  }
  if (road == EngineRoad::kLocalServer) return CreateServedEngine(engine, err);
  // As the server does at start-up: the core is loaded before any request.
  maravel::CoreBinding::Instance();
  *engine = new platform::ComObject<maravel::TranslationEngine>();
  (*engine)->AddRef();
  return platform::kSOk;
}

bool ParseEngineOption(const std::string& text, EngineOption* option) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  option->first = text.substr(0, equals);
  option->second = text.substr(equals + 1);
  return true;
}

std::string UnknownEngineOptionMessage(const std::string& program, const std::string& name) {
  if (maravel::IsKnownRequestOption(std::u16string(name.begin(), name.end()))) return {};
  return program + ": the engine knows no request option \"" + name + "\"\n" +
         "  (it knows SourceLanguage, TranslationLanguage, UILanguage, CorrespondingWord,\n"
         "  HandleInputEMailPrefixes, and UDs_N, TDs_N, UDFolders_N for N = 0, 1, ...)\n";
}

std::u16string EngineOptionsText(const std::vector<EngineOption>& options) {
  std::u16string text;
  for (const EngineOption& option : options) {
    text += u"<t:Option Name=\"" + Utf8ToWide(option.first) + u"\">" + Utf8ToWide(option.second) +
            u"</t:Option>";
  }
  return text;
}

// The engine's interface, kept out of the header.
struct EngineSession::Engine {
  maravel::IKBSTranslationEngine* object = nullptr;
};

EngineSession::~EngineSession() {
  if (engine_ != nullptr) {
    if (engine_->object != nullptr) engine_->object->Release();
    delete engine_;
  }
  if (initialized_) platform::CoUninitialize();
}

int EngineSession::Open(EngineRoad road, std::ostream& err) {
  platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  initialized_ = true;
  engine_ = new Engine;
  if (const platform::HRESULT created = CreateEngine(road, &engine_->object, err);
      platform::Failed(created)) {
    engine_->object = nullptr;
    err << "translate: the engine server could not be reached (hresult " << std::hex
        << static_cast<uint32_t>(created) << std::dec << ")";
    if (const std::string why = platform::LastActivationFailure(); !why.empty()) err << ": " << why;
    err << "; the registry store is \"" << platform::RegistryStoreFolder() << "\"\n";
    return 1;
  }
  return 0;
}

int EngineSession::Translate(std::u16string_view text, const std::vector<EngineOption>& options,
                             std::u16string* translation, std::ostream& err) {
  const std::u16string options_text = EngineOptionsText(options);
  platform::BSTR options_string =
      platform::SysAllocStringLen(options_text.data(), static_cast<uint32_t>(options_text.size()));
  platform::BSTR source =
      platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  platform::BSTR answer = nullptr;
  const platform::HRESULT result = engine_->object->TranslateText(options_string, source, &answer);
  platform::SysFreeString(source);
  platform::SysFreeString(options_string);
  // The answer is read where it stands and freed when this call ends.
  const platform::UniqueBstr answer_owner(answer);
  const std::u16string_view fragments = platform::BstrView(answer);
  // Start tags are looked for before the answer's first zero unit, if any.
  const std::u16string_view searched = maravel::TextBeforeZero(fragments);
  const std::vector<size_t> positions = MarkupPositions(fragments);
  translation->clear();
  if (platform::Failed(result)) {
    err << "translate: the engine failed (hresult " << std::hex << static_cast<uint32_t>(result)
        << std::dec << ")";
    if (result == platform::kRpcEDisconnected) err << ": the engine server's connection was lost";
    if (result == platform::kRpcEServerBusy) err << ": the engine server is busy";
    err << "\n";
    return 1;
  }
  int status = 0;
  std::vector<std::u16string> messages;
  for (const std::u16string_view message :
       ElementViewsOf(fragments, searched, positions, u"Errors")) {
    messages.emplace_back(message);
  }
  for (const std::u16string& message : messages) {
    if (std::find(last_messages_.begin(), last_messages_.end(), message) == last_messages_.end()) {
      err << "translate: " << WideToUtf8(maravel::XmlUnescape(message, nullptr)) << "\n";
    }
    status = 1;
  }
  last_messages_ = std::move(messages);
  // The translation is no longer than the answer that holds it.
  translation->reserve(fragments.size());
  for (const std::u16string_view part :
       ElementViewsOf(fragments, searched, positions, u"Translation")) {
    maravel::AppendXmlUnescape(part, nullptr, translation);
  }
  if (fragments.empty() && !text.empty()) {
    err << "translate: the engine gave no translation (is the core or its dictionary missing?)\n";
    status = 1;
  }
  return status;
}

int TranslateThroughEngine(const std::u16string& text, const std::vector<EngineOption>& options,
                           std::u16string* translation, std::ostream& err, EngineRoad road) {
  EngineSession session;
  if (session.Open(road, err) != 0) return 1;
  return session.Translate(text, options, translation, err);
}

}  // namespace translate_tool
