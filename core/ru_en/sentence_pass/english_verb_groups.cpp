/*
 * Puts the English auxiliaries, negations and "to" of verb groups into the texts of a sentence's
 * words. RenderEnglishModals walks the slots from left to right, picks the first verb or short
 * adjective variant of a word and hands it to the renderer for its class, while a "не" that heads
 * a verb group goes to PlaceEnglishNegation. The order matters: the negation is written before its
 * verb is reached, and the code and mark it leaves on "не" tell the later renderers that the
 * auxiliary is already there. All state is in the shared word list, whose readings are rewritten
 * or deleted in place, so a neighbour's text may already be the output of this pass. The slot
 * numbered WordCount() bounds the searches to the right and is not rendered.
 */
#include "core/ru_en/sentence_pass/english_verb_groups.h"

#include <string>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/english_words.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"
#include "core/ru_en/sentence_pass/russian_imperatives.h"

namespace vesk {

namespace {

// These are CP1251 stems and are compared whole with ==, so "долж" matches a variant whose stem is
// exactly that, not any word that begins with it.
constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kLess = "меньше"_cp1251;
constexpr std::string_view kMust = "долж"_cp1251;
constexpr std::string_view kFuture = "буд"_cp1251;
constexpr std::string_view kBe = "б"_cp1251;
constexpr std::string_view kHow = "как"_cp1251;
constexpr std::string_view kBeing = "будучи"_cp1251;

bool IsAdverbOrParticle(std::string_view code) { return code == kCodeAdverb || code == kCodeNone; }

bool StartsWith(std::string_view text, std::string_view head) { return text.starts_with(head); }

// Both case helpers change ASCII letters alone, so CP1251 Cyrillic bytes pass through them
// untouched.
uint8_t ToUpper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }
uint8_t ToLower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

// The word before `slot`, passing "66" and "99" words; 0 at the start.
int WordBeforeParticles(int slot) {
  int k = slot - 1;
  while (k >= 1 && IsAdverbOrParticle(CodeOf(k))) --k;
  return k;
}

// The text must match in full and in lower case. "be" is in the list too, so a match alone does
// not prove a future: the caller also asks HasFutureStem. `negative` is left as it was when
// nothing matches.
bool IsFutureGroup(std::string_view text, bool& negative) {
  static constexpr std::string_view kPositive[] = {"will", "will be", "be", "shall", "shall be"};
  static constexpr std::string_view kNegative[] = {"will not", "will not be", "be not", "shall not",
                                                   "shall not be"};
  for (std::string_view t : kPositive) {
    if (text == t) {
      negative = false;
      return true;
    }
  }
  for (std::string_view t : kNegative) {
    if (text == t) {
      negative = true;
      return true;
    }
  }
  return false;
}

// The future stem "буд" or "б" as the reading's last variant (or as the
// first of two when the second is the government variant), not past.
bool HasFutureStem(int slot) {
  int n = VariantsOf(slot);
  if (n < 1) return false;
  int v = n;
  if (n == 2 && CodeOf(slot, 2) == kCodePreposition) v = 1;
  std::string_view stem = StemOf(slot, v);
  return (stem == kFuture || stem == kBe) && FirstPairOf(slot, v).form != '0';
}

// Drops the other readings, then chooses between "will" and "will be" by the first word to the
// right that is not an adverb or particle.
void RenderFuture(int i, bool negative) {
  KeepFirstReading(i);
  int k = i + 1;
  while (k < WordCount() && IsAdverbOrParticle(CodeOf(k))) ++k;
  std::string_view code = CodeOf(k);
  // "will" needs a following word to carry the verb. Before a noun, before a code starting with
  // '2', or when the search reaches the last slot, "be" has to be the verb itself, which gives
  // "will be".
  bool plain = k < WordCount() && code != kCodeNoun && !(code.size() >= 1 && code[0] == '2');
  if (plain) {
    SetSlotText(i, negative ? "will not" : "will");
  } else {
    SetSlotText(i, negative ? "will not be" : "will be");
  }
}

// The form of "be" before a reflexive (passive) verb, by its first pair.
std::string_view BeFormFor(FormPair p) {
  // The first digit of the pair is the tense or person and the second the number or gender: 03
  // gives "was", 31 gives "is". A pair not listed, such as the imperative 27, gives an empty
  // string, and RenderReflexive then adds nothing.
  if (PairIs(p, '0', '0')) return "be";
  if (PairIs(p, '0', '1') || PairIs(p, '0', '3') || PairIs(p, '0', '4')) return "was";
  if (PairIs(p, '0', '2')) return "were";
  if (PairIs(p, '3', '1')) return "is";
  if (PairIs(p, '1', '2') || PairIs(p, '2', '2') || PairIs(p, '3', '2') || PairIs(p, '2', '1')) {
    return "are";
  }
  if (PairIs(p, '8', '8')) return "being";
  if (PairIs(p, '1', '1')) return "am";
  return "";
}

void RenderReflexive(int i) {
  int before = WordBeforeParticles(i);
  if (before >= 1) {
    // A "не" in front already holds the form of "be": for pair 31 it became "is not", and a second
    // "is" here would give "is not is opened".
    if (StemOf(before) == kNot && VariantsOf(before) == 1) return;
    std::string_view code = CodeOf(before);
    if (code == kCodeBe || code == kCodeDo) return;
  }
  FormPair p = FirstPairOf(i);
  std::string_view be = BeFormFor(p);
  if (be.empty()) return;
  // A text that starts with "would" has its auxiliary already, so a past form of "be" in front
  // would make "was would".
  if ((be == "was" || be == "were") && StartsWith(TextOf(i), "would")) return;
  PrependEnglishWord(i, be);
}

// Comparing with the first reading is enough: if any two marks differ, at least one of them
// differs from the first. A word with a single reading is not ambiguous.
bool MarkAmbiguous(int slot, int n) {
  const Reading* first = Words().Word(slot).first;
  if (first == nullptr) return false;
  for (const Reading* r = first->next; r != nullptr; r = r->next) {
    if (r->ReadVariant(n).mark.view() != first->ReadVariant(n).mark.view()) return true;
  }
  return false;
}

void KeepReadingsWithAspect(int slot, int n, std::string_view mark) {
  // Marks "0" and "3" are kept together, and so are "2" and "4". Asking for "0" therefore keeps
  // readings marked "3" as well, while an empty mark keeps just the unmarked ones.
  std::string_view partner = mark == "0" ? "3" : mark == "2" ? "4" : mark;
  DeleteReadingsWhere(slot, [&](const Reading& r) {
    std::string_view m = r.ReadVariant(n).mark.view();
    return m != mark && m != partner;
  });
}

bool HasPlainVerbReading(int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).code.view() == kCodePlainVerb && r->ReadVariant(1).mark.view().empty()) {
      return true;
    }
  }
  return false;
}

