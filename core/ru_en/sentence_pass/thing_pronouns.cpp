#include "core/ru_en/sentence_pass/thing_pronouns.h"

#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/russian_word_rules.h"

namespace vesk {

namespace {

// What the last noun of a gender was: 0 none, 1 a person, 2 a thing.
enum Antecedent { kNone = 0, kPerson = 1, kThing = 2 };

struct RememberedNouns {
  Antecedent masculine = kNone;
  Antecedent feminine = kNone;
};

bool IsPersonalPronoun(std::string_view text) {
  static constexpr std::string_view kPronouns[] = {"i",   "you", "he",  "she", "it",  "we",   "they",
                                                   "me",  "him", "her", "us",  "them", "his", "its",
                                                   "my",  "your", "our", "their", "this", "that", "what",
                                                   "who", "which", "whom", "oneself", "nothing"};
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  for (std::string_view p : kPronouns) {
    if (lower == p) return true;
  }
  return false;
}

// The gender digit of a noun slot's singular reading (1 masculine, 3
// feminine), 0 for anything else.
char NounGender(int slot) {
  if (CodeOf(slot) != kCodeNoun || IsPersonalPronoun(TextOf(slot)) || TextOf(slot).empty()) return 0;
  if (EndingClassOf(slot).empty()) return 0;
  uint8_t number = FirstPairOf(slot).number;
  return number == '1' || number == '3' ? static_cast<char>(number) : 0;
}

Antecedent KindOf(int slot) {
  return Words().FirstReading(slot).class_mark.view() == "o" ? kPerson : kThing;
}

Antecedent& Remembered(RememberedNouns& nouns, char gender) {
  return gender == '1' ? nouns.masculine : nouns.feminine;
}

// The English of a pronoun of a thing, or empty when `text` is no
// third-person pronoun of a person; `gender` gets its gender.
std::string_view ThingForm(std::string_view text, char& gender) {
  std::string lower(text);
  if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = static_cast<char>(lower[0] + 32);
  gender = 0;
  if (lower == "he" || lower == "him") gender = '1';
  if (lower == "she") gender = '3';
  if (lower == "he" || lower == "she" || lower == "him") return "it";
  if (lower == "his") {
    gender = '1';
    return "its";
  }
  if (lower == "her") {
    gender = '3';
    // An object "her" before no noun is "it", a possessive "its".
    return "it";
  }
  return "";
}

// A person's verb after the pronoun (he said, she thought): the pronoun is
// a person whatever noun came before.
bool SaysOrThinks(int pronoun) {
  int k = pronoun + 1;
  while (k <= WordCount() && (CodeOf(k) == kCodeAdverb || CodeOf(k) == kCodeNone)) ++k;
  if (k > WordCount() || !IsVerbClass(CodeOf(k))) return false;
  return IsVerbOfSaying(TextOf(k));
}

}  // namespace

void RenderThingPronouns() {
  RememberedNouns here;
  for (int k = 1; k <= WordCount(); ++k) {
    char gender = NounGender(k);
    if (gender != 0) {
      Remembered(here, gender) = KindOf(k);
      continue;
    }
    if (CodeOf(k) != kCodeNoun && CodeOf(k) != kCodeAdjective) continue;
    std::string_view form = ThingForm(TextOf(k), gender);
    if (form.empty()) continue;
    Antecedent before = Remembered(here, gender);
    if (before != kThing || SaysOrThinks(k)) continue;
    // "her" before a noun is the possessive.
    if (form == "it" && CodeOf(k + 1) == kCodeNoun && (TextOf(k) == "her" || TextOf(k) == "Her")) form = "its";
    if (CodeOf(k) == kCodeAdjective) form = "its";
    RenderWord(k, form);
  }
}

}  // namespace vesk
