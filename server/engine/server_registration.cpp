#include "server/engine/server_registration.h"

#include <cstdio>
#include <string>

#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_module.h"
#include "platform/com_registrar.h"
#include "platform/registry.h"
#include "server/engine/engine_interface_tables.h"
#include "server/engine/translation_engine.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/files/path_pieces.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/settings/registry.h"
#include "server/support/system/program_name.h"
#include "server/support/text/ascii_case.h"

namespace maravel {

namespace {

// Diagnostics go to the console in UTF-8.
constexpr int32_t kConsoleCodePage = 65001;

// The registry keys of the engine class, the host's entry and the engine's
// configuration. "%Module%" is the program file's path in double quotes.
constexpr char kRegistrationScript[] = R"(HKCR
{
  NoRemove AppID
  {
    '{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}' = s 'KBVESK32EnRuTranslationEngine'
    'maravel.exe'
    {
      val AppID = s '{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}'
    }
  }
  KBVESK32EnRuTranslationEngine.TranslationEngine.1 = s 'maravel Class'
  {
    CLSID = s '{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}'
  }
  KBVESK32EnRuTranslationEngine.TranslationEngine = s 'maravel Class'
  {
    CLSID = s '{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}'
  }
  NoRemove CLSID
  {
    ForceRemove '{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}' = s 'maravel Class'
    {
      ProgID = s 'KBVESK32EnRuTranslationEngine.TranslationEngine.1'
      VersionIndependentProgID = s 'KBVESK32EnRuTranslationEngine.TranslationEngine'
      val AppID = s '{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}'
      LocalServer32 = s '%Module%'
    }
  }
}
HKLM
{
  NoRemove Software
  {
    NoRemove Kembrit
    {
      NoRemove 'Hollinway Server'
      {
        NoRemove 'Translation Engines'
        {
          ForceRemove 'Ostrel En to Ru Translation Engine 2.0'
          {
            val ProgID = s 'KBVESK32EnRuTranslationEngine.TranslationEngine.1'
            val SourceLanguage = s 'en'
            val TranslationLanguage = s 'ru'
            val Version = s '2.0.0.0'
          }
        }
      }
      NoRemove Configuration
      {
        ForceRemove maravel
        {
          val 'Maximum Dictionaries' = d 8
        }
      }
    }
  }
}
)";

// The type library `VESKEngineLib` 3.0 and its dual interface. "%ModulePath%"
// is the program file's path, "%ModuleFolder%" its folder.
constexpr char kTypeLibraryScript[] = R"(HKCR
{
  NoRemove TypeLib
  {
    ForceRemove '{3A7C2E51-90B4-4D6E-8F21-6C5D4B3A2918}'
    {
      '3.0' = s 'maravel Type Library'
      {
        '0'
        {
          win32 = s '%ModulePath%'
        }
        FLAGS = s '0'
        HELPDIR = s '%ModuleFolder%'
      }
    }
  }
  NoRemove Interface
  {
    ForceRemove '{C2D84F16-7A3E-4B59-9E0D-4F6A2B8C1D73}' = s 'IKBSTranslationEngine'
    {
      ProxyStubClsid32 = s '{00020424-0000-0000-C000-000000000046}'
      TypeLib = s '{3A7C2E51-90B4-4D6E-8F21-6C5D4B3A2918}'
      {
        val Version = s '3.0'
      }
    }
  }
}
)";

constexpr char kClsidKey[] = "CLSID";
constexpr char kImplementedCategoriesKey[] = "Implemented Categories";

struct HelperServer {
  const char* clsid;
  const char* name;
  const char* program;
};
constexpr HelperServer kHelperServers[] = {
    {kInternalEngineClsidText, "Vesk Internal Engine", "VESKTE.EXE"},
    {kDictionaryServerClsidText, "Vesk Dictionary", "HARNOCK.EXE"},
};

