/*
 * Settles ambiguous words by the words around them and turns English noun compounds into Russian
 * order, working in place on the shared word table. ResolveCommonWords moves or copies
 * auxiliaries, ResolveRelativeWords narrows "that", "who" and verb homonyms, and
 * ReorderNounCompounds swaps nouns and inserts case markers. Words and variants count from 1, and
 * most rules walk them as a pair with NextPosition or PrevPosition until the status is
 * kCursorStuck. Copying, inserting or deleting a word renumbers the words after it, so each rule
 * corrects its own position after such a change.
 */
#include "core/en_ru/shared/clause_rules.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Russian texts the rules write (cp1251).
constexpr std::string_view kWhat = "что"_cp1251;
constexpr std::string_view kAfter = "после"_cp1251;
constexpr std::string_view kOfWhich = "чего"_cp1251;
// This stem and the class after it are compared, not written: ClearCopiedBe knows the plain "be"
// by them.
constexpr std::string_view kBeStem = "б"_cp1251;
constexpr std::string_view kBeClass = "дб"_cp1251;

// These short readers look at the first reading and, for code and mark, its first variant, so an
// ambiguous word is judged by its leading reading. ReadingCount above 1 means the word is still
// ambiguous.
const Reading& FirstOf(int w) { return Words().FirstReading(w); }
const GrammarCode& CodeOf(int w) { return FirstOf(w).ReadVariant(1).code; }
std::string_view SourceOf(int w) { return FirstOf(w).source.view(); }
std::string_view MarkOf(int w) { return FirstOf(w).ReadVariant(1).mark.view(); }
int ReadingCount(int w) { return Words().Word(w).reading_count; }

bool CodeIn(const GrammarCode& code, std::initializer_list<std::string_view> set) {
  return OneOf(code.view(), set);
}

// Deletes the readings of w for which `fails` holds; never the last one.
template <typename Fails>
void DeleteReadingsWhere(int w, Fails fails) {
  Reading* r = Words().MutableWord(w).first;
  while (r != nullptr) {
    if (fails(*r)) {
      // Taken before the deletion, which changes the links. A lone reading stays in the list, so
      // without the break the loop would test it again without end.
      bool only = r->previous == nullptr && r->next == nullptr;
      DeleteReading(w, r);
      if (only) break;
    } else {
      r = r->next;
    }
  }
}

// ---------------------------------------------------------------------------
// ResolveCommonWords

// The auxiliary tests shared by questions and statements: a word with
// several readings that are a plain verb and an auxiliary.
// That is, the codes at variant v of the word's readings, every one of
// which has a variant v, are exactly "4а" and "45", "4а" and "46", "4а" and
// "48", or "4а", "4б" and "48" (the covers tests of the four pairs, in one
// walk).
bool AmbiguousAuxiliary(int w, int v) {
  // A word with one reading is left to the callers, which test its code directly.
  if (ReadingCount(w) <= 1) return false;
  enum : unsigned { kPlain = 1, kBe = 2, kHave = 4, kDo = 8, kReflexive = 16 };
  unsigned seen = 0;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    if (v < 1 || r->variants_allocated() < v) return false;
    const GrammarCode& code = r->variant(v).code;
    if (code == kCodePlainVerb) {
      seen |= kPlain;
    } else if (code == kCodeBe) {
      seen |= kBe;
    } else if (code == kCodeHave) {
      seen |= kHave;
    } else if (code == kCodeDo) {
      seen |= kDo;
    } else if (code == kCodeReflexiveVerb) {
      seen |= kReflexive;
    } else {
      return false;
    }
  }
  // The set must match exactly: plain and be give 1 | 2 = 3 and pass, while plain and reflexive
  // without do give 1 | 16 = 17 and fail.
  return seen == (kPlain | kBe) || seen == (kPlain | kHave) || seen == (kPlain | kDo) ||
         seen == (kPlain | kReflexive | kDo);
}

// An opening "is the" folded into one word and coded as a plain verb still acts as the copula;
// QuestionRule rewrites it as one when it finds the main verb.
bool IsTheQuestionStart(int w) {
  return w == 1 && CodeOf(w) == kCodePlainVerb && OneOf(SourceOf(w), {"is the", "is a", "are the"});
}

