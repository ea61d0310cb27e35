/*
 * Checks the base stream's defaults, the null stream and the copy and clip helpers.
 * RecordingStream stands in for a real stream: it logs the count of each transfer, so a test can
 * compare how the work was split as well as what arrived. RunTimeErrorOf turns a raised run-time
 * error into its code, which lets abstract calls be compared as plain numbers.
 */
#include "core/frame/io/stream.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/run_time_error.h"

namespace vesk {
namespace {

// A stream that records the counts of its reads and writes.
class RecordingStream : public Stream {
 public:
  int32_t GetPos() override { return position_; }
  int32_t GetSize() override { return size_; }
  void Seek(int32_t position) override { position_ = position; }
  void Truncate() override {}
  // The count is not limited by size_, so `reads` shows exactly what the caller asked for.
  // Clipping seen in a test must come from ReadClipped itself.
  void Read(void* buffer, int32_t count) override {
    reads.push_back(count);
    std::memset(buffer, 'r', static_cast<size_t>(count));
    position_ += count;
  }
  void Write(const void* buffer, int32_t count) override {
    writes.push_back(count);
    bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    position_ += count;
  }

  std::vector<int32_t> reads;
  std::vector<int32_t> writes;
  std::string bytes;
  int32_t position_ = 0;
  int32_t size_ = 0;
};

// Returns 0 when the call raises nothing; exceptions of other types pass through and fail the
// test.
int RunTimeErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e.code();
  }
  return 0;
}

TEST(StreamTest, AbstractSlotsRaise211) {
  Stream stream;
  char buffer[4] = {};
  const std::pair<const char*, std::function<void()>> slots[] = {
      {"GetPos", [&] { stream.GetPos(); }},
      {"GetSize", [&] { stream.GetSize(); }},
      {"Read", [&] { stream.Read(buffer, 1); }},
      {"Seek", [&] { stream.Seek(0); }},
      {"Truncate", [&] { stream.Truncate(); }},
      {"Write", [&] { stream.Write(buffer, 1); }},
      {"AbstractCall", [] { AbstractCall(); }},
  };
  for (const auto& [name, call] : slots) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunTimeErrorOf(call), kAbstractCallError);
  }
  // The base's concrete slots.
  EXPECT_TRUE(stream.LockStream());
  EXPECT_TRUE(stream.UnlockStream());
  stream.Flush();
  stream.Destroy();
  EXPECT_EQ(stream.status(), kStreamOk);
}

// The hook is a plain function pointer, so the lambda assigned to it cannot capture; it reports
// through these variables instead.
Stream* hooked_stream = nullptr;
int16_t hooked_status = 0;
int16_t hooked_code = 0;

TEST(StreamTest, SetErrorStoresAndCallsTheHook) {
  RecordingStream stream;
  // The hook is still null here, so this call covers the path that only stores.
  stream.SetError(kStreamReadError, 38);
  EXPECT_EQ(stream.status(), kStreamReadError);
  EXPECT_EQ(stream.error_code(), 38);
  StreamErrorHook = [](Stream* s, int16_t status, int16_t code) {
    hooked_stream = s;
    hooked_status = status;
    hooked_code = code;
  };
  stream.SetError(kStreamWriteError, 112);
  // The hook is global and would otherwise stay set for later tests, whose SetError calls would
  // then overwrite these variables.
  StreamErrorHook = nullptr;
  EXPECT_EQ(hooked_stream, &stream);
  EXPECT_EQ(hooked_status, kStreamWriteError);
  EXPECT_EQ(hooked_code, 112);
}

TEST(StreamTest, NullStreamDiscardsEverything) {
  StreamPtr<NullStream> stream = NewNullStream();
  ASSERT_NE(stream, nullptr);
  std::vector<char> megabyte(1 << 20, 'x');
  stream->Write(megabyte.data(), static_cast<int32_t>(megabyte.size()));
  stream->Seek(5000);
  stream->Truncate();
  EXPECT_EQ(stream->GetPos(), 0);
  EXPECT_EQ(stream->GetSize(), 0);
  EXPECT_EQ(stream->status(), kStreamOk);
  EXPECT_EQ(RunTimeErrorOf([&] { stream->Read(megabyte.data(), 1); }), kAbstractCallError);
}

TEST(CopyStreamTest, CopiesInPiecesOfAtMost1024) {
  struct Case {
    int32_t count;
    std::vector<int32_t> pieces;
  };
  // 2500 splits into 1024 + 1024 + 452, and 1024 stays one piece with no empty read after it.
  // Counts of 0 and -5 never enter the copy loop, so neither stream is called.
  const Case cases[] = {
      {0, {}}, {-5, {}}, {1, {1}}, {1024, {1024}}, {2500, {1024, 1024, 452}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    RecordingStream source;
    RecordingStream destination;
    CopyStream(destination, source, c.count);
    EXPECT_EQ(source.reads, c.pieces);
    EXPECT_EQ(destination.writes, c.pieces);
    // Without the clamp, -5 would convert to a huge unsigned length and the string constructor
    // would throw.
    EXPECT_EQ(destination.bytes, std::string(c.count > 0 ? c.count : 0, 'r'));
  }
}

TEST(StreamTest, ReadClippedStopsAtTheEnd) {
  struct Case {
    int32_t size;
    int32_t position;
    int32_t count;
    int32_t read;
  };
  // The read count is min(count, size - position), not below 0: 10 - 4 = 6 cuts 100 down to 6 but
  // leaves 3 alone. Position 12 lies past the end and gives 0.
  const Case cases[] = {{10, 4, 100, 6}, {10, 4, 3, 3}, {10, 10, 5, 0}, {10, 12, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    RecordingStream stream;
    stream.size_ = c.size;
    stream.position_ = c.position;
    char buffer[100];
    stream.ReadClipped(buffer, c.count);
    // One entry is expected even for 0, because ReadClipped still calls Read when nothing is left.
    EXPECT_EQ(stream.reads, std::vector<int32_t>{c.read});
  }
}

TEST(StreamTest, WriteZeroWordWritesTwoZeroBytes) {
  RecordingStream stream;
  WriteZeroWord(stream);
  EXPECT_EQ(stream.bytes, std::string(2, '\0'));
}

}  // namespace
}  // namespace vesk
