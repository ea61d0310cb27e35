#include "core/en_ru/auxiliary_verbs/aux_verb_patterns.h"

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/en_ru/auxiliary_verbs/aux_verb_renderers.h"
#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kM8[] = {"must", "should", "should not", "shall", "shall not", "will", "will not", "would"};
constexpr std::string_view kM4[] = {"should", "would", "should not", "would not"};
constexpr std::string_view kS4[] = {"shall", "will", "shall not", "will not"};
constexpr std::string_view kWB[] = {"would be", "would not be"};
constexpr std::string_view kSB4[] = {"shall be", "will be", "will not be", "shall not be"};
constexpr std::string_view kSB2[] = {"shall be", "shall not be"};
constexpr std::string_view kBE16[] = {"is",          "are",          "be",         "was",          "were",
                       "has been",    "have been",    "had been",   "be not",       "is not",
                       "are not",     "was not",      "were not",   "has not been", "have not been",
                       "had not been"};
constexpr std::string_view kW2[] = {"would", "would not"};
constexpr std::string_view kSH2[] = {"shall", "shall not"};
constexpr std::string_view kWL2[] = {"will", "will not"};
constexpr std::string_view kIW[] = {"i", "we"};
constexpr std::string_view kBB[] = {"be", "have been"};

template <size_t N>
bool In(std::string_view s, const std::string_view (&set)[N]) {
  for (std::string_view x : set) {
    if (s == x) return true;
  }
  return false;
}

// BE15: BE16 without "is".
bool InBE15(std::string_view s) { return s != "is" && In(s, kBE16); }

std::string_view W(int k) { return Words().FirstReading(k).source.view(); }

std::string_view P() {
  const Reading* p = sentence_model.pending_readings;
  return p == nullptr ? std::string_view() : p->source.view();
}

// The verb forms of the pending readings, taken once per match: every rule
// asks for some of them.
std::bitset<256> pending_forms;

bool VF(std::initializer_list<uint8_t> forms) {
  for (uint8_t d : forms) {
    if (pending_forms.test(d)) return true;
  }
  return false;
}

const GrammarCode& FirstCode(int k) { return Words().FirstReading(k).ReadVariant(1).code; }

bool Rule3(int n) {
  if (!(n > 2 && P() != "being" && VF({'1', '2', '4'}))) return false;
  return (In(W(n - 1), kM8) && W(n) == "have been") ||
         (In(W(n - 2), kM8) && W(n - 1) == "have been" && Adv(n)) ||
         (In(W(n - 2), kM8) && W(n) == "have been" && Adv(n - 1));
}

bool Rule4(int n) {
  if (!(n > 2 && VF({'2', '4'}))) return false;
  return (In(W(n - 2), kM4) && In(W(n - 1), kBB) && W(n) == "being") ||
         (n > 3 && In(W(n - 3), kM4) && In(W(n - 2), kBB) && W(n - 1) == "being" && Adv(n)) ||
         (n > 3 && In(W(n - 3), kM4) && In(W(n - 2), kBB) && W(n) == "being" && Adv(n - 1)) ||
         (n > 3 && In(W(n - 3), kM4) && In(W(n - 1), kBB) && W(n) == "being" && Adv(n - 2));
}

bool Rule5(int n) {
  if (!(n > 2 && VF({'2', '4'}))) return false;
  return (In(W(n - 1), kWB) && W(n) == "being") ||
         (In(W(n - 2), kWB) && W(n - 1) == "being" && Adv(n)) ||
         (In(W(n - 2), kWB) && W(n) == "being" && Adv(n - 1));
}

bool Rule6(int n) {
  if (!(n > 2 && VF({'2', '4'}))) return false;
  return (In(W(n - 2), kS4) && W(n - 1) == "have been" && W(n) == "being") ||
         (n > 3 && In(W(n - 3), kS4) && W(n - 2) == "have been" && W(n - 1) == "being" && Adv(n)) ||
         (n > 3 && In(W(n - 3), kS4) && W(n - 2) == "have been" && W(n) == "being" && Adv(n - 1)) ||
         (n > 3 && In(W(n - 3), kS4) && W(n - 1) == "have been" && W(n) == "being" && Adv(n - 2));
}

