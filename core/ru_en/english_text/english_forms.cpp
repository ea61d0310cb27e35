/*
 * Builds English plurals, -ing forms, past forms and adverbs from the spelling of small-letter
 * text, and writes finished text into the readings of a word slot. The form builders only take and
 * return text; those that treat a phrase as a head and a tail split it at the first blank, inflect
 * one part and join the two again. Text on its way to a reading first gets the capitals and
 * apostrophes of its slot's case pattern, then goes through one store function that updates both
 * the short and the full copy. Only the two slot setters at the end touch the shared word table.
 */
#include "core/ru_en/english_text/english_forms.h"

#include <initializer_list>
#include <utility>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/carried_tokens.h"

namespace vesk {

namespace {

constexpr size_t kMaxBuilt = 255;
constexpr size_t kMaxRest = 80;

// y counts as a vowel here, so "gym" has one; callers that need it to be a consonant rule it out
// themselves.
bool IsVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}
bool IsPastVowel(char c) { return c != 'y' && IsVowel(c); }
// Letters such as w, x and k are left out, so "fix" gives "fixing" and "show" gives "showed" with
// no doubled letter.
bool IsDoubling(char c) {
  return c == 'b' || c == 'd' || c == 'g' || c == 'l' || c == 'm' || c == 'n' || c == 'p' ||
         c == 'r' || c == 's' || c == 't';
}

// No form is built for a word written as nothing.
bool Unformed(std::string_view text) { return text.empty() || text == "*"; }

std::string Capped(std::string text, size_t limit = kMaxBuilt) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// `word`, then one blank and `rest` (cut to 80) when `rest` is not empty.
std::string Rejoin(std::string word, std::string_view rest) {
  if (!rest.empty()) {
    word.push_back(' ');
    word.append(rest.substr(0, kMaxRest));
  }
  return Capped(std::move(word));
}

// Splits at the first blank: the word before it and the rest after it.
void SplitFirstWord(std::string_view text, std::string_view& word, std::string_view& rest) {
  size_t blank = text.find(' ');
  word = text.substr(0, blank);
  // Without a blank the position is npos, and npos + 1 wraps to 0; the test keeps the whole text
  // from coming back a second time as the rest.
  rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
}

}  // namespace

// Nouns English uses only in one number, whose Russian counterparts have
// a plural (новости: news, сведения: information, исследования: research).
bool HasNoPlural(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "news",     "information", "advice",   "equipment", "research", "evidence", "knowledge",
      "progress", "furniture",   "software", "luggage",   "baggage",  "homework", "feedback",
      "data",     "people",      "police",   "cattle",    "staff",    "mathematics", "physics",
      "economics", "statistics", "politics", "means",     "series",   "species",
      // The months: 12 марта is the 12th of March, never marches.
      "january", "february", "march", "april", "may", "june", "july", "august", "september",
      "october", "november", "december"};
  for (std::string_view k : kWords) {
    // Only the whole word in small letters matches; a compound or a capitalized word goes on to
    // the ordinary endings.
    if (w == k) return true;
  }
  return false;
}

namespace {

// Plurals not made by an ending (a compound keeps its head's: workmen).
std::string_view IrregularPluralTail(std::string_view w, std::string_view& singular) {
  static constexpr std::pair<std::string_view, std::string_view> kPlurals[] = {
      {"woman", "women"}, {"man", "men"},       {"child", "children"}, {"tooth", "teeth"},
      {"foot", "feet"},   {"mouse", "mice"},    {"goose", "geese"},    {"person", "people"},
      {"knife", "knives"}, {"wife", "wives"},   {"life", "lives"},     {"leaf", "leaves"},
      {"half", "halves"}, {"shelf", "shelves"}, {"wolf", "wolves"},    {"thief", "thieves"},
      {"analysis", "analyses"}, {"crisis", "crises"}, {"criterion", "criteria"},
      {"phenomenon", "phenomena"}};
  for (auto [one, many] : kPlurals) {
    // A compound needs at least three letters before the listed noun: "midwife" gives "midwives",
    // while "behalf", with two before "half", is not taken for one. "man" is left to the test
    // below, which has its own exceptions.
    if (w == one || (one.size() >= 3 && w.size() > one.size() + 2 && w.ends_with(one) && one != "man")) {
      singular = one;
      return many;
    }
  }
  // The words ruled out merely end in these letters and take a plain -s (humans, germans). "man"
  // itself was already found in the table.
  if (w.size() > 3 && w.ends_with("man") && w != "human" && w != "german" && w != "roman" && w != "shaman" &&
      w != "talisman") {
    singular = "man";
    return "men";
  }
  return {};
}

// A word in -o that takes -s: after a vowel (video, radio) and the
// shortened and borrowed words (photo, piano, memo, logo, macro).
bool TakesSAfterO(std::string_view w) {
  if (w.size() >= 2 && IsVowel(w[w.size() - 2]) && w[w.size() - 2] != 'y') return true;
  static constexpr std::string_view kWords[] = {"photo", "piano", "memo", "logo", "kilo", "auto",
                                                "demo", "disco", "euro", "casino", "macro", "metro",
                                                "typo", "info", "repo", "combo", "promo", "solo"};
  for (std::string_view k : kWords) {
    if (w.ends_with(k)) return true;
  }
  return false;
}

}  // namespace

