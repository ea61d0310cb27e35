// Markup that runs long between two sentences (a document's header, or the
// groups and control words before a paragraph's first word) is read and
// written in time that grows with its length: hundreds of thousands of
// items pass in a moment, and every one comes out in its place.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/formats/rtf_test_support.h"
#include "core/frame/testing/loaded_core.h"
#include "platform/clipboard.h"

namespace vesk {
namespace {

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RtfLongMarkupTest, LongRunsOfMarkupBeforeAWordAreCarriedWhole) {
  harness::LoadedCore core;
  ASSERT_TRUE(core.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
  ASSERT_EQ(core.Open("testdata/formats/rtf_", 0, 0, 0), 0);
  const uint32_t format = platform::RegisterClipboardFormat("Rich Text Format");
  // Each of these took minutes when every item was added at the end of a
  // list walked from its start.
  constexpr size_t kItems = 200000;
  struct Case {
    const char* name;
    std::string markup;  // stands before each of the two paragraphs
    std::string counted;
    size_t count;
  };
  const Case cases[] = {
      {"empty groups", Repeated("{\\b}", kItems), "{\\b}", 2 * kItems},
      {"control words", Repeated("\\b\\i", kItems) + " ", "\\b\\i", 2 * kItems},
      {"nested groups", Repeated("{", kItems) + Repeated("}", kItems), "{}", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + c.markup +
                                 "The cat sat.\\par " + c.markup + "The cat sat.\\par}";
    std::string translated;
    ASSERT_EQ(rtf_testing::TranslateDocument(core, format, document, &translated), 0);
    std::string why;
    EXPECT_TRUE(rtf_testing::BracesBalance(translated, &why)) << why;
    EXPECT_EQ(Count(translated, c.counted), c.count);
    EXPECT_EQ(Count(translated, rtf_testing::R("Кот")), 2u);
  }
}

}  // namespace
}  // namespace vesk