void NarrowAspect(int i) {
  // Narrowing is for readings that agree in everything ReadingsAgree checks but differ in the mark
  // of variant 1; other words keep all their readings.
  if (Words().Word(i).reading_count < 2 || !ReadingsAgree(i) || !MarkAmbiguous(i, 1)) return;
  int before = WordBeforeParticles(i);
  std::string_view code = CodeOf(before);
  if (before >= 1 && (code == kCodeBe || code == kCodeModal || code == kCodeDo)) {
    KeepReadingsWithAspect(i, 1, "0");
    return;
  }
  FormPair p = FirstPairOf(i);
  // Numbers 1 to 4 with form '0' are the past, which takes marks "2" and "4". The infinitive is
  // 00, fails the number test and ends in the last branch with "0" and "3".
  if (p.form == '0' && p.number >= '1' && p.number <= '4') {
    KeepReadingsWithAspect(i, 1, "2");
  } else if (PairIs(p, '3', '1')) {
    // For pair 31 an unmarked plain verb reading wins over the marked ones; without one the choice
    // falls back to "0" and "3".
    KeepReadingsWithAspect(i, 1, HasPlainVerbReading(i) ? "" : "0");
  } else {
    KeepReadingsWithAspect(i, 1, "0");
  }
}

// The third person singular present: "is", "has", the -s form.
void RenderThirdPerson(int i) {
  // Readings are treated one by one, since they may hold different English verbs. Those that
  // already start with "is", "will", "has" or "does" are passed over, so the ending is not added
  // twice.
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    std::string text(ReadingKey(i, *r).view());
    if (text == "is" || StartsWith(text, "is ") || text == "will" || StartsWith(text, "will ")) {
      continue;
    }
    // A form the conjunction rules already wrote ("has", "does not have").
    if (text == "has" || StartsWith(text, "has ") || StartsWith(text, "does ")) continue;
    std::string form;
    if (text == "be") {
      form = "is";
    } else if (text == "have") {
      form = "has";
    } else if (text.size() > 5 && StartsWith(text, "have ")) {
      // Only the first word changes: "have gone" loses its first four characters, and "has" + "
      // gone" gives "has gone".
      form = "has" + text.substr(4);
    } else if (!r->ReadVariant(1).ending_class.empty()) {
      // The noun plural maker also serves for the verb's -s. A reading whose first variant has no
      // ending class is left as it is.
      form = MakeEnglishPlural(text);
    } else {
      continue;
    }
    SetReadingText(i, *r, form);
  }
}

