#include "core/frame/driver/sentence_output.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frame/driver/moved_word_markup.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/transliteration.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

// The longest word written. A word holding carried characters (an address,
// a path, an option: the document's own text) is written whole whatever its
// length: a quotation mark moved onto it makes it longer than the pending
// word it came from.
constexpr size_t kOutputWordLength = 80;

bool HoldsCarriedCharacter(std::string_view text) {
  return text.find(static_cast<char>(kCarriedCharMark)) != std::string_view::npos;
}

bool IsNothing(std::string_view text) { return text.empty() || text == "*"; }

// The variants that make up a reading's translation now: those in use.
// A rule lowers the count to drop trailing words; the dropped variants
// stay allocated (and are freed with the reading) but are not written.
// A reading that never set the count writes what it holds.
int WrittenVariants(const Reading& r) {
  int n = r.variants_allocated();
  if (r.variants_used >= 1 && r.variants_used < n) n = r.variants_used;
  return n;
}

std::string Cut(std::string text) {
  if (text.size() > kOutputWordLength && !HoldsCarriedCharacter(text)) text.resize(kOutputWordLength);
  return text;
}

// Puts the letter at `position` (0-based) of the first translation of
// every reading of `word` in Russian capitals; a text too short is left.
void CapitaliseTranslations(int word, size_t position) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    TranslationText& t = r->variant(1).translation;
    if (position < t.size()) t.Set(position, RussianToUpper(t[position]));
  }
}

void CapitaliseSources(int word, size_t position) {
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    SourceText& s = r->source;
    if (position < s.size() && s[position] >= 'a' && s[position] <= 'z') {
      s.Set(position, static_cast<uint8_t>(s[position] - 32));
    }
  }
}

