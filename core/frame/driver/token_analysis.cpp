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

// Puts `text` in front of LookAhead: it is read before what is there.
void ReadAgain(std::string_view text) {
  std::string ahead(text);
  ahead += driver.look_ahead;
  driver.look_ahead.swap(ahead);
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

bool IsSourceLetter(uint8_t c, uint8_t direction) {
  return direction == 0 ? IsLatinLetter(c) : IsRussianLetter(c);
}

uint8_t LowerSourceLetter(uint8_t c, uint8_t direction) {
  if (direction == 0) return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c;
  return RussianToLower(c);
}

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

// Whether `word` is a past participle: a regular -ed form, or a form the
// irregular verbs list as a participle ("seen", "gone", "read").
bool IsPastParticiple(std::string_view word) {
  if (word.size() >= 4 && word.ends_with("ed") && !word.ends_with("eed")) return true;
  int record = FindIrregularVerb(word);
  const IrregularVerb* verb = IrregularVerbAt(record);
  return verb != nullptr && verb->form3 == record;
}

// What a "'d" stands for, from the word after it (passing one adverb such
// as "never"): "had" before a past participle or "better" ("I'd seen",
// "you'd better"), "would" before any other word ("I'd like"). The words
// are read ahead and put back to be read again; CurrentChar is kept.
std::string_view ExpansionOfD() {
  uint8_t current = driver.current_char;
  if (current != ' ') return "had ";
  std::string exact;
  std::string words[2];
  int at = 0;
  for (int guard = 0; guard < 2 * kMaxWordLength + 2 && at < 2; ++guard) {
    uint8_t c = NextChar();
    exact.push_back(static_cast<char>(c));
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      words[at].push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
      continue;
    }
    if (words[at].empty() && c == ' ') continue;
    bool adverb = at == 0 && c == ' ' &&
                  (words[0] == "not" || words[0] == "never" || words[0] == "already" ||
                   words[0] == "just" || words[0] == "always" || words[0] == "ever" ||
                   words[0] == "also" || words[0] == "really");
    if (!adverb) break;
    ++at;
  }
  ReadAgain(exact);
  driver.current_char = current;
  std::string_view word = !words[1].empty() ? words[1] : words[0];
  if (word.empty() || word == "better" || IsPastParticiple(word)) return "had ";
  return "would ";
}

// English contractions: the token keeps the part before the apostrophe and
// the expansion is read next as ordinary text, before the character that
// ended the token ("(I won't.)" reads "i will not.)").
void ExpandContraction(std::string& word) {
  size_t q = word.find('\'');
  if (q == std::string::npos || q == 0) return;
  std::string before = word.substr(0, q);
  std::string_view after = std::string_view(word).substr(q + 1);
  std::string expansion;
  if (after == "ve") {
    expansion = "have ";
  } else if (after == "d") {
    expansion = ExpansionOfD();
  } else if (after == "m") {
    expansion = "am ";
  } else if (after == "ll") {
    expansion = (before == "i" || before == "we") ? "shall " : "will ";
  } else if (after == "s" && before == "it") {
    expansion = "is ";
  } else if (after == "re") {
    expansion = "are ";
  } else if (after == "t") {
    expansion = "not ";
    if (!before.empty() && before.back() == 'n') before.pop_back();
    if (before == "wo") {
      before = "will";
    } else if (before == "ca") {
      before = "can";
    } else if (before == "sha") {
      before = "shall";
    }
  } else {
    return;
  }
  if (before.empty()) return;
  word = before;
  if (driver.current_char != ' ') {
    // The character that ended the token follows the expansion as it
    // followed the token, with no blank that the input did not have.
    expansion.back() = static_cast<char>(driver.current_char);
    driver.current_char = ' ';
  }
  ReadAgain(expansion);
}

// "has also been tested", "have already been": the adverbs between a form
// of "have" and "been" are read after "been", so that "has been" is read as
// the one group it is and the participle follows it as after "has been
// also". The words are read ahead; when they are not such a group they are
// put back as they were. CurrentChar is kept.
void MoveAdverbsAfterBeen(std::string_view word) {
  if ((word != "has" && word != "have" && word != "had") || driver.current_char != ' ') return;
  const uint8_t current = driver.current_char;
  std::string exact;
  std::string adverbs;  // as written, each followed by its blank
  std::string next;     // the word being read, in small letters
  std::string written;  // the same as written
  bool moved = false;
  for (int guard = 0; guard < 3 * (kMaxWordLength + 1); ++guard) {
    uint8_t c = NextChar();
    exact.push_back(static_cast<char>(c));
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      next.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
      written.push_back(static_cast<char>(c));
      continue;
    }
    if (c != ' ' || next.empty()) break;
    if (next == "been") {
      moved = !adverbs.empty();
      break;
    }
    bool adverb = next == "also" || next == "already" || next == "recently" || next == "previously" ||
                  next == "since" || next == "now" || next == "never" || next == "just" ||
                  next == "always" || next == "ever" || next == "long" || next == "still" ||
                  next == "often" || next == "widely" || next == "successfully";
    if (!adverb || adverbs.size() > 2 * kMaxWordLength) break;
    adverbs += written;
    adverbs.push_back(' ');
    next.clear();
    written.clear();
  }
  if (moved) {
    ReadAgain(written + " " + adverbs);
  } else {
    ReadAgain(exact);
  }
  driver.current_char = current;
}

