#include "core/en_ru/english_to_russian.h"

#include "core/en_ru/analysis/english_word_forms.h"
#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"
#include "core/en_ru/passes.h"

namespace vesk {

const DirectionRules kEnglishToRussian = {
    .direction = 0,
    .analyze_words = AnalyzeEnglishWord,
    .forget_pending_word = ClearWordForms,
    .shift_pending_words = ShiftWordForms,
    .only_phrase_senses_found = HasOnlyMarkedReadings,
    .fold_entered_word = FoldAuxiliaryVerbGroup,
    .store_reading_text = nullptr,
    .sentence_passes = &kEnglishToRussianPasses,
};

}  // namespace vesk