// Digits alone, as a footnote's mark is written.
bool IsNumberMark(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The capital of the sentence's first word, unless the sentence follows
// "|", or (in English-to-Russian) ";" or ":".
void DecideFirstCapital(uint8_t direction) {
  WordTable& words = Words();
  int n = words.word_count();
  uint8_t last = driver.last_punctuation;
  if (n == 0 || last == '|') return;
  bool after_clause = last == ';' || last == ':';
  if (direction == 0) {
    std::string_view t1 = words.FirstReading(1).ReadVariant(1).translation.view();
    if (n > 1 && IsNumberMark(t1) && words.Word(2).case_pattern % 3 != 0 && !after_clause) {
      // A footnote's number left from the sentence before ("mat.<sup>1</sup>
      // The house"): the sentence's capital goes to its first word.
      int i = 2;
      while (i <= n && IsNothing(words.FirstReading(i).ReadVariant(1).translation.view())) ++i;
      CasePattern p = i < n ? words.Word(i).case_pattern : 1;
      if (p % 3 == 0) CapitaliseTranslations(i, (p == 3 || p == 9) ? 1 : 0);
      return;
    }
    if (!IsNothing(t1) && t1 != "'" && t1 != "\"") {
      // The first letter, after the quote of a word written in quotes.
      CasePattern p = words.Word(1).case_pattern;
      size_t at = (p == 3 || p == 9) && !t1.empty() && (t1[0] == '\'' || t1[0] == '"') ? 1 : 0;
      if (p % 3 == 0 && !after_clause) CapitaliseTranslations(1, at);
      return;
    }
    int i = 2;
    while (i <= n && IsNothing(words.FirstReading(i).ReadVariant(1).translation.view())) ++i;
    if (i >= n) return;
    CasePattern p = words.Word(i).case_pattern;
    if (p % 3 == 0 && !after_clause) CapitaliseTranslations(i, (p == 3 || p == 9) ? 1 : 0);
    return;
  }
  int i = 1;
  while (i <= n && IsNothing(words.FirstReading(i).source.view())) ++i;
  if (i >= n) return;
  CasePattern p = words.Word(i).case_pattern;
  if (p % 3 == 0) CapitaliseSources(i, (p == 3 || p == 9) ? 1 : 0);
}

// Whether pattern `p` opens a quotation on its word, and whether it opens
// one and closes none.
bool OpensQuote(CasePattern p) { return (p >= 3 && p <= 5) || p >= 9; }
bool OpensQuoteOnly(CasePattern p) { return p >= 3 && p <= 5; }

// A quotation that opens on a word that writes nothing ("the", "a") opens
// on the next word that writes something: the apostrophe, the pattern's
// opening mark and the markup that restores the quotation mark move there.
void CarryOpeningQuotes() {
  WordTable& words = Words();
  int n = words.word_count();
  for (int i = 1; i < n; ++i) {
    WordSlot& slot = words.MutableWord(i);
    if (slot.first == nullptr || !OpensQuoteOnly(slot.case_pattern)) continue;
    if (!IsNothing(slot.first->ReadVariant(1).translation.view())) continue;
    int j = i + 1;
    while (j <= n && IsNothing(words.FirstReading(j).ReadVariant(1).translation.view())) ++j;
    if (j > n) return;
    WordSlot& next = words.MutableWord(j);
    if (next.first == nullptr || OpensQuote(next.case_pattern)) continue;
    for (Reading* r = next.first; r != nullptr; r = r->next) {
      if (r->variants_allocated() < 1) continue;
      // The whole translation moves, not the field alone: a carried word
      // (an address, a path) is longer than the field holds.
      std::string text = "'" + FullTranslation(*r);
      r->variant(1).translation = TranslationText(text);
      KeepFullText(r, text);
    }
    next.case_pattern = static_cast<CasePattern>(next.case_pattern + 3);
    slot.case_pattern = static_cast<CasePattern>(slot.case_pattern - 3);
    MarkupItem* moved = slot.item_list(1);
    slot.item_list(1) = nullptr;
    AppendItem(moved, next.item_list(1));
    next.item_list(1) = moved;
  }
}

// Markup that stood inside a word written as nothing (a drop cap:
// "<b>T</b>he cat", where "the" has no translation) waits for the next
// word written, so that it closes after that word instead of around
// nothing.
struct DroppedWordMarkup {
  MarkupItem* waiting = nullptr;
};
DroppedWordMarkup dropped_markup;

// What one slot's output needs to know across its readings and passes.
struct SlotOutput {
  int word = 0;
  uint8_t direction = 0;
  bool alternatives = false;
  int readings = 0;            // readings in the slot's list
  int last_list_used = 0;
  MarkupItem* closing = nullptr;  // the markup that follows the whole group
};

uint16_t UntranslatedFlag(const Reading& first, std::string_view text) {
  if (first.span > 0 || text.empty()) return 0;
  uint8_t c0 = static_cast<uint8_t>(text[0]);
  if (IsLatinLetter(c0) || c0 == '_') return kWordUntranslated;
  if ((c0 == '\'' || c0 == '-') && text.size() > 1 && IsLatinLetter(static_cast<uint8_t>(text[1]))) {
    return kWordUntranslated;
  }
  return 0;
}

// The item list of output word k (1..count) of the slot, taken from the slot
// on the item pass. The list of word `held_at`, when it is not the last
// word, is held back in `held` and goes out with the last word.
MarkupItem* TakeWordItems(SlotOutput& out, WordSlot& slot, int k, int count, int held_at,
                          MarkupItem*& held) {
  if (k > WordSlot::kItemLists) return nullptr;
  MarkupItem* items = slot.item_list(k);
  slot.item_list(k) = nullptr;
  out.last_list_used = k;
  if (held_at > 0 && held_at < count && k == held_at) {
    held = items;
    items = nullptr;
  }
  if (k == count) {
    AppendItem(items, held);
    held = nullptr;
  }
  return items;
}

// Two or more marks that close up to the word before them (".'", "?'").
bool IsPunctuationRun(std::string_view text) {
  if (text.size() < 2) return false;
  for (char c : text) {
    if (std::string_view(".!?,;:'").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Whether `item` stood inside its word, between two of its characters, and
// is markup the writer places by position (not a mark that travels with
// the word, nor the driver's own spacing).
bool StoodInsideWord(const TextWriter& writer, const MarkupItem& item) {
  return item.word_offset > 0 && item.word_offset < item.word_length && item.kind < kNoBlankNextItem &&
         !writer.kinds().test(item.kind);
}

bool SameLettersAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerLatin(static_cast<uint8_t>(a[i])) != LowerLatin(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

// Where in the written word `text` the markup goes that stood `offset`
// characters into its source word of `length` characters: at the same
// character where the word is written as it was read; where the
// translation ends with the source's characters from `offset` on (м2 written
// m2: the "2" of м<sup>2</sup>) or starts with those before it, before that
// same character. -1 where neither holds.
int64_t InnerMarkupPlace(std::string_view text, std::string_view source, size_t length, size_t offset) {
  if (source.size() != length || offset == 0 || offset >= length) return -1;
  if (text.size() == length && SameLettersAnyCase(text, source)) return static_cast<int64_t>(offset);
  const size_t tail = length - offset;
  if (text.size() > tail && SameLettersAnyCase(text.substr(text.size() - tail), source.substr(offset))) {
    return static_cast<int64_t>(text.size() - tail);
  }
  if (text.size() > offset && SameLettersAnyCase(text.substr(0, offset), source.substr(0, offset))) {
    return static_cast<int64_t>(offset);
  }
  return -1;
}

// Writes a word with its markup. A word written as it was read (a number,
// a formula, a word no dictionary knows) that had markup inside it
// (2<sup>32</sup>, H{\sub 2}O) goes out in its pieces, each followed by the
// markup read after it and the next piece written on without a blank, so
// that every character stays inside the markup it stood in; so does a word
// translated around characters it keeps (м<sup>2</sup>: m<sup>2</sup>). Any
// other word is written whole, the markup after it.
void PutWordKeepingInnerMarkup(TextWriter* writer, std::string_view text, std::string_view source,
                               MarkupItem* items, uint16_t flags) {
  int16_t length = -1;
  for (const MarkupItem* i = items; i != nullptr; i = i->next) {
    if (StoodInsideWord(*writer, *i)) length = i->word_length;
  }
  bool placed = true;
  for (const MarkupItem* i = items; i != nullptr && length >= 0; i = i->next) {
    if (StoodInsideWord(*writer, *i) && i->word_length == length) {
      placed = placed && InnerMarkupPlace(text, source, static_cast<size_t>(length),
                                          static_cast<size_t>(i->word_offset)) >= 0;
    }
  }
  bool quoted = !text.empty() && (text.front() == '\'' || text.back() == '\'');
  if (length < 0 || g_job_flags.alternatives != 0 || quoted || !placed) {
    writer->PutWord(text, items, flags);
    return;
  }
  // The markup by the position it stood at; what followed the word (and
  // the marks that travel with it) goes after the last piece.
  MarkupItem* after_word = nullptr;
  std::vector<std::pair<int16_t, MarkupItem*>> inside;
  for (MarkupItem* i = items; i != nullptr;) {
    MarkupItem* next = i->next;
    i->next = nullptr;
    if (StoodInsideWord(*writer, *i) && i->word_length == length) {
      const auto place = static_cast<int16_t>(
          InnerMarkupPlace(text, source, static_cast<size_t>(length), static_cast<size_t>(i->word_offset)));
      if (inside.empty() || inside.back().first != place) inside.emplace_back(place, nullptr);
      AppendItem(inside.back().second, i);
    } else {
      AppendItem(after_word, i);
    }
    i = next;
  }
  size_t at = 0;
  for (auto& [offset, markup] : inside) {
    size_t end = std::max(at, static_cast<size_t>(offset));
    AppendItem(markup, NewItem(kJoinNextItem, 0));
    if (end > at) {
      writer->PutWord(text.substr(at, end - at), markup, flags);
    } else {
      writer->PutItems(markup);
    }
    at = end;
  }
  writer->PutWord(text.substr(at), after_word, flags);
}

// The output words of one pass over a reading, English to Russian.
void WriteRussianPass(SlotOutput& out, Reading& r, bool first_reading, bool last_reading, int pass,
                      bool two_passes) {
  TextWriter* writer = JobWriter();
  WordSlot& slot = Words().MutableWord(out.word);
  const Reading& slot_first = *slot.first;
  int n = 1;
  for (int v = WrittenVariants(r); v >= 2; --v) {
    if (!IsNothing(r.variant(v).translation.view())) {
      n = v;
      break;
    }
  }
  bool item_pass = first_reading && pass == 1;
  int u = r.span;
  MarkupItem* held = nullptr;
  // A word is written from its field where the field holds all of it; a
  // first translation cut by its field, or written with a hyphen after it,
  // is put together here.
  std::string whole_text;
  // A translation of several words in quotation marks goes out as one
  // word, the marks around all of it, so that the writer finds both marks
  // of the source word with it.
  // The main text is the same with alternatives or without; an
  // alternative offered leaves the marks out.
  const bool main_text = first_reading && pass == 1;
  const bool quoted = main_text && n > 1 && (OpensQuote(slot.case_pattern) || slot.case_pattern >= 6);
  std::string quoted_text;
  MarkupItem* quoted_items = nullptr;
  bool opens_quote = false;
  bool closes_quote = false;
  for (int k = 1; k <= n; ++k) {
    std::string_view text = r.ReadVariant(k).translation.view();
    if (k == 1) {
      bool hyphen = slot_first.extra_code.view() == "-";
      if (hyphen || r.ReadVariant(1).translation.full()) {
        whole_text = FullTranslation(r);
        if (hyphen) whole_text.push_back('-');
        text = whole_text;
      }
    }
    if (text.size() > kOutputWordLength && !HoldsCarriedCharacter(text)) text = text.substr(0, kOutputWordLength);
    if (!main_text) {
      if (k == 1 && !text.empty() && text.front() == '\'') text.remove_prefix(1);
      if (k == n && !text.empty() && text.back() == '\'') text.remove_suffix(1);
    }
    MarkupItem* items = item_pass ? TakeWordItems(out, slot, k, n, u, held) : nullptr;
    if (item_pass && k == n && !out.alternatives) {
      // The marks that travel with the words of a phrase written in fewer
      // words ("thank you" in quotation marks: спасибо) go with its last
      // written word; the markup between them stays behind it.
      for (int j = n + 1; j <= WordSlot::kItemLists; ++j) {
        MarkupItem*& list = slot.item_list(j);
        if (list == nullptr) continue;
        MarkupItem* rest = nullptr;
        ExtractItemsByKind(writer->kinds(), list, rest);
        AppendItem(items, list);
        list = rest;
      }
    }
    if (dropped_markup.waiting != nullptr && !IsNothing(text) && !out.alternatives) {
      AppendItem(dropped_markup.waiting, items);
      items = dropped_markup.waiting;
      dropped_markup.waiting = nullptr;
    }
    if (quoted) {
      AppendItem(quoted_items, items);
      if (!IsNothing(text)) {
        // The marks stand at the ends of the words written first and last.
        if (quoted_text.empty()) opens_quote = !text.empty() && text.front() == '\'';
        closes_quote = text.size() > 1 && text.back() == '\'';
        if (!text.empty() && text.front() == '\'') text.remove_prefix(1);
        if (!text.empty() && text.back() == '\'') text.remove_suffix(1);
        if (!quoted_text.empty()) quoted_text.push_back(' ');
        quoted_text.append(text);
      }
      if (k < n) continue;
      if (quoted_text.empty()) {
        if (quoted_items != nullptr) writer->PutItems(quoted_items);
        continue;
      }
      if (opens_quote) quoted_text.insert(quoted_text.begin(), '\'');
      if (closes_quote) quoted_text.push_back('\'');
      // Written as one word, with the flags of a first word.
      text = quoted_text;
      items = quoted_items;
    }
    uint16_t flags = 0;
    if (k == 1 || quoted) {
      flags = UntranslatedFlag(slot_first, text) | kWordInGroup;
      if (pass == 2) flags |= kWordOpensGroup;
      if (pass == 1 && two_passes) flags |= kWordWantsLength;
    }
    // The group closes after the last word of the last pass written.
    bool closes = out.alternatives && k == n && last_reading && out.readings > 1 &&
                  !(two_passes && pass == 1);
    if (out.alternatives && item_pass && k == n && out.readings > 1 && items != nullptr) {
      MarkupItem* rest = nullptr;
      ExtractItemsByKind(writer->group_closing_kinds(), items, rest);
      AppendItem(out.closing, items);
      items = rest;
    }
    if (closes) flags |= kWordClosesGroup;
    MarkupItem* closing = nullptr;
    if (closes) {
      closing = out.closing;
      out.closing = nullptr;
    }
    if (IsNothing(text)) {
      if (flags & (kWordOpensGroup | kWordClosesGroup)) {
        AppendItem(items, closing);
        writer->PutWord(text, items, flags);
      } else {
        AppendItem(items, closing);
        if (!out.alternatives) {
          MarkupItem* rest = nullptr;
          for (MarkupItem* i = items; i != nullptr;) {
            MarkupItem* next = i->next;
            i->next = nullptr;
            if (StoodInsideWord(*writer, *i)) {
              i->word_offset = -1;
              AppendItem(dropped_markup.waiting, i);
            } else {
              AppendItem(rest, i);
            }
            i = next;
          }
          items = rest;
        }
        if (items != nullptr) writer->PutItems(items);
      }
      continue;
    }
    AppendItem(items, closing);
    if (!out.alternatives && !quoted && IsPunctuationRun(text)) {
      // ".'" (a quotation closed after the full stop) goes out mark by
      // mark, each closing up to the word before it.
      for (size_t c = 0; c + 1 < text.size(); ++c) writer->PutWord(text.substr(c, 1), nullptr, flags);
      writer->PutWord(text.substr(text.size() - 1), items, flags);
      continue;
    }
    if (n == 1) {
      PutWordKeepingInnerMarkup(writer, text, r.source.view(), items, flags);
    } else {
      writer->PutWord(text, items, flags);
    }
  }
  if (held != nullptr) writer->PutItems(held);
}

// "of", "by" or "to" (either case of its first letter) leading a
// translation of several words.
bool IsLeadingParticle(std::string_view word) {
  if (word.size() != 2) return false;
  std::string lower(word);
  if (lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = static_cast<char>(lower[0] + 32);
  return lower == "of" || lower == "by" || lower == "to";
}

// `text` cut at blanks into its words.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t blank = text.find(' ', at);
    if (blank == std::string::npos) blank = text.size();
    if (blank > at) words.push_back(text.substr(at, blank - at));
    at = blank + 1;
  }
  return words;
}

// The English text an other reading `r` of a slot is offered as: without
// the words it opens with that the slot's first reading opens with too
// (the article the sentence rules gave every reading: a new{modern}, not
// a new{a modern}), which stand once, before the group.
std::string OfferedEnglishText(const Reading& r, const Reading& first) {
  const std::vector<std::string> words = WordsOf(FullSource(r));
  const std::vector<std::string> main_words = WordsOf(FullSource(first));
  size_t shared = 0;
  while (shared + 1 < words.size() && shared < main_words.size() &&
         words[shared] == main_words[shared]) {
    ++shared;
  }
  std::string text;
  for (size_t i = shared; i < words.size(); ++i) {
    if (!text.empty()) text.push_back(' ');
    text += words[i];
  }
  return text;
}

// Whether `text` is the end of `main`, word by word: the words the group
// follows (home is the end of at home).
bool EndsMainText(const std::string& text, const std::string& main) {
  if (text.empty() || text.size() > main.size()) return false;
  if (main.compare(main.size() - text.size(), text.size(), text) != 0) return false;
  return text.size() == main.size() || main[main.size() - text.size() - 1] == ' ';
}

// The output words of one pass, Russian to English: the source text word by
// word; a word found nowhere as its transliteration. A leading "of", "by" or
// "to" is a word of its own, written in the first pass of the first reading
// only; the group flags go to the word after it.
void WriteEnglishPass(SlotOutput& out, Reading& r, bool first_reading, bool last_reading, int pass,
                      bool two_passes) {
  TextWriter* writer = JobWriter();
  WordSlot& slot = Words().MutableWord(out.word);
  bool unfound = slot.first->span <= 0;
  // A word found nowhere is written as its transliteration, with
  // alternatives or without: they never change the main text.
  // Its whole text, not the field alone: a carried word (an address, a
  // path, a long word) is longer than the field holds. An other reading
  // offered leaves out the words the first one opens with too.
  std::string text = unfound ? std::string(TransliterateWord(out.word, r, FullTranslation(r)).view())
                     : first_reading ? FullSource(r)
                                     : OfferedEnglishText(r, *slot.first);
  std::vector<std::string> words = WordsOf(text);
  if (words.empty()) words.emplace_back();
  // A translation of several words in quotation marks goes out as one word,
  // the marks around all of it, so that the writer finds both marks of the
  // source word with it ('A key': the article stands inside the marks).
  // The main text is the same with alternatives or without; an
  // alternative offered leaves the marks out.
  const bool main_text = first_reading && pass == 1;
  const bool quoted = main_text && words.size() > 1 &&
                      (OpensQuote(slot.case_pattern) || slot.case_pattern >= 6) &&
                      (words.front().front() == '\'' || words.back().back() == '\'');
  if (!main_text && !unfound) {
    if (words.front().size() > 1 && words.front().front() == '\'') words.front().erase(0, 1);
    if (words.back().size() > 1 && words.back().back() == '\'') words.back().pop_back();
  }
  if (quoted) {
    std::string joined;
    for (const std::string& part : words) joined += (joined.empty() ? "" : " ") + part;
    words.assign(1, joined);
  }
  int w = static_cast<int>(words.size());
  int lead = !unfound && w > 1 && IsLeadingParticle(words[0]) ? 2 : 1;
  int m = r.variants_used;
  if (m >= 1 && IsNothing(r.ReadVariant(m).translation.view()) && r.ReadVariant(m).code == kCodePreposition) --m;
  MarkupItem* held = nullptr;
  bool item_pass = first_reading && pass == 1;
  for (int k = 1; k <= w; ++k) {
    // The particle stands once, before the group: the second pass and the
    // other readings offered leave it out.
    if (k < lead && (pass == 2 || !first_reading)) continue;
    std::string word = quoted ? words[k - 1] : Cut(words[k - 1]);
    if (k == 1 && slot.first->extra_code.view() == "-") word.push_back('-');
    MarkupItem* items = item_pass ? TakeWordItems(out, slot, k, w, m, held) : nullptr;
    uint16_t flags = 0;
    if (unfound) {
      for (char ch : word) {
        if (IsRussianLetter(static_cast<uint8_t>(ch))) flags = kWordUntranslated;
      }
    }
    if (k < lead) {
      flags = kWordInGroup;
    } else if (k == lead) {
      flags |= kWordInGroup;
      if (pass == 2) flags |= kWordOpensGroup;
      if (pass == 1 && two_passes) flags |= kWordWantsLength;
    }
    // A group closes after the last word of the last pass written; the
    // markup of the writer's kinds follows it.
    if (out.alternatives && item_pass && k == w && (out.readings > 1 || (unfound && two_passes)) &&
        items != nullptr) {
      MarkupItem* rest = nullptr;
      ExtractItemsByKind(writer->group_closing_kinds(), items, rest);
      AppendItem(out.closing, items);
      items = rest;
    }
    bool closes = out.alternatives && k == w && last_reading && out.readings > 1 &&
                  !(two_passes && pass == 1);
    if (closes) {
      flags |= kWordClosesGroup;
      AppendItem(items, out.closing);
      out.closing = nullptr;
    }
    if (IsNothing(word)) {
      if (flags & (kWordOpensGroup | kWordClosesGroup)) {
        writer->PutWord(word, items, flags);
      } else if (items != nullptr) {
        writer->PutItems(items);
      }
      continue;
    }
    if (w == 1) {
      PutWordKeepingInnerMarkup(writer, word, r.source.view(), items, flags);
    } else {
      writer->PutWord(word, items, flags);
    }
  }
  if (held != nullptr) writer->PutItems(held);
}

// A comma before a relative clause is not written in English.
void DropCommaBeforeRelative(int word) {
  const WordTable& words = Words();
  const Reading& r = words.FirstReading(word);
  if (r.source.view() != "," || word + 2 > words.word_count()) return;
  const Reading& next = words.FirstReading(word + 1);
  const GrammarCode& code = next.ReadVariant(1).code;
  SourceText key = ReadingKey(word + 1, next);
  if (code == kCodeParticiple || code == kCodeVerbDerived || key.view() == "which" || key.view() == "that") {
    Words().MutableWord(word).first->source = "*";
  }
}

bool TwoPasses(const SlotOutput& out, const Reading& first) {
  if (!out.alternatives) return false;
  return out.readings >= 2 && first.span > 0;
}

// The text a reading is written as, for comparing alternatives; `first`
// is the slot's first reading.
std::string AlternativeText(const Reading& r, const Reading& first, uint8_t direction) {
  if (direction == 0) return FullTranslation(r);
  return &r == &first ? FullSource(r) : OfferedEnglishText(r, first);
}

// Whether `text` is a bare stem of `other`: it only begins it, as "измен"
// begins "изменить". A word and its reflexive form ("изменил",
// "изменился") are two words. Texts are cp1251.
bool IsStemOf(const std::string& text, const std::string& other) {
  if (other.size() <= text.size() || other.compare(0, text.size(), text) != 0) return false;
  const std::string_view rest = std::string_view(other).substr(text.size());
  return rest != "ся"_cp1251 && rest != "сь"_cp1251;
}

// Whether a reading other than the first is a translation worth offering
// as it stands: English to Russian, every word of a paradigm has its form
// (no bare stem the synthesis did not reach: определ, включа) and no word
// is in Latin letters (the English word itself, a name kept as written);
// Russian to English, no word is left in Russian letters.
bool WholeWords(const Reading& r, uint8_t direction) {
  if (direction != 0) {
    for (char ch : FullSource(r)) {
      if (IsRussianLetter(static_cast<uint8_t>(ch))) return false;
    }
    return true;
  }
  for (int v = 1; v <= WrittenVariants(r); ++v) {
    const Variant& variant = r.ReadVariant(v);
    std::string_view text = variant.translation.view();
    if (IsNothing(text)) continue;
    for (char ch : text) {
      if (IsLatinLetter(static_cast<uint8_t>(ch))) return false;
    }
    if (!variant.ending_class.empty() && variant.code != kCodePreposition && !variant.form_written) return false;
  }
  return true;
}

// The readings worth offering: the first, then each other one made of
// whole words (WholeWords) that is no placeholder ("*"), no repeat of a
// text offered before it, no bare stem of another reading's text and, in
// English, not the words the group follows.
std::vector<Reading*> ReadingsWorthOffering(const std::vector<Reading*>& readings,
                                            uint8_t direction) {
  if (readings.size() < 2) return readings;
  std::vector<std::string> texts;
  for (const Reading* r : readings) texts.push_back(AlternativeText(*r, *readings[0], direction));
  std::vector<Reading*> kept = {readings[0]};
  std::vector<std::string> kept_texts = {texts[0]};
  for (size_t i = 1; i < readings.size(); ++i) {
    const std::string& text = texts[i];
    bool worth = !text.empty() && text != "*" && WholeWords(*readings[i], direction);
    // In English the words the group follows are never offered again.
    if (direction != 0 && EndsMainText(text, texts[0])) worth = false;
    for (const std::string& other : kept_texts) {
      worth = worth && other != text && !IsStemOf(text, other);
    }
    for (size_t j = i + 1; j < texts.size(); ++j) worth = worth && !IsStemOf(text, texts[j]);
    if (!worth) continue;
    kept.push_back(readings[i]);
    kept_texts.push_back(text);
  }
  return kept;
}

void WriteSlot(int word, uint8_t direction) {
  TextWriter* writer = JobWriter();
  WordSlot& slot = Words().MutableWord(word);
  if (slot.first != nullptr && slot.reading_count > 1 && slot.first->span == -1) {
    KeepFirstReading(word);
    slot.reading_count = 0;
  }
  SlotOutput out;
  out.word = word;
  out.direction = direction;
  out.alternatives = g_job_flags.alternatives != 0;
  // Repeated readings matter only where other readings are offered: without
  // alternatives only the first reading is written, and it always stays.
  if (out.alternatives && slot.first != nullptr && slot.reading_count > 1) ComposeWordText(word);
  out.readings = slot.reading_count;
  if (direction == 1 && slot.first != nullptr) DropCommaBeforeRelative(word);
  // Without alternatives only the first reading is written, and no list
  // needs to be built for it.
  Reading* only_first = slot.first;
  std::vector<Reading*> alternatives;
  for (Reading* r = slot.first; out.alternatives && r != nullptr; r = r->next) {
    bool has_text = direction == 0 ? !r->ReadVariant(1).translation.empty() : !r->source.empty();
    if (!(r->span > 0 || (r == slot.first && has_text))) break;
    alternatives.push_back(r);
  }
  if (out.alternatives) {
    alternatives = ReadingsWorthOffering(alternatives, direction);
    if (!alternatives.empty()) out.readings = static_cast<int>(alternatives.size());
  }
  std::span<Reading* const> to_write(alternatives);
  if (!out.alternatives && only_first != nullptr) to_write = std::span<Reading* const>(&only_first, 1);
  for (size_t i = 0; i < to_write.size(); ++i) {
    Reading& r = *to_write[i];
    bool first_reading = i == 0;
    bool last_reading = i + 1 == to_write.size();
    bool two = first_reading && TwoPasses(out, r);
    for (int pass = 1; pass <= (two ? 2 : 1); ++pass) {
      if (direction == 0) {
        WriteRussianPass(out, r, first_reading, last_reading, pass, two);
      } else {
        WriteEnglishPass(out, r, first_reading, last_reading, two ? pass : 1, two);
      }
    }
  }
  if (out.closing != nullptr) writer->PutItems(out.closing);
  for (int k = out.last_list_used + 1; k <= WordSlot::kItemLists; ++k) {
    if (slot.item_list(k) != nullptr) {
      writer->PutItems(slot.item_list(k));
      slot.item_list(k) = nullptr;
    }
  }
}

}  // namespace

void ComposeWordText(int word) {
  uint8_t direction = sentence_model.direction;
  auto compose = [direction](const Reading& r) {
    if (direction == 1) return FullSource(r);
    std::string text(r.ReadVariant(1).translation.view());
    for (int v = 2; v <= WrittenVariants(r); ++v) {
      std::string_view t = r.variant(v).translation.view();
      if (t == "*") continue;
      text.push_back(' ');
      text.append(t);
    }
    if (text.size() > 90) text.resize(90);
    return text;
  };
  // Each reading's text is put together once; a reading equal to an
  // earlier one that stays is deleted.
  std::vector<std::pair<Reading*, std::string>> texts;
  int16_t readings = Words().Word(word).reading_count;
  if (readings > 0) texts.reserve(static_cast<size_t>(readings));
  for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
    texts.emplace_back(r, compose(*r));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].first == nullptr) continue;
    for (size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[j].first == nullptr || texts[j].second != texts[i].second) continue;
      Reading* later = texts[j].first;
      DeleteReading(word, later);
      texts[j].first = nullptr;
    }
  }
}

