/*
 * Keeps dictionary sizes in a map sorted by name and converts it to the DictionaryInfo text and
 * back. Values are escaped before they are wrapped in elements and unescaped only after the
 * elements are cut out, so markup in a name is never taken for structure.
 */
#include "server/userdict/dictionary_info_list.h"

#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

std::u16string Escape(const std::u16string& value) {
  return XmlEscape(value, false, nullptr, true);
}

}  // namespace

void DictionaryInfoList::Add(const std::u16string& name,
                             const std::u16string& size) {
  entries_.emplace(name, size);
}

std::u16string DictionaryInfoList::GetSize(const std::u16string& name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? std::u16string() : it->second;
}

std::u16string DictionaryInfoList::WriteXml() const {
  std::u16string items;
  items.reserve(1000);
  for (const auto& [name, size] : entries_) {
    std::u16string item;
    item.reserve(100);
    item += MakeXmlElement(u"Name", Escape(name));
    item += MakeXmlElement(u"Size", Escape(size));
    items += MakeXmlElement(u"DI", item);
  }
  return MakeXmlElement(u"DictionaryInfo", items);
}

void DictionaryInfoList::ReadXml(const std::u16string& text) {
  for (const std::u16string& item : GetXmlElements(text, u"DI")) {
    const std::u16string size = GetXmlElement(item, u"Size");
    const std::u16string name = GetXmlElement(item, u"Name");
    // Going through Add merges into what the list already holds: a size known before the read wins
    // over the one in the text.
    Add(XmlUnescape(name, nullptr), XmlUnescape(size, nullptr));
  }
}

}  // namespace maravel
