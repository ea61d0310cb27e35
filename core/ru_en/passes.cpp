/*
 * Fixes the order in which the direction's sentence passes run, as a table of rows that each give
 * a stage, a label and a function. The passes work on the shared word table, so a row sees the
 * texts, codes and readings left by the rows above it, and moving a row can change what later ones
 * find. The compound numerals, for example, have to be joined before the noun agreement, which
 * then meets the group as one numeral.
 */
#include "core/ru_en/passes.h"

#include "core/frame/model/name_readings.h"
#include "core/frame/model/word_table.h"
#include "core/ru_en/sentence_pass/compound_numerals.h"
#include "core/ru_en/sentence_pass/english_copula.h"
#include "core/ru_en/sentence_pass/english_noun_articles.h"
#include "core/ru_en/sentence_pass/english_questions.h"
#include "core/ru_en/sentence_pass/english_verb_groups.h"
#include "core/ru_en/sentence_pass/modal_predicatives.h"
#include "core/ru_en/sentence_pass/russian_conjunctions.h"
#include "core/ru_en/sentence_pass/russian_imperatives.h"
#include "core/ru_en/sentence_pass/russian_negation.h"
#include "core/ru_en/sentence_pass/russian_sentence_pass.h"
#include "core/ru_en/sentence_pass/russian_word_rules.h"
#include "core/ru_en/sentence_pass/subject_order.h"
#include "core/ru_en/sentence_pass/thing_pronouns.h"

namespace vesk {

namespace {

// The pipeline, top to bottom. The stage is the folder under core/ru_en
// that holds the pass ("model": core/frame/model); sentence_pass includes
// analysis and english_text/, never the reverse.
constexpr SentencePass kRows[] = {
    // Names no dictionary holds.
    {"model", "unknown names", RomaniseUnknownNames},
    {"model", "name readings", ChooseNameReadings},
    // The readings and English text of single words.
    {"sentence_pass", "short form subjects", PluralSubjectsOfShortForms},
    {"sentence_pass", "modal predicatives", RenderModalPredicatives},
    {"sentence_pass", "conjunctions", RenderRussianConjunctions},
    {"sentence_pass", "word rules", ApplyRussianWordRules},
    {"sentence_pass", "imperatives", ReadSentenceImperatives},
    {"sentence_pass", "thing pronouns", RenderThingPronouns},
    {"sentence_pass", "subject pronoun", InsertSubjectPronoun},
    {"sentence_pass", "compound numerals", JoinCompoundNumerals},
    {"sentence_pass", "subject order", PutSubjectsFirst},
    {"sentence_pass", "equality", RenderEqualityPredicates},
    // Noun groups, verb groups, negation and order.
    {"sentence_pass", "noun agreement", AgreeNouns},
    {"sentence_pass", "noun phrases", RenderNounPhrases},
    {"sentence_pass", "modals", RenderEnglishModals},
    {"sentence_pass", "negation", RenderRussianNegation},
    {"sentence_pass", "passive", RenderEnglishPassive},
    {"sentence_pass", "subject pronoun before not", InsertSubjectPronounBeforeNot},
    {"sentence_pass", "reflexive pronouns", RenderReflexivePronouns},
    {"sentence_pass", "dative subjects", RenderDativeExperiencers},
    {"sentence_pass", "copula", InsertPronounCopula},
    {"sentence_pass", "articles", InsertNounArticles},
    {"sentence_pass", "question order", RenderEnglishQuestion},
    {"sentence_pass", "double negation", DropDoubleNegation},
};

}  // namespace

// A const object at namespace scope is private to its source file unless declared extern first;
// the declaration in passes.h is what lets the direction table refer to this one.
const SentencePasses kRussianToEnglishPasses = {kRows, nullptr};

// The length check is made here, before the table is started, so with an empty or one-word
// sentence no pass runs at all, not even those that treat single words.
void RunRussianPasses() {
  if (WordCount() < 2) return;
  RunSentencePasses(kRussianToEnglishPasses);
}

}  // namespace vesk
