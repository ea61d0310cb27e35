/*
 * Converts a search request between XML and its fields, and tests dictionary entries against it.
 * Matches first applies the part-of-speech filter, then picks the source, the translation or both
 * by search_where and leaves the comparison to MatchesText. IsComplete is a separate check that
 * Matches does not make itself, so an incomplete request can still be matched.
 */
#include "server/userdict/search_params.h"

#include "server/support/text/ascii_case.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

void SearchParams::ReadXml(const std::u16string& xml) {
  search_where = GetXmlElement(xml, u"SearchWhere");
  search_type = GetXmlElement(xml, u"SearchType");
  pos = GetXmlElement(xml, u"POS");
  text = GetXmlElement(xml, u"Text");
  const std::u16string list = GetXmlElement(xml, u"Dictionary");
  // Appends without clearing, so reading twice into one object keeps the names of both requests.
  for (std::u16string& name : GetXmlElements(list, u"D")) dictionaries.push_back(std::move(name));
}

std::u16string SearchParams::WriteXml() const {
  std::u16string list;
  list.reserve(500);
  for (const std::u16string& name : dictionaries) {
    list += MakeXmlElement(u"D", name);
  }
  std::u16string content;
  content.reserve(500);
  content += MakeXmlElement(u"SearchWhere", search_where);
  content += MakeXmlElement(u"SearchType", search_type);
  content += MakeXmlElement(u"POS", pos);
  content += MakeXmlElement(u"Text", text);
  // The inner D elements go in as they are; escaping them here would keep ReadXml from finding
  // them again.
  content += MakeXmlElement(u"Dictionary", list);
  return MakeXmlElement(u"SearchParams", content);
}

bool SearchParams::Matches(const std::u16string& source,
                           const std::u16string& translation,
                           const std::u16string& entry_pos) const {
  if (!MatchesPos(entry_pos)) return false;
  if (search_where == u"S") return MatchesText(source);
  if (search_where == u"T") return MatchesText(translation);
  if (search_where == u"B") {
    return MatchesText(source) || MatchesText(translation);
  }
  return false;
}

bool SearchParams::MatchesText(const std::u16string& value) const {
  if (search_type == u"All") return true;
  if (search_type == u"Start") {
    // The length test comes first so that a value shorter than the text fails instead of being
    // compared past its end.
    return value.size() >= text.size() &&
           EqualsNoCaseNW(value, text, text.size());
  }
  if (search_type == u"End") {
    // Without the length test the unsigned subtraction would wrap. For table and ble the
    // comparison starts at 5 - 3 = 2.
    return value.size() >= text.size() &&
           value.compare(value.size() - text.size(), text.size(), text) == 0;
  }
  if (search_type == u"Exact" || search_type == u"Rough") {
    return value.size() == text.size() && EqualsNoCaseW(value, text);
  }
  return false;
}

bool SearchParams::MatchesPos(const std::u16string& entry_pos) const {
  return pos == u"*" || pos == entry_pos;
}

bool SearchParams::IsComplete(int minimum_length) const {
  return !search_type.empty() && !search_where.empty() && !pos.empty() &&
         !dictionaries.empty() &&
         SearchTextLongEnough(static_cast<int>(text.size()), search_type,
                              minimum_length);
}

bool SearchTextLongEnough(int text_length, const std::u16string& search_type,
                          int minimum_length) {
  if (search_type == u"All") return true;
  if (search_type == u"Start" || search_type == u"End") {
    return text_length >= minimum_length;
  }
  // Reached by Exact and Rough, but also by unknown types, which count as long enough here and
  // then match nothing in MatchesText.
  return text_length > 0;
}

}  // namespace maravel
