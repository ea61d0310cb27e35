/*
 * Looks up and calls dispatch members through a table, and converts VARIANTs for those calls. A
 * caller turns a name into an id with DispatchGetIDsOfNames, then passes the id to DispatchInvoke,
 * which checks the request and hands it to the entry's invoker. The invoker uses the FromVariant
 * overloads, which lend out pointers without copying strings or adding references. Giving up what
 * a VARIANT owns is the work of VariantClear.
 */
#include "platform/dispatch.h"

namespace platform {

void VariantInit(VARIANT* v) {
  if (v == nullptr) return;
  v->vt = kVtEmpty;
  v->reserved[0] = v->reserved[1] = v->reserved[2] = 0;
  v->bstr_value = nullptr;
}

HRESULT VariantClear(VARIANT* v) {
  if (v == nullptr) return kEInvalidArg;
  // By-reference kinds own nothing, so a referenced BSTR goes straight to VariantInit without
  // being freed.
  if ((v->vt & kVtByRef) == 0) {
    switch (v->vt) {
      case kVtEmpty:
      case kVtI4:
      case kVtBool:
      case kVtUi1:
        break;
      case kVtBstr:
        SysFreeString(v->bstr_value);
        break;
      case kVtDispatch:
        if (v->dispatch_value != nullptr) v->dispatch_value->Release();
        break;
      case kVtUnknown:
        if (v->unknown_value != nullptr) v->unknown_value->Release();
        break;
      default:
        return kDispEBadVarType;
    }
  } else if ((v->vt & ~kVtByRef) != kVtBstr) {
    return kDispEBadVarType;
  }
  VariantInit(v);
  return kSOk;
}

namespace {

char16_t FoldAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The view a carries its length while b ends in zero; testing b[i] first keeps the loop from
// reading past a shorter b. Against Repeat, Repea fails at index 5 and Repeats at the closing
// check.
bool SameNameIgnoringCase(std::u16string_view a, const OLECHAR* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == 0 || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return b[i] == 0;
}

}  // namespace

HRESULT DispatchGetIDsOfNames(DispatchTable table, const IID& iid,
                              OLECHAR** names, UINT count, DISPID* ids) {
  if (iid != kGuidNull) return kDispEUnknownInterface;
  if (names == nullptr || ids == nullptr) return kEInvalidArg;
  if (count == 0) return kSOk;
  HRESULT hr = kSOk;
  // Set before the search so that a null or unmatched name leaves it standing, which the check
  // below turns into the error.
  ids[0] = kDispIdUnknown;
  if (names[0] != nullptr) {
    for (const DispatchEntry& entry : table) {
      if (SameNameIgnoringCase(entry.name, names[0])) {
        ids[0] = entry.id;
        break;
      }
    }
  }
  if (ids[0] == kDispIdUnknown) hr = kDispEUnknownName;
  for (UINT i = 1; i < count; ++i) {
    ids[i] = kDispIdUnknown;
    hr = kDispEUnknownName;
  }
  return hr;
}

HRESULT DispatchInvoke(DispatchTable table, IDispatch* target, DISPID id,
                       const IID& iid, uint16_t flags, DISPPARAMS* params,
                       VARIANT* result, UINT* arg_error) {
  if (iid != kGuidNull) return kDispEUnknownInterface;
  if ((flags & (kDispatchMethod | kDispatchPropertyGet)) == 0) {
    return kDispEMemberNotFound;
  }
  const DispatchEntry* found = nullptr;
  for (const DispatchEntry& entry : table) {
    if (entry.id == id) {
      found = &entry;
      break;
    }
  }
  if (found == nullptr) return kDispEMemberNotFound;
  // Null params count as a call without arguments; none lives until the invoker returns.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (params == nullptr) params = &none;
  if (params->named_count != 0) return kDispENoNamedArgs;
  try {
    return found->invoke(target, *params, result, arg_error);
  } catch (...) {
    return kDispEException;
  }
}

namespace dispatch_internal {

HRESULT FromVariant(const VARIANT& v, BSTR& out) {
  if (v.vt == kVtBstr) {
    // The string stays the variant's own; nothing is copied.
    out = v.bstr_value;
    return kSOk;
  }
  if (v.vt == (kVtBstr | kVtByRef) && v.bstr_ref != nullptr) {
    out = *v.bstr_ref;
    return kSOk;
  }
  return kDispETypeMismatch;
}

HRESULT FromVariant(const VARIANT& v, BYTE& out) {
  switch (v.vt) {
    case kVtUi1:
      out = v.byte_value;
      return kSOk;
    case kVtBool:
      // Folds kVariantTrue, which is -1, and other non-zero values to 1.
      out = v.bool_value != kVariantFalse ? 1 : 0;
      return kSOk;
    case kVtI4:
      // The range is checked before the narrowing cast: 256 would become 0 and -1 would become
      // 255.
      if (v.long_value < 0 || v.long_value > 0xFF) return kDispEOverflow;
      out = static_cast<BYTE>(v.long_value);
      return kSOk;
    default:
      return kDispETypeMismatch;
  }
}

HRESULT FromVariant(const VARIANT& v, LONG& out) {
  switch (v.vt) {
    case kVtI4:
      out = v.long_value;
      return kSOk;
    case kVtUi1:
      out = v.byte_value;
      return kSOk;
    // A VARIANT_BOOL is a mismatch here, unlike for BYTE.
    default:
      return kDispETypeMismatch;
  }
}

HRESULT FromVariant(const VARIANT& v, IDispatch*& out) {
  if (v.vt != kVtDispatch) return kDispETypeMismatch;
  out = v.dispatch_value;
  return kSOk;
}

HRESULT FromVariant(const VARIANT& v, BSTR*& out) {
  if (v.vt != (kVtBstr | kVtByRef) || v.bstr_ref == nullptr) {
    return kDispETypeMismatch;
  }
  out = v.bstr_ref;
  return kSOk;
}

}  // namespace dispatch_internal

}  // namespace platform
