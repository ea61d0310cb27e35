// Translation of one piece of a host's text: the piece is cleaned, recorded
// in a capture file while it is translated (when the host's
// "RecordBadSentences" setting is on), handed to the core's TranslateMem on
// a piece worker thread, and the core's answer becomes the result fragment:
//   success:  <Translation>escaped translation</Translation> and, when the
//             request asks for word correspondence, the "Correspondance"
//             element; when a span table of the core came back full, an
//             <Errors> element with kSpanLimitMessage comes first;
//   failure of the program's own exception family: <Errors>message</Errors>
//             then <Translation> with the escaped source piece as received;
//             the core is loaded afresh and the request's context opened
//             again on it;
//   any other failure: <Translation> with the escaped source piece alone.
// Every failed piece counts against the request; from the fifth on the job
// is told to stop. EngineRequest::TranslatePiece is defined here.
#ifndef SERVER_ENGINE_PIECE_TRANSLATION_H_
#define SERVER_ENGINE_PIECE_TRANSLATION_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/global_memory.h"
#include "server/engine/core_output.h"
#include "server/support/threads/thread.h"

namespace maravel {

// How long the job waits for a piece before it goes on waiting without a
// limit: a slow piece is translated, never abandoned, so the core is never
// entered twice at once.
constexpr platform::DWORD kPieceTimeoutMs = 2000;

// What a request's Errors say when the core's word correspondence of a piece
// stopped at the most spans a table holds.
inline constexpr char16_t kSpanLimitMessage[] =
    u"Word correspondence stops at 65535 words; the words after them have none.";

// Failed pieces of one request after which the job stops.
constexpr int32_t kMaxFailedPieces = 5;

// The piece as the core should see it: U+00A0 becomes a blank and U+2026
// becomes "..."; every other unit stays. The core's spans refer to this text.
std::u16string CleanInputText(std::u16string_view text);

// Puts a saved message language back when it goes out of scope.
class RestoreUILanguage {
 public:
  explicit RestoreUILanguage(int32_t saved) : saved_(saved) {}
  ~RestoreUILanguage();
  RestoreUILanguage(const RestoreUILanguage&) = delete;
  RestoreUILanguage& operator=(const RestoreUILanguage&) = delete;

 private:
  int32_t saved_;
};

// One global memory block, freed when the holder goes. Throws
// SystemErrorException("GlobalAlloc", error) when it cannot be allocated.
class GlobalMemory {
 public:
  GlobalMemory(uint32_t flags, size_t bytes);
  ~GlobalMemory();
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;
  platform::HGLOBAL handle() const { return handle_; }

 private:
  platform::HGLOBAL handle_;
};

// The piece worker: calls the core's TranslateMem (format 13) for its text
// and reads the output block, which it then frees. It never enters COM.
// Its own failures end it (failed state) and are seen only through result()
// and output_read().
class DoVeskTranslateMemThread : public Thread {
 public:
  // The core is given `input_text` as it stands; the output text is the
  // core's.
  DoVeskTranslateMemThread(std::u16string input_text, bool want_spans);
  // The worker of a piece of a request: the core is given `piece` as
  // CleanInputText cleans it, and the output text is the <Translation>
  // element of the escaped translation. The worker reads `piece` where it
  // stands: it must outlive the worker's run (RunWithTimeout waits for it).
  static DoVeskTranslateMemThread* ForRequestPiece(std::u16string_view piece, bool want_spans);

  int32_t result() const { return result_; }
  bool output_read() const { return output_read_; }
  const CoreOutput& output() const { return output_; }
  // Moves the output out, leaving the worker's empty.
  CoreOutput TakeOutput() { return std::move(output_); }

 protected:
  void Run() override;

 private:
  DoVeskTranslateMemThread(std::u16string_view piece, bool want_spans, bool request_piece);

  std::u16string input_text_;
  std::u16string_view input_;  // the text the core is given, before it is cleaned
  CoreOutput output_;
  bool want_spans_;
  bool request_piece_ = false;
  int32_t result_ = -1;        // the core's result; -1 until the call returned
  bool output_read_ = false;   // an output block was there and was read
};

// Starts `worker` (taking over the caller's reference), waits for it up to
// `timeout_ms` and then, while it still runs, without a limit. Returns the
// worker's output. Throws HResultException with the core's result when it
// is not 0 (-1 when the core was never called), and HResultException(E_FAIL)
// when the core answered 0 without an output block.
CoreOutput RunWithTimeout(DoVeskTranslateMemThread* worker, platform::DWORD timeout_ms);

}  // namespace maravel

#endif  // SERVER_ENGINE_PIECE_TRANSLATION_H_
