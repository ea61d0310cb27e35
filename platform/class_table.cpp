/*
 * Keeps the process-wide list of class objects and creates objects through it. Registering and
 * revoking change the list under one mutex and also publish or withdraw local-server classes;
 * suspending only marks the entries. CoCreateInstance searches the list first and turns to another
 * process only when the class is not registered here, while CreateRegisteredInstance stops at the
 * list. The two CLSID lookups at the end are independent of the table and only turn text or a
 * ProgID into an identifier.
 */
#include "platform/class_table.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com_apartment.h"
#include "platform/com_remote.h"
#include "platform/registry.h"

namespace platform {

namespace {

// One entry of the table. It owns one reference on class_object, taken by CoRegisterClassObject
// and given up by CoRevokeClassObject; `context` is a bit mask, matched by any shared bit.
struct Registration {
  DWORD cookie;
  CLSID clsid;
  DWORD context;
  bool suspended;
  IUnknown* class_object;  // counted
};

struct ClassTable {
  std::mutex mutex;
  std::vector<Registration> registrations;
  // Starts at 1, since CoRegisterClassObject stores 0 in *cookie when it fails.
  DWORD next_cookie = 1;
};

ClassTable& Table() {
  static ClassTable table;
  return table;
}

HRESULT CreateInstanceHere(const CLSID& clsid, IUnknown* outer, DWORD context,
                           const IID& iid, void** object);

}  // namespace

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* class_object,
                              DWORD context, DWORD flags, DWORD* cookie) {
  if (cookie != nullptr) *cookie = 0;
  if (class_object == nullptr || cookie == nullptr ||
      flags != kRegClsMultipleUse || (context & kClsCtxAll) == 0) {
    return kEInvalidArg;
  }
  if (!IsComUsable()) return kCoENotInitialized;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (const Registration& r : table.registrations) {
    // Contexts clash when they share a bit: an entry for 0x4 blocks a second one for 0x17 (0x4 &
    // 0x17 = 0x4), but not one for 0x1. A suspended entry still blocks.
    if (r.clsid == clsid && (r.context & context) != 0) return kCoEObjIsReg;
  }
  class_object->AddRef();
  const DWORD new_cookie = table.next_cookie++;
  table.registrations.push_back(
      Registration{new_cookie, clsid, context, false, class_object});
  *cookie = new_cookie;
  // Still under the table's lock, so publishing cannot interleave with the withdrawal in
  // CoRevokeClassObject.
  if ((context & kClsCtxLocalServer) != 0) {
    // The class still serves this process when other processes cannot
    // reach it; the reason is reported.
    const HRESULT published = PublishClassObject(clsid);
    if (Failed(published)) {
      std::fprintf(stderr, "class %s is not reachable from other processes (0x%08X)\n",
                   GuidToText(clsid).c_str(), static_cast<unsigned>(published));
    }
  }
  return kSOk;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  if (!IsComUsable()) return kCoENotInitialized;
  // Stays null when no entry has the cookie; otherwise it takes over the table's reference, to be
  // released after the lock is gone.
  IUnknown* class_object = nullptr;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (auto it = table.registrations.begin();
         it != table.registrations.end(); ++it) {
      if (it->cookie == cookie) {
        class_object = it->class_object;
        // Withdrawn under the table's lock, as it was published: a caller
        // from another process never finds the class gone from the table
        // while its link still stands unmarked.
        if ((it->context & kClsCtxLocalServer) != 0) WithdrawClassObject(it->clsid);
        table.registrations.erase(it);
        break;
      }
    }
  }
  if (class_object == nullptr) return kCoEObjNotReg;
  // Outside the table's lock: the last release may run any destructor.
  class_object->Release();
  return kSOk;
}

HRESULT CoSuspendClassObjects() {
  if (!IsComUsable()) return kCoENotInitialized;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (Registration& r : table.registrations) r.suspended = true;
  return kSOk;
}

HRESULT CoResumeClassObjects() {
  if (!IsComUsable()) return kCoENotInitialized;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (Registration& r : table.registrations) r.suspended = false;
  return kSOk;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context,
                         const IID& iid, void** object) {
  if (object == nullptr) return kEPointer;
  *object = nullptr;
  if (!IsComUsable()) return kCoENotInitialized;
  const HRESULT hr = CreateInstanceHere(clsid, outer, context, iid, object);
  // Only "not registered" leads on to another process. A suspended class answers
  // kCoEServerStopping, which is returned at once, so suspending does not divert callers to a
  // different server.
  if (hr != kRegDbEClassNotReg || (context & kClsCtxLocalServer) == 0) return hr;
  if (outer != nullptr) return kClassENoAggregation;
  return ActivateLocalServer(clsid, iid, object);
}