void RenderPerfective(int i) {
  FormPair p = FirstPairOf(i);
  if (p.form == '1') {
    bool pronoun = false;
    // At the start of the sentence the pronoun may be inside the verb's own text, so the auxiliary
    // has to go after it: "We open" becomes "we shall open".
    if (i == 1) {
      for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
        std::string text(r->source.view());
        if (StartsWith(text, "We ")) {
          SetReadingText(i, *r, "we shall " + text.substr(3));
          pronoun = true;
        } else if (StartsWith(text, "I ")) {
          SetReadingText(i, *r, "I shall " + text.substr(2));
          pronoun = true;
        }
      }
    }
    // One reading with a pronoun is enough to skip this for the whole word, since prepending would
    // give "shall we shall open".
    if (!pronoun) PrependEnglishWord(i, "shall");
  } else if (TextOf(i).find("will ") == std::string_view::npos && !StartsWith(TextOf(i), "would ")) {
    // A future after a past verb of saying already reads "would".
    PrependEnglishWord(i, "will");
  }
}

// True when the previous verb variant is not the modal "will".
bool NoWillBefore(int slot) {
  // The nearest verb variant to the left decides, however many other words lie between; within a
  // word the last variant is tried first. With no verb before it the answer is true.
  for (int k = slot - 1; k >= 1; --k) {
    for (int v = VariantsOf(k); v >= 1; --v) {
      if (IsVerbClass(CodeOf(k, v))) return !(CodeOf(k, v) == kCodeModal && TextOf(k) == "will");
    }
  }
  return true;
}