// Only the code test and AmbiguousAuxiliary depend on v; the base and source tests read the first
// reading, so they give the same answer at every variant of the word.
bool QuestionAuxiliary(int w, int v) {
  const GrammarCode& code = CodeAt(w, v);
  const Reading& first = FirstOf(w);
  if (code == kCodeBe || code == kCodeDo || code == kCodeHave || code == kCodeModal) return true;
  if (first.base.view().substr(0, 3) == "be " && first.class_mark.view() == "*") return true;
  if (OneOf(SourceOf(w), {"would", "would not"})) return true;
  if (IsTheQuestionStart(w)) return true;
  return AmbiguousAuxiliary(w, v);
}

// Narrower than the question test: a "do" code alone does not count here. The forms of "be" are
// also known by their source text, whatever code their reading has.
bool StatementAuxiliary(int w, int v) {
  const GrammarCode& code = CodeAt(w, v);
  if (code == kCodeBe || code == kCodeHave || code == kCodeModal) return true;
  if (VerbThenShortAdjective(w)) return true;
  if (OneOf(SourceOf(w), {"am", "are", "is", "was", "were"})) return true;
  return AmbiguousAuxiliary(w, v);
}

// Walks from (w, v) until `is_auxiliary` holds; false when the walk ends.
template <typename Test>
bool FindAuxiliary(int& w, int& v, Test is_auxiliary) {
  // w and v are both input and result: on success they hold the auxiliary's position. The starting
  // position is tested first, so a caller looking for the next auxiliary must step past the last
  // one before calling.
  int16_t status = kCursorMoved;
  while (w >= 1 && w <= WordCount()) {
    if (is_auxiliary(w, v)) return true;
    NextPosition(w, v, status);
    if (status == kCursorStuck) return false;
  }
  return false;
}

// A verb of the question after its auxiliary.
bool IsMainVerb(int w) {
  // A word with one reading must be a verb; an ambiguous one needs just a verb reading, unless the
  // word before calls for a noun ("the play"). After an adjective that may itself be a noun the
  // verb stays possible. The word before is read, so w must be at least 2.
  int count = ReadingCount(w);
  if (count == 1) return IsVerbCode(CodeOf(w));
  if (count <= 1 || !HasVerbReading(w)) return false;
  const GrammarCode& previous = CodeOf(w - 1);
  if (previous == kCodeArticle || previous == kCodePreposition) return false;
  if (previous == kCodeAdjective && !HasCode(kCodeNoun, w - 1)) return false;
  return true;
}

// "s" after the first word of every reading's source text: the person that
// a do-auxiliary of the third person lends its verb.
void AddThirdPersonS(int w) {
  // The source text changes, not the translation: "swim" becomes "swims", and a source of several
  // words takes the letter before its first blank, "take part" becoming "takes part".
  for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
    std::string text(r->source.view());
    size_t blank = text.find(' ');
    text.insert(blank == std::string::npos ? text.size() : blank, "s");
    r->source = SourceText(text);
  }
}

