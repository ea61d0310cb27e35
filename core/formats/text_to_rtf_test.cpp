#include "core/formats/text_to_rtf.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/formats/rtf_test_support.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/pass_through_driver.h"
#include "core/frame/translation_job.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

using rtf_testing::BracesBalance;

// Runs the format over cp1251 `text` (a memory block with a closing zero)
// with the pass-through driver, which writes every word back unchanged.
std::string RunTextToRtf(const std::string& text, int32_t options = 0) {
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, text.size() + 1);
  auto* bytes = static_cast<char*>(platform::GlobalLock(block));
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = 0;
  platform::GlobalUnlock(block);
  g_job_flags = JobFlags();
  g_text_input.text_io_state = kTextIoOk;
  g_text_input.input_stream.reset(OpenHandleReader(block).release());
  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);
  std::string written;
  if (SetupTextToRtf(g_text_input.input_stream.get(), out.get(), 0, options, false) == 0) {
    RunPassThroughDriver();
    JobWriter()->FlushWriter();
    g_format_hooks.finish_hook(false, out.get());
    DestroyJobWriter(false);
    written.assign(reinterpret_cast<const char*>(out->data()), out->GetSize());
  } else {
    ADD_FAILURE() << "set-up failed";
  }
  g_text_input.input_stream.reset();
  ReleaseInputBuffer();
  platform::GlobalFree(block);
  std::string why;
  EXPECT_TRUE(BracesBalance(written, &why)) << why << " in " << written;
  return written;
}

TEST(TextToRtfTest, WritesAnRtfDocument) {
  const std::string head = kTextToRtfHeader;
  struct Case {
    const char* name;
    std::string text;
    std::string rtf;
  };
  const Case cases[] = {
      {"an empty input is the header and the closing brace", "", head + "}"},
      {"a text starting with a digit stays text", "2 cats.", head + "2 cats.}"},
      {"a blank line between paragraphs gives two par lines", "One.\r\n\r\nTwo.",
       head + "One.\\par\r\n\\par\r\nTwo.}"},
      {"a line continues its paragraph", "One\r\ntwo.", head + "One two.}"},
      {"RTF specials are escaped", "a{b}c\\d.", head + "a\\{b\\}c\\\\d.}"},
      {"cp1251 letters become hex escapes", "\xCA\xEE\xF2.", head + "\\'ca\\'ee\\'f2.}"},
      {"a bullet line keeps its bullet", "Text\r\n* item", head + "Text\\par\r\n* item}"},
      {"an indented paragraph keeps its indentation", "One.\r\n\r\n   Two.", head + "One.\\par\r\n\\par\r\n   Two.}"},
      {"a hyphen broken word is joined", "hy-\r\nphen.", head + "hyphen.}"},
      {"quotation marks come back", "say \"cat\" now.", head + "say \\'22cat\\'22 now.}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunTextToRtf(c.text), c.rtf);
  }
}

TEST(TextToRtfTest, AHyphenRightAfterARefillIsPutBack) {
  // The hyphen rule reads ahead and puts two bytes back; at the start of a
  // refilled buffer they land in front of it.
  for (size_t lead : {10238u, 10239u, 10240u, 10241u}) {
    SCOPED_TRACE(lead);
    std::string text(lead, 'a');
    text += "- b.";
    std::string out = RunTextToRtf(text);
    EXPECT_NE(out.find("- b.}"), std::string::npos) << out.substr(out.size() - 40);
  }
}

}  // namespace
}  // namespace vesk
