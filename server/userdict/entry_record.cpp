/*
 * Converts a dictionary entry between its text fields and the blocks that are stored. On the way
 * in, FromEntryText fills the fields and Encode turns both sides into narrow words, then derives
 * the grammar codes and looks up the pattern names in the inflection tables. On the way out,
 * Decode names the codes again and builds the inflected forms by adding table endings to the
 * translation, so that field has to be set first; ToEntryText then writes the result. Both
 * directions choose their tables through TablesFor, which keeps a pattern code tied to the table
 * it was taken from.
 */
#include "server/userdict/entry_record.h"

#include <algorithm>

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

// Both code pages use one byte per character, so for a word that converts without loss the byte
// limit checked in BlockWords is also a limit in letters, which is how the messages below word it.
constexpr int kSourceCodePage = 1252;
constexpr int kTranslationCodePage = 1251;

// Indexed by the numeric value of EntryField, so the order here must match the enum exactly. A
// missing key would still compile and leave an empty key at the end.
constexpr std::u16string_view kFieldKeys[kEntryFieldCount] = {
    u"Source",           u"Translation",
    u"POS",              u"SemanticFeatures",
    u"Verbal",           u"Requires",
    u"FixedGender",      u"AttributeType",
    u"VerbAspect",       u"VerbRequiresThat",
    u"VerbType",         u"Gender",
    u"Noun_AnimateObject", u"Inflection_Pattern",
    u"SpecialInflections", u"Translation_Inflections",
    u"Dictionary",       u"Adjective_Short",
};

// Why an entry cannot be stored, in the message languages.
enum class EntryFault { kTooManyWords, kWordTooLong, kCharacterNotStorable };

// One language's wording of the faults. The views point at string literals, so they stay valid for
// the whole run.
struct FaultTexts {
  int32_t language;
  std::u16string_view too_many_words;
  std::u16string_view word_too_long;
  std::u16string_view character_not_storable;
};

// The first row doubles as the fallback for a language that is not listed. The limits 8 and 29 are
// spelled out in each text and must be changed along with kEntryMaxWords and kEntryMaxWordBytes.
constexpr FaultTexts kFaultTexts[] = {
    {kUiEnglish,
     u"The entry cannot be stored: each side may hold at most 8 words.",
     u"The entry cannot be stored: a word may hold at most 29 letters.",
     u"The entry cannot be stored: it holds a character that its side's "
     u"alphabet cannot hold."},
    {kUiChinese,
     u"无法保存该条目：每一侧最多只能包含 8 个单词。",
     u"无法保存该条目：每个单词最多只能包含 29 个字母。",
     u"无法保存该条目：其中含有该侧字母表无法表示的字符。"},
    {kUiDutch,
     u"De invoer kan niet worden opgeslagen: elke kant mag ten hoogste 8 "
     u"woorden bevatten.",
     u"De invoer kan niet worden opgeslagen: een woord mag ten hoogste 29 "
     u"letters bevatten.",
     u"De invoer kan niet worden opgeslagen: hij bevat een teken dat het "
     u"alfabet van die kant niet kent."},
    {kUiFrench,
     u"Impossible d'enregistrer l'entrée : chaque côté peut contenir au plus "
     u"8 mots.",
     u"Impossible d'enregistrer l'entrée : un mot peut contenir au plus 29 "
     u"lettres.",
     u"Impossible d'enregistrer l'entrée : elle contient un caractère que "
     u"l'alphabet de ce côté ne connaît pas."},
    {kUiGerman,
     u"Der Eintrag kann nicht gespeichert werden: jede Seite darf höchstens "
     u"8 Wörter enthalten.",
     u"Der Eintrag kann nicht gespeichert werden: ein Wort darf höchstens 29 "
     u"Buchstaben enthalten.",
     u"Der Eintrag kann nicht gespeichert werden: er enthält ein Zeichen, "
     u"das das Alphabet dieser Seite nicht kennt."},
    {kUiItalian,
     u"Impossibile salvare la voce: ogni lato può contenere al massimo 8 "
     u"parole.",
     u"Impossibile salvare la voce: una parola può contenere al massimo 29 "
     u"lettere.",
     u"Impossibile salvare la voce: contiene un carattere che l'alfabeto di "
     u"quel lato non prevede."},
    {kUiPortuguese,
     u"Não é possível guardar a entrada: cada lado pode conter no máximo 8 "
     u"palavras.",
     u"Não é possível guardar a entrada: uma palavra pode conter no máximo "
     u"29 letras.",
     u"Não é possível guardar a entrada: contém um caractere que o alfabeto "
     u"desse lado não possui."},
    {kUiSpanish,
     u"No se puede guardar la entrada: cada lado puede contener como máximo "
     u"8 palabras.",
     u"No se puede guardar la entrada: una palabra puede contener como "
     u"máximo 29 letras.",
     u"No se puede guardar la entrada: contiene un carácter que el alfabeto "
     u"de ese lado no tiene."},
};

