/*
 * Checks the exact text, positions and shifts the XML toolkit gives, for small inputs written out
 * in tables and for long generated ones. The escaping and unescaping tests hand over a
 * RecordingOffsetMap where the reported shifts matter and a null map elsewhere. Unescaping is
 * tested alone and then on the escaper's output, and the HTML entity table is run through both
 * directions. The finder tests pass one position variable into and out of a call, so it has to be
 * set to the start before the call. No state is shared between the tests.
 */
#include "server/support/xml/xml_toolkit.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "server/support/xml/xml_entities.h"

namespace maravel {
namespace {

// Records every shift it is told of.
class RecordingOffsetMap : public OffsetMap {
 public:
  // Keeps the shifts in the order of the calls, so comparing the whole vector checks their order
  // and number as well as their values.
  void AddShift(int position, int length_change) override {
    shifts.emplace_back(position, length_change);
  }
  std::vector<std::pair<int, int>> shifts;
};

// One call of XmlEscape and its result; the two flags select whether non-ASCII units are replaced
// and whether names are preferred to numbers.
struct EscapeCase {
  std::u16string text;
  bool escape_non_ascii;
  bool use_named_entities;
  std::u16string escaped;
};

TEST(XmlEscapeTest, Cases) {
  // Units are escaped singly, so U+1F600 gives two references, one for each surrogate: 0xD83D is
  // 55357 and 0xDE00 is 56832. The text with a zero unit is built with its length, 3, because a
  // plain literal would end at the zero.
  const EscapeCase cases[] = {
      {u"a<b & c>d", false, true, u"a&lt;b &amp; c&gt;d"},
      {u"\"'\t\n\r", false, true, u"\"'\t\n\r"},
      {u"\u0001\u007F\u0085", false, true, u"&#1;&#127;&#133;"},
      {u"\u00E9\u0416", false, true, u"\u00E9\u0416"},
      {std::u16string(u"a\0b", 3), false, true, u"a&#0;b"},
      {u"\u00A0\u00E9\u0416\u0152", true, true, u"&nbsp;&eacute;&#1046;&#338;"},
      {u"\u00E9", true, false, u"&#233;"},
      {u"\U0001F600", true, true, u"&#55357;&#56832;"},
      {u"\u2032\u2033\u03A3\u03C2", true, true, u"&prime;&Prime;&Sigma;&sigmaf;"},
      {u"plain text", true, true, u"plain text"},
      {u"", false, true, u""},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.escaped.size());
    EXPECT_EQ(XmlEscape(c.text, c.escape_non_ascii, nullptr, c.use_named_entities), c.escaped);
  }
}

TEST(XmlEscapeTest, ReportsEachReplacement) {
  RecordingOffsetMap map;
  XmlEscape(u"a&<\u00E9\u0416\u0001", true, &map, true);
  // Positions count units of the source text, not of the escaped one, and the change is the
  // replacement's length less the one unit replaced. The "&" at 1 becomes the 5 units of "&amp;",
  // so it is {1, 4}; the "<" at 2 stays at 2 although the output has grown by then.
  const std::vector<std::pair<int, int>> expected = {
      {1, 4}, {2, 3}, {3, 7}, {4, 6}, {5, 3}};  // "eacute;" is 7 units
  EXPECT_EQ(map.shifts, expected);
}

// Escaping a long text looks at several units at once; whatever unit stands
// wherever in it, the result and the shifts reported are those of its units
// escaped one by one.
TEST(XmlEscapeTest, LongTextsEscapeAsTheirUnitsOneByOne) {
  // Takes values on both sides of the limits between kept and replaced units, such as 0x1F and
  // 0x20 or 0x7E and 0x7F. Those from 0x8000 up would be negative if compared as signed 16-bit
  // numbers.
  const char16_t kUnits[] = {u'&',    u'<',    u'>',    u'\t',   u'\n',   u'\r',   0x0000, 0x0001,
                             0x001F, 0x0020, 0x007E, 0x007F, 0x009F, 0x00A0, 0x00E9, 0x0416,
                             0x2027, 0x2028, 0x2029, 0x8000, 0xD83D, 0xFFFF};
  // The "x" is kept by all five escapers, while 0x0416 is replaced by those that escape non-ASCII
  // units, so the tested unit stands once among kept and once among replaced neighbours.
  const char16_t kBackgrounds[] = {u'x', 0x0416};
  enum Escaper { kEscape, kEscapeNonAscii, kEscapeNamed, kEscapeNonAsciiNamed, kOnlyNonAscii };
  auto escape = [](Escaper escaper, std::u16string_view text, OffsetMap* map) {
    switch (escaper) {
      case kEscape: return XmlEscape(text, false, map, false);
      case kEscapeNonAscii: return XmlEscape(text, true, map, false);
      case kEscapeNamed: return XmlEscape(text, false, map, true);
      case kEscapeNonAsciiNamed: return XmlEscape(text, true, map, true);
      case kOnlyNonAscii: return XmlEscapeNonAscii(text, map, true);
    }
    // The switch handles every enumerator; this return only gives the path after it a value of the
    // same type as the others.
    return std::u16string();
  };
  for (Escaper escaper : {kEscape, kEscapeNonAscii, kEscapeNamed, kEscapeNonAsciiNamed,
                          kOnlyNonAscii}) {
    for (char16_t background : kBackgrounds) {
      for (char16_t unit : kUnits) {
        // Runs through each position of each length, so the unit falls at both ends and everywhere
        // between. A scan by 8 units, for instance, would take 19 as two whole blocks and 3 units
        // left over.
        for (size_t length = 1; length <= 19; ++length) {
          for (size_t at = 0; at < length; ++at) {
            std::u16string text(length, background);
            text[at] = unit;
            // A second copy at the mirrored place gives two hits in one text: length 5 with `at` 1
            // has them at 1 and 3. In the middle of an odd length both are the same unit.
            text[length - 1 - at] = unit;
            std::u16string expected;
            std::vector<std::pair<int, int>> expected_shifts;
            for (size_t i = 0; i < text.size(); ++i) {
              RecordingOffsetMap one;
              // The temporary from substr lives until the end of this statement, long enough for
              // the string_view parameter; the result is copied into `expected` before that.
              expected += escape(escaper, text.substr(i, 1), &one);
              for (const auto& [position, change] : one.shifts) {
                // Each one-unit text counts its positions from 0, so adding `i` moves the shift to
                // its place in the whole text.
                expected_shifts.emplace_back(position + static_cast<int>(i), change);
              }
            }
            RecordingOffsetMap map;
            // An ASSERT, because the loops make 41800 texts (5 escapers, 2 backgrounds, 22 units,
            // 190 placings) and one fault could otherwise be reported thousands of times.
            ASSERT_EQ(escape(escaper, text, &map), expected)
                << "escaper " << escaper << ", unit " << static_cast<int>(unit) << " at " << at
                << " of " << length;
            ASSERT_EQ(map.shifts, expected_shifts);
          }
        }
      }
    }
  }
}

TEST(XmlEscapeTest, AppendKeepsWhatTheStringHolds) {
  // The prefix holds markup itself, so the comparison also shows that only the appended text is
  // escaped, not what `out` already held.
  std::u16string out = u"<T>";
  AppendXmlEscape(u"a<b & c>d \u0416", false, nullptr, true, &out);
  EXPECT_EQ(out, u"<T>a&lt;b &amp; c&gt;d \u0416");
  out = u"x";
  AppendXmlUnescape(u"a&lt;b &amp; &#1046;", nullptr, &out);
  EXPECT_EQ(out, u"xa<b & \u0416");
}

TEST(XmlEscapeTest, NonAsciiEscaperLeavesMarkupAlone) {
  RecordingOffsetMap map;
  EXPECT_EQ(XmlEscapeNonAscii(u"<b>&amp;\u00E9\u0001\t</b>", &map, true),
            u"<b>&amp;&eacute;&#1;\t</b>");
  // The é stands at 8, after the 3 units of "<b>" and the 5 of "&amp;". Neither the markup nor the
  // existing reference reports a shift, nor does the tab.
  const std::vector<std::pair<int, int>> expected = {{8, 7}, {9, 3}};
  EXPECT_EQ(map.shifts, expected);
  EXPECT_EQ(XmlEscapeNonAscii(u"\u00E9", nullptr, false), u"&#233;");
}

TEST(XmlUnescapeTest, Cases) {
  // Unescaping is a single pass: "&amp;lt;" ends as "&lt;", not "<". A name in its exact case
  // wins, and "&EACUTE;", which matches neither spelling, gives U+00C9, the lower of the two
  // codes. "&#65601;" reads as "A" because 65601 - 65536 is 65, while "&#65536;" would come to 0
  // and stays as text, as "&#0;" does.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"&lt;b&gt;", u"<b>"},
      {u"&LT;&Lt;", u"<<"},
      {u"&quot;&apos;&amp;amp;", u"\"'&amp;"},
      {u"&#65;&#x41;&#x0041;&#x4a;", u"AAAJ"},
      {u"&#X41;", u"&#X41;"},
      // The character after the digits is kept unless it is the ";".
      {u"&#65x", u"Ax"},
      {u"&#65 b", u"A b"},
      {u"&#65&#66;", u"AB"},
      {u"&#65", u"A"},
      {u"&#0;&#65536;&#123456;", u"&#0;&#65536;&#123456;"},
      {u"&#65601;", u"A"},
      {u"&#x;&#;", u"&#x;&#;"},
      {u"&eacute;&Eacute;", u"\u00E9\u00C9"},
      {u"&EACUTE;&PRIME;", u"\u00C9\u2032"},
      {u"&nbsp", u"&nbsp"},
      {u"&foo;", u"&foo;"},
      {u"a & b &", u"a & b &"},
      {u"&amp;lt;", u"&lt;"},
      {u"", u""},
      {u"no references", u"no references"},
  };
  for (const auto& [text, expected] : cases) {
    // The inputs are all ASCII, so narrowing each unit to a char keeps the trace readable.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(XmlUnescape(text, nullptr), expected);
  }
}