// Puts a question into statement order: finds the auxiliary, walks on to the main verb, puts a
// copy of the auxiliary before it and deletes the original at the end. Each comma or conjunction
// lets one more verb take a copy.
void QuestionRule() {
  int w = 1;
  int v = 1;
  const int count = WordCount();
  // An opening word and the comma after it are stepped over, so that the search starts at the
  // question proper. "Well" loses its noun reading on the way.
  if (OneOf(SourceOf(w), {"well", "so"}) || CodeAt(w, 1) == kCodeConjunction) {
    if (SourceOf(w) == "well") DropCode(w, kCodeNoun);
    ++w;
    if (SourceOf(w) == ",") ++w;
  }
  if (w > count) return;
  // "What" right before a verb is fixed as an uncoded word with a set translation, so later tests
  // of codes no longer take it for a noun or an adjective.
  if (SourceOf(w) == "what" && IsVerbCode(CodeOf(w + 1))) {
    KeepFirstReading(w);
    Reading* what = Words().MutableWord(w).first;
    if (what != nullptr && what->variants_allocated() >= 1) {
      what->variant(1).code = kCodeNone;
      what->variant(1).ending_class.Clear();
      SetTranslation(w, 1, kWhat);
    }
    ++w;
  }
  if (!FindAuxiliary(w, v, QuestionAuxiliary)) return;
  const int a = w;
  // The deletion waits until the walk is over, because the original is the source of each further
  // copy and its removal would shift the positions the walk uses.
  bool remove = false;
  const bool is_the = IsTheQuestionStart(a);
  // Once the word is taken as the auxiliary, its plain verb reading goes, then the reflexive one
  // if the word is still ambiguous. The folded "is the" must keep its plain verb reading, the only
  // one the rewrite below starts from.
  if (!is_the && ReadingCount(a) > 1 && FirstOf(a).class_mark.view() != "*") {
    DropCode(a, kCodePlainVerb);
    if (ReadingCount(a) > 1) DropCode(a, kCodeReflexiveVerb);
  }
  if (a >= WordCount()) return;
  w = a + 1;
  v = 1;
  // True while a main verb is still expected: at the start and after each comma or conjunction.
  // Finding the verb clears it, and a later noun-or-verb word is then read as a noun.
  bool separator = true;
  // "Are there books ...?": "be" and "there" are the whole predicate. The
  // auxiliary stays in place for the there-is questions, and the noun group
  // after "there" is the subject, so a noun-or-verb word there is the noun.
  if (FirstOf(a).base.view() == "be" && SourceOf(w) == "there") separator = false;
  int16_t status = kCursorMoved;
  while (w >= 1 && w <= WordCount()) {
    if (SourceOf(w) == "," || CodeAt(w, v) == kCodeConjunction) {
      separator = true;
    } else if (IsMainVerb(w)) {
      if (!separator && ReadingsCoverCodes(2, w, 1, kCodeNoun, kCodePlainVerb, "")) {
        DropCode(w, kCodePlainVerb);  // a noun, not a verb
      } else if (separator) {
        remove = true;
        separator = false;
        // The rewrite comes before the copy below, so that the copy carries the "be" code and mark
        // "1" with no text. The other variants lose their codes and no longer count as verbs.
        if (is_the) {
          KeepFirstReading(1);
          Reading& first = *Words().MutableWord(1).first;
          for (int k = 1; k <= first.variants_allocated(); ++k) {
            Variant& variant = first.variant(k);
            if (k == 1) {
              variant.code = kCodeBe;
              variant.mark = "1";
              variant.translation.Clear();
              variant.ending_class.Clear();
            } else {
              variant.code = kCodeNone;
            }
          }
        }
        // The auxiliary's mark "3" passes to the verb readings: "0" becomes "2", "3" becomes "4",
        // and other marks stay.
        if (MarkOf(a) == "3") {
          for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
            if (r->variants_allocated() < 1 || !IsVerbCode(r->variant(1).code)) continue;
            Mark& mark = r->variant(1).mark;
            if (mark.view() == "0") {
              mark = "2";
            } else if (mark.view() == "3") {
              mark = "4";
            }
          }
        }
        const Reading& aux = FirstOf(a);
        if (CodeOf(a) == kCodeDo && aux.ReadVariant(1).translation.view() == "*") {
          // A do-auxiliary has no word of its own; in the third person it
          // lends the verb its "s".
          if (MarkOf(a) == "1") AddThirdPersonS(w);
        } else {
          int before = WordCount();
          DuplicateWord(a, w);
          // The copy takes position w and pushes the verb to w + 1, so w follows it only if the
          // count shows that a word was added.
          if (WordCount() > before) {
            // The "not" of the auxiliary goes with it: "Can't he swim?",
            // "он не может плавать".
            if (a + 1 < w && SourceOf(a + 1) == "not") MoveWordBack(a + 1, w);
            ++w;
          }
        }
      }
      // The step goes to the next whole word, so the remaining variants of this verb are not
      // tested as verbs of their own.
      if (w >= WordCount()) break;
      ++w;
      v = 1;
      continue;
    }
    NextPosition(w, v, status);
    if (status == kCursorStuck) break;
  }
  if (remove) DeleteWord(a, true);
}

// The copy of a copula put before a further predicate carries no word of
// its own when it is the plain present "be".
void ClearCopiedBe(int copy) {
  Reading* r = Words().MutableWord(copy).first;
  if (r == nullptr || r->variants_allocated() < 1) return;
  Variant& variant = r->variant(1);
  // All four values must match, so a "be" in another form keeps its text. Only the translation and
  // the ending class are emptied; the code and the mark stay.
  if (r->source.view() == "be" && variant.translation.view() == kBeStem &&
      variant.mark.view() == "0" && variant.ending_class.view() == kBeClass) {
    variant.translation.Clear();
    variant.ending_class.Clear();
  }
}

// Copies auxiliary a before word n; false when the table is full.
bool CopyAuxiliaryBefore(int a, int n) {
  // The auxiliary stands before n, so its own number holds; the copy is at n and the predicate at
  // n + 1.
  int before = WordCount();
  DuplicateWord(a, n);
  return WordCount() > before;
}

