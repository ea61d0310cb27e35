// IDispatch: calling an object's methods by name and dispatch id instead of
// through its interface table. An interface that supports it describes its
// methods once, in a static table of {name, dispatch id, member function};
// the table answers GetIDsOfNames (names compared ignoring ASCII case) and
// Invoke (arguments taken from VARIANTs and handed to the member function).
//
// Arguments are the kinds the engine's interfaces use: BSTR, BYTE (also from
// a VARIANT_BOOL or a small long), LONG, IDispatch*, and BSTR* out arguments,
// either passed by reference or, as the last argument, returned through
// Invoke's result. Arguments arrive in DISPPARAMS in reverse order (the last
// argument first), as every dispatch caller passes them. There is no type
// information: GetTypeInfoCount answers 0.
#ifndef PLATFORM_DISPATCH_H_
#define PLATFORM_DISPATCH_H_

#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/base.h"
#include "platform/bstr.h"
#include "platform/com_base.h"

namespace platform {

class IDispatch;
class ITypeInfo;       // never handed out here
struct EXCEPINFO;      // never filled here

using DISPID = LONG;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;

constexpr VARIANT_BOOL kVariantTrue = -1;
constexpr VARIANT_BOOL kVariantFalse = 0;

// VARIANT kinds this layer knows.
constexpr VARTYPE kVtEmpty = 0;
constexpr VARTYPE kVtI4 = 3;
constexpr VARTYPE kVtBstr = 8;
constexpr VARTYPE kVtDispatch = 9;
constexpr VARTYPE kVtBool = 11;
constexpr VARTYPE kVtUnknown = 13;
constexpr VARTYPE kVtUi1 = 17;
constexpr VARTYPE kVtByRef = 0x4000;

// Invoke flags.
constexpr uint16_t kDispatchMethod = 0x1;
constexpr uint16_t kDispatchPropertyGet = 0x2;

constexpr DISPID kDispIdUnknown = -1;

// Result codes of the dispatch calls.
constexpr HRESULT kDispEUnknownInterface = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT kDispEMemberNotFound = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT kDispEParamNotFound = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT kDispETypeMismatch = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT kDispEUnknownName = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT kDispENoNamedArgs = static_cast<HRESULT>(0x80020007u);
constexpr HRESULT kDispEBadVarType = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT kDispEException = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT kDispEOverflow = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT kDispEBadIndex = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT kDispEBadParamCount = static_cast<HRESULT>(0x8002000Eu);

// A tagged value. Owns what it holds by value (a BSTR, an interface
// reference) once VariantClear is its owner's way of letting go; by-reference
// kinds (kVtByRef | kind) point at the caller's storage and own nothing.
struct VARIANT {
  VARTYPE vt;
  uint16_t reserved[3];
  union {
    LONG long_value;
    BYTE byte_value;
    VARIANT_BOOL bool_value;
    BSTR bstr_value;
    IUnknown* unknown_value;
    IDispatch* dispatch_value;
    BSTR* bstr_ref;
  };
};

// Makes `v` empty without looking at what it held.
void VariantInit(VARIANT* v);
// Frees what `v` owns (a BSTR is freed, an interface released) and makes it
// empty. kDispEBadVarType (and `v` untouched) for a kind this layer does not
// know.
HRESULT VariantClear(VARIANT* v);

// The arguments of one Invoke, last argument first.
struct DISPPARAMS {
  VARIANT* args;
  DISPID* named_args;
  UINT count;
  UINT named_count;
};

// The dispatch interface. Slots 3 to 6 follow IUnknown's three.
class IDispatch : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{00020400-0000-0000-C000-000000000046}");
  using Base = IUnknown;

  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  // Fills ids[0] with the dispatch id of names[0]. Further names (argument
  // names) are not known: their ids become kDispIdUnknown and the answer is
  // kDispEUnknownName, as for an unknown method name.
  virtual HRESULT GetIDsOfNames(const IID& iid, OLECHAR** names, UINT count,
                                LCID locale, DISPID* ids) = 0;
  // Calls the member `id` with `params`. `result` (may be null; REQUIRES
  // it to be empty, it is overwritten) receives the method's return value; `arg_error` (may be null) the index in
  // params->args of an argument that could not be converted.
  virtual HRESULT Invoke(DISPID id, const IID& iid, LCID locale,
                         uint16_t flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* arg_error) = 0;

 protected:
  ~IDispatch() = default;
};

