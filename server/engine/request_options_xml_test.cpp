/*
 * Tests loading a record from an XML document, mapping subjects to stems, setting options,
 * detecting the input format and comparing records. Several tests run tables of literal rows, with
 * SCOPED_TRACE showing the input of the row that fails and fresh records for each row. Documents
 * for loading are mostly put together by FullDocument around items from EncodedItem. Where a
 * record is used again after an earlier call, what that call left behind is part of the test.
 */
#include <string>

#include "gtest/gtest.h"
#include "server/engine/request_options.h"
#include "server/support/settings/host_features.h"

namespace maravel {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Built from the reader's own delimiter constants, with name and value put in as they stand.
std::u16string Item(std::u16string_view name, std::u16string_view value) {
  return std::u16string(kOptionOpening) + std::u16string(name) + kOptionNameEnd +
         std::u16string(value) + kOptionClosing;
}

// An item with every "<" written as "%3C" and every blank as "%20".
std::u16string EncodedItem(std::u16string_view name, std::u16string_view value) {
  std::u16string encoded;
  for (char16_t c : Item(name, value)) {
    // These two replacements are enough here: an encoded "<" hides the item's tags from the
    // element search, and the opening literal holds a blank. Quotes and ">" stay as they are.
    if (c == u'<') {
      encoded += u"%3C";
    } else if (c == u' ') {
      encoded += u"%20";
    } else {
      encoded.push_back(c);
    }
  }
  return encoded;
}

TEST(RequestOptionsXmlTest, GetXmlElementOrUnprefixed) {
  const std::u16string document = u"<uiLang>de</uiLang><t:sourceLang>en</t:sourceLang>";
  // There is no "t:uiLang" element, so the name after the prefix is tried.
  EXPECT_EQ(GetXmlElementOrUnprefixed(document, u"t:uiLang"), u"de");
  EXPECT_EQ(GetXmlElementOrUnprefixed(document, u"t:sourceLang"), u"en");
  // The second character of "uiLang" is "i", not a colon, so nothing is cut off and "Lang" is not
  // searched.
  EXPECT_EQ(GetXmlElementOrUnprefixed(u"<Lang>x</Lang>", u"uiLang"), u"");
  // A bare "t:" fails the length test, so the element with the empty name must not be found.
  EXPECT_EQ(GetXmlElementOrUnprefixed(u"<>x</>", u"t:"), u"");
  EXPECT_EQ(GetXmlElementOrUnprefixed(u"<x>1</x>", u"x"), u"1");
}

TEST(RequestOptionsXmlTest, SubjectToStemTables) {
  // Each row of the three tables appears as a hit. The other rows are near misses: another letter
  // case, a subject of a different table, or a language pair that selects no table. Those must
  // give the lowered name.
  const struct {
    std::u16string source, target, name, stem;
  } cases[] = {
      {u"ja", u"en", u"Aerospace", u"aero"},
      {u"ja", u"en", u"Architecture", u"archi"},
      {u"ja", u"en", u"Biology", u"bio"},
      {u"ja", u"en", u"Chemical Engineering", u"chemical"},
      {u"ja", u"en", u"Electrical Engineering", u"elec"},
      {u"ja", u"en", u"Heavy Industry", u"plant"},
      {u"ja", u"en", u"Marine Technology", u"ocean"},
      {u"ja", u"en", u"Mechanical Engineering", u"mecha"},
      {u"ja", u"en", u"Medical", u"medical"},
      {u"ja", u"en", u"Metal Engineering", u"metal"},
      {u"ja", u"en", u"Military Affairs", u"defence"},
      {u"ja", u"en", u"medical", u"medical"},  // lowered, not found
      {u"ja", u"en", u"Automotive", u"automotive"},
      {u"zh", u"en", u"Actuarial", u"future"},
      {u"en", u"zh", u"Automotive", u"car"},
      {u"zh", u"ja", u"General Business", u"trade"},
      {u"en", u"zh", u"Civil Engineering", u"civil"},
      {u"en", u"zh", u"Electrical Engineering", u"electron"},
      {u"en", u"zh", u"Management", u"gnrlm"},
      {u"en", u"zh", u"Mechanical Engineering", u"mechanic"},
      {u"en", u"zh", u"Aerospace", u"aerospace"},
      {u"ja", u"zh", u"Medical", u"medical"},
      {u"en", u"ja", u"Aerospace", u"aerospace"},  // the Japanese table is for ja to en only
      {u"ru", u"ru", u"Oil/Gas", u"oil"},
      {u"en", u"ru", u"Oil/Gas", u"oil/gas"},
      {u"EN", u"ZH", u"Automotive", u"automotive"},  // exact comparisons
      {u"en", u"ru", u"\u00C4Q", u"\u00C4q"},         // only A-Z lowered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.source + u" " + c.target + u" " + c.name));
    EXPECT_EQ(MapSubjectToTechnicalStem(c.source, c.target, c.name), c.stem);
  }
}

// A document with every option the loader reads.
std::u16string FullDocument(std::u16string_view items, std::u16string_view master = u"") {
  // "targetLang" has no prefix, so a load of this document also goes through the unprefixed
  // fallback. The master options stand ahead of the request's own "t:Options", so a block of that
  // name placed in `master` comes first in the document.
  return u"<t:Request><t:sourceLang>ja</t:sourceLang><targetLang>en</targetLang>"
         u"<t:uiLang>de</t:uiLang><MasterOptions>" +
         std::u16string(master) + u"</MasterOptions><t:Options>" + std::u16string(items) +
         u"</t:Options></t:Request>";
}

TEST(RequestOptionsXmlTest, LoadFromXmlReadsEveryOption) {
  const std::u16string items = EncodedItem(u"TransVersion", u"2") + EncodedItem(u"UDs_0", u"Legal") +
                               EncodedItem(u"TDs_0", u"chem") + EncodedItem(u"TDs_1", u"bio") +
                               EncodedItem(u"AddDictionary", u"Medical") +
                               EncodedItem(u"HTML", u"1") + EncodedItem(u"UDs_0", u"Second");
  RequestOptions options;
  // Passing both switches makes the result independent of the host's settings.
  options.LoadFromXml(FullDocument(items), true, true);
  EXPECT_EQ(options.SourceLanguage(), u"ja");
  EXPECT_EQ(options.TranslationLanguage(), u"en");
  EXPECT_EQ(options.UILanguage(), u"de");
  EXPECT_EQ(options.Version(), 2);
  EXPECT_TRUE(options.AcceptUserDictionaries());
  EXPECT_TRUE(options.AcceptTechnicalDictionaries());
  EXPECT_EQ(options.MasterOptions(), u"");
  // Seven items go in and five entries come out. "TransVersion" and "AddDictionary" are removed,
  // the second "UDs_0" loses to "Legal", and the subject is added as "TDs_2" because 0 and 1 are
  // taken.
  const OptionMap expected = {{u"HTML", u"1"},     {u"TDs_0", u"chem"}, {u"TDs_1", u"bio"},
                              {u"TDs_2", u"medical"}, {u"UDs_0", u"Legal"}};
  EXPECT_EQ(options.Options(), expected);
  EXPECT_EQ(Narrow(options.OptionsText()), Narrow(FormatOptionsText(expected)));
  // "plain" holds no markup, so "html" can come only from the "HTML" option.
  EXPECT_EQ(options.DetectInputFormat(u"plain"), "html");
  EXPECT_EQ(options.InputFormat(), "html");
}

TEST(RequestOptionsXmlTest, LoadFromXmlVersionAndFilters) {
  // `user` and `technical` are the switches handed to the loader; `version` and `options` are what
  // it must produce. FullDocument goes from Japanese to English, so "Marine Technology" is looked
  // up in that table and gives "ocean". With technical dictionaries refused, "AddDictionary" must
  // stay in the map with its subject unmapped.
  const struct {
    std::u16string items;
    bool user, technical;
    int32_t version;
    OptionMap options;
  } cases[] = {
      // Without "TransVersion" the version is 0 and correspondence is off.
      {EncodedItem(u"A", u"1"), true, true, 0, {{u"A", u"1"}, {u"CorrespondingWord", u"0"}}},
      {EncodedItem(u"CorrespondingWord", u"1"), true, true, 0, {{u"CorrespondingWord", u"1"}}},
      {EncodedItem(u"TransVersion", u"2"), true, true, 2, {}},
      {EncodedItem(u"TransVersion", u"x"), true, true, 0, {{u"CorrespondingWord", u"0"}}},
      // Dictionary items the host does not support are dropped.
      {EncodedItem(u"TransVersion", u"1") + EncodedItem(u"UDs_0", u"a") + EncodedItem(u"TDs_0", u"b"),
       false, true, 1, {{u"TDs_0", u"b"}}},
      {EncodedItem(u"TransVersion", u"1") + EncodedItem(u"UDs_0", u"a") + EncodedItem(u"TDs_0", u"b") +
           EncodedItem(u"AddDictionary", u"Medical"),
       true, false, 1, {{u"UDs_0", u"a"}, {u"AddDictionary", u"Medical"}}},
      // An empty subject adds nothing; a first one becomes "TDs_0".
      {EncodedItem(u"TransVersion", u"1") + EncodedItem(u"AddDictionary", u""), true, true, 1, {}},
      {EncodedItem(u"TransVersion", u"1") + EncodedItem(u"AddDictionary", u"Marine Technology"),
       true, true, 1, {{u"TDs_0", u"ocean"}}},
      // Items not encoded are read too.
      {Item(u"TransVersion", u"3") + Item(u"B", u"2"), true, true, 3, {{u"B", u"2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.items));
    RequestOptions options;
    options.LoadFromXml(FullDocument(c.items), c.user, c.technical);
    EXPECT_EQ(options.Version(), c.version);
    EXPECT_EQ(options.Options(), c.options);
    // The text is rebuilt from the finished map, so it must hold the filtered items and not the
    // ones the document sent.
    EXPECT_EQ(options.OptionsText(), FormatOptionsText(c.options));
    // The map's own text is what a later lookup reads.
    EXPECT_EQ(options.HasOption(u"UDs_0"), c.options.count(u"UDs_0") != 0);
  }
}

TEST(RequestOptionsXmlTest, LoadFromXmlIgnoresTheMasterOptions) {
  // The inner block is a complete "t:Options" element, which could be read as the request's own if
  // it were left in place.
  const std::u16string master = u"<t:Options>" + EncodedItem(u"Inner", u"1") + u"</t:Options>";
  RequestOptions options;
  options.LoadFromXml(FullDocument(EncodedItem(u"TransVersion", u"1") + EncodedItem(u"Outer", u"2"),
                                   master),
                      true, true);
  EXPECT_EQ(options.MasterOptions(), master);
  // "Inner" was cut out with the master options, and version 1 adds no "CorrespondingWord".
  EXPECT_EQ(options.Options(), (OptionMap{{u"Outer", u"2"}}));

  // With the master options the only "t:Options", no item is the request's.
  RequestOptions only_master;
  only_master.LoadFromXml(u"<MasterOptions>" + master + u"</MasterOptions>", true, true);
  // The one entry is what version 0 adds when no option was read.
  EXPECT_EQ(only_master.Options(), (OptionMap{{u"CorrespondingWord", u"0"}}));
}

TEST(RequestOptionsXmlTest, LoadFromXmlForgetsAnEarlierText) {
  RequestOptions options;
  // The earlier text holds a dictionary item and a version, and either would show if it were split
  // again.
  options.Load(Item(u"UDs_0", u"old") + Item(u"TransVersion", u"4"));
  // With both switches off the new "UDs_0" is dropped, so the map is empty when the loader looks
  // up "TransVersion". If the old text were still kept, that lookup would split it and find
  // version 4.
  options.LoadFromXml(FullDocument(EncodedItem(u"UDs_0", u"new")), false, false);
  EXPECT_EQ(options.Version(), 0);
  EXPECT_FALSE(options.HasOption(u"UDs_0"));
  EXPECT_EQ(options.GetOption(u"UDs_0", u"none"), u"none");
}

TEST(RequestOptionsXmlTest, LoadFromXmlReadsTheHostSwitches) {
  RequestOptions options;
  options.LoadFromXml(FullDocument(EncodedItem(u"UDs_0", u"a")));
  // Compared with the host's own answers instead of fixed values, so the test holds whichever way
  // the switches are set.
  EXPECT_EQ(options.AcceptUserDictionaries(), AreUserDictionariesSupported());
  EXPECT_EQ(options.AcceptTechnicalDictionaries(), AreTechnicalDictionariesSupported());
  EXPECT_EQ(options.HasOption(u"UDs_0"), AreUserDictionariesSupported());
}

TEST(RequestOptionsXmlTest, LoadFromXmlOnIncompleteDocuments) {
  // Apart from the empty one, each document breaks off before a closing tag, so no element is
  // found. The last row holds a well-formed item A, which must still not be read.
  const std::u16string documents[] = {
      u"",
      u"<t:Options>",
      u"<t:Options>%3Ct:Option",
      u"<MasterOptions>abc",
      u"<t:sourceLang>en",
      u"<t:Options>" + EncodedItem(u"A", u"1") + u"</t:Opt",
  };
  for (const auto& document : documents) {
    SCOPED_TRACE(Narrow(document));
    RequestOptions options;
    options.LoadFromXml(document, true, true);
    EXPECT_EQ(options.Version(), 0);
    EXPECT_EQ(options.SourceLanguage(), u"");
    EXPECT_EQ(options.MasterOptions(), u"");
    // Without a version the loader falls back to 0, which adds this entry.
    EXPECT_EQ(options.Options(), (OptionMap{{u"CorrespondingWord", u"0"}}));
  }
}

TEST(RequestOptionsXmlTest, SetOption) {
  RequestOptions options;
  options.Load(Item(u"A", u"1"));
  options.SetOption(u"B", u"2", false);
  EXPECT_EQ(options.GetOption(u"B", u""), u"2");
  // Without `update` only the map changes, so B is missing from the text.
  EXPECT_EQ(options.OptionsText(), Item(u"A", u"1"));
  options.SetOption(u"A", u"3", true);
  // The rebuild writes the whole map, so B, set earlier without `update`, appears now as well.
  EXPECT_EQ(options.OptionsText(), Item(u"A", u"3") + u"\n" + Item(u"B", u"2"));
}

TEST(RequestOptionsXmlTest, DetectInputFormat) {
  // 500 units of filler put the declaration just outside the part that is sniffed.
  const std::u16string xml_late = std::u16string(500, u'x') + u"<?xml version";
  // The rows with blanks mark the edge of the sniffed part. After 495 blanks "<html" ends exactly
  // at unit 500 and is seen; after 496 its last letter is cut off and the format stays "text".
  // Other rows fix the order of the sources: a requested "rtf" beats an XML declaration, and
  // "HTML" beats "RTF" whatever the order of the items.
  const struct {
    std::u16string items, input;
    std::string format;
  } cases[] = {
      {u"", u"plain", "text"},
      {Item(u"TranslationFormat", u"TXT"), u"<HTML>", "html"},
      {Item(u"TranslationFormat", u"Html"), u"plain", "Html"},
      {Item(u"TranslationFormat", u"rtf"), u"<?xml version", "rtf"},
      {Item(u"RTF", u"true") + Item(u"HTML", u"1"), u"", "html"},
      {Item(u"RTF", u"True") + Item(u"DOC", u"1"), u"", "rtf"},
      {Item(u"DOC", u"TRUE") + Item(u"PDF", u"1"), u"", "doc"},
      {Item(u"PDF", u"1") + Item(u"XML", u"1"), u"", "pdf"},
      {Item(u"XML", u"1"), u"<html>", "xml"},
      {Item(u"HTML", u"yes"), u"", "text"},
      {u"", u"abc <HTML> def", "html"},
      {u"", u"<!DOCTYPE HTML PUBLIC>", "html"},
      {u"", u"<?XML VERSION=\"1.0\"?><html>", "xml"},
      {u"", xml_late, "text"},
      {u"", std::u16string(496, u' ') + u"<html>", "text"},
      {u"", std::u16string(495, u' ') + u"<html", "html"},
      {u"", u"{\\rtf1\\ansi", "text"},
  };
  for (const auto& c : cases) {
    // Only the first 40 units of the input are shown, which keeps the trace of the long rows
    // short.
    SCOPED_TRACE(Narrow(c.items + u" / " + c.input.substr(0, 40)));
    RequestOptions options;
    options.Load(c.items);
    EXPECT_EQ(options.DetectInputFormat(c.input), c.format);
    EXPECT_EQ(options.InputFormat(), c.format);
  }
}

TEST(RequestOptionsXmlTest, Equals) {
  const std::u16string a = Item(u"A", u"1"), b = Item(u"B", u"2");
  // The equal rows differ in item order, in text between items or in a repeated item, and
  // rebuilding from the map removes all three differences. In the last row there is nothing to
  // rebuild and two empty texts are compared.
  const struct {
    std::u16string left, right;
    bool equal;
  } cases[] = {
      {a + b, b + a, true},
      {a + u" between " + b, a + b, true},
      {a + a + b, a + b, true},
      {a, a + b, false},
      {a, Item(u"A", u"2"), false},
      {u"", u"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.left + u" | " + c.right));
    RequestOptions left, right;
    left.Load(c.left);
    right.Load(c.right);
    EXPECT_EQ(RequestOptions::Equals(left, right), c.equal);
    // Equals rewrites the texts of its operands, so this second call, with the sides swapped, must
    // also hold on texts already rebuilt.
    EXPECT_EQ(RequestOptions::Equals(right, left), c.equal);
  }

  // The version and the input format count too.
  RequestOptions left, right;
  // Both records start from one document, so each difference below comes from the one call made on
  // one side.
  const std::u16string document = FullDocument(EncodedItem(u"TransVersion", u"2") + EncodedItem(u"X", u"1"));
  left.LoadFromXml(document, true, true);
  right.LoadFromXml(document, true, true);
  EXPECT_TRUE(RequestOptions::Equals(left, right));
  left.DetectInputFormat(u"<html>");
  // The left format is now "html" while the right one is still empty.
  EXPECT_FALSE(RequestOptions::Equals(left, right));
  right.DetectInputFormat(u"<html>");
  EXPECT_TRUE(RequestOptions::Equals(left, right));
  // "TransVersion" is taken out of the map on loading, so the two texts are equal and only the
  // versions, 2 and 3, tell the records apart.
  right.LoadFromXml(FullDocument(EncodedItem(u"TransVersion", u"3") + EncodedItem(u"X", u"1")), true,
                    true);
  right.DetectInputFormat(u"<html>");
  EXPECT_FALSE(RequestOptions::Equals(left, right));
}

TEST(RequestOptionsXmlTest, LoadFiltered) {
  RequestOptions options;  // a fresh record accepts every item
  options.LoadFiltered(Item(u"UDs_0", u"a") + Item(u"TDs_0", u"b") + Item(u"UDs_0", u"c"));
  // Neither prefix is dropped, and the second "UDs_0" loses to the first as it does in
  // SplitOptionsText.
  EXPECT_EQ(options.Options(), (OptionMap{{u"TDs_0", u"b"}, {u"UDs_0", u"a"}}));
}

}  // namespace
}  // namespace maravel
