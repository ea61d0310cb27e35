/*
 * Gathers the English analysis functions, the fold of entered words and the sentence passes into
 * one constant table, through which the frame reaches them. The only logic of its own is the order
 * of two folds; the other function entries are plugged in as they are.
 */
#include "core/en_ru/english_to_russian.h"

#include "core/en_ru/analysis/command_names.h"
#include "core/en_ru/analysis/english_numbers.h"
#include "core/en_ru/analysis/english_tokens.h"
#include "core/en_ru/analysis/english_word_case.h"
#include "core/en_ru/analysis/english_word_forms.h"
#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"
#include "core/en_ru/auxiliary_verbs/have_been.h"
#include "core/en_ru/passes.h"
#include "core/frame/driver/token_analysis.h"

namespace vesk {

namespace {

// "been" after "have" joins it; an auxiliary-verb group folds into the
// main verb's slot.
bool FoldEnteredWord(int reading_counter, int final) {
  // The order matters: once "been" has joined "have", the pending readings are freed, so the group
  // fold must not run for the same word. It gets its turn, with both arguments, only when FoldBeen
  // changed nothing.
  if (WordCount() > 0 && FoldBeen()) return true;
  return FoldAuxiliaryVerbGroup(reading_counter, final);
}

// The data files English to Russian parses, in the order they are loaded.
constexpr LinguisticDataFile kEnglishRussianData[] = {
    LinguisticDataFile::kEndings,        LinguisticDataFile::kIrregularVerbs,
    LinguisticDataFile::kMatrix,         LinguisticDataFile::kColumnClasses,
    LinguisticDataFile::kEnglishGuesses, LinguisticDataFile::kParadigms};

}  // namespace

// A const at namespace scope is local to its source file by default; the extern declaration in the
// included header is what lets others link to this table. Designated initialisers must keep the
// order in which DirectionRules declares its members.
const DirectionRules kEnglishToRussian = {
    .direction = 0,
    .source = &kEnglish,
    .target = &kRussian,
    .data_files = kEnglishRussianData,
    .keeps_unknown_compounds_whole = true,
    .analyze_words = AnalyzeEnglishWord,
    .forget_pending_word = ClearWordForms,
    .shift_pending_words = ShiftWordForms,
    .only_phrase_senses_found = HasOnlyMarkedReadings,
    .fold_entered_word = FoldEnteredWord,
    .prepare_token = PrepareEnglishToken,
    .try_possessive = TryPossessive,
    .is_name_of_its_own = IsCommandName,
    .guess_readings = GuessReadings,
    .found_capitalised_word = FixMonthName,
    .case_reading = CaseReadingVariants,
    .is_number_form = IsEnglishNumberForm,
    .read_number = ReadEnglishNumber,
    .read_abbreviation = ReadEnglishInitial,
    .number_ending = EnglishNumberEnding,
    .sentence_passes = &kEnglishToRussianPasses,
};

}  // namespace vesk
