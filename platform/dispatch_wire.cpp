/*
 * Turns the arguments, names and by-reference results of dispatch calls into bytes and back. Each
 * Put function has a reader that takes the same fields in the same order, so a change on one side
 * needs the same change on the other. For a call, PutDispParams writes the caller's arguments,
 * CrossedDispParams::Read rebuilds and owns them, PutReturnedRefs writes the strings the callee
 * replaced, and ReadReturnedRefs with StoreReturnedRefs puts those into the caller's arguments.
 * Lists and texts carry a presence flag, which keeps null apart from empty.
 */
#include "platform/dispatch_wire.h"

#include <utility>

#include "platform/bstr.h"

namespace platform {

namespace {

// The length comes from the BSTR itself, not from a search for a zero, so zero units inside the
// text cross too.
void PutBstr(WireWriter& writer, BSTR text) {
  writer.PutText(text, text != nullptr ? SysStringLen(text) : 0, text != nullptr);
}

// A BSTR of the text read; null for an absent one. False when malformed.
bool GetBstr(WireReader& reader, BSTR* text) {
  std::u16string read;
  bool present = false;
  if (!reader.GetText(&read, &present)) return false;
  *text = present ? SysAllocStringLen(read.data(), static_cast<uint32_t>(read.size())) : nullptr;
  return true;
}

// Needs a non-null text that ends in a zero unit; PutNames tests for null before calling.
size_t TextLength(const OLECHAR* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

bool PutVariant(WireWriter& writer, const VARIANT& value, const DispatchCrossing& crossing) {
  // The kind goes out before the value is looked at, so after a false answer the writer already
  // holds part of this VARIANT.
  writer.PutUint32(value.vt);
  switch (value.vt) {
    case kVtEmpty:
      return true;
    case kVtI4:
      writer.PutUint32(static_cast<uint32_t>(value.long_value));
      return true;
    case kVtUi1:
      writer.PutByte(value.byte_value);
      return true;
    case kVtBool:
      // The step through uint16_t stops sign extension: -1 goes out as 0x0000FFFF, which
      // GetVariant accepts, and not as 0xFFFFFFFF, which it refuses.
      writer.PutUint32(static_cast<uint32_t>(static_cast<uint16_t>(value.bool_value)));
      return true;
    case kVtBstr:
      PutBstr(writer, value.bstr_value);
      return true;
    case kVtDispatch: {
      uint64_t id = 0;
      if (value.dispatch_value != nullptr) {
        id = crossing.export_object(value.dispatch_value);
        // Id 0 already stands for a null pointer, so a failed export must stop here or the
        // receiver would see a null object.
        if (id == 0) return false;
      }
      writer.PutUint64(id);
      return true;
    }
    default:
      return false;
  }
}

bool GetVariant(WireReader& reader, VARIANT* value, const DispatchCrossing& crossing) {
  // `vt` stays empty until the value has been read whole, so no early return leaves a kind that
  // claims a value which was never set.
  VariantInit(value);
  uint32_t kind = 0;
  if (!reader.GetUint32(&kind)) return false;
  switch (kind) {
    case kVtEmpty:
      return true;
    case kVtI4: {
      uint32_t number = 0;
      if (!reader.GetUint32(&number)) return false;
      value->long_value = static_cast<LONG>(number);
      break;
    }
    case kVtUi1:
      if (!reader.GetByte(&value->byte_value)) return false;
      break;
    case kVtBool: {
      uint32_t flag = 0;
      if (!reader.GetUint32(&flag) || flag > 0xFFFF) return false;
      value->bool_value = static_cast<VARIANT_BOOL>(static_cast<uint16_t>(flag));
      break;
    }
    case kVtBstr:
      if (!GetBstr(reader, &value->bstr_value)) return false;
      break;
    case kVtDispatch: {
      uint64_t id = 0;
      if (!reader.GetUint64(&id)) return false;
      value->dispatch_value = id != 0 ? crossing.make_proxy(id) : nullptr;
      break;
    }
    default:
      return false;
  }
  value->vt = static_cast<VARTYPE>(kind);
  return true;
}

void PutNames(WireWriter& writer, OLECHAR* const* names, uint32_t count) {
  // Null `names` is sent as the flag alone; `count` is then neither used nor written.
  writer.PutByte(names != nullptr ? 1 : 0);
  if (names == nullptr) return;
  writer.PutUint32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const OLECHAR* name = names[i];
    writer.PutText(name, name != nullptr ? static_cast<uint32_t>(TextLength(name)) : 0,
                   name != nullptr);
  }
}

bool CrossedNames::Read(WireReader& reader) {
  uint8_t flag = 0;
  if (!reader.GetByte(&flag) || flag > 1) return false;
  present_ = flag == 1;
  if (!present_) return true;
  uint32_t count = 0;
  // The limit is tested before the resizes, so a count taken from the wire cannot ask for a huge
  // allocation.
  if (!reader.GetUint32(&count) || count > kMaxCrossingNames) return false;
  texts_.resize(count);
  given_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    bool present = false;
    if (!reader.GetText(&texts_[i], &present)) return false;
    // A name ends at its first zero unit, as the caller's did.
    texts_[i] = texts_[i].substr(0, texts_[i].find(u'\0'));
    given_[i] = present;
  }
  // Pointers are taken only once every text has its final content, because assigning to a string
  // may move its characters. A text that was absent becomes a null entry.
  pointers_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    pointers_[i] = given_[i] ? texts_[i].data() : nullptr;
  }
  return true;
}

