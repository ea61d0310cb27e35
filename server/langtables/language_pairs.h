// Language pairs (a source and a target language, as in English to Russian):
// the pair text "en to ru" that names a pair, and its caption in the current
// message language ("Anglais à Russe" in French). Captions are 8-bit texts:
// Chinese in GBK, every other language in Windows-1252. No length limit ever
// cuts a result.
#ifndef SERVER_LANGTABLES_LANGUAGE_PAIRS_H_
#define SERVER_LANGTABLES_LANGUAGE_PAIRS_H_

#include <string>
#include <string_view>

namespace maravel {

// The caption of the pair in the current UiLanguage: the language's template
// ("<1> to <2>", "<1> nach <2>", "Da <1> a <2>", ...) with the source's
// localised name for "<1>" and the target's for "<2>". A code the name table
// does not hold stands in the caption unchanged. The wide form converts both
// codes with the ANSI code page first.
std::string FormatLanguagePairCaption(std::string_view source, std::string_view target);
std::string FormatLanguagePairCaption(std::u16string_view source, std::u16string_view target);

// Takes a pair text apart: `*first` becomes the text before the first blank
// and `*second` the text after the last blank, so "en to zh" gives "en" and
// "zh". Either output may be null. An output is written only when the text
// holds a blank; otherwise both keep what they held.
void SplitLanguagePair(std::string_view text, std::string* first, std::string* second);

// The caption of the two parts of a pair text ("en to ru" and "en ru" give
// the caption of en and ru); a text without a blank gives the template with
// both names empty.
std::string CaptionFromLanguagePair(std::string_view text);

// The pair text: `first`, " to ", `second`, whole whatever their length.
std::string FormatLanguagePair(std::string_view first, std::string_view second);
std::u16string FormatLanguagePair(std::u16string_view first, std::u16string_view second);

// A name made from a pair: the wide pair text in the ANSI code page; for
// "en to zh" and "zh to en" then "_s" when `simplified` is set, else "_t";
// then "_" and `variant` in the ANSI code page.
std::string MakeLanguagePairKeyName(std::u16string_view source, std::u16string_view target,
                                    bool simplified, std::u16string_view variant);

}  // namespace maravel

#endif  // SERVER_LANGTABLES_LANGUAGE_PAIRS_H_
