/*
 * Supplies the slot-by-slot descriptions from which calls on an interface are carried across
 * processes. Descriptions for IDispatch and IDataObject are built in; others are added to a
 * mutex-guarded table keyed by identifier. A description can point to a base, and slot counts,
 * method lookups and identity checks walk that chain.
 */
#include "platform/com_interface_table.h"

#include <map>
#include <mutex>

#include "platform/data_object.h"
#include "platform/dispatch.h"

namespace platform {

namespace {

struct DescriptionTable {
  std::mutex mutex;
  // Holds bare pointers and owns none of the descriptions.
  std::map<IID, const InterfaceDescription*> by_iid;
};

DescriptionTable& Table() {
  // Never destroyed: proxies may still look up during process exit.
  static DescriptionTable* table = new DescriptionTable();
  return *table;
}

}  // namespace

// The chain ends at IUnknown, whose three slots are not listed in `methods`.
size_t InterfaceDescription::SlotCount() const {
  return (base != nullptr ? base->SlotCount() : 3) + methods.size();
}

// Slots below `first` belong to the base chain, and the root answers null for 0 to 2. For
// IDispatch, slot 5 gives 5 - 3 = 2, which is GetIDsOfNames.
const MethodDescription* InterfaceDescription::Method(size_t slot) const {
  const size_t first = base != nullptr ? base->SlotCount() : 3;
  if (slot < first) return base != nullptr ? base->Method(slot) : nullptr;
  if (slot - first >= methods.size()) return nullptr;
  return &methods[slot - first];
}

bool InterfaceDescription::Extends(const IID& id) const {
  if (id == iid || id == IUnknown::kIid) return true;
  return base != nullptr && base->Extends(id);
}

// Entries must follow the declaration order of the interface, since position decides the slot.
// That is why GetTypeInfo keeps an entry though it does not cross. The 2 beside the names and ids
// is the index of the count argument.
const InterfaceDescription& DispatchDescription() {
  static const InterfaceDescription kDispatch{
      IDispatch::kIid,
      &typeid(IDispatch),
      nullptr,
      {
          {{{ArgKind::kUintOut}}},  // GetTypeInfoCount
          {{}, false},              // GetTypeInfo
          // GetIDsOfNames(iid, names, count, locale, ids)
          {{{ArgKind::kGuidIn},
            {ArgKind::kNamesIn, IUnknown::kIid, 2},
            {ArgKind::kLongIn},
            {ArgKind::kLongIn},
            {ArgKind::kDispIdsOut, IUnknown::kIid, 2}}},
          // Invoke(id, iid, locale, flags, params, result, exception,
          //        arg_error)
          {{{ArgKind::kLongIn},
            {ArgKind::kGuidIn},
            {ArgKind::kLongIn},
            {ArgKind::kShortIn},
            {ArgKind::kDispParamsIn},
            {ArgKind::kVariantOut},
            {ArgKind::kNotCrossing},
            {ArgKind::kUintOutOrNull}}},
      }};
  return kDispatch;
}

const InterfaceDescription& DataObjectDescription() {
  static const InterfaceDescription kDataObject{
      IDataObject::kIid,
      &typeid(IDataObject),
      nullptr,
      {
          {{{ArgKind::kFormatIn}, {ArgKind::kMediumOut}}},  // GetData
          {{{ArgKind::kFormatIn}, {ArgKind::kMediumIn}, {ArgKind::kReleaseFlagIn}}},  // SetData
      }};
  return kDataObject;
}

void RegisterInterfaceDescription(const InterfaceDescription* description) {
  DescriptionTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.by_iid[description->iid] = description;
}

const InterfaceDescription* FindInterfaceDescription(const IID& iid) {
  // The built-in two are answered before the table, without registration or locking.
  if (iid == IDispatch::kIid) return &DispatchDescription();
  if (iid == IDataObject::kIid) return &DataObjectDescription();
  DescriptionTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const auto found = table.by_iid.find(iid);
  // The pointer is used after the lock is released, so a registered description must never be
  // destroyed while callers remain.
  return found == table.by_iid.end() ? nullptr : found->second;
}

}  // namespace platform