[[noreturn]] void ThrowEntryFault(EntryFault fault) {
  // Read once, so that the whole search compares against one value even if the setting changes
  // meanwhile.
  const int32_t language = UiLanguage.load();
  const FaultTexts* texts = &kFaultTexts[0];
  for (const FaultTexts& candidate : kFaultTexts) {
    if (candidate.language == language) texts = &candidate;
  }
  // Stands for kTooManyWords; the two tests below replace it for the other faults. A new fault
  // needs its own test here, or it would be reported with this text.
  std::u16string_view text = texts->too_many_words;
  if (fault == EntryFault::kWordTooLong) text = texts->word_too_long;
  if (fault == EntryFault::kCharacterNotStorable) {
    text = texts->character_not_storable;
  }
  // The code page follows the language of the chosen text, not the setting. If the search fell
  // back to English, the message must be narrowed with the page for English.
  const int32_t text_language = texts->language;
  throw StringException(
      WideToNarrow(std::u16string(text), LocalizedCodePage(text_language)));
}

// The words of one side as the block stores them. Refuses a side that the
// block could not hold whole.
std::vector<std::string> BlockWords(const std::u16string& text, int code_page) {
  // The count includes empty words, so doubled blanks use up slots: "a  b" counts as three words.
  // An empty side passes as one empty word.
  const std::vector<std::u16string> words = SplitWords(text);
  if (words.size() > static_cast<size_t>(kEntryMaxWords)) {
    ThrowEntryFault(EntryFault::kTooManyWords);
  }
  std::vector<std::string> narrow_words;
  narrow_words.reserve(words.size());
  for (const std::u16string& word : words) {
    std::string narrow = WideToNarrow(word, code_page);
    // A character the code page cannot hold comes back as another one; a
    // zero unit would end the stored word early.
    if (NarrowToWide(narrow, code_page) != word) {
      ThrowEntryFault(EntryFault::kCharacterNotStorable);
    }
    // Tested after the conversion, because the limit applies to stored bytes. A word that is both
    // too long and not convertible is therefore reported for its character. 29 bytes leave room
    // for the closing zero in a 30-byte slot.
    if (narrow.size() > kEntryMaxWordBytes) {
      ThrowEntryFault(EntryFault::kWordTooLong);
    }
    narrow_words.push_back(std::move(narrow));
  }
  return narrow_words;
}

// The counterpart of IsSet, which accepts only "1". False becomes "0" rather than the empty text,
// so ToEntryText still writes the element.
std::u16string Flag(bool value) { return value ? u"1" : u"0"; }

}  // namespace

// The view refers to the static key table, so callers may keep it. The field is used as an index
// without a range check.
std::u16string_view EntryFieldKey(EntryField field) {
  return kFieldKeys[static_cast<int>(field)];
}

std::vector<std::u16string> SplitWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  size_t start = 0;
  while (true) {
    const size_t blank = text.find(u' ', start);
    if (blank == std::u16string::npos) {
      // The rest after the last blank is added even when it is empty, so the result has one word
      // more than the text has blanks: "a " gives "a" and "".
      words.push_back(text.substr(start));
      return words;
    }
    words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
}

