// The host's dictionary search request: where to look, how to compare,
// which part of speech, the search text and the dictionaries to search.
// Its XML form is
//   <SearchParams><SearchWhere>S</SearchWhere>
//   <SearchType>Exact</SearchType>
//   <POS>*</POS>
//   <Text>word</Text>
//   <Dictionary><D>System</D>
//   </Dictionary>
//   </SearchParams>
// (each element followed by a line feed). Values are read and written as
// they stand: nothing is escaped or unescaped; a missing element reads as
// the empty text.
#ifndef SERVER_USERDICT_SEARCH_PARAMS_H_
#define SERVER_USERDICT_SEARCH_PARAMS_H_

#include <string>
#include <vector>

namespace maravel {

class SearchParams {
 public:
  // Four empty texts and no dictionary.
  SearchParams() = default;

  // Replaces the four texts with the contents of the first "SearchWhere",
  // "SearchType", "POS" and "Text" elements, and appends the non-empty "D"
  // items of the first "Dictionary" element to the dictionaries.
  void ReadXml(const std::u16string& text);

  // The "SearchParams" text of the record.
  std::u16string WriteXml() const;

  // True when `pos` passes the part-of-speech filter and the side named by
  // SearchWhere ("S" source, "T" translation, "B" either) matches the text.
  // Any other SearchWhere matches nothing.
  bool Matches(const std::u16string& source, const std::u16string& translation,
               const std::u16string& pos) const;

  // `value` against Text by SearchType: "All" always; "Start" a prefix,
  // ASCII case ignored; "End" a suffix, case kept; "Exact" and "Rough" the
  // whole text, ASCII case ignored; any other type never.
  bool MatchesText(const std::u16string& value) const;

  // True when POS is "*" or equals `pos`.
  bool MatchesPos(const std::u16string& pos) const;

  // True when SearchType, SearchWhere and POS are set, a dictionary is
  // named and the text is long enough for the search type.
  bool IsComplete(int minimum_length) const;

  std::u16string search_where;  // "S", "T" or "B"
  std::u16string search_type;   // "All", "Start", "End", "Exact" or "Rough"
  std::u16string pos;           // part of speech, or "*" for any
  std::u16string text;          // the search text
  std::vector<std::u16string> dictionaries;
};

// "All" needs no text; "Start" and "End" need at least `minimum_length`
// units; every other type needs at least one.
bool SearchTextLongEnough(int text_length, const std::u16string& search_type,
                          int minimum_length);

}  // namespace maravel

#endif  // SERVER_USERDICT_SEARCH_PARAMS_H_
