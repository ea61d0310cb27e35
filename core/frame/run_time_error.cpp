/*
 * Throws the core's failure codes as exceptions and gives each a fixed message.
 */
#include "core/frame/run_time_error.h"

namespace vesk {

// Returns string literals, so the pointer outlives the exception; an unlisted code gets the text
// without a number.
const char* RunTimeError::what() const noexcept {
  switch (code_) {
    case kPageReadError: return "run-time error 100 (index page read)";
    case kPageWriteError: return "run-time error 101 (index page write)";
    case kRangeError: return "run-time error 201 (range)";
    case kAbstractCallError: return "run-time error 211 (abstract call)";
    case kOverflowError: return "run-time error 215 (overflow)";
    default: return "run-time error";
  }
}

void RaiseRunTimeError(int code) { throw RunTimeError(code); }

}  // namespace vesk
