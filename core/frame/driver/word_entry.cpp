#include "core/frame/driver/word_entry.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/new_word_file.h"
#include "core/frame/driver/number_words.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/driver/token_analysis.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/plug_ins.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

int16_t Span() {
  const Reading* r = sentence_model.pending_readings;
  return r == nullptr ? 0 : r->span;
}

// The later dictionaries: searched while nothing was found, while only
// phrase senses were, or while the match is a single word. A match of two
// or more words ends the search. Returns whether it searched.
bool SearchLaterDictionaries(int final, uint8_t direction, const DirectionRules& rules) {
  const auto only_phrase_senses = rules.only_phrase_senses_found;
  bool searched = false;
  for (int guard = 0; guard < kMaxDictionaries; ++guard) {
    bool go_on = !PendingReadingsFound() ||
                 (only_phrase_senses != nullptr && only_phrase_senses()) || Span() == 1;
    if (current_dictionary >= dictionary_set.count || !go_on) break;
    ++current_dictionary;
    searched = true;
    AnalyzePendingWords(direction, final == 0 ? 1 : pending.count);
  }
  return searched;
}

// A word found in no dictionary: its own text, cased as it was written, is
// its reading; the direction may add readings guessed from its ending.
// Returns the reading counter.
int EnterUnfoundWord(int c, uint8_t separator, const DirectionRules& rules) {
  Reading& first = *sentence_model.pending_readings;
  first.AllocateVariants(1);
  first.variant(1).code.Clear();
  first.variant(1).mark.Clear();
  EndingGuesses guesses{};
  bool several = rules.guess_readings != nullptr && rules.guess_readings(guesses);
  const bool latin = rules.source->latin;
  std::string text = ApplyCasePattern(latin, static_cast<CasePattern>(c), pending.unfound_word_text.view(), "");
  // A Latin word keeps its mixed case (iPhone).
  if (latin) KeepWrittenCase(text, pending.Written(1).view());
  if (separator != ' ') text.insert(text.begin(), static_cast<char>(separator));
  first.source = SourceText(text);
  first.variant(1).translation = TranslationText(text);
  KeepFullText(&first, text);
  // A reading written by its source text keeps no forms of the word.
  if (rules.writes_source_text) {
    first.variant(1).form_count = 0;
    first.variant(1).ending.Clear();
  }
  int counter = 1;
  if (several) {
    counter = 2;
    Reading* r = first.next;
    for (int i = 2; i <= 4 && r != nullptr && !guesses[i - 1].code.empty(); ++i, r = r->next) {
      r->variant(1).translation = TranslationText(text);
      r->source = SourceText(text);
      KeepFullText(r, text);
      ++counter;
    }
  }
  first.variants_used = 1;
  AddNewWord(new_word_file, Text255("\x04" + text));
  return counter;
}

// A word that cannot be kept: its readings are freed, its markup goes to
// the word before it so that nothing of the document is lost.
void DropEntry(int final) {
  int span = Span() < 1 ? 1 : Span();
  FreeReadingList(sentence_model.pending_readings);
  if (final != 1) return;
  int n = WordCount();
  for (int k = 1; k <= span && k <= kMaxPendingWords; ++k) {
    MarkupItem*& list = n >= 1 ? Words().MutableWord(n).item_list(WordSlot::kItemLists) : pending.lead_items;
    AppendItem(list, pending.Items(k));
    pending.Items(k) = nullptr;
  }
}

}  // namespace

void FillWordSlot(int k, int reading_counter, int final) {
  WordSlot& slot = Words().MutableWord(k);
  slot.first = sentence_model.pending_readings;
  sentence_model.pending_readings = nullptr;
  slot.reading_count = static_cast<int16_t>(reading_counter - 1);
  slot.case_pattern = pending.Case(1);
  slot.item_lists.fill(nullptr);
  slot.source_word = Words().NextSourceWord();
  // Capitals with small letters after them (FILEs) are more than the case
  // pattern says: a rule that carries the word has its letters from here.
  if (CapitalsOf(slot.case_pattern) == 2) {
    const std::string_view written = pending.Written(1).view();
    if (std::any_of(written.begin(), written.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
      Words().KeepWritten(slot.source_word, written);
    }
  }
  if (final != 1) return;
  int s = slot.first != nullptr ? slot.first->span : 0;
  if (s < 1) s = 1;
  if (s > kMaxPendingWords) s = kMaxPendingWords;
  for (int i = 1; i <= s; ++i) {
    slot.item_list(i) = pending.Items(i);
    pending.Items(i) = nullptr;
  }
}

void AppendWordSlot(int reading_counter, int final) {
  WordTable& words = Words();
  words.set_word_count(words.word_count() + 1);
  FillWordSlot(words.word_count(), reading_counter, final);
}

void AppendWord(int reading_counter, int final) { AppendWordSlot(reading_counter, final); }

void EnterWord(int final, uint8_t separator, uint8_t direction) {
  const DirectionRules& rules = RulesOf(direction);
  if (sentence_model.pending_readings == nullptr) sentence_model.pending_readings = new Reading();
  bool ready = sentence_model.pending_readings == pending.ready_reading;
  bool found = PendingReadingsFound();
  if (!found) pending.unfound_word_text = WordText();
  bool searched = !ready && SearchLaterDictionaries(final, direction, rules);
  found = PendingReadingsFound();

  int c = pending.Case(1);
  if (final == 0 && c >= 9 && c <= 11) {
    c = separator == ' ' ? c - 6 : 0;
  } else if (final == 1 && c >= 9 && c <= 11 && separator == '-') {
    c -= 3;
  }

  int counter = 1;
  if (!found) {
    counter = EnterUnfoundWord(c, separator, rules);
  } else {
    if (rules.found_capitalised_word != nullptr && WordCount() > 0 && pending.Case(1) % 3 == 1) {
      rules.found_capitalised_word();
    }
    int span = Span();
    if (span > 1 && span <= kMaxPendingWords && pending.Case(span) >= 6 && pending.Case(span) <= 8) c += 6;
    EntryCase entry;
    entry.span = final == 1 ? span : 0;
    entry.separator = separator;
    entry.case_pattern = c;
    for (Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
      if (rules.case_reading != nullptr) rules.case_reading(*r, entry);
      ++counter;
    }
  }
  driver.entry_span = Span() < 1 ? 1 : Span();

  if (WordCount() >= kClauseWords) {
    DropEntry(final);
  } else {
    const auto fold = rules.fold_entered_word;
    if (fold == nullptr || !fold(counter, final)) AppendWord(counter, final);
    if (WordCount() == kClauseWords) FlushClause();
  }
  if (searched) current_dictionary = 1;
}

}  // namespace vesk
