/*
 * Runs the registrar against a registry kept in a temporary folder and reads the result back
 * through the registry functions. One sample script serves most tests: it is registered,
 * registered over stale content, unregistered next to keys it does not own, and refused for a
 * limited user. Other tests feed short malformed scripts and a deeply nested one, checking that
 * nothing was written.
 */
#include "platform/com_registrar.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

// Covers both NoRemove and ForceRemove keys as well as plain ones, quoted and bare names, default
// and named values, decimal and hex numbers, a replacement, and the doubled quote and percent
// sign. The tests depend on these exact paths and values.
constexpr char kScript[] = R"(HKCR
{
  NoRemove AppID
  {
    '{5B9E7A13-0000-4E81-A4F7-9C3B1E8D2F60}' = s 'Sample Server'
    'sample.exe'
    {
      val AppID = s '{5B9E7A13-0000-4E81-A4F7-9C3B1E8D2F60}'
    }
  }
  Sample.Widget.1 = s 'Sample Widget'
  {
    CLSID = s '{8E41D0B7-0000-4F93-B6E8-1D7F3C9A5B42}'
  }
  NoRemove CLSID
  {
    ForceRemove {8E41D0B7-0000-4F93-B6E8-1D7F3C9A5B42} = s 'Sample Widget'
    {
      LocalServer32 = s '%Module%'
      val AppID = s '{5B9E7A13-0000-4E81-A4F7-9C3B1E8D2F60}'
    }
  }
}
HKLM
{
  NoRemove Software
  {
    NoRemove Sample
    {
      val Installed = d 1
      ForceRemove 'Sample Engine 2.0'
      {
        val Version = s '2.0.0.0'
        val 'Maximum Dictionaries' = d 0x8
        val Quote = s 'it''s 100%%'
      }
    }
  }
}
)";

// Each test gets its own registry folder.
class RegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    registrar_.AddReplacement("Module", "\"C:\\Program Files\\Sample\\sample.exe\"");
  }
  // Lifts the limited-user setting even when a failed assertion leaves a test early, so it cannot
  // leak into the next test.
  void TearDown() override { SetRegistryLimitedUser(false); }

  static bool KeyExists(HKEY hive, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(hive, path, kKeyRead, &key) != 0) return false;
    RegCloseKey(key);
    return true;
  }
  // The text of a string value, or "<missing>".
  static std::string Text(HKEY hive, const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(hive, path, kKeyRead, &key) != 0) return "<missing>";
    // Zero-filled, so the bytes after the value read as a terminator when the string is built.
    char data[512] = {};
    DWORD size = sizeof(data);
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, name, &type,
                                        reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (result != 0 || type != kRegSz) return "<missing>";
    return std::string(data);
  }
  // The result is 64 bits wide so that -1, meaning missing or of another type, cannot be confused
  // with a stored 32-bit number.
  static int64_t Number(HKEY hive, const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(hive, path, kKeyRead, &key) != 0) return -1;
    DWORD data = 0;
    DWORD size = sizeof(data);
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, name, &type,
                                        reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    return result == 0 && type == kRegDword ? static_cast<int64_t>(data) : -1;
  }
  // Returns void because ASSERT_EQ needs that. A failure here ends only this helper, not the test
  // that called it.
  static void Create(HKEY hive, const char* path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(hive, path, kKeyAllAccess, &key, nullptr), 0);
    RegCloseKey(key);
  }

  testing::TempFolder folder_{"vesk_registrar_"};
  // Declared after the folder because it uses the folder's path. Members are destroyed in reverse
  // order, so the variable is dealt with before the folder goes.
  testing::ScopedEnvironment registry_dir_{"VESK_REGISTRY_DIR", folder_.path()};
  Registrar registrar_;
};

TEST_F(RegistrarTest, RegisterWritesEveryKeyAndValue) {
  ASSERT_EQ(registrar_.RegisterScript(kScript), kSOk) << registrar_.error_text();
  EXPECT_TRUE(registrar_.error_text().empty());
  const char* kClass = "CLSID\\{8E41D0B7-0000-4F93-B6E8-1D7F3C9A5B42}";
  EXPECT_EQ(Text(kHkeyClassesRoot, kClass, ""), "Sample Widget");
  EXPECT_EQ(Text(kHkeyClassesRoot, kClass, "AppID"),
            "{5B9E7A13-0000-4E81-A4F7-9C3B1E8D2F60}");
  EXPECT_EQ(Text(kHkeyClassesRoot,
                 "CLSID\\{8E41D0B7-0000-4F93-B6E8-1D7F3C9A5B42}\\LocalServer32", ""),
            "\"C:\\Program Files\\Sample\\sample.exe\"");
  EXPECT_EQ(Text(kHkeyClassesRoot, "Sample.Widget.1\\CLSID", ""),
            "{8E41D0B7-0000-4F93-B6E8-1D7F3C9A5B42}");
  EXPECT_EQ(Text(kHkeyClassesRoot, "AppID\\sample.exe", "AppID"),
            "{5B9E7A13-0000-4E81-A4F7-9C3B1E8D2F60}");
  const char* kEngine = "Software\\Sample\\Sample Engine 2.0";
  EXPECT_EQ(Text(kHkeyLocalMachine, kEngine, "Version"), "2.0.0.0");
  // The script writes 0x8, so this checks the hex prefix; Installed below covers decimal.
  EXPECT_EQ(Number(kHkeyLocalMachine, kEngine, "Maximum Dictionaries"), 8);
  // The script text 'it''s 100%%' loses one quote in the tokenizer and one percent sign in the
  // expansion.
  EXPECT_EQ(Text(kHkeyLocalMachine, kEngine, "Quote"), "it's 100%");
  EXPECT_EQ(Number(kHkeyLocalMachine, "Software\\Sample", "Installed"), 1);
}

