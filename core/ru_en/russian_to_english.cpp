/*
 * Ties the Russian analysis, the English casing and output helpers and the sentence passes into
 * one constant table, through which the frame calls them. It has no logic of its own: a function
 * takes part in the direction by being named in its field.
 */
#include "core/ru_en/russian_to_english.h"

#include "core/ru_en/analysis/russian_numbers.h"
#include "core/ru_en/analysis/russian_tokens.h"
#include "core/ru_en/analysis/russian_word_analysis.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/passes.h"
#include "core/ru_en/english_text/english_output.h"
#include "core/ru_en/english_text/english_reading_case.h"

namespace vesk {

namespace {

// The data files Russian to English parses, in the order they are loaded.
constexpr LinguisticDataFile kRussianEnglishData[] = {LinguisticDataFile::kEndings,
                                                      LinguisticDataFile::kIrregularVerbs,
                                                      LinguisticDataFile::kRussianForms};

}  // namespace

// Designated initialisers must keep the order in which DirectionRules declares its members. The
// fields set to nullptr are hooks for which this direction supplies no function. The pass table is
// entered by address, so it need not be initialised before this one.
const DirectionRules kRussianToEnglish = {
    .direction = 1,
    .source = &kRussian,
    .target = &kEnglish,
    .data_files = kRussianEnglishData,
    .writes_source_text = true,
    .analyze_words = AnalyzeRussianWord,
    .forget_pending_word = nullptr,
    .shift_pending_words = nullptr,
    .only_phrase_senses_found = nullptr,
    .fold_entered_word = nullptr,
    .prepare_token = NormaliseRussianForms,
    .respell_unfound_word = TryOtherSpellings,
    .case_reading = CaseEnglishReading,
    .is_number_form = IsRussianNumberForm,
    .read_number = ReadRussianNumber,
    .read_abbreviation = ReadRussianAbbreviation,
    .number_ending = RussianNumberEnding,
    .sentence_passes = &kRussianToEnglishPasses,
    .before_word_written = DropCommaBeforeRelative,
    .is_leading_particle = IsLeadingParticle,
};

}  // namespace vesk
