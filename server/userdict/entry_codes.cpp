/*
 * Translates between the names used in entry texts and the one-byte codes stored in a block, and
 * packs the short codes of inflection patterns. Each kind of code has its own table, searched from
 * the top in both directions. Writing uses the main tables only, while reading some kinds also
 * falls back to a table of aliases, so an alias is understood but is replaced by the main code
 * when written again. An unknown name gives code 0.
 */
#include "server/userdict/entry_codes.h"

#include <cstring>

#include "server/support/codepages/text_conversion.h"

namespace maravel {
namespace {

constexpr int kTranslationCodePage = 1251;

// Row order matters: where a name or a code occurs twice in a table, the lookups return the first
// row.
struct NamedCode {
  std::u16string_view name;
  uint8_t code;
};

// Name -> code: the first row with that name; 0 when none has it.
template <size_t N>
uint8_t CodeOf(const NamedCode (&table)[N], std::u16string_view name) {
  for (const NamedCode& row : table) {
    if (row.name == name) return row.code;
  }
  return 0;
}

// Code -> name: the first row with that code; empty when none has it.
template <size_t N>
std::u16string NameOf(const NamedCode (&table)[N], uint8_t code) {
  for (const NamedCode& row : table) {
    if (row.code == code) return std::u16string(row.name);
  }
  return std::u16string();
}

// A code has meaning only within its own table: 'd' is an adverb here but "Quantity" among the
// noun types.
constexpr NamedCode kPartsOfSpeech[] = {
    {u"Adjective", 'a'},    {u"Adverb", 'd'},      {u"Noun", 'n'},
    {u"Verb", 'v'},         {u"Preposition", 'p'}, {u"Article", 't'},
    {u"Conjunction", '2'},  {u"Interjection", '6'}, {u"Participle", 'r'},
};
// Codes that other writers use for the same parts of speech.
constexpr NamedCode kPartOfSpeechAliases[] = {
    {u"Adjective", 's'},
    {u"Conjunction", 'c'},
};

constexpr NamedCode kGenderCodes[] = {
    {u"Masculine", '1'}, {u"Plural", '2'}, {u"Feminine", '3'}, {u"Neuter", '4'},
};
// The same genders in the same order as above, but numbered from 0. Masculine is therefore 0, the
// value an unknown name gives too.
constexpr NamedCode kGenderIndexes[] = {
    {u"Masculine", 0}, {u"Plural", 1}, {u"Feminine", 2}, {u"Neuter", 3},
};

constexpr NamedCode kRequiresCodes[] = {
    {u"RequiresNominative", '1'},
    {u"RequiresGenitive", '2'},
    {u"RequiresDative", '3'},
    {u"RequiresAccusative", '4'},
    {u"RequiresInstrumental", '5'},
    {u"RequiresPrepositional", '6'},
    {u"RequiresDativeAnimateAccusativeInanimate", '7'},
};
// Used for reading only. Code 'g' reads as "RequiresGenitive", and writing that name gives '2'.
constexpr NamedCode kRequiresAliases[] = {
    {u"RequiresGenitive", 'a'},      {u"RequiresGenitive", 'g'},
    {u"RequiresGenitive", 'l'},      {u"RequiresDative", 'i'},
    {u"RequiresAccusative", 'b'},    {u"RequiresAccusative", 'e'},
    {u"RequiresAccusative", 'j'},    {u"RequiresAccusative", 'n'},
    {u"RequiresInstrumental", 'd'},  {u"RequiresInstrumental", 'm'},
    {u"RequiresInstrumental", 'o'},
};

constexpr NamedCode kVerbAspects[] = {
    {u"imperfect infinitive/present", '0'},
    {u"imperfect past", '2'},
    {u"perfect infinitive/present", '3'},
    {u"perfect past", '4'},
    {u"transitive", 't'},
    {u"reflexive", 's'},
};

// "VerbType_AuxiliaryHebben" shares 'h' with "AuxiliaryHave", which stands
// first and so is the name read back.
constexpr NamedCode kVerbTypes[] = {
    {u"Simple", 0},
    {u"Modal", 'm'},
    {u"AuxiliaryHave", 'h'},
    {u"AuxiliaryIs", 'i'},
    {u"AuxiliaryDo", 'd'},
    {u"AuxiliaryBeen", 'b'},
    {u"VerbType_AuxiliaryHebben", 'h'},
    {u"VerbType_AuxiliaryZijn", 's'},
    {u"VerbType_AuxiliaryWorden", 'w'},
    {u"VerbType_AuxiliaryOther", 'a'},
    {u"VerbType_RequiresHebben", 'H'},
    {u"VerbType_RequiresZijn", 'S'},
    {u"VerbType_RequiresHebbenAndZijn", '&'},
};

constexpr NamedCode kAttributeTypes[] = {
    {u"AttributeType_Adjective", 0},
    {u"AttributeType_Possesive", 1},
    {u"AttributeType_Numeral", 2},
};
// Codes 5 and 6 read as a numeral, which is written as 2.
constexpr NamedCode kAttributeTypeAliases[] = {
    {u"AttributeType_Numeral", 5},
    {u"AttributeType_Numeral", 6},
};

constexpr NamedCode kNounTypes[] = {
    {u"Geography", 0xA3}, {u"Time", 't'}, {u"Quantity", 'd'},
    {u"Nationality", 'l'}, {u"Name", 'n'},  {u"Profession", 'p'},
};

}  // namespace

EntryCodes EntryCodes::FromBytes(const uint8_t* bytes) {
  EntryCodes codes;
  std::memcpy(codes.bytes_.data(), bytes, kEntryCodeBytes);
  return codes;
}

// The patterns take the last six of the twelve bytes: slot 0 uses bytes 6 to 8 and slot 1 bytes 9
// to 11. The slot must be 0 or 1, as it is not checked here.
void EntryCodes::SetPattern(int slot, uint8_t length, uint8_t first,
                            uint8_t second) {
  bytes_[6 + 3 * slot] = length;
  bytes_[7 + 3 * slot] = first;
  bytes_[8 + 3 * slot] = second;
}

// Code page 1251 uses one byte per Russian letter, so a code of two letters just fits. A code of
// three letters is stored as length 0, the same as no pattern.
void WritePatternCode(EntryCodes& codes, int slot, const std::u16string& code) {
  const std::string bytes = WideToNarrow(code, kTranslationCodePage);
  if (bytes.size() > 2) {
    // Two bytes of a longer code would read back as another pattern.
    codes.SetPattern(slot, 0, 0, 0);
    return;
  }
  // Bytes the code does not fill are set to 0, so equal codes give equal blocks.
  const uint8_t first = bytes.size() >= 1 ? static_cast<uint8_t>(bytes[0]) : 0;
  const uint8_t second = bytes.size() >= 2 ? static_cast<uint8_t>(bytes[1]) : 0;
  codes.SetPattern(slot, static_cast<uint8_t>(bytes.size()), first, second);
}

// Any stored length above 1 reads two bytes, so a wrong length from outside cannot reach past the
// slot.
std::u16string PatternCodeText(const EntryCodes& codes, int slot) {
  const uint8_t length = codes.PatternLength(slot);
  if (length == 0) return std::u16string();
  std::string bytes(1, static_cast<char>(codes.PatternByte(slot, 0)));
  if (length > 1) bytes.push_back(static_cast<char>(codes.PatternByte(slot, 1)));
  return NarrowToWide(bytes, kTranslationCodePage);
}

uint8_t PartOfSpeechCode(std::u16string_view name) {
  return CodeOf(kPartsOfSpeech, name);
}
uint8_t GenderCode(std::u16string_view name) { return CodeOf(kGenderCodes, name); }
uint8_t GenderIndex(std::u16string_view name) {
  return CodeOf(kGenderIndexes, name);
}
uint8_t RequiresCode(std::u16string_view name) {
  return CodeOf(kRequiresCodes, name);
}
uint8_t VerbAspectCode(std::u16string_view name) {
  return CodeOf(kVerbAspects, name);
}
uint8_t VerbTypeCode(std::u16string_view name) { return CodeOf(kVerbTypes, name); }
uint8_t AttributeTypeCode(std::u16string_view name) {
  return CodeOf(kAttributeTypes, name);
}
uint8_t NounTypeCode(std::u16string_view name) { return CodeOf(kNounTypes, name); }

// Never returns an empty name. Code 's' is found among the aliases as "Adjective", while 0 and
// codes in neither table become "Special", which writes back as 0.
std::u16string PartOfSpeechName(uint8_t code) {
  if (code == 0) return u"Special";
  std::u16string name = NameOf(kPartsOfSpeech, code);
  if (name.empty()) name = NameOf(kPartOfSpeechAliases, code);
  if (name.empty()) name = u"Special";
  return name;
}

// The characters '5' to '8' have no row in the table and share one name; other codes without a row
// give an empty name.
std::u16string GenderName(uint8_t code) {
  if (code >= '5' && code <= '8') return u"Special";
  if (code == 0) return std::u16string();
  return NameOf(kGenderCodes, code);
}

// Has no early return for 0, because index 0 is Masculine.
std::u16string GenderIndexName(uint8_t index) {
  return NameOf(kGenderIndexes, index);
}

// The main table is tried first, so an alias cannot hide a regular code.
std::u16string RequiresName(uint8_t code) {
  if (code == 0) return std::u16string();
  std::u16string name = NameOf(kRequiresCodes, code);
  if (name.empty()) name = NameOf(kRequiresAliases, code);
  return name;
}

// A zero byte means no aspect and differs from the character '0' (48), which is the first row of
// the table.
std::u16string VerbAspectName(uint8_t code) {
  if (code == 0) return std::u16string();
  return NameOf(kVerbAspects, code);
}

// Zero is looked up like the rest, since it is the code of "Simple"; an unset type thus reads as
// that.
std::u16string VerbTypeName(uint8_t code) { return NameOf(kVerbTypes, code); }

// Zero reads as "AttributeType_Adjective"; a code in neither table, such as 3, gives an empty
// name.
std::u16string AttributeTypeName(uint8_t code) {
  std::u16string name = NameOf(kAttributeTypes, code);
  if (name.empty()) name = NameOf(kAttributeTypeAliases, code);
  return name;
}

std::u16string NounTypeName(uint8_t code) {
  if (code == 0) return std::u16string();
  return NameOf(kNounTypes, code);
}

}  // namespace maravel
