// The core's one failure type for programming errors: a range, overflow or
// abstract-call violation, or a failed B-tree page transfer. It is thrown
// where the violation happens and caught at the exports, which end the job
// cleanly and return the run-time error number. Input never reaches it when
// the code guards its limits; it exists so that a fault never aborts the
// process.
#ifndef CORE_FRAME_RUN_TIME_ERROR_H_
#define CORE_FRAME_RUN_TIME_ERROR_H_

#include <exception>

namespace vesk {

constexpr int kPageReadError = 100;
constexpr int kPageWriteError = 101;
constexpr int kRangeError = 201;
constexpr int kAbstractCallError = 211;
constexpr int kOverflowError = 215;

class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int code) : code_(code) {}
  int code() const { return code_; }
  const char* what() const noexcept override;

 private:
  int code_;
};

// Throws RunTimeError(code).
[[noreturn]] void RaiseRunTimeError(int code);

// Throws RunTimeError(kRangeError) unless `ok`.
inline void CheckRange(bool ok) {
  if (!ok) RaiseRunTimeError(kRangeError);
}

}  // namespace vesk

#endif  // CORE_FRAME_RUN_TIME_ERROR_H_