std::u16string JoinBlockWords(const EntryBlock& block, int code_page) {
  std::u16string text;
  for (int k = 0; k < block.SlotsInUse(); ++k) {
    const std::u16string word = NarrowToWide(block.Word(k), code_page);
    // Tests the text, not the index, so empty words at the start leave no trace while later ones
    // do: "", "b" joins to "b", but "a", "", "b" joins to "a  b" with two blanks.
    if (!text.empty()) text.push_back(u' ');
    text += word;
  }
  return text;
}

void AppendInflectedForms(const std::u16string& base, std::u16string& forms_text,
                          std::vector<std::u16string>& seen_forms,
                          const InflectionTable::Columns& row) {
  // Column 0 never becomes a form, and a row with fewer than two columns adds nothing. With base
  // "stol" and the columns after it "", "a", "a", the result is "stol, stola": an empty ending
  // yields the base itself, and the repeat is dropped.
  for (size_t i = 1; i < row.size(); ++i) {
    std::u16string form = base + row[i];
    if (std::find(seen_forms.begin(), seen_forms.end(), form) != seen_forms.end()) {
      continue;
    }
    // Depends on the text so far and not on the column, so that forms from a second table continue
    // the list left by the first.
    if (!forms_text.empty()) forms_text += u", ";
    forms_text += form;
    // Has to come after the append above, since the move gives up the contents of `form`.
    seen_forms.push_back(std::move(form));
  }
}

EntryRecord::EntryRecord() : EntryRecord(InflectionTables()) {}

EntryRecord::EntryRecord(InflectionTableSet& tables) : tables_(&tables) {}

void EntryRecord::FromEntryText(const std::u16string& text) {
  for (int i = 0; i < kEntryFieldCount; ++i) {
    // Keys absent from the text overwrite their fields as well, so nothing of an earlier entry
    // stays behind in a reused record.
    fields_[i] = GetXmlElement(text, kFieldKeys[i]);
  }
}

void EntryRecord::Encode(EntryBlock& source, EntryBlock& translation) {
  // Everything that can refuse the entry runs before a block is touched.
  const std::vector<std::string> source_words =
      BlockWords(Get(EntryField::kSource), kSourceCodePage);
  // The translation is converted before the source block is written, because a refusal here must
  // not leave a block with only one side filled.
  const std::vector<std::string> translation_words =
      BlockWords(Get(EntryField::kTranslation), kTranslationCodePage);

  EntryCodes codes;
  EncodeGrammarCodes(codes);
  translation.SetCodes(codes);
  // Stored for every part of speech, not only for nouns; an empty or unknown name is stored as 0.
  translation.SetNounType(NounTypeCode(Get(EntryField::kSemanticFeatures)));
  source.SetWords(source_words);
  translation.SetWords(translation_words);
}

