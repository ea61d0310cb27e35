// The operations of RequestOptions that read an XML options document, filter
// dictionary items, set options, compare records and detect the input
// format, with the subject-to-stem tables they use.
#include "server/engine/request_options.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/settings/host_features.h"
#include "server/support/text/ascii_case.h"
#include "server/support/web/url_codec.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

// One row of a table: a subject's exact display name and its stem. Both views point at string
// literals, so they stay valid for the whole run.
struct SubjectStem {
  std::u16string_view subject;
  std::u16string_view stem;
};

// The tables share subjects but not stems: "Electrical Engineering" is "elec" here and "electron"
// in the Chinese table. The language pair therefore has to pick the table before the name is
// searched.
constexpr SubjectStem kJapaneseEnglishStems[] = {
    {u"Aerospace", u"aero"},
    {u"Architecture", u"archi"},
    {u"Biology", u"bio"},
    {u"Chemical Engineering", u"chemical"},
    {u"Electrical Engineering", u"elec"},
    {u"Heavy Industry", u"plant"},
    {u"Marine Technology", u"ocean"},
    {u"Mechanical Engineering", u"mecha"},
    {u"Medical", u"medical"},
    {u"Metal Engineering", u"metal"},
    {u"Military Affairs", u"defence"},
};

constexpr SubjectStem kChineseStems[] = {
    {u"Actuarial", u"future"},
    {u"Automotive", u"car"},
    {u"General Business", u"trade"},
    {u"Civil Engineering", u"civil"},
    {u"Electrical Engineering", u"electron"},
    {u"Management", u"gnrlm"},
    {u"Mechanical Engineering", u"mechanic"},
};

constexpr SubjectStem kRussianStems[] = {
    {u"Oil/Gas", u"oil"},
};

// Boolean options that name an input format, in the order they are tested.
struct FormatOption {
  std::u16string_view option;
  const char* format;
};
// The order decides when several options are true: with both "RTF" and "HTML" set the format is
// "html".
constexpr FormatOption kFormatOptions[] = {
    {u"HTML", "html"}, {u"RTF", "rtf"}, {u"DOC", "doc"}, {u"PDF", "pdf"}, {u"XML", "xml"},
};

// How much of an input the format sniffing looks at.
constexpr size_t kSniffLength = 500;