// Whether `text` holds a letter, a digit or a carried character: a word
// of the text, not its punctuation.
bool HoldsWordCharacter(std::string_view text) {
  for (char ch : text) {
    const auto b = static_cast<uint8_t>(ch);
    if (IsLatinLetter(b) || IsRussianLetter(b) || (b >= '0' && b <= '9') || b == kCarriedCharMark) return true;
  }
  return false;
}

// Whether the first reading of slot `word` is a word of the text that
// writes nothing: an article, "one" read as a pronoun.
bool WordVanishes(int word) {
  const WordSlot& slot = Words().Word(word);
  if (slot.first == nullptr) return false;
  const Reading& r = *slot.first;
  if (!HoldsWordCharacter(r.source.view())) return false;
  for (int v = 1; v <= WrittenVariants(r); ++v) {
    if (!IsNothing(r.ReadVariant(v).translation.view())) return false;
  }
  return true;
}

// A sentence whose every word writes nothing ("One.", "The.") would leave
// its punctuation alone: its words are written as they stand instead. A
// word that writes nothing beside one that writes something is left out as
// the translation wants.
void KeepWordsOfEmptySentence() {
  WordTable& words = Words();
  int n = words.word_count();
  std::vector<int> vanishing;
  for (int i = 1; i <= n; ++i) {
    if (WordVanishes(i)) {
      vanishing.push_back(i);
    } else if (words.Word(i).first != nullptr && HoldsWordCharacter(words.FirstReading(i).source.view())) {
      return;
    }
  }
  for (int i : vanishing) {
    Reading& r = *words.MutableWord(i).first;
    // Its key with the capitals and quotes the word was written with,
    // Latin letters too.
    const std::string key(ReadingKey(i, r).view());
    r.variant(1).translation = TranslationText(ApplyCasePattern(false, words.Word(i).case_pattern, key, ""));
    if (r.variants_used > 1) r.variants_used = 1;
  }
}

