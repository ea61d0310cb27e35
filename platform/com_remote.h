// Calls between processes: a local server publishes its class objects so
// that hosts of the same user in other processes can create its objects,
// and a host reaches a class that no code of its own registered by starting
// the class's LocalServer32 program.
//
// Each serving process listens on one Unix domain socket in the user's COM
// runtime folder, and names it there once per class it serves. A host that
// connects is checked by its user id and refused when it is another user's.
// Over a connection, objects cross as proxies made from the interface
// tables (com_interface_table.h): a call on a proxy packs its arguments
// (com_wire.h), the serving side unpacks them, calls the real object through
// its interface table and sends back the result and the out values.
// Interface pointers passed as arguments cross the other way as proxies, so
// a server can call back into its host during a call.
//
// What a caller may rely on:
// - Each proxy holds one reference on the remote object; its last Release
//   gives that reference back. When a connection ends (its peer exited or
//   closed it), every reference the peer held is released, and every call
//   waiting on that peer answers kRpcEDisconnected at once.
// - A call from a serving process back into a host waits at most the
//   callback timeout, then answers kRpcETimeout.
// - A peer's malformed message closes that connection only.
#ifndef PLATFORM_COM_REMOTE_H_
#define PLATFORM_COM_REMOTE_H_

#include <string>

#include "platform/base.h"
#include "platform/com_base.h"

namespace platform {

constexpr HRESULT kRpcEDisconnected = static_cast<HRESULT>(0x80010108u);
constexpr HRESULT kRpcETimeout = static_cast<HRESULT>(0x8001011Fu);
constexpr HRESULT kRpcEInvalidObject = static_cast<HRESULT>(0x80010114u);
constexpr HRESULT kCoEServerExecFailure = static_cast<HRESULT>(0x80080005u);
constexpr HRESULT kEAccessDenied = static_cast<HRESULT>(0x80070005u);
// The server serves as many connections as it may; try again later.
constexpr HRESULT kRpcEServerBusy = static_cast<HRESULT>(0x8001010Au);
// The callee refused the call without doing anything.
constexpr HRESULT kRpcECallRejected = static_cast<HRESULT>(0x80010001u);

// The user's COM runtime folder: VESK_COM_RUNTIME when set, otherwise
// "vesk-com" in XDG_RUNTIME_DIR, otherwise "/tmp/vesk-com-<uid>". Created
// with mode 0700 when missing. Empty when it cannot be had, or when it is not
// a folder owned by this user that no one else may enter.
std::string ComRuntimeFolder();

// The name in the runtime folder `folder` under which a process serves
// `clsid` to hosts that find its program file `program` (a host path)
// registered for the class: each installation of a user has a name of its
// own, so a host reaches the server of the installation its registry names,
// never another installation's that happens to run. Without `program`, the
// name for hosts that find no program registered. A serving process
// publishes both names, the first for its own program file.
std::string ClassLinkPath(const std::string& folder, const CLSID& clsid);
std::string ClassLinkPath(const std::string& folder, const CLSID& clsid,
                          const std::string& program);

// Makes the class `clsid`, registered in this process's class table, reachable
// from other processes: starts listening when this is the first published
// class. A process listens on one socket, in the runtime folder of its first
// publication, for its whole life. kEAccessDenied when no safe runtime folder
// exists, kEFail when the socket cannot be made.
HRESULT PublishClassObject(const CLSID& clsid);

// Withdraws what PublishClassObject made for `clsid`, when it is still this
// process's.
void WithdrawClassObject(const CLSID& clsid);

// Makes this process reach and start `host_program` to serve `clsid`,
// whatever program the registry store names for it: a server that knows
// the programs of its own installation is not turned to another
// installation's by a later registration. An empty path gives the class
// back to the registry store.
void SetLocalServerProgram(const CLSID& clsid, const std::string& host_program);

// Creates an object of `clsid` in the process that serves it, starting the
// class's LocalServer32 (or LocalServer) program with "-Embedding" when no
// process serves it, and stores a proxy for interface `iid` in *object.
// A registered program whose name ends in ".exe" (any case) that no file
// matches is the program file of the same name without it, since programs
// here carry no extension.
// Hosts of one user that find no server take turns to start one: only one
// program is started, and the others use it. A started program's standard
// input and output are /dev/null (and its standard error too unless the
// caller's is a terminal or a file), so it holds no pipe of the caller.
// Waits at most 30 seconds for a started program to publish the class.
// kEAccessDenied at once when the runtime folder is unsafe or too long for
// a socket's name; kRpcEServerBusy when the server refuses more
// connections.
// kRegDbEClassNotReg when no program is registered for the class,
// kCoEServerExecFailure when the program cannot be started, is not one that
// only this user or root could have put there (owned by this user or root,
// writable by no one else; it is then not started), ends before
// publishing the class, or does not publish it in time; kENoInterface when
// `iid` has no interface table; otherwise the serving side's answer.
HRESULT ActivateLocalServer(const CLSID& clsid, const IID& iid,
                            void** object);

// How long a serving process waits for a host to answer a call into it, in
// milliseconds; the setting VESK_COM_CALLBACK_TIMEOUT_MS, 60000 when unset.
DWORD CallbackTimeout();
void SetCallbackTimeout(DWORD milliseconds);

// How long a host waits on a server that sends nothing, in milliseconds: a
// call into another process whose server has sent no message for this long
// while the host served none of its calls ends the connection and answers
// kRpcEDisconnected, with a message on standard error naming the server.
// The setting VESK_COM_CALL_TIMEOUT_MS, 300000 (five minutes) when unset.
DWORD CallTimeout();
void SetCallTimeout(DWORD milliseconds);

// For the object's life, the servers that ActivateLocalServer reaches on
// the calling thread are given calls up after `milliseconds` of silence
// instead of CallTimeout(): for a class whose calls are all short, so that
// a stopped server of it costs its callers that long and no more. Scopes
// nest; the innermost holds.
class ScopedActivationCallTimeout {
 public:
  explicit ScopedActivationCallTimeout(DWORD milliseconds);
  ~ScopedActivationCallTimeout();
  ScopedActivationCallTimeout(const ScopedActivationCallTimeout&) = delete;
  ScopedActivationCallTimeout& operator=(const ScopedActivationCallTimeout&) = delete;

 private:
  DWORD outer_;
};

// Why the calling thread's last ActivateLocalServer failed, naming the
// folder or program and the reason; empty when it did not say.
std::string LastActivationFailure();

// The logical thread of the calling thread: the chain of calls it belongs
// to, the same in every process the chain passes through. A thread starts a
// chain of its own (a number no other thread of any process is given); while
// it serves a call from another process it belongs to the caller's chain.
// So a call that a host makes from inside a callback carries the logical
// thread of the server thread that made the callback, and the server can
// tell such a nested call from any other. Never 0.
uint64_t CurrentLogicalThread();

// Makes the calling thread start a new chain at its next call, as a thread
// made afresh would: for a thread that serves one job after another, each a
// chain of its own. A chain it belongs to while serving a call is not left.
void StartNewLogicalThread();

// How many connections of hosts a serving process serves at once: the
// setting VESK_COM_MAX_CONNECTIONS, 256 when unset. A host that connects
// past it is refused at once with kRpcEServerBusy.
void SetMaxConnectionsForTesting(DWORD count);

// Test hook: the user id a serving process accepts connections from (by
// default its own).
void SetAcceptedPeerUserForTesting(uint32_t user_id);

}  // namespace platform

#endif  // PLATFORM_COM_REMOTE_H_