// Repeats an auxiliary before each further predicate it governs. With "was" at 2, the short
// adjective "tired" at 3, "and" at 4 and the short adjective "hungry" at 5, the copy goes to 5,
// "hungry" moves to 6 and the walk resumes at 7. A predicate that does not fit ends the chain, and
// the search for an auxiliary goes on from there.
void StatementRule() {
  int w = 1;
  int v = 1;
  int16_t status = kCursorMoved;
  // Every round starts further right than the one before, so the walk ends.
  for (;;) {
    if (!FindAuxiliary(w, v, StatementAuxiliary)) return;
    const int a = w;
    const bool short_after = VerbThenShortAdjective(a);
    if (a >= WordCount()) return;
    w = a + 1;
    v = 1;
    status = kCursorMoved;
    while (CodeAt(w, v) == kCodeAdverb) {
      NextPosition(w, v, status);
      if (status == kCursorStuck) return;
    }
    const GrammarCode& start = CodeAt(w, v);
    bool predicate =
        start == kCodePlainVerb || start == kCodeShortAdjective || start == kCodeReflexiveVerb;
    // An ambiguous word counts as the predicate if it can be a verb, unless an article, a
    // preposition or an adjective before it points to a noun.
    if (!predicate && ReadingCount(w) > 1 && HasVerbReading(w)) {
      predicate = !CodeIn(CodeOf(w - 1), {kCodeArticle, kCodePreposition, kCodeAdjective});
    }
    // The search resumes at this very word, which may be an auxiliary itself.
    if (!predicate) continue;
    bool verb = false;
    bool is_short = false;
    // A string of its own, not a view: copies are inserted into the table before this mark is
    // compared with those of later predicates.
    std::string verb_mark;
    for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
      const Variant& first = r->ReadVariant(1);
      if (IsVerbCode(first.code)) {
        verb = true;
        verb_mark = std::string(first.mark.view());
        break;
      }
      if (first.code == kCodeShortAdjective) {
        is_short = true;
        break;
      }
    }
    NextPosition(w, v, status);
    if (status == kCursorStuck) return;
    // Further predicates of the same auxiliary.
    for (;;) {
      // Objects, adverbs and commas between predicates are passed over. Because the comma is
      // passed too, the branch below looks back at the words before w to find it.
      while (CodeIn(CodeAt(w, v), {kCodeAdverb, kCodeNone, kCodePreposition, kCodeAdjective,
                                   kCodeArticle, kCodeNumeral, "  ", kCodeComma, kCodeNoun})) {
        NextPosition(w, v, status);
        if (status == kCursorStuck) return;
      }
      const int last = WordCount();
      // The conjunction needs at least two words after it, and n stops at the word before the
      // last, so the sentence's last word is not taken as a predicate.
      if (w < last - 1 && CodeAt(w, v) == kCodeConjunction) {
        int n = w + 1;
        while (n < last - 1 && CodeIn(CodeOf(n), {kCodeAdverb, kCodeNone})) ++n;
        // A verb joins a verb whose mark agrees by MarksCompatible; a short adjective joins only
        // if the first predicate was one or the auxiliary has one after it.
        bool fits = (IsVerbCode(CodeOf(n)) && verb && MarksCompatible(verb_mark, MarkOf(n))) ||
                    ((short_after || is_short) && HasCode(kCodeShortAdjective, n));
        if (!fits) break;
        if (is_short) KeepCode(n, kCodeShortAdjective);
        if (CopyAuxiliaryBefore(a, n)) ClearCopiedBe(n);
        w = n + 2;
      } else if (CodeOf(w - 1) == kCodeComma ||
                 (w > 2 && CodeOf(w - 2) == kCodeComma && CodeOf(w - 1) == kCodeAdverb)) {
        // Stricter than after a conjunction: the word must be coded as a plain verb and have only
        // verb readings, so a noun-or-verb word in a list takes no auxiliary.
        bool fits = (CodeAt(w, v) == kCodePlainVerb && OnlyVerbReadings(w) && verb &&
                     MarksCompatible(verb_mark, MarkOf(w))) ||
                    ((short_after || is_short) && HasCode(kCodeShortAdjective, w));
        if (!fits) break;
        if (is_short) KeepCode(w, kCodeShortAdjective);
        CopyAuxiliaryBefore(a, w);
        w += 2;
      } else {
        break;
      }
      v = 1;
      if (w > WordCount()) return;
    }
  }
}

// ---------------------------------------------------------------------------
// ReorderNounCompounds

// The sources that never take part in a compound.
bool ExcludedFromCompound(std::string_view source) {
  return OneOf(source, {"who", "for", "he", "she", "me", "they", "it", "dr", "mr", "mrs", "prof"});
}