// Decides whether the infinitive gets "to" by walking back to the word that governs it. The early
// returns are the cases where English wants the bare form or where "to" is already present.
void RenderInfinitive(int i) {
  if (!NoWillBefore(i)) return;
  // невозможно before an infinitive: cannot (Невозможно открыть файл).
  if (i > 1 && CodeOf(i - 1) == kCodeAdverb &&
      (TextOf(i - 1) == "impossibly" || TextOf(i - 1) == "Impossibly")) {
    RenderWord(i - 1, "cannot");
    return;
  }
  int w = i;
  int v = 1;
  int16_t status = kCursorMoved;
  bool start = false;
  for (;;) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) {
      start = true;
      break;
    }
    // Tested ahead of the particle check, so "как" stops the walk even if its code is one that
    // would be passed over.
    if (StemOf(w, v) == kHow) break;
    // A modal predicative (надо: must, можно: can) is a modal of its own.
    std::string passed = Lower(TextOf(w));
    if (passed == "must" || passed == "can" || passed == "cannot" || passed == "could not" ||
        passed.ends_with(" to")) {
      return;
    }
    if (!IsAdverbOrParticle(CodeAt(w, v).view())) break;
  }
  // The walk can stop on a later variant of a word, such as the preposition a verb governs. One
  // more step back then reaches the verb itself.
  if (!start && v > 1) {
    if (CodeAt(w, v) == kCodePreposition) {
      PrevPosition(w, v, status);
      if (status == kCursorStuck) start = true;
    }
    if (!start && CodeAt(w, v) == kCodePlainVerb) {
      std::string text(TextOf(w));
      size_t blank = text.rfind(' ');
      // The governed preposition gives way to "to": "hope for" is cut at its last blank to "hope",
      // and the infinitive then reads "to open", not "hope for to open".
      if (blank != std::string::npos) SetSlotText(w, text.substr(0, blank));
    }
  }
  // Before an infinitive "как" means "how", as in "how to open", so its readings with other texts
  // are dropped.
  if (!start && StemOf(w) == kHow && VariantsOf(w) == 1) KeepReadingsWithText(w, "how");
  // An infinitive joined to an instruction's (Установить или удалить) is
  // one too.
  bool joined = !start && (CodeAt(w, v) == kCodeConjunction || CodeAt(w, v) == kCodeComma);
  if (joined && InfinitiveIsInstruction(i)) return;
  // At the start of the sentence an infinitive that counts as an instruction stays bare, like an
  // English imperative; any other gets "to".
  if (start) {
    if (InfinitiveIsInstruction(i)) return;
    PrependEnglishWord(i, "to");
    return;
  }
  // Read after the cut above, so the tests see the shortened text. A text that ends in " to"
  // supplies the particle itself: "have to" must not lead to "have to to open".
  std::string_view text = TextOf(w);
  if (CodeAt(w, v) == kCodeModal) return;
  // "must" and "should" are what долж reads: a modal of their own.
  if (text == "be" || text == "let" || text == "before" || text == "will" || text == "must" ||
      text == "should" || text.ends_with(" to")) {
    return;
  }
  PrependEnglishWord(i, "to");
}

void RenderPlainVerb(int i) {
  // After "не" the auxiliary carries person and tense, so the verb stays in its base form: "does
  // not open", not "does not opens".
  if (i > 1 && StemOf(i - 1) == kNot) return;
  // Has to come before the pair and mark are read, because it can delete the readings they would
  // be taken from.
  NarrowAspect(i);
  FormPair p = FirstPairOf(i);
  std::string_view mark = MarkOf(i);
  if (PairIs(p, '3', '1') && mark == "0") {
    // The mark splits the pair 31: "0" is a present and takes -s, "3" is a future and takes
    // "will". The form test below keeps pasts out of the future branch and lets a "3" infinitive,
    // pair 00, go on to RenderInfinitive.
    RenderThirdPerson(i);
  } else if (mark == "3" && p.form != '0' && p.form != ' ' && !PairIs(p, '2', '7')) {
    // A perfective's present is its future; its imperative (pair 27:
    // скажи, напишите) is no future.
    RenderPerfective(i);
  } else if (PairIs(p, '0', '0')) {
    RenderInfinitive(i);
  }
}

// The number of the short form at `i`: its own, or for a participle built
// by its verb's class, which has none, the subject's (дом построен: the
// house is built); '5' for "I".
uint8_t ShortFormNumber(int i) {
  // The result is '1', '3' or '4' for a singular and '2' for a plural.
  uint8_t number = FirstPairOf(i).number;
  if (number == '1' || number == '2' || number == '3' || number == '4') return number;
  for (int k = i - 1; k >= 1; --k) {
    if (CodeOf(k) != kCodeNoun) continue;
    std::string_view mark = MarkOf(k);
    if (mark == "5") return '5';
    // For a noun with no mark this first gives '2'. A form number of '1' then turns it into '1',
    // so "is"; a form number of '2' goes to '1' and back to '2', so "are". A plural form number
    // wins over any gender mark.
    number = mark == "1" || mark == "3" || mark == "4" ? '1' : '2';
    // A noun with no gender mark of its own: its form's number.
    uint8_t form_number = FirstPairOf(k).number;
    if (mark.empty() && form_number >= '1' && form_number <= '4') number = '1';
    if (form_number == '2') number = '2';
    return number;
  }
  return number;
}