// References anywhere in a long text, among plain units of every kind.
TEST(XmlUnescapeTest, ReferencesAnywhereInALongText) {
  const std::u16string kReferences[] = {u"&lt;", u"&#65;", u"&eacute;", u"&", u"&foo;"};
  // Runs parallel to kReferences by index; the last two are no references and have to come back
  // unchanged.
  const std::u16string kDecoded[] = {u"<", u"A", u"\u00E9", u"&", u"&foo;"};
  for (size_t r = 0; r < std::size(kReferences); ++r) {
    for (size_t length = 0; length <= 13; ++length) {
      // Includes `at` equal to `length`, which puts the reference at the very end; length 0 leaves
      // it standing alone.
      for (size_t at = 0; at <= length; ++at) {
        // The low byte of 0x0426 is 0x26, the code of "&", so a search that looked at low bytes
        // alone would stop at each background unit.
        const std::u16string background = std::u16string(length, 0x0426);
        std::u16string text = background;
        text.insert(at, kReferences[r]);
        std::u16string expected = background;
        expected.insert(at, kDecoded[r]);
        ASSERT_EQ(XmlUnescape(text, nullptr), expected) << r << " at " << at << " of " << length;
      }
    }
  }
}

TEST(XmlUnescapeTest, ReportsEachReplacement) {
  RecordingOffsetMap map;
  EXPECT_EQ(XmlUnescape(u"x&lt;&#65;&eacute;", &map), u"x<A\u00E9");
  // Positions are again in the source text, but the place differs by kind: a named reference is
  // reported at its ";" and a numeric one at its "&". "&lt;" covers 1 to 4 and gives {4, -3},
  // "&#65;" starts at 5 and gives {5, -4}, "&eacute;" covers 10 to 17 and gives {17, -7}.
  const std::vector<std::pair<int, int>> expected = {{4, -3}, {5, -4}, {17, -7}};
  EXPECT_EQ(map.shifts, expected);
}

