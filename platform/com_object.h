// The common root of this layer's COM objects: one interlocked reference
// count shared by all the object's interfaces, QueryInterface answered from
// the interfaces the object lists, and IDispatch answered from the dispatch
// table of the first dispatch interface listed (dispatch.h).
//
//   class Sink : public ComObjectRoot<ITranslationSink> { ... };
//
// QueryInterface answers each listed interface and every interface it
// extends (IDispatch, IUnknown), searching the list in order; IUnknown always
// gives the first listed interface's pointer. An object starts with a count
// of 0 (its creator's QueryInterface or AddRef takes the first reference)
// and deletes itself when Release brings the count back to 0.
#ifndef PLATFORM_COM_OBJECT_H_
#define PLATFORM_COM_OBJECT_H_

#include <atomic>
#include <type_traits>

#include "platform/com_base.h"
#include "platform/dispatch.h"

namespace platform {

namespace com_object_internal {

template <typename... Interfaces>
struct FirstDispatch {
  using type = void;
};
template <typename First, typename... Rest>
struct FirstDispatch<First, Rest...> {
  using type =
      std::conditional_t<std::is_base_of_v<IDispatch, First>, First,
                         typename FirstDispatch<Rest...>::type>;
};

// The pointer for `iid` along Interface's chain of bases, or null.
template <typename Level, typename Interface>
void* FindInChain(Interface* object, const IID& iid) {
  if (iid == Level::kIid) {
    return static_cast<void*>(static_cast<Level*>(object));
  }
  if constexpr (std::is_same_v<Level, IUnknown>) {
    return nullptr;
  } else {
    static_assert(!(Level::kIid == Level::Base::kIid),
                  "every interface names its own identifier");
    return FindInChain<typename Level::Base>(object, iid);
  }
}

}  // namespace com_object_internal

template <typename... Interfaces>
class ComObjectRoot : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "an object has an interface");
  using DispatchInterface =
      typename com_object_internal::FirstDispatch<Interfaces...>::type;

 public:
  ComObjectRoot(const ComObjectRoot&) = delete;
  ComObjectRoot& operator=(const ComObjectRoot&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return kEPointer;
    void* found = nullptr;
    ((found = found != nullptr
                  ? found
                  : com_object_internal::FindInChain<Interfaces>(
                        static_cast<Interfaces*>(this), iid)),
     ...);
    *object = found;
    if (found == nullptr) return kENoInterface;
    AddRef();
    return kSOk;
  }

  ULONG AddRef() override {
    return static_cast<ULONG>(ref_count_.fetch_add(1) + 1);
  }

  ULONG Release() override {
    const LONG left = ref_count_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch, for objects with a dispatch interface.
  HRESULT GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return kEPointer;
    *count = 0;
    return kSOk;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return kDispEBadIndex;
  }
  HRESULT GetIDsOfNames(const IID& iid, OLECHAR** names, UINT count, LCID,
                        DISPID* ids) {
    return DispatchGetIDsOfNames(DispatchTraits<DispatchInterface>::Table(),
                                 iid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, const IID& iid, LCID, uint16_t flags,
                 DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT* arg_error) {
    IDispatch* target =
        static_cast<DispatchInterface*>(this);
    return DispatchInvoke(DispatchTraits<DispatchInterface>::Table(), target,
                          id, iid, flags, params, result, arg_error);
  }

 protected:
  ComObjectRoot() = default;
  virtual ~ComObjectRoot() = default;

 private:
  std::atomic<LONG> ref_count_{0};
};

}  // namespace platform

#endif  // PLATFORM_COM_OBJECT_H_
