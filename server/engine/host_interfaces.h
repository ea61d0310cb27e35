// The host's interfaces that the engine calls: the source it reads the text
// from piece by piece, the sink it writes one result fragment per piece to,
// and the callback a dictionary search streams its entries to. The host
// implements them; the engine only calls them (its memory source and sink
// implement the first two for TranslateText).
//
// Each extends IDispatch; its own methods follow IDispatch's seven slots in
// the order declared here. For dispatch callers the methods also carry
// dispatch ids 1, 2 in slot order.
#ifndef SERVER_ENGINE_HOST_INTERFACES_H_
#define SERVER_ENGINE_HOST_INTERFACES_H_

#include "platform/base.h"
#include "platform/bstr.h"
#include "platform/com_base.h"
#include "platform/dispatch.h"

namespace maravel {

using platform::BSTR;
using platform::BYTE;
using platform::HRESULT;

class ITranslationSource : public platform::IDispatch {
 public:
  static constexpr platform::IID kIid =
      platform::MakeGuid("{D49B2E07-3F8A-4C61-B2D5-7A1C6E9F4B35}");
  using Base = platform::IDispatch;

  // Slot 7. Stores the next piece of text in *piece (a new BSTR the caller
  // frees); an empty piece or a failure ends the input.
  virtual HRESULT ReadText(BSTR* piece) = 0;

 protected:
  ~ITranslationSource() = default;
};

class ITranslationSink : public platform::IDispatch {
 public:
  static constexpr platform::IID kIid =
      platform::MakeGuid("{1E7C5A38-9D2F-4B84-86A1-3B9D5C7E2F16}");
  using Base = platform::IDispatch;

  // Slot 7. One result fragment; the caller keeps the BSTR.
  virtual HRESULT WriteText(BSTR fragment) = 0;
  // Slot 8. The job has ended: success 1, or 0 after a failure.
  virtual HRESULT Done(BYTE success) = 0;

 protected:
  ~ITranslationSink() = default;
};

class IDictionaryBrowseCallback : public platform::IDispatch {
 public:
  static constexpr platform::IID kIid =
      platform::MakeGuid("{7A2F9D41-5E6B-4C38-9B17-E4C2A6D8F053}");
  using Base = platform::IDispatch;

  // Slot 7. One entry found; the caller keeps the BSTR.
  virtual HRESULT WriteEntry(BSTR entry) = 0;
  // Slot 8. The search has ended: success 1, or 0 after a failure.
  virtual HRESULT Done(BYTE success) = 0;

 protected:
  ~IDictionaryBrowseCallback() = default;
};

// Dispatch ids of the host interfaces' methods.
constexpr platform::DISPID kDispIdReadText = 1;
constexpr platform::DISPID kDispIdWriteText = 1;
constexpr platform::DISPID kDispIdWriteEntry = 1;
constexpr platform::DISPID kDispIdDone = 2;

}  // namespace maravel

namespace platform {

template <>
struct DispatchTraits<maravel::ITranslationSource> {
  static DispatchTable Table();
};
template <>
struct DispatchTraits<maravel::ITranslationSink> {
  static DispatchTable Table();
};
template <>
struct DispatchTraits<maravel::IDictionaryBrowseCallback> {
  static DispatchTable Table();
};

}  // namespace platform

#endif  // SERVER_ENGINE_HOST_INTERFACES_H_
