// The options a host passes with every call: a text of items
//   <t:Option Name="NAME">VALUE</t:Option>
// and the record that holds it (the raw text, the name-to-value map and the
// three language options), with the vocabulary of option names and result
// tags the server uses.
//
// Items are found by exact, case-sensitive search for their three literals;
// names and values are taken as they stand (never unescaped or trimmed).
// Whatever stands between items is ignored; the first item of a name wins;
// reading ends at the first malformed item, keeping the items before it.
#ifndef SERVER_ENGINE_REQUEST_OPTIONS_H_
#define SERVER_ENGINE_REQUEST_OPTIONS_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace maravel {

// Option names.
inline constexpr char16_t kOptionSourceLanguage[] = u"SourceLanguage";
inline constexpr char16_t kOptionTranslationLanguage[] = u"TranslationLanguage";
inline constexpr char16_t kOptionUILanguage[] = u"UILanguage";
inline constexpr char16_t kOptionCorrespondingWord[] = u"CorrespondingWord";
inline constexpr char16_t kOptionTranslationFormat[] = u"TranslationFormat";
inline constexpr char16_t kOptionTransVersion[] = u"TransVersion";
// Offered to the host in the Features description's option schema.
inline constexpr char16_t kOptionHandleInputEMailPrefixes[] = u"HandleInputEMailPrefixes";
// The default text of a boolean option.
inline constexpr char16_t kOptionFalseText[] = u"0";

// Prefixes of the numbered option lists: user dictionaries, technical
// dictionaries and user-dictionary subfolders.
inline constexpr char16_t kUserDictionaryOptionPrefix[] = u"UDs_";
inline constexpr char16_t kTechnicalDictionaryOptionPrefix[] = u"TDs_";
inline constexpr char16_t kUserDictionaryFolderOptionPrefix[] = u"UDFolders_";

// Result tags of a translated piece.
inline constexpr char16_t kTranslationTag[] = u"Translation";
inline constexpr char16_t kErrorsTag[] = u"Errors";

// The item delimiters.
inline constexpr char16_t kOptionOpening[] = u"<t:Option Name=\"";
inline constexpr char16_t kOptionNameEnd[] = u"\">";
inline constexpr char16_t kOptionClosing[] = u"</t:Option>";

using OptionMap = std::map<std::u16string, std::u16string>;

// Whether the engine knows the request option `name`: the three language
// options, "CorrespondingWord", an option of its Features description
// ("HandleInputEMailPrefixes"), or a member of a numbered list ("UDs_",
// "TDs_" or "UDFolders_" followed by a number). The engine passes over
// any other name, since a host sends the options of every engine it
// drives; a program that takes options from its user refuses one the
// engine does not know, which would otherwise change nothing unseen.
bool IsKnownRequestOption(std::u16string_view name);

// The next item at or after `*position`. Returns false (name and value
// cleared) when there is none or it is malformed: no name terminator, an
// empty name, or no closing literal. On success `*position` is just past the
// item's closing literal.
bool FindNextOption(std::u16string_view text, std::u16string* name, std::u16string* value,
                    size_t* position);

// Every item of `text` up to the first malformed one; the first of a name
// wins.
OptionMap SplitOptionsText(std::u16string_view text);

// The items of `options` in map order, separated by one line feed, nothing
// escaped. An empty map gives an empty text.
std::u16string FormatOptionsText(const OptionMap& options);

// True exactly for "1", "TRUE", "true" and "True".
bool TextToBool(std::u16string_view text);

// The decimal text of `value` ("-12", "0").
std::u16string IntToWString(int32_t value);

// GetXmlElement(document, tag); when that is empty and the tag's second
// character is ":", the element named without the tag's first two
// characters ("t:sourceLang" falls back to "sourceLang").
std::u16string GetXmlElementOrUnprefixed(std::u16string_view document, std::u16string_view tag);

// The dictionary stem of a technical subject's display name for a language
// pair (exact comparisons): the Japanese table for "ja" to "en", else the
// Chinese table when either language is "zh", else the Russian table when
// both are "ru". A name no table holds comes back with A-Z lowered.
std::u16string MapSubjectToTechnicalStem(std::u16string_view source, std::u16string_view target,
                                         std::u16string_view name);