OLECHAR** CrossedNames::names() { return present_ ? pointers_.data() : nullptr; }

bool PutDispParams(WireWriter& writer, const DISPPARAMS* params,
                   const DispatchCrossing& crossing) {
  writer.PutByte(params != nullptr ? 1 : 0);
  if (params == nullptr) return true;
  // `named_count` may not exceed `count`, the same rule CrossedDispParams::Read applies, and an
  // array pointer may be null only when its count is 0.
  if (params->count > kMaxCrossingDispatchArgs || params->named_count > params->count ||
      (params->count != 0 && params->args == nullptr) ||
      (params->named_count != 0 && params->named_args == nullptr)) {
    return false;
  }
  // Every kind is checked before any object is exported for the call.
  for (UINT i = 0; i < params->count; ++i) {
    switch (params->args[i].vt) {
      case kVtEmpty:
      case kVtI4:
      case kVtUi1:
      case kVtBool:
      case kVtBstr:
      case kVtDispatch:
        break;
      // PutVariant does not take this kind; the second loop below writes the string it points to.
      case kVtBstr | kVtByRef:
        if (params->args[i].bstr_ref == nullptr) return false;
        break;
      default:
        return false;
    }
  }
  writer.PutUint32(params->count);
  writer.PutUint32(params->named_count);
  for (UINT i = 0; i < params->named_count; ++i) {
    writer.PutUint32(static_cast<uint32_t>(params->named_args[i]));
  }
  for (UINT i = 0; i < params->count; ++i) {
    const VARIANT& arg = params->args[i];
    if (arg.vt == (kVtBstr | kVtByRef)) {
      if (arg.bstr_ref == nullptr) return false;
      writer.PutUint32(arg.vt);
      PutBstr(writer, *arg.bstr_ref);
    } else if (!PutVariant(writer, arg, crossing)) {
      // The kinds have passed by now, but this can still fail when an object cannot be exported.
      return false;
    }
  }
  return true;
}

bool ReadReturnedRefs(WireReader& reader, const DISPPARAMS* params, ReturnedRefs* refs) {
  if (params == nullptr) return true;
  for (UINT i = 0; i < params->count; ++i) {
    // The wire carries no argument index. Both sides walk the arguments in order and count only
    // the by-reference ones, so `params` must be the list that was sent.
    if (params->args[i].vt != (kVtBstr | kVtByRef)) continue;
    uint8_t changed = 0;
    if (!reader.GetByte(&changed) || changed > 1) return false;
    refs->changed.push_back(changed == 1);
    std::optional<std::u16string> value;
    if (changed == 1) {
      std::u16string text;
      bool present = false;
      if (!reader.GetText(&text, &present)) return false;
      if (present) value = std::move(text);
    }
    // An unchanged argument gets an entry too, which keeps `values` and `changed` in step. Flags 0
    // and 1 with a text give values {none, text}; a changed value without text means the callee
    // stored null.
    refs->values.push_back(std::move(value));
  }
  return true;
}

