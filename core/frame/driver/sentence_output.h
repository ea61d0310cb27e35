// Sentence output: writes the translated sentence in the word table through
// the job's writer, word by word. Decides the capital of the first word,
// which readings of a word are written, how a translation of several words
// is cut into output words, which markup goes with which word (the markup
// of a phrase's last source word follows the phrase's last output word),
// and, in the alternatives mode, how a word's alternatives are grouped.
// Consumes the item lists it writes.
#ifndef CORE_FRAME_DRIVER_SENTENCE_OUTPUT_H_
#define CORE_FRAME_DRIVER_SENTENCE_OUTPUT_H_

namespace vesk {

// REQUIRES: a job writer is installed (nothing is written otherwise).
void EmitSentence();

// Deletes every later reading of slot `word` whose text (the translation
// words joined by blanks; the source text where the direction writes its
// readings' source text) equals an earlier one's.
void ComposeWordText(int word);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_SENTENCE_OUTPUT_H_
