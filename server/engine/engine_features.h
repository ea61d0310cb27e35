// What the engine tells a host it supports: the Features description (vendor
// code, capability letters and flags, the top-level limits, the option groups
// a host may show its user, the installed technical dictionaries and the user
// dictionaries of the request's folders), written as one "Features" element
// whose content is the escaped markup of its parts; and the list of installed
// technical dictionaries with their names in a message language.
//
// EngineRequest::BuildFeatures is defined here. Everything in this unit that
// touches the process-wide message language or the technical-dictionary
// cache REQUIRES the engine lock.
#ifndef SERVER_ENGINE_ENGINE_FEATURES_H_
#define SERVER_ENGINE_ENGINE_FEATURES_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/engine/request_options.h"

namespace maravel {

// Vendor code of this engine.
inline constexpr char16_t kVeskVendorCode[] = u"VESK";

// One option a host may offer its user (element "F").
struct OptionDescription {
  std::u16string Name;
  std::u16string UIName;
  // The kind of control: "CheckBox", "Combo" or "EditField".
  std::u16string Type;
  std::u16string DefaultValue;
  // (value, UI name) pairs in the order added.
  std::vector<std::pair<std::u16string, std::u16string>> Values;

  // The "F" element: "Name", "UIName", "Type", "DefaultValue" (each written,
  // also when empty), then one "V" element per value.
  std::u16string WriteXml() const;
  // The inverse on the content of an "F" element. Elements are searched in
  // order, each from where the previous one was found; from the first
  // missing one on, the remaining fields stay as they were.
  void ReadXml(std::u16string_view text);
};

// A group of options (element "FL").
struct OptionGroup {
  std::u16string Name;
  std::u16string UIName;
  // True when the group's options concern the source language.
  bool SourceLanguage = false;
  std::vector<OptionDescription> Options;

  std::u16string WriteXml() const;
  // As OptionDescription::ReadXml; each non-empty "F" after the header
  // becomes one option.
  void ReadXml(std::u16string_view text);
};

// The Features record.
struct EngineFeatures {
  EngineFeatures(std::u16string vendor_code, int32_t support_alternate_word,
                 int32_t supports_dictionary_browsing);

  std::u16string VendorCode;
  // 0 none ("N"), 1 single ("S"), 2 ("I"); any other number is not written.
  int32_t SupportAlternateWord;
  // 0 none ("N"), 1 browsing ("B"), 2 browsing and editing ("E").
  int32_t SupportsDictionaryBrowsing;
  bool IsCompositeEngine = false;
  bool SupportCreatingUDs = false;
  bool SupportDeletingUDs = false;
  OptionMap TopLevelFeatures;
  std::vector<OptionGroup> FL;
  // (stem, UI name) pairs in the order added.
  std::vector<std::pair<std::u16string, std::u16string>> TD;
  std::vector<std::u16string> UD;

  // The "Features" element. Its content is the concatenation of the parts'
  // elements passed once through XmlEscape (non-ASCII unchanged), so only the
  // outer tags are markup for the host.
  std::u16string WriteXml() const;
  // The inverse: unescapes `text` once and reads the parts back. Unknown
  // capability letters leave their fields unchanged; without a
  // "TopLevelFeatures" element no group is read.
  void ReadXml(std::u16string_view text);
};

// The installed technical dictionaries for one message language: stem (the
// file is <data folder>\Technical Dictionaries\<stem>_er.dic) to the name
// shown to the user, in the byte order of the stems.
class TechnicalDictionaryList {
 public:
  // Adds (stem, name) when FileExists(stem).
  void AddIfPresent(const std::string& stem, std::u16string_view name);
  // Whether the stem's dictionary file exists.
  static bool FileExists(const std::string& stem);

  const std::map<std::string, std::u16string>& entries() const { return entries_; }
  // The stems in order.
  std::vector<std::string> Stems() const;

 private:
  std::map<std::string, std::u16string> entries_;
};

// The installed subjects with their names in the current UiLanguage; every
// call tests the files again.
TechnicalDictionaryList BuildTechnicalDictionaryList();

// The list for the message-language code `ui_language` (a request's
// "UILanguage" text, compared exactly): built at the first call with that
// code and kept for the life of the process, so a file added or removed
// later is seen only under a code not asked for before. Returns a copy.
// REQUIRES the engine lock, which guards the cache.
TechnicalDictionaryList GetTechnicalDictionaries(const std::u16string& ui_language);

// "Maximum Dictionaries" of the engine's configuration (4 when absent),
// less one for the general dictionary.
int32_t GetMaximumDictionaries();

}  // namespace maravel

#endif  // SERVER_ENGINE_ENGINE_FEATURES_H_
