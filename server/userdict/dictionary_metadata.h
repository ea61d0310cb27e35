// What the host's dictionary-browsing window may offer: where a search may
// look, the kinds of search, the parts of speech with their abbreviations,
// and the fields of a user-dictionary entry with their types, sides, column
// widths and first visibility; every item labelled in the request's message
// language. Written as the "DictionaryMetaData" XML text:
//   <DictionaryMetaData><SearchWhere><SW><Name>S</Name>
//   <UIName>Source</UIName>
//   </SW>
//   </SearchWhere>
//   <SearchType>...</SearchType>
//   <POS><P><Name>Noun</Name>
//   <Abbr>n</Abbr>
//   </P>
//   ...</POS>
//   <Fields><F><Name>Source</Name>
//   <UIName>Source</UIName>
//   <Binding>Source</Binding>
//   <Type>String</Type>
//   <Column>120</Column>
//   <Shown>1</Shown>
//   </F>
//   ...</Fields>
//   </DictionaryMetaData>
// Every element is followed by a line feed; there is no declaration,
// attribute, prefix or indentation, and values go in as they stand.
#ifndef SERVER_USERDICT_DICTIONARY_METADATA_H_
#define SERVER_USERDICT_DICTIONARY_METADATA_H_

#include <cstdint>
#include <string>
#include <vector>

namespace maravel {

// A place to search ("SW") or a kind of search ("ST"): the code the host
// sends back in its search request, the label, and characters whose
// meaning only the host knows.
struct SearchChoice {
  std::u16string name;
  std::u16string ui_name;
  std::vector<char16_t> allowed_for;

  // The element's content: "Name", "UIName", one "AllowedFor" per character.
  std::u16string WriteContent() const;
  // Reads such a content; an empty "AllowedFor" is skipped.
  void ReadXml(const std::u16string& content);
};

struct SearchWhereItem : SearchChoice {
  std::u16string WriteXml() const;  // the "SW" element
};

struct SearchTypeItem : SearchChoice {
  std::u16string WriteXml() const;  // the "ST" element
};

// A part of speech the host may send back in the "POS" of a search request.
struct PosItem {
  std::u16string name;
  std::u16string abbr;

  std::u16string WriteXml() const;  // the "P" element
  void ReadXml(const std::u16string& content);
};

// One field (list column) of an entry.
struct FieldItem {
  std::u16string name;     // the entry key
  std::u16string ui_name;  // the label
  std::u16string type;     // "String" or "Boolean"
  std::u16string binding;  // "Source", "Translation" or "Both"
  int32_t column = 0;      // column width in the host's list
  bool shown = false;      // visible at first

  std::u16string WriteXml() const;  // the "F" element
  void ReadXml(const std::u16string& content);
};

class DictionaryMetaData {
 public:
  DictionaryMetaData() = default;

  // The "DictionaryMetaData" text. The source text is not written.
  std::u16string WriteXml() const;

  // Keeps `text` as the source text and appends the items of its four
  // lists to those the record holds.
  void ReadXml(const std::u16string& text);

  std::u16string source_text;
  std::vector<SearchWhereItem> search_where;
  std::vector<SearchTypeItem> search_types;
  std::vector<PosItem> parts_of_speech;
  std::vector<FieldItem> fields;
};

// The engine's description, labelled in the current UiLanguage.
DictionaryMetaData BuildDictionaryMetaData();

// The "DictionaryMetaData" text for a request whose "UILanguage" option is
// `ui_language_code`; UiLanguage is set for the call and restored after it.
std::u16string GetDictionaryMetaDataXml(const std::u16string& ui_language_code);

}  // namespace maravel

#endif  // SERVER_USERDICT_DICTIONARY_METADATA_H_
