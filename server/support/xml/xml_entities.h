// The named character references that the XML toolkit reads and writes: the
// five XML entities and the named entities of HTML 4.01. Both tables are
// constant and may be read from any thread.
#ifndef SERVER_SUPPORT_XML_XML_ENTITIES_H_
#define SERVER_SUPPORT_XML_XML_ENTITIES_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace maravel {

// One named reference: the UTF-16 unit it stands for and its name with the
// closing ";" ("nbsp;"); lengths and comparisons of names include the ";".
struct EntityEntry {
  uint16_t code;
  std::u16string_view name;
};

// The 241 named references of HTML 4.01 other than quot, amp, lt and gt and
// without OElig, oelig, Scaron, scaron, Yuml, circ and tilde. In this order,
// which decides ties: the Latin-1 set ("nbsp;" to "yuml;") in code order,
// "fnof;", the special set from "ensp;" to "euro;", then the rest of the
// symbol set from "Alpha;" to "diams;" as HTML 4.01 lists it (capitals before
// their small twins).
std::span<const EntityEntry> HtmlEntityTable();

// "lt;", "gt;", "amp;", "apos;", "quot;", in this order.
std::span<const EntityEntry> XmlEntityTable();

}  // namespace maravel

#endif  // SERVER_SUPPORT_XML_XML_ENTITIES_H_
