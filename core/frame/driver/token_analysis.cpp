#include "core/frame/driver/token_analysis.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/driver/number_words.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/driver/word_entry.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/number_text.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsWordEnd(uint8_t c) { return g_format_hooks.word_end_chars.test(c); }
bool IsPhraseEnd(uint8_t c) { return g_format_hooks.phrase_end_chars.test(c); }

// The token as an integer, or "us$" followed by one: a separator after it
// may join a decimal part.
bool TakesDecimalPart(std::string_view token) {
  if (IsInteger(token)) return true;
  return token.size() > 3 && token.substr(0, 3) == "us$" && IsInteger(token.substr(3));
}

// Joins the digits after a decimal or group separator: "3,5" becomes
// "3.5", "12.5%" stays one word. Digits that no longer fit the token are
// read again as the next token, so nothing is lost.
void JoinNumber() {
  uint8_t separator = driver.current_char;
  WordTextType& token = driver.token;
  std::string after;  // the character that stopped the number, and any read past it
  uint8_t c = NextChar();
  bool joined = false;
  if (!IsDigit(c)) {
    after.push_back(static_cast<char>(c));
  } else {
    uint8_t group_separator = separator;
    for (int group = 0; group < kMaxWordLength; ++group) {
      if (token.size() + 2 > token.kCapacity) {
        // The separator of the first group is CurrentChar itself.
        if (group > 0) after.push_back(static_cast<char>(group_separator));
        after.push_back(static_cast<char>(c));
        break;
      }
      token.PushBack('.');
      while (IsDigit(c) && !token.full()) {
        token.PushBack(c);
        c = NextChar();
      }
      joined = true;
      if (IsDigit(c)) {  // the token is full; the digit begins the next one
        after.push_back(static_cast<char>(c));
        break;
      }
      if (c == '%' && !token.full()) {
        token.PushBack('%');
        after.push_back(static_cast<char>(NextChar()));
        break;
      }
      if (c != '.') {
        after.push_back(static_cast<char>(c));
        break;
      }
      uint8_t d = NextChar();
      if (!IsDigit(d)) {
        after.push_back('.');
        after.push_back(static_cast<char>(d));
        break;
      }
      group_separator = '.';
      c = d;
    }
  }
  if (!joined) {
    // The separator was the word end after all.
    driver.current_char = separator;
    ReadAgain(after);
    return;
  }
  driver.case_mark = '0';
  uint8_t stop = static_cast<uint8_t>(after[0]);
  if (IsPhraseEnd(stop) || stop == ' ') {
    driver.current_char = stop;
    ReadAgain(std::string_view(after).substr(1));
  } else {
    driver.current_char = ' ';
    ReadAgain(after);
  }
}

bool IsSourceLetter(uint8_t c, uint8_t direction) { return RulesOf(direction).source->is_letter(c); }

uint8_t LowerSourceLetter(uint8_t c, uint8_t direction) { return RulesOf(direction).source->to_lower(c); }

// Letter-spaced words: "W O R D" is read as the one word "word" in
// capitals; fewer than four spaced letters are read back unchanged.
void JoinLetterSpaced(std::string& word, int n) {
  uint8_t direction = sentence_model.direction;
  std::string joined = word;
  std::string exact;  // every character read, as read
  int blanks = 0;
  bool found_letter = true;
  bool ended_after_letter = false;
  bool capitals = false;
  uint8_t c = ' ';
  uint8_t last_letter = 0;
  for (int guard = 0; c == ' ' && found_letter && guard < kMaxWordLength; ++guard) {
    ++blanks;
    uint8_t l = NextChar();
    exact.push_back(static_cast<char>(l));
    if (IsSourceLetter(l, direction)) {
      joined.push_back(static_cast<char>(LowerSourceLetter(l, direction)));
      if (IsSourceCapital(l, direction)) capitals = true;
      last_letter = l;
      c = NextChar();
      exact.push_back(static_cast<char>(c));
      ended_after_letter = true;
    } else {
      found_letter = false;
      ended_after_letter = false;
      c = l;
    }
  }
  bool letter_begins_word = ended_after_letter && !IsWordEnd(c);
  if (letter_begins_word) joined.pop_back();
  if (blanks < 3 || joined.size() > static_cast<size_t>(kMaxWordLength)) {
    driver.current_char = ' ';
    ReadAgain(exact);
    return;
  }
  word = joined;
  if (capitals && pending.Case(n) % 3 == 1) pending.Case(n) = static_cast<CasePattern>(pending.Case(n) + 1);
  if (ended_after_letter && !letter_begins_word) {
    driver.current_char = c;
  } else if (letter_begins_word) {
    driver.current_char = ' ';
    std::string back;
    back.push_back(static_cast<char>(last_letter));
    back.push_back(static_cast<char>(c));
    ReadAgain(back);
  } else {
    driver.current_char = ' ';
    ReadAgain(std::string(1, static_cast<char>(c)));
  }
}

