/*
 * Builds captions, pair texts and key names for two languages, and takes pair texts apart. For a
 * caption, both codes become names in the current message language and are put into a template
 * chosen by that same language. The wide caption and the caption from a pair text first reduce
 * their input to two narrow codes, then take this one path.
 */
#include "server/langtables/language_pairs.h"

#include "server/langtables/language_column.h"
#include "server/langtables/language_names.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"
#include "server/support/text/text_utilities.h"

namespace maravel {

namespace {

// "<1>" stands for the source's name and "<2>" for the target's. As stored:
// Chinese in GBK, every other column in Windows-1252.
constexpr const char* kPairCaptionTemplates[kLanguageColumns] = {
    "<1> to <2>",
    // <1>到<2>
    "<1>\xB5\xBD<2>",
    "<1> to <2>",
    // <1> à <2>
    "<1> \xE0 <2>",
    "<1> nach <2>",
    "Da <1> a <2>",
    "<1> para <2>",
    "<1> a <2>",
};

}  // namespace

std::string FormatLanguagePairCaption(std::string_view source, std::string_view target) {
  const char* caption_template = kPairCaptionTemplates[LanguageColumnOf(UiLanguage.load())];
  const std::string target_name = LocalizedLanguageName(target);
  const std::string source_name = LocalizedLanguageName(source);
  // List order decides the places: the first entry fills "<1>", so the source must stay first. In
  // Italian, en and ru give "Da Inglese a Russo".
  return FormatPlaceholders(caption_template, {source_name, target_name});
}

std::string FormatLanguagePairCaption(std::u16string_view source, std::u16string_view target) {
  return FormatLanguagePairCaption(WideToAnsi(source), WideToAnsi(target));
}

void SplitLanguagePair(std::string_view text, std::string* first, std::string* second) {
  if (first != nullptr) {
    const size_t blank = text.find(' ');
    if (blank != std::string_view::npos) first->assign(text.substr(0, blank));
  }
  // Searching from the end skips whatever stands between the parts: in "en to zh" the last blank
  // is at 5, so the text from 6 on is taken.
  if (second != nullptr) {
    const size_t blank = text.rfind(' ');
    if (blank != std::string_view::npos) second->assign(text.substr(blank + 1));
  }
}

std::string CaptionFromLanguagePair(std::string_view text) {
  std::string first;
  std::string second;
  SplitLanguagePair(text, &first, &second);
  return FormatLanguagePairCaption(std::string_view(first), std::string_view(second));
}

std::string FormatLanguagePair(std::string_view first, std::string_view second) {
  std::string pair;
  // The 4 is the length of " to ".
  pair.reserve(first.size() + 4 + second.size());
  pair.append(first).append(" to ").append(second);
  return pair;
}

std::u16string FormatLanguagePair(std::u16string_view first, std::u16string_view second) {
  std::u16string pair;
  pair.reserve(first.size() + 4 + second.size());
  pair.append(first).append(u" to ").append(second);
  return pair;
}

std::string MakeLanguagePairKeyName(std::u16string_view source, std::u16string_view target,
                                    bool simplified, std::u16string_view variant) {
  std::string name = WideToAnsi(FormatLanguagePair(source, target));
  // The match is exact, so "EN to ZH" gets neither suffix. en, zh, simplified and "v1" give "en to
  // zh_s_v1".
  if (name == "en to zh" || name == "zh to en") name += simplified ? "_s" : "_t";
  name += '_';
  name += WideToAnsi(variant);
  return name;
}

}  // namespace maravel
