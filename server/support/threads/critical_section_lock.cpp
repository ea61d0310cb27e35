/*
 * Enters the section on construction and leaves it on destruction; a null section skips both, so
 * the calls stay paired.
 */
#include "server/support/threads/critical_section_lock.h"

namespace maravel {

CriticalSectionLock::CriticalSectionLock(platform::CRITICAL_SECTION* section)
    : section_(section) {
  if (section_ != nullptr) platform::EnterCriticalSection(section_);
}

CriticalSectionLock::~CriticalSectionLock() {
  if (section_ != nullptr) platform::LeaveCriticalSection(section_);
}

}  // namespace maravel
