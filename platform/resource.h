// Resources: named items of a numbered type (dialogs, menus, bitmaps, ...)
// that the program carries beside its code.
//
// A program file here holds no resource section, so the program's resources
// are the ones added at run time with AddResource (the program at start-up,
// tests for their own cases). Names are compared ignoring the case of the
// ASCII letters, as resource names always were. Every function is safe to
// call from any thread.
#ifndef PLATFORM_RESOURCE_H_
#define PLATFORM_RESOURCE_H_

#include <string_view>

#include "platform/base.h"

namespace platform {

// Resource types.
constexpr int kRtBitmap = 2;
constexpr int kRtMenu = 4;
constexpr int kRtDialog = 5;

constexpr DWORD kErrorResourceTypeNotFound = 1813;
constexpr DWORD kErrorResourceNameNotFound = 1814;

// Adds a resource `name` of `type` to the program's resources; adding it
// again changes nothing.
void AddResource(std::string_view name, int type);

// Removes every resource added so far (tests start from none).
void RemoveAllResources();

// True when the program carries a resource `name` of `type`. Otherwise
// false with the last error kErrorResourceTypeNotFound (no resource of that
// type at all) or kErrorResourceNameNotFound.
bool FindResource(std::string_view name, int type);

}  // namespace platform

#endif  // PLATFORM_RESOURCE_H_
