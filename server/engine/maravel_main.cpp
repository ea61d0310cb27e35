// The engine server program. COM starts it to serve the engine class; an
// installer runs it with "/RegServer" or "/UnregServer".
#include <string>

#include "platform/heap.h"
#include "platform/thread.h"
#include "server/engine/core_binding.h"
#include "server/engine/server_registration.h"

int main(int argc, char** argv) {
  // Every request's translation runs on worker threads.
  platform::ShareOneHeapAcrossThreads();

  // The core is loaded before anything else, as the server has always done:
  // a missing core is not reported here but by every request that needs it.
  maravel::CoreBinding::Instance();

  // The whole command line, program name included, as the switches are
  // looked for in it.
  std::string command_line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) command_line += ' ';
    command_line += argv[i];
  }
  return maravel::WinMain(command_line);
}