std::string PluralizeWord(std::string_view w) {
  if (Unformed(w) || HasNoPlural(w)) return std::string(w);
  std::string_view singular;
  std::string_view irregular = IrregularPluralTail(w, singular);
  if (!irregular.empty()) {
    // Only the matched tail is replaced: "workman" keeps its first four letters and takes "men".
    return Capped(std::string(w.substr(0, w.size() - singular.size())) + std::string(irregular));
  }
  std::string out(w);
  // This has to come before the -es branch, which takes any other word in -o: "photo" gives
  // "photos", "hero" gives "heroes".
  if (w.ends_with("o") && TakesSAfterO(w)) {
    out += "s";
  } else if (w.ends_with("s") || w.ends_with("o") || w.ends_with("ch") || w.ends_with("x") ||
      w.ends_with("sh")) {
    out += "es";
  } else if (!w.ends_with("y")) {
    out += "s";
  } else if (w.size() < 2 || IsVowel(w[w.size() - 2])) {
    // A lone "y" has no letter to drop before the ending.
    out += "s";
  } else {
    // Reached only for y after a consonant: "city" gives "cities", while "day" took -s above.
    out.pop_back();
    out += "ies";
  }
  return Capped(std::move(out));
}

// The text is not split, so a phrase takes the ending on its last word.
std::string PluralizeRendering(std::string_view word) { return PluralizeWord(word); }

std::string MakeEnglishPlural(std::string_view text) {
  std::string_view word, rest;
  SplitFirstWord(text, word, rest);
  if (text.find(' ') == std::string_view::npos) return PluralizeWord(text);
  // The head is taken to be the first word: "point of view" gives "points of view".
  return Rejoin(PluralizeWord(word), rest);
}

std::string MakeEnglishPhrasePlural(std::string_view text) {
  if (text.find(' ') == std::string_view::npos) return PluralizeWord(text);
  std::string_view word, rest;
  SplitFirstWord(text, word, rest);
  // The cut comes before the plural is made, so an ending added to a long rest is not what the
  // 80-letter limit removes.
  rest = rest.substr(0, kMaxRest);
  for (std::string_view particle :
       {"in", "for", "on", "by", "into", "to", "before", "after", "under"}) {
    // The first word takes the plural only when the particle is all that follows it ("passer by":
    // "passers by"); otherwise the ending goes on the rest ("hard disk": "hard disks").
    if (rest == particle) return Rejoin(PluralizeWord(word), rest);
  }
  return Capped(std::string(word) + " " + PluralizeWord(rest));
}

std::string MakeEnglishIngForm(std::string_view text) {
  if (Unformed(text)) return std::string(text);
  // The rule for a final e would drop it and give "bing".
  if (text == "be") return "being";
  std::string_view word_view, rest;
  SplitFirstWord(text, word_view, rest);
  std::string word(word_view);
  size_t n = word.size();
  if (n >= 2 && word.back() == 'e') {
    char before = word[n - 2];
    // A final e drops after a consonant or u (make: making, argue: arguing), and -ie turns into y
    // (die: dying). After another vowel it stays (see: seeing).
    if (before == 'u' || !IsVowel(before)) {
      word.pop_back();
    } else if (before == 'i') {
      word.resize(n - 2);
      word += "y";
    }
  } else if (n > 2 && word.back() != 'e' && IsDoubling(word[n - 1]) && IsVowel(word[n - 2]) &&
             !IsVowel(word[n - 3])) {
    // As the past form: only a word of one vowel doubles (stopping, but
    // monitoring, visiting).
    int vowels = 0;
    for (size_t i = 0; i + 1 < n; ++i) vowels += IsVowel(word[i]) ? 1 : 0;
    if (vowels == 1) word.push_back(word[n - 1]);
  }
  word += "ing";
  return Rejoin(std::move(word), rest);
}

