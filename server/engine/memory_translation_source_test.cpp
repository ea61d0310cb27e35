#include "server/engine/memory_translation_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bstr.h"
#include "server/engine/testdata/test_host.h"

namespace maravel {
namespace {

using test_host::Owned;

// One read: its answer and the text it stored ("<none>" when it stored
// nothing).
struct Read {
  HRESULT result;
  std::u16string text;
  bool operator==(const Read&) const = default;
};

Read ReadOnce(MemoryTranslationSource* source) {
  BSTR piece = nullptr;
  const HRESULT result = source->ReadText(&piece);
  Read read{result, piece == nullptr ? u"<none>" : std::u16string(platform::BstrView(piece))};
  platform::SysFreeString(piece);
  return read;
}

TEST(MemoryTranslationSourceTest, HandsOutPiecesThenEndsAsPushed) {
  using platform::kEFail;
  using platform::kSOk;
  const struct {
    const char* name;
    std::vector<std::u16string> pushed;
    std::vector<Read> reads;
  } kCases[] = {
      {"one piece, no end mark: then empty pieces",
       {u"One."},
       {{kSOk, u"One."}, {kSOk, u""}, {kSOk, u""}}},
      {"one piece, then the end", {u"One.", u""}, {{kSOk, u"One."}, {kEFail, u"<none>"}}},
      {"only the end", {u""}, {{kEFail, u"<none>"}, {kEFail, u"<none>"}}},
      {"pieces after the end mark are still read",
       {u"a", u"", u"b"},
       {{kSOk, u"a"}, {kSOk, u"b"}, {kEFail, u"<none>"}}},
      {"nothing pushed", {}, {{kSOk, u""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<MemoryTranslationSource> source;
    for (const std::u16string& text : c.pushed) source->Push(text);
    for (const Read& expected : c.reads) EXPECT_EQ(ReadOnce(source.get()), expected);
  }
}

// A job of this process reads the pieces where they stand, with the answers
// ReadText gives, whether they were pushed or lent.
TEST(MemoryTranslationSourceTest, ReadPieceAnswersAsReadText) {
  const std::u16string kLent = u"lent text";
  const std::u16string kWithZero(u"a\0b", 3);
  for (bool end : {false, true}) {
    SCOPED_TRACE(end);
    Owned<MemoryTranslationSource> source;
    source->Push(kWithZero);
    source->Lend(kLent);
    if (end) source->Lend(u"");
    std::u16string_view piece;
    ASSERT_TRUE(source->ReadPiece(&piece));
    EXPECT_EQ(piece, u"a");  // up to its first zero, as a job reads it
    ASSERT_TRUE(source->ReadPiece(&piece));
    EXPECT_EQ(piece, kLent);
    EXPECT_EQ(piece.data(), kLent.data());  // not copied
    EXPECT_EQ(source->ReadPiece(&piece), !end);
    EXPECT_EQ(piece, u"");
  }
  // ReadText hands out a lent piece as a string of its own.
  Owned<MemoryTranslationSource> source;
  source->Lend(kLent);
  EXPECT_EQ(ReadOnce(source.get()), (Read{platform::kSOk, kLent}));
}

TEST(MemoryTranslationSourceTest, NullPointerIsRefused) {
  Owned<MemoryTranslationSource> source;
  source->Push(u"One.");
  EXPECT_EQ(source->ReadText(nullptr), platform::kEFail);
  // Nothing was handed out.
  EXPECT_EQ(ReadOnce(source.get()), (Read{platform::kSOk, u"One."}));
}

TEST(MemoryTranslationSourceTest, AnswersThroughItsDispatchInterface) {
  Owned<MemoryTranslationSource> source;
  source->Push(u"Text");
  platform::IDispatch* dispatch = nullptr;
  ASSERT_EQ(source->QueryInterface(platform::IDispatch::kIid, reinterpret_cast<void**>(&dispatch)),
            platform::kSOk);
  ITranslationSource* typed = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(ITranslationSource::kIid, reinterpret_cast<void**>(&typed)),
            platform::kSOk);
  BSTR piece = nullptr;
  EXPECT_EQ(typed->ReadText(&piece), platform::kSOk);
  EXPECT_EQ(platform::BstrView(piece), u"Text");
  platform::SysFreeString(piece);
  typed->Release();
  dispatch->Release();
}

}  // namespace
}  // namespace maravel
