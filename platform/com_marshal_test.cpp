/*
 * Checks that a marshalled stream owns exactly one reference to its object and gives it back
 * however the stream ends. A counting object reports its destruction through an atomic that
 * outlives it, so the tests can tell when the last reference went. The cases cover a handover
 * between two threads, a stream released unread, failed packing and unpacking, and a call made
 * outside COM.
 */
#include "platform/com_marshal.h"

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/com_object.h"

namespace platform {
namespace {

class ICounter : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{2D3E4F50-6172-4839-A4A5-B6C7D8E9FA0B}");
  using Base = IUnknown;
  virtual LONG Next() = 0;

 protected:
  ~ICounter() = default;
};

class Counter : public ComObjectRoot<ICounter> {
 public:
  explicit Counter(std::atomic<int>* destroyed) : destroyed_(destroyed) {}
  // The running value belongs to this one object, so a receiver that continues the count must hold
  // the same instance.
  LONG Next() override { return ++value_; }

 private:
  ~Counter() override { destroyed_->fetch_add(1); }
  std::atomic<int>* destroyed_;
  std::atomic<LONG> value_{0};
};

// Puts the test's thread into the multithreaded apartment.
class ComMarshalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(ComMarshalTest, HandsTheObjectToAnotherThread) {
  std::atomic<int> destroyed{0};
  std::promise<IStream*> packed;
  std::future<IStream*> packed_stream = packed.get_future();

  // The creating thread packs the object and drops its own reference before
  // the receiver has unpacked it: the stream keeps the object alive.
  std::thread creator([&] {
    EXPECT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
    Counter* counter = new Counter(&destroyed);
    // A new object starts with a count of 0; this takes the creator's own reference.
    counter->AddRef();
    counter->Next();
    IStream* stream = nullptr;
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(ICounter::kIid, counter,
                                                    &stream),
              kSOk);
    // The count goes from 2 to 1 here, and the one left belongs to the stream.
    counter->Release();
    CoUninitialize();
    packed.set_value(stream);
  });
  creator.join();
  IStream* stream = packed_stream.get();
  // Stops before the receiver starts, which would otherwise unpack a null stream.
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(destroyed.load(), 0);

  LONG seen = 0;
  std::thread receiver([&] {
    EXPECT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
    ICounter* counter = nullptr;
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, ICounter::kIid,
                                             reinterpret_cast<void**>(&counter)),
              kSOk);
    // A failed unpack leaves null here, so the check lets the test report the failure instead of
    // crashing.
    if (counter != nullptr) {
      seen = counter->Next();
      counter->Release();
    }
    CoUninitialize();
  });
  // The join also orders the receiver's write to the plain variable `seen` before the read below.
  receiver.join();
  EXPECT_EQ(seen, 2);  // the same object, not a copy
  EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(ComMarshalTest, StreamReleasedUnreadReleasesTheObject) {
  std::atomic<int> destroyed{0};
  Counter* counter = new Counter(&destroyed);
  counter->AddRef();
  IStream* stream = nullptr;
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IUnknown::kIid, counter,
                                                  &stream),
            kSOk);
  // The stream now holds the only reference, so its release below takes the object's count from 1
  // to 0.
  counter->Release();
  EXPECT_EQ(destroyed.load(), 0);
  stream->Release();
  EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(ComMarshalTest, FailuresLeaveNoReference) {
  std::atomic<int> destroyed{0};
  Counter* counter = new Counter(&destroyed);
  counter->AddRef();

  // Starts as a non-null value so the check below proves that the failing call cleared it.
  IStream* stream = reinterpret_cast<IStream*>(1);
  EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IDispatch::kIid, counter,
                                                  &stream),
            kENoInterface);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(ICounter::kIid, nullptr,
                                                  &stream),
            kEInvalidArg);

  // Unpacking as an interface the object lacks fails and still releases
  // the stream and its reference.
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(ICounter::kIid, counter,
                                                  &stream),
            kSOk);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IDispatch::kIid, &object),
            kENoInterface);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(nullptr, ICounter::kIid, &object),
            kEInvalidArg);

  // Returns 0 only if the calls above gave back what they took; one leaked reference would make it
  // 1.
  EXPECT_EQ(counter->Release(), 0u);
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(ComMarshalOutsideComTest, NeedsAnApartment) {
  // Checked first because the refusal expected below depends on COM being unusable from this
  // thread.
  ASSERT_FALSE(IsComUsable()) << "a thread was left in the MTA";
  std::atomic<int> destroyed{0};
  Counter* counter = new Counter(&destroyed);
  counter->AddRef();
  IStream* stream = nullptr;
  EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(ICounter::kIid, counter,
                                                  &stream),
            kCoENotInitialized);
  EXPECT_EQ(stream, nullptr);
  // The refused call took no reference, so this one release destroys the object.
  counter->Release();
  EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace
}  // namespace platform
