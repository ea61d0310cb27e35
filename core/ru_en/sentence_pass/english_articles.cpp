/*
 * Adds two English constructions to a sentence held as numbered word slots: "the" before the noun
 * group a genitive hangs on, and the 's possessive with the owner first. The article step only
 * reads while it walks back from the genitive to its head noun and over the head's modifiers, then
 * makes at most one insertion. The possessive step checks its conditions before it rewrites any
 * text, and swaps the two slots only after that, so a refusal leaves the sentence as it was. Both
 * work on the shared word table, whose slots count from 1.
 */
#include "core/ru_en/sentence_pass/english_articles.h"

#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/english_verb_groups.h"
#include "core/ru_en/sentence_pass/english_words.h"

namespace vesk {

namespace {

// These marks are single control characters, not the digits "1" and "2" of the noun marks, so the
// two kinds never compare equal.
constexpr std::string_view kPronominal1 = "\x01";
constexpr std::string_view kPronominal2 = "\x02";

bool IsPronominal(std::string_view mark) { return mark == kPronominal1 || mark == kPronominal2; }

// Expects lower-case text and matches it whole: "this" blocks, "This" and "this roof" do not.
bool IsBlocking(std::string_view text) {
  static constexpr std::string_view kBlocking[] = {"this", "that", "each", "those", "these",
                                                   "them", "her",  "it",   "him",   "his",
                                                   "me",   "us",   "what", "which"};
  for (std::string_view t : kBlocking) {
    if (text == t) return true;
  }
  return false;
}

bool IsMonth(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"january", "february", "march",     "april",
                                                 "may",     "june",     "july",      "august",
                                                 "september", "october", "november", "december"};
  for (std::string_view t : kMonths) {
    if (text == t) return true;
  }
  return false;
}

// An empty code gives 0, which equals no digit character, so callers need no separate test for it.
char ClassOf(std::string_view code) { return code.empty() ? 0 : code[0]; }

// A modifier of the head noun that agrees with it: the same form digit and,
// unless the head's mark is "4", the same number.
bool AgreesWithHead(int w, int v, int head, int hv) {
  FormPair p = FirstVariantOf(w, v).form_pairs[0];
  FormPair h = FirstVariantOf(head, hv).form_pairs[0];
  if (p.form != h.form) return false;
  std::string_view head_mark = MarkOf(head, hv);
  if (head_mark == "4") return true;
  // The head's number comes from its mark, not from its form pair. A modifier with pair 43 agrees
  // with a head of pair 43 and mark "3": the forms are both '4', and neither side says plural.
  return (p.number == '2') == (head_mark == "2");
}

}  // namespace

void InsertEnglishArticles(int slot, int variant) {
  // The head noun that the genitive depends on.
  int w = slot;
  int v = variant;
  int16_t status = kCursorMoved;
  int head = 0;
  int head_variant = 0;
  for (;;) {
    // The step back comes before any test, so the genitive is never taken for its own head.
    PrevPosition(w, v, status);
    if (status == kCursorStuck) return;
    std::string_view code = CodeAt(w, v).view();
    char cls = ClassOf(code);
    // A verb, comma or preposition reached before any noun means the genitive depends on no noun
    // to its left.
    if (cls == '4' || cls == '5' || code == kCodeVerbDerived || code == kCodeComma ||
        code == kCodePreposition) {
      return;
    }
    if (code == kCodeNoun) {
      // The comparison is by text: "5" stops the walk, while an empty mark and "1" to "4" go on.
      if (MarkAt(w, v).view() > "4") return;
      // он, она, оно, они carry the marks of the nouns (1 to 4): a
      // personal pronoun heads no "of" construction either.
      std::string pronoun = Lower(TextOf(w));
      if (pronoun == "he" || pronoun == "she" || pronoun == "it" || pronoun == "they") return;
      head = w;
      head_variant = v;
      break;
    }
  }
  // Back over the head's modifiers.
  bool modifier_passed = false;
  bool at_start = false;
  for (;;) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) {
      at_start = true;
      break;
    }
    std::string_view code = CodeAt(w, v).view();
    std::string_view text = TextOf(w);
    if (code == kCodeParticiple) break;
    bool modifier = code == kCodeAdjective || IsPronominal(MarkAt(w, v).view()) || text == "what" ||
                    text == "which";
    if (!modifier || !AgreesWithHead(w, v, head, head_variant)) break;
    modifier_passed = true;
  }
  if (!at_start && modifier_passed) {
    // Adverbs belong to the group only when a modifier follows them: in "see very red roof" the
    // walk goes on to "see", and the article lands before "very".
    while (CodeAt(w, v) == kCodeAdverb) {
      PrevPosition(w, v, status);
      if (status == kCursorStuck) {
        at_start = true;
        break;
      }
    }
    if (!at_start && CodeAt(w, v) != kCodeConjunction) {
      // Only the nearest adjective at or before the stop is asked; if it carries "the", the group
      // gets no second one.
      for (int k = w; k >= 1; --k) {
        if (CodeOf(k) == kCodeAdjective) {
          std::string lower = Lower(TextOf(k));
          if (lower == "the" || lower.starts_with("the ")) return;
          break;
        }
      }
    }
  }
  if (at_start) {
    // The walk stopped on the sentence's first word.
    int first = 1;
    std::string_view code = CodeOf(first);
    if (code != kCodeAdjective && IsPronominal(MarkOf(first))) return;
    std::string f = Lower(TextOf(first));
    if (IsBlocking(f) || f.ends_with("ing")) return;
    if (f.find(' ') != std::string::npos && (f.starts_with("the ") || f.starts_with("a "))) return;
    if (f == "the" || f == "a" || IsMonth(f)) return;
    // The head's kind is asked only when its group opens the sentence; after another word the
    // article does not depend on it.
    if (OpensKindHeading(Lower(TextOf(head)))) return;
    PrependEnglishWord(first, "the");
    return;
  }
  std::string_view code = CodeAt(w, v).view();
  if (code == kCodeAdverb || code == kCodeNumeral) return;
  if (code != kCodeAdjective && IsPronominal(MarkAt(w, v).view())) return;
  std::string f = Lower(TextOf(w));
  // The walk ends on the word before the group, so w + 1 is the group's first word. Both are
  // tested, since a determiner may have ended the walk or been passed as a modifier.
  std::string g = Lower(TextOf(w + 1));
  if (IsBlocking(f) || f == "us") return;
  if (f.find(' ') != std::string::npos && (f.ends_with(" the") || f.ends_with(" a"))) return;
  if (g == "the" || g == "a" || g.starts_with("the ") || g.starts_with("a ")) return;
  if (IsBlocking(g) || IsMonth(g) || g.ends_with("ing")) return;
  PrependEnglishWord(w + 1, "the");
}

