/*
 * Runs the streaming jobs: a loop pulls text from the host's source, passes it to a virtual step
 * and writes the result to the sink, while a browse job feeds its callback. The plain workers wrap
 * this work in RunThenReportDone. The VESK workers wrap the same loops in RunUnderEngineLock,
 * which owns the engine lock and keeps `lock_` pointing at it only while the loop runs.
 */
#include "server/engine/job_workers.h"

#include <exception>
#include <memory>

#include "server/engine/core_binding.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

// Runs `work` and then tells `target` how it ended: Done(true), or
// Done(false) before the failure passes on.
template <typename Work, typename Target>
void RunThenReportDone(Work work, Target& target) {
  try {
    work();
  } catch (...) {
    target.Done(false);
    throw;
  }
  // Outside the try, so a Done(true) that throws is not followed by a Done(false).
  target.Done(true);
}

}  // namespace

// `*lock` must be null on entry, because the outer handler takes a null there as the sign that the
// lock was never made. `failure` keeps the first exception until `done` has run; by then `held`
// has gone out of scope.
void RunUnderEngineLock(const RequestOptions& options, EngineLock** lock,
                        const std::function<void()>& body,
                        const std::function<void(bool)>& done,
                        const std::function<void(std::exception_ptr)>& not_opened) {
  std::exception_ptr failure;
  try {
    std::unique_ptr<EngineLock> held = std::make_unique<EngineLock>(options);
    *lock = held.get();
    try {
      // A failure is stored and not passed on, so that Release still runs and its own failure can
      // be caught.
      body();
    } catch (...) {
      failure = std::current_exception();
    }
    *lock = nullptr;
    try {
      held->Release();
    } catch (...) {
      // A failing release counts only when the body succeeded; otherwise the body's failure is the
      // one rethrown.
      if (!failure) failure = std::current_exception();
    }
  } catch (...) {
    // The request could not be opened: no piece is read.
    failure = std::current_exception();
    if (*lock == nullptr && not_opened) not_opened(failure);
  }
  *lock = nullptr;
  done(!failure);
  if (failure) std::rethrow_exception(failure);
}

EngineTranslationThread::EngineTranslationThread(platform::IDispatch* source,
                                                 platform::IDispatch* sink)
    : OLECallThread(platform::kInfinite, Placement::kKeptThread), source_(source), sink_(sink) {}

void EngineTranslationThread::TranslatePieces() {
  bool end = false;
  while (true) {
    // Made anew for each piece, and it has to outlive the translation, since `piece` may point
    // into it.
    platform::UniqueBstr text;
    const std::u16string_view piece = source_.ReadNextPiece(end, &text);
    if (end || piece.empty()) break;
    sink_.Write(TranslatePiece(piece));
    // Checked after the write, so the last fragment, with any errors in it, still reaches the
    // sink, and before the next read.
    if (end_after_piece_) throw SilentException();
  }
}

void EngineTranslationThread::Run() {
  RunThenReportDone([this] { TranslatePieces(); }, sink_);
}

VESKEngineTranslationThread::VESKEngineTranslationThread(std::u16string_view options,
                                                         platform::IDispatch* source,
                                                         platform::IDispatch* sink)
    : EngineTranslationThread(source, sink) {
  // Loaded before the worker is started, so a failure here would reach the creator and not the
  // host's sink.
  request_options_.Load(options);
}

void VESKEngineTranslationThread::Run() {
  RunUnderEngineLock(
      request_options_, &lock_, [this] { TranslatePieces(); },
      [this](bool success) { sink_.Done(success); },
      [this](std::exception_ptr failure) {
        // Why nothing is translated (a data file of the core missing, say)
        // reaches the host in the request's errors.
        try {
          // Rethrown only to sort the failure by its type; the handlers below keep it from going
          // further.
          std::rethrow_exception(failure);
        } catch (const CoreDataException& e) {
          const std::u16string message = e.WideWhat();
          if (!message.empty()) {
            sink_.Write(MakeXmlElement(kErrorsTag, XmlEscape(message, false, nullptr, true)));
          }
        } catch (...) {
          // Any other failure is the job's result alone.
        }
      });
}

std::u16string VESKEngineTranslationThread::TranslatePiece(std::u16string_view piece) {
  // The flag is looked at before the core is called. When it is set during one piece, that piece's
  // fragment is still written and one more piece is read before the job ends here.
  if (stop_) throw SilentException();
  std::u16string fragment = lock_->TranslatePiece(piece, stop_);
  // A core that could not be given a context again translates nothing more.
  if (!lock_->ContextOpen()) end_after_piece_ = true;
  return fragment;
}

EngineScanSentencesThread::EngineScanSentencesThread(platform::IDispatch* source,
                                                     platform::IDispatch* sink)
    : OLECallThread(platform::kInfinite, Placement::kKeptThread), source_(source), sink_(sink) {}

// What a step leaves over is put before the next piece: if it consumes 1 unit of "ab", the next
// piece "cd" is scanned as "bcd". The loop therefore tests the accumulated text, not the piece,
// for being empty.
void EngineScanSentencesThread::ScanPieces() {
  std::u16string accumulated;
  bool end = false;
  while (true) {
    accumulated += source_.ReadNext(end);
    if (end || accumulated.empty()) break;
    // A step that sets nothing consumes nothing, and its text comes back in the next round.
    size_t consumed = 0;
    std::u16string fragment = ScanPiece(accumulated, &consumed);
    accumulated.erase(0, std::min(consumed, accumulated.size()));
    sink_.Write(fragment);
  }
}

void EngineScanSentencesThread::Run() {
  RunThenReportDone([this] { ScanPieces(); }, sink_);
}

VeskEngineScanSentencesThread::VeskEngineScanSentencesThread(std::u16string_view options,
                                                             platform::IDispatch* source,
                                                             platform::IDispatch* sink)
    : EngineScanSentencesThread(source, sink) {
  request_options_.Load(options);
}

void VeskEngineScanSentencesThread::Run() {
  // No `not_opened` is given, so a request that cannot be opened shows only as Done(0), without an
  // errors fragment.
  RunUnderEngineLock(
      request_options_, &lock_, [this] { ScanPieces(); },
      [this](bool success) { sink_.Done(success); });
}

// Because nothing is left over, the accumulated text is just the current piece, and an empty piece
// ends the loop.
std::u16string VeskEngineScanSentencesThread::ScanPiece(const std::u16string& accumulated,
                                                        size_t* consumed) {
  *consumed = accumulated.size();
  return std::u16string();
}

// The search text is copied, so the caller's view need not outlive the constructor.
EngineBrowseThread::EngineBrowseThread(std::u16string_view search_text,
                                       platform::IDispatch* callback)
    : OLECallThread(platform::kInfinite, Placement::kKeptThread),
      search_text_(search_text),
      callback_(callback) {}

void EngineBrowseThread::Run() {
  RunThenReportDone([this] { Browse(); }, callback_);
}

}  // namespace maravel