// A request's options. A value: copies are independent. Used by one thread
// at a time (the getters may fill the map on first use).
class RequestOptions {
 public:
  RequestOptions() = default;
  RequestOptions(const RequestOptions&) = default;
  RequestOptions& operator=(const RequestOptions&) = default;
  // Hands each temporary file the record names to the process's list of
  // files deleted at exit.
  ~RequestOptions();

  // Takes the options text of a call: keeps it, splits it into the map
  // (replacing what the map held) and reads the three language options.
  void Load(std::u16string_view text);

  // The value of `name` (exact case), or `default_value` when absent. A
  // present option with an empty value gives the empty value. With `remove`
  // the entry leaves the map (the text is unchanged). When the map is empty
  // the kept text is split again first.
  std::u16string LookUpOption(std::u16string_view name, std::u16string_view default_value,
                              bool remove);
  std::u16string GetOption(std::u16string_view name, std::u16string_view default_value);
  bool GetBoolOption(std::u16string_view name, bool default_value);
  bool HasOption(std::u16string_view name);

  // Replaces the map by the items of `text` (the first of a name wins),
  // leaving out "UDs_" items unless AcceptUserDictionaries() and "TDs_" items
  // unless AcceptTechnicalDictionaries(). The kept text is unchanged.
  void LoadFiltered(std::u16string_view text);

  // Fills the record from an XML options document: the languages from
  // "t:sourceLang", "t:targetLang" and "t:uiLang" (or the same without
  // "t:"), MasterOptions from the first "MasterOptions" element, and the
  // items from the percent-encoded content of "t:Options" outside it,
  // filtered by the host's dictionary switches. Version is the removed
  // option "TransVersion" (0 when absent or not a number); version 0 adds
  // "CorrespondingWord" = "0" unless present. With technical dictionaries
  // accepted, a removed "AddDictionary" subject becomes the next free
  // "TDs_" item with its dictionary stem. The kept text is rebuilt from the
  // map.
  void LoadFromXml(std::u16string_view document);
  // The same with the host's switches given rather than read.
  void LoadFromXml(std::u16string_view document, bool accept_user_dictionaries,
                   bool accept_technical_dictionaries);

  // Inserts `name` with `value` or replaces its value, on the map as it
  // stands; with `update` the kept text is rebuilt from the map.
  void SetOption(std::u16string_view name, std::u16string_view value, bool update);

  // The format of `input`, also kept as InputFormat(): the option
  // "TranslationFormat" as it stands ("text" for "txt" in any case); without
  // it "html", "rtf", "doc", "pdf" or "xml" for the first of the boolean
  // options "HTML", "RTF", "DOC", "PDF", "XML" that is true; and while it is
  // still "text", "xml" when the first 500 characters of `input` hold
  // "<?xml version", else "html" when they hold "<!doctype html" or "<html"
  // (ASCII case ignored).
  std::string DetectInputFormat(std::u16string_view input);

  // True when the versions, the kept texts and the input formats are equal.
  // First each operand with both a kept text and a non-empty map has its
  // text rebuilt from the map, so item order, duplicates and text between
  // items play no part.
  static bool Equals(RequestOptions& a, RequestOptions& b);

  // The names prefix+"0", prefix+"1", ... up to, not including, the first
  // whose value is empty or missing: a gap ends the list.
  std::vector<std::u16string> GetOptionList(std::u16string_view prefix);
  // The values of GetOptionList(prefix), in order.
  std::vector<std::u16string> GetOptionValues(std::u16string_view prefix);

  int32_t Version() const { return version_; }
  const std::u16string& SourceLanguage() const { return source_language_; }
  const std::u16string& TranslationLanguage() const { return translation_language_; }
  const std::u16string& UILanguage() const { return ui_language_; }
  const std::u16string& OptionsText() const { return options_text_; }
  const std::u16string& MasterOptions() const { return master_options_; }
  const std::string& InputFormat() const { return input_format_; }
  bool AcceptUserDictionaries() const { return accept_user_dictionaries_; }
  bool AcceptTechnicalDictionaries() const { return accept_technical_dictionaries_; }
  const OptionMap& Options() const { return options_; }

 private:
  int32_t version_ = 1;
  std::u16string source_language_;
  std::u16string translation_language_;
  std::u16string ui_language_;
  std::u16string options_text_;
  std::u16string master_options_;
  std::string input_format_;
  std::string temporary_files_[2];
  bool accept_user_dictionaries_ = true;
  bool accept_technical_dictionaries_ = true;
  OptionMap options_;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_REQUEST_OPTIONS_H_