void StoreReturnedRefs(const ReturnedRefs& refs, DISPPARAMS* params) {
  if (params == nullptr) return;
  // `next` counts by-reference arguments, not all of them: with kinds LONG, BSTR by reference,
  // BSTR by reference, argument 2 takes entry 1.
  size_t next = 0;
  for (UINT i = 0; i < params->count && next < refs.values.size(); ++i) {
    if (params->args[i].vt != (kVtBstr | kVtByRef)) continue;
    if (refs.changed[next]) {
      const std::optional<std::u16string>& value = refs.values[next];
      *params->args[i].bstr_ref =
          value ? SysAllocStringLen(value->data(), static_cast<uint32_t>(value->size())) : nullptr;
    }
    ++next;
  }
}

CrossedDispParams::~CrossedDispParams() {
  for (VARIANT& arg : args_) {
    // By-reference arguments only point into `refs_`, and the loop below frees those strings.
    if ((arg.vt & kVtByRef) == 0) VariantClear(&arg);
  }
  for (size_t i = 0; i < refs_.size(); ++i) {
    // The callee's new value, when it set one, and the value sent in.
    if (refs_[i] != sent_[i]) SysFreeString(refs_[i]);
    SysFreeString(sent_[i]);
  }
}

bool CrossedDispParams::Read(WireReader& reader, const DispatchCrossing& crossing) {
  uint8_t flag = 0;
  if (!reader.GetByte(&flag) || flag > 1) return false;
  present_ = flag == 1;
  if (!present_) return true;
  uint32_t count = 0;
  uint32_t named = 0;
  if (!reader.GetUint32(&count) || !reader.GetUint32(&named) ||
      count > kMaxCrossingDispatchArgs || named > count) {
    return false;
  }
  named_.resize(named);
  for (uint32_t i = 0; i < named; ++i) {
    uint32_t id = 0;
    if (!reader.GetUint32(&id)) return false;
    named_[i] = static_cast<DISPID>(id);
  }
  // Room for every by-reference value first: the arguments point into it.
  refs_.reserve(count);
  sent_.reserve(count);
  args_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Peek the kind: a by-reference BSTR is read here, every other kind by
    // GetVariant.
    WireReader look = reader;
    uint32_t kind = 0;
    if (!look.GetUint32(&kind)) return false;
    VARIANT arg;
    VariantInit(&arg);
    if (kind == (kVtBstr | kVtByRef)) {
      // Steps over the kind that was just peeked, so the text comes next.
      reader.GetUint32(&kind);
      BSTR value = nullptr;
      if (!GetBstr(reader, &value)) return false;
      refs_.push_back(value);
      sent_.push_back(value);
      arg.vt = static_cast<VARTYPE>(kind);
      // This address stays good because the reserve above leaves room for `count` entries and the
      // vector never has to grow.
      arg.bstr_ref = &refs_.back();
    } else if (!GetVariant(reader, &arg, crossing)) {
      return false;
    }
    args_.push_back(arg);
  }
  params_ = DISPPARAMS{args_.empty() ? nullptr : args_.data(),
                       named_.empty() ? nullptr : named_.data(), count, named};
  return true;
}

void CrossedDispParams::PutReturnedRefs(WireWriter& writer) const {
  for (size_t i = 0; i < refs_.size(); ++i) {
    // Compares pointers, not text: a new BSTR with the same characters still counts as changed.
    const bool changed = refs_[i] != sent_[i];
    writer.PutByte(changed ? 1 : 0);
    if (changed) PutBstr(writer, refs_[i]);
  }
}

}  // namespace platform
