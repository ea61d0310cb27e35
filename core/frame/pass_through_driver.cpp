/*
 * Copies the input to the output a sentence at a time. Characters from the reader hook gather into
 * a token until a word-end character closes it; closed tokens and punctuation marks queue up as
 * words, and a sentence-end character or the end of the input flushes the queue to the job's
 * writer. Markup hangs on the open token, the last word or the sentence's start until the writer
 * takes it or it is freed.
 */
#include "core/frame/pass_through_driver.h"

#include <string>
#include <vector>

#include "core/frame/io/format_hooks.h"
#include "core/frame/io/markup_item.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

struct Word {
  std::string text;
  MarkupItem* items = nullptr;
};

// The words and markup of the sentence being read; frees what it still
// holds when the job stops early or fails.
struct Sentence {
  MarkupItem* lead_items = nullptr;
  std::vector<Word> words;
  std::string token;
  MarkupItem* token_items = nullptr;
  bool in_token = false;

  ~Sentence() {
    FreeItems(lead_items);
    FreeItems(token_items);
    for (Word& w : words) FreeItems(w.items);
  }

  // Markup met inside a token does not split it. Once Emit has emptied the words, new markup leads
  // the next sentence.
  void AttachItem(MarkupItem* item) {
    if (in_token) {
      AppendItem(token_items, item);
    } else if (!words.empty()) {
      AppendItem(words.back().items, item);
    } else {
      AppendItem(lead_items, item);
    }
  }

  void EndToken() {
    if (!in_token) return;
    if (g_format_hooks.output_item_hook != nullptr) g_format_hooks.output_item_hook();
    words.push_back(Word{token, token_items});
    token.clear();
    token_items = nullptr;
    in_token = false;
  }

  void Emit() {
    TextWriter* writer = JobWriter();
    bool write = writer != nullptr && g_job_flags.suppress_output == 0;
    if (lead_items != nullptr) {
      if (write) {
        writer->PutItems(lead_items);
      } else {
        FreeItems(lead_items);
      }
      lead_items = nullptr;
    }
    for (Word& w : words) {
      MarkupItem* items = w.items;
      // Cleared before the writer gets the list, so that a throw from PutWord does not leave
      // ~Sentence freeing a list already handed over.
      w.items = nullptr;
      if (write) {
        writer->PutWord(w.text, items, kWordInGroup);
      } else {
        FreeItems(items);
      }
    }
    words.clear();
  }
};

bool IsPunctuationWord(uint8_t c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0 && c != kEndOfTextChar;
}

}  // namespace

void RunPassThroughDriver() {
  FormatHooks& hooks = g_format_hooks;
  Sentence sentence;
  // Every round reads at least one character; the reader answers the end of
  // the input once it is consumed.
  while (!hooks.end_of_input_hook()) {
    uint8_t c = hooks.token_source_hook();
    while (c == kItemPendingChar) {
      sentence.AttachItem(TakePendingItem());
      c = hooks.token_source_hook();
    }
    if (!hooks.word_end_chars.test(c)) {
      if (!sentence.in_token) {
        sentence.in_token = true;
        sentence.token_items = nullptr;
        if (hooks.input_item_hook != nullptr) hooks.input_item_hook(sentence.token_items);
      }
      sentence.token.push_back(static_cast<char>(c));
      continue;
    }
    sentence.EndToken();
    if (IsPunctuationWord(c)) sentence.words.push_back(Word{std::string(1, static_cast<char>(c)), nullptr});
    // With no words queued nothing is flushed, and lead markup waits for the next sentence that
    // has some.
    if (hooks.sentence_end_chars.test(c) && !sentence.words.empty()) {
      sentence.Emit();
      if (hooks.progress_hook != nullptr && hooks.progress_hook()) return;
    }
  }
  // The input may end without a sentence-end character; the open token is closed first, or Emit
  // would miss it.
  sentence.EndToken();
  sentence.Emit();
}

}  // namespace vesk
