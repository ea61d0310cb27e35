#include "core/en_ru/passes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "core/en_ru/post_resolution/past_aspect.h"
#include "core/en_ru/post_resolution/post_resolution_rules.h"
#include "core/en_ru/post_resolution/there_is_questions.h"
#include "core/en_ru/post_resolution/verb_complements.h"
#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/en_ru/resolution/carried_modifiers.h"
#include "core/en_ru/resolution/homonym_resolution.h"
#include "core/en_ru/resolution/learned_words.h"
#include "core/en_ru/resolution/name_groups.h"
#include "core/en_ru/resolution/program_names.h"
#include "core/en_ru/shared/clause_rules.h"
#include "core/en_ru/synthesis/calendar_names.h"
#include "core/en_ru/synthesis/clause_commas.h"
#include "core/en_ru/synthesis/conditional_could.h"
#include "core/en_ru/synthesis/destinations.h"
#include "core/en_ru/synthesis/instruments.h"
#include "core/en_ru/synthesis/intransitive_use.h"
#include "core/en_ru/synthesis/necessity.h"
#include "core/en_ru/synthesis/negation_pass.h"
#include "core/en_ru/synthesis/noun_complements.h"
#include "core/en_ru/synthesis/place_prepositions.h"
#include "core/en_ru/synthesis/possession.h"
#include "core/en_ru/synthesis/reported_facts.h"
#include "core/en_ru/synthesis/reported_speech.h"
#include "core/en_ru/synthesis/requests.h"
#include "core/en_ru/synthesis/russian_synthesis.h"
#include "core/en_ru/synthesis/time_phrases.h"
#include "core/en_ru/synthesis/wishes.h"
#include "core/frame/model/name_readings.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"
#include "core/frame/run_time_error.h"

