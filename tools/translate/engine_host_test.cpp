// translate --server's host side, in this process over the scripted fake
// core: what the program prints for each kind of answer of the engine.
#include "tools/translate/engine_host.h"

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/testdata/test_host.h"
#include "server/support/xml/xml_toolkit.h"

namespace translate_tool {
namespace {

using fake_core::MakeBlock;
using fake_core::Utf16Bytes;

// Each call to the helper opens and closes its own in-process session, so nothing carries over
// from one call to the next except these two fields, which are overwritten.
class EngineHostTest : public maravel::test_host::CoreFolderTest {
 protected:
  // The session's list of already reported messages starts empty on each call, so an error
  // repeated from an earlier call is printed again. The stream is emptied first because the
  // session only appends to it.
  int Translate(const std::u16string& text, const std::vector<EngineOption>& options) {
    err_.str("");
    return TranslateThroughEngine(text, options, &translation_, err_);
  }

  std::u16string translation_;
  std::ostringstream err_;
};

TEST_F(EngineHostTest, PrintsTheTranslationUnescaped) {
  LoadFakeCore();
  // The closing zero is added as a unit of its own, since a literal's terminator does not become
  // part of a std::u16string.
  script_.translate = [](const std::u16string& input, platform::HGLOBAL* output) {
    *output = MakeBlock(Utf16Bytes(u"[" + input + u"] <&>" + u'\0'));
    return 0;
  };
  EXPECT_EQ(Translate(u"Dogs & cats.", {}), 0);
  EXPECT_EQ(translation_, u"[Dogs & cats.] <&>");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(EngineHostTest, ErrorsGoToStandardErrorInTheAskedLanguage) {
  LoadFakeCore();
  // 0x1005 is 4101 in decimal: the English message shows the hex digits, the German and French
  // ones the decimal number.
  script_.translate = [](const std::u16string&, platform::HGLOBAL*) { return 0x1005; };
  const struct {
    std::vector<EngineOption> options;
    const char* message;
  } kCases[] = {
      {{}, "translate: System error, hresult = 1005.\n"},
      {{{"UILanguage", "de"}}, "translate: Systemfehler, hresult = 4101.\n"},
      {{{"UILanguage", "fr"}}, "translate: Erreur syst\xC3\xA8me, r\xC3\xA9sultat = 4101.\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    // An "Errors" element sets the status to 1 but does not stop the "Translation" elements from
    // being gathered, so both outputs are filled.
    EXPECT_EQ(Translate(u"a < b", c.options), 1);
    EXPECT_EQ(err_.str(), c.message);
    // The failed piece comes back as it was.
    EXPECT_EQ(translation_, u"a < b");
  }
}

TEST_F(EngineHostTest, MissingCoreSaysSo) {
  LoadNoCore();
  // The text checked below is written only when the call did not fail, the answer is empty and the
  // source is not.
  EXPECT_EQ(Translate(u"Here.", {}), 1);
  EXPECT_EQ(translation_, u"");
  EXPECT_NE(err_.str().find("no translation"), std::string::npos) << err_.str();
  // An empty document is no failure.
  EXPECT_EQ(Translate(u"", {}), 0);
}

// The engine's answer is split exactly as the engine's own finder splits it,
// whatever the answer holds: units whose low byte is '<' (U+043C), elements
// without an end, a zero unit, a start tag inside an element.
TEST(ElementsOfTest, FindsWhatTheXmlFinderFindsOneByOne) {
  // Built by count, because converting the literal u"\0" would stop at the zero and give an empty
  // string.
  const std::u16string zero(1, u'\0');
  // "<T></T>" has 7 units, just the 2 * 1 + 5 that ElementViewsOf requires for a one-letter tag.
  // "<T>a<T>b</T>c</T>" gives "a<T>b" and then "b", since the search resumes after the previous
  // start tag.
  const std::u16string documents[] = {
      u"",
      u"<T></T>",
      u"<T>\u043C\u3C3C\u043C</T>\n<T></T><T>x</T>",
      u"<Errors>e &amp; f</Errors>\n<T>a</T>\n",
      u"<T>a<T>b</T>c</T>",
      u"<T>no end",
      u"<T>a</T>" + zero + u"<T>after the zero</T>",
      u"<T>a" + zero + u"b</T>",
      u"<TT>x</TT><T >y</T><t>z</t>",
      u"\u3C00<T>\u003C</T>",
      u"<T>a</T><Errors>x</Errors>\n<T>b</T><Errors></Errors><T><</T>",
      u"<T><T>x</T></T></T" + zero + u"</T>",
  };
  for (size_t d = 0; d < std::size(documents); ++d) {
    const std::u16string& document = documents[d];
    for (std::u16string_view tag : {u"T", u"Errors"}) {
      SCOPED_TRACE(testing::Message() << "document " << d);
      std::vector<std::u16string> expected;
      int position = 0;
      while (true) {
        std::u16string content = maravel::FindXmlElement(document, tag, position);
        // The end shows in the position, not in the content, because an empty element is a result
        // too.
        if (position < 0) break;
        expected.push_back(content);
      }
      EXPECT_EQ(ElementsOf(document, tag), expected);
    }
  }
}

TEST(EngineOptionTest, NameValuePairs) {
  const struct {
    const char* text;
    bool ok;
    const char* name;
    const char* value;
  } kCases[] = {
      {"UILanguage=de", true, "UILanguage", "de"},
      {"A=b=c", true, "A", "b=c"},
      {"Empty=", true, "Empty", ""},
      {"=de", false, "", ""},
      {"UILanguage", false, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EngineOption option;
    ASSERT_EQ(ParseEngineOption(c.text, &option), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(option.first, c.name);
    EXPECT_EQ(option.second, c.value);
  }
  // Elements follow the order of the vector, with nothing between them.
  EXPECT_EQ(EngineOptionsText({{"UILanguage", "de"}, {"CorrespondingWord", "1"}}),
            u"<t:Option Name=\"UILanguage\">de</t:Option>"
            u"<t:Option Name=\"CorrespondingWord\">1</t:Option>");
}

}  // namespace
}  // namespace translate_tool