HRESULT CreateRegisteredInstance(const CLSID& clsid, const IID& iid,
                                 void** object) {
  if (object == nullptr) return kEPointer;
  *object = nullptr;
  if (!IsComUsable()) return kCoENotInitialized;
  // Does not go on to ActivateLocalServer, even though kClsCtxAll includes the local server bit: a
  // process asked to serve a class must not start or call another one for it.
  return CreateInstanceHere(clsid, nullptr, kClsCtxAll, iid, object);
}

namespace {

HRESULT CreateInstanceHere(const CLSID& clsid, IUnknown* outer, DWORD context,
                           const IID& iid, void** object) {
  IUnknown* class_object = nullptr;
  bool suspended = false;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const Registration& r : table.registrations) {
      if (r.clsid != clsid || (r.context & context) == 0) continue;
      if (r.suspended) {
        suspended = true;
        // The search goes on because the same class may have a second entry in another context
        // that is not suspended. The suspended answer is given only when no usable entry turns up.
        continue;
      }
      class_object = r.class_object;
      // Taken while the lock is held: once it is dropped, CoRevokeClassObject on another thread
      // could release the table's reference and destroy the factory during the call below.
      class_object->AddRef();
      break;
    }
  }
  if (class_object == nullptr) {
    return suspended ? kCoEServerStopping : kRegDbEClassNotReg;
  }
  // The factory runs outside the table's lock: creating an object may take a
  // module lock, and releasing one may suspend the class objects.
  void* factory_pointer = nullptr;
  HRESULT hr = class_object->QueryInterface(IClassFactory::kIid,
                                            &factory_pointer);
  if (Succeeded(hr)) {
    IClassFactory* factory = static_cast<IClassFactory*>(factory_pointer);
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    // Keeps the promise of null on failure even if the factory left something in *object.
    if (Failed(hr)) *object = nullptr;
  }
  class_object->Release();
  return hr;
}

}  // namespace

HRESULT CLSIDFromString(const OLECHAR* text, CLSID* clsid) {
  if (clsid == nullptr) return kEInvalidArg;
  const std::optional<GUID> parsed = ParseGuid(text);
  if (!parsed) {
    *clsid = kGuidNull;
    return kCoEClassString;
  }
  *clsid = *parsed;
  return kSOk;
}

HRESULT CLSIDFromProgID(const OLECHAR* progid, CLSID* clsid) {
  if (clsid == nullptr || progid == nullptr) return kEInvalidArg;
  *clsid = kGuidNull;
  // ProgIDs are ASCII; any other character cannot name a registered one.
  std::string key;
  for (const OLECHAR* p = progid; *p != 0; ++p) {
    // A backslash would step into a subkey: "A\B" would look up the key B below A instead of one
    // ProgID.
    if (*p >= 0x80 || *p == u'\\') return kCoEClassString;
    key.push_back(static_cast<char>(*p));
  }
  // The limit applies to the ProgID alone, which is one key name, so it is tested before the
  // subkey is appended.
  if (key.empty() || key.size() > kMaxKeyNameLength) return kCoEClassString;
  key += "\\CLSID";
  HKEY handle = nullptr;
  if (RegOpenKeyEx(kHkeyClassesRoot, key.c_str(), kKeyQueryValue, &handle) !=
      static_cast<LONG>(kErrorSuccess)) {
    return kCoEClassString;
  }
  char text[kGuidTextLength + 2] = {};
  DWORD type = 0;
  DWORD size = sizeof(text);
  const LONG read = RegQueryValueEx(handle, "", &type,
                                    reinterpret_cast<BYTE*>(text), &size);
  // Closed before the result is judged, so none of the returns below leaves the key open.
  RegCloseKey(handle);
  if (read != static_cast<LONG>(kErrorSuccess) || type != kRegSz) {
    return kCoEClassString;
  }
  // The stored text may or may not carry its terminating zero.
  std::string_view value(text, size);
  while (!value.empty() && value.back() == '\0') value.remove_suffix(1);
  const std::optional<GUID> parsed = ParseGuid(value);
  if (!parsed) return kCoEClassString;
  *clsid = *parsed;
  return kSOk;
}

}  // namespace platform