namespace vesk {

namespace {

// What a sentence holds, read on the English sources of every reading of
// every word (small letters, each blank-separated word). A rule below names
// one only when no row before it writes such a word into a sentence that
// had none: the rows write "of", "at", "that", "will", "*", the present of
// "be" and "do", an "s" after a verb, and copies of words the sentence
// holds.
constexpr SentenceFlags kNone = 0;
constexpr SentenceFlags kHave = 1 << 0;          // have, has, had
constexpr SentenceFlags kNeed = 1 << 1;          // need, needs, needed
constexpr SentenceFlags kCould = 1 << 2;         // could
constexpr SentenceFlags kWould = 1 << 3;         // would, wouldn't, 'd
constexpr SentenceFlags kTellOrAsk = 1 << 4;     // tell, tells, told, ask, asks, asked
constexpr SentenceFlags kWith = 1 << 5;          // with
constexpr SentenceFlags kTo = 1 << 6;            // to
constexpr SentenceFlags kCalendarName = 1 << 7;  // a weekday or month name (calendar_names.h)
constexpr SentenceFlags kEveryOrEach = 1 << 8;   // every, each
// his, her, its, their, my, our, your; and "it", which an "s" after a verb
// could make "its"
constexpr SentenceFlags kPossessive = 1 << 9;
constexpr SentenceFlags kReportedFact = 1 << 10;  // known, said, believed, thought

// The flags of one word of a source, in small letters. Called for every
// word of every sentence: the words are told apart by their first letter
// before any is compared.
SentenceFlags FlagsOfWord(std::string_view w) {
  if (w.size() < 2 || w.size() > 9) return kNone;
  auto any = [w](std::initializer_list<std::string_view> words) {
    for (std::string_view x : words) {
      if (x == w) return true;
    }
    return false;
  };
  switch (w[0]) {
    case 'h':
      if (any({"have", "has", "had"})) return kHave;
      return any({"his", "her"}) ? kPossessive : kNone;
    case 'n':
      if (any({"need", "needs", "needed"})) return kNeed;
      return w == "november" ? kCalendarName : kNone;
    case 'c': return w == "could" ? kCould : kNone;
    case 'w':
      if (any({"would", "wouldn't"})) return kWould;
      if (w == "with") return kWith;
      return w == "wednesday" ? kCalendarName : kNone;
    case '\'': return w == "'d" ? kWould : kNone;
    case 't':
      if (w == "to") return kTo;
      if (any({"tell", "tells", "told"})) return kTellOrAsk;
      if (w == "their") return kPossessive;
      if (w == "thought") return kReportedFact;
      return any({"tuesday", "thursday"}) ? kCalendarName : kNone;
    case 'a':
      if (any({"ask", "asks", "asked"})) return kTellOrAsk;
      return any({"april", "august"}) ? kCalendarName : kNone;
    case 'e': return any({"every", "each"}) ? kEveryOrEach : kNone;
    case 'i': return any({"its", "it"}) ? kPossessive : kNone;
    case 'm':
      if (w == "my") return kPossessive;
      return NamesADayOrMonth(w) ? kCalendarName : kNone;
    case 'o':
      if (w == "our") return kPossessive;
      return NamesADayOrMonth(w) ? kCalendarName : kNone;
    case 'y': return w == "your" ? kPossessive : kNone;
    case 'k': return w == "known" ? kReportedFact : kNone;
    case 'b': return w == "believed" ? kReportedFact : kNone;
    case 's':
      if (w == "said") return kReportedFact;
      return NamesADayOrMonth(w) ? kCalendarName : kNone;
    case 'f': case 'j': case 'd':
      return NamesADayOrMonth(w) ? kCalendarName : kNone;
    default: return kNone;
  }
}

// The pipeline, top to bottom. The stage is the folder under core/en_ru
// that holds the pass ("model": core/frame/model); a stage's code includes
// only the stages above it in this list of folders and shared/:
// analysis, auxiliary_verbs, pre_resolution, resolution, post_resolution,
// synthesis.
constexpr SentencePass kRows[] = {
    // Words no dictionary holds, and names.
    {"resolution", "learned words", RespellUnknownLearnedWords},
    {"model", "unknown names", TranscribeUnknownNames},
    {"resolution", "program names", KeepProgramNamesInCommands},
    {"model", "name readings", ChooseNameReadings},
    {"model", "capitalised terms", CarryCapitalisedTerms},
    // Phrase rules on the English words and their neighbours.
    {"pre_resolution", "phrase rules", ApplyPreResolutionRules},
    {"shared", "auxiliary verbs placed", ResolveCommonWords},
    // The compatibility matrix.
    {"resolution", "homonym resolution", ResolveHomonyms},
    // Rules on the words the elimination left.
    {"post_resolution", "past aspect", ChoosePastAspect},
    {"post_resolution", "word rules", ApplyPostResolutionRules},
    {"post_resolution", "verb complements", RenderVerbComplements},
    {"resolution", "name groups", OrderNameGroups},
    {"resolution", "carried modifiers", PlaceCarriedModifiers},
    {"resolution", "noun compounds", ReorderNounCompoundsKeepingCapitals},
    {"post_resolution", "there-is questions", RenderThereIsPhrases},
    // The Russian clause, before the word forms.
    {"model", "noun readings first", PutNounReadingsFirst},
    {"synthesis", "destinations", RenderDestinations, kTo},
    {"synthesis", "place prepositions", RenderPlacesWithNa},
    {"synthesis", "instruments", RenderInstruments, kWith},
    {"synthesis", "noun complements", RenderNounComplements},
    {"synthesis", "requests", RenderRequests, kTellOrAsk},
    {"synthesis", "reported facts", RenderReportedFacts, kReportedFact},
    {"synthesis", "time phrases", RenderTimePhrases},
    {"synthesis", "reported speech", KeepTenseOfReportedSpeech},
    {"synthesis", "intransitive use", RenderIntransitiveUse},
    {"synthesis", "wishes", RenderWishes, kWould},
    {"synthesis", "omitted that", AddOmittedThat},
    {"synthesis", "possession", RenderPossession, kHave},
    {"synthesis", "necessity", RenderNecessity, kNeed},
    {"synthesis", "failure of a person", RenderFailureOfAPerson},
    {"synthesis", "preposition without object", DropPrepositionWithoutObject},
    {"synthesis", "repeated times", RenderRepeatedTimes, kEveryOrEach},
    {"synthesis", "own possessives", ReadOwnPossessives, kPossessive},
    {"shared", "relative words", ResolveRelativeWords},
    // The Russian word forms, then what settles on the written forms.
    {"synthesis", "word forms", SynthesizeRussian},
    {"synthesis", "conditional could", RenderConditionalCould, kCould},
    {"synthesis", "possession past", AgreePossessionPast, kHave},
    {"synthesis", "o forms", AddOFormsBeforeWrittenWords},
    {"synthesis", "year words", AddYearWords},
    {"synthesis", "calendar names", LowerCalendarNames, kCalendarName},
    {"synthesis", "dictionary forms", GiveOtherReadingsTheirDictionaryForm},
    {"synthesis", "negation", RenderNegation},
    {"synthesis", "clause commas", AddClauseCommas},
};

}  // namespace

SentenceFlags EnglishSentenceHolds() {
  SentenceFlags held = 0;
  char lower[SourceText::kCapacity];
  for (int w = 1; w <= WordCount(); ++w) {
    std::string_view last;
    for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
      std::string_view source = r->source.view();
      // The readings of a word mostly share its source.
      if (source == last && r != Words().Word(w).first) continue;
      last = source;
      for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
      std::string_view rest(lower, source.size());
      while (!rest.empty()) {
        size_t blank = rest.find(' ');
        held |= FlagsOfWord(rest.substr(0, blank));
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
      }
    }
  }
  return held;
}

const SentencePasses kEnglishToRussianPasses = {kRows, EnglishSentenceHolds};

void RunEnglishPasses(std::string_view first, std::string_view last) {
  auto named = [](std::string_view name) {
    return std::find_if(std::begin(kRows), std::end(kRows),
                        [name](const SentencePass& row) { return row.name == name; });
  };
  const SentencePass* from = named(first);
  const SentencePass* to = named(last);
  CheckRange(from != std::end(kRows) && to != std::end(kRows) && from <= to);
  RunSentencePasses({std::span<const SentencePass>(from, to + 1), EnglishSentenceHolds});
}

}  // namespace vesk
