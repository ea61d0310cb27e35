/*
 * Rewrites the word slots of one sentence in place where English differs from Russian in word
 * order, negation or number. RenderRussianNegation matches Russian stems and codes from a subject
 * or verb forwards, RenderEnglishPassive looks at what stands around a passive verb, adjective or
 * noun, and DropDoubleNegation compares the English texts already written. They share the table
 * behind Words(), so a move made at one slot is what the next slot sees. Slots count from 1 and
 * the outer loops stop before WordCount(), which keeps the closing punctuation from starting a
 * rewrite.
 */
#include "core/ru_en/sentence_pass/russian_negation.h"

#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"

namespace vesk {

namespace {

constexpr std::string_view kNothing = "ничего"_cp1251;
constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kLi = "ли"_cp1251;
constexpr std::string_view kSee = "ви"_cp1251;           // видеть
constexpr std::string_view kSaw = "уви"_cp1251;          // увидеть
constexpr std::string_view kHear = "слыш"_cp1251;        // слышать
constexpr std::string_view kHeard = "услыш"_cp1251;      // услышать
constexpr std::string_view kNotice = "заме"_cp1251;      // заметить
constexpr std::string_view kNoticing = "замеча"_cp1251;  // замечать
constexpr std::string_view kWhat = "что"_cp1251;
constexpr std::string_view kHow = "как"_cp1251;
constexpr std::string_view kGoOut = "вы"_cp1251;       // выйти
constexpr std::string_view kGoingOut = "выхо"_cp1251;  // выходить
constexpr std::string_view kHe = "он"_cp1251;
constexpr std::string_view kShe = "она"_cp1251;
constexpr std::string_view kThey = "они"_cp1251;

bool IsAdverbOrParticle(std::string_view code) { return code == kCodeAdverb || code == kCodeNone; }

// A noun in the subject form: its first pair begins with '1' or it has no
// ending class.
bool IsSubjectNoun(int slot, int n) {
  if (CodeOf(slot, n) != kCodeNoun) return false;
  return FirstPairOf(slot, n).form == '1' || EndingClassOf(slot, n).empty();
}

// Stem and ending class must both match, since a stem as short as "ви" does not identify the verb
// by itself.
bool IsPerceptionVerb(int slot) {
  std::string_view stem = StemOf(slot);
  std::string_view cls = EndingClassOf(slot);
  return ((stem == kSee || stem == kSaw) && cls == "07") ||
         ((stem == kHear || stem == kHeard) && cls == "17") || (stem == kNotice && cls == "57") ||
         (stem == kNoticing && cls == "01");
}

// "ничего не" sits in one slot, as variants 1 and 2, so a single move past the next word is
// enough: He, nothing, sees becomes He, sees, nothing.
bool RenderNothing(int i, int d) {
  if (i + 2 > WordCount() || !IsSubjectNoun(i, d)) return false;
  if (StemOf(i + 1, 1) != kNothing || StemOf(i + 1, 2) != kNot) return false;
  RenderWord(i + 1, "nothing");
  MoveWord(i + 1, i + 2);
  return true;
}

bool HideQuestionParticle(int i, int d) {
  if (!IsVerbClass(CodeOf(i, d)) || StemOf(i + 1) != kLi) return false;
  int noun = 0;
  int nv = 0;
  int16_t status = 1;
  // The noun is looked for after "ли" itself: right after the verb stands
  // "ли", never a noun.
  FindNounAfter(i + 1, noun, nv, status);
  // Status 0 means a noun was found. "ли" then keeps its own word (Knows whether he) and is hidden
  // only when no noun follows.
  if (status == 0) return false;
  KeepFirstReading(i + 1);
  HideWord(i + 1);
  return true;
}

bool RenderPerception(int i, int d) {
  if (!IsSubjectNoun(i, d)) return false;
  int verb = i + 1;
  while (verb < WordCount() && IsAdverbOrParticle(CodeOf(verb))) ++verb;
  if (verb >= WordCount() || CodeOf(verb) != kCodePlainVerb || !IsPerceptionVerb(verb)) {
    return false;
  }
  int comma = verb + 1;
  if (comma + 1 >= WordCount() || TextOf(comma) != ",") return false;
  int clause = comma + 1;
  if (StemOf(clause) != kWhat && StemOf(clause) != kHow) return false;
  int object = 0;
  int ov = 0;
  int16_t status = 1;
  FindNounAfter(clause, object, ov, status);
  // The second verb must stand directly after its noun; unlike before the perception verb, no
  // adverb is skipped here.
  if (status != 0 || object + 1 >= WordCount() || CodeOf(object + 1) != kCodePlainVerb) {
    return false;
  }
  int action = object + 1;
  std::string_view stem = StemOf(action);
  std::string_view cls = EndingClassOf(action);
  if ((stem == kGoOut && cls == "86") || (stem == kGoingOut && cls == "89")) {
    RenderWord(action, "going out");
    Words().MutableWord(action).first->variant(1).ending_class.Clear();
  } else {
    for (Reading* r = Words().MutableWord(action).first; r != nullptr; r = r->next) {
      // The -ing form is built from the base, not from the inflected text: "sang" with base "sing"
      // gives "singing". A reading without a base falls back on its source text.
      std::string_view base = r->base.empty() ? r->source.view() : r->base.view();
      SetReadingText(action, *r, MakeEnglishIngForm(base));
      if (r->variants_allocated() >= 1) r->variant(1).ending_class.Clear();
    }
  }
  // Only these three pronouns change to the object form; another noun keeps its text.
  std::string_view object_stem = StemOf(object, ov);
  if (object_stem == kHe) {
    RenderWord(object, "him");
  } else if (object_stem == kShe) {
    RenderWord(object, "her");
  } else if (object_stem == kThey) {
    RenderWord(object, "them");
  }
  // Hidden last, and by the slot numbers found above, which stay valid because nothing in this
  // function moves a word.
  HideWord(comma);
  HideWord(clause);
  return true;
}

// A government variant "11" of mark "4" right after the verb variant.
bool GovernsObject(int slot) {
  // Stops one short of the last variant because v + 1 is read. The first plain verb variant
  // decides alone.
  for (int v = 1; v < VariantsOf(slot); ++v) {
    if (CodeOf(slot, v) == kCodePlainVerb) {
      return CodeOf(slot, v + 1) == kCodePreposition && MarkOf(slot, v + 1) == "4";
    }
  }
  return false;
}

// Turns subject, object, verb into subject, verb, object. The object must be able to take form 4
// and the verb must govern it; otherwise the noun in between may not be the verb's object.
bool PutVerbAfterSubject(int i, int d) {
  if (!IsSubjectNoun(i, d)) return false;
  int object = 0;
  int ov = 0;
  int16_t status = 1;
  FindNounAfter(i, object, ov, status);
  if (status != 0) return false;
  if (FirstPairOf(object, ov).form != '4' && !HasPairFirst(object, ov, '4')) return false;
  int verb = object + 1;
  while (verb < WordCount() && IsAdverbOrParticle(CodeOf(verb))) ++verb;
  if (verb >= WordCount() || CodeOf(verb) != kCodePlainVerb || !GovernsObject(verb)) return false;
  // The verb has to close its group: it is the last word before the final slot, or a comma or a
  // preposition follows.
  bool last = verb == WordCount() - 1;
  std::string_view next_code = CodeOf(verb + 1);
  if (!last && TextOf(verb + 1) != "," && next_code != kCodePreposition) return false;
  // Each pass sends the word after the subject to the verb's old place, so verb - i - 1 passes
  // bring the verb forward and keep the others in order: a, b, V becomes b, V, a and then V, a, b.
  for (int k = i + 1; k < verb; ++k) MoveWordBack(i + 1, verb);
  return true;
}

bool IsPrepositionHeaded(int slot) { return FirstVariantHasCode(kCodePreposition, slot); }

}  // namespace

bool NounGroupAtStart(int slot, int n) {
  int w = slot;
  int v = n;
  int16_t status = kCursorMoved;
  PrevPosition(w, v, status);
  if (status == kCursorStuck) return false;
  if (Words().Word(w).first == nullptr || CodeAt(w, v) != kCodeNoun) return false;
  int adverbs = 0;
  int prepositions = 0;
  // The two counters fix the order. Read forwards, the accepted group is an optional preposition,
  // an optional adverb or particle, adjectives, then the noun. Reaching the sentence start is the
  // one way to succeed.
  for (;;) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) return true;
    if (Words().Word(w).first == nullptr) return false;
    std::string_view code = CodeAt(w, v).view();
    if (code == kCodeAdjective && adverbs == 0 && prepositions == 0) continue;
    if (IsAdverbOrParticle(code) && adverbs == 0 && prepositions == 0) {
      ++adverbs;
      continue;
    }
    if (code == kCodePreposition && prepositions == 0) {
      ++prepositions;
      continue;
    }
    return false;
  }
}

