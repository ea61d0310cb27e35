// The alternatives of one word of an earlier translation. The host sends
// back what it knows of that translation (source text, translation, word
// correspondence, the index of the asked word); the engine translates the
// source again with the core in its alternatives mode, in which each word
// that has alternatives is written as
//   word U+0003 <one unit: the word's length> alt|alt|... U+0004
// and answers the marked group whose word starts where the asked word
// starts, as "A" elements: the word as the host shows it, then the core's
// word and alternatives, each text once. EngineRequest::AlternateWords is
// defined here.
#ifndef SERVER_ENGINE_ALTERNATIVE_WORDS_H_
#define SERVER_ENGINE_ALTERNATIVE_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/engine/word_correspondence.h"

namespace maravel {

class IntermediateTranslationRecord {
 public:
  std::u16string sourceText;
  std::u16string translationText;
  WordCorrespondence correspondence;
  int32_t wordIndex = 0;
  std::u16string intermediateTranslation;

  // Fills the record from the elements "t:sourceText", "Translation"
  // (both unescaped), "index", the correspondence elements and
  // "IntermediateTranslation", wherever they stand in `document`. Missing
  // elements leave their fields empty (0 for the index).
  void ReadXml(std::u16string_view document);

  // The "AlternativesInfo" element: "t:sourceText" and "Translation" (both
  // escaped, as ReadXml reads them back), the "Correspondance" element (none
  // without shared words), "index", and "IntermediateTranslation" when that
  // text is not empty.
  std::u16string WriteXml() const;
};

// The texts of the group in `marked` (a core output in alternatives mode)
// whose word starts at `word_start` in the ordinary text (the text without
// the marks and alternatives), appended to `list` unless already there:
// first the word itself, then its alternatives in order.
void CollectAlternatives(std::u16string_view marked, int32_t word_start,
                         std::vector<std::u16string>* list);

}  // namespace maravel

#endif  // SERVER_ENGINE_ALTERNATIVE_WORDS_H_
