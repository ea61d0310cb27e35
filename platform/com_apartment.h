// COM apartments as per-thread bookkeeping: which apartment the calling
// thread has joined and how often. Calls across apartments are plain calls in
// this layer; the bookkeeping lets code state and check its threading model.
//
// A thread that joined no apartment may still make COM calls while some
// thread of the process is in the multithreaded apartment: it belongs to that
// apartment implicitly (IsComUsable), as callers of the activation calls
// expect. A thread that ends without leaving is taken out of the count.
#ifndef PLATFORM_COM_APARTMENT_H_
#define PLATFORM_COM_APARTMENT_H_

#include "platform/base.h"

namespace platform {

// Threading models of CoInitializeEx.
constexpr DWORD kCoinitMultithreaded = 0x0;
constexpr DWORD kCoinitApartmentThreaded = 0x2;

// Apartment types reported by CoGetApartmentType.
constexpr int kAptTypeSta = 0;
constexpr int kAptTypeMta = 1;

constexpr HRESULT kRpcEChangedMode = static_cast<HRESULT>(0x80010106u);
constexpr HRESULT kCoENotInitialized = static_cast<HRESULT>(0x800401F0u);

// Joins the apartment of `model` (kCoinitMultithreaded or
// kCoinitApartmentThreaded). Returns kSOk on the thread's first call, kSFalse
// when the thread is already in that apartment (the count goes up),
// kRpcEChangedMode when it is in the other one (nothing changes), and
// kEInvalidArg for another model. `reserved` must be null.
HRESULT CoInitializeEx(void* reserved, DWORD model);

// Undoes one successful CoInitializeEx (kSOk or kSFalse) of the calling
// thread; the last one leaves the apartment. Does nothing on a thread that
// is in no apartment.
void CoUninitialize();

// The calling thread's apartment: kSOk and the type, or kCoENotInitialized.
HRESULT CoGetApartmentType(int* type);

// True when the calling thread may make COM calls: it joined an apartment,
// or some thread of the process is in the multithreaded apartment.
bool IsComUsable();

}  // namespace platform

#endif  // PLATFORM_COM_APARTMENT_H_