bool MixedNounNumber(int slot) {
  bool plural = false;
  bool none = false;
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code.view() != kCodeNoun) continue;
    if (v.number == '2') plural = true;
    // This is the zero byte, not the digit '0'.
    if (v.number == 0) none = true;
  }
  return plural && none;
}

void RenderRussianNegation() {
  for (int i = 1; i < WordCount(); ++i) {
    if (Words().FirstReading(i).span == 0) continue;
    // The first rewrite that applies ends the slot, because the words after it may have moved and
    // the remaining variants would be tested against a changed sentence.
    for (int d = 1; d <= VariantsOf(i); ++d) {
      if (RenderNothing(i, d)) break;
      if (HideQuestionParticle(i, d)) break;
      if (RenderPerception(i, d)) break;
      if (PutVerbAfterSubject(i, d)) break;
    }
  }
}

void DropDoubleNegation() {
  static constexpr std::string_view kNegativeWords[] = {"never", "nobody", "nothing", "nowhere", "no one", "none"};
  // Changes ASCII letters only and keeps the length, so a position found in the lowered copy is
  // valid in the original text.
  auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
  };
  const int count = WordCount();
  for (int i = 1; i < count; ++i) {
    if (Words().Word(i).first == nullptr) continue;
    std::string text = lower(TextOf(i));
    bool negative = false;
    for (std::string_view w : kNegativeWords) {
      // The blank makes this a whole-word test at either end of the slot's text: "never did"
      // counts, "nonetheless" does not.
      if (text == w || text.starts_with(std::string(w) + " ") || text.ends_with(" " + std::string(w))) negative = true;
    }
    if (!negative) continue;
    for (int k = i + 1; k < count; ++k) {
      if (Words().Word(k).first == nullptr) continue;
      std::string_view code = CodeOf(k);
      // A comma, conjunction or subordinator ends the clause, and a "not" beyond it belongs to
      // another statement and stays.
      if (TextOf(k) == "," || code == kCodeConjunction || code == kCodeSubordinator2 ||
          code == kCodeSubordinator3) {
        break;
      }
      std::string t(TextOf(k));
      std::string l = lower(t);
      std::string changed;
      if (l == "not") {
        // An empty `changed` means there is nothing to drop, so a word that is just "not" gets "*"
        // instead of an empty text.
        changed = "*";
      } else if (l == "cannot") {
        changed = t.substr(0, 3);
      } else if (size_t at = l.find(" not"); at != std::string::npos && (at + 4 == l.size() || l[at + 4] == ' ')) {
        // "did not see" has " not" at 3 and becomes "did" + " see". The check for a blank or the
        // end after it leaves "did nothing" alone.
        changed = t.substr(0, at) + t.substr(at + 4);
      } else if (l.starts_with("not ")) {
        changed = t.substr(4);
      }
      if (changed.empty()) continue;
      for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) StoreReadingText(*r, changed);
      // One negative word cancels one "not"; a second "not" in the clause stays unless another
      // negative word precedes it.
      break;
    }
  }
}