void RenderShortAdjective(int i) {
  if (TextOf(i - 1) == "maybe") return;
  int w = i;
  int v = 1;
  int16_t status = kCursorMoved;
  // This walk passes adverbs alone, so a particle such as a rendered "не" stops it and is examined
  // below.
  for (;;) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) break;
    if (CodeAt(w, v) != kCodeAdverb) break;
  }
  if (status != kCursorStuck && v > 1 &&
      (CodeAt(w, v) == kCodePreposition || CodeAt(w, v) == kCodeNone)) {
    PrevPosition(w, v, status);
  }
  if (status != kCursorStuck) {
    std::string_view code = CodeAt(w, v).view();
    // A verb or "будучи" in front already supplies the form of "be", and after a conjunction the
    // one before it carries over: "is ready and willing".
    if (IsVerbClass(code) || StemOf(w, v) == kBeing || code == kCodeConjunction) return;
  }
  // A personal pronoun subject gives the person: я уверен, ты готов (I am
  // sure, you are ready), whatever the gender the short form shows.
  for (int k = i - 1; k >= 1; --k) {
    if (CodeOf(k) != kCodeNoun) continue;
    std::string_view subject = TextOf(k);
    if (subject == "I" || subject == "i") {
      PrependEnglishWord(i, "am");
      return;
    }
    if (subject == "you" || subject == "You") {
      PrependEnglishWord(i, "are");
      return;
    }
    // The nearest noun to the left is the one taken as subject. If it is not "I" or "you", the
    // search ends and ShortFormNumber chooses the form.
    break;
  }
  uint8_t number = ShortFormNumber(i);
  if (number == '5') {
    PrependEnglishWord(i, "am");
    return;
  }
  PrependEnglishWord(i, number == '1' || number == '3' || number == '4' ? "is" : "are");
}

// A "не" of one variant heads the verb group after it: the word has two
// or more readings, or the next word (past "66" and "99" words) is a verb
// or a short adjective.
bool NegatesNextWord(int slot) {
  if (Words().Word(slot).reading_count >= 2) return true;
  int k = slot + 1;
  while (k < WordCount() && IsAdverbOrParticle(CodeOf(k))) ++k;
  std::string_view code = CodeOf(k);
  // If only adverbs and particles follow up to the last slot, there is no verb to negate and the
  // "не" keeps its text.
  return k < WordCount() && (IsVerbClass(code) || code == kCodeShortAdjective);
}

// The "не" row for a verb W, when the next word is one.
struct NegationRow {
  // The text goes into the slot of "не" itself. The code and mark make that slot look like an
  // auxiliary to the words after it. An empty mark is a real value that clears the field, so
  // "unchanged" needs the separate sign "-".
  std::string_view text;
  std::string_view code;  // empty: unchanged
  std::string_view mark;  // "-": unchanged
};

}  // namespace

