#include "core/formats/text_to_rtf.h"

#include <string>

#include <gtest/gtest.h>

#include "core/formats/format_test_support.h"
#include "core/formats/rtf_test_support.h"

namespace vesk {
namespace {

using rtf_testing::BracesBalance;

// Runs the format over cp1251 `text` (a memory block with a closing zero)
// with the pass-through driver, which writes every word back unchanged.
std::string RunTextToRtf(const std::string& text, int32_t options = 0) {
  std::string written = format_testing::RunPassThrough(text + '\0', [&](Stream* in, Stream* out) {
    return SetupTextToRtf(in, out, 0, options, false);
  });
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
