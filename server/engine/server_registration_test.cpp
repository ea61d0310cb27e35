/*
 * Checks the server program through its public functions, against a registry kept in a folder made
 * for each test. The command-line tests call the two parsers directly, while the registration
 * tests run WinMain on the test's own thread and then read back the keys it wrote or removed. The
 * serving test needs a second thread, because WinMain blocks in its message loop: ServerThread
 * runs it there and passes its progress back through events. That test has to register first, wait
 * until the class object exists, create the engine, and release it before it joins the server.
 */
#include "server/engine/server_registration.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_module.h"
#include "platform/message_queue.h"
#include "platform/registry.h"
#include "platform/sync.h"
#include "server/engine/testdata/test_host.h"
#include "server/engine/translation_engine.h"
#include "server/support/settings/registry.h"
#include "server/support/system/program_name.h"
#include "server/support/threads/event.h"

namespace maravel {
namespace {

using platform::kHkeyClassesRoot;
using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;

// Each "-" or "/" starts a new candidate that runs to the end of the line, so delimiters inside a
// path do no harm. For "maravel /RegServer /s" the candidates are "RegServer /s" and "s"; neither
// equals a switch, so the program serves. A single trailing blank is enough to spoil the match in
// the same way.
TEST(ServerActionTest, SwitchActsOnlyWhenNothingFollowsIt) {
  const struct {
    const char* line;
    ServerAction action;
  } kCases[] = {
      {"maravel /RegServer", ServerAction::kRegister},
      {"maravel -regserver", ServerAction::kRegister},
      {"/work/build-x/bin/maravel -REGSERVER", ServerAction::kRegister},
      {"maravel /UnregServer", ServerAction::kUnregister},
      {"maravel -unregSERVER", ServerAction::kUnregister},
      {"maravel /RegServer /s", ServerAction::kServe},
      {"maravel /RegServer ", ServerAction::kServe},
      {"maravel RegServer", ServerAction::kServe},
      {"maravel -Embedding", ServerAction::kServe},
      {"maravel", ServerAction::kServe},
      {"", ServerAction::kServe},
      {"maravel /s /UnregServer", ServerAction::kUnregister},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FindServerAction(c.line), c.action);
  }
}

// A line that is not recognised here still serves, but without the time limit for the first
// client, so the parser must not accept the word without its delimiter or with text after it.
TEST(ServerActionTest, StartedByComOnlyWithTheEmbeddingSwitchAtTheEnd) {
  const struct {
    const char* line;
    bool by_com;
  } kCases[] = {
      {"maravel -Embedding", true},
      {"/work/bin/maravel /embedding", true},
      {"maravel -Embedding /s", false},
      {"maravel Embedding", false},
      {"maravel", false},
      {"maravel /RegServer", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(StartedByCom(c.line), c.by_com);
  }
}

// A string value, or nothing when the key or value is missing.
std::optional<std::string> ReadString(platform::HKEY hive, const std::string& key,
                                      const char* name) {
  // Checked before a Registry object is made, because opening one for a path may create the key,
  // and that would spoil the later checks that keys are absent.
  if (!RegistryKeyExists(hive, key)) return std::nullopt;
  std::string value;
  // An empty name reads the key's default value. A value that exists but is empty comes back as an
  // empty string, not as nothing; the NotInsertable rows depend on that difference.
  if (!Registry(hive, key).GetString(name, &value)) return std::nullopt;
  return value;
}

// Must match the path and entry name in the registration script, below HKEY_LOCAL_MACHINE.
constexpr char kEngineEntry[] =
    "Software\\Kembrit\\Hollinway Server\\Translation Engines\\"
    "Ostrel En to Ru Translation Engine 2.0";
// The engine's class key below HKEY_CLASSES_ROOT, with the same identifier as
// kTranslationEngineClsid.
constexpr char kClassKey[] = "CLSID\\{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}";

// A registry of the test's own, empty at the start.
class ServerRegistrationTest : public test_host::CoreFolderTest {
 protected:
  void SetUp() override {
    // Runs first, since folder_ is used below to place the registry.
    CoreFolderTest::SetUp();
    const char* saved = ::getenv("VESK_REGISTRY_DIR");
    // Copied into a string at once, because the pointer from getenv may not outlive the setenv
    // call that follows.
    saved_registry_ = saved == nullptr ? "" : saved;
    registry_ = folder_ / "registry";
    std::filesystem::create_directories(registry_);
    ::setenv("VESK_REGISTRY_DIR", registry_.c_str(), 1);
  }
  void TearDown() override {
    // Cleared here rather than in the test that sets it, so that a failed assertion there cannot
    // leave later tests unable to write.
    platform::SetRegistryLimitedUser(false);
    ::setenv("VESK_REGISTRY_DIR", saved_registry_.c_str(), 1);
    CoreFolderTest::TearDown();
  }

  std::filesystem::path registry_;
  std::string saved_registry_;
};

TEST_F(ServerRegistrationTest, RegServerWritesEveryKeyAndUnregServerRemovesThem) {
  // Another engine of the host, which must survive both.
  Registry(kHkeyLocalMachine, "Software\\Kembrit\\Hollinway Server\\Translation Engines\\Other")
      .SetText("ProgID", "Other.Engine.1");

  ASSERT_EQ(WinMain("maravel /RegServer"), 0);

  const std::string folder = GetProgramFolderShortPath();
  // Used twice: after registering, every value is compared; after unregistering, every key must be
  // gone. A row may therefore name only keys that unregistration removes, never a shared parent
  // such as "Translation Engines".
  const struct {
    platform::HKEY hive;
    std::string key;
    const char* name;
    std::string value;
  } kValues[] = {
      {kHkeyClassesRoot, "AppID\\{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}", "",
       "KBVESK32EnRuTranslationEngine"},
      {kHkeyClassesRoot, "AppID\\maravel.exe", "AppID", "{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}"},
      {kHkeyLocalMachine, kEngineEntry, "ProgID",
       "KBVESK32EnRuTranslationEngine.TranslationEngine.1"},
      {kHkeyLocalMachine, kEngineEntry, "SourceLanguage", "en"},
      {kHkeyLocalMachine, kEngineEntry, "TranslationLanguage", "ru"},
      {kHkeyLocalMachine, kEngineEntry, "Version", "2.0.0.0"},
      {kHkeyClassesRoot, "KBVESK32EnRuTranslationEngine.TranslationEngine.1", "", "maravel Class"},
      {kHkeyClassesRoot, "KBVESK32EnRuTranslationEngine.TranslationEngine.1\\CLSID", "",
       "{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}"},
      {kHkeyClassesRoot, "KBVESK32EnRuTranslationEngine.TranslationEngine", "", "maravel Class"},
      {kHkeyClassesRoot, "KBVESK32EnRuTranslationEngine.TranslationEngine\\CLSID", "",
       "{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}"},
      {kHkeyClassesRoot, kClassKey, "", "maravel Class"},
      {kHkeyClassesRoot, kClassKey, "AppID", "{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}"},
      {kHkeyClassesRoot, std::string(kClassKey) + "\\ProgID", "",
       "KBVESK32EnRuTranslationEngine.TranslationEngine.1"},
      {kHkeyClassesRoot, std::string(kClassKey) + "\\VersionIndependentProgID", "",
       "KBVESK32EnRuTranslationEngine.TranslationEngine"},
      {kHkeyClassesRoot, std::string(kClassKey) + "\\LocalServer32", "",
       "\"" + GetModulePath() + "\""},
      {kHkeyClassesRoot, "TypeLib\\{3A7C2E51-90B4-4D6E-8F21-6C5D4B3A2918}\\3.0", "",
       "maravel Type Library"},
      {kHkeyClassesRoot, "TypeLib\\{3A7C2E51-90B4-4D6E-8F21-6C5D4B3A2918}\\3.0\\0\\win32", "",
       GetModulePath()},
      {kHkeyClassesRoot, "Interface\\{C2D84F16-7A3E-4B59-9E0D-4F6A2B8C1D73}", "",
       "IKBSTranslationEngine"},
      {kHkeyClassesRoot, "CLSID\\{4C8E1B27-A3D9-4F56-8E72-5B1F9A3C6D08}", "",
       "Vesk Internal Engine"},
      {kHkeyClassesRoot, "CLSID\\{4C8E1B27-A3D9-4F56-8E72-5B1F9A3C6D08}\\LocalServer", "",
       "\"" + folder + "VESKTE.EXE\""},
      {kHkeyClassesRoot, "CLSID\\{4C8E1B27-A3D9-4F56-8E72-5B1F9A3C6D08}\\NotInsertable", "", ""},
      {kHkeyClassesRoot, "CLSID\\{9D3B6F58-1C4E-4A72-B8E5-0F2A7D9C4E61}", "", "Vesk Dictionary"},
      {kHkeyClassesRoot, "CLSID\\{9D3B6F58-1C4E-4A72-B8E5-0F2A7D9C4E61}\\LocalServer", "",
       "\"" + folder + "HARNOCK.EXE\""},
      {kHkeyClassesRoot, "CLSID\\{9D3B6F58-1C4E-4A72-B8E5-0F2A7D9C4E61}\\NotInsertable", "", ""},
  };
  for (const auto& v : kValues) {
    SCOPED_TRACE(v.key + " " + v.name);
    EXPECT_EQ(ReadString(v.hive, v.key, v.name), v.value);
  }
  // RegisterHelperServers joins folder and program name without a separator, so the backslash has
  // to be part of the folder.
  EXPECT_EQ(folder.back(), '\\');
  // The fallback of 0 differs from the expected 8, so a missing value fails too.
  EXPECT_EQ(Registry(kHkeyLocalMachine, "Software\\Kembrit\\Configuration\\maravel")
                .ReadDword("Maximum Dictionaries", 0),
            8u);
  // These keys come from the engine's category map and not from a script, so they are checked
  // apart from the table.
  for (const char* category :
       {"{7DD95802-9882-11CF-9FA9-00AA006C42C4}", "{7DD95801-9882-11CF-9FA9-00AA006C42C4}"}) {
    EXPECT_TRUE(RegistryKeyExists(
        kHkeyClassesRoot, std::string(kClassKey) + "\\Implemented Categories\\" + category));
  }
  // A host finds the class by the ProgID of its entry.
  platform::CLSID clsid{};
  EXPECT_EQ(platform::CLSIDFromProgID(kTranslationEngineProgId, &clsid), platform::kSOk);
  EXPECT_EQ(clsid, kTranslationEngineClsid);

  ASSERT_EQ(WinMain("maravel -UnregServer"), 0);

  for (const auto& v : kValues) {
    SCOPED_TRACE(v.key);
    EXPECT_FALSE(RegistryKeyExists(v.hive, v.key));
  }
  EXPECT_FALSE(RegistryKeyExists(kHkeyLocalMachine, "Software\\Kembrit\\Configuration\\maravel"));
  EXPECT_FALSE(
      RegistryKeyExists(kHkeyClassesRoot, "TypeLib\\{3A7C2E51-90B4-4D6E-8F21-6C5D4B3A2918}"));
  // The scripts mark these keys NoRemove. Configuration stays even though its maravel subkey has
  // just been deleted.
  for (const char* kept :
       {"Software\\Kembrit\\Hollinway Server\\Translation Engines",
        "Software\\Kembrit\\Hollinway Server", "Software\\Kembrit\\Configuration"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(RegistryKeyExists(kHkeyLocalMachine, kept));
  }
  EXPECT_EQ(ReadString(kHkeyLocalMachine,
                       "Software\\Kembrit\\Hollinway Server\\Translation Engines\\Other", "ProgID"),
            "Other.Engine.1");
  for (const char* kept : {"CLSID", "AppID", "TypeLib", "Interface"}) {
    EXPECT_TRUE(RegistryKeyExists(kHkeyClassesRoot, kept));
  }
}

TEST_F(ServerRegistrationTest, RegisteringTwiceKeepsOneCopyOfEachKey) {
  ASSERT_EQ(WinMain("maravel /RegServer"), 0);
  // Stands for something left under the class key by an earlier registration. ForceRemove in the
  // script deletes the whole key before writing it, so this subkey must not survive the second
  // run.
  Registry(kHkeyClassesRoot, std::string(kClassKey) + "\\Stale").SetText("", "left over");
  ASSERT_EQ(WinMain("maravel /RegServer"), 0);
  // The class key is written afresh.
  EXPECT_FALSE(RegistryKeyExists(kHkeyClassesRoot, std::string(kClassKey) + "\\Stale"));
  EXPECT_EQ(ReadString(kHkeyClassesRoot, kClassKey, ""), "maravel Class");
}

TEST_F(ServerRegistrationTest, LimitedUserGetsAFailureNotACrash) {
  platform::SetRegistryLimitedUser(true);
  const int registered = WinMain("maravel /RegServer");
  EXPECT_NE(registered, 0);
  // A failure HRESULT has its top bit set, which makes it negative as an int. This holds whether a
  // script reports the error or a helper key throws and RegisterServer turns the exception into
  // kEFail.
  EXPECT_LT(registered, 0);  // a failure HRESULT
  EXPECT_FALSE(RegistryKeyExists(kHkeyClassesRoot, kClassKey));
  EXPECT_FALSE(RegistryKeyExists(kHkeyLocalMachine, kEngineEntry));
}

// Runs the server's main function on a thread of its own, as the program's
// main thread, and tells when it serves and when it has ended.
class ServerThread {
 public:
  explicit ServerThread(std::string command_line)
      : thread_([this, line = std::move(command_line)] {
          result_ = WinMain(line, [this] {
            // Stored before the event is set, so whoever has seen the server serving can rely on
            // the id.
            main_thread_id_ = platform::GetComModule().MainThreadId();
            platform::SetEvent(serving_.Handle());
          });
          // Set after result_ is written, so Join reads the final result.
          platform::SetEvent(ended_.Handle());
        }) {}
  ~ServerThread() {
    // Destroying a joinable std::thread ends the process, so a test that leaves early through an
    // ASSERT still has to wait here.
    if (thread_.joinable()) thread_.join();
  }

  // Waits for the class object to be registered.
  bool WaitServing() {
    return platform::WaitForSingleObject(serving_.Handle(), 10000) == platform::kWaitObject0;
  }
  bool Served() {
    return platform::WaitForSingleObject(serving_.Handle(), 0) == platform::kWaitObject0;
  }
  bool Ended() {
    return platform::WaitForSingleObject(ended_.Handle(), 0) == platform::kWaitObject0;
  }
  // Waits for the main function to return and gives its result. Should the
  // message loop not end by itself, it is told to, so a failing test ends.
  int Join() {
    if (platform::WaitForSingleObject(ended_.Handle(), 10000) != platform::kWaitObject0) {
      ADD_FAILURE() << "the server's message loop did not end";
      platform::PostThreadMessage(main_thread_id_, platform::kWmQuit, 0, 0);
    }
    thread_.join();
    return result_;
  }

 private:
  Event serving_;
  Event ended_;
  // Starts at -1 so that a result never written cannot pass for success.
  std::atomic<int> result_{-1};
  std::atomic<platform::DWORD> main_thread_id_{0};
  // Declared last because members are built in this order: the thread starts running at once and
  // uses the events and atomics above.
  std::thread thread_;
};

TEST_F(ServerRegistrationTest, HostCreatesTranslatesReleasesAndTheServerEnds) {
  LoadFakeCore();  // writes its input back
  ASSERT_EQ(RegisterServer(), platform::kSOk);
  // The server ends when the last lock is given back, so a lock left by an earlier test would keep
  // it running.
  ASSERT_EQ(platform::GetComModule().LockCount(), 0);

  ServerThread server("maravel -Embedding");
  // Without this wait the host could ask for the class before it is registered.
  ASSERT_TRUE(server.WaitServing());

  // The host finds the engine by the ProgID of its registry entry.
  std::string progid;
  ASSERT_TRUE(Registry(kHkeyLocalMachine, kEngineEntry).GetString("ProgID", &progid));
  // Widening character by character is enough because the ProgID is plain ASCII.
  const std::u16string wide_progid(progid.begin(), progid.end());
  platform::CLSID clsid{};
  ASSERT_EQ(platform::CLSIDFromProgID(wide_progid.c_str(), &clsid), platform::kSOk);
  IKBSTranslationEngine* engine = nullptr;
  ASSERT_EQ(
      platform::CoCreateInstance(clsid, nullptr, platform::kClsCtxLocalServer,
                                 IKBSTranslationEngine::kIid, reinterpret_cast<void**>(&engine)),
      platform::kSOk);
  EXPECT_EQ(platform::GetComModule().LockCount(), 2);

  BSTR options = platform::SysAllocString(u"");
  BSTR source = platform::SysAllocString(u"Dogs & cats.");
  BSTR translation = nullptr;
  EXPECT_EQ(engine->TranslateText(options, source, &translation), platform::kSOk);
  // The fake core returns its input, so the escaped ampersand, the Translation element and the
  // line break are the engine's own work.
  EXPECT_EQ(platform::BstrView(translation), u"<Translation>Dogs &amp; cats.</Translation>\n");
  platform::SysFreeString(translation);
  platform::SysFreeString(source);
  platform::SysFreeString(options);
  // The engine is still held, so its lock must keep the message loop going.
  EXPECT_FALSE(server.Ended());

  // Gives back the last reference, which lets the loop end and WinMain revoke the class object.
  engine->Release();
  EXPECT_EQ(server.Join(), 0);
  EXPECT_EQ(platform::GetComModule().LockCount(), 0);
  // The class object is gone with the server. (Asked through COM, the host
  // would now start the registered program again.)
  platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  void* again = nullptr;
  EXPECT_EQ(platform::CreateRegisteredInstance(kTranslationEngineClsid,
                                               IKBSTranslationEngine::kIid, &again),
            platform::kRegDbEClassNotReg);
  platform::CoUninitialize();
}

TEST_F(ServerRegistrationTest, RegistrationSwitchesDoNotServe) {
  for (const char* line : {"maravel /RegServer", "maravel /UnregServer"}) {
    SCOPED_TRACE(line);
    ServerThread server(line);
    EXPECT_EQ(server.Join(), 0);
    // Asked only after Join, when on_serving can no longer run.
    EXPECT_FALSE(server.Served());
  }
}

}  // namespace
}  // namespace maravel
