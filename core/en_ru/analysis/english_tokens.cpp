#include "core/en_ru/analysis/english_tokens.h"

#include <string>

#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/driver/token_analysis.h"
#include "core/frame/model/reading_list.h"

namespace vesk {

namespace {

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

// "has also been tested", "have already been", "has not been": the adverbs
// between a form of "have" and "been" (and "not") are read after "been", so that "has been" is read as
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
                  next == "often" || next == "widely" || next == "successfully" || next == "not" ||
                  next == "yet";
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

}  // namespace

// A possessive ("john's", "boys'") is looked up without the apostrophe;
// every reading, found or not, is marked "s".
void TryPossessive() {
  const uint8_t direction = sentence_model.direction;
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
  // The base is looked up in every open dictionary as a word is: a
  // technical dictionary before the general one adds its senses to the
  // general one's and hides none of its words (she's, Tom's).
  while (current_dictionary < dictionary_set.count &&
         (!PendingReadingsFound() || sentence_model.pending_readings->span == 1)) {
    ++current_dictionary;
    AnalyzeText(direction, base, 1);
  }
  current_dictionary = 1;
  WordText() = WordTextType(word);
  if (PendingReadingsFound()) sentence_model.pending_readings->source = SourceText(word);
  SetExtraCodes("s");
}

void PrepareEnglishToken(std::string& word) {
  ExpandContraction(word);
  MoveAdverbsAfterBeen(word);
}

}  // namespace vesk