void PrependEnglishWord(int slot, std::string_view word) {
  // A slot outside the sentence is ignored, so callers need not check the range.
  if (slot < 1 || slot > WordCount()) return;
  CasePattern p = Words().Word(slot).case_pattern;
  // Inside the sentence "of", "by" and "to" stay lower case before a
  // capitalised word, which is a name.
  bool keeps_capital = slot > 1 && (word == "of" || word == "'of" || word == "by" || word == "to");
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    std::string old = FullSource(*r);
    std::string lead;
    // An opening apostrophe is taken off and put back in front of the new word: "'open" with "to"
    // gives "'to open".
    if ((ApostrophesOf(p) == 1 || ApostrophesOf(p) == 3) && !old.empty() && old[0] == '\'') {
      lead = "'";
      old.erase(0, 1);
    }
    // Only the first ten characters of the word are used.
    std::string w(word.substr(0, 10));
    std::string compare_old = old;
    std::string compare_word = w;
    for (char& c : compare_old) c = static_cast<char>(ToLower(static_cast<uint8_t>(c)));
    for (char& c : compare_word) c = static_cast<char>(ToLower(static_cast<uint8_t>(c)));
    // A reading that already begins with the word is left alone, which makes repeated calls
    // harmless. The blank in the test keeps "is" from matching "issue".
    if (compare_old.starts_with(compare_word + " ") || compare_old == compare_word) continue;
    // The new word takes over the capitals of the slot: with pattern 2 "OPEN" becomes "TO OPEN".
    if (CapitalsOf(p) == 2) {
      for (char& c : w) c = static_cast<char>(ToUpper(static_cast<uint8_t>(c)));
    } else if (CapitalsOf(p) == 1 && !keeps_capital) {
      // The capital moves to the new first word, so "Open" becomes "To open". A reading with the
      // name mark keeps its own capital as well.
      if (!w.empty()) w[0] = static_cast<char>(ToUpper(static_cast<uint8_t>(w[0])));
      bool name = !r->class_mark.empty() && r->class_mark[0] == kTheNameMark;
      if (!name && !old.empty()) old[0] = static_cast<char>(ToLower(static_cast<uint8_t>(old[0])));
    }
    StoreReadingText(*r, lead + w + " " + old);
  }
}

void PlaceEnglishNegation(int slot) {
  int w = slot;
  // Starts from the last variant of "не", so that the first step forward goes to the next word.
  int v = VariantsOf(slot) < 1 ? 1 : VariantsOf(slot);
  int16_t status = kCursorMoved;
  bool found = false;
  for (;;) {
    NextPosition(w, v, status);
    if (status == kCursorStuck || w >= WordCount()) break;
    std::string_view code = CodeAt(w, v).view();
    if (StemOf(w, v) == kLess || IsAdverbOrParticle(code)) continue;
    found = true;
    break;
  }
  // Used as it stands when no word to negate is found: the text becomes "not", while code and mark
  // stay.
  NegationRow row{"not", "", "-"};
  if (found) {
    std::string_view code = CodeAt(w, v).view();
    FormPair p = FirstVariantOf(w, v).form_pairs[0];
    std::string_view mark = MarkAt(w, v).view();
    std::string_view text = TextOf(w);
    if (code == kCodeReflexiveVerb) {
      // For a reflexive verb mark "4" means the future, so pair 31 gives "will be not" instead of
      // "is not". The past rows ignore it. The code kCodeBe also makes RenderReflexive add no "be"
      // of its own.
      bool future = mark == "4";
      if (PairIs(p, '3', '1')) {
        row = {future ? "will be not" : "is not", kCodeBe, "1"};
      } else if (PairIs(p, '1', '2') || PairIs(p, '2', '2') || PairIs(p, '3', '2')) {
        row = {future ? "will be not" : "are not", kCodeBe, "2"};
      } else if (PairIs(p, '0', '1') || PairIs(p, '0', '3') || PairIs(p, '0', '4')) {
        row = {"was not", kCodeBe, "3"};
      } else if (PairIs(p, '0', '2')) {
        row = {"were not", kCodeBe, "4"};
      } else if (PairIs(p, '1', '1')) {
        row = {future ? "shall be not" : "am not", kCodeBe, "5"};
      } else {
        row = {"be not", kCodeBe, "0"};
      }
    } else if (code == kCodeShortAdjective) {
      int before = w - 1;
      if (before >= 1 && TextOf(before) == "be") {
        row = {"not", kCodeBe, "-"};
      } else if (uint8_t number = ShortFormNumber(w); number == '1' || number == '3' || number == '4') {
        row = {"is not", kCodeBe, "-"};
      } else {
        row = {"are not", kCodeBe, "-"};
      }
    } else if (code == kCodePlainVerb) {
      if (text == "is" || text == "are" || text == "am" || text == "was" || text == "were") {
        // A finite "be" takes "not" after it, so the verb's readings become "is not" and the slot
        // of "не" gets "*", the text RenderEnglishModals treats as hidden.
        for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
          StoreReadingText(*r, FullSource(*r) + " not");
        }
        row = {"*", "", ""};
      } else if ((text.starts_with("am not ") || text.starts_with("is not ") ||
                  text.starts_with("are not ")) &&
                 text.size() > 8) {
        row = {"*", kCodeNone, ""};
      } else if (p.form == '0' && p.number != '0') {
        // The rows from here on are tried in order, and the past comes first because it needs "did
        // not" whatever its mark.
        row = {"did not", kCodeDo, "3"};
      } else if (PairIs(p, '2', '7')) {
        // Must come before the tests of mark "3", or a perfective imperative would read "will not"
        // instead of "do not".
        row = {"do not", kCodeDo, "2"};
      } else if (PairIs(p, '3', '1') && mark != "3") {
        // Pair 31 with mark "3" fails this test and the two after it and ends as "will not"; with
        // any other mark it is "does not".
        row = {"does not", kCodeDo, "1"};
      } else if (PairIs(p, '1', '1') && mark == "3") {
        row = {"shall not", kCodeDo, "2"};
      } else if (mark != "3") {
        row = {"do not", kCodeDo, "2"};
      } else {
        row = {"will not", kCodeDo, "2"};
      }
    } else if (code == kCodeVerbDerived && mark == "4") {
      std::string wt(text);
      size_t blank = wt.find(' ');
      // The first word moves over to "не": "having opened" is cut to "opened", and with "having
      // not" in front the pair reads "having not opened".
      if (blank != std::string::npos) SetSlotText(w, wt.substr(blank + 1));
      row = {"having not", kCodeNone, "4"};
    } else {
      row = {"not", kCodeNone, ""};
    }
  }
  // Reduces "не" to one reading, so the code and mark set below on the first reading hold for the
  // whole word.
  KeepFirstReading(slot);
  SetSlotText(slot, row.text);
  if (!row.code.empty()) SetFirstCode(slot, row.code);
  if (row.mark != "-") SetFirstMark(slot, row.mark);
}