// Searches a table row by row for an exact match. The result points into the table itself, or is
// null when no row matches; taking the array by reference lets N follow the table's length.
template <size_t N>
const SubjectStem* FindSubject(const SubjectStem (&table)[N], std::u16string_view name) {
  for (const SubjectStem& row : table) {
    if (row.subject == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::u16string GetXmlElementOrUnprefixed(std::u16string_view document, std::u16string_view tag) {
  std::u16string content = GetXmlElement(document, tag);
  // A prefixed element that is present but empty also falls through to the plain one. The length
  // test leaves at least one character after the prefix, so "t:" alone never becomes a search for
  // an empty name.
  if (content.empty() && tag.size() > 2 && tag[1] == u':') {
    content = GetXmlElement(document, tag.substr(2));
  }
  return content;
}

std::u16string MapSubjectToTechnicalStem(std::u16string_view source, std::u16string_view target,
                                         std::u16string_view name) {
  const SubjectStem* found = nullptr;
  // One table is chosen and no other is tried afterwards: "ja" to "zh" takes the Chinese table,
  // which has no "Medical", so the result is the lowered "medical".
  if (source == u"ja" && target == u"en") {
    found = FindSubject(kJapaneseEnglishStems, name);
  } else if (source == u"zh" || target == u"zh") {
    found = FindSubject(kChineseStems, name);
  } else if (source == u"ru" && target == u"ru") {
    found = FindSubject(kRussianStems, name);
  }
  if (found != nullptr) return std::u16string(found->stem);
  std::u16string lowered(name);
  LowerCaseInPlace(lowered);
  return lowered;
}

// Uses the two switches as the record holds them, so they must be set before the call.
void RequestOptions::LoadFiltered(std::u16string_view text) {
  options_.clear();
  size_t position = 0;
  std::u16string name;
  std::u16string value;
  while (FindNextOption(text, &name, &value, &position)) {
    // Skipping is enough to go on with the next item, since FindNextOption has already moved
    // `position` past this one.
    if (!accept_user_dictionaries_ && name.starts_with(kUserDictionaryOptionPrefix)) continue;
    if (!accept_technical_dictionaries_ && name.starts_with(kTechnicalDictionaryOptionPrefix)) continue;
    options_.emplace(name, value);
  }
}

void RequestOptions::LoadFromXml(std::u16string_view document) {
  // The host is asked once per call; the record then keeps the answers.
  LoadFromXml(document, AreUserDictionariesSupported(), AreTechnicalDictionariesSupported());
}

// The steps build on each other. The switches must be set before LoadFiltered reads them, the
// languages before a subject is mapped, and the master options cut out before "t:Options" is
// searched. The kept text is written last, when removals and additions have settled the map.
void RequestOptions::LoadFromXml(std::u16string_view document, bool accept_user_dictionaries,
                                 bool accept_technical_dictionaries) {
  accept_user_dictionaries_ = accept_user_dictionaries;
  accept_technical_dictionaries_ = accept_technical_dictionaries;
  std::u16string working(document);
  source_language_ = GetXmlElementOrUnprefixed(working, u"t:sourceLang");
  translation_language_ = GetXmlElementOrUnprefixed(working, u"t:targetLang");
  ui_language_ = GetXmlElementOrUnprefixed(working, u"t:uiLang");

  int master_position = 0;
  master_options_ = FindXmlElement(working, u"MasterOptions", master_position);
  // The position is used only when content came back, so its value after a search without a result
  // plays no part.
  if (!master_options_.empty()) {
    // Nothing inside the master options counts as the request's own.
    working.erase(static_cast<size_t>(master_position), master_options_.size());
  }

  // The text that the map was read from is rebuilt below; until then a
  // lookup on an empty map must not read an earlier text back.
  options_text_.clear();
  // Decoding comes after the element is taken out, so an encoded "<" in the items cannot be read
  // as markup by the element search.
  LoadFiltered(UrlDecode(GetXmlElementOrUnprefixed(working, u"t:Options")));

  version_ = WideToInt(LookUpOption(kOptionTransVersion, u"0", true));
  // emplace does nothing when the name is present, so a "1" sent by the host stays.
  if (version_ == 0) options_.emplace(kOptionCorrespondingWord, u"0");
  if (accept_technical_dictionaries_) {
    // Looked up only with technical dictionaries accepted; otherwise "AddDictionary" stays in the
    // map as an ordinary option.
    const std::u16string subject = LookUpOption(u"AddDictionary", u"", true);
    if (!subject.empty()) {
      // The length of the unbroken list is the next number: with "TDs_0" and "TDs_1" present it is
      // 2, and the subject becomes "TDs_2".
      const size_t next = GetOptionList(kTechnicalDictionaryOptionPrefix).size();
      options_.emplace(
          kTechnicalDictionaryOptionPrefix + IntToWString(static_cast<int32_t>(next)),
          MapSubjectToTechnicalStem(source_language_, translation_language_, subject));
    }
  }
  options_text_ = FormatOptionsText(options_);
}

void RequestOptions::SetOption(std::u16string_view name, std::u16string_view value, bool update) {
  // Replaces an existing value, unlike the emplace used when reading items, where the first one
  // wins.
  options_[std::u16string(name)] = std::u16string(value);
  // Without this the kept text lags behind the map until something rebuilds it.
  if (update) options_text_ = FormatOptionsText(options_);
}

std::string RequestOptions::DetectInputFormat(std::u16string_view input) {
  std::string format = "text";
  const std::string requested = WideToAnsi(GetOption(kOptionTranslationFormat, u""));
  if (!requested.empty()) {
    // Only "txt" is rewritten. Other values come back as sent, so "Html" stays "Html" and, not
    // being "text", skips the sniffing below.
    format = EqualsNoCase(requested, "txt") ? "text" : requested;
  } else {
    for (const FormatOption& option : kFormatOptions) {
      if (TextToBool(GetOption(option.option, kOptionFalseText))) {
        format = option.format;
        break;
      }
    }
  }
  // An explicit "txt" gets here too, so such input can still turn out to be "html". The XML
  // declaration is tested first, which makes a page with both it and "<html" come out as "xml".
  if (format == "text") {
    // substr stops at the end of a shorter input. Only this copy is lowered, never the input.
    std::u16string start(input.substr(0, kSniffLength));
    LowerCaseInPlace(start);
    if (start.find(u"<?xml version") != std::u16string::npos) {
      format = "xml";
    } else if (start.find(u"<!doctype html") != std::u16string::npos ||
               start.find(u"<html") != std::u16string::npos) {
      format = "html";
    }
  }
  input_format_ = format;
  return format;
}

bool RequestOptions::Equals(RequestOptions& a, RequestOptions& b) {
  for (RequestOptions* operand : {&a, &b}) {
    // An operand with an empty map keeps its text: a rebuild would replace text that has not been
    // split with nothing.
    if (!operand->options_text_.empty() && !operand->options_.empty()) {
      operand->options_text_ = FormatOptionsText(operand->options_);
    }
  }
  return a.version_ == b.version_ && a.options_text_ == b.options_text_ &&
         a.input_format_ == b.input_format_;
}

}  // namespace maravel
