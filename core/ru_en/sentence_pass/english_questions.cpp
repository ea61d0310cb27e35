/*
 * Turns a sentence in statement order that ends in "?" into an English question by rewriting the
 * texts of at most two slots. One pass finds the subject, the start of its group and the shown
 * word that follows it. That word decides the auxiliary and what is left of the verb; the verb
 * slot is then rewritten or hidden, and the auxiliary is joined to the text of the group's first
 * word, so no slot is added or moved. The helpers judge words partly by their English text and
 * partly by their codes and form pairs, so both must be settled before the pass runs.
 */
#include "core/ru_en/sentence_pass/english_questions.h"

#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"
#include "core/ru_en/sentence_pass/english_words.h"

namespace vesk {

namespace {

// Empty for a single word. The result is a view into `text`, which must outlive it.
std::string_view AfterFirstWord(std::string_view text) {
  size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
}

bool Hidden(int slot) { return TextOf(slot) == "*" || TextOf(slot).empty(); }

// Slots count from 1, so 0 can mean that no shown word is left. The closing "?" is a shown word
// too, so callers compare the result with the word count.
int NextShown(int slot) {
  for (int k = slot + 1; k <= WordCount(); ++k) {
    if (!Hidden(k)) return k;
  }
  return 0;
}

bool IsQuestionWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"what", "where", "when", "why", "how", "which", "whom", "whose",
                                                "who"};
  return OneOf(word, kWords);
}

// Expects lower case, hence "i". Object forms such as "him" are absent, so they are not taken for
// a subject.
bool IsSubjectPronoun(std::string_view word) {
  static constexpr std::string_view kWords[] = {"i",  "you", "he",   "she",  "it",   "we",
                                                "they", "this", "that", "these", "those"};
  return OneOf(word, kWords);
}

bool IsDemonstrative(std::string_view word) {
  return word == "this" || word == "that" || word == "these" || word == "those";
}

bool IsAuxiliary(std::string_view word) {
  static constexpr std::string_view kWords[] = {"am",    "is",    "are",   "was",  "were", "will",
                                                "would", "can",   "could", "must", "should", "may",
                                                "might", "shall", "do",    "does", "did",  "have",
                                                "has",   "had"};
  return OneOf(word, kWords);
}

// The auxiliary joined to a "not" after it.
std::string Contracted(std::string_view aux) {
  // These do not follow the general rule at the end, which turns "did" into "didn't".
  if (aux == "will") return "won't";
  if (aux == "can") return "can't";
  if (aux == "shall") return "shan't";
  if (aux == "am") return "am not";
  return std::string(aux) + "n't";
}

bool IsModifier(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeAdjective || code == kCodeParticiple || code == kCodeNumeral;
}

bool IsNominativeNoun(int slot) {
  if (CodeOf(slot) != kCodeNoun) return false;
  // A noun without form pairs gives no case to test and is accepted.
  return FirstPairOf(slot).form == ' ' || HasPairFirst(slot, 1, '1');
}

bool IsPlainVerb(int slot) {
  std::string_view code = CodeOf(slot);
  // A modal is kept out because "do" cannot support it.
  return IsVerbClass(code) && code != kCodeModal;
}

bool HasLetter(std::string_view text) {
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

// Whether a verb stands in the clause after `slot`, up to the sentence end;
// a word no dictionary knows may be one.
bool VerbAfter(int slot) {
  for (int k = slot + 1; k < WordCount(); ++k) {
    // Tested before Hidden, so an unknown word counts even when it writes nothing. The loop stops
    // short of the last slot, the closing sign.
    if (Words().FirstReading(k).span <= 0) return true;
    if (Hidden(k)) continue;
    if (IsVerbClass(CodeOf(k)) || IsAuxiliary(Lower(FirstWord(TextOf(k))))) return true;
  }
  return false;
}

// The copula a subject asks for.
std::string_view CopulaFor(int subject) {
  std::string word = Lower(TextOf(subject));
  // The pronoun's spelling settles the form before mark and number are looked at, so "you" takes
  // "are" even for one person.
  if (word == "i") return "am";
  if (word == "he" || word == "she" || word == "it" || word == "this" || word == "that") return "is";
  if (word == "you" || word == "we" || word == "they" || word == "these" || word == "those") return "are";
  std::string_view mark = MarkOf(subject);
  bool plural = mark == "2" || FirstPairOf(subject).number == '2' || Lower(TextOf(subject)).ends_with("s");
  return plural ? "are" : "is";
}

// Puts `aux` before the subject group that begins at `slot`: the group's
// first word loses its capital (unless it is "I" or a name), the auxiliary
// takes it.
void PutBefore(int slot, std::string_view aux) {
  CasePattern p = Words().Word(slot).case_pattern;
  // All readings are rewritten, not just the first, each from its own text: "You" becomes "Do
  // you", while "I" becomes "Do I".
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    std::string old = FullSource(*r);
    std::string word(aux);
    bool name = (!r->class_mark.empty() && r->class_mark[0] == kTheNameMark) || r->name_mark.view() == "n";
    if (CapitalsOf(p) == 1 && !old.empty() && old[0] >= 'A' && old[0] <= 'Z') {
      word[0] = static_cast<char>(word[0] - 32);
      bool keep = name || old == "I" || old.starts_with("I ");
      if (!keep) old[0] = static_cast<char>(old[0] + 32);
    }
    StoreReadingText(*r, word + " " + old);
  }
}

