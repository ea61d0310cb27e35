#include "core/frame/driver/word_entry.h"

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
// its reading; English words get readings guessed from their ending.
// Returns the reading counter.
int EnterUnfoundWord(int c, uint8_t separator, uint8_t direction) {
  Reading& first = *sentence_model.pending_readings;
  first.AllocateVariants(1);
  first.variant(1).code.Clear();
  first.variant(1).mark.Clear();
  EndingGuesses guesses{};
  bool several = direction == 0 && GuessReadings(guesses);
  std::string text = ApplyCasePattern(direction == 0, static_cast<CasePattern>(c),
                                      pending.unfound_word_text.view(), "");
  if (direction == 0) KeepWrittenCase(text, pending.Written(1).view());
  if (separator != ' ') text.insert(text.begin(), static_cast<char>(separator));
  first.source = SourceText(text);
  first.variant(1).translation = TranslationText(text);
  KeepFullText(&first, text);
  if (direction == 1) {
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

// Month names written with a capital inside a sentence ("in March").
void FixMonthName() {
  Reading& first = *sentence_model.pending_readings;
  std::string_view source = first.source.view();
  bool march = source == "march";
  bool may = source == "may";
  if (!march && !may) return;
  FreePendingReadings();
  if (first.variants_allocated() < 1) first.AllocateVariants(1);
  if (first.variants_used < 1) first.variants_used = 1;
  Variant& v = first.variant(1);
  std::string_view month = march ? "март"_cp1251 : "ма"_cp1251;
  if (v.translation != month) v.translation = TranslationText(month);
  v.code = GrammarCode(kCodeNoun);
  v.mark = "1";
  // май declines like музей (а5); the class the starter content keeps for
  // "в" (вы) would give "маас".
  v.ending_class = march ? "05" : "а5"_cp1251;
}

// A name of several English words is written with a capital on each of
// them but the small linking words (United States of America, Rio de
// Janeiro).
void CapitaliseNameWords(std::string& text) {
  size_t at = 0;
  while ((at = text.find(' ', at)) != std::string::npos) {
    ++at;
    size_t end = text.find(' ', at);
    std::string_view word = std::string_view(text).substr(at, end == std::string::npos ? end : end - at);
    if (word.empty() || OneOf(word, {"of", "the", "and", "de", "da", "del", "des", "du", "es", "la", "le"})) {
      continue;
    }
    text[at] = static_cast<char>(UpperLatin(static_cast<uint8_t>(text[at])));
  }
}

// A name of several words that English writes with "the": one that ends in
// a word naming a kind of state, body of water or building (the United
// States, the Black Sea, the White House).
bool TakesThe(std::string_view text) {
  size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos) return false;
  std::string last(text.substr(blank + 1));
  for (char& ch : last) ch = static_cast<char>(LowerLatin(static_cast<uint8_t>(ch)));
  return OneOf(last, {"states", "kingdom", "republic", "emirates", "union", "federation", "nations",
                      "ocean", "sea", "gulf", "channel", "east", "house", "islands", "america"}) &&
         !(last == "america" && text.find(" of ") == std::string_view::npos);
}

// Direction 1: the casing of an English reading of a Russian word.
void CaseEnglishReading(const DirectionRules& rules, Reading& r, int& c, uint8_t separator) {
  std::string_view source = r.source.view();
  if (c % 3 == 1 && WordCount() > 0 &&
      (source == "you" || source == "your" || (source.size() > 4 && source.substr(0, 4) == "you "))) {
    c -= 1;
  }
  if (r.class_mark == std::string_view("l") || source == "i" || r.name_mark == std::string_view("n") ||
      OneOf(source, {"january", "february", "march", "april", "may", "june", "july", "august",
                     "september", "october", "november", "december", "monday", "tuesday",
                     "wednesday", "thursday", "friday", "saturday", "sunday"})) {
    if (c % 3 == 0) c += 1;
  }
  if (r.name_mark == std::string_view(" ")) r.name_mark = "m";
  std::string text =
      ApplyCasePattern(true, static_cast<CasePattern>(c), FullSource(r), r.class_mark.view());
  if (r.name_mark == std::string_view("n") && c % 3 == 1) {
    CapitaliseNameWords(text);
    if (TakesThe(text)) text.insert(0, WordCount() == 0 ? "The " : "the ");
  }
  if (separator != ' ') {
    text.insert(text.begin(), static_cast<char>(separator));
    r.extra_code = "2";
  }
  rules.store_reading_text(r, text);
}

// "have" + "been": when the word before is "have" and the dictionary knows
// "have been", "been" is folded into it. Returns true when it was.
bool FoldBeen() {
  int n = WordCount();
  if (n < 1 || Words().FirstReading(n).source.view() != "have") return false;
  if (sentence_model.pending_readings->source.view() != "been") return false;
  bool known = false;
  for (const Reading* r = Words().Word(n).first; r != nullptr; r = r->next) {
    if (r->source.view() == "have been") known = true;
  }
  // Without a "have been" reading nothing would carry the word: it is
  // entered as it is.
  if (!known) return false;
  bool first_kept = true;
  Reading* r = Words().MutableWord(n).first;
  while (r != nullptr) {
    if (r->source.view() != "have been") {
      DeleteReading(n, r);
      continue;
    }
    if (r->class_mark == std::string_view("&") || r->class_mark == std::string_view("*")) {
      r->class_mark.Clear();
    }
    if (first_kept) {
      first_kept = false;
      for (int k = 1; k <= kMaxPendingWords; ++k) {
        AppendItem(Words().MutableWord(n).item_list(1), pending.Items(k));
        pending.Items(k) = nullptr;
        if (k >= Span()) break;
      }
    }
    r = r->next;
  }
  FreeReadingList(sentence_model.pending_readings);
  return true;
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
    counter = EnterUnfoundWord(c, separator, direction);
  } else {
    if (direction == 0 && WordCount() > 0 && pending.Case(1) % 3 == 1) FixMonthName();
    int span = Span();
    if (span > 1 && span <= kMaxPendingWords && pending.Case(span) >= 6 && pending.Case(span) <= 8) c += 6;
    EntryCase entry;
    entry.direction = direction;
    entry.span = final == 1 ? span : 0;
    entry.separator = separator;
    entry.case_pattern = c;
    for (Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
      if (direction == 0) {
        CaseReadingVariants(*r, entry);
      } else {
        CaseEnglishReading(rules, *r, entry.case_pattern, separator);
      }
      ++counter;
    }
  }
  driver.entry_span = Span() < 1 ? 1 : Span();

  if (WordCount() >= kClauseWords) {
    DropEntry(final);
  } else if (!(direction == 0 && WordCount() > 0 && FoldBeen())) {
    const auto fold = rules.fold_entered_word;
    if (fold == nullptr || !fold(counter, final)) AppendWord(counter, final);
    if (WordCount() == kClauseWords) FlushClause();
  }
  if (searched) current_dictionary = 1;
}

}  // namespace vesk