bool HasOneReading(int w) {
  const Reading* first = Words().Word(w).first;
  return first != nullptr && first->next == nullptr;
}

// Lowers the first Russian letter of variant 1 of every reading of a word
// that has left the sentence start (the second letter behind a leading
// apostrophe).
void LowerMovedCapital(int w) {
  WordSlot& slot = Words().MutableWord(w);
  if (CapitalsOf(slot.case_pattern) != 1) return;
  // A name keeps its capital wherever it moves, and a word without readings has no text to lower.
  if (slot.first == nullptr || slot.first->name_mark.view() == "n") return;
  size_t at = (slot.case_pattern == 4 || slot.case_pattern == 10) ? 1 : 0;
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    TranslationText& text = r->variant(1).translation;
    if (text.size() > at) text.Set(at, RussianToLower(text[at]));
  }
}

// Walks the sentence once, gathering runs of nouns and moving each new noun to the front of its
// run with a case marker after it. For "stone wall gate" the order becomes wall, marker, stone,
// and then gate, marker, wall, marker, stone.
class NounCompounds {
 public:
  void Run();

 private:
  void EndRun() {
    in_run_ = false;
    count_ = 0;
  }
  bool NounMayJoin(int w) const;
  void Extend();
  // Returns whether a marker word was inserted (not in a full table).
  bool Rotate();

  int w_ = 1;
  // The variant of word w_ that holds the noun: above 1 when an adjective variant comes first in
  // the same word.
  int v_ = 1;
  // Where the run starts; each moved group lands here.
  int s_ = 0;
  // First word of the group to be moved, set for a word met while a run is open.
  int p_ = 0;
  // Nouns accepted in the run; the first has nothing to move before, so turning starts at the
  // second.
  int count_ = 0;
  // Set as soon as a word may open a run, before any noun is accepted.
  bool in_run_ = false;
};

// Tests a word whose first variant is the noun; one refusal ends the run, so nouns on its two
// sides are not joined. A noun reached through an adjective goes to Extend without these tests.
bool NounCompounds::NounMayJoin(int w) const {
  const WordSlot& slot = Words().Word(w);
  const Reading& first = FirstOf(w);
  if (CodeAt(w, v_) != kCodeNoun) return false;
  if (ApostrophesOf(slot.case_pattern) != 0) return false;
  if (first.extra_code.view() == "1" || first.class_mark.view() == "d") return false;
  // Names stay out unless their extra code is "s"; OrderNameGroups has its own order for names and
  // the nouns they qualify.
  if (first.name_mark.view() == "n" && first.extra_code.view() != "s") return false;
  const TranslationText& translation = first.ReadVariant(1).translation;
  if (!translation.empty() && translation[0] == '-') return false;
  if (first.ReadVariant(1).mark > Mark("4")) return false;
  if (ExcludedFromCompound(first.source.view())) return false;
  if (w > 1) {
    if (CodeOf(w - 1) == kCodeNumeral && first.class_mark.view() == "t") return false;
    if (OneOf(SourceOf(w - 1), {"/", "\\"})) return false;
  }
  return true;
}

void NounCompounds::Extend() {
  // An ambiguous word may join only if its readings agree or are all nouns, since the turn moves
  // the word with all its readings.
  if (!(HasOneReading(w_) || ReadingsAgree(w_) || NounReadingsOnly(w_))) {
    EndRun();
    return;
  }
  ++count_;
  const Reading& first = FirstOf(w_);
  for (int k = v_ + 1; k <= first.variants_allocated(); ++k) {
    const Variant& variant = first.ReadVariant(k);
    // A noun written in two words keeps its fixed second word in any case
    // (метка времени, метки времени).
    bool tail_ok = CodeIn(variant.code, {kCodeNone, "  ", ""}) ||
                   (variant.code == kCodePreposition && variant.translation.view() == "*") ||
                   (variant.code == kCodeAdverb && first.ReadVariant(v_).code == kCodeNoun);
    if (!tail_ok) {
      EndRun();
      return;
    }
  }
  // The marker word now follows the moved group; the walk goes on after it.
  if (in_run_ && count_ > 1 && Rotate()) ++w_;
}