// Whether every part of `word` between "-" and "/" that holds a letter is
// found in one of the dictionaries. Parts without a letter (numbers, the
// empty part before an option's "--") count as found. Leaves the readings of
// the last part tried pending; the caller analyses the word again.
bool EveryPartKnown(uint8_t direction, std::string_view word) {
  bool known = true;
  for (size_t from = 0; known && from <= word.size();) {
    size_t to = word.find_first_of("-/", from);
    if (to == std::string_view::npos) to = word.size();
    std::string_view part = word.substr(from, to - from);
    from = to + 1;
    bool has_letter = false;
    for (char ch : part) has_letter = has_letter || IsSourceLetter(static_cast<uint8_t>(ch), direction);
    if (!has_letter) continue;
    known = AnalyzeInAnyDictionary(direction, part);
  }
  return known;
}

// A word found nowhere is tried in parts: joined across "-" or "/", with
// the separator in the later dictionaries, then part by part, each leading
// part entered on its own. An English compound with a part that no
// dictionary knows stays whole and untranslated: a half-translated
// compound ("another-файл") reads worse than the English one.
uint8_t TryInParts(uint8_t direction) {
  const DirectionRules& rules = RulesOf(direction);
  uint8_t part_separator = ' ';
  for (int guard = 0; guard < kMaxWordLength; ++guard) {
    std::string word(WordText().view());
    size_t at = word.find_first_of("-/");
    if (at == std::string::npos) {
      if (rules.try_possessive != nullptr) rules.try_possessive();
      break;
    }
    char separator = word[at];
    std::string joined = word.substr(0, at) + word.substr(at + 1);
    AnalyzeText(direction, joined, 1);
    if (PendingReadingsFound() && at + 1 == word.size()) SetExtraCodes("-");
    if (!PendingReadingsFound()) {
      WordText() = WordTextType(word);
      while (!PendingReadingsFound() && current_dictionary < dictionary_set.count) {
        ++current_dictionary;
        AnalyzePendingWords(direction, pending.count);
      }
      current_dictionary = 1;
      if (PendingReadingsFound()) break;
    } else {
      WordText() = WordTextType(joined);
      if (separator == '-' && joined.find_first_of("-/") != std::string::npos) continue;
      if (rules.try_possessive != nullptr) {
        // The joined word read as a possessive, where it is one, wins when
        // that finds it.
        Reading* kept = sentence_model.pending_readings;
        sentence_model.pending_readings = nullptr;
        rules.try_possessive();
        if (!PendingReadingsFound()) {
          FreeReadingList(sentence_model.pending_readings);
          sentence_model.pending_readings = kept;
        } else {
          FreeReadingList(kept);
        }
      }
      break;
    }
    // A word in small letters that the direction reads as a name of its
    // own (a command) stays whole too.
    const bool own_name = part_separator == ' ' && pending.Case(1) % 3 == 0 &&
                          rules.is_name_of_its_own != nullptr && rules.is_name_of_its_own(word);
    if (rules.keeps_unknown_compounds_whole && (!EveryPartKnown(direction, word) || own_name)) {
      AnalyzeText(direction, word, 1);
      break;
    }
    // The part before the separator is entered alone.
    std::string head = word.substr(0, at);
    std::string rest = word.substr(at + 1);
    if (rest.empty() && !head.empty()) {
      // A trailing separator stays on the word ("re-"): no empty part.
      AnalyzeText(direction, head, 1);
      SetExtraCodes(separator == '-' ? "-" : "");
      if (separator != '-') WordText() = WordTextType(word);
      break;
    }
    if (!head.empty()) {
      AnalyzeText(direction, head, 1);
      for (Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
        if (r->ReadVariant(1).code == kCodeAdverb && r->source.size() > 2 &&
            r->source.view().substr(r->source.size() - 2) == "ly") {
          r->source.Truncate(r->source.size() - 2);
        }
      }
      SetExtraCodes("1");
      EnterWord(0, part_separator, direction);
    }
    if (pending.Case(1) == 1) pending.Case(1) = 0;
    AnalyzeText(direction, rest, 1);
    part_separator = static_cast<uint8_t>(separator);
    if (PendingReadingsFound()) break;
  }
  return part_separator;
}

}  // namespace