// Two Russian forms read as others: "пожалуйста" drops the comma after it,
// "шел" and its forms become "ходил".
void NormaliseRussianForms(std::string& word) {
  if (word == "пожалуйста"_cp1251 && driver.current_char == ',') {
    driver.current_char = ' ';
    return;
  }
  static constexpr std::string_view kWalked = "ходил"_cp1251;
  if (word == "шел"_cp1251 || word == "шёл"_cp1251) {
    word = std::string(kWalked);
  } else if (word == "шла"_cp1251) {
    word = std::string(kWalked) + "а"_cp1251;
  } else if (word == "шло"_cp1251) {
    word = std::string(kWalked) + "о"_cp1251;
  } else if (word == "шли"_cp1251) {
    word = std::string(kWalked) + "и"_cp1251;
  }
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

// A possessive ("john's", "boys'") is looked up without the apostrophe;
// every reading, found or not, is marked "s".
void TryPossessive(uint8_t direction) {
  std::string word(WordText().view());
  size_t n = word.size();
  std::string base;
  if (n >= 3 && word[n - 2] == '\'' && word[n - 1] == 's') {
    base = word.substr(0, n - 2);
  } else if (n >= 3 && word[n - 1] == '\'' && word[n - 2] == 's') {
    base = word.substr(0, n - 1);
  } else {
    return;
  }
  AnalyzeText(direction, base, 1);
  WordText() = WordTextType(word);
  if (PendingReadingsFound()) sentence_model.pending_readings->source = SourceText(word);
  SetExtraCodes("s");
}

// A Russian word found nowhere is tried as it may have been meant: its
// first "ё" written "е", then Latin "p" and "c" typed among Cyrillic
// letters read as the Cyrillic "р" and "с". Each try is one more analysis
// of the one word; the first that finds it ends the tries.
void TryOtherSpellings(uint8_t direction) {
  std::string word(WordText().view());
  size_t yo = word.find(u'ё'_cp1251);
  if (yo != std::string::npos) {
    word[yo] = u'е'_cp1251;
    AnalyzeText(direction, word, 1);
    if (PendingReadingsFound()) return;
  }
  // Only a word with a Cyrillic letter may hold a Latin look-alike: an
  // address, a path or a Latin word keeps its letters.
  bool cyrillic = false;
  for (char ch : word) cyrillic = cyrillic || IsRussianLetter(static_cast<uint8_t>(ch));
  if (!cyrillic) return;
  const std::pair<char, char> kLookAlikes[] = {{'p', u'р'_cp1251}, {'c', u'с'_cp1251}};
  for (auto [latin, cyrillic] : kLookAlikes) {
    if (word.find(latin) == std::string::npos) continue;
    for (char& ch : word) {
      if (ch == latin) ch = cyrillic;
    }
    AnalyzeText(direction, word, 1);
    if (PendingReadingsFound()) return;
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
    AnalyzeText(direction, part, 1);
    while (!PendingReadingsFound() && current_dictionary < dictionary_set.count) {
      ++current_dictionary;
      AnalyzeText(direction, part, 1);
    }
    current_dictionary = 1;
    known = PendingReadingsFound();
  }
  return known;
}

// A word found nowhere is tried in parts: joined across "-" or "/", with
// the separator in the later dictionaries, then part by part, each leading
// part entered on its own. An English compound with a part that no
// dictionary knows stays whole and untranslated: a half-translated
// compound ("another-файл") reads worse than the English one.
uint8_t TryInParts(uint8_t direction) {
  uint8_t part_separator = ' ';
  for (int guard = 0; guard < kMaxWordLength; ++guard) {
    std::string word(WordText().view());
    size_t at = word.find_first_of("-/");
    if (at == std::string::npos) {
      if (direction == 0) TryPossessive(direction);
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
      if (direction == 0) {
        Reading* kept = sentence_model.pending_readings;
        std::string w(WordText().view());
        size_t n = w.size();
        bool possessive = n >= 3 && ((w[n - 2] == '\'' && w[n - 1] == 's') ||
                                     (w[n - 1] == '\'' && w[n - 2] == 's'));
        if (possessive) {
          sentence_model.pending_readings = nullptr;
          TryPossessive(direction);
          if (!PendingReadingsFound()) {
            FreeReadingList(sentence_model.pending_readings);
            sentence_model.pending_readings = kept;
          } else {
            FreeReadingList(kept);
          }
        }
      }
      break;
    }
    if (direction == 0 && !EveryPartKnown(direction, word)) {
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

void AppendTokenChar() {
  uint8_t direction = sentence_model.direction;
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
    if (direction == 0) {
      driver.capital_run = c >= 'A' && c <= 'Z';
    } else if (IsRussianUpper(c)) {
      c = RussianToLower(c);
    } else {
      driver.capital_run = false;
    }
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
  if (direction == 0 && c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c + 32);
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
    if (direction == 0) ExpandContraction(word);
    if (direction == 0) MoveAdverbsAfterBeen(word);
    if (direction == 1) NormaliseRussianForms(word);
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
    std::string text = ApplyCasePattern(direction == 0, pending.Case(n), word, "");
    if (direction == 0) KeepWrittenCase(text, pending.Written(n).view());
    r.source = SourceText(text);
    r.variant(1).translation = TranslationText(text);
    KeepFullText(&r, text);
    ready = true;
  } else if (word == "'" && direction == 0) {
    Reading& r = NewReadyReading();
    r.variant(1).translation = "'";
    r.variant(1).code = GrammarCode(kCodeAdverb);
    ready = true;
  } else if (word == "-") {
    Reading& r = NewReadyReading();
    r.variant(1).translation = "-";
    r.variant(1).code = GrammarCode(kCodeComma);
    if (direction == 1) r.source = "-";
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
    if (direction == 1 && !PendingReadingsFound()) TryOtherSpellings(direction);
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