std::string MakeEnglishPastForm(std::string_view text) {
  if (Unformed(text)) return std::string(text);
  size_t separator = text.find(' ');
  // A hyphen splits only a text without blanks, and the parts are joined again with a blank:
  // "check-in" gives "checked in".
  if (separator == std::string_view::npos) separator = text.find('-');
  // A separator at the first or second letter leaves the whole text one word.
  if (separator != std::string_view::npos && separator < 2) separator = std::string_view::npos;
  std::string word(text.substr(0, separator));
  std::string_view rest =
      separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
  size_t n = word.size();
  if (n >= 2 && IsDoubling(word[n - 1]) && IsVowel(word[n - 2])) {
    int vowels = 0;
    // The last letter is a consonant by the test above and is not counted. "stop" has one vowel
    // and gives "stopped"; "need" and "visit" have two and double nothing.
    for (size_t i = 0; i + 1 < n; ++i) vowels += IsVowel(word[i]) ? 1 : 0;
    if (vowels == 1) word.push_back(word[n - 1]);
  }
  if (word.ends_with("y")) {
    // "play" gives "played", "try" gives "tried"; a lone "y" has no letter before it to test and
    // takes -ed.
    if (word.size() < 2 || IsPastVowel(word[word.size() - 2])) {
      word += "ed";
    } else {
      word.pop_back();
      word += "ied";
    }
  } else if (word.ends_with("e")) {
    word += "d";
  } else {
    word += "ed";
  }
  // Here the limit of 80 holds for the whole result, not just the rest, so a long phrase loses
  // letters at its end.
  return Capped(Rejoin(std::move(word), rest), kMaxRest);
}

std::string MakeEnglishAdverb(std::string_view t) {
  if (Unformed(t)) return std::string(t);
  std::string out(t);
  if (t.ends_with("ing")) return out;
  // "simple" swaps its e for y (simply); adding -ly would double the l sound in writing.
  if (t.ends_with("le")) {
    out.pop_back();
    out += "y";
  } else if (t.ends_with("y")) {
    out.pop_back();
    out += "ily";
  } else {
    out += "ly";
  }
  return Capped(std::move(out));
}

std::string CaseEnglishText(CasePattern p, std::string_view text) {
  // A pattern out of range is treated as pattern 0 before it is decoded.
  if (p > kMaxCasePattern) p = 0;
  std::string out(text);
  int capitals = CapitalsOf(p);
  for (size_t i = 0; i < out.size(); ++i) {
    // 0 raises nothing, 1 only the first character, and any other value all small Latin letters;
    // other bytes stay as they are.
    if (capitals == 0 || (capitals == 1 && i > 0)) break;
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  int apostrophes = ApostrophesOf(p);
  // 1 puts an apostrophe before the text, 2 after it, 3 on both sides. This follows the capitals,
  // since an apostrophe in front would take the place of the first letter.
  if (apostrophes == 1 || apostrophes == 3) out.insert(out.begin(), '\'');
  if (apostrophes == 2 || apostrophes == 3) out.push_back('\'');
  return Capped(std::move(out));
}

void StoreReadingText(Reading& reading, std::string_view text) {
  // A later part of a hyphenated compound ("-row" of конец-строки) takes
  // no word before it: an article, a preposition or a copula would stand
  // inside the compound.
  const std::string old = FullSource(reading);
  // With "-row" stored, a new "the -row" is put back to "-row", but "-rows" does not end with the
  // old text and is stored as given. A text starting with two hyphens is not taken for a compound
  // part.
  if (old.size() > 1 && old[0] == '-' && old[1] != '-' && text.size() > old.size() && text.ends_with(old)) {
    text = old;
  }
  // The old text must be read before this line overwrites the source. The short field has a fixed
  // capacity and takes a cut, while the full text is handed on separately.
  reading.source = SourceText(text.substr(0, CarriedSafeCut(text, SourceText::kCapacity)));
  KeepFullSource(&reading, text);
}

void SetReadingText(int slot, Reading& reading, std::string_view text) {
  CasePattern p = Words().MutableWord(slot).case_pattern;
  StoreReadingText(reading, CaseEnglishText(p, text));
}

void SetSlotText(int slot, std::string_view text) {
  WordSlot& w = Words().MutableWord(slot);
  std::string cased = CaseEnglishText(w.case_pattern, text);
  // The text is cased once and goes to the whole chain, but the compound test runs against each
  // reading's own old text. A slot without readings is left unchanged.
  for (Reading* r = w.first; r != nullptr; r = r->next) StoreReadingText(*r, cased);
}

}  // namespace vesk