TEST(XmlUnescapeTest, EscapingRoundTrips) {
  // Text that already looks escaped survives because the escaper replaces every "&": "&lt;" goes
  // out as "&amp;lt;" and one unescaping brings it back.
  const std::u16string texts[] = {
      u"a<b & c>d",
      u"R&D <x> \"q\" 'a' \t\r\n",
      u"\u0001\u001F\u007F\u0085 controls",
      u"\u00C0\u00E9\u00FF \u0416\u043B \u20AC\u2122 \u4E2D \U0001F600",
      u"&amp; &#65; &lt; already escaped",
      u"&",
  };
  for (const std::u16string& text : texts) {
    for (bool non_ascii : {false, true}) {
      for (bool named : {false, true}) {
        SCOPED_TRACE(testing::Message() << non_ascii << named);
        EXPECT_EQ(XmlUnescape(XmlEscape(text, non_ascii, nullptr, named), nullptr), text);
      }
    }
  }
}

TEST(XmlEntityTest, HtmlTableOrderAndContent) {
  auto table = HtmlEntityTable();
  // An ASSERT, since the checks below index rows up to 118 and must not run on a shorter table.
  ASSERT_EQ(table.size(), 241u);
  EXPECT_EQ(table.front().name, u"nbsp;");
  EXPECT_EQ(table[95].name, u"yuml;");
  EXPECT_EQ(table[95].code, 0x00FF);
  EXPECT_EQ(table[96].name, u"fnof;");
  EXPECT_EQ(table[97].name, u"ensp;");
  EXPECT_EQ(table[117].name, u"euro;");
  EXPECT_EQ(table[118].name, u"Alpha;");
  EXPECT_EQ(table.back().name, u"diams;");
  EXPECT_EQ(table.back().code, 0x2666);
  // The Latin-1 rows in code order.
  for (int i = 0; i < 96; ++i) EXPECT_EQ(table[i].code, 0xA0 + i);
  for (const EntityEntry& entry : table) {
    SCOPED_TRACE(std::string(entry.name.begin(), entry.name.end()));
    EXPECT_EQ(entry.name.back(), u';');
    // A character left out is written by number even when names are asked for, which is why U+0152
    // appears as "&#338;" in the escaping cases.
    for (const char16_t* left_out : {u"quot;", u"amp;", u"lt;", u"gt;", u"OElig;", u"oelig;",
                                     u"Scaron;", u"scaron;", u"Yuml;", u"circ;", u"tilde;"}) {
      EXPECT_NE(entry.name, left_out);
    }
    // Every row reads back as its character and, being the only row for
    // it, is the name the escaper writes.
    std::u16string reference = u"&" + std::u16string(entry.name);
    // The row's name already ends in ";", so "&" before it makes the complete reference.
    EXPECT_EQ(XmlUnescape(reference, nullptr), std::u16string(1, entry.code));
    EXPECT_EQ(XmlEscape(std::u16string(1, entry.code), true, nullptr, true), reference);
  }
  auto xml = XmlEntityTable();
  ASSERT_EQ(xml.size(), 5u);
  EXPECT_EQ(xml[0].name, u"lt;");
  EXPECT_EQ(xml[4].name, u"quot;");
}