void EntryRecord::EncodeGrammarCodes(EntryCodes& codes) {
  // An unknown name gives 0, which takes the default case and later finds no tables, so all the
  // codes stay zero.
  uint8_t pos = PartOfSpeechCode(Get(EntryField::kPos));
  uint8_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  // The meaning of c1 to c4 depends on the part of speech: the case government goes to c3 for a
  // noun, c2 for a verb and c1 for a preposition. Decode reads the same positions, so the two must
  // be changed together.
  switch (pos) {
    case 'n':
      c1 = GenderCode(Get(EntryField::kGender));
      c2 = IsSet(EntryField::kNounAnimateObject) ? 'a' : 0;
      c3 = RequiresCode(Get(EntryField::kRequires));
      c4 = IsSet(EntryField::kVerbal) ? 1 : 0;
      break;
    case 'v':
      c1 = VerbAspectCode(Get(EntryField::kVerbAspect));
      c2 = RequiresCode(Get(EntryField::kRequires));
      c3 = IsSet(EntryField::kVerbRequiresThat) ? '+' : 0;
      c4 = VerbTypeCode(Get(EntryField::kVerbType));
      break;
    case 'a':
      // Changes the code after the case was chosen, so a short adjective shares the fields of the
      // full one but is stored as 's' and gets the short table from TablesFor below.
      if (IsSet(EntryField::kAdjectiveShort)) pos = 's';
      c1 = AttributeTypeCode(Get(EntryField::kAttributeType));
      c2 = GenderIndex(Get(EntryField::kFixedGender));
      c3 = IsSet(EntryField::kVerbal) ? 1 : 0;
      break;
    case 'd':
      c1 = IsSet(EntryField::kVerbal) ? 1 : 0;
      break;
    case 'p':
      c1 = RequiresCode(Get(EntryField::kRequires));
      break;
    default:
      break;
  }
  // All five codes are written, zeros included, so values left in `codes` by an earlier use do not
  // survive in these positions.
  codes.SetGrammar(0, pos);
  codes.SetGrammar(1, c1);
  codes.SetGrammar(2, c2);
  codes.SetGrammar(3, c3);
  codes.SetGrammar(4, c4);

  // Uses the final `pos`, with 's' for short adjectives, and the gender by name: a "Plural" noun
  // has one table and so no second pattern code.
  const PatternTables tables = TablesFor(pos, Get(EntryField::kGender));
  if (tables.main != nullptr) {
    EncodeInflectionPattern(codes, 0, Get(EntryField::kInflectionPattern),
                            *tables.main);
  }
  if (tables.special != nullptr) {
    EncodeInflectionPattern(codes, 1, Get(EntryField::kSpecialInflections),
                            *tables.special);
  }
}

void EntryRecord::EncodeInflectionPattern(EntryCodes& codes, int slot,
                                          const std::u16string& pattern_name,
                                          InflectionTable& table) {
  const auto* row = table.FindRowByPattern(pattern_name);
  // The row's key is the code to store. WritePatternCode may still decline it if it is longer than
  // two bytes, and the slot then reads like that of an unknown pattern.
  if (row != nullptr) WritePatternCode(codes, slot, row->first);
}

bool EntryRecord::Decode(const EntryCodes& codes,
                         const std::u16string& pos_filter) {
  const uint8_t c0 = codes.Grammar(0);
  const uint8_t c1 = codes.Grammar(1);
  const uint8_t c2 = codes.Grammar(2);
  const uint8_t c3 = codes.Grammar(3);
  const uint8_t c4 = codes.Grammar(4);
  Set(EntryField::kPos, PartOfSpeechName(c0));
  // A reference into the record, not a copy. It stays correct through the branches below because
  // none of them sets kPos again.
  const std::u16string& pos = Get(EntryField::kPos);
  // The comparison is by name, so a filter of "Adjective" passes both 'a' and 's', and "Special"
  // passes every byte without a name of its own.
  if (pos_filter != u"*" && pos_filter != pos) return false;

  if (pos == u"Noun") {
    Set(EntryField::kGender, GenderName(c1));
    // Two bytes count as animate, but EncodeGrammarCodes writes only 'a', so an entry read with
    // 'p' is stored with 'a' when it is written again.
    Set(EntryField::kNounAnimateObject, Flag(c2 == 'a' || c2 == 'p'));
    Set(EntryField::kRequires, RequiresName(c3));
    Set(EntryField::kVerbal, Flag(c4 != 0));
  } else if (pos == u"Verb") {
    Set(EntryField::kVerbAspect, VerbAspectName(c1));
    // The government is read back too, so that an entry the host edits
    // and writes again keeps it.
    Set(EntryField::kRequires, RequiresName(c2));
    Set(EntryField::kVerbRequiresThat, Flag(c3 == '+'));
    Set(EntryField::kVerbType, VerbTypeName(c4));
  } else if (pos == u"Adjective") {
    // Only c0 still tells the two kinds of adjective apart, since both are named "Adjective". The
    // flag carries the difference to the next encoding.
    Set(EntryField::kAdjectiveShort, Flag(c0 == 's'));
    Set(EntryField::kVerbal, Flag(c3 != 0));
    Set(EntryField::kAttributeType, AttributeTypeName(c1));
    Set(EntryField::kFixedGender, GenderIndexName(c2));
  } else if (pos == u"Adverb") {
    Set(EntryField::kVerbal, Flag(c1 != 0));
  } else if (pos == u"Preposition") {
    Set(EntryField::kRequires, RequiresName(c1));
  }

  // Takes the raw byte, because the name would not separate 's' from 'a'. It has to follow the
  // noun branch, which sets the gender: c1 of '2' reads as "Plural" and selects the plural-only
  // table, while other genders select the singular and plural pair.
  const PatternTables tables = TablesFor(c0, Get(EntryField::kGender));
  // Shared by both lookups, so a plural form that is spelled like a singular one is listed once.
  // The main table runs first, and its forms therefore lead the list.
  std::vector<std::u16string> seen_forms;
  if (tables.main != nullptr) {
    Set(EntryField::kInflectionPattern,
        DecodeInflectionPattern(PatternCodeText(codes, 0), *tables.main,
                                seen_forms));
  }
  if (tables.special != nullptr) {
    Set(EntryField::kSpecialInflections,
        DecodeInflectionPattern(PatternCodeText(codes, 1), *tables.special,
                                seen_forms));
  }
  return true;
}

