/*
 * Tests the text form of the options and the getters of a record against literal expected values.
 * The splitting and boolean tests run tables of cases, with SCOPED_TRACE naming the row that
 * fails. The others take one text or one record through several steps, where a later check can
 * depend on an earlier call. Items cut short are put together by hand from the opening literal,
 * since Item adds all the delimiters.
 */
#include "server/engine/request_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/testdata/test_host.h"

namespace maravel {
namespace {

using test_host::Item;

// Cuts each UTF-16 unit to a char, which is enough for the ASCII texts shown in traces.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// One text and the whole map it must split into; `name` labels the row when it fails.
struct SplitCase {
  const char* name;
  std::u16string text;
  OptionMap expected;
};

TEST(RequestOptionsTest, SplitsItemsOfTheText) {
  const std::u16string opening = u"<t:Option Name=\"";
  const SplitCase kCases[] = {
      {"first item of a name wins", Item(u"A", u"1") + Item(u"A", u"2"), {{u"A", u"1"}}},
      {"empty name ends the reading", Item(u"", u"1") + Item(u"B", u"2"), {}},
      {"missing closing literal ends the reading",
       Item(u"A", u"1") + opening + u"B\">2", {{u"A", u"1"}}},
      {"missing name terminator ends the reading", Item(u"A", u"1") + opening + u"B", {{u"A", u"1"}}},
      {"the name runs to the first terminator",
       Item(u"A\" Type=\"x", u"v"), {{u"A\" Type=\"x", u"v"}}},
      {"text around items is ignored",
       u"head\r\n" + Item(u"A", u"1") + u"<x/>\n" + Item(u"B", u"2") + u" tail",
       {{u"A", u"1"}, {u"B", u"2"}}},
      {"other letter case opens nothing", u"<t:option name=\"A\">1</t:Option>", {}},
      {"empty value is kept", Item(u"A", u""), {{u"A", u""}}},
      {"values are not unescaped", Item(u"A", u"x&amp;y"), {{u"A", u"x&amp;y"}}},
      {"no item at all", u"nothing here", {}},
  };
  for (const SplitCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Comparing whole maps also catches an entry too many: after the empty name, the well-formed B
    // must not be read, while in the two cut-off rows the A before the break must survive.
    EXPECT_EQ(SplitOptionsText(c.text), c.expected);
  }
}

TEST(RequestOptionsTest, FindNextOptionMovesPastEachItem) {
  std::u16string text = Item(u"A", u"1") + u"--" + Item(u"B", u"");
  size_t position = 0;
  std::u16string name, value;
  ASSERT_TRUE(FindNextOption(text, &name, &value, &position));
  EXPECT_EQ(name, u"A");
  EXPECT_EQ(value, u"1");
  // The position is now at the "--", which the next call has to skip to find B.
  EXPECT_EQ(position, Item(u"A", u"1").size());
  ASSERT_TRUE(FindNextOption(text, &name, &value, &position));
  EXPECT_EQ(name, u"B");
  EXPECT_EQ(value, u"");
  EXPECT_EQ(position, text.size());
  EXPECT_FALSE(FindNextOption(text, &name, &value, &position));
  // The failed call must also clear the "B" that the call before left in `name`.
  EXPECT_TRUE(name.empty());
  // A position past the text finds nothing.
  position = text.size() + 5;
  EXPECT_FALSE(FindNextOption(text, &name, &value, &position));
}

TEST(RequestOptionsTest, FormatsInCodeUnitOrderWithLineFeeds) {
  // Listed against the sort order: "MaximumD" comes before "MaximumU", so the text must start with
  // the second entry.
  OptionMap options = {{u"MaximumUserDictionaries", u"1"}, {u"MaximumDictionaries", u"7"}};
  EXPECT_EQ(FormatOptionsText(options),
            Item(u"MaximumDictionaries", u"7") + u"\n" + Item(u"MaximumUserDictionaries", u"1"));
  EXPECT_EQ(FormatOptionsText({}), u"");
  // Capitals sort before small letters.
  EXPECT_EQ(FormatOptionsText({{u"b", u"1"}, {u"C", u"2"}}),
            Item(u"C", u"2") + u"\n" + Item(u"b", u"1"));
}

TEST(RequestOptionsTest, TextToBoolAcceptsFourSpellings) {
  // The false rows sit close to the accepted spellings: the whole text is compared, so a blank in
  // front, a leading zero or another mix of case is enough to fail.
  const struct {
    std::u16string text;
    bool expected;
  } kCases[] = {{u"1", true},      {u"TRUE", true},   {u"true", true},  {u"True", true},
                {u"tRUE", false},  {u" 1", false},    {u"01", false},   {u"", false},
                {u"0", false},     {u"yes", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(TextToBool(c.text), c.expected);
  }
}

TEST(RequestOptionsTest, IntToWString) {
  EXPECT_EQ(IntToWString(-12), u"-12");
  EXPECT_EQ(IntToWString(0), u"0");
  EXPECT_EQ(IntToWString(2147483647), u"2147483647");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int. The magnitude of this
  // value fits only the widened type inside the function.
  EXPECT_EQ(IntToWString(-2147483647 - 1), u"-2147483648");
}

TEST(RequestOptionsTest, LoadReadsLanguagesAndGetters) {
  RequestOptions options;
  options.Load(Item(u"SourceLanguage", u"en") + Item(u"TranslationLanguage", u"ru") +
               Item(u"UILanguage", u"de") + Item(u"Empty", u"") + Item(u"Flag", u"True"));
  EXPECT_EQ(options.SourceLanguage(), u"en");
  EXPECT_EQ(options.TranslationLanguage(), u"ru");
  EXPECT_EQ(options.UILanguage(), u"de");
  // A present but empty option wins over the default; only an absent one takes it.
  EXPECT_EQ(options.GetOption(u"Empty", u"default"), u"");
  EXPECT_EQ(options.GetOption(u"Missing", u"default"), u"default");
  EXPECT_EQ(options.GetOption(u"sourcelanguage", u"x"), u"x");
  EXPECT_TRUE(options.GetBoolOption(u"Flag", false));
  EXPECT_TRUE(options.GetBoolOption(u"Missing", true));
  EXPECT_FALSE(options.GetBoolOption(u"Missing", false));
  // Removing an entry leaves the text as it was.
  EXPECT_EQ(options.LookUpOption(u"Flag", u"", true), u"True");
  // Four entries are left in the map, so this lookup does not split the kept text again and "Flag"
  // stays gone.
  EXPECT_FALSE(options.HasOption(u"Flag"));
  EXPECT_NE(options.OptionsText().find(u"Flag"), std::u16string::npos);
  // Copies are independent.
  RequestOptions copy = options;
  copy.LookUpOption(u"Empty", u"", true);
  EXPECT_TRUE(options.HasOption(u"Empty"));
}

TEST(RequestOptionsTest, OptionsWithoutItemsGiveDefaults) {
  RequestOptions options;
  // The text is not empty but holds no opening literal, so the map stays empty and each lookup
  // splits the text again with the same result.
  options.Load(u"no items");
  EXPECT_EQ(options.UILanguage(), u"");
  EXPECT_EQ(options.GetOption(u"CorrespondingWord", u"0"), u"0");
  EXPECT_TRUE(options.GetOptionList(u"UDs_").empty());
}

TEST(RequestOptionsTest, NumberedListsEndAtTheFirstGap) {
  RequestOptions options;
  // The probe for "UDs_" tries 0, 1 and 2 and stops at the missing 2, so "Far" is not reached.
  // "TDs_1" is hidden in the same way behind the empty "TDs_0".
  options.Load(Item(u"UDs_0", u"Legal") + Item(u"UDs_1", u"Team\\Medical") +
               Item(u"UDs_3", u"Far") + Item(u"TDs_0", u"") + Item(u"TDs_1", u"After"));
  EXPECT_EQ(options.GetOptionList(u"UDs_"), (std::vector<std::u16string>{u"UDs_0", u"UDs_1"}));
  EXPECT_EQ(options.GetOptionValues(u"UDs_"),
            (std::vector<std::u16string>{u"Legal", u"Team\\Medical"}));
  // An empty value ends a list like a missing one.
  EXPECT_TRUE(options.GetOptionList(u"TDs_").empty());
}

}  // namespace
}  // namespace maravel
