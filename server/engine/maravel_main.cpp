// The engine server program. COM starts it to serve the engine class; an
// installer runs it with "/RegServer" or "/UnregServer".
#include <unistd.h>

#include <string>

#include "platform/com_remote.h"
#include "platform/heap.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/thread.h"
#include "server/engine/core_binding.h"
#include "server/engine/server_registration.h"
#include "server/userdict/user_dictionary_server_client.h"

namespace {

// The dictionary server this engine server starts is the `harnock` beside
// it, when there is one, whatever installation registered last: each
// installation keeps its dictionaries with its own programs.
void UseOwnDictionaryServer() {
  std::string host;
  if (platform::MapPath(platform::ProgramFileName(), &host) != platform::kErrorSuccess) return;
  host.erase(host.rfind('/') + 1);
  host += "harnock";
  if (::access(host.c_str(), X_OK) == 0) {
    platform::SetLocalServerProgram(maravel::kDictionaryServerClsid, host);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Every request's translation runs on worker threads.
  platform::ShareOneHeapAcrossThreads();

  // The core is loaded before anything else, as the server has always done:
  // a missing core is not reported here but by every request that needs it.
  maravel::CoreBinding::Instance();
  UseOwnDictionaryServer();

  // The whole command line, program name included, as the switches are
  // looked for in it.
  std::string command_line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) command_line += ' ';
    command_line += argv[i];
  }
  return maravel::WinMain(command_line);
}
