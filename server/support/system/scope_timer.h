// Marks the time an operation takes: it records the operation's name and the
// tick count at its start, and does nothing else.
#ifndef SERVER_SUPPORT_SYSTEM_SCOPE_TIMER_H_
#define SERVER_SUPPORT_SYSTEM_SCOPE_TIMER_H_

#include <string>

#include "platform/base.h"
#include "platform/process.h"

namespace maravel {

class ScopeTimer {
 public:
  explicit ScopeTimer(std::string name) : name_(std::move(name)), start_(platform::GetTickCount()) {}
  ScopeTimer(const ScopeTimer&) = delete;
  ScopeTimer& operator=(const ScopeTimer&) = delete;

  const std::string& name() const { return name_; }
  platform::DWORD start() const { return start_; }

 private:
  std::string name_;
  platform::DWORD start_;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_SYSTEM_SCOPE_TIMER_H_