bool AnalyzeInAnyDictionary(uint8_t direction, std::string_view text) {
  AnalyzeText(direction, text, 1);
  while (!PendingReadingsFound() && current_dictionary < dictionary_set.count) {
    ++current_dictionary;
    AnalyzeText(direction, text, 1);
  }
  current_dictionary = 1;
  return PendingReadingsFound();
}

// Puts `text` in front of LookAhead: it is read before what is there.
void ReadAgain(std::string_view text) {
  std::string ahead(text);
  ahead += driver.look_ahead;
  driver.look_ahead.swap(ahead);
}

// The analysis of `text` alone, as if it were the pending word.
void AnalyzeText(uint8_t direction, std::string_view text, int words) {
  WordText() = WordTextType(text);
  AnalyzePendingWords(direction, words);
}

void SetExtraCodes(std::string_view code) {
  for (Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
    r->extra_code = ShortString<2>(code);
  }
}

void AppendTokenChar() {
  uint8_t direction = sentence_model.direction;
  const Language& source = *RulesOf(direction).source;
  uint8_t c = driver.current_char;
  const uint8_t as_written = c;
  if (!driver.in_token) {
    driver.in_token = true;
    driver.token.Clear();
    driver.written.Clear();
    driver.markup_inside_at = -1;
    driver.case_mark = ' ';
    driver.capital_run = true;
    driver.open_mark = true;
    bool end_waits = !driver.look_ahead.empty() &&
                     static_cast<uint8_t>(driver.look_ahead.back()) == kEndOfTextChar;
    if (!end_waits && g_format_hooks.input_item_hook != nullptr) {
      g_format_hooks.input_item_hook(pending.Items(pending.count + 1));
    }
  }
  if (driver.capital_run && c != '-' && c != '\'' && c != '"' && c != '.') {
    driver.capital_run = source.is_capital(c);
    if (driver.capital_run && !source.lowers_inner_capitals) c = source.to_lower(c);
    if (driver.capital_run && driver.open_mark) {
      size_t position = driver.token.size() + 1;
      bool after_quote = position == 2 && (driver.token[0] == '\'' || driver.token[0] == '"');
      if (position == 1 || after_quote) {
        driver.case_mark = '1';
      } else {
        driver.case_mark = '2';
        driver.open_mark = false;
      }
    }
  }
  if (driver.token.full()) return;
  driver.written.PushBack(as_written);
  if (source.lowers_inner_capitals && source.is_capital(c)) c = source.to_lower(c);
  if (c == '-' && !driver.capital_run) {
    driver.capital_run = true;
    driver.open_mark = false;
  }
  driver.token.PushBack(c);
}

void AnalyseToken() {
  if (driver.in_token) {
    uint8_t direction = sentence_model.direction;
    if ((driver.current_char == '.' || driver.current_char == ',') &&
        TakesDecimalPart(driver.token.view())) {
      JoinNumber();
    }
    driver.in_token = false;
    CheckRange(pending.count < kMaxPendingWords);
    int n = ++pending.count;
    CasePattern& c = pending.Case(n);
    pending.Written(n) = driver.written;
    if (driver.markup_inside_at >= 0) {
      const auto length = static_cast<int16_t>(driver.written.size());
      for (MarkupItem* i = pending.Items(n); i != nullptr; i = i->next) {
        if (i->word_offset >= 0 && i->word_length < 0) i->word_length = length;
      }
    }
    c = driver.case_mark == '1' ? 1 : driver.case_mark == '2' ? 2 : 0;
    std::string word(driver.token.view());
    if (word.size() >= 2) {
      if (word[0] == '\'' || word[0] == '"') {
        word.erase(0, 1);
        c = static_cast<CasePattern>(c + 3);
      }
      if (word.size() >= 2 && (word.back() == '\'' || word.back() == '"')) {
        word.pop_back();
        c = static_cast<CasePattern>(c + 6);
      }
    }
    while (!word.empty() && word.back() == ' ') word.pop_back();
    if (word.size() == 1 && c % 3 == 1 && driver.current_char == ' ') JoinLetterSpaced(word, n);
    if (const auto prepare = RulesOf(direction).prepare_token) prepare(word);
    pending.words(n) = WordTextType(word);
    if (word.size() == 1 && c % 3 == 1) {
      CasePattern before = n > 1 ? pending.Case(n - 1) : Words().Word(WordCount()).case_pattern;
      if (before % 3 == 2) c = static_cast<CasePattern>(c + 1);
    }
    if (const auto forget = RulesOf(direction).forget_pending_word) forget(n);
  }
  if (g_format_hooks.output_item_hook != nullptr) g_format_hooks.output_item_hook();
}