// Moves the group p_..w_ to s_ and puts the genitive marker behind it. For "stone wall" with s_ =
// 1 and p_ = w_ = 2, one swap gives "wall stone", and the marker goes in at 1 + 0 + 1 = 2.
bool NounCompounds::Rotate() {
  // Each word of p..w bubbles down to s+k by swaps of neighbours, so that
  // the writer's markup moves with it.
  for (int k = 0; k <= w_ - p_; ++k) {
    for (int j = p_ + k; j > s_ + k; --j) {
      SwapWords(j - 1, j);
      // A swap of words 1 and 2 has just put the sentence's former first word at 2, where its
      // capital is no longer due.
      if (j - 1 == 1) LowerMovedCapital(2);
    }
  }
  // With a full table the words keep their new order without a marker, and false tells Extend that
  // there is no extra word to step over.
  if (WordCount() >= WordTable::kSlots) return false;
  // The marker goes right after the moved group; later words move up with
  // their item lists, the marker has none.
  InsertCaseMarker(s_ + (w_ - p_) + 1, '2');
  return true;
}

void NounCompounds::Run() {
  w_ = 1;
  EndRun();
  // The count is read again each time because markers lengthen the sentence; the last word does
  // not enter a run.
  while (w_ < WordCount()) {
    const GrammarCode& code = CodeOf(w_);
    if (code != kCodeAdjective && code != kCodeNoun) {
      EndRun();
      ++w_;
      continue;
    }
    if (!in_run_) {
      s_ = w_;
      in_run_ = true;
    } else {
      p_ = w_;
    }
    v_ = 1;
    if (CodeAt(w_, v_) == kCodeAdjective) {
      const int adjective = w_;
      int16_t status = kCursorMoved;
      while (CodeAt(w_, v_) == kCodeAdjective && status != kCursorStuck) {
        NextPosition(w_, v_, status);
      }
      bool continues = status != kCursorStuck && CodeAt(w_, v_) == kCodeNoun;
      // The noun may be a later variant of the same word. Otherwise only one adjective right
      // before the first noun is allowed, and the start moves past it: in "big stone wall" s_ goes
      // from 1 to 2, so "big" stays in front and "wall" moves before "stone".
      if (continues && !(w_ == s_ || w_ == p_)) {
        continues = count_ == 0 && w_ == s_ + 1;
        if (continues) s_ = w_;
      }
      if (continues) {
        Extend();
      } else {
        // The words the walk passed may still start a compound of their own.
        EndRun();
        w_ = adjective;
      }
    } else if (NounMayJoin(w_)) {
      Extend();
    } else {
      EndRun();
    }
    ++w_;
  }
}

}  // namespace

// Equal marks agree, and so do "1" with "3" and "2" with "4" in either order; "0" agrees only with
// itself.
bool MarksCompatible(std::string_view m1, std::string_view m2) {
  if (m1 == m2) return true;
  auto pair = [&](std::string_view x, std::string_view y) {
    return (m1 == x && m2 == y) || (m1 == y && m2 == x);
  };
  return pair("1", "3") || pair("2", "4");
}

// Allows one adverb between the two. An adjective that is the sentence's last word does not count:
// with w = 2 it may stand at 3 only if there are four words or more.
bool VerbThenShortAdjective(int w) {
  if (CodeOf(w) != kCodePlainVerb) return false;
  const int last = WordCount();
  if (w + 1 != last && CodeOf(w + 1) == kCodeShortAdjective) return true;
  return CodeOf(w + 1) == kCodeAdverb && w + 2 != last && CodeOf(w + 2) == kCodeShortAdjective;
}

// Accepts a noun alone, or after adjectives that may open with an adverb and be joined by commas
// or conjunctions, as in "that very old and large house". An adverb with no adjective after it
// fails, and so does a sentence that ends before the noun.
bool DeterminedNounFollows(int w) {
  if (w + 1 >= WordCount()) return false;
  int word = w + 1;
  int variant = 1;
  int16_t status = kCursorMoved;
  auto next = [&] {
    NextPosition(word, variant, status);
    return status != kCursorStuck;
  };
  bool run = false;
  if (CodeAt(word, variant) == kCodeAdverb) {
    if (!next() || CodeAt(word, variant) != kCodeAdjective) return false;
    run = true;
  } else if (CodeAt(word, variant) == kCodeAdjective) {
    if (MarkAt(word, variant).view() == "\x01") return false;
    run = true;
  }
  if (run) {
    for (;;) {
      while (CodeAt(word, variant) == kCodeAdjective) {
        if (!next()) return false;
      }
      if (CodeAt(word, variant) != kCodeConjunction && SourceOf(word) != ",") break;
      if (!next() || CodeAt(word, variant) != kCodeAdjective) return false;
    }
  }
  // The three pronouns are refused by their source text, since the code and mark tests alone could
  // let them through as nouns.
  return CodeAt(word, variant) == kCodeNoun &&
         OneOf(MarkAt(word, variant).view(), {"1", "3", "4"}) &&
         !OneOf(SourceOf(word), {"he", "she", "it"});
}

