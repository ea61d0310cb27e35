// The jobs that stream between the engine and a host, each on a worker
// thread in the multithreaded apartment (one of the process's kept threads
// when one is free, see Thread):
//   translation: pieces from the host's source, one fragment per piece to
//                its sink;
//   sentence scan: the same road, one empty result per piece;
//   browse: dictionary entries streamed to the host's callback.
// The engine's workers hold the engine lock for the whole job and always
// tell the host how the job ended, exactly once: Done(1) after the last
// piece (an empty piece or a failed read ends the input), Done(0) after any
// failure, a request that cannot be opened included. Done is called after
// the engine lock was released, so a host may start its next request from
// inside it. A job's failure reaches nobody else: the worker ends in the
// failed state.
//
// Lifetime: the creator holds one reference (Thread); it starts the worker,
// waits with PumpUntilDone and releases its reference.
#ifndef SERVER_ENGINE_JOB_WORKERS_H_
#define SERVER_ENGINE_JOB_WORKERS_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform/dispatch.h"
#include "server/engine/engine_lock.h"
#include "server/engine/host_interface_refs.h"
#include "server/engine/request_options.h"
#include "server/support/threads/ole_call_thread.h"

namespace maravel {

// Takes a new engine lock for `options` into `*lock`, runs `body`, releases
// the lock, then calls `done` with whether the lock, the body and the
// release all succeeded. The first failure is rethrown after `done`; a
// failure of `done` itself propagates. When the request itself cannot be
// opened (its context, its data), `not_opened`, when given, is called with
// that failure first.
void RunUnderEngineLock(const RequestOptions& options, EngineLock** lock,
                        const std::function<void()>& body,
                        const std::function<void(bool)>& done,
                        const std::function<void(std::exception_ptr)>& not_opened = {});

// Reads pieces and writes fragments; the per-piece step is TranslatePiece.
class EngineTranslationThread : public OLECallThread {
 public:
  EngineTranslationThread(platform::IDispatch* source, platform::IDispatch* sink);

 protected:
  // The piece loop, then Done(1); any failure: Done(0) and rethrow.
  void Run() override;
  virtual std::u16string TranslatePiece(std::u16string_view piece) = 0;

  // The piece loop alone: until an empty piece or a failed read, each piece
  // is translated and its fragment written. Throws SilentException when a
  // step asked for the input to end after its fragment.
  void TranslatePieces();

  TranslationSourceRef source_;
  TranslationSinkRef sink_;
  // Set by a step when no further piece may be read; the job then ends as
  // failed after that step's fragment is written.
  bool end_after_piece_ = false;
};

class VESKEngineTranslationThread : public EngineTranslationThread {
 public:
  VESKEngineTranslationThread(std::u16string_view options, platform::IDispatch* source,
                              platform::IDispatch* sink);

 protected:
  void Run() override;
  // SilentException when the job was told to stop; otherwise the engine's
  // translation of the piece.
  std::u16string TranslatePiece(std::u16string_view piece) override;

 private:
  EngineLock* lock_ = nullptr;
  RequestOptions request_options_;
  bool stop_ = false;
};

// Accumulates pieces and hands them to ScanPiece, which says how much of
// the accumulated text it consumed.
class EngineScanSentencesThread : public OLECallThread {
 public:
  EngineScanSentencesThread(platform::IDispatch* source, platform::IDispatch* sink);

 protected:
  void Run() override;
  virtual std::u16string ScanPiece(const std::u16string& accumulated, size_t* consumed) = 0;

  void ScanPieces();

  TranslationSourceRef source_;
  TranslationSinkRef sink_;
};

class VeskEngineScanSentencesThread : public EngineScanSentencesThread {
 public:
  VeskEngineScanSentencesThread(std::u16string_view options, platform::IDispatch* source,
                                platform::IDispatch* sink);

 protected:
  // Opens a full request (and core context) although no piece reaches the
  // core.
  void Run() override;
  // Consumes everything and answers an empty text.
  std::u16string ScanPiece(const std::u16string& accumulated, size_t* consumed) override;

 private:
  EngineLock* lock_ = nullptr;
  RequestOptions request_options_;
};

// Runs Browse, which streams entries to the callback, then Done(1); any
// failure: Done(0) and rethrow.
class EngineBrowseThread : public OLECallThread {
 public:
  EngineBrowseThread(std::u16string_view search_text, platform::IDispatch* callback);

 protected:
  void Run() override;
  virtual void Browse() = 0;

  std::u16string search_text_;
  BrowseCallbackRef callback_;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_JOB_WORKERS_H_
