// The engine request's dictionary-browsing operations (descriptions of the
// browsing window, the dictionary list with sizes, creating and deleting
// user dictionaries, replacing entries, private commands and the streaming
// search), and the job worker that runs a streaming search for the host.
//
// The EngineRequest operations are defined here and hand the work to the
// user-dictionary side with what the request gives it: its message language,
// its user-dictionary folders and the installed technical dictionaries for
// that language. Each REQUIRES the engine lock, like every operation of the
// request.
#ifndef SERVER_ENGINE_DICTIONARY_BROWSING_H_
#define SERVER_ENGINE_DICTIONARY_BROWSING_H_

#include <string_view>

#include "platform/dispatch.h"
#include "server/engine/engine_lock.h"
#include "server/engine/job_workers.h"
#include "server/engine/request_options.h"

namespace maravel {

// The streaming search: takes the engine lock for the whole search, streams
// every entry found to the host's callback and ends with its Done: 1 after
// the search, 0 after any failure (a request that cannot be opened
// included).
class VESKEngineBrowseThread : public EngineBrowseThread {
 public:
  VESKEngineBrowseThread(std::u16string_view options, std::u16string_view search_text,
                         platform::IDispatch* callback);

 protected:
  void Run() override;
  void Browse() override;

 private:
  EngineLock* lock_ = nullptr;
  RequestOptions request_options_;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_DICTIONARY_BROWSING_H_
