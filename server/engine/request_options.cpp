/*
 * Reads and writes the options text of a request and answers questions about single options.
 * FindNextOption is the one scanner: SplitOptionsText repeats it to build a map, and Load keeps
 * the text, builds the map and then copies out the three languages through GetOption. A lookup
 * that meets an empty map first splits the kept text again. The numbered lists are read by probing
 * names made with IntToWString until one has no value.
 */
#include "server/engine/request_options.h"

#include "server/support/files/temp_file.h"

namespace maravel {

namespace {

constexpr std::u16string_view kOpening = kOptionOpening;
constexpr std::u16string_view kNameEnd = kOptionNameEnd;
constexpr std::u16string_view kClosing = kOptionClosing;

}  // namespace

bool FindNextOption(std::u16string_view text, std::u16string* name, std::u16string* value,
                    size_t* position) {
  name->clear();
  value->clear();
  if (*position > text.size()) return false;
  size_t open = text.find(kOpening, *position);
  if (open == std::u16string_view::npos) return false;
  *position = open + kOpening.size();
  size_t name_end = text.find(kNameEnd, *position);
  // An empty name fails with `*position` already past the opening literal, so a caller has to stop
  // at false: another call would search on from inside the bad item.
  if (name_end == std::u16string_view::npos || name_end == *position) return false;
  std::u16string_view found_name = text.substr(*position, name_end - *position);
  *position = name_end + kNameEnd.size();
  size_t close = text.find(kClosing, *position);
  if (close == std::u16string_view::npos) return false;
  // Assigned only once the closing literal is found, so a false return leaves both strings
  // cleared.
  name->assign(found_name);
  value->assign(text.substr(*position, close - *position));
  *position = close + kClosing.size();
  return true;
}

OptionMap SplitOptionsText(std::u16string_view text) {
  OptionMap options;
  size_t position = 0;
  std::u16string name;
  std::u16string value;
  while (FindNextOption(text, &name, &value, &position)) {
    options.emplace(name, value);  // keeps the first item of a name
  }
  return options;
}

std::u16string FormatOptionsText(const OptionMap& options) {
  std::u16string text;
  for (const auto& [name, value] : options) {
    // Each item adds at least its delimiters, so the text is empty only before the first one.
    if (!text.empty()) text.push_back(u'\n');
    text.append(kOpening).append(name).append(kNameEnd).append(value).append(kClosing);
  }
  return text;
}

bool IsKnownRequestOption(std::u16string_view name) {
  for (std::u16string_view known :
       {kOptionSourceLanguage, kOptionTranslationLanguage, kOptionUILanguage,
        kOptionCorrespondingWord, kOptionHandleInputEMailPrefixes}) {
    if (name == known) return true;
  }
  for (std::u16string_view prefix : {kUserDictionaryOptionPrefix, kTechnicalDictionaryOptionPrefix,
                                     kUserDictionaryFolderOptionPrefix}) {
    // The size test refuses a bare prefix: for "UDs_" the digit search would start at the end,
    // find nothing wrong and pass. "UDs_12" passes, "UDs_1a" does not.
    if (name.size() > prefix.size() && name.starts_with(prefix) &&
        name.find_first_not_of(u"0123456789", prefix.size()) == std::u16string_view::npos) {
      return true;
    }
  }
  return false;
}

bool TextToBool(std::u16string_view text) {
  return text == u"1" || text == u"TRUE" || text == u"true" || text == u"True";
}

std::u16string IntToWString(int32_t value) {
  // Widened before negating, so the most negative value has a magnitude.
  int64_t magnitude = value;
  bool negative = magnitude < 0;
  if (negative) magnitude = -magnitude;
  std::u16string digits;
  // Digits come out lowest first, so each goes in front: 120 grows as "0", "20", "120". The test
  // stands at the end so that 0 still gives one digit.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return digits;
}

RequestOptions::~RequestOptions() {
  for (const std::string& path : temporary_files_) {
    if (!path.empty()) RegisterTempFileForDeletion(path);
  }
}

void RequestOptions::Load(std::u16string_view text) {
  options_text_.assign(text);
  options_ = SplitOptionsText(options_text_);
  // An absent language becomes empty, which also replaces one left by an earlier Load.
  source_language_ = GetOption(kOptionSourceLanguage, u"");
  translation_language_ = GetOption(kOptionTranslationLanguage, u"");
  ui_language_ = GetOption(kOptionUILanguage, u"");
}

std::u16string RequestOptions::LookUpOption(std::u16string_view name,
                                            std::u16string_view default_value, bool remove) {
  if (options_.empty()) options_ = SplitOptionsText(options_text_);
  auto found = options_.find(std::u16string(name));
  if (found == options_.end()) return std::u16string(default_value);
  // Copied before the erase, which destroys the entry `found` points to.
  std::u16string value = found->second;
  if (remove) options_.erase(found);
  return value;
}

std::u16string RequestOptions::GetOption(std::u16string_view name,
                                         std::u16string_view default_value) {
  return LookUpOption(name, default_value, false);
}

bool RequestOptions::GetBoolOption(std::u16string_view name, bool default_value) {
  // The default goes in as text, so both cases end in TextToBool. A present option with other
  // text, such as "yes", is false even when the default is true.
  return TextToBool(GetOption(name, default_value ? u"1" : u"0"));
}

bool RequestOptions::HasOption(std::u16string_view name) {
  if (options_.empty()) options_ = SplitOptionsText(options_text_);
  return options_.count(std::u16string(name)) != 0;
}

std::vector<std::u16string> RequestOptions::GetOptionList(std::u16string_view prefix) {
  std::vector<std::u16string> names;
  // A list cannot be longer than the map (which the first lookup fills).
  for (size_t n = 0; n <= options_.size(); ++n) {
    std::u16string name = std::u16string(prefix) + IntToWString(static_cast<int32_t>(n));
    // The bound uses `<=`, so this line runs once even while the map is empty; that first lookup
    // fills the map before the bound is tested again.
    if (GetOption(name, u"").empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::u16string> RequestOptions::GetOptionValues(std::u16string_view prefix) {
  std::vector<std::u16string> values;
  for (const std::u16string& name : GetOptionList(prefix)) values.push_back(GetOption(name, u""));
  return values;
}

}  // namespace maravel
