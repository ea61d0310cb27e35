// A user-dictionary entry in the form the host exchanges: eighteen text
// fields, each named by a key that is also its element name in the entry
// text ("<Source>...</Source>\n<POS>Noun</POS>\n..."). The record is the
// bridge between that text and the two EntryBlocks the dictionary server
// stores: it is filled from an entry text and encoded when an entry is
// written, and decoded from the blocks and written as an entry text when a
// search returns records. Values are taken and written as they stand;
// nothing here escapes or unescapes them.
//
// Encoding and decoding consult the inflection tables (the process-wide set
// unless another is given), which load on first use.
#ifndef SERVER_USERDICT_ENTRY_RECORD_H_
#define SERVER_USERDICT_ENTRY_RECORD_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "server/userdict/entry_block.h"
#include "server/userdict/entry_codes.h"
#include "server/userdict/inflection_table.h"

namespace maravel {

// The fields, in the record's order.
enum class EntryField {
  kSource,                  // "Source": source words, separated by blanks
  kTranslation,             // "Translation": translation words
  kPos,                     // "POS": part-of-speech name
  kSemanticFeatures,        // "SemanticFeatures": noun semantic type
  kVerbal,                  // "Verbal": "1" or "0"
  kRequires,                // "Requires": case government
  kFixedGender,             // "FixedGender": of an adjective
  kAttributeType,           // "AttributeType": of an adjective
  kVerbAspect,              // "VerbAspect"
  kVerbRequiresThat,        // "VerbRequiresThat": "1" or "0"
  kVerbType,                // "VerbType"
  kGender,                  // "Gender": of a noun
  kNounAnimateObject,       // "Noun_AnimateObject": "1" or "0"
  kInflectionPattern,       // "Inflection_Pattern": main table's pattern
  kSpecialInflections,      // "SpecialInflections": second table's pattern
  kTranslationInflections,  // "Translation_Inflections": forms, ", " between
  kDictionary,              // "Dictionary": display name, never encoded
  kAdjectiveShort,          // "Adjective_Short": "1" or "0"
};
constexpr int kEntryFieldCount = 18;

// The key (element name) of a field.
std::u16string_view EntryFieldKey(EntryField field);

// The text cut at every blank, empty pieces included: "a  b" gives a, "",
// b; an empty text gives one empty word.
std::vector<std::u16string> SplitWords(const std::u16string& text);

// The block's words (at most 8 slots, each read up to its zero byte within
// its 30 bytes) widened from `code_page` and joined with single blanks; a
// blank goes before a word whenever the text so far is not empty.
std::u16string JoinBlockWords(const EntryBlock& block, int code_page);

// Appends to `forms_text` the forms `base` + column for every column of
// `row` from the second on, skipping forms already in `seen_forms` (each
// new form is added there) and putting ", " between forms.
void AppendInflectedForms(const std::u16string& base, std::u16string& forms_text,
                          std::vector<std::u16string>& seen_forms,
                          const InflectionTable::Columns& row);

class EntryRecord {
 public:
  // Eighteen empty fields, consulting the process-wide inflection tables.
  EntryRecord();
  // The same, consulting `tables` (which must outlive the record).
  explicit EntryRecord(InflectionTableSet& tables);

  const std::u16string& Get(EntryField field) const {
    return fields_[static_cast<int>(field)];
  }
  void Set(EntryField field, std::u16string value) {
    fields_[static_cast<int>(field)] = std::move(value);
  }

  // Every field := the content of the first element of its key in `text`,
  // or the empty text when there is none.
  void FromEntryText(const std::u16string& text);

  // Fills two blocks, which must arrive cleared, from the record: the source
  // words in code page 1252, the translation words in code page 1251, the
  // grammar and pattern codes in the translation block's first slot and the
  // semantic type in its byte 1. Throws StringException (worded in the
  // current UiLanguage), leaving both blocks untouched, when a side holds
  // more than 8 words, a word longer than 29 bytes, or a character its code
  // page cannot hold: the dictionary server could not store such an entry
  // whole.
  void Encode(EntryBlock& source, EntryBlock& translation);

  // c0 to c4 and the two pattern codes, from the grammar fields.
  void EncodeGrammarCodes(EntryCodes& codes);

  // Stores as pattern code `slot` the code of the first row of `table`
  // whose pattern name equals `pattern_name`; leaves it zero when none does.
  void EncodeInflectionPattern(EntryCodes& codes, int slot,
                               const std::u16string& pattern_name,
                               InflectionTable& table);

  // Fills the grammar fields, the pattern names and the translation's
  // inflected forms from `codes` ("Translation" must be filled already).
  // Returns false, with only "POS" filled, when the part of speech does not
  // pass `pos_filter` ("*" passes every one; otherwise the name must equal).
  bool Decode(const EntryCodes& codes, const std::u16string& pos_filter);

  // The pattern name of the row with `code` in `table` (empty when there is
  // none); for a row found, its forms of "Translation" are appended to
  // "Translation_Inflections".
  std::u16string DecodeInflectionPattern(const std::u16string& code,
                                         InflectionTable& table,
                                         std::vector<std::u16string>& seen_forms);

  // The entry text: "Source", "Translation", "POS", "Dictionary",
  // "SemanticFeatures", "Inflection_Pattern", "Translation_Inflections" and
  // "SpecialInflections" always, then the other grammar fields that are not
  // empty.
  std::u16string ToEntryText() const;

 private:
  // The tables for pattern codes 0 and 1 (null where there is none).
  struct PatternTables {
    InflectionTable* main = nullptr;
    InflectionTable* special = nullptr;
  };
  PatternTables TablesFor(uint8_t pos_code, const std::u16string& gender) const;

  bool IsSet(EntryField field) const { return Get(field) == u"1"; }

  InflectionTableSet* tables_;
  std::array<std::u16string, kEntryFieldCount> fields_;
};

}  // namespace maravel

#endif  // SERVER_USERDICT_ENTRY_RECORD_H_