// Each reading must be a noun alone, a noun with an uncoded second variant, or an adjective
// followed by a noun; a word without readings fails.
bool NounReadingsOnly(int w) {
  const Reading* first = Words().Word(w).first;
  if (first == nullptr) return false;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    const GrammarCode& c1 = r->ReadVariant(1).code;
    const GrammarCode& c2 = r->ReadVariant(2).code;
    bool noun = (r->variants_used == 1 && c1 == kCodeNoun) ||
                (r->variants_used == 2 && ((c1 == kCodeNoun && c2 == kCodeNone) ||
                                           (c1 == kCodeAdjective && c2 == kCodeNoun)));
    if (!noun) return false;
  }
  return true;
}

// The last word decides between the two rules, so the question mark must still be a word of its
// own in the table. An empty sentence is left alone before that word is read.
void ResolveCommonWords() {
  if (WordCount() < 1) return;
  if (SourceOf(WordCount()) == "?") {
    QuestionRule();
  } else {
    StatementRule();
  }
}

// A new object for each call, so no run carries over from one sentence to the next.
void ReorderNounCompounds() {
  NounCompounds compounds;
  compounds.Run();
}

// ---------------------------------------------------------------------------
// ResolveRelativeWords

namespace {

// Narrows "that" step by step; each later step runs only while more than one reading is left, so
// the order of the steps decides which evidence wins.
void ResolveThat(int i) {
  if (i == 1) {
    DropCode(i, kCodeSubordinator3);
    DropCode(i, kCodeParticiple);
    return;
  }
  if (!DeterminedNounFollows(i)) {
    if (SourceOf(i - 1) == "after") {
      // "after that": "после чего".
      for (int k : {i - 1, i}) {
        // Leaves one reading on both words, which also makes the remaining steps pass "that" by.
        KeepFirstReading(k);
        Reading* r = Words().MutableWord(k).first;
        if (r == nullptr || r->variants_allocated() < 1) continue;
        SetTranslation(k, 1, k == i ? kOfWhich : kAfter);
        r->variant(1).code = kCodeNone;
      }
    } else {
      DropCode(i, kCodeAdjective);
    }
  }
  if (ReadingCount(i) > 1) {
    // After a noun group at the sentence start "that" is relative; after a
    // verb that takes a clause it is the conjunction.
    int w = i;
    int v = 1;
    int16_t status = kCursorMoved;
    auto back = [&] {
      PrevPosition(w, v, status);
      return status != kCursorStuck;
    };
    // Walks back over one noun group: uncoded words and numerals, a noun, its adjectives with an
    // adverb, an article. In "The old house that" the walk runs out at the sentence start, so the
    // conjunction reading goes.
    bool at_start = !back();
    while (!at_start && (CodeIn(CodeAt(w, v), {kCodeNone, kCodeNumeral}) || SourceOf(w) == ")")) {
      at_start = !back();
    }
    if (!at_start && CodeAt(w, v) == kCodeNoun) {
      at_start = !back();
      if (!at_start && CodeAt(w, v) == kCodeAdjective) {
        while (!at_start && CodeAt(w, v) == kCodeAdjective) at_start = !back();
        if (!at_start && CodeAt(w, v) == kCodeAdverb) at_start = !back();
      }
      if (!at_start && CodeAt(w, v) == kCodeArticle) at_start = !back();
    }
    if (at_start) {
      DropCode(i, kCodeSubordinator3);
    } else {
      // A preposition with no translation of its own belongs to the verb before it, so the walk
      // looks one position further back.
      if (CodeAt(w, v) == kCodePreposition && FirstOf(w).ReadVariant(v).translation.view() == "*") {
        back();
      }
      if (status != kCursorStuck && CodeAt(w, v) == kCodePlainVerb &&
          FirstOf(w).ReadVariant(v).form_count == 1) {
        DropReadingsWithClass(i, '2');
      }
    }
  }
  if (ReadingCount(i) > 1) {
    int w = i;
    int v = 1;
    int16_t status = kCursorMoved;
    NextPosition(w, v, status);
    while (status != kCursorStuck && CodeIn(CodeAt(w, v), {kCodeAdverb, kCodeNone})) {
      NextPosition(w, v, status);
    }
    // A verb right after "that", adverbs aside, makes it the subject of its clause ("the car that
    // works"), so the demonstrative and the conjunction go.
    if (status != kCursorStuck && IsVerbCode(CodeAt(w, v))) {
      DropCode(i, kCodeAdjective);
      DropCode(i, kCodeSubordinator3);
    }
  }
  if (ReadingCount(i) > 1) {
    const Reading& previous = FirstOf(i - 1);
    if (IsVerbCode(CodeOf(i - 1))) {
      const Variant& second = previous.ReadVariant(2);
      // The word before must be a verb in all its readings, participles allowed, with no second
      // translated part but a preposition; otherwise it is too weak a sign to decide by.
      bool lone_verb = previous.variants_used < 2 || second.translation.empty() ||
                       second.code == kCodePreposition;
      for (const Reading* r = previous.next; lone_verb && r != nullptr; r = r->next) {
        const GrammarCode& code = r->ReadVariant(1).code;
        lone_verb = IsVerbCode(code) || code == kCodeParticiple;
      }
      if (lone_verb) {
        bool verb_follows = false;
        int w = i;
        int v = 1;
        int16_t status = kCursorMoved;
        for (;;) {
          NextPosition(w, v, status);
          if (status == kCursorStuck) break;
          if (IsVerbCode(CodeAt(w, v))) {
            verb_follows = true;
            break;
          }
        }
        if (verb_follows) {
          DropReadingsWithClass(i, '2');
        } else {
          DropCode(i, kCodeSubordinator3);
          DropCode(i, kCodeParticiple);
        }
      }
    } else if (CodeOf(i - 1) == kCodePreposition) {
      DropCode(i, kCodeSubordinator3);
      DropCode(i, kCodeParticiple);
    }
  }
}

// After a noun, uncoded words aside, "who" is relative ("the man who came") and loses its noun
// reading. Elsewhere, the sentence start included, it loses the relative one.
void ResolveWho(int i) {
  int w = i;
  int v = 1;
  int16_t status = kCursorMoved;
  PrevPosition(w, v, status);
  while (status != kCursorStuck && CodeAt(w, v) == kCodeNone) PrevPosition(w, v, status);
  if (status != kCursorStuck && CodeAt(w, v) == kCodeNoun) {
    DropCode(i, kCodeNoun);
  } else {
    DropCode(i, kCodeParticiple);
  }
}

void ResolveTense(int i) {
  if (VerbReadingsCoverMarks(i, 1, "0", "3") || VerbReadingsCoverMarks(i, 1, "2", "4")) {
    int w = i;
    int v = 1;
    int16_t status = kCursorMoved;
    PrevPosition(w, v, status);
    while (status != kCursorStuck && CodeIn(CodeAt(w, v), {kCodeNone, kCodeAdverb})) {
      PrevPosition(w, v, status);
    }
    bool did_not = status != kCursorStuck && CodeAt(w, v) == kCodeDo &&
                   OneOf(SourceOf(w), {"did not", "didn't"});
    // For readings marked "0" and "3", "did not" before the verb leaves "3", and any other context
    // leaves "0". For "2" and "4" the "2" goes in both cases.
    std::string_view m1 = did_not ? "0" : "3";
    DeleteReadingsWhere(i, [&](const Reading& r) {
      const Variant& first = r.ReadVariant(1);
      return first.code == kCodePlainVerb && (first.mark.view() == m1 || first.mark.view() == "2");
    });
  }
  if (ReadingsCoverCodes(2, i, 1, kCodePlainVerb, kCodeNoun, "")) {
    // The noun-or-verb word is settled only if no later word can be a verb; the walk back then
    // also stops at any possible verb before it reaches "which".
    for (int k = i + 1; k <= WordCount(); ++k) {
      if (!HasNoVerbReading(k)) return;
    }
    int k = i - 1;
    while (k >= 1 && SourceOf(k) != "which" && HasNoVerbReading(k)) --k;
    // After "which" with no other verb, the word is the verb.
    if (k >= 1 && SourceOf(k) == "which") DropReadingsWithClass(i, '3');
  }
}

}  // namespace

// Goes from left to right, so the walks back from a word see earlier words already settled, while
// the walks forward may still meet ambiguous ones. Words with one reading and the last word are
// left as they are.
void ResolveRelativeWords() {
  for (int i = 1; i < WordCount(); ++i) {
    if (ReadingCount(i) <= 1) continue;
    std::string_view source = SourceOf(i);
    if (source == "that") {
      ResolveThat(i);
    } else if (source == "who") {
      ResolveWho(i);
    } else {
      ResolveTense(i);
    }
  }
}

}  // namespace vesk
