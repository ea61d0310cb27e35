// The ground of the in-process component object model: 16-byte identifiers
// (interfaces, classes) with their registry text form, the IUnknown contract
// that every interface starts with, and the result codes of the COM calls.
//
// Interfaces are abstract classes without a virtual destructor, so their
// methods sit in the table slots the callers count on: QueryInterface 0,
// AddRef 1, Release 2, then the interface's own methods in declaration order.
// Each interface names its identifier (`kIid`) and the interface it extends
// (`Base`); ComObjectRoot (com_object.h) answers QueryInterface from them.
#ifndef PLATFORM_COM_BASE_H_
#define PLATFORM_COM_BASE_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base.h"

namespace platform {

using ULONG = uint32_t;
using UINT = uint32_t;

// A class, interface or application identifier. Compared field by field; the
// ordering exists only so identifiers can key a map.
struct GUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
  friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

constexpr GUID kGuidNull{};

namespace guid_internal {

template <typename Char>
constexpr int HexValue(Char c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

// Reads `digits` hex digits at `pos`; false when one is not a hex digit.
template <typename Char>
constexpr bool ReadHex(std::basic_string_view<Char> text, size_t pos,
                       size_t digits, uint32_t& value) {
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int v = HexValue(text[pos + i]);
    if (v < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(v);
  }
  return true;
}

}  // namespace guid_internal

// Length of the registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr size_t kGuidTextLength = 38;

// Parses the registry text form: braces, 8-4-4-4-12 hex digits of either
// case, dashes in their places, nothing before or after. Returns nullopt for
// any other text.
template <typename Char>
constexpr std::optional<GUID> ParseGuid(std::basic_string_view<Char> text) {
  using guid_internal::ReadHex;
  if (text.size() != kGuidTextLength) return std::nullopt;
  if (text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-') {
    return std::nullopt;
  }
  GUID guid{};
  uint32_t v = 0;
  if (!ReadHex(text, 1, 8, v)) return std::nullopt;
  guid.data1 = v;
  if (!ReadHex(text, 10, 4, v)) return std::nullopt;
  guid.data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, 15, 4, v)) return std::nullopt;
  guid.data3 = static_cast<uint16_t>(v);
  constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (size_t i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePos[i], 2, v)) return std::nullopt;
    guid.data4[i] = static_cast<uint8_t>(v);
  }
  return guid;
}

constexpr std::optional<GUID> ParseGuid(const char* text) {
  return text == nullptr ? std::nullopt
                         : ParseGuid(std::string_view(text));
}
constexpr std::optional<GUID> ParseGuid(const char16_t* text) {
  return text == nullptr ? std::nullopt
                         : ParseGuid(std::u16string_view(text));
}

// An identifier written in the code in its registry text form; a malformed
// text does not compile.
consteval GUID MakeGuid(const char* text) {
  const std::optional<GUID> guid = ParseGuid(text);
  if (!guid) throw std::logic_error("malformed identifier text");
  return *guid;
}

// The registry text form with capital hex digits.
std::string GuidToText(const GUID& guid);
std::u16string GuidToWideText(const GUID& guid);

// Result codes of the COM calls of this layer (base.h holds the general
// ones, com_apartment.h those of the apartment calls).
constexpr HRESULT kClassENoAggregation = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT kClassEClassNotAvailable = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT kRegDbEClassNotReg = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT kCoEClassString = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT kCoEObjIsReg = static_cast<HRESULT>(0x800401FCu);
constexpr HRESULT kCoEObjNotReg = static_cast<HRESULT>(0x800401FBu);
constexpr HRESULT kCoEServerStopping = static_cast<HRESULT>(0x80080008u);

// The root of every interface.
class IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{00000000-0000-0000-C000-000000000046}");

  // Stores in *object a counted pointer to the interface `iid` of the same
  // object and answers S_OK, or stores null and answers E_NOINTERFACE.
  // Asked for IUnknown, every interface of one object gives the same pointer.
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  // Return the new count (for diagnostics only).
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Tells a caller whether an interface's failures come with error
// information.
class ISupportErrorInfo : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  using Base = IUnknown;

  // S_OK when failures of interface `iid` come with error information,
  // S_FALSE otherwise.
  virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

// Any interface pointer is also a pointer to its IUnknown methods (the first
// three slots of every interface); this names that view of an untyped
// pointer that QueryInterface produced.
inline IUnknown* AsUnknown(void* interface_pointer) {
  return static_cast<IUnknown*>(interface_pointer);
}

}  // namespace platform

#endif  // PLATFORM_COM_BASE_H_