void RenderPossessiveOf(int a) {
  int count = WordCount();
  int b = a + 1;
  // The genitive may not be the last word: something, if only the final stop, has to follow it for
  // the edge test below.
  if (a < 1 || b >= count) return;
  std::string_view mark1 = MarkOf(a);
  if (CodeOf(a) != kCodeNoun || mark1 == "2" || mark1.empty() || mark1 > "4") return;
  if (CodeOf(b) != kCodeNoun || !ReadingsAgree(b) || Words().FirstReading(b).span != 1) return;
  if (MarkOf(b) == "2" || FirstPairOf(b).form != '2') return;
  auto clause_edge = [](int k, int n) {
    std::string_view code = CodeOf(k, n);
    return IsVerbClass(code) || code == kCodePreposition || code == kCodeSubordinator2;
  };
  if (b + 1 <= count && !clause_edge(b + 1, 1)) return;
  // The word before is judged by its last variant and the word after by its first. A count below 1
  // is raised to 1 to keep the index valid.
  if (a > 1 && !clause_edge(a - 1, VariantsOf(a - 1) < 1 ? 1 : VariantsOf(a - 1))) return;
  // Only an owner takes the English possessive: an inanimate genitive keeps
  // the "of" order ("the roof of the house").
  if (Words().FirstReading(b).class_mark.view() != "o") return;
  {
    bool capitals = CapitalsOf(Words().Word(b).case_pattern) == 2;
    // Every reading is rewritten, so none keeps the "of" form: "of brother" becomes "brother's".
    for (Reading* r = Words().MutableWord(b).first; r != nullptr; r = r->next) {
      std::string text = FullSource(*r);
      if (text.starts_with("of ") || text.starts_with("Of ") || text.starts_with("OF ")) {
        text.erase(0, 3);
      }
      StoreReadingText(*r, text + (capitals ? "'S" : "'s"));
    }
  }
  std::string_view text1 = TextOf(a);
  if (!text1.starts_with("the ") && !text1.starts_with("The ") && !text1.starts_with("THE ")) {
    // The owned word leaves the sentence's first place to its owner, a
    // name: the capital it had there goes (Книга Тома: "Tom's book").
    if (a == 1 && CapitalsOf(Words().Word(a).case_pattern) == 1 &&
        Words().FirstReading(b).name_mark.view() == "n") {
      // The capital shows in the slot's case pattern and in the reading texts, so both are
      // changed.
      WordSlot& slot = Words().MutableWord(a);
      slot.case_pattern = static_cast<CasePattern>(slot.case_pattern - 1);
      for (Reading* r = slot.first; r != nullptr; r = r->next) {
        std::string text = FullSource(*r);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
        StoreReadingText(*r, text);
      }
    }
    SwapWords(a, b);
    return;
  }
  for (Reading* r = Words().MutableWord(a).first; r != nullptr; r = r->next) {
    std::string text = FullSource(*r);
    if (text.size() >= 4 && Lower(text.substr(0, 4)) == "the ") {
      // Before a name that takes no "the" the capital goes to the name.
      bool capital = text[0] == 'T' && Words().FirstReading(b).name_mark.view() != "n";
      text.erase(0, 4);
      if (capital && !text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 32);
      }
      StoreReadingText(*r, text);
    }
  }
  SwapWords(a, b);
  // After the swap slot a holds the owner, so the article taken from the owned noun goes before
  // the owner, unless that is a name.
  if (Words().FirstReading(a).name_mark.view() != "n") PrependEnglishWord(a, "the");
}

}  // namespace vesk