TEST_F(RegistrarTest, ForceRemoveClearsStaleContentOnRegister) {
  // Plants a subkey the script does not mention, under a key it marks ForceRemove. It can
  // disappear only if the whole subtree is deleted before the key is created again.
  Create(kHkeyLocalMachine, "Software\\Sample\\Sample Engine 2.0\\Stale");
  ASSERT_EQ(registrar_.RegisterScript(kScript), kSOk);
  EXPECT_FALSE(KeyExists(kHkeyLocalMachine,
                         "Software\\Sample\\Sample Engine 2.0\\Stale"));
  // Registering twice is harmless.
  ASSERT_EQ(registrar_.RegisterScript(kScript), kSOk);
  EXPECT_EQ(Text(kHkeyLocalMachine, "Software\\Sample\\Sample Engine 2.0",
                 "Version"),
            "2.0.0.0");
}

// Checks each reason for a key to stay: its NoRemove flag, a foreign subkey beneath it, or not
// being named in the script at all.
TEST_F(RegistrarTest, UnregisterKeepsNoRemoveKeysAndForeignSubkeys) {
  ASSERT_EQ(registrar_.RegisterScript(kScript), kSOk);
  // Something else lives under the ProgID key and beside the engine.
  Create(kHkeyClassesRoot, "Sample.Widget.1\\Shell");
  Create(kHkeyLocalMachine, "Software\\Sample\\Other Engine");

  ASSERT_EQ(registrar_.UnregisterScript(kScript), kSOk) << registrar_.error_text();
  struct Case {
    HKEY hive;
    const char* path;
    bool exists;
  } const kCases[] = {
      {kHkeyClassesRoot, "CLSID\\{8E41D0B7-0000-4F93-B6E8-1D7F3C9A5B42}", false},
      {kHkeyClassesRoot, "CLSID", true},
      {kHkeyClassesRoot, "AppID\\{5B9E7A13-0000-4E81-A4F7-9C3B1E8D2F60}", false},
      {kHkeyClassesRoot, "AppID\\sample.exe", false},
      {kHkeyClassesRoot, "AppID", true},
      {kHkeyClassesRoot, "Sample.Widget.1\\CLSID", false},
      {kHkeyClassesRoot, "Sample.Widget.1", true},  // keeps the foreign subkey
      {kHkeyLocalMachine, "Software\\Sample\\Sample Engine 2.0", false},
      {kHkeyLocalMachine, "Software\\Sample\\Other Engine", true},
      {kHkeyLocalMachine, "Software\\Sample", true},
  };
  for (const Case& c : kCases) {
    // Adds the path to a failure message, since the expectation in the loop is the same line for
    // each case.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(KeyExists(c.hive, c.path), c.exists);
  }
  // A listed value of a kept key goes.
  EXPECT_EQ(Number(kHkeyLocalMachine, "Software\\Sample", "Installed"), -1);
  // Unregistering what is not there succeeds.
  EXPECT_EQ(registrar_.UnregisterScript(kScript), kSOk);
}

TEST_F(RegistrarTest, MalformedScriptsWriteNothing) {
  struct Case {
    const char* script;
    const char* reason;
  } const kCases[] = {
      {"HKXX { A }", "hive"},
      {"HKCR A", "'{'"},
      {"HKCR { A = s 'x' ", "'}'"},
      {"HKCR { A = x 'y' }", "value type"},
      {"HKCR { A = d 'twelve' }", "32-bit number"},
      {"HKCR { A = d 0x100000000 }", "32-bit number"},
      {"HKCR { 'A\\B' }", "one non-empty component"},
      {"HKCR { '' }", "one non-empty component"},
      {"HKCR { A = s 'open }", "unterminated"},
      {"HKCR { A = s '%Unknown%' }", "%Unknown%"},
      {"HKCR { A = s '50%' }", "closing '%'"},
      {"HKCR { val A = s 'x' }", "outside a key"},
      {"HKCR { A { val B s 'x' } }", "'='"},
      {"HKCR { A }\nHKLM { B { C }", "line 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(registrar_.RegisterScript(c.script), kEInvalidArg);
    EXPECT_NE(registrar_.error_text().find(c.reason), std::string::npos)
        << registrar_.error_text();
    // The last script has a complete HKCR block before its error, so finding no A there shows that
    // parsing finishes before the first write.
    EXPECT_FALSE(KeyExists(kHkeyClassesRoot, "A"));
    EXPECT_FALSE(KeyExists(kHkeyLocalMachine, "B"));
  }
}

TEST_F(RegistrarTest, DeepNestingIsRefused) {
  std::string script = "HKCR {";
  // Opens 100 nested keys with balanced braces, so the depth limit is the only thing wrong; the
  // 33rd key is refused.
  for (int i = 0; i < 100; ++i) script += " K {";
  for (int i = 0; i < 100; ++i) script += " }";
  script += " }";
  EXPECT_EQ(registrar_.RegisterScript(script), kEInvalidArg);
  EXPECT_FALSE(KeyExists(kHkeyClassesRoot, "K"));
}

TEST_F(RegistrarTest, LimitedUserGetsAccessDenied) {
  SetRegistryLimitedUser(true);
  // Compares the exact code, showing that the registry error reaches the caller as an HRESULT and
  // is not replaced by a general failure.
  EXPECT_EQ(registrar_.RegisterScript(kScript), HResultFromError(kErrorAccessDenied));
  EXPECT_FALSE(registrar_.error_text().empty());
  SetRegistryLimitedUser(false);
  EXPECT_FALSE(KeyExists(kHkeyClassesRoot, "Sample.Widget.1"));
}

}  // namespace
}  // namespace platform