// One method in a dispatch table. `invoke` receives the object's IDispatch
// pointer (of the interface the table describes).
using DispatchInvoker = HRESULT (*)(IDispatch* target,
                                    const DISPPARAMS& params, VARIANT* result,
                                    UINT* arg_error);
struct DispatchEntry {
  std::u16string_view name;
  DISPID id;
  DispatchInvoker invoke;
};
using DispatchTable = std::span<const DispatchEntry>;

// The dispatch table of a dispatch interface: specialise with
//   static DispatchTable Table();
// for each interface whose objects answer Invoke (see DispatchMember).
template <typename Interface>
struct DispatchTraits;

// GetIDsOfNames and Invoke over a table; what the dispatch objects of
// com_object.h answer. Invoke accepts kDispatchMethod and
// kDispatchPropertyGet, no named arguments, and turns an exception out of
// the member into kDispEException.
HRESULT DispatchGetIDsOfNames(DispatchTable table, const IID& iid,
                              OLECHAR** names, UINT count, DISPID* ids);
HRESULT DispatchInvoke(DispatchTable table, IDispatch* target, DISPID id,
                       const IID& iid, uint16_t flags, DISPPARAMS* params,
                       VARIANT* result, UINT* arg_error);

namespace dispatch_internal {

// Conversions of one argument; kDispETypeMismatch / kDispEOverflow when the
// VARIANT does not hold the kind the member takes.
HRESULT FromVariant(const VARIANT& v, BSTR& out);
HRESULT FromVariant(const VARIANT& v, BYTE& out);
HRESULT FromVariant(const VARIANT& v, LONG& out);
HRESULT FromVariant(const VARIANT& v, IDispatch*& out);
HRESULT FromVariant(const VARIANT& v, BSTR*& out);

template <typename M>
struct MemberTraits;
template <typename C, typename... A>
struct MemberTraits<HRESULT (C::*)(A...)> {
  using Class = C;
  static constexpr size_t kArity = sizeof...(A);
  using Args = std::tuple<std::remove_cvref_t<A>...>;
};

template <auto kMethod>
HRESULT InvokeMember(IDispatch* target, const DISPPARAMS& params,
                     VARIANT* result, UINT* arg_error) {
  using Traits = MemberTraits<decltype(kMethod)>;
  using Class = typename Traits::Class;
  using Args = typename Traits::Args;
  constexpr size_t kArity = Traits::kArity;
  static_assert(std::is_base_of_v<IDispatch, Class>,
                "dispatch members belong to a dispatch interface");

  // A last BSTR* argument that the caller did not pass is the return value.
  bool returns_value = false;
  if constexpr (kArity > 0) {
    if constexpr (std::is_same_v<std::tuple_element_t<kArity - 1, Args>,
                                 BSTR*>) {
      returns_value = params.count + 1 == kArity;
    }
  }
  const size_t passed = kArity - (returns_value ? 1 : 0);
  if (params.count != passed) return kDispEBadParamCount;
  if (passed > 0 && params.args == nullptr) return kDispEBadParamCount;

  Args args{};
  BSTR return_value = nullptr;
  HRESULT hr = kSOk;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (([&] {
       if (Failed(hr)) return;
       if constexpr (std::is_same_v<std::tuple_element_t<I, Args>, BSTR*>) {
         if (I == passed) {  // only the last argument can be the return value
           std::get<I>(args) = &return_value;
           return;
         }
       }
       const UINT slot = static_cast<UINT>(passed - 1 - I);
       hr = FromVariant(params.args[slot], std::get<I>(args));
       if (Failed(hr) && arg_error != nullptr) *arg_error = slot;
     }()),
     ...);
  }(std::make_index_sequence<kArity>{});
  if (Failed(hr)) return hr;

  Class* object = static_cast<Class*>(target);
  hr = std::apply(
      [&](auto... a) { return (object->*kMethod)(a...); }, args);
  if (returns_value) {
    if (Succeeded(hr) && result != nullptr) {
      VariantInit(result);
      result->vt = kVtBstr;
      result->bstr_value = return_value;
    } else {
      SysFreeString(return_value);
    }
  }
  return hr;
}

}  // namespace dispatch_internal

// A table entry that calls the interface member `kMethod` (a pointer to a
// member function of a dispatch interface returning HRESULT).
template <auto kMethod>
constexpr DispatchEntry DispatchMember(std::u16string_view name, DISPID id) {
  return DispatchEntry{name, id, &dispatch_internal::InvokeMember<kMethod>};
}

}  // namespace platform

#endif  // PLATFORM_DISPATCH_H_