void EmitSentence() {
  TextWriter* writer = JobWriter();
  if (writer == nullptr) return;
  uint8_t direction = sentence_model.direction;
  if (pending.lead_items != nullptr) {
    writer->PutItems(pending.lead_items);
    pending.lead_items = nullptr;
  }
  WordTable& words = Words();
  int n = words.word_count();
  if (n == 0) return;
  if (direction == 0) KeepWordsOfEmptySentence();
  if (direction == 0) CarryOpeningQuotes();
  DecideFirstCapital(direction);
  const Reading& last = words.FirstReading(n);
  driver.last_punctuation = last.source.empty() ? 0 : last.source[0];
  if (last.source.view() == "|" && words.Word(n).first != nullptr) {
    Reading& r = *words.MutableWord(n).first;
    r.source = "*";
    if (r.variants_allocated() >= 1) r.variant(1).translation = "*";
  }
  FreeItems(dropped_markup.waiting);  // left by a job that stopped
  dropped_markup.waiting = nullptr;
  // Formatting follows the words the translation put in another order.
  MovedWordMarkup moved = TakeMovedWordMarkup();
  for (int i = 1; i <= n; ++i) {
    if (!moved.before.empty() && moved.before[i] != nullptr) writer->PutItems(moved.before[i]);
    WriteSlot(i, direction);
    if (!moved.after.empty() && moved.after[i] != nullptr) writer->PutItems(moved.after[i]);
  }
  if (dropped_markup.waiting != nullptr) {
    writer->PutItems(dropped_markup.waiting);
    dropped_markup.waiting = nullptr;
  }
}

}  // namespace vesk
