// The languages the directions read and write: what the frame and the
// document formats need to know of a language, whichever direction reads
// or writes it. A direction's table (plug_ins.h) names its source and its
// target; the frame and the formats ask them, never the direction's number.
// Texts are cp1251.
#ifndef CORE_FRAME_LANGUAGES_H_
#define CORE_FRAME_LANGUAGES_H_

#include <cstdint>
#include <string_view>

namespace vesk {

struct Language {
  // The language's tag in an HTML page's lang attribute ("en").
  std::string_view tag;
  // Its Windows language id (1033): a document's \lang in RTF; the low byte
  // is the primary language, the clipboard's language of a block.
  uint16_t locale_id = 0;
  // The eight-bit code page its documents are written in (1252).
  uint32_t code_page = 0;
  // Its letter in the names of the dictionary and new-word files: source
  // letter, then target letter ("ER").
  char file_letter = 0;
  // Written in Latin letters (else in Cyrillic ones).
  bool latin = false;
  // Its letters and its capitals; the small letter of a capital and the
  // capital of a small letter (any other byte unchanged).
  bool (*is_letter)(uint8_t ch) = nullptr;
  bool (*is_capital)(uint8_t ch) = nullptr;
  uint8_t (*to_lower)(uint8_t ch) = nullptr;
  uint8_t (*to_upper)(uint8_t ch) = nullptr;

  // A capital after a small letter is read as a small letter too (hEllo);
  // else only the capitals of a word begun in capitals are.
  bool lowers_inner_capitals = false;
  // A lone apostrophe is a quotation mark of its own, written back as it is.
  bool quotes_with_apostrophes = false;

  // What the sentence model reads of its grammar.
  // A clause may end in its preposition (What are you looking at?): a
  // sentence's closing mark takes the place of a preposition before it.
  bool strands_prepositions = false;
  // A question opens with its verb or its question word (Who knows?): a
  // question's first word in capitals is that word, not a name.
  bool opens_questions_with_own_word = false;
  // The present of "be" is left out: an adjective after a name may be the
  // predicate of a clause without a verb (Том болен), and the name a name.
  bool leaves_out_copula = false;
};

extern const Language kEnglish;
extern const Language kRussian;

}  // namespace vesk

#endif  // CORE_FRAME_LANGUAGES_H_
