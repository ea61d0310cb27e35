/*
 * Checks the ownership rules of storage media with a small in-memory data object. One test sends a
 * block through SetData and GetData and back out through ReleaseStgMedium; the other gives back a
 * medium that has a release owner. Both compare the count of global blocks before and after, so a
 * leaked block fails the test.
 */
#include "platform/data_object.h"

#include <cstring>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/com_object.h"

namespace platform {
namespace {

// A data object as a server program would keep one: it stores the last
// block set in each format and answers GetData with a copy the caller owns.
class BlockStore : public ComObjectRoot<IDataObject> {
 public:
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return kEInvalidArg;
    if (format->tymed != kTymedHGlobal) return kDvETymed;
    auto it = blocks_.find(format->format);
    if (it == blocks_.end()) return kDvEFormatEtc;
    // The copy is made from the stored block's size, so the receiver can free it without touching
    // the store.
    const size_t size = GlobalSize(it->second);
    HGLOBAL copy = GlobalAlloc(kGmemMoveable, size);
    if (copy == nullptr) return kEOutOfMemory;
    std::memcpy(GlobalLock(copy), GlobalLock(it->second), size);
    GlobalUnlock(copy);
    GlobalUnlock(it->second);
    *medium = STGMEDIUM{kTymedHGlobal, copy, nullptr};
    return kSOk;
  }
  // Only a transfer of ownership is accepted: with `release` false the call fails, because the
  // store keeps the handle itself and not a copy.
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    if (format == nullptr || medium == nullptr || !release ||
        medium->tymed != kTymedHGlobal) {
      return kEInvalidArg;
    }
    // A format seen for the first time gets a null slot here; a later set finds the earlier block,
    // which is freed before its handle is overwritten.
    HGLOBAL& slot = blocks_[format->format];
    GlobalFree(slot);
    slot = medium->hglobal;
    return kSOk;
  }

 private:
  // Blocks still held are freed with the store; the final block count of the round trip depends on
  // it.
  ~BlockStore() override {
    for (auto& [format, block] : blocks_) GlobalFree(block);
  }
  std::map<CLIPFORMAT, HGLOBAL> blocks_;
};

// Stands for the object that owns a medium's block.
class ReleaseOwner : public ComObjectRoot<IUnknown> {};

TEST(DataObjectTest, BlockRoundTripsInAPrivateFormat) {
  const size_t blocks_before = GlobalBlockCount();
  const CLIPFORMAT params = static_cast<CLIPFORMAT>(
      RegisterClipboardFormat("Data object test params"));
  const CLIPFORMAT data = static_cast<CLIPFORMAT>(
      RegisterClipboardFormat("Data object test data"));
  ASSERT_GE(params, kFirstRegisteredFormat);
  ASSERT_NE(params, data);

  // The pointer from QueryInterface carries the one reference, so the single Release at the end
  // destroys the store.
  BlockStore* store = new BlockStore;
  IDataObject* object = nullptr;
  ASSERT_EQ(store->QueryInterface(IDataObject::kIid,
                                  reinterpret_cast<void**>(&object)),
            kSOk);

  // A 272-byte command block: command 1 and a path at offset 16.
  HGLOBAL block = GlobalAlloc(0x2040, 272);
  ASSERT_NE(block, nullptr);
  uint8_t* bytes = static_cast<uint8_t*>(GlobalLock(block));
  const int32_t command = 1;
  std::memcpy(bytes, &command, 4);
  // The path has 19 characters; the 20th byte copied is its terminator, which the string
  // comparison below needs.
  std::memcpy(bytes + 16, "C:\\Dict\\team_er.dic", 20);
  GlobalUnlock(block);

  FORMATETC format{params, nullptr, kDvAspectContent, -1, kTymedHGlobal};
  STGMEDIUM given{kTymedHGlobal, block, nullptr};
  // From here the block belongs to the store, so the test neither frees `block` nor gives back
  // `given`.
  ASSERT_EQ(object->SetData(&format, &given, kTrue), kSOk);

  STGMEDIUM received{};
  ASSERT_EQ(object->GetData(&format, &received), kSOk);
  ASSERT_EQ(received.tymed, kTymedHGlobal);
  ASSERT_EQ(GlobalSize(received.hglobal), 272u);
  const uint8_t* got = static_cast<const uint8_t*>(GlobalLock(received.hglobal));
  int32_t got_command = 0;
  std::memcpy(&got_command, got, 4);
  EXPECT_EQ(got_command, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(got + 16), "C:\\Dict\\team_er.dic");
  // The bytes written end at offset 36 (16 + 20), so the last byte, 271, shows that the tail came
  // through as zero.
  EXPECT_EQ(got[271], 0);  // zero-initialised tail
  GlobalUnlock(received.hglobal);
  ReleaseStgMedium(&received);
  EXPECT_EQ(received.tymed, kTymedNull);
  EXPECT_EQ(received.hglobal, nullptr);

  // The other private format holds nothing.
  FORMATETC other{data, nullptr, kDvAspectContent, -1, kTymedHGlobal};
  EXPECT_EQ(object->GetData(&other, &received), kDvEFormatEtc);

  object->Release();
  EXPECT_EQ(GlobalBlockCount(), blocks_before);
}

TEST(DataObjectTest, ReleaseStgMediumHonoursTheReleaseOwner) {
  const size_t blocks_before = GlobalBlockCount();
  ReleaseOwner* owner = new ReleaseOwner;
  // Two references are taken: ReleaseStgMedium gives up one and the test's own Release the other,
  // which is why that one returns 0.
  owner->AddRef();
  owner->AddRef();
  HGLOBAL block = GlobalAlloc(kGmemMoveable, 8);
  STGMEDIUM medium{kTymedHGlobal, block, owner};
  ReleaseStgMedium(&medium);
  // The owner was released, the block left to it.
  EXPECT_EQ(owner->Release(), 0u);
  EXPECT_EQ(GlobalSize(block), 8u);
  // The medium did not free the block, so the test must, or the final count would be one too high.
  GlobalFree(block);

  ReleaseStgMedium(nullptr);
  STGMEDIUM empty{kTymedNull, nullptr, nullptr};
  ReleaseStgMedium(&empty);
  EXPECT_EQ(GlobalBlockCount(), blocks_before);
}

}  // namespace
}  // namespace platform
