// Handing an interface pointer from one thread to another. The marshalling
// thread packs a counted pointer into a stream object; the receiving thread
// unpacks it once, which also releases the stream. In this process every
// object is free-threaded, so the receiver gets a pointer to the same object;
// the stream carries the reference across, so the object stays alive while
// the stream is in transit even if the marshalling thread releases its own.
#ifndef PLATFORM_COM_MARSHAL_H_
#define PLATFORM_COM_MARSHAL_H_

#include "platform/base.h"
#include "platform/com_apartment.h"
#include "platform/com_base.h"

namespace platform {

// The carrier of a marshalled interface. It offers no byte-stream operations
// here: callers only pass it on and release it.
class IStream : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{0000000C-0000-0000-C000-000000000046}");
  using Base = IUnknown;

 protected:
  ~IStream() = default;
};

// Packs `object`'s interface `iid` into a new stream stored in *stream.
// E_INVALIDARG for a null object or stream, the object's QueryInterface
// answer (E_NOINTERFACE) when it lacks `iid`, kCoENotInitialized outside COM.
HRESULT CoMarshalInterThreadInterfaceInStream(const IID& iid,
                                              IUnknown* object,
                                              IStream** stream);

// Unpacks the stream's object as interface `iid` into *object and releases
// the stream, also when the unpacking fails (then *object is null).
// E_INVALIDARG for a null stream or object pointer, or a stream that was not
// made by CoMarshalInterThreadInterfaceInStream; kCoENotInitialized outside
// COM (the stream is still released).
HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, const IID& iid,
                                       void** object);

}  // namespace platform

#endif  // PLATFORM_COM_MARSHAL_H_
