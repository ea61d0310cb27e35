// Labels for the coded values of entry fields ("RequiresGenitive",
// "AuxiliaryHave", "1"), which the host shows in its dictionary-browsing
// window. The map goes from field name to value to label, both levels in
// ascending order of their UTF-16 units (capitals before small letters), and
// is written as the "FieldUINames" XML text:
//   <FieldUINames><Field><Name>Adjective_Short</Name>
//   <Value><V>0</V>
//   <U>false</U>
//   </Value>
//   ...
//   </Field>
//   ...
//   </FieldUINames>
// Every element is followed by a line feed; values go in as they stand.
#ifndef SERVER_USERDICT_FIELD_UI_NAMES_H_
#define SERVER_USERDICT_FIELD_UI_NAMES_H_

#include <map>
#include <string>

namespace maravel {

class FieldUINamesMap {
 public:
  using ValueLabels = std::map<std::u16string, std::u16string>;

  // Adds the pair under `field`; a value already present gets the new label.
  void Add(const std::u16string& field, const std::u16string& value,
           const std::u16string& label);

  // The label, or the empty text when the field or the value is absent.
  std::u16string GetUIName(const std::u16string& field,
                           const std::u16string& value) const;

  // One "Field" per field in map order, each with its "Value"s in order.
  std::u16string WriteXml() const;

  // Adds every (field, value, label) of `text` to the map.
  void ReadXml(const std::u16string& text);

  // Adds the "Value"s of one field element's content under `field`.
  void ReadFieldValues(const std::u16string& field,
                       const std::u16string& field_content);

  const std::map<std::u16string, ValueLabels>& fields() const { return fields_; }

 private:
  std::map<std::u16string, ValueLabels> fields_;
};

// The engine's 64 labels in the current UiLanguage.
FieldUINamesMap BuildFieldUINames();

// The "FieldUINames" text for a request whose "UILanguage" option is
// `ui_language_code`; UiLanguage is set for the call and restored after it.
std::u16string GetFieldUINamesXml(const std::u16string& ui_language_code);

}  // namespace maravel

#endif  // SERVER_USERDICT_FIELD_UI_NAMES_H_