TEST(XmlNameTest, SanitizeAndLocalName) {
  // A digit may not come first and becomes "X", though it is kept later, as in "ok9". A leading
  // "/" stays and the unit after it counts as first, so "/1" gives "/X". The space, "." and ":"
  // become "-".
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"1st name", u"Xst-name"}, {u"/a.b", u"/a-b"}, {u"/", u"/"},   {u"", u""},
      {u"ok9", u"ok9"},           {u"/1", u"/X"},     {u"a:b", u"a-b"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(SanitizeXmlName(text), expected);
  EXPECT_TRUE(LocalNameEquals(u"t:Option", u"Option"));
  EXPECT_TRUE(LocalNameEquals(u"Option", u"Option"));
  EXPECT_FALSE(LocalNameEquals(u"t:option", u"Option"));
  // What follows the first colon is matched whole, even with another colon in it.
  EXPECT_TRUE(LocalNameEquals(u"a:b:c", u"b:c"));
}

TEST(XmlBuilderTest, Elements) {
  EXPECT_EQ(MakeXmlElement(u"Translation", u"x"), u"<Translation>x</Translation>\n");
  EXPECT_EQ(MakeXmlElement(u"Translation", u"x", u"t"), u"<t:Translation>x</t:Translation>\n");
  EXPECT_EQ(MakeXmlElement(u"Translation", u""), u"<Translation></Translation>\n");
  // Values are taken as they stand.
  EXPECT_EQ(MakeXmlElement(u"E", u"<a>&"), u"<E><a>&</E>\n");
  EXPECT_EQ(MakeXmlBoolElement(u"On", true), u"<On>1</On>\n");
  EXPECT_EQ(MakeXmlBoolElement(u"On", false, u"t"), u"<t:On>0</t:On>\n");
  // The space before the attributes is written even when there are none, unlike in MakeXmlElement.
  EXPECT_EQ(MakeXmlElementWithAttributes(u"Body", u"", u"x", u"SOAP"),
            u"<SOAP:Body >x</SOAP:Body>\n");
  EXPECT_EQ(MakeXmlElementWithAttributes(u"B", u"a=\"1\"", u"x"), u"<B a=\"1\">x</B>\n");
  EXPECT_EQ(MakeXmlElementA("Name", "Caf\xE9"), "<Name>Caf\xE9</Name>\n");
  EXPECT_EQ(MakeXmlElementA("N", "v", "p"), "<p:N>v</p:N>\n");
}

TEST(XmlBuilderTest, Attributes) {
  std::map<std::u16string, std::u16string> attributes = {{u"b", u"1<2"}, {u"a", u"x"}};
  EXPECT_EQ(MakeXmlAttributes(attributes), u"a=\"x\" b=\"1&lt;2\"");
  EXPECT_EQ(MakeXmlAttributes({{u"q", u"say \"hi\""}}), u"q=\"say \"hi\"\"");
  // Sorted after sanitizing, "Xx" would come behind "B"; as a raw name "1x" sorts first.
  EXPECT_EQ(MakeXmlAttributes({{u"1x", u""}, {u"B", u"v"}}), u"Xx=\"\" B=\"v\"");  // key order of the raw names
  EXPECT_EQ(MakeXmlAttributes({}), u"");
}

