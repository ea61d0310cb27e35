/*
 * Exercises the shared object root with small objects that list two interfaces, so that one object
 * is reached through two different base pointers. The tests check which pointer QueryInterface
 * gives for each identifier, that references taken through either interface land in one count, and
 * that the object is destroyed once when that count returns to 0. Two tests do the counting from
 * eight threads at a time.
 */
#include "platform/com_object.h"

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

class IFirst : public IDispatch {
 public:
  static constexpr IID kIid = MakeGuid("{0B1C2D3E-4F50-4617-8283-94A5B6C7D8E9}");
  using Base = IDispatch;
  virtual HRESULT Ping(LONG* value) = 0;

 protected:
  ~IFirst() = default;
};

class ISecond : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{1C2D3E4F-5061-4728-9394-A5B6C7D8E9FA}");
  using Base = IUnknown;
  virtual HRESULT Pong(LONG* value) = 0;

 protected:
  ~ISecond() = default;
};

}  // namespace

// The unnamed namespace is closed around this because a specialization must stand in a namespace
// that encloses its template. ComObjectRoot needs it for objects whose first dispatch interface is
// IFirst.
template <>
struct DispatchTraits<IFirst> {
  // An empty table is enough, as no test here calls through IDispatch.
  static DispatchTable Table() { return {}; }
};

namespace {

// Counts its destructions so a test sees that it died exactly once.
class Twin : public ComObjectRoot<IFirst, ISecond> {
 public:
  explicit Twin(std::atomic<int>* destroyed) : destroyed_(destroyed) {}
  HRESULT Ping(LONG* value) override {
    *value = 1;
    return kSOk;
  }
  HRESULT Pong(LONG* value) override {
    *value = 2;
    return kSOk;
  }

 private:
  // Private, so code outside the class cannot delete a Twin directly; Release in the root does it
  // through the virtual destructor.
  ~Twin() override { destroyed_->fetch_add(1); }
  std::atomic<int>* destroyed_;
};

TEST(ComObjectTest, QueryInterfaceAnswersListedAndBaseInterfaces) {
  std::atomic<int> destroyed{0};
  Twin* twin = new Twin(&destroyed);
  IFirst* first = nullptr;
  // Takes the first reference, raising the count from 0 to 1.
  ASSERT_EQ(twin->QueryInterface(IFirst::kIid, reinterpret_cast<void**>(&first)),
            kSOk);

  struct Case {
    const char* name;
    IID iid;
    void* expected;
  } const kCases[] = {
      {"IFirst", IFirst::kIid, static_cast<IFirst*>(twin)},
      {"ISecond", ISecond::kIid, static_cast<ISecond*>(twin)},
      {"IDispatch", IDispatch::kIid,
       static_cast<IDispatch*>(static_cast<IFirst*>(twin))},
      // Identity: every interface answers IUnknown with the same pointer.
      {"IUnknown", IUnknown::kIid,
       static_cast<IUnknown*>(static_cast<IFirst*>(twin))},
  };
  // A plain conversion that adds no reference; it relies on the one held through `first`.
  ISecond* second = static_cast<ISecond*>(twin);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    void* through_first = nullptr;
    void* through_second = nullptr;
    ASSERT_EQ(first->QueryInterface(c.iid, &through_first), kSOk);
    ASSERT_EQ(second->QueryInterface(c.iid, &through_second), kSOk);
    // Both routes must agree, since the search starts from the whole object and not from the
    // interface that was asked.
    EXPECT_EQ(through_first, c.expected);
    EXPECT_EQ(through_second, c.expected);
    AsUnknown(through_first)->Release();
    AsUnknown(through_second)->Release();
  }
  ISecond* found = nullptr;
  ASSERT_EQ(first->QueryInterface(ISecond::kIid, reinterpret_cast<void**>(&found)),
            kSOk);
  LONG value = 0;
  // A result of 2 shows that the pointer really leads to ISecond; a wrongly adjusted one could
  // land in Ping, which stores 1.
  EXPECT_EQ(found->Pong(&value), kSOk);
  EXPECT_EQ(value, 2);
  found->Release();

  // Non-null at first, so the check below shows that a failed query clears it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(first->QueryInterface(MakeGuid("{00000001-0000-0000-C000-000000000046}"),
                                  &none),
            kENoInterface);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(first->QueryInterface(IFirst::kIid, nullptr), kEPointer);

  EXPECT_EQ(destroyed.load(), 0);
  // Reaches 0 only if each successful query above was matched by one release.
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(destroyed.load(), 1);
}

// An object whose second interface is a platform one.
class Reporting : public ComObjectRoot<IFirst, ISupportErrorInfo> {
 public:
  HRESULT Ping(LONG* value) override {
    *value = 3;
    return kSOk;
  }
  HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
    // Answers for IFirst alone, so the test gets kSFalse for ISecond.
    return iid == IFirst::kIid ? kSOk : kSFalse;
  }
};

TEST(ComObjectTest, ErrorInfoSupportIsOneMoreInterface) {
  Reporting* object = new Reporting;
  ISupportErrorInfo* support = nullptr;
  ASSERT_EQ(object->QueryInterface(ISupportErrorInfo::kIid,
                                   reinterpret_cast<void**>(&support)),
            kSOk);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IFirst::kIid), kSOk);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(ISecond::kIid), kSFalse);
  void* unknown = nullptr;
  ASSERT_EQ(support->QueryInterface(IUnknown::kIid, &unknown), kSOk);
  // Asked through the second interface, IUnknown still comes from the first one listed, which
  // keeps the object's identity the same.
  EXPECT_EQ(unknown, static_cast<IUnknown*>(static_cast<IFirst*>(object)));
  AsUnknown(unknown)->Release();
  // Two queries took two references; the release above gave back one and this gives back the
  // other.
  EXPECT_EQ(support->Release(), 0u);
}

TEST(ComObjectTest, CountsStayExactAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::atomic<int> destroyed{0};
  Twin* twin = new Twin(&destroyed);
  // Keeps the count at 1 or more while the threads run, so none of their releases can destroy the
  // object.
  twin->AddRef();
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Holds each thread until all eight have arrived, so their work overlaps.
      start.arrive_and_wait();
      // Even threads count through IFirst and odd ones through ISecond, though both must change
      // the same counter.
      IUnknown* unknown = t % 2 == 0 ? static_cast<IUnknown*>(static_cast<IFirst*>(twin))
                                     : static_cast<IUnknown*>(static_cast<ISecond*>(twin));
      for (int i = 0; i < kRounds; ++i) {
        unknown->AddRef();
        unknown->Release();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(destroyed.load(), 0);
  // After 8 x 20000 = 160000 balanced pairs the count must be 1 again, so one more makes 2. The
  // two releases below then bring it to 0.
  EXPECT_EQ(twin->AddRef(), 2u);
  twin->Release();
  twin->Release();
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(ComObjectTest, LastReleaseOnAnyThreadDestroysOnce) {
  constexpr int kThreads = 8;
  std::atomic<int> destroyed{0};
  Twin* twin = new Twin(&destroyed);
  // One reference for each thread and none for the test itself, which must not touch the object
  // once the threads start.
  for (int t = 0; t < kThreads; ++t) twin->AddRef();
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      // The atomic subtraction lets just one thread see the count go from 1 to 0, and that thread
      // deletes the object.
      twin->Release();
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace
}  // namespace platform
