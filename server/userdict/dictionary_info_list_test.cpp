/*
 * Compares the written DictionaryInfo text exactly, line feeds included, and checks that reading
 * it back restores the same entries. Further cases cover name order, duplicate names and
 * incomplete items.
 */
#include "server/userdict/dictionary_info_list.h"

#include <gtest/gtest.h>

namespace maravel {
namespace {

TEST(DictionaryInfoListTest, WritesTheSystemDictionary) {
  DictionaryInfoList list;
  list.Add(u"System", u"0");
  EXPECT_EQ(list.WriteXml(),
            u"<DictionaryInfo><DI><Name>System</Name>\n"
            u"<Size>0</Size>\n"
            u"</DI>\n"
            u"</DictionaryInfo>\n");
  // An empty list still writes the outer element.
  EXPECT_EQ(DictionaryInfoList().WriteXml(),
            u"<DictionaryInfo></DictionaryInfo>\n");
}

TEST(DictionaryInfoListTest, NamesComeOutInCodeUnitOrder) {
  DictionaryInfoList list;
  // Added out of order on purpose: "L" is 0x4C, "S" 0x53 and "l" 0x6C, so Legal, System, legal is
  // the order expected below.
  list.Add(u"legal", u"3");
  list.Add(u"System", u"100");
  list.Add(u"Legal", u"");
  list.Add(u"Legal", u"7");  // the first size stays
  EXPECT_EQ(list.WriteXml(),
            u"<DictionaryInfo><DI><Name>Legal</Name>\n<Size></Size>\n</DI>\n"
            u"<DI><Name>System</Name>\n<Size>100</Size>\n</DI>\n"
            u"<DI><Name>legal</Name>\n<Size>3</Size>\n</DI>\n"
            u"</DictionaryInfo>\n");
  EXPECT_EQ(list.GetSize(u"System"), u"100");
  EXPECT_EQ(list.GetSize(u"Legal"), u"");
  EXPECT_EQ(list.GetSize(u"Absent"), u"");
}

// A dictionary name is the host's own text; markup in it must not break
// the description.
TEST(DictionaryInfoListTest, MarkupInNamesIsEscapedAndReadBack) {
  DictionaryInfoList list;
  list.Add(u"R&D <draft>", u"2");
  const std::u16string xml = list.WriteXml();
  EXPECT_EQ(xml,
            u"<DictionaryInfo><DI><Name>R&amp;D &lt;draft&gt;</Name>\n"
            u"<Size>2</Size>\n</DI>\n</DictionaryInfo>\n");
  DictionaryInfoList again;
  again.ReadXml(xml);
  EXPECT_EQ(again.entries(), list.entries());
}

TEST(DictionaryInfoListTest, ReadSkipsEmptyItemsAndKeepsFirstSizes) {
  DictionaryInfoList list;
  list.Add(u"System", u"1");
  // The first item is empty and skipped. The second has Size before Name, which shows that order
  // inside an item does not matter, and its 9 loses to the 1 already stored. The third has no Size
  // and is kept with an empty one.
  list.ReadXml(
      u"<DictionaryInfo><DI></DI>\n"
      u"<DI><Size>9</Size>\n<Name>System</Name>\n</DI>\n"
      u"<DI><Name>Mine</Name>\n</DI>\n"
      u"</DictionaryInfo>\n");
  EXPECT_EQ(list.GetSize(u"System"), u"1");
  EXPECT_EQ(list.entries().size(), 2u);
  // GetSize gives the empty text for an absent name too, so the count is what proves that Mine was
  // stored.
  EXPECT_EQ(list.entries().count(u"Mine"), 1u);
  EXPECT_EQ(list.GetSize(u"Mine"), u"");
}

}  // namespace
}  // namespace maravel
