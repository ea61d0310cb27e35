#include "core/ru_en/sentence_pass/english_noun_articles.h"

#include <algorithm>
#include <string>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/english_verb_groups.h"
#include "core/ru_en/sentence_pass/english_words.h"

namespace vesk {

namespace {

std::string_view LastWord(std::string_view text) {
  size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

// Words after which a noun group takes no article of its own.
bool IsDeterminer(std::string_view word) {
  static constexpr std::string_view kDeterminers[] = {
      "a",     "an",    "the",   "my",      "your",  "his",   "her",  "its",   "our",   "their",
      "this",  "that",  "these", "those",   "some",  "any",   "no",   "every", "each",  "all",
      "what",  "which", "whose", "another", "one",   "much",  "many", "several", "both",
      "either", "neither", "such", "own",   "whole", "other", "most", "few",   "little", "enough"};
  return OneOf(word, kDeterminers) || word.ends_with("'s") || word.ends_with("s'") ||
         (!word.empty() && word[0] >= '0' && word[0] <= '9');
}

// Some word of a modifier's text is a determiner or "of" (of this).
bool HasDeterminer(std::string_view text) {
  std::string lower = Lower(text);
  std::string_view rest = lower;
  while (!rest.empty()) {
    std::string_view word = FirstWord(rest);
    if (IsDeterminer(word) || word == "of") return true;
    rest.remove_prefix(std::min(rest.size(), word.size() + 1));
  }
  return false;
}

bool IsPronoun(std::string_view word) {
  static constexpr std::string_view kPronouns[] = {
      "i",        "you",       "he",       "she",        "it",      "we",       "they",     "me",
      "him",      "her",       "us",       "them",       "who",     "what",     "nothing",  "something",
      "anything", "everything", "everyone", "everybody", "someone", "somebody", "anyone",   "nobody",
      "oneself",  "himself",   "herself",  "itself",     "myself",  "yourself", "themselves", "ourselves",
      "this",     "that",      "these",    "those",      "one",     "none",     "each",     "all"};
  return OneOf(word, kPronouns);
}

// Nouns that name a substance or an idea and take no "a".
bool IsMassNoun(std::string_view word) {
  static constexpr std::string_view kMass[] = {
      "water",  "milk",    "tea",      "coffee",  "bread",     "music",    "time",      "money",
      "weather", "work",   "information", "news", "advice",    "help",     "food",      "love",
      "snow",   "rain",    "air",      "furniture", "homework", "knowledge", "data",    "software",
      "hardware", "juice", "meat",     "rice",    "sugar",     "salt",     "butter",    "cheese",
      "soup",   "fire",    "paper",    "health",  "happiness", "freedom",  "peace",     "life",
      "nature", "history", "science",  "art",     "sport",     "english",  "russian",   "french",
      "german", "mathematics", "physics", "chemistry", "literature", "traffic", "luggage", "baggage",
      "equipment", "progress", "research", "evidence", "output", "input",  "memory",    "space",
      "text",   "content", "support",  "access",  "permission", "security", "storage", "documentation",
      "oil",    "gas",     "wine",     "beer",    "chocolate", "fruit",    "fish",      "sand",
      "gold",   "silver",  "wood",     "glass",   "ice",       "light",    "power",     "energy",
      "electricity", "breakfast", "lunch", "dinner", "school", "home",     "bed",       "church",
      "college", "university", "television", "childhood", "youth", "age",      "death",
      "friendship", "courage", "patience", "fun", "noise",   "silence",  "darkness",  "rest"};
  return OneOf(word, kMass);
}

// A word the article test passes over: hidden (written as nothing).
bool Hidden(int slot) { return TextOf(slot) == "*" || TextOf(slot).empty(); }

int PreviousShown(int slot) {
  for (int k = slot - 1; k >= 1; --k) {
    if (!Hidden(k)) return k;
  }
  return 0;
}

bool IsPreposition(int slot) {
  std::string_view code = CodeOf(slot);
  if (code == kCodePreposition) return true;
  static constexpr std::string_view kPrepositions[] = {
      "in",    "on",     "at",   "to",     "from",  "into",   "onto",    "under", "over",  "behind",
      "near",  "beside", "by",   "with",   "without", "for",  "about",   "after", "before", "through",
      "across", "along", "around", "between", "among", "against", "towards", "toward", "inside",
      "outside", "above", "below", "during", "of",   "out of", "up",     "down",  "past",  "like"};
  return OneOf(Lower(LastWord(TextOf(slot))), kPrepositions);
}

bool IsModifier(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeAdjective || code == kCodeParticiple;
}

bool Capitalised(std::string_view text) { return !text.empty() && text[0] >= 'A' && text[0] <= 'Z'; }

// A word after which a clause begins: a conjunction or a comma.
bool StartsClause(int slot) {
  std::string_view code = CodeOf(slot);
  return code == kCodeSubordinator1 || code == kCodeSubordinator2 || code == kCodeSubordinator3 ||
         code == kCodeConjunction || code == kCodeComma;
}

// The article a common noun group at [start, noun] takes, or "" for none.
std::string ArticleOf(int start, int noun, std::string_view noun_word) {
  int before = PreviousShown(start);
  if (before == 0 && OpensKindHeading(noun_word)) return "";
  bool of_after = noun < WordCount() && Lower(FirstWord(TextOf(noun + 1))) == "of";
  // A group that begins a clause is its subject, known to the reader.
  bool subject = before == 0 || (StartsClause(before) && (CodeOf(before) != kCodeConjunction ||
                                                          CodeOf(PreviousShown(before)) == kCodeComma));
  if (subject || IsPreposition(before) || of_after) return "the";
  // An ordinal or a superlative singles the thing out (the first volume,
  // the best way).
  static constexpr std::string_view kSingling[] = {"first", "second", "third", "last",  "next",  "same",
                                                   "only",  "best",   "worst", "largest", "biggest", "main"};
  if (start != noun && OneOf(Lower(FirstWord(TextOf(start))), kSingling)) return "the";
  if (IsMassNoun(noun_word)) return "";
  return std::string(IndefiniteArticleFor(FirstWord(TextOf(start))));
}

// A plural subject that opens the sentence before its short form (дома
// построены, книги интересны) names things the reader knows: the houses.
bool SubjectOfShortForm(int noun) {
  if (PreviousShown(noun) != 0) return false;
  int next = noun + 1;
  while (next < WordCount() && (Hidden(next) || CodeOf(next) == kCodeAdverb)) ++next;
  return next < WordCount() && CodeOf(next) == kCodeShortAdjective;
}

void ArticleForNoun(int noun) {
  std::string_view text = TextOf(noun);
  if (Hidden(noun) || CodeOf(noun) != kCodeNoun) return;
  const Reading& reading = Words().FirstReading(noun);
  if (reading.name_mark.view() == "n") return;
  std::string_view mark = MarkOf(noun);
  if (mark > "4" && mark != "2") return;
  if ((mark == "2" || FirstPairOf(noun).number == '2') && !SubjectOfShortForm(noun)) return;
  std::string lower = Lower(text);
  // The copula of a verbless sentence may stand on its subject (врач
  // добрый: "doctor is" kind): the article goes before the noun all the same.
  for (std::string_view copula : {" is", " are", " am"}) {
    if (lower.size() > copula.size() && std::string_view(lower).ends_with(copula)) {
      lower.resize(lower.size() - copula.size());
      break;
    }
  }
  // A case written with its preposition ("of house", "with knife") takes
  // its article after the preposition.
  std::string_view lead = FirstWord(lower);
  bool definite_lead = lead == "of" || lead == "by" || lead == "to";
  bool indefinite_lead = lead == "with" || lead == "as";
  size_t skip = definite_lead || indefinite_lead ? lead.size() + 1 : 0;
  if (skip >= lower.size()) skip = 0;
  std::string_view word = std::string_view(lower).substr(skip);
  if (word.empty() || word.find(' ') != std::string_view::npos) return;
  if (IsPronoun(word) || IsDeterminer(word)) return;
  // Inside the sentence a capital marks a name.
  int start = noun;
  if (skip != 0) {
    if (Capitalised(text.substr(skip)) || IsMassNoun(word)) return;
    std::string article = definite_lead ? "the" : std::string(IndefiniteArticleFor(word));
    for (Reading* r = Words().MutableWord(noun).first; r != nullptr; r = r->next) {
      std::string t = FullSource(*r);
      if (t.size() > skip) StoreReadingText(*r, t.substr(0, skip) + article + " " + t.substr(skip));
    }
    return;
  }
  if (noun > 1 && PreviousShown(noun) != 0 && Capitalised(text)) return;
  while (start > 1 && (IsModifier(start - 1) || (Hidden(start - 1) && start - 1 > 1))) {
    --start;
    if (!Hidden(start) && HasDeterminer(TextOf(start))) return;
  }
  while (start < noun && Hidden(start)) ++start;
  int before = PreviousShown(start);
  // A word no dictionary knows before the group may be its modifier or a
  // name: the group is left as it is.
  if (before != 0 && CodeOf(before).empty()) return;
  if (before != 0 && !StartsClause(before)) {
    std::string b = Lower(LastWord(TextOf(before)));
    if (IsDeterminer(b) || CodeOf(before) == kCodeNumeral) return;
  }
  std::string first = Lower(FirstWord(TextOf(start)));
  if (IsDeterminer(first) && start != noun) return;
  std::string article = ArticleOf(start, noun, word);
  if (!article.empty()) PrependEnglishWord(start, article);
}

}  // namespace

std::string_view IndefiniteArticleFor(std::string_view next_word) {
  std::string w = Lower(next_word);
  if (w.starts_with("hour") || w.starts_with("honest") || w.starts_with("honour") || w.starts_with("heir")) return "an";
  if (w.starts_with("uni") || w.starts_with("use") || w.starts_with("usu") || w.starts_with("one") ||
      w.starts_with("eu")) {
    return "a";
  }
  return !w.empty() && (w[0] == 'a' || w[0] == 'e' || w[0] == 'i' || w[0] == 'o' || w[0] == 'u') ? "an" : "a";
}

void InsertNounArticles() {
  for (int k = 1; k <= WordCount(); ++k) ArticleForNoun(k);
}

}  // namespace vesk
