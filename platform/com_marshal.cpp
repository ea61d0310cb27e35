/*
 * Moves one counted interface pointer between threads inside a private stream object. Packing
 * queries the object for the requested interface and leaves the reference that query added with
 * the stream. Unpacking queries the held pointer again for the receiver, then releases the stream,
 * whose destructor gives the held reference back.
 */
#include "platform/com_marshal.h"

#include <new>

#include "platform/com_apartment.h"
#include "platform/com_object.h"

namespace platform {

namespace {

// Holds the marshalled interface pointer (one reference) until it is
// unpacked or the stream is released unread.
class MarshalStream : public ComObjectRoot<IStream> {
 public:
  explicit MarshalStream(IUnknown* held) : held_(held) {}

  IUnknown* held() const { return held_; }

 private:
  ~MarshalStream() override {
    if (held_ != nullptr) held_->Release();
  }

  IUnknown* held_;
};

}  // namespace

HRESULT CoMarshalInterThreadInterfaceInStream(const IID& iid,
                                              IUnknown* object,
                                              IStream** stream) {
  if (stream == nullptr) return kEInvalidArg;
  *stream = nullptr;
  if (object == nullptr) return kEInvalidArg;
  if (!IsComUsable()) return kCoENotInitialized;
  void* pointer = nullptr;
  const HRESULT hr = object->QueryInterface(iid, &pointer);
  if (Failed(hr)) return hr;
  // The carrier takes over the reference QueryInterface just added, so there is no AddRef on the
  // pointer.
  MarshalStream* carrier = new (std::nothrow) MarshalStream(AsUnknown(pointer));
  if (carrier == nullptr) {
    AsUnknown(pointer)->Release();
    return kEOutOfMemory;
  }
  carrier->AddRef();
  *stream = carrier;
  return kSOk;
}

HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, const IID& iid,
                                       void** object) {
  if (object != nullptr) *object = nullptr;
  if (stream == nullptr) return kEInvalidArg;
  HRESULT hr = kEInvalidArg;
  // Gives null for a stream of another class, which is still released below.
  MarshalStream* carrier = dynamic_cast<MarshalStream*>(stream);
  if (object != nullptr && carrier != nullptr) {
    hr = IsComUsable() ? carrier->held()->QueryInterface(iid, object)
                       : kCoENotInitialized;
  }
  // Must follow the query, since this can destroy the carrier and the reference it holds.
  stream->Release();
  return hr;
}

}  // namespace platform
