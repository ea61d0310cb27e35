#include "core/en_ru/post_resolution/past_aspect.h"

#include <string_view>

#include "core/en_ru/post_resolution/post_resolution_rules.h"
#include "core/en_ru/shared/clause_words.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

bool Negation(std::string_view source) {
  return OneOf(source, {"not", "never", "no longer", "hardly"});
}

// A negative pronoun anywhere in the clause (he saw nobody: никого не видел).
bool NegativePronoun(std::string_view source) {
  return OneOf(source, {"nobody", "nothing", "no one", "none", "nowhere", "noone"});
}

bool VerbCode(std::string_view code) {
  return code == kCodePlainVerb || code == kCodeReflexiveVerb;
}

// The aspect marks of word w's verb readings (plain or reflexive; the
// participle readings of a past form stay beside them) when all of them
// are in the past ("2" or "4"); 0 when one is not. Bit 1: an imperfective
// past, bit 2: a perfective past.
int PastAspects(int w) {
  int marks = 0;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (!VerbCode(v.code.view())) continue;
    if (v.mark.view() == "2") {
      marks |= 1;
    } else if (v.mark.view() == "4") {
      marks |= 2;
    } else {
      return 0;
    }
  }
  return marks;
}

// Whether the clause of word w holds what makes its past imperfective: an
// adverb of a repeated act, a length of time after "for" or "all" (all
// day), a negation before the verb, or an object pronoun and an -ing form
// after it.
bool ImperfectiveClause(int w) {
  int first = w;
  while (first > 1 && !IsClauseBreakWord(WordSource(first - 1))) --first;
  int last = w;
  while (last < WordCount() && !IsClauseBreakWord(WordSource(last + 1))) ++last;
  for (int k = first; k <= last; ++k) {
    std::string_view source = WordSource(k);
    if (IsHabitualWord(source)) return true;
    if ((k < w && Negation(source)) || NegativePronoun(source)) return true;
    // A perception of an act in progress (I saw him coming: видел).
    if (k == w + 2 && source.size() > 4 && source.ends_with("ing") &&
        OneOf(WordSource(w + 1), {"me", "him", "her", "it", "us", "them", "you"})) {
      return true;
    }
    if (OneOf(source, {"for", "all"})) {
      for (int j = k + 1; j <= last && j <= k + 3; ++j) {
        if (IsLengthOfTimeWord(WordSource(j))) return true;
      }
    }
  }
  return false;
}

// The perfective of a trip made once, by the stem and class of the verb
// of motion the dictionary gives: летать and лететь, полететь.
struct MotionPerfective {
  std::string_view stem;
  std::string_view code;
  std::string_view perfective_stem;
  std::string_view perfective_code;
};

constexpr MotionPerfective kMotionPerfectives[] = {
    {"ле"_cp1251, "з9"_cp1251, "поле"_cp1251, "з9"_cp1251},
    {"лета"_cp1251, "а1"_cp1251, "поле"_cp1251, "з9"_cp1251},
    {"бе"_cp1251, "з4"_cp1251, "побе"_cp1251, "з4"_cp1251},
    {"бега"_cp1251, "а1"_cp1251, "побе"_cp1251, "з4"_cp1251},
    {"плава"_cp1251, "а1"_cp1251, "поплы"_cp1251, "б2"_cp1251},
    {"но"_cp1251, "ж2"_cp1251, "понес"_cp1251, "д5"_cp1251},
    {"во"_cp1251, "а5"_cp1251, "пое"_cp1251, "в3"_cp1251},
    {"е"_cp1251, "в3"_cp1251, "пое"_cp1251, "в3"_cp1251},
    {"гул"_cp1251, "а7"_cp1251, "по"_cp1251, "и8"_cp1251},
};

// Whether the clause of word w names where its motion goes, after it.
bool NamesDestination(int w) {
  for (int k = w + 1; k <= WordCount() && !IsClauseBreakWord(WordSource(k)); ++k) {
    if (OneOf(WordSource(k), {"to", "into", "towards", "toward", "onto", "home", "away", "off",
                              "out", "back", "there", "here"})) {
      return true;
    }
  }
  return false;
}

// The past of a verb of motion on a trip made once, which Russian says
// with the prefixed perfective of the verb of one direction (flew to the
// south: полетели); without a destination, or repeated, it stays as the
// dictionary gives it (ran in the garden: бегал).
void TripMadeOnce(int w) {
  if (!OneOf(WordSource(w), {"flew", "ran", "swam", "carried", "drove", "rode", "walked"}) ||
      !NamesDestination(w) || ImperfectiveClause(w)) {
    return;
  }
  for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    Variant& v = r->variant(1);
    if (!VerbCode(v.code.view()) || v.mark.view() != "2") continue;
    for (const MotionPerfective& m : kMotionPerfectives) {
      if (v.translation.view() != m.stem || v.ending_class.view() != m.code) continue;
      v.translation = m.perfective_stem;
      v.ending_class = ShortString<2>(m.perfective_code);
      v.second_code = ShortString<2>(m.perfective_code);
      v.mark = Mark("4");
      break;
    }
  }
}

}  // namespace

void ChoosePastAspect() {
  for (int w = 1; w <= WordCount(); ++w) {
    if (PastAspects(w) == 1) TripMadeOnce(w);
    if (PastAspects(w) != 3) continue;
    std::string_view drop = ImperfectiveClause(w) ? "4" : "2";
    // The word stays the verb it was read as: when the reading that led was
    // a verb of the dropped aspect, the first verb reading of the same code
    // that is left leads (not a participle made of the dropped one).
    const GrammarCode first_code = Words().FirstReading(w).ReadVariant(1).code;
    const bool verb_first = VerbCode(first_code.view());
    // A word read as a verb whose perfective is kept loses its participle
    // readings too: they are made of the perfective, and without the
    // imperfective before them a later pass would take them for the verb
    // ("Один из нас пришёл", not "приденных").
    // A past form after its noun that reads as a shortened relative clause
    // keeps them ("the program written by the team": написанная).
    // So does one that opens a noun group ("Cured patients can relapse").
    const bool drop_participles =
        verb_first && drop == "2" && !ParticipleFollowsItsNoun(w) && !ParticipleOpensNounGroup(w);
    Reading* r = Words().MutableWord(w).first;
    while (r != nullptr) {
      const Variant& v = r->ReadVariant(1);
      if ((VerbCode(v.code.view()) && v.mark.view() == drop) ||
          (drop_participles && (v.code.view() == kCodeParticiple || v.code.view() == kCodeShortAdjective))) {
        DeleteReading(w, r);
      } else {
        r = r->next;
      }
    }
    if (!verb_first || Words().FirstReading(w).ReadVariant(1).code == first_code) continue;
    for (Reading* k = Words().MutableWord(w).first; k != nullptr; k = k->next) {
      if (k->ReadVariant(1).code == first_code) {
        MoveReadingToFront(w, k);
        break;
      }
    }
  }
}

}  // namespace vesk
