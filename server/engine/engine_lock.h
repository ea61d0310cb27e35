// The engine lock: every use of the core and of a request's dictionaries
// happens while one EngineLock exists. Taking it enters the process-wide
// engine critical section (waiting while another thread holds it) and
// creates the one EngineRequest, which opens a core context; releasing it
// destroys the request, which closes the context, and leaves the section.
// The lock's operations forward to the current request.
//
// The same chain of calls never takes the lock twice (HeldByCallingChain
// tells a caller that would). A lock is held for a whole job or one
// synchronous call.
#ifndef SERVER_ENGINE_ENGINE_LOCK_H_
#define SERVER_ENGINE_ENGINE_LOCK_H_

#include <string>
#include <string_view>

#include "server/engine/engine_request.h"
#include "server/engine/request_options.h"
#include "server/support/threads/critical_section_lock.h"

namespace maravel {

class EngineLock : public CriticalSectionLock {
 public:
  // Enters the engine section, then creates the request. When the request
  // cannot be created (see EngineRequest), the section is left and the
  // exception propagates: no lock is held.
  explicit EngineLock(const RequestOptions& options);
  // Release() when not done yet (its failure dropped), then leaves the
  // section.
  ~EngineLock();

  // Destroys the request, closing its context. The section stays entered
  // until the lock is destroyed. The request is gone even when closing the
  // context failed; that failure propagates. Harmless when repeated.
  void Release();

  // The current request; null once released.
  EngineRequest* request() const;

  // Forwarders to the current request.
  std::u16string TranslatePiece(std::u16string_view piece, bool& stop);
  std::u16string AlternateWords(const IntermediateTranslationRecord& record);
  std::u16string BuildFeatures();
  std::u16string GetDictionaryMetaData();
  void SearchDictionary(const std::u16string& search_request, BrowseCallbackRef& callback);
  std::u16string GetFieldUINames();
  std::u16string GetDictionaryInfo();
  void CreateDictionary(const std::u16string& name);
  void DeleteDictionary(const std::u16string& name);
  std::u16string ReplaceEntry(const std::u16string& old_entry, const std::u16string& new_entry);
  // Runs the private command named by the entry's "Command" element
  // (compared exactly): "GetInflectionPatterns", "Inflect",
  // "GetAlterationPatterns" or "GetPrefixAndSuffixLists". Any other
  // command, or none, answers the empty text.
  std::u16string PrivateCommand(const std::u16string& entry);

  // True when the engine is held for the calling thread's own chain of calls
  // (platform::CurrentLogicalThread): the caller runs inside a callback that
  // the holding job made (a host's ReadText, WriteText or WriteEntry, in
  // this process or another), so taking the lock would wait for ever for
  // the job that waits for the caller, or, on the job's own thread, replace
  // the job's request.
  static bool HeldByCallingChain();

  // Whether the request still has its core context: a job reads no further
  // input once it is lost.
  bool ContextOpen() const;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_ENGINE_LOCK_H_
