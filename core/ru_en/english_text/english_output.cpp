/*
 * Blanks out a comma that English omits before a relative clause, and tests a word for being one
 * of three short particles.
 */
#include "core/ru_en/english_text/english_output.h"

#include <string>

#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_table.h"

namespace vesk {

void DropCommaBeforeRelative(int word) {
  const WordTable& words = Words();
  const Reading& r = words.FirstReading(word);
  // At least two words must follow the comma: in a sentence of five, a comma in slot 4 stays.
  if (r.source.view() != "," || word + 2 > words.word_count()) return;
  const Reading& next = words.FirstReading(word + 1);
  const GrammarCode& code = next.ReadVariant(1).code;
  SourceText key = ReadingKey(word + 1, next);
  if (code == kCodeParticiple || code == kCodeVerbDerived || key.view() == "which" || key.view() == "that") {
    Words().MutableWord(word).first->source = "*";
  }
}

bool IsLeadingParticle(std::string_view word) {
  if (word.size() != 2) return false;
  std::string lower(word);
  // Lowers just the first letter, so "Of" matches and "OF" does not.
  if (lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = static_cast<char>(lower[0] + 32);
  return lower == "of" || lower == "by" || lower == "to";
}

}  // namespace vesk
