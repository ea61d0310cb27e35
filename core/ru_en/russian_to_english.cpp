#include "core/ru_en/russian_to_english.h"

#include "core/ru_en/analysis/russian_word_analysis.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/passes.h"

namespace vesk {

const DirectionRules kRussianToEnglish = {
    .direction = 1,
    .analyze_words = AnalyzeRussianWord,
    .forget_pending_word = nullptr,
    .shift_pending_words = nullptr,
    .only_phrase_senses_found = nullptr,
    .fold_entered_word = nullptr,
    .store_reading_text = StoreReadingText,
    .sentence_passes = &kRussianToEnglishPasses,
};

}  // namespace vesk
