// Activation: the process-wide table of class objects and the calls that
// create objects through it. A server registers the class factory of each
// class it offers; a host in the same process creates an object with
// CoCreateInstance exactly as it would reach a local server, and gets an
// interface pointer it calls directly. A class registered in the local
// server context is also published to other processes of the same user, and
// a class that no code of this process registered is created in the local
// server program the registry names for it (com_remote.h).
//
// Every call here REQUIRES the calling thread to be usable for COM
// (com_apartment.h) and otherwise answers kCoENotInitialized.
#ifndef PLATFORM_CLASS_TABLE_H_
#define PLATFORM_CLASS_TABLE_H_

#include <new>

#include "platform/base.h"
#include "platform/com_apartment.h"
#include "platform/com_base.h"
#include "platform/com_module.h"
#include "platform/com_object.h"

namespace platform {

// Class contexts.
constexpr DWORD kClsCtxInprocServer = 0x1;
constexpr DWORD kClsCtxInprocHandler = 0x2;
constexpr DWORD kClsCtxLocalServer = 0x4;
constexpr DWORD kClsCtxRemoteServer = 0x10;
constexpr DWORD kClsCtxAll = 0x17;

// Registration kinds. Only multiple use is offered: every CoCreateInstance
// may use the registered class object until it is revoked.
constexpr DWORD kRegClsMultipleUse = 1;

// The object that creates the objects of one class.
class IClassFactory : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{00000001-0000-0000-C000-000000000046}");
  using Base = IUnknown;

  // A new object's interface `iid` in *object. kClassENoAggregation for a
  // non-null `outer`.
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid,
                                 void** object) = 0;
  // Locks (true) or unlocks (false) the server module.
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Registers `class_object` (which answers IClassFactory) for `clsid` in the
// contexts `context`, with `flags` kRegClsMultipleUse; takes a reference on
// it, held until CoRevokeClassObject. Stores the registration's cookie. With
// kClsCtxLocalServer the class is also published (PublishClassObject); when
// that fails the class still serves this process and the reason is written
// to the standard error.
// E_INVALIDARG for a null object or cookie, or flags other than multiple
// use; kCoEObjIsReg when the class is already registered in an overlapping
// context and not revoked.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* class_object,
                              DWORD context, DWORD flags, DWORD* cookie);

// Removes a registration and releases its class object. kCoEObjNotReg for an
// unknown (or already revoked) cookie.
HRESULT CoRevokeClassObject(DWORD cookie);

// Refuses new activations of every class object registered now: a
// CoCreateInstance of such a class answers kCoEServerStopping until it is
// revoked. Classes registered later are not affected.
HRESULT CoSuspendClassObjects();

// Accepts activations again of every class object that is registered now.
HRESULT CoResumeClassObjects();

// Creates an object of `clsid` and stores its interface `iid` in *object
// (null on failure). A class registered here in one of the contexts
// `context` asks for is created through its class object: the class
// factory's own answer, kCoEServerStopping when it is suspended. Otherwise,
// when `context` includes kClsCtxLocalServer, the object is created in the
// process that serves the class, started when needed, and *object is a
// proxy (ActivateLocalServer in com_remote.h gives the answers). Otherwise
// kRegDbEClassNotReg.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context,
                         const IID& iid, void** object);

// Creates an object of `clsid` only through a class object registered in
// this process, in any context: what a serving process does for a host.
HRESULT CreateRegisteredInstance(const CLSID& clsid, const IID& iid,
                                 void** object);

// The identifier in registry text form ("{XXXXXXXX-...}"); kCoEClassString
// for any other text. Needs no apartment.
HRESULT CLSIDFromString(const OLECHAR* text, CLSID* clsid);

// The class identifier registered for a ProgID: the default value of
// HKEY_CLASSES_ROOT\<progid>\CLSID. kCoEClassString when the ProgID is not
// registered or its value is not an identifier. Needs no apartment.
HRESULT CLSIDFromProgID(const OLECHAR* progid, CLSID* clsid);

// The class factory of an object class T (a ComObjectRoot with a default
// constructor): each CreateInstance builds a ComObject<T>, which holds a
// module lock for its life. The factory itself holds no module lock.
template <typename T>
class ClassFactory : public ComObjectRoot<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, const IID& iid,
                         void** object) override {
    if (object == nullptr) return kEPointer;
    *object = nullptr;
    if (outer != nullptr) return kClassENoAggregation;
    ComObject<T>* created = nullptr;
    try {
      created = new ComObject<T>();
    } catch (const std::bad_alloc&) {
      return kEOutOfMemory;
    } catch (...) {
      return kEFail;
    }
    // Hold the object while asking, so a refused interface deletes it.
    created->AddRef();
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
  }

  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      GetComModule().Lock();
    } else {
      GetComModule().Unlock();
    }
    return kSOk;
  }
};

}  // namespace platform

#endif  // PLATFORM_CLASS_TABLE_H_
