/*
 * Keeps one process-wide list of name and type pairs behind a mutex. Adding and looking up both
 * fold the name to upper case before taking the lock, so stored names can be compared by plain
 * equality. A lookup scans the list from the front and reports a miss through the last error.
 */
#include "platform/resource.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

struct Resource {
  std::string name;  // ASCII letters in upper case
  int type;
};

struct ResourceTable {
  std::mutex mutex;
  std::vector<Resource> resources;
};

ResourceTable& Table() {
  // Allocated on first use and never deleted, so code running during static destruction can still
  // reach the table.
  static ResourceTable* table = new ResourceTable;
  return *table;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

}  // namespace

void AddResource(std::string_view name, int type) {
  ResourceTable& table = Table();
  std::string folded = Folded(name);
  std::lock_guard<std::mutex> lock(table.mutex);
  for (const Resource& resource : table.resources) {
    if (resource.type == type && resource.name == folded) return;
  }
  table.resources.push_back(Resource{std::move(folded), type});
}

void RemoveAllResources() {
  ResourceTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.resources.clear();
}

bool FindResource(std::string_view name, int type) {
  ResourceTable& table = Table();
  std::string folded = Folded(name);
  std::lock_guard<std::mutex> lock(table.mutex);
  // Tells the two misses apart: with just a dialog stored, asking for a menu leaves this false and
  // yields the type error.
  bool type_seen = false;
  for (const Resource& resource : table.resources) {
    if (resource.type != type) continue;
    type_seen = true;
    if (resource.name == folded) return true;
  }
  SetLastError(type_seen ? kErrorResourceNameNotFound : kErrorResourceTypeNotFound);
  return false;
}

}  // namespace platform