void SetVerbText(int slot, const std::string& text) {
  // Nothing is left when the moved auxiliary was the slot's whole text, as "is" in "He is a
  // doctor?"; unless hidden, the slot would hold a blank word.
  if (text.empty()) {
    HideWord(slot);
    return;
  }
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) StoreReadingText(*r, text);
}

}  // namespace

// Nothing is written before the last two statements, so every early return leaves the sentence
// untouched.
void RenderEnglishQuestion() {
  int n = WordCount();
  if (n < 3 || TextOf(n) != "?") return;
  int first = Hidden(1) ? NextShown(1) : 1;
  // A question inside quotes or after other signs is left as it is.
  if (first == 0 || first >= n || !HasLetter(TextOf(first)) || !HasLetter(TextOf(first).substr(0, 1))) return;
  bool question_word = IsQuestionWord(Lower(FirstWord(TextOf(first))));
  int from = question_word ? NextShown(first) : first;
  int subject = 0;
  for (int s = from; s != 0 && s < n; s = NextShown(s)) {
    std::string text = Lower(TextOf(s));
    if (TextOf(s) == "," || IsVerbClass(CodeOf(s)) || IsAuxiliary(FirstWord(text))) break;
    // "This" before a noun or modifier belongs to the group only if a verb follows: in "This house
    // stands?" the subject is "house", but in "This your book?" it is "this" itself.
    bool determiner = IsDemonstrative(text) && VerbAfter(s) && NextShown(s) < n &&
                      (CodeOf(NextShown(s)) == kCodeNoun || IsModifier(NextShown(s)));
    if (!determiner && (IsSubjectPronoun(text) || IsNominativeNoun(s))) {
      subject = s;
      break;
    }
    // A yes-no question begins with its subject group.
    if (!question_word && !IsModifier(s) && !determiner) return;
  }
  if (subject == 0) return;
  // Walks back to the group's first word, where the auxiliary goes, but never past `from`, so a
  // question word stays in front. Hidden slots are crossed on the way and skipped again
  // afterwards, since text put into one would show it.
  int group = subject;
  while (group > from && (IsModifier(group - 1) || Hidden(group - 1) ||
                          IsDemonstrative(Lower(TextOf(group - 1))))) {
    --group;
  }
  while (group < subject && Hidden(group)) ++group;

  int verb = NextShown(subject);
  if (verb == 0) return;
  // One adverb may stand between subject and verb; it keeps its place, as in "Does he often
  // read?".
  if (CodeOf(verb) == kCodeAdverb && NextShown(verb) != 0 && NextShown(verb) < n &&
      IsVerbClass(CodeOf(NextShown(verb)))) {
    verb = NextShown(verb);
  }
  std::string text = Lower(TextOf(verb));
  std::string head(FirstWord(text));
  std::string rest(AfterFirstWord(text));
  std::string aux;
  std::string verb_text = text;
  if (verb < n && IsAuxiliary(head)) {
    // "Have" alone in its slot is the main verb and needs "do": "he has" gives "does he have".
    // With more text, as in "has seen", it is an auxiliary and moves itself.
    if ((head == "have" || head == "has" || head == "had") && rest.empty()) {
      aux = head == "had" ? "did" : (head == "has" ? "does" : "do");
      verb_text = "have";
    } else if (rest == "not" || rest.starts_with("not ")) {
      // "did not see" splits into head "did" and rest "not see", giving "didn't" before the
      // subject and "see" in the verb slot.
      aux = Contracted(head);
      verb_text = rest == "not" ? "" : rest.substr(4);
    } else {
      aux = head;
      verb_text = rest;
    }
  } else if (verb < n && head == "cannot") {
    aux = "can't";
    verb_text = rest;
  } else if (verb < n && IsPlainVerb(verb) && !head.ends_with("ing") && head != "to" && head != "let's") {
    FormPair pair = FirstPairOf(verb);
    std::string base = Lower(FirstWord(ReadingBaseKey(verb, Words().FirstReading(verb)).view()));
    std::string irregular = IrregularBaseOf(head);
    // A key that is empty or holds other characters is no usable English word, so the base comes
    // from the irregular forms or, failing that, from the verb as written.
    if (base.empty() || base.find_first_not_of("abcdefghijklmnopqrstuvwxyz-'") != std::string::npos) {
      base = irregular.empty() ? head : irregular;
    }
    // The past is tested first, as "did" serves every person. Otherwise the form pair or the
    // spelling can show the third person: "lives" differs from its base "live" and equals that
    // base with its ending, so it gives "does".
    if (pair.form == '0') {
      aux = "did";
    } else if (PairIs(pair, '3', '1') || (head != base && head == PluralizeWord(base))) {
      aux = "does";
    } else {
      aux = "do";
    }
    verb_text = rest.empty() ? base : base + " " + rest;
  } else if (!VerbAfter(subject) && !IsVerbClass(CodeOf(verb))) {
    // Here `verb` is the predicate, or even the "?" itself; its text is left alone and only the
    // copula is added.
    aux = CopulaFor(subject);
  } else {
    // Reached, for example, by a verb in "-ing" or when an unknown word may be the verb; a guessed
    // auxiliary could be wrong, so the order stays.
    return;
  }
  // Compared with the lower-cased text, so a verb already in its base form, such as "know", is not
  // stored again.
  if (verb_text != text) SetVerbText(verb, verb_text);
  PutBefore(group, aux);
}

}  // namespace vesk