std::u16string EntryRecord::DecodeInflectionPattern(
    const std::u16string& code, InflectionTable& table,
    std::vector<std::u16string>& seen_forms) {
  const InflectionTable::Columns* row = table.FindRow(code);
  // Without a row there are no endings to apply, so the forms field keeps what it had and the
  // caller stores an empty pattern name.
  if (row == nullptr) return std::u16string();
  // The forms field is passed by reference and extended in place, which is how the second table's
  // forms end up behind those of the first.
  AppendInflectedForms(Get(EntryField::kTranslation),
                       fields_[static_cast<int>(EntryField::kTranslationInflections)],
                       seen_forms, *row);
  return PatternName(*row);
}

std::u16string EntryRecord::ToEntryText() const {
  // These elements are written even when empty. Together with the list below they cover all 18
  // fields; a new field must join one of the two lists or it will be missing from the text.
  static constexpr EntryField kAlways[] = {
      EntryField::kSource,           EntryField::kTranslation,
      EntryField::kPos,              EntryField::kDictionary,
      EntryField::kSemanticFeatures, EntryField::kInflectionPattern,
      EntryField::kTranslationInflections, EntryField::kSpecialInflections,
  };
  static constexpr EntryField kWhenSet[] = {
      EntryField::kVerbal,      EntryField::kRequires,
      EntryField::kAttributeType, EntryField::kFixedGender,
      EntryField::kVerbAspect,  EntryField::kVerbRequiresThat,
      EntryField::kVerbType,    EntryField::kGender,
      EntryField::kNounAnimateObject, EntryField::kAdjectiveShort,
  };
  std::u16string text;
  // Only saves reallocations while the text grows; longer entries are not cut.
  text.reserve(1000);
  for (EntryField field : kAlways) {
    text += MakeXmlElement(EntryFieldKey(field), Get(field));
  }
  for (EntryField field : kWhenSet) {
    // Tests for content, not for a true flag: "0" is written, and only fields left empty, such as
    // those of other parts of speech, are skipped.
    if (!Get(field).empty()) {
      text += MakeXmlElement(EntryFieldKey(field), Get(field));
    }
  }
  return text;
}

EntryRecord::PatternTables EntryRecord::TablesFor(
    uint8_t pos_code, const std::u16string& gender) const {
  switch (pos_code) {
    case 'n':
      // Such nouns have no singular, so their single table takes slot 0 and slot 1 stays unused.
      // The pointers returned here refer into the table set and own nothing.
      if (gender == u"Plural") return {&tables_->noun_plural_only, nullptr};
      return {&tables_->noun_singular, &tables_->noun_plural};
    case 'v':
      return {&tables_->verb, &tables_->verb_other};
    case 'a':
      return {&tables_->adjective, nullptr};
    case 's':
      return {&tables_->adjective_short, nullptr};
    default:
      // Both pointers default to null, which makes the callers skip the pattern fields for
      // adverbs, prepositions and the other parts of speech without tables.
      return {};
  }
}

}  // namespace maravel
