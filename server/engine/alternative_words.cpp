/*
 * Answers the alternatives of one translated word. AlternateWords finds the word's span in the
 * host's translation, has the core translate the source again with marks, and lets
 * CollectAlternatives pick the marked group that starts at the same position. All texts go into
 * one list that keeps their order and holds each once, and this list becomes the answer. The
 * record class carries the host's side of the exchange to and from XML.
 */
#include "server/engine/alternative_words.h"

#include <algorithm>

#include "server/engine/engine_request.h"
#include "server/engine/piece_translation.h"
#include "server/engine/request_options.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

// Starting capacity for each entry of the answer, in UTF-16 units; a longer answer simply grows.
constexpr size_t kEntryReserve = 50;

void AddOnce(std::u16string text, std::vector<std::u16string>* list) {
  if (std::find(list->begin(), list->end(), text) == list->end()) list->push_back(std::move(text));
}

// The span of `spans` with `index`, or null.
const WordSpan* FindSpan(const std::vector<WordSpan>& spans, int32_t index) {
  // Compares the index stored in the span, not its place in the vector; the first match wins.
  for (const WordSpan& span : spans) {
    if (span.index == index) return &span;
  }
  return nullptr;
}

}  // namespace

void IntermediateTranslationRecord::ReadXml(std::u16string_view document) {
  sourceText = XmlUnescape(GetXmlElement(document, u"t:sourceText"), nullptr);
  translationText = XmlUnescape(GetXmlElement(document, u"Translation"), nullptr);
  wordIndex = WideToInt(GetXmlElement(document, u"index"));
  correspondence.ReadXml(document);
  // Kept as it stands in the document, still escaped, unlike the two texts above.
  intermediateTranslation = GetXmlElement(document, u"IntermediateTranslation");
}

std::u16string IntermediateTranslationRecord::WriteXml() const {
  std::u16string content = MakeXmlElement(u"t:sourceText", XmlEscape(sourceText, false, nullptr, true));
  content += MakeXmlElement(u"Translation", XmlEscape(translationText, false, nullptr, true));
  content += correspondence.WriteXml();
  content += MakeXmlElement(u"index", IntToWString(wordIndex));
  if (!intermediateTranslation.empty()) {
    // Written without escaping because ReadXml does not unescape it; escaping here would change
    // the text on each round trip.
    content += MakeXmlElement(u"IntermediateTranslation", intermediateTranslation);
  }
  return MakeXmlElement(u"AlternativesInfo", content);
}

// Positions are counted in UTF-16 units of the ordinary text, so marks, length units and
// alternatives do not move them. A group is known only once its word has passed, which is why the
// word's start is worked out backwards from the mark.
void CollectAlternatives(std::u16string_view marked, int32_t word_start,
                         std::vector<std::u16string>* list) {
  int64_t count = 0;  // units seen outside the groups
  bool in_group = false;
  bool match = false;
  size_t segment_start = 0;
  for (size_t p = 0; p < marked.size(); ++p) {
    char16_t unit = marked[p];
    if (unit == kAlternativesStart) {
      in_group = true;
      if (p + 1 >= marked.size()) break;  // a mark cut off at the end
      int64_t length = marked[p + 1];
      // For "the dog" followed by a mark and length 3, count is 7 at the mark, so the word starts
      // at 7 - 3 = 4.
      match = count - length == word_start;
      // The word stands right before the mark; a length reaching further
      // back than the text names no word.
      if (match && length <= static_cast<int64_t>(p)) {
        AddOnce(std::u16string(marked.substr(p - static_cast<size_t>(length),
                                             static_cast<size_t>(length))),
                list);
      }
      // Steps over the length unit so that it is not read as text or as a mark: the length of a
      // three-unit word is U+0003, the same unit as the start mark.
      ++p;
      segment_start = p + 1;
    } else if (unit == kAlternativesEnd) {
      // The last alternative has no '|' behind it and is added here. In a group that is never
      // closed it is therefore left out, and an end mark without a group adds nothing.
      if (in_group && match) {
        AddOnce(std::u16string(marked.substr(segment_start, p - segment_start)), list);
      }
      in_group = false;
    } else if (!in_group) {
      ++count;
    } else if (unit == u'|' && match) {
      AddOnce(std::u16string(marked.substr(segment_start, p - segment_start)), list);
      segment_start = p + 1;
    }
  }
}

std::u16string EngineRequest::AlternateWords(const IntermediateTranslationRecord& record) {
  std::vector<std::u16string> list;
  const WordCorrespondence& correspondence = record.correspondence;
  const WordSpan* shown = FindSpan(correspondence.translationWords, record.wordIndex);
  // The host's positions are checked against its own translation text: a
  // span outside it names no word.
  const size_t translation_size = record.translationText.size();
  // The signs are checked before the casts, and the length is compared with what remains after the
  // position. Adding the two instead could overflow for values such as 2147483647 each.
  if (shown != nullptr && shown->position >= 0 && shown->length >= 0 &&
      static_cast<size_t>(shown->position) <= translation_size &&
      static_cast<size_t>(shown->length) <= translation_size - shown->position) {
    int32_t word_start = shown->position;
    AddOnce(record.translationText.substr(shown->position, shown->length), &list);
    // Without a source span for the word the core is not asked, and the answer is the host's word
    // alone.
    if (FindSpan(correspondence.sourceWords, record.wordIndex) != nullptr) {
      try {
        // The exchange sets the request's language and hands the previous one to the guard.
        RestoreUILanguage guard(UiLanguage.exchange(UiLanguageFromCode(options_.UILanguage())));
        // Must come before the translation, whose output has to carry the marks that
        // CollectAlternatives looks for.
        OpenContext(true);
        CoreOutput output =
            RunWithTimeout(new DoVeskTranslateMemThread(record.sourceText, true), kPieceTimeoutMs);
        // The match is by position, so alternatives are found only where the new translation has a
        // word starting at the same place as the host's.
        CollectAlternatives(output.text, word_start, &list);
      } catch (...) {
        // The alternatives are a convenience: the answer keeps what it has.
      }
    }
  }
  std::u16string answer;
  answer.reserve(kEntryReserve * list.size());
  for (const std::u16string& text : list) {
    answer += MakeXmlElement(u"A", XmlEscape(text, false, nullptr, true));
  }
  return answer;
}

}  // namespace maravel