bool Rule7(int n) {
  if (!(n > 1 && VF({'2', '4'}) && P() != "being")) return false;
  // The last alternative is the adverb between the modal and "be" ("will
  // never be done"), as the conditional pattern has it; without it the
  // group would fall to the pattern of a lone form of "be" and keep "быть"
  // after the future.
  return (EndsInModal(n - 1) && W(n) == "be") ||
         (n > 2 && EndsInModal(n - 2) && W(n - 1) == "be" && Adv(n)) ||
         (n > 3 && EndsInModal(n - 3) && W(n - 1) == "be" && Adv(n - 2)) ||
         (n > 2 && EndsInModal(n - 2) && W(n) == "be" && Adv(n - 1));
}

bool Rule8(int n) {
  if (!(n > 2 && VF({'2', '4'}))) return false;
  return (In(W(n - 1), kBE16) && W(n) == "being" && !In(W(n - 2), kWL2)) ||
         (Adv(n) && W(n - 1) == "being" && In(W(n - 2), kBE16) && !(n > 3 && In(W(n - 3), kWL2))) ||
         (Adv(n - 1) && W(n) == "being" && In(W(n - 2), kBE16));
}

bool Rule9(int n) {
  if (!(n > 2 && VF({'2', '4'}))) return false;
  return (In(W(n - 1), kSB4) && W(n) == "being") ||
         (In(W(n - 2), kSB4) && W(n - 1) == "being" && Adv(n)) ||
         (In(W(n - 2), kSB4) && W(n) == "being" && Adv(n - 1));
}

bool Rule10(int n) {
  if (!(n > 1 && VF({'2', '4', '1'}) && P() != "being")) return false;
  return (In(W(n), kSB2) && !In(W(n - 1), kIW)) ||
         (n > 2 && In(W(n - 1), kSB2) && !In(W(n - 2), kIW) && Adv(n));
}

// The alternatives of the conditional pattern that hold, as bits 1..4.
unsigned Rule11Alternatives(int n) {
  if (!(n > 2 && VF({'2', '4', '1'}) && P() != "being")) return 0;
  unsigned held = 0;
  if (In(W(n - 1), kW2) && W(n) == "be") held |= 1u << 1;
  if (In(W(n - 2), kW2) && W(n - 1) == "be" && Adv(n)) held |= 1u << 2;
  if (In(W(1), kW2) && W(n) == "be") held |= 1u << 3;
  if (In(W(n - 2), kW2) && W(n) == "be" && Adv(n - 1)) held |= 1u << 4;
  return held;
}

bool Rule12(int n) {
  if (!(n > 1 && VF({'2', '4', '1'}) && P() != "being")) return false;
  return In(W(n), kWB) || (In(W(n - 1), kWB) && Adv(n));
}

// "is" after ", that" opens a relative clause, not a passive.
bool IsAfterCommaThat(int is_slot) {
  return is_slot > 2 && W(is_slot - 1) == "that" && W(is_slot - 2) == ",";
}

bool Rule13(int n) {
  if (!(n > 1 && (VF({'2', '4'}) || HasShortAdjectiveReading(sentence_model.pending_readings)))) {
    return false;
  }
  if (W(n) == "is" && !IsAfterCommaThat(n)) return true;
  if (InBE15(W(n))) return true;
  return (Adv(n) || W(n) == "so") &&
         (InBE15(W(n - 1)) || (W(n - 1) == "is" && !IsAfterCommaThat(n - 1)));
}

bool Rule14(int n) {
  if (!(n > 1 && (VF({'0', '3'}) || P() == "have"))) return false;
  return (In(W(n), kSH2) && In(W(n - 1), kIW)) ||
         (n > 2 && In(W(n - 1), kSH2) && In(W(n - 2), kIW) && Adv(n));
}

bool IsSubjectPronoun(std::string_view s) {
  return s == "i" || s == "you" || s == "he" || s == "she" || s == "it" || s == "we" ||
         s == "they";
}

