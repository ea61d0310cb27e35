#include "core/frame/driver/sentence_driver.h"

#include "core/frame/driver/number_words.h"
#include "core/frame/driver/sentence_output.h"
#include "core/frame/driver/source_language.h"
#include "core/frame/driver/token_analysis.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/plug_ins.h"
#include "core/frame/translation_job.h"

namespace vesk {

DriverState driver;

namespace {

FormatHooks& Hooks() { return g_format_hooks; }

bool IsWordEnd(uint8_t c) { return Hooks().word_end_chars.test(c); }
bool IsPhraseEnd(uint8_t c) { return Hooks().phrase_end_chars.test(c); }
bool IsSentenceEnd(uint8_t c) { return Hooks().sentence_end_chars.test(c); }

bool IsSpacingChar(uint8_t c) { return Hooks().spacing_chars.test(c); }

// The dot-break set: characters after a "." that make it a word end.
bool IsDotBreak(uint8_t c) {
  switch (c) {
    case 9: case 10: case 13: case 26: case ' ': case '\'': case '(': case ')':
    case '.': case '<': case '>': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}

// The list that markup read now belongs to: before the sentence's first
// word, the open token, the last word of the sentence, or the last pending
// word.
MarkupItem*& ItemPlace() {
  if (pending.count == 0 && !driver.in_token && WordCount() == 0) return pending.lead_items;
  if (driver.in_token) return pending.Items(pending.count + 1);
  if (pending.count == 0) return Words().MutableWord(WordCount()).item_list(1);
  return pending.Items(pending.count);
}

// Where markup read between words goes (SkipBlanks).
MarkupItem*& BetweenWordsPlace() {
  if (pending.count == 0 && WordCount() == 0) return pending.lead_items;
  if (pending.count == 0) return Words().MutableWord(WordCount()).item_list(1);
  return pending.Items(pending.count);
}

// Appends a run of items to one list, walking the list once for the whole
// run rather than once for each item, so that a long run of markup costs
// time in proportion to its length. Valid while nothing else changes the
// list: for one loop of reading.
class ItemRun {
 public:
  explicit ItemRun(MarkupItem*& head) : head_(head) {}

  void Append(MarkupItem* item) {
    if (item == nullptr) return;
    if (tail_ == nullptr) {
      AppendItem(head_, item);
    } else {
      tail_->next = item;
    }
    tail_ = item;
    while (tail_->next != nullptr) tail_ = tail_->next;
  }

 private:
  MarkupItem*& head_;
  MarkupItem* tail_ = nullptr;
};

// The character after a ".": every item read on the way waits in DotItems.
uint8_t ReadCharAfterDot() {
  uint8_t c = Hooks().token_source_hook();
  ItemRun run(pending.dot_items);
  for (int guard = 0; c == kItemPendingChar && guard < 1 << 20; ++guard) {
    run.Append(TakePendingItem());
    c = Hooks().token_source_hook();
  }
  return c;
}

// Before a word that begins with `first`: when the last word ends or this
// one begins with a spacing char, the input's gap before it goes to the
// place the driver is at, so that the writer keeps it (after a paragraph
// break the gap follows the break's rule or bullet, if any). The next gap
// starts empty.
void RecordGap(uint8_t first) {
  uint8_t last = driver.last_word_char;
  if ((last != 0 && IsSpacingChar(last)) || IsSpacingChar(first)) {
    // Without memory for the item the writer spaces the words itself.
    AppendItem(ItemPlace(), NewItem(driver.blank_seen ? kBlankNextItem : kNoBlankNextItem, 0));
  }
  driver.blank_seen = false;
}

// After a word end at a blank: reads past blanks; the first other character
// goes to LookAhead.
void SkipBlanks() {
  ItemRun run(BetweenWordsPlace());
  for (;;) {
    uint8_t c = Hooks().token_source_hook();
    if (c == kItemPendingChar) {
      run.Append(TakePendingItem());
    } else if (c != ' ') {
      driver.look_ahead.push_back(static_cast<char>(c));
      return;
    }
    driver.blank_seen = true;
  }
}

// Blanks after a comma-like punctuation word: items go to the last non-empty
// item list of that word.
void SkipBlanksAfterPunctuation(WordSlot& slot) {
  if (!driver.look_ahead.empty()) {
    size_t blanks = driver.look_ahead.find_first_not_of(' ');
    if (blanks == std::string::npos) blanks = driver.look_ahead.size();
    if (blanks > 0) driver.blank_seen = true;
    driver.look_ahead.erase(0, blanks);
    return;
  }
  for (;;) {
    uint8_t c = Hooks().token_source_hook();
    if (c == kItemPendingChar) {
      int k = WordSlot::kItemLists;
      while (k > 1 && slot.item_list(k) == nullptr) --k;
      AppendItem(slot.item_list(k), TakePendingItem());
    } else if (c != ' ') {
      driver.look_ahead.push_back(static_cast<char>(c));
      return;
    } else {
      driver.blank_seen = true;
    }
  }
}

// Markup read after a full stop that no word took goes before the next
// sentence.
void KeepStrayDotItems() {
  AppendItem(pending.lead_items, pending.dot_items);
  pending.dot_items = nullptr;
}

void FlushPendingWords();

// The character at a phrase end becomes a punctuation word.
void HandlePunctuation() {
  WordTable& words = Words();
  if (words.word_count() >= WordTable::kSlots) return;
  uint8_t c = driver.current_char;
  int n = words.word_count();
  bool takes_over = false;
  // A mark written apart from the preposition ("starting with .") is the
  // preposition's object, not the end of a stranded one.
  if (SentenceDirection().source->strands_prepositions && IsSentenceEnd(c) && n > 1 && !driver.mark_apart) {
    const WordSlot& last = words.Word(n);
    const Reading& first = words.FirstReading(n);
    takes_over = last.first != nullptr && first.span == 1 &&
                 first.ReadVariant(1).code == kCodePreposition && ReadingsAgree(n);
  }
  bool text_char = c != kEndOfTextChar && c != 0;
  // A mark that takes over a preposition's slot is written the writer's
  // way; its gap stays unrecorded.
  if (text_char && !takes_over) RecordGap(c);
  driver.blank_seen = false;
  if (!takes_over) {
    words.set_word_count(n + 1);
    n = n + 1;
    WordSlot& slot = words.MutableWord(n);
    slot.item_lists.fill(nullptr);
    slot.first = new Reading();
    slot.reading_count = 1;
    slot.source_word = words.NextSourceWord();
  }
  WordSlot& slot = words.MutableWord(n);
  if (slot.reading_count > 1 || (slot.first != nullptr && slot.first->next != nullptr)) {
    KeepFirstReading(n);
  }
  Reading& r = *slot.first;
  ClearReading(r);
  r.AllocateVariants(1);
  slot.reading_count = 1;
  r.span = 1;
  r.variants_used = 1;
  slot.case_pattern = 0;
  if (c != kEndOfTextChar && c != 0) {
    std::string text(1, static_cast<char>(c));
    if (c == '.') {
      AppendItem(slot.item_list(1), pending.dot_items);
      pending.dot_items = nullptr;
      if (!driver.look_ahead.empty() &&
          (driver.look_ahead[0] == '\'' || driver.look_ahead[0] == '.')) {
        text.push_back(driver.look_ahead[0]);
        driver.look_ahead.erase(0, 1);
        // An apostrophe that stands for a quotation mark was read after the
        // dot with its mark still waiting in the reader; the mark goes with
        // this word, so that the writer restores the quotation mark.
        AppendItem(slot.item_list(1), TakeUnannouncedItem());
      }
    }
    r.source = SourceText(text);
    r.variant(1).translation = TranslationText(text);
  }
  // A paragraph break or the end leaves no gap to keep.
  driver.last_word_char = text_char ? static_cast<uint8_t>(r.source.view().back()) : 0;
  if (IsSentenceEnd(c)) {
    r.variant(1).code = GrammarCode(kCodeSentenceEnd);
  } else {
    r.variant(1).code = GrammarCode(c == ',' || c == ';' || c == ':' ? kCodeComma : kCodePunctuation);
    SkipBlanksAfterPunctuation(slot);
  }
  if (words.word_count() >= kClauseWords) {
    TranslateSentence();
    if (!IsSentenceEnd(c)) driver.last_punctuation = '|';
  }
}

// Analyses the pending words and enters them: all of them at a phrase end
// (or with the flush-all flag), else the one at the head of the window.
void FlushPendingWords() {
  uint8_t direction = sentence_model.direction;
  if (pending.count > 0 && !driver.ready) AnalyzePendingWords(direction, pending.count);
  if (IsPhraseEnd(driver.current_char) || driver.flush_all) {
    for (int guard = 0; pending.count >= 1 && guard < kMaxPendingWords * 2; ++guard) {
      ProcessPendingWord(direction);
      if (pending.count >= 1) AnalyzePendingWords(direction, pending.count);
    }
    if (!driver.flush_all) HandlePunctuation();
  } else if (pending.count > 0) {
    ProcessPendingWord(direction);
  }
}

// The steps at a word end. Returns false when the progress hook ended the
// job; `leave` is set when the input is exhausted after a sentence.
bool WordEnd(bool& leave) {
  driver.ready = false;
  AnalyseToken();
  if (driver.current_char == ' ' && driver.look_ahead.empty()) SkipBlanks();
  uint8_t direction = sentence_model.direction;
  if (pending.count > 0) {
    driver.ready = ClassifyPendingWord(direction);
    // A title or marker ("Dr.", "a)") has its mark right after it.
    if (!driver.ready && !RenderNumber() && !driver.blank_seen &&
        (driver.current_char == '.' || driver.current_char == ')')) {
      RenderTitle();
    }
  }
  if (driver.ready && pending.count > 1) {
    // The earlier pending words go first, analysed on their own: the ready
    // reading is held apart so that none of them takes it.
    Reading* ready = sentence_model.pending_readings;
    sentence_model.pending_readings = nullptr;
    driver.ready = false;
    pending.count = static_cast<int16_t>(pending.count - 1);
    driver.flush_all = true;
    FlushPendingWords();
    FreeReadingList(sentence_model.pending_readings);
    pending.count = 1;
    sentence_model.pending_readings = ready;
    pending.ready_reading = ready;
    driver.ready = true;
  }
  driver.flush_all = false;
  if (pending.count == kMaxPendingWords || IsPhraseEnd(driver.current_char) || driver.ready) {
    FlushPendingWords();
  }
  driver.ready = false;
  if (IsSentenceEnd(driver.current_char) && WordCount() > 0) {
    TranslateSentence();
    KeepStrayDotItems();
    if (Hooks().progress_hook != nullptr && Hooks().progress_hook()) return false;
    // Characters already read ahead still belong to the text.
    if (driver.look_ahead.empty() && Hooks().end_of_input_hook()) leave = true;
  }
  return true;
}

bool IsAsciiDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiUpper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(uint8_t c) { return c >= 'a' && c <= 'z'; }

// Whether markup read right before `next` parts a word from a number in
// the token: "Smith<sup>1</sup>", "{\super 2}Jones" (a footnote mark). A
// number or formula the markup stands in (2<sup>32</sup>, H{\sub 2}O,
// CO<sub>2</sub>) stays one word.
bool IsMarkedWordEdge(uint8_t next) {
  std::string_view written = driver.written.view();
  if (driver.markup_inside_at != static_cast<int16_t>(written.size()) || written.empty()) return false;
  if (IsAsciiDigit(next)) {
    // A word (small letters, or a capital and small letters), not a
    // formula's symbols.
    const auto first = static_cast<uint8_t>(written[0]);
    if (written.size() < 3 || !(IsAsciiUpper(first) || IsAsciiLower(first))) return false;
    for (size_t i = 1; i < written.size(); ++i) {
      if (!IsAsciiLower(static_cast<uint8_t>(written[i]))) return false;
    }
    return true;
  }
  if (!IsAsciiUpper(next)) return false;
  for (char c : written) {
    if (!IsAsciiDigit(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

// One iteration of the character loop. Returns false when the job must
// stop at once.
bool Step(bool& end_of_text, bool& leave) {
  uint8_t direction = sentence_model.direction;
  NextChar();
  bool dot_stays = false;
  if (driver.current_char == '.') {
    if (pending.dot_items != nullptr) {
      // Markup of an earlier full stop that no word took stays where the
      // driver is.
      AppendItem(ItemPlace(), pending.dot_items);
      pending.dot_items = nullptr;
    }
    uint8_t next;
    if (!driver.look_ahead.empty()) {
      next = static_cast<uint8_t>(driver.look_ahead[0]);
      driver.look_ahead.erase(0, 1);
    } else {
      next = ReadCharAfterDot();
    }
    // Markup between a word's full stop and a digit sets a footnote mark
    // after the sentence ("mat.<sup>1</sup>"), not a decimal part.
    bool footnote_mark = pending.dot_items != nullptr && IsAsciiDigit(next) && driver.in_token &&
                         !driver.written.empty() &&
                         (IsAsciiLower(static_cast<uint8_t>(driver.written.view().back())) ||
                          IsAsciiUpper(static_cast<uint8_t>(driver.written.view().back())));
    bool ends = IsDotBreak(next) || footnote_mark ||
                (IsSourceCapital(next, direction) && (!driver.in_token || driver.case_mark != '2'));
    if (!ends) {
      dot_stays = true;
      MarkupItem* items = pending.dot_items;
      pending.dot_items = nullptr;
      if (items != nullptr && driver.in_token) {
        // Markup after a decimal point (2.<b>5</b>) stands inside the
        // number, after the point.
        const auto inside = static_cast<int16_t>(driver.written.size() + 1);
        for (MarkupItem* i = items; i != nullptr; i = i->next) i->word_offset = inside;
        driver.markup_inside_at = inside;
      }
      if (items != nullptr) AppendItem(ItemPlace(), items);
    }
    driver.look_ahead.insert(driver.look_ahead.begin(), static_cast<char>(next));
    driver.current_char = '.';
  }
  if (driver.current_char == kEndOfTextChar) end_of_text = true;
  if (!IsWordEnd(driver.current_char) || dot_stays) {
    if (driver.in_token && !dot_stays && IsMarkedWordEdge(driver.current_char)) {
      // A name and the footnote mark set apart from it are two words,
      // written on without a blank.
      AppendItem(ItemPlace(), NewItem(kJoinNextItem, 0));
      driver.look_ahead.insert(driver.look_ahead.begin(), static_cast<char>(driver.current_char));
      driver.current_char = ' ';
      return WordEnd(leave);
    }
    if (driver.in_token && driver.token.full()) {
      // A full token ends as a word of its own; the character begins the
      // next one, written on without a blank. A carried character (0x7F
      // and four hex digits) is never cut: one the token ends inside begins
      // the next word whole.
      AppendItem(ItemPlace(), NewItem(kJoinNextItem, 0));
      driver.look_ahead.insert(driver.look_ahead.begin(), static_cast<char>(driver.current_char));
      size_t size = driver.token.size();
      for (size_t i = size; i-- > 0 && size - i < 5;) {
        if (driver.token[i] == 0x7F) {
          driver.look_ahead.insert(0, driver.token.view().substr(i));
          driver.token.Truncate(i);
          break;
        }
      }
      driver.current_char = ' ';
      end_of_text = false;
      return WordEnd(leave);
    }
    if (!driver.in_token) RecordGap(driver.current_char);
    AppendTokenChar();
    // A carried character (0x7F and four hex digits) counts as its 0x7F.
    if (driver.current_char == 0x7F) {
      driver.escape_digits_left = 4;
      driver.last_word_char = 0x7F;
    } else if (driver.escape_digits_left > 0) {
      --driver.escape_digits_left;
    } else {
      driver.last_word_char = driver.current_char;
    }
    return true;
  }
  if (driver.current_char == ' ') driver.blank_seen = true;
  driver.mark_apart = !driver.in_token;
  return WordEnd(leave);
}

// Frees what a job leaves behind when it stops before the end.
void DropUnfinishedWork() {
  FreeSentenceWords();
  ResetPendingWords();
  driver.look_ahead.clear();
  driver.full_texts.clear();
  driver.full_sources.clear();
}

}  // namespace

bool IsSourceCapital(uint8_t ch, uint8_t direction) { return RulesOf(direction).source->is_capital(ch); }

uint8_t ReadInputChar() {
  uint8_t c = Hooks().token_source_hook();
  if (c != kItemPendingChar) {
    driver.current_char = c;
    return c;
  }
  ItemRun run(ItemPlace());
  // Markup inside a word (2<sup>32</sup>, H{\sub 2}O) remembers where in
  // the word it stood.
  const int16_t inside = driver.in_token ? static_cast<int16_t>(driver.written.size()) : -1;
  for (int guard = 0; c == kItemPendingChar && guard < 1 << 20; ++guard) {
    MarkupItem* item = TakePendingItem();
    for (MarkupItem* i = item; i != nullptr && inside >= 0; i = i->next) i->word_offset = inside;
    run.Append(item);
    c = Hooks().token_source_hook();
  }
  if (inside >= 0) driver.markup_inside_at = inside;
  driver.current_char = c;
  return c;
}

uint8_t NextChar() {
  if (!driver.look_ahead.empty()) {
    driver.current_char = static_cast<uint8_t>(driver.look_ahead[0]);
    driver.look_ahead.erase(0, 1);
    return driver.current_char;
  }
  return ReadInputChar();
}

void KeepFullText(const Reading* reading, std::string_view text) {
  if (reading == nullptr || text.size() <= TranslationText::kCapacity) return;
  driver.full_texts[reading] = std::string(text);
}

std::string FullTranslation(const Reading& reading) {
  std::string text(reading.ReadVariant(1).translation.view());
  if (!reading.ReadVariant(1).translation.full()) return text;
  auto it = driver.full_texts.find(&reading);
  if (it == driver.full_texts.end() || it->second.size() <= text.size()) return text;
  // The field may have been re-cased since (its first letter); anything
  // else differing means the kept text belongs to a reading freed earlier.
  if (std::string_view(it->second).substr(1, text.size() - 1) != std::string_view(text).substr(1)) {
    return text;
  }
  return text + it->second.substr(text.size());
}

void KeepFullSource(const Reading* reading, std::string_view text) {
  if (reading == nullptr) return;
  if (text.size() <= SourceText::kCapacity) {
    driver.full_sources.erase(reading);
    return;
  }
  driver.full_sources[reading] = std::string(text);
}

std::string FullSource(const Reading& reading) {
  std::string text(reading.source.view());
  auto it = driver.full_sources.find(&reading);
  // A kept text whose field no longer begins it belongs to a reading freed
  // earlier or to a text rewritten since.
  if (it == driver.full_sources.end() || it->second.size() <= text.size() ||
      std::string_view(it->second).substr(0, text.size()) != text) {
    return text;
  }
  return it->second;
}

void TranslateSentence() {
  WordTable& words = Words();
  CountSourceLanguageWords(*SentenceDirection().source);
  const SentencePasses* passes = SentenceDirection().sentence_passes;
  if (words.word_count() > 1 && passes != nullptr) RunSentencePasses(*passes);
  bool suppressed = g_job_flags.suppress_output != 0;
  if (!suppressed) EmitSentence();
  for (int k = 1; k <= words.word_count(); ++k) {
    WordSlot& slot = words.MutableWord(k);
    for (MarkupItem*& list : slot.item_lists) {
      if (list == nullptr) continue;
      FreeItems(list);
      list = nullptr;
    }
    FreeReadingList(slot.first);
    slot.reading_count = 0;
  }
  words.set_word_count(0);
  FreeItems(pending.lead_items);
  pending.lead_items = nullptr;
  // Clearing an empty map would still empty every bucket it ever had.
  if (!driver.full_texts.empty()) driver.full_texts.clear();
  if (!driver.full_sources.empty()) driver.full_sources.clear();
}

void FlushClause() {
  WordTable& words = Words();
  int n = words.word_count() + 1;
  words.set_word_count(n);
  WordSlot& slot = words.MutableWord(n);
  slot.item_lists.fill(nullptr);
  slot.case_pattern = 0;
  slot.reading_count = 1;
  slot.source_word = words.NextSourceWord();
  slot.first = new Reading();
  Reading& r = *slot.first;
  r.AllocateVariants(1);
  r.span = 1;
  r.variants_used = 1;
  r.variant(1).code = GrammarCode(kCodeSentenceEnd);
  if (SentenceDirection().writes_source_text) {
    r.source = "*";
  } else {
    r.variant(1).translation = "*";
  }
  TranslateSentence();
  // The sentence goes on: its next piece gets no first capital.
  driver.last_punctuation = '|';
}

void RunTranslation() {
  FormatHooks& hooks = Hooks();
  DropUnfinishedWork();
  ResetSourceLanguageCounts();
  driver = DriverState();
  driver.last_punctuation = 0;
  bool stopped = false;
  bool leave = false;
  // Every step reads at least one character, and the reader answers the end
  // of the input once it is consumed.
  while (!stopped && !leave && !(driver.look_ahead.empty() && hooks.end_of_input_hook())) {
    bool end_of_text = false;
    while (!end_of_text && !leave) {
      if (!Step(end_of_text, leave)) {
        stopped = true;
        break;
      }
      // An expansion read ahead at the end of the text is read before the
      // end counts.
      if (end_of_text && !driver.look_ahead.empty()) end_of_text = false;
    }
  }
  if (!stopped && (pending.count > 0 || driver.in_token || WordCount() > 0)) {
    // The input ended without its end-of-text character: end the text here.
    driver.look_ahead.clear();
    driver.current_char = kEndOfTextChar;
    bool ignored = false;
    WordEnd(ignored);
    if (WordCount() > 0) TranslateSentence();
  }
  // Markup after the last word still belongs to the document.
  AppendItem(pending.lead_items, pending.dot_items);
  pending.dot_items = nullptr;
  if (!stopped && pending.lead_items != nullptr && g_job_flags.suppress_output == 0 &&
      JobWriter() != nullptr) {
    JobWriter()->PutItems(pending.lead_items);
    pending.lead_items = nullptr;
  }
  DropUnfinishedWork();
}

}  // namespace vesk
