#include "platform/com_apartment.h"

#include <atomic>

namespace platform {

namespace {

// Threads of the process currently in the multithreaded apartment.
std::atomic<int> mta_threads{0};

struct Apartment {
  int type = kAptTypeMta;
  int count = 0;  // 0: not in an apartment

  // A thread that ends without its last CoUninitialize leaves all the same,
  // so it cannot keep the implicit apartment alive for other threads.
  ~Apartment() {
    if (count > 0 && type == kAptTypeMta) mta_threads.fetch_sub(1);
  }
};

thread_local Apartment apartment;

}  // namespace

HRESULT CoInitializeEx(void* reserved, DWORD model) {
  if (reserved != nullptr) return kEInvalidArg;
  int type = 0;
  if (model == kCoinitMultithreaded) {
    type = kAptTypeMta;
  } else if (model == kCoinitApartmentThreaded) {
    type = kAptTypeSta;
  } else {
    return kEInvalidArg;
  }
  if (apartment.count == 0) {
    apartment.type = type;
    apartment.count = 1;
    if (type == kAptTypeMta) mta_threads.fetch_add(1);
    return kSOk;
  }
  if (apartment.type != type) return kRpcEChangedMode;
  ++apartment.count;
  return kSFalse;
}

void CoUninitialize() {
  if (apartment.count == 0) return;
  if (--apartment.count == 0 && apartment.type == kAptTypeMta) {
    mta_threads.fetch_sub(1);
  }
}

HRESULT CoGetApartmentType(int* type) {
  if (type == nullptr) return kEInvalidArg;
  if (apartment.count == 0) return kCoENotInitialized;
  *type = apartment.type;
  return kSOk;
}

bool IsComUsable() { return apartment.count > 0 || mta_threads.load() > 0; }

}  // namespace platform
