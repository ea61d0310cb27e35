// IDataObject: how two programs exchange blocks of data named by clipboard
// formats without going through the clipboard. The caller describes the
// block it wants or gives (FORMATETC) and the block travels in a storage
// medium (STGMEDIUM); here the medium is always a global memory block.
//
// Ownership follows the medium: a block received from GetData belongs to the
// receiver, who gives it back with ReleaseStgMedium; a block given to SetData
// with `release` true belongs to the data object from then on (also when
// SetData fails), with `release` false it stays the caller's.
#ifndef PLATFORM_DATA_OBJECT_H_
#define PLATFORM_DATA_OBJECT_H_

#include <cstdint>

#include "platform/base.h"
#include "platform/com_base.h"
#include "platform/global_memory.h"

namespace platform {

using CLIPFORMAT = uint16_t;
struct DVTARGETDEVICE;  // no target devices here: always null

constexpr DWORD kDvAspectContent = 1;
constexpr DWORD kTymedNull = 0;
constexpr DWORD kTymedHGlobal = 1;

// Result codes of the data calls.
constexpr HRESULT kDvEFormatEtc = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT kDvETymed = static_cast<HRESULT>(0x80040069u);
constexpr HRESULT kDvELIndex = static_cast<HRESULT>(0x80040068u);
constexpr HRESULT kDvEDvAspect = static_cast<HRESULT>(0x8004006Bu);

// What block is asked for or given.
struct FORMATETC {
  CLIPFORMAT format;
  DVTARGETDEVICE* target_device;  // null
  DWORD aspect;                   // kDvAspectContent
  LONG index;                     // -1: the whole data
  DWORD tymed;                    // kTymedHGlobal
};

// A block in transit. With `release_owner` set, giving the medium back
// releases that object instead of freeing the block.
struct STGMEDIUM {
  DWORD tymed;       // kTymedHGlobal, or kTymedNull when empty
  HGLOBAL hglobal;
  IUnknown* release_owner;
};

class IDataObject : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{0000010E-0000-0000-C000-000000000046}");
  using Base = IUnknown;

  // Fills *medium with a block of the asked format that the caller owns.
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // Takes the block of *medium in the given format (see ownership above).
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium,
                          BOOL release) = 0;

 protected:
  ~IDataObject() = default;
};

// Gives back a medium received from GetData: releases its release owner when
// it has one, otherwise frees its global block. The medium is empty after
// (kTymedNull, null block). Null or empty media are ignored.
void ReleaseStgMedium(STGMEDIUM* medium);

}  // namespace platform

#endif  // PLATFORM_DATA_OBJECT_H_
