// The dictionaries the host may browse, each with its size (in practice a
// decimal entry count, empty when it could not be counted), as the
// "DictionaryInfo" text the host receives:
//   <DictionaryInfo><DI><Name>System</Name>
//   <Size>0</Size>
//   </DI>
//   </DictionaryInfo>
// (each element followed by a line feed). Names are kept in ascending order
// of their UTF-16 units, capitals before small letters. Names and sizes are
// escaped for XML when written and unescaped when read, so a name holding
// "&" or "<" never breaks the text.
#ifndef SERVER_USERDICT_DICTIONARY_INFO_LIST_H_
#define SERVER_USERDICT_DICTIONARY_INFO_LIST_H_

#include <map>
#include <string>

namespace maravel {

class DictionaryInfoList {
 public:
  // Inserts the pair; a name already present keeps its first size.
  void Add(const std::u16string& name, const std::u16string& size);

  // The size of `name`, or the empty text when it is absent.
  std::u16string GetSize(const std::u16string& name) const;

  // One "DI" per name, in name order.
  std::u16string WriteXml() const;

  // Adds the name and size of every non-empty "DI" element of `text`.
  void ReadXml(const std::u16string& text);

  const std::map<std::u16string, std::u16string>& entries() const {
    return entries_;
  }

 private:
  std::map<std::u16string, std::u16string> entries_;
};

}  // namespace maravel

#endif  // SERVER_USERDICT_DICTIONARY_INFO_LIST_H_
