// A scoped hold on a critical section: entered when the lock is built, left
// when it is destroyed. The engine lock is built on it, and the unique-name
// searches hold their own process-wide sections through it.
#ifndef SERVER_SUPPORT_THREADS_CRITICAL_SECTION_LOCK_H_
#define SERVER_SUPPORT_THREADS_CRITICAL_SECTION_LOCK_H_

#include "platform/sync.h"

namespace maravel {

class CriticalSectionLock {
 public:
  // Enters `section`; a null section is allowed and holds nothing.
  explicit CriticalSectionLock(platform::CRITICAL_SECTION* section);
  ~CriticalSectionLock();
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  platform::CRITICAL_SECTION* section_;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_THREADS_CRITICAL_SECTION_LOCK_H_