bool ClassifyPendingWord(uint8_t direction) {
  int n = pending.count;
  bool ready = false;
  std::string_view word = pending.words(n).view();
  if (g_format_hooks.word_filter_hook != nullptr && !g_format_hooks.word_filter_hook(pending.Items(n))) {
    Reading& r = NewReadyReading();
    r.variant(1).code = GrammarCode(kCodeAdverb);
    const DirectionRules& rules = RulesOf(direction);
    const bool latin = rules.source->latin;
    std::string text = ApplyCasePattern(latin, pending.Case(n), word, "");
    // A Latin word keeps its mixed case (iPhone).
    if (latin) KeepWrittenCase(text, pending.Written(n).view());
    r.source = SourceText(text);
    r.variant(1).translation = TranslationText(text);
    KeepFullText(&r, text);
    ready = true;
  } else if (word == "'" && RulesOf(direction).source->quotes_with_apostrophes) {
    Reading& r = NewReadyReading();
    r.variant(1).translation = "'";
    r.variant(1).code = GrammarCode(kCodeAdverb);
    ready = true;
  } else if (word == "-") {
    Reading& r = NewReadyReading();
    r.variant(1).translation = "-";
    r.variant(1).code = GrammarCode(kCodeComma);
    if (RulesOf(direction).writes_source_text) r.source = "-";
    ready = true;
  }
  if (ready) pending.ready_reading = sentence_model.pending_readings;
  return ready;
}

void AnalyzePendingWords(uint8_t direction, int words) {
  if (current_dictionary <= 1) FreeReadingList(sentence_model.pending_readings);
  RulesOf(direction).analyze_words(words, pending.words.Forms());
}

void ProcessPendingWord(uint8_t direction) {
  if (sentence_model.pending_readings == nullptr) sentence_model.pending_readings = new Reading();
  uint8_t separator = ' ';
  if (sentence_model.pending_readings->span == 0) {
    pending.unfound_word_text = WordText();
    RenderOrdinal();
    const auto respell = RulesOf(direction).respell_unfound_word;
    if (respell != nullptr && !PendingReadingsFound()) respell();
    if (sentence_model.pending_readings->span == 0) separator = TryInParts(direction);
  }
  if (sentence_model.pending_readings == nullptr) sentence_model.pending_readings = new Reading();
  EnterWord(1, separator, direction);
  int covered = driver.entry_span < 1 ? 1 : driver.entry_span;
  ShiftPendingWords(covered);
  pending.ready_reading = nullptr;
}

bool GuessReadings(EndingGuesses& guesses) {
  guesses = EndingGuesses();
  if (pending.unfound_word_text.size() < 4) return false;
  MatchEnglishEnding(pending.unfound_word_text.view(), guesses);
  Reading* previous = nullptr;
  int used = 0;
  for (const EndingGuess& guess : guesses) {
    if (guess.code.empty()) continue;
    Reading* r;
    if (previous == nullptr) {
      r = sentence_model.pending_readings;
    } else {
      r = new Reading();
      r->AllocateVariants(1);
      r->previous = previous;
      previous->next = r;
    }
    r->variant(1).code = guess.code;
    r->variant(1).mark = guess.mark;
    r->variant(1).ending_class.Clear();
    r->span = -1;
    r->variants_used = 1;
    previous = r;
    ++used;
  }
  return used > 1;
}

}  // namespace vesk