bool Rule15(int n) {
  if (!(n >= 1 && VF({'3'}))) return false;
  // The last alternative is the question: "Will he go?", "Won't he go?".
  const bool will = In(W(n), kWL2) || (n >= 2 && In(W(n - 1), kWL2) && Adv(n)) ||
                    (n == 2 && In(W(1), kWL2) && IsSubjectPronoun(W(2)));
  // A repeated or lasting act keeps the imperfective (буду звонить); a
  // single act takes the perfective. "never" says nothing of repetition
  // here (никогда не забуду). The clause is searched for such an act only
  // after a "will": most verbs in this form have none before them.
  return will && !RepeatedActAround(n);
}

bool Rule16(int n) {
  if (!(n > 1 && P() != "be" && P() != "have" && VF({'0', '3'}))) return false;
  if (In(W(n), kW2)) return true;
  const GrammarCode& code = FirstCode(n);
  return W(n - 1) == "would" && (code == kCodeAdverb || (code == kCodeNone && W(n) == "not"));
}

bool Rule17(int n) {
  if (!(n >= 1 && VF({'2', '4'}))) return false;
  return W(n) == "being" || (n > 1 && W(n - 1) == "being" && Adv(n));
}

}  // namespace

int MatchAuxiliaryVerbPattern() {
  pending_forms = VerbFormsOf(sentence_model.pending_readings);
  int n = WordCount();
  if (IsWouldHaveGroup()) return 1;
  if (IsShouldHaveGroup()) return 2;
  // Every later pattern asks for a verb form 0 to 4 of P, a short adjective
  // or P "have": a word with none of them (most words) matches none.
  const bool verb_like = VF({'0', '1', '2', '3', '4'}) || P() == "have" ||
                         HasShortAdjectiveReading(sentence_model.pending_readings);
  if (!verb_like) return 0;
  if (Rule3(n)) return 3;
  if (Rule4(n)) return 4;
  if (Rule5(n)) return 5;
  if (Rule6(n)) return 6;
  if (Rule7(n)) return 7;
  if (Rule8(n)) return 8;
  if (Rule9(n)) return 9;
  if (Rule10(n)) return 10;
  if (Rule11Alternatives(n) != 0) return 11;
  if (Rule12(n)) return 12;
  if (Rule13(n)) return 13;
  if (Rule14(n)) return 14;
  if (Rule15(n)) return 15;
  if (Rule16(n)) return 16;
  if (Rule17(n)) return 17;
  return 0;
}

bool FoldAuxiliaryVerbPattern(int reading_counter, int final) {
  int n = WordCount();
  switch (MatchAuxiliaryVerbPattern()) {
    case 1: RenderWouldHave(reading_counter, final); return true;
    case 2: RenderShouldHave(reading_counter, final); return true;
    case 3: RenderModalHaveBeen(reading_counter, final); return true;
    case 4: RenderWouldHaveBeen(reading_counter, final); return true;
    case 5: RenderWouldBe(reading_counter, final); return true;
    case 6: RenderShallGroup(reading_counter, final); return true;
    case 7: RenderWill(reading_counter, final); return true;
    case 8: RenderBeingPassive(reading_counter, final); return true;
    case 9: RenderShallBePassive(reading_counter, final); return true;
    case 10: RenderShallBe(reading_counter, final); return true;
    case 11:
      // A question that opens with "would" and ends in "be": the "would"
      // goes just before "be", in lower case. Only when no other reading
      // of the group holds: a "would" that already stands with its "be"
      // leaves the question's first word where it is.
      if (Rule11Alternatives(n) == (1u << 3)) {
        // The new first word keeps its own case: the output capitalises the
        // first word of a sentence that is written in lower case.
        Words().MutableWord(1).case_pattern = 0;
        RotateWordSlots(1, n - 1);
      }
      RenderWould(reading_counter, final);
      return true;
    case 12: RenderWouldBeVerb(reading_counter, final); return true;
    case 13: RenderBeGroup(reading_counter, final); return true;
    case 14: RenderFirstPersonShall(reading_counter, final); return true;
    case 15: RenderWillFuture(reading_counter, final); return true;
    case 16: RenderWouldAdverb(reading_counter, final); return true;
    case 17: RenderBeingParticiple(reading_counter, final); return true;
    default: return false;
  }
}

}  // namespace vesk
