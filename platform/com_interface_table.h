// Interface tables: how calls on an interface cross to another process. Each
// interface that may cross is described once, slot by slot, with the kind of
// each argument; the proxies a host calls and the stubs that call the real
// object are made from that description (com_remote.h), never written by
// hand per method.
//
// A method's arguments are pointer-sized or smaller values passed in order
// after the object pointer; every method answers an HRESULT.
#ifndef PLATFORM_COM_INTERFACE_TABLE_H_
#define PLATFORM_COM_INTERFACE_TABLE_H_

#include <cstddef>
#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "platform/base.h"
#include "platform/com_base.h"

namespace platform {

enum class ArgKind : uint8_t {
  kBstrIn,       // BSTR the caller keeps
  kBstrOut,      // BSTR* filled by the callee, freed by the caller
  kByteIn,       // BYTE
  kLongIn,       // LONG
  kUintOut,      // UINT*
  kInterfaceIn,  // an interface pointer (of the argument's `iid`) the callee
                 // may keep with AddRef; crosses as a proxy
  kFormatIn,     // FORMATETC*: the format, aspect, index and medium kind
                 // cross; a target device cannot (kENotImpl)
  kMediumIn,     // STGMEDIUM* given to the callee: its global block crosses
                 // as a copy; who owns it after the call is said by the
                 // method's kReleaseFlagIn
  kMediumOut,    // STGMEDIUM* filled by the callee: the block crosses back as
                 // a new block of the caller's, which the caller releases
  kReleaseFlagIn,  // BOOL: true when the callee takes the kMediumIn media.
                   // Then the caller's own block is released once the call
                   // has carried it over (the callee holds the copy),
                   // otherwise the copy is released after the call
  // The kinds of IDispatch's GetIDsOfNames and Invoke (dispatch_wire.h):
  kShortIn,        // a 16-bit value
  kGuidIn,         // const GUID&: the identifier crosses
  kNamesIn,        // OLECHAR**: as many names as the argument `count_arg`
  kDispIdsOut,     // DISPID*: room for as many ids as the argument `count_arg`
  kDispParamsIn,   // DISPPARAMS*: an Invoke's arguments; by-reference BSTRs
                   // come back with the callee's values
  kVariantOut,     // VARIANT* (may be null) that the callee fills
  kUintOutOrNull,  // UINT* (may be null); keeps its value unless the callee
                   // sets one
  kNotCrossing,    // a pointer (EXCEPINFO*) the callee gets as null
};

// The most arguments a crossing method may take.
constexpr size_t kMaxCallArgs = 8;
// The highest slot a crossing method may sit in.
constexpr size_t kMaxCallSlot = 31;

struct ArgDescription {
  ArgKind kind;
  IID iid = IUnknown::kIid;  // for kInterfaceIn
  uint8_t count_arg = 0;     // for kNamesIn and kDispIdsOut: the index of
                             // the UINT argument that counts them
};

// One method. A method that is not `remoted` answers kENotImpl through a
// proxy (it only makes sense inside one process).
struct MethodDescription {
  std::vector<ArgDescription> args;
  bool remoted = true;
};

// An interface: its identifier, its C++ type (which a proxy names as its
// own, for the checks the compiler's run time makes on virtual calls), the
// interface it extends (null for IUnknown's direct children) and its own
// methods in slot order.
struct InterfaceDescription {
  IID iid;
  const std::type_info* type;
  const InterfaceDescription* base = nullptr;
  std::vector<MethodDescription> methods;

  // The method in `slot` (3 and up), counting the bases' methods first;
  // null for a slot the interface does not have.
  const MethodDescription* Method(size_t slot) const;
  // The number of slots, IUnknown's three included.
  size_t SlotCount() const;
  // True when `id` is this interface or one it extends.
  bool Extends(const IID& id) const;
};

// Describes IDispatch: GetTypeInfoCount, GetIDsOfNames and Invoke cross;
// GetTypeInfo is answered kENotImpl by a proxy. An Invoke's exception
// information does not cross (the callee gets none to fill).
const InterfaceDescription& DispatchDescription();

// Describes IDataObject (GetData and SetData), for blocks in global memory.
const InterfaceDescription& DataObjectDescription();

// Adds `description` (which must live for the whole program, like a static)
// to the table that proxies and stubs consult. REQUIRES every slot below
// kMaxCallSlot + 1, at most kMaxCallArgs arguments per method, and each
// `count_arg` naming a kLongIn argument of its method. A second
// description of one interface replaces the first.
void RegisterInterfaceDescription(const InterfaceDescription* description);

// The description of `iid`, or null when none is registered. IDispatch and
// IDataObject are always known.
const InterfaceDescription* FindInterfaceDescription(const IID& iid);

}  // namespace platform

#endif  // PLATFORM_COM_INTERFACE_TABLE_H_