void RenderEnglishPassive() {
  for (int i = 1; i < WordCount(); ++i) {
    if (Words().Word(i).first == nullptr) continue;
    for (int c = 1; c <= VariantsOf(i); ++c) {
      std::string_view code = CodeOf(i, c);
      if (code == kCodeReflexiveVerb && NounGroupAtStart(i, c)) {
        bool stopped = false;
        for (int k = i + 1; k < WordCount(); ++k) {
          std::string_view kc = CodeOf(k);
          // The agent may be a noun whose own text starts with "by ", so the text is tested as
          // well as the codes.
          if (IsVerbClass(kc) || kc == kCodeSubordinator2 || IsPrepositionHeaded(k) ||
              TextOf(k).starts_with("by ")) {
            stopped = true;
            break;
          }
        }
        if (!stopped && i < WordCount() - 1) MoveWordBack(i, WordCount() - 1);
        break;
      }
      if (code == kCodeAdjective && VariantsOf(i) == 1 && i == WordCount() - 1 && i > 1 &&
          CodeOf(i - 1, VariantsOf(i - 1) < 1 ? 1 : VariantsOf(i - 1)) == kCodePreposition) {
        uint8_t number = FirstPairOf(i).number;
        // '2' is the plural and gives "ones"; '1', '3' and '4' give "one". With another number
        // byte the text is unchanged.
        if (number >= '1' && number <= '4') {
          std::string_view one = number == '2' ? " ones" : " one";
          for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
            StoreReadingText(*r, FullSource(*r) + std::string(one));
          }
        }
        break;
      }
      if (code == kCodeNoun && Words().Word(i).reading_count >= 2 && ReadingsAgree(i) &&
          MixedNounNumber(i)) {
        int noun = 0;
        int nv = 0;
        int16_t status = 1;
        FindNounAfter(i, noun, nv, status);
        bool another = status == 0;
        // MixedNounNumber has found both a plural and a numberless reading, so whichever kind is
        // deleted, at least one reading is left.
        DeleteReadingsWhere(i, [&](const Reading& r) {
          bool plural = r.ReadVariant(1).number == '2';
          return another ? !plural : plural;
        });
        break;
      }
    }
  }
}

}  // namespace vesk
