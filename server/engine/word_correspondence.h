// The word alignment of one translation: which source words correspond to
// which translated words. Written after a translated piece as the
// "Correspondance" element:
//   <Correspondance><Shared><E>..</E>...</Shared>
//   <Source><W>position length index reserved</W>...</Source>
//   <Trans><W>...</W>...</Trans></Correspondance>
// (each element followed by a line feed), and read back from what a host
// returns with a request for alternatives.
#ifndef SERVER_ENGINE_WORD_CORRESPONDENCE_H_
#define SERVER_ENGINE_WORD_CORRESPONDENCE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace maravel {

// One aligned word; its two texts are written as "D" and "P" when not empty.
struct SharedWord {
  std::u16string first;
  std::u16string second;
};

// A word of the source or of the translation: position and length in UTF-16
// units, the index of its SharedWord, and a field that is always 0 here.
struct WordSpan {
  int32_t position = 0;
  int32_t length = 0;
  int32_t index = 0;
  int32_t reserved = 0;

  friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

class WordCorrespondence {
 public:
  std::vector<SharedWord> sharedWords;
  std::vector<WordSpan> sourceWords;
  std::vector<WordSpan> translationWords;

  // The "Correspondance" element; an empty text when there is no shared
  // word. Nothing is escaped.
  std::u16string WriteXml() const;

  // Replaces the record with what the "Shared", "Source" and "Trans"
  // elements of `text` hold, wherever they stand. Numbers that cannot be
  // read stay 0.
  void ReadXml(std::u16string_view text);
};

}  // namespace maravel

#endif  // SERVER_ENGINE_WORD_CORRESPONDENCE_H_
