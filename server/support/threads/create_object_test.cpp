/*
 * Registers a factory for a small in-process class, then creates objects of it through the
 * functions under test and checks the values and reference counts that come back. The fixture
 * joins the multithreaded apartment before it registers the class and revokes the class before it
 * leaves. A process-wide count of live objects, raised and lowered by the object's constructor and
 * destructor, shows whether a creation leaks a reference.
 */
#include "server/support/threads/create_object.h"

#include <atomic>

#include <gtest/gtest.h>

#include "platform/com_apartment.h"
#include "platform/com_module.h"
#include "server/support/messages/kembrit_exception.h"

namespace platform {

class IGreeter : public IDispatch {
 public:
  static constexpr IID kIid = MakeGuid("{6A7B8C9D-0E1F-4A2B-8C3D-4E5F6A7B8C9D}");
  using Base = IDispatch;
  virtual LONG Answer() = 0;

 protected:
  // Protected, so a holder of the interface can only release the object, not delete it.
  ~IGreeter() = default;
};

template <>
struct DispatchTraits<IGreeter> {
  static DispatchTable Table() { return {}; }
};

}  // namespace platform

namespace maravel {
namespace {

using platform::HRESULT;

// Atomic because the constructor runs on the creating worker while the last release may come from
// another thread.
std::atomic<int> live_greeters{0};

class Greeter : public platform::ComObjectRoot<platform::IGreeter> {
 public:
  Greeter() { live_greeters.fetch_add(1); }
  platform::LONG Answer() override { return 42; }

 protected:
  ~Greeter() override { live_greeters.fetch_sub(1); }
};

constexpr platform::CLSID kGreeterClass =
    platform::MakeGuid("{7B8C9D0E-1F2A-4B3C-9D4E-5F6A7B8C9D0E}");

class CreateObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded),
              platform::kSOk);
    factory_ = new platform::ClassFactory<Greeter>;
    // The fixture's own reference, held until TearDown has revoked the class.
    factory_->AddRef();
    ASSERT_EQ(platform::CoRegisterClassObject(kGreeterClass, factory_,
                                              platform::kClsCtxLocalServer,
                                              platform::kRegClsMultipleUse, &cookie_),
              platform::kSOk);
  }
  void TearDown() override {
    platform::CoRevokeClassObject(cookie_);
    factory_->Release();
    // Checked after the revocation, so an object leaked by any test body fails here.
    EXPECT_EQ(live_greeters.load(), 0);
    platform::CoUninitialize();
  }
  platform::ClassFactory<Greeter>* factory_ = nullptr;
  platform::DWORD cookie_ = 0;
};

TEST_F(CreateObjectTest, HandsBackACountedDispatchOfTheNewObject) {
  platform::IDispatch* object = CreateObjectFromCLSID(kGreeterClass);
  ASSERT_NE(object, nullptr);
  platform::IGreeter* greeter = nullptr;
  ASSERT_EQ(object->QueryInterface(platform::IGreeter::kIid,
                                   reinterpret_cast<void**>(&greeter)),
            platform::kSOk);
  EXPECT_EQ(greeter->Answer(), 42);
  greeter->Release();
  // Releasing the queried interface leaves `object` as the remaining reference, so the count is
  // still 1.
  EXPECT_EQ(live_greeters.load(), 1);
  object->Release();
  EXPECT_EQ(live_greeters.load(), 0) << "the caller held the last reference";

  platform::IDispatch* by_text =
      CreateObjectFromCLSIDString(u"{7B8C9D0E-1F2A-4B3C-9D4E-5F6A7B8C9D0E}");
  ASSERT_NE(by_text, nullptr);
  by_text->Release();
}

TEST_F(CreateObjectTest, FailuresThrowHResults) {
  // Well formed but never registered, so it converts and fails only at creation.
  constexpr platform::CLSID kUnknown =
      platform::MakeGuid("{00000000-1111-2222-3333-444444444444}");
  try {
    CreateObjectFromCLSID(kUnknown);
    ADD_FAILURE() << "no exception";
  } catch (const HResultException& e) {
    // The creation failed on the worker; what reaches the caller is the
    // failed unpacking of a stream that was never made.
    EXPECT_EQ(e.hr(), platform::kEInvalidArg);
  }
  EXPECT_THROW(CreateObjectFromCLSIDString(u"not an identifier"), HResultException);
  EXPECT_THROW(CreateObjectFromProgID(u"No.Such.Class"), HResultException);
}

}  // namespace
}  // namespace maravel
