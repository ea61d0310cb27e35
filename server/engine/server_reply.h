// The sentence records of a translation server's reply and the reader of a
// reply that arrives in parts. A reply holds "Sentence" elements, each with
// the sentence's span in the source ("OrigStartWS", "Start", "Length",
// "OrigEndWS"), its translation ("TranStartWS", "Translation", "TranEndWS"),
// optionally "Errors", "Correspondance" and "IntermediateTranslation"; an
// "Appendix" with "Encrypt" tells whether translations come scrambled. A
// reply that is no XML at all is plain translated text, or a failure report:
// a line feed followed by a "Server" element naming the server.
#ifndef SERVER_ENGINE_SERVER_REPLY_H_
#define SERVER_ENGINE_SERVER_REPLY_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "server/engine/word_correspondence.h"

namespace maravel {

// Where a sentence stands in the source: the blanks before it, its start and
// length, and the blanks after it.
struct SentenceSpan {
  int32_t OrigStartWS = 0;
  int32_t Start = 0;
  int32_t Length = 0;
  int32_t OrigEndWS = 0;

  // A "Sentence" element holding the four as decimal elements of the same
  // names, in this order.
  std::u16string WriteXml() const;
  // Each field from its element in `text`; a missing element gives 0.
  void ReadXml(std::u16string_view text);
};

// One sentence of a reply: its span, the lengths of the translation's parts
// (the texts themselves are not kept), the word alignment and the
// intermediate translation.
struct SentenceResult {
  SentenceSpan span;
  int32_t TranslationLeadingSpace = 0;
  int32_t TranslationStart = 0;
  int32_t TranslationLength = 0;
  int32_t TranslationTrailingSpace = 0;
  WordCorrespondence correspondence;
  std::u16string IntermediateTranslation;

  void ReadXml(std::u16string_view text);
};

// Whether a reply's translations are scrambled: not yet known, no, yes.
constexpr int32_t kReplyEncryptionUnknown = -1;
constexpr int32_t kReplyNotEncrypted = 0;
constexpr int32_t kReplyEncrypted = 1;

// Reads what has arrived of a reply (`text`, the whole reply so far) from
// `*position`. The caller keeps `*position` (0 at first), `*found` (false at
// first: whether a sentence has been seen) and `*state` (-1 at first) from
// call to call; `last` says the reply is complete; `errors`, when given,
// receives a failure text.
//  - The complete "Sentence" elements from `*position` on give their
//    "TranStartWS", "Translation" (unscrambled when the reply says so) and
//    "TranEndWS", appended in order; `*errors` takes each one's "Errors".
//    `*position` moves to the end of the last one's content; a call that
//    reads no new sentence leaves it where it was.
//  - While no sentence has been seen, `*position` is below 10 and the reply
//    is not complete, a reply that names "Sentence" (one still arriving;
//    `*found` becomes true) or starts like a tag ("<" without ">" as its
//    third character) gives an empty text and leaves `*position`. A
//    complete reply that holds no sentence element is plain text whatever
//    it names (`*found` becomes false again).
//  - Otherwise, while no sentence has been seen, the rest of the reply is
//    plain text: it is returned (line breaks normalised when `last`) and
//    `*position` moves to the end. A rest that starts with a line feed and
//    "<Server" is a failure report: the result is empty and `*errors` gets
//    the localised message naming the server.
// Every search is bounded by the reply's length.
std::u16string ReadServerReply(std::u16string_view text, size_t* position, bool* found,
                               std::u16string* errors, bool last, int32_t* state);

// The failure message of a server named `server_name` in the current
// UiLanguage.
std::u16string ServerProblemMessage(std::u16string_view server_name);

}  // namespace maravel

#endif  // SERVER_ENGINE_SERVER_REPLY_H_
