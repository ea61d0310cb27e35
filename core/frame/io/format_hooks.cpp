/*
 * Holds the job's single set of hooks and the small defaults that formats plug into it.
 */
#include "core/frame/io/format_hooks.h"

namespace vesk {

FormatHooks g_format_hooks;

CharSet MakeCharSet(std::string_view chars) {
  CharSet set;
  // Without the cast, a signed char such as 0xE0 would become a huge index and std::bitset would
  // throw.
  for (char c : chars) set.set(static_cast<uint8_t>(c));
  return set;
}

bool AlwaysTrue(MarkupItem*) { return true; }

void IgnoreItems() {}

}  // namespace vesk