// A registrar that knows the program file's names.
platform::Registrar ModuleRegistrar() {
  const std::string path = GetModulePath();
  const size_t slash = path.rfind('\\');
  platform::Registrar registrar;
  registrar.AddReplacement("Module", "\"" + path + "\"");
  registrar.AddReplacement("ModulePath", path);
  registrar.AddReplacement("ModuleFolder",
                           slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
  return registrar;
}

// Reports why a registration step failed; the server has no window to show
// it in.
void ReportFailure(const char* step, const std::string& reason) {
  std::fprintf(stderr, "maravel: %s failed: %s\n", step, reason.c_str());
}

// The key path of the class's categories below HKEY_CLASSES_ROOT.
std::string CategoriesKeyPath() {
  return std::string(kClsidKey) + "\\" + platform::GuidToText(kTranslationEngineClsid) + "\\" +
         kImplementedCategoriesKey;
}

// The module's own registration: the type library, then the categories of
// the class.
HRESULT RegisterModule(platform::Registrar& registrar) {
  HRESULT result = registrar.RegisterScript(kTypeLibraryScript);
  if (platform::Failed(result)) {
    ReportFailure("registering the type library", registrar.error_text());
    return result;
  }
  for (const platform::GUID& category : TranslationEngine::GetCategoryMap()) {
    const std::string path = CategoriesKeyPath() + "\\" + platform::GuidToText(category);
    if (!CreateRegistryKeyPath(platform::kHkeyClassesRoot, path)) {
      ReportFailure("registering the categories", path);
      return platform::HResultFromError(platform::kErrorAccessDenied);
    }
  }
  return platform::kSOk;
}

HRESULT UnregisterModule(platform::Registrar& registrar) {
  // The categories went with the class key, which the script removes.
  const HRESULT result = registrar.UnregisterScript(kTypeLibraryScript);
  if (platform::Failed(result)) {
    ReportFailure("unregistering the type library", registrar.error_text());
  }
  return result;
}

// What a failure in flight means as a program result. Call only inside a
// catch.
HRESULT ReportCurrentFailure(const char* step) {
  try {
    throw;
  } catch (const KembritException& e) {
    // The console reads UTF-8; the message is widened with its own
    // language's code page first, so Chinese reads correctly too.
    ReportFailure(step, WideToNarrow(e.WideWhat(), kConsoleCodePage));
  } catch (...) {
    ReportFailure(step, "unexpected failure");
  }
  return platform::kEFail;
}

// Writes the default value of a key below HKEY_CLASSES_ROOT, creating the
// key. Throws RegistryKeyMissing when the key cannot be had and
// SystemErrorException when the value cannot be written.
void SetDefaultValue(const std::string& key, const std::string& value) {
  Registry store(platform::kHkeyClassesRoot, key);
  const platform::LONG error = store.SetText("", value.c_str());
  if (error != 0) throw SystemErrorException("RegSetValueEx", static_cast<platform::DWORD>(error));
}

// Serves the engine class until the module's last lock is given back, or,
// for a program COM started, until no client came in time.
void Serve(bool started_by_com, const std::function<void()>& on_serving) {
  // Hosts in other processes reach the engine through these tables.
  RegisterEngineInterfaceTables();
  platform::IClassFactory* factory = new platform::ClassFactory<TranslationEngine>();
  factory->AddRef();
  platform::DWORD cookie = 0;
  // When the class cannot be registered the loop still runs: the program
  // then waits until it is ended from outside.
  const HRESULT registered = platform::CoRegisterClassObject(kTranslationEngineClsid, factory,
                                                             platform::kClsCtxLocalServer,
                                                             platform::kRegClsMultipleUse, &cookie);
  factory->Release();
  if (started_by_com) {
    platform::GetComModule().QuitUnlessLockedWithin(platform::FirstClientTimeout());
  }
  if (on_serving) on_serving();
  platform::RunMessageLoop();
  if (platform::Succeeded(registered)) platform::CoRevokeClassObject(cookie);
}

}  // namespace

