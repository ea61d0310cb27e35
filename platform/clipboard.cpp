/*
 * Keeps one process-wide clipboard and serves each call from it under a single mutex. The mutex
 * lasts for one call only; what spans calls is the open flag with its owning thread, which
 * reading, writing, emptying and closing check first. The usual order is therefore open, then
 * empty, set or get, then close, all on one thread. Format registration, name lookup, the
 * availability query and the test hooks skip that check.
 */
#include "platform/clipboard.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

namespace {

struct ClipboardState {
  std::mutex mutex;
  bool open = false;
  // Meaningful only while `open` is true; a default id, as set on closing, matches no running
  // thread.
  std::thread::id owner;
  // Consulted only when opening, so a thread that already has the clipboard open keeps it.
  bool held_elsewhere = false;
  // Listed formats; a null block lists a format without data.
  std::map<uint32_t, HGLOBAL> formats;
  // Registered names (folded to lower case) and their numbers.
  std::map<std::string, uint32_t> registered;
};

// Allocated once and never deleted, so it stays usable by code still running while the process
// exits.
ClipboardState& State() {
  static ClipboardState* state = new ClipboardState;
  return *state;
}

// True when this thread has the clipboard open; otherwise sets
// kErrorClipboardNotOpen. REQUIRES: the state's mutex is held.
bool OpenByThisThread(const ClipboardState& state) {
  if (state.open && state.owner == std::this_thread::get_id()) return true;
  SetLastError(kErrorClipboardNotOpen);
  return false;
}

// REQUIRES: the state's mutex is held.
void ForgetFormat(ClipboardState& state, uint32_t format) {
  auto it = state.formats.find(format);
  if (it == state.formats.end()) return;
  GlobalFree(it->second);
  state.formats.erase(it);
}

}  // namespace

bool OpenClipboard() {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The owner passes this test again, but opens are not counted: one close ends them all.
  if (state.held_elsewhere || (state.open && state.owner != std::this_thread::get_id())) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  state.open = true;
  state.owner = std::this_thread::get_id();
  return true;
}

bool CloseClipboard() {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!OpenByThisThread(state)) return false;
  // The formats and their blocks stay, so the next opener can read them.
  state.open = false;
  state.owner = std::thread::id();
  return true;
}

bool EmptyClipboard() {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!OpenByThisThread(state)) return false;
  for (auto& [format, block] : state.formats) GlobalFree(block);
  state.formats.clear();
  return true;
}

HGLOBAL SetClipboardData(uint32_t format, HGLOBAL data) {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!OpenByThisThread(state)) return nullptr;
  if (format == 0) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  if (data != nullptr && !IsGlobalHandle(data)) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  auto it = state.formats.find(format);
  // Setting the block that is already stored must stop here, or the code below would free it and
  // then keep the dead handle.
  if (it != state.formats.end() && it->second == data) return data;
  try {
    // The map entry is made before the old block is freed. If making it throws, the old contents
    // are intact and the caller still owns `data`.
    HGLOBAL& slot = state.formats[format];
    GlobalFree(slot);
    slot = data;
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  return data;
}

HGLOBAL GetClipboardData(uint32_t format) {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!OpenByThisThread(state)) return nullptr;
  // Clears any older error, so a null result for an absent or empty format can be told from the
  // failure above.
  SetLastError(kErrorSuccess);
  auto it = state.formats.find(format);
  return it == state.formats.end() ? nullptr : it->second;
}

bool IsClipboardFormatAvailable(uint32_t format) {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.formats.count(format) != 0;
}

uint32_t RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::string key(name);
  for (char& c : key) {
    // Folds ASCII only: 'A' (65) becomes 'a' (97), and other bytes are compared as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto it = state.registered.find(key);
  if (it != state.registered.end()) return it->second;
  // 0xC000..0xFFFF: past that the format space is used up.
  uint32_t number = kFirstRegisteredFormat + static_cast<uint32_t>(state.registered.size());
  // Names are never removed, so the map's size gives the next unused number: 0xC000 for the first
  // name, 0xC001 for the second. The 16384th gets 0xFFFF, and one more is refused.
  if (number > 0xFFFF) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  try {
    state.registered.emplace(std::move(key), number);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  return number;
}

std::string GetClipboardFormatName(uint32_t format) {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The map is ordered by name, so finding a number takes a walk through the entries.
  for (const auto& [name, number] : state.registered) {
    if (number == format) return name;
  }
  return std::string();
}

void SetClipboardHeldElsewhere(bool held) {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.held_elsewhere = held;
}

void ListClipboardFormatWithoutData(uint32_t format) {
  ClipboardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Frees the old block first; overwriting the entry with null alone would lose the handle.
  ForgetFormat(state, format);
  try {
    state.formats[format] = nullptr;
  } catch (...) {
  }
}

}  // namespace platform