// `start` goes in through the position argument; `position` is what that argument holds
// afterwards, the index of the content's first unit or -1.
struct FindCase {
  std::u16string document;
  int start;
  std::u16string content;
  int position;
};

TEST(XmlFindTest, FindXmlElement) {
  // The first end tag closes the element, even that of a nested one. A start tag without its end
  // tag still sets the position, with empty content, provided the text has at least the 7 units of
  // "<a></a>". Searching from 3 passes over the first element and finds the tag at 8, with its
  // content at 11. A zero unit ends the search for a start tag but is ordinary content between the
  // tags.
  const FindCase cases[] = {
      {u"<a></a>", 0, u"", 3},
      {u"<a>x", 0, u"", -1},  // shorter than an empty element
      {u"<a>x</b>", 0, u"", 3},
      {u"<a id=\"1\">x</a>", 0, u"", -1},
      {u"<a>1<a>2</a>3</a>", 0, u"1<a>2", 3},
      {u"<a>1</a><a>2</a>", 3, u"2", 11},
      {u"<a>1</a><a>2</a>", 12, u"", -1},
      {std::u16string(u"<b></b>\0<a>x</a>", 16), 0, u"", -1},  // stops at U+0000
      {std::u16string(u"<a>x\0y</a>", 10), 0, std::u16string(u"x\0y", 3), 3},
      {u"<a>x</a>", -1, u"", -1},
      {u"<a>x</a>", 99, u"", -1},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(std::string(c.document.begin(), c.document.end()) + " @" +
                 std::to_string(c.start));
    // The finder overwrites its argument, so it gets a copy and the table stays constant.
    int position = c.start;
    EXPECT_EQ(FindXmlElement(c.document, u"a", position), c.content);
    EXPECT_EQ(position, c.position);
  }
}

TEST(XmlFindTest, TagsAndValuesOfAnyLength) {
  const std::u16string tag(2000, u't');
  const std::u16string value(100000, u'v');
  const std::u16string document = u"head" + MakeXmlElement(tag, value) + u"tail";
  int position = 0;
  EXPECT_EQ(FindXmlElement(document, tag, position), value);
  // The content follows the 4 units of "head" and a start tag of 2000 units with its two brackets.
  EXPECT_EQ(position, 4 + 2002);
  EXPECT_EQ(GetXmlElement(document, tag), value);
}

TEST(XmlFindTest, GetXmlElements) {
  EXPECT_EQ(GetXmlElement(u"<x><a>1</a><a>2</a></x>", u"a"), u"1");
  EXPECT_EQ(GetXmlElement(u"<x></x>", u"a"), u"");
  const std::vector<std::u16string> nested = {u"1<a>2", u"2"};
  // The results overlap: the nested element is listed again by itself, which a search resumed
  // after the first end tag would miss.
  EXPECT_EQ(GetXmlElements(u"<a>1<a>2</a>3</a>", u"a"), nested);
  const std::vector<std::u16string> skipped = {u"1", u"3"};
  // An empty element is left out without ending the list, and the unclosed one at the end adds
  // nothing.
  EXPECT_EQ(GetXmlElements(u"<a>1</a><a></a><a>3</a><a>open", u"a"), skipped);
  EXPECT_TRUE(GetXmlElements(u"", u"a").empty());
}

TEST(XmlFindTest, NarrowFinders) {
  int position = 0;
  // No minimum length and no stop at a zero byte.
  EXPECT_EQ(FindXmlElementA("<a>x", "a", position), "");
  EXPECT_EQ(position, 3);
  // The last call left its result here; without the reset the next search would start from there.
  position = 0;
  EXPECT_EQ(FindXmlElementA(std::string("\0<a>y</a>", 9), "a", position), "y");
  // One zero byte and the 3 bytes of "<a>" precede the content.
  EXPECT_EQ(position, 4);
  position = 0;
  EXPECT_EQ(FindXmlElementA("<b>y</b>", "a", position), "");
  EXPECT_EQ(position, -1);
  EXPECT_EQ(GetXmlElementA("<N>Caf\xE9</N>", "N"), "Caf\xE9");
  const std::vector<std::string> all = {"1<a>2", "2"};
  EXPECT_EQ(GetXmlElementsA("<a>1<a>2</a>3</a>", "a"), all);
}

}  // namespace
}  // namespace maravel
