// The server program: registration and unregistration from the command line,
// and serving the engine class until its last object is released.
//
// Registration writes the registry keys of the engine class (class, ProgIDs,
// AppID), the host's entry under "Translation Engines", the engine's
// configuration key with "Maximum Dictionaries", the type library, the class's
// categories, and the keys of two auxiliary classes of the core's maker: an
// internal engine program that this server never starts and the outside
// dictionary server. Unregistration removes them again and keeps the shared
// parent keys ("Translation Engines", "Hollinway Server", "Configuration").
#ifndef SERVER_ENGINE_SERVER_REGISTRATION_H_
#define SERVER_ENGINE_SERVER_REGISTRATION_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform/base.h"

namespace maravel {

// The two auxiliary classes, registered under HKEY_CLASSES_ROOT\CLSID.
inline constexpr char kInternalEngineClsidText[] = "{4C8E1B27-A3D9-4F56-8E72-5B1F9A3C6D08}";
inline constexpr char kDictionaryServerClsidText[] = "{9D3B6F58-1C4E-4A72-B8E5-0F2A7D9C4E61}";

// What the command line asks for.
enum class ServerAction { kServe, kRegister, kUnregister };

// Scans `command_line` (the whole line, program name included) for "-" or
// "/" and compares everything after each one, ignoring ASCII case, with
// "UnregServer" and then "RegServer"; the first match wins. So a switch acts
// only when nothing follows it on the line; any other line serves.
ServerAction FindServerAction(std::string_view command_line);

// True when the line ends with the "-Embedding" (or "/Embedding") switch
// that COM starts a local server with, compared as FindServerAction
// compares.
bool StartedByCom(std::string_view command_line);

// The program file's folder with its trailing backslash, in its short form
// (the long form when there is none).
std::string GetProgramFolderShortPath();

// Writes (or deletes with their subtrees) the keys of the two auxiliary
// classes. RegisterHelperServers throws RegistryKeyMissing when a key
// cannot be written.
void RegisterHelperServers();
void UnregisterHelperServers();

// The whole registration and unregistration: the registration script, the
// type library and categories, the auxiliary classes. Return S_OK or the
// first failure's HRESULT; no exception leaves them.
platform::HRESULT RegisterServer();
platform::HRESULT UnregisterServer();

// The program's main function. `command_line` is the whole line. Registers
// or unregisters as FindServerAction says and returns that result;
// otherwise registers the engine's class object for local-server use, runs
// the calling thread's message loop until the last engine object is gone,
// revokes the class object and returns 0. Started by COM, it gives up and
// returns 0 when no client has made an object within
// platform::FirstClientTimeout() (one minute unless set otherwise). `on_serving` (may be empty) runs
// on the calling thread once the class object is registered, before the
// loop.
int WinMain(std::string_view command_line, const std::function<void()>& on_serving = {});

}  // namespace maravel

#endif  // SERVER_ENGINE_SERVER_REGISTRATION_H_