void RenderEnglishModals() {
  for (int i = 1; i < WordCount(); ++i) {
    if (Words().FirstReading(i).span == 0) continue;
    int used = VariantsOf(i);
    for (int j = 1; j <= used && j <= VariantsOf(i); ++j) {
      // A "не" an earlier rule has settled and hidden (не сделал бы: would
      // not make) is not rendered again.
      if (StemOf(i) == kNot && VariantsOf(i) == 1 && TextOf(i) != "*" && NegatesNextWord(i)) {
        PlaceEnglishNegation(i);
        // The word has one variant, so this ends the inner loop, and the auxiliary code just
        // written on "не" is not rendered as a verb of its own.
        continue;
      }
      std::string_view code = CodeOf(i, j);
      if (!IsVerbClass(code) && code != kCodeShortAdjective) continue;
      bool negative = false;
      // Tested ahead of the class branches, because a future "be" also has a verb code and would
      // otherwise be handled as an ordinary verb.
      if (IsVerbClass(code) && IsFutureGroup(TextOf(i), negative) && HasFutureStem(i)) {
        RenderFuture(i, negative);
      } else if (VariantsOf(i) == 1 && StemOf(i) == kMust) {
        // "must" is preferred when both readings exist. If neither does, the readings stay as they
        // are.
        if (HasReadingWithKey(i, "must")) {
          KeepReadingsWithKey(i, "must");
        } else if (HasReadingWithKey(i, "should")) {
          KeepReadingsWithKey(i, "should");
        }
      } else if (code == kCodeReflexiveVerb) {
        RenderReflexive(i);
      } else if (code == kCodePlainVerb) {
        RenderPlainVerb(i);
      } else if (code == kCodeShortAdjective) {
        RenderShortAdjective(i);
      }
      break;  // one verb group a word
    }
  }
}

}  // namespace vesk
