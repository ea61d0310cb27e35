// The values of IDispatch calls on the wire (com_wire.h): the names of
// GetIDsOfNames, and the VARIANTs of Invoke's arguments and result, so that
// a dispatch caller in one process reaches an object in another.
//
// A VARIANT crosses when it holds nothing, a LONG, a BYTE, a VARIANT_BOOL, a
// BSTR, an IDispatch pointer (as a proxy, through the connection's hooks) or
// a BSTR by reference (its value crosses; the callee's new value comes
// back). Other kinds do not cross: Put answers false, and the caller's call
// answers kDispEBadVarType. Reading checks every count against the limits
// below and every length against the bytes that are there.
#ifndef PLATFORM_DISPATCH_WIRE_H_
#define PLATFORM_DISPATCH_WIRE_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com_wire.h"
#include "platform/dispatch.h"

namespace platform {

// The most names one GetIDsOfNames and the most arguments one Invoke may
// carry across.
constexpr uint32_t kMaxCrossingNames = 64;
constexpr uint32_t kMaxCrossingDispatchArgs = 64;

// How interface pointers inside VARIANTs cross: the sending side exports
// the object (0 when it cannot), the receiving side makes a proxy (with one
// reference for the receiver) or null for id 0.
struct DispatchCrossing {
  std::function<uint64_t(IDispatch*)> export_object;
  std::function<IDispatch*(uint64_t)> make_proxy;
};

// A value VARIANT (no by-reference kind). False when its kind cannot cross
// or its object cannot be exported.
bool PutVariant(WireWriter& writer, const VARIANT& value, const DispatchCrossing& crossing);
// Fills `value`, which then owns what it holds (VariantClear frees it).
// False, with `value` empty, for a malformed or unknown value.
bool GetVariant(WireReader& reader, VARIANT* value, const DispatchCrossing& crossing);

// `count` names (null `names`: absent), each up to its zero unit.
void PutNames(WireWriter& writer, OLECHAR* const* names, uint32_t count);

// The names of one GetIDsOfNames as the serving side hands them on.
class CrossedNames {
 public:
  // False for a malformed list.
  bool Read(WireReader& reader);
  // Null when the caller passed none; otherwise `count()` zero-ended names
  // (a null entry where the caller's was null).
  OLECHAR** names();
  uint32_t count() const { return static_cast<uint32_t>(pointers_.size()); }

 private:
  bool present_ = false;
  std::vector<std::u16string> texts_;
  std::vector<bool> given_;
  std::vector<OLECHAR*> pointers_;
};

// The arguments of one Invoke, from the caller's side: false when one of
// them cannot cross.
bool PutDispParams(WireWriter& writer, const DISPPARAMS* params,
                   const DispatchCrossing& crossing);

// The by-reference values that came back for `params`, read whole before
// any is stored (ReadReturnedRefs), then stored (StoreReturnedRefs): a
// callee that set a new value replaces the caller's value without freeing
// it, as a callee in the caller's own process does.
struct ReturnedRefs {
  std::vector<std::optional<std::u16string>> values;  // one per by-reference argument
  std::vector<bool> changed;
};
bool ReadReturnedRefs(WireReader& reader, const DISPPARAMS* params, ReturnedRefs* refs);
void StoreReturnedRefs(const ReturnedRefs& refs, DISPPARAMS* params);

// The arguments of one Invoke as the serving side hands them on; what they
// hold is freed with them.
class CrossedDispParams {
 public:
  CrossedDispParams() = default;
  ~CrossedDispParams();
  CrossedDispParams(const CrossedDispParams&) = delete;
  CrossedDispParams& operator=(const CrossedDispParams&) = delete;

  // False for a malformed list.
  bool Read(WireReader& reader, const DispatchCrossing& crossing);
  // Null when the caller passed none.
  DISPPARAMS* params() { return present_ ? &params_ : nullptr; }
  // Sends back each by-reference value after the call.
  void PutReturnedRefs(WireWriter& writer) const;

 private:
  bool present_ = false;
  std::vector<VARIANT> args_;
  std::vector<DISPID> named_;
  // Storage of the by-reference BSTRs, in argument order, and the values
  // they held before the call.
  std::vector<BSTR> refs_;
  std::vector<BSTR> sent_;
  DISPPARAMS params_{nullptr, nullptr, 0, 0};
};

}  // namespace platform

#endif  // PLATFORM_DISPATCH_WIRE_H_