ServerAction FindServerAction(std::string_view command_line) {
  const std::string line(command_line);
  const char* at = line.c_str();
  // Each pass moves past one delimiter, so this ends.
  while ((at = FindNextSwitch(at, "-/")) != nullptr) {
    if (EqualsNoCase(at, "UnregServer")) return ServerAction::kUnregister;
    if (EqualsNoCase(at, "RegServer")) return ServerAction::kRegister;
  }
  return ServerAction::kServe;
}

bool StartedByCom(std::string_view command_line) {
  const std::string line(command_line);
  const char* at = line.c_str();
  while ((at = FindNextSwitch(at, "-/")) != nullptr) {
    if (EqualsNoCase(at, "Embedding")) return true;
  }
  return false;
}

std::string GetProgramFolderShortPath() {
  std::string folder = GetModulePath();
  const size_t slash = folder.rfind('\\');
  folder.erase(slash == std::string::npos ? 0 : slash + 1);
  return GetShortPath(folder);
}

void RegisterHelperServers() {
  const std::string folder = GetProgramFolderShortPath();
  for (const HelperServer& server : kHelperServers) {
    const std::string key = std::string(kClsidKey) + "\\" + server.clsid;
    SetDefaultValue(key, server.name);
    // Quoted, so that a blank in the folder does not end the program name.
    SetDefaultValue(key + "\\LocalServer", "\"" + folder + server.program + "\"");
    SetDefaultValue(key + "\\NotInsertable", "");
  }
}

void UnregisterHelperServers() {
  for (const HelperServer& server : kHelperServers) {
    Registry(platform::kHkeyClassesRoot, kClsidKey).DeleteKey(server.clsid);
  }
}

HRESULT RegisterServer() {
  try {
    // The server's keys and values are written to the store at once.
    platform::RegistryBatch batch;
    platform::Registrar registrar = ModuleRegistrar();
    const HRESULT script = registrar.RegisterScript(kRegistrationScript);
    if (platform::Failed(script)) ReportFailure("registering the server", registrar.error_text());
    HRESULT result = RegisterModule(registrar);
    RegisterHelperServers();
    const platform::LONG written = batch.End();
    if (written != static_cast<platform::LONG>(platform::kErrorSuccess)) {
      ReportFailure("registering the server",
                    "writing the registry failed with error " + std::to_string(written));
      if (platform::Succeeded(result)) {
        result = platform::HResultFromError(static_cast<platform::DWORD>(written));
      }
    }
    // A failed script is a failed registration, even when the module's
    // own keys could be written.
    if (platform::Succeeded(result) && platform::Failed(script)) result = script;
    return result;
  } catch (...) {
    return ReportCurrentFailure("registering the auxiliary classes");
  }
}

HRESULT UnregisterServer() {
  try {
    platform::Registrar registrar = ModuleRegistrar();
    const HRESULT script = registrar.UnregisterScript(kRegistrationScript);
    if (platform::Failed(script)) {
      ReportFailure("unregistering the server", registrar.error_text());
    }
    UnregisterHelperServers();
    HRESULT result = UnregisterModule(registrar);
    if (platform::Succeeded(result) && platform::Failed(script)) result = script;
    return result;
  } catch (...) {
    return ReportCurrentFailure("unregistering the auxiliary classes");
  }
}

int WinMain(std::string_view command_line, const std::function<void()>& on_serving) {
  platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  platform::ComModule& module = platform::GetComModule();
  module.Init();

  int result = 0;
  switch (FindServerAction(command_line)) {
    case ServerAction::kUnregister:
      result = UnregisterServer();
      break;
    case ServerAction::kRegister:
      result = RegisterServer();
      break;
    case ServerAction::kServe:
      Serve(StartedByCom(command_line), on_serving);
      result = 0;
      break;
  }

  module.Term();
  platform::CoUninitialize();
  return result;
}

}  // namespace maravel
