#include "core/en_ru/synthesis/possession.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/en_ru/synthesis/russian_verb_forms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kEst = "есть"_cp1251;
constexpr std::string_view kByl = "был"_cp1251;
constexpr std::string_view kNet = "нет"_cp1251;
constexpr std::string_view kNeBylo = "не было"_cp1251;
// The extra code the negation pass reads as "already handled".
constexpr std::string_view kHandledNegation = "+";
constexpr std::string_view kIm = "им"_cp1251;
constexpr std::string_view kU = "у"_cp1251;
constexpr std::string_view kCapitalU = "У"_cp1251;
// The mark the rule leaves on the verb it rewrote, so that the past can
// agree after the synthesis.
constexpr std::string_view kPossessionMark = "u";

std::string_view CodeOf(int k) { return Words().FirstReading(k).ReadVariant(1).code.view(); }

// "у меня" and the others for a personal pronoun; empty for any other word.
std::string_view OwnerPronoun(std::string_view s) {
  if (s == "i") return "у меня"_cp1251;
  if (s == "you") return "у вас"_cp1251;
  if (s == "he") return "у него"_cp1251;
  if (s == "she") return "у неё"_cp1251;
  if (s == "we") return "у нас"_cp1251;
  if (s == "they") return "у них"_cp1251;
  return {};
}

// The noun of the thing owned: past articles, adjectives, numerals and
// adverbs right after the verb; 0 when the verb has no such object.
int ThingAfter(int h) {
  for (int w = h + 1; w < WordCount(); ++w) {
    std::string_view code = CodeOf(w);
    if (code == kCodeNoun) return w;
    bool quantity = false;
    if (code == kCodeAdverb) {
      std::string word(VariantText(w, 1, Words().FirstReading(w)).view());
      quantity = IsQuantityWord(word);
    }
    if (w == h + 1 && FirstReadingKey(w) == "no") continue;
    if (code != kCodeArticle && code != kCodeAdjective && code != kCodeNumeral && !quantity) return 0;
  }
  return 0;
}

// Where the animate noun group that ends at `s` starts, when it opens its
// clause; 0 otherwise.
int OwnerGroupStart(int s) {
  const Reading& noun = Words().FirstReading(s);
  if (CodeOf(s) != kCodeNoun || noun.class_mark.view() != "o") return 0;
  int g = s;
  while (g > 1 && (CodeOf(g - 1) == kCodeAdjective || CodeOf(g - 1) == kCodeArticle)) --g;
  if (g == 1) return g;
  std::string_view before = CodeOf(g - 1);
  bool opens = before == kCodeComma || before == kCodeConjunction || before == kCodeSubordinator1 ||
               before == kCodeSubordinator2 || before == kCodeSubordinator3;
  return opens ? g : 0;
}

void MakeFixedWord(int k, std::string_view code, std::string_view text) {
  KeepFirstReading(k);
  Reading& r = *Words().MutableWord(k).first;
  r.variants_used = 1;
  Variant& v = r.variant(1);
  v.code = GrammarCode(code);
  v.ending_class = ShortString<2>();
  SetTranslation(k, 1, text);
}

// The first written letter of slot k in lower case, in every reading; true
// when the slot writes a text ("Моей" of "My" when "у" goes before it).
bool LowerFirstLetter(int k) {
  bool written = false;
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
    // A name keeps its capital (У Тома есть брат).
    if (r->name_mark.view() == "n") return true;
    for (int v = 1; v <= r->variants_allocated(); ++v) {
      TranslationText& t = r->variant(v).translation;
      if (t.empty() || t.view() == "*") continue;
      std::string text(t.view());
      uint8_t first = static_cast<uint8_t>(text[0]);
      if (IsRussianUpper(first)) {
        text[0] = static_cast<char>(RussianToLower(first));
        t.Assign(text);
      }
      written = true;
      break;
    }
  }
  return written;
}

}  // namespace

void RenderPossession() {
  for (int h = 2; h + 1 < WordCount(); ++h) {
    if (!FirstKeyMayBeginWith(h, "h")) continue;
    const WordKey key = FirstReadingKey(h);
    if (!OneOf(key.view(), {"have", "has", "had"})) continue;
    const Reading& verb = Words().FirstReading(h);
    const Variant& v1 = verb.ReadVariant(1);
    if (v1.code != kCodePlainVerb || !v1.translation.view().starts_with(kIm)) continue;
    const WordKey before = FirstReadingKey(h - 1);
    if (OneOf(before.view(), {"not", "never", "don't", "doesn't", "didn't", "do not", "does not",
                              "did not", "to", "will", "would", "can", "could", "must", "should"})) {
      continue;
    }
    int thing = ThingAfter(h);
    if (thing == 0) continue;
    const WordKey thing_key = FirstReadingKey(thing);
    if (OneOf(thing_key.view(), {"breakfast", "lunch", "dinner", "supper", "look", "fun", "shower",
                                  "bath", "rest", "walk", "swim", "drink", "talk", "chat", "try",
                                  "break", "seat", "party", "meal", "nap", "dream", "effect",
                                  "right", "nothing", "it", "them", "him", "her", "me", "us"})) {
      continue;
    }
    std::string_view pronoun = OwnerPronoun(before.view());
    int group = 0;
    if (pronoun.empty()) {
      group = OwnerGroupStart(h - 1);
      if (group == 0) continue;
    } else if (h - 1 > 1 && CodeOf(h - 2) != kCodeComma && CodeOf(h - 2) != kCodeConjunction &&
               CodeOf(h - 2) != kCodeSubordinator1 && CodeOf(h - 2) != kCodeSubordinator2 &&
               CodeOf(h - 2) != kCodeSubordinator3) {
      continue;
    }
    bool past = key == "had";
    // "have no": у нас нет денег, у нас не было денег. "no" writes nothing
    // and puts the thing in the genitive; the negation is the verb's.
    bool none = FirstReadingKey(h + 1) == "no";
    if (none) {
      MakeFixedWord(h + 1, kCodePreposition, "*");
      Reading& no = *Words().MutableWord(h + 1).first;
      no.variant(1).mark = Mark("2");
      no.extra_code = ShortString<2>(kHandledNegation);
    }
    MakeFixedWord(h, kCodeVerbDerived, none ? (past ? kNeBylo : kNet) : (past ? kByl : kEst));
    Words().MutableWord(h).first->extra_code = ShortString<2>(kPossessionMark);
    if (!pronoun.empty()) {
      MakeFixedWord(h - 1, kCodeAdverb, pronoun);
      continue;
    }
    bool refused = false;
    InsertComma(group, refused);
    if (refused) return;
    // "у" opens the sentence and takes its capital from the first word that
    // writes a text.
    bool capital = group == 1;
    for (int k = 2; capital && k < WordCount(); ++k) {
      if (LowerFirstLetter(k)) break;
    }
    Reading& u = *Words().MutableWord(group).first;
    u.source = "at";
    u.variant(1).translation = capital ? kCapitalU : kU;
    u.variant(1).code = GrammarCode(kCodePreposition);
    u.variant(1).mark = Mark("2");
    ++h;
  }
}

void AgreePossessionPast() {
  for (int h = 1; h < WordCount(); ++h) {
    Reading* r = Words().MutableWord(h).first;
    if (r == nullptr || r->extra_code.view() != kPossessionMark || FirstReadingKey(h) != "had") continue;
    if (r->ReadVariant(1).translation.view() == kNeBylo) continue;
    int thing = ThingAfter(h);
    if (thing == 0) continue;
    std::string_view mark = Words().FirstReading(thing).ReadVariant(1).mark.view();
    // A thing counted by a word of quantity or a numeral above one takes
    // the neuter ("было много друзей", "было две собаки").
    for (int k = h + 1; k < thing; ++k) {
      std::string word(VariantText(k, 1, Words().FirstReading(k)).view());
      const WordKey source = FirstReadingKey(k);
      bool numeral = (CodeOf(k) == kCodeNumeral || OneOf(source.view(), {"two", "three", "four"})) &&
                     source != "one" && source != "1";
      if ((CodeOf(k) == kCodeAdverb && IsQuantityWord(word)) || numeral) mark = "4";
    }
    std::string_view text = mark == "2"   ? "были"_cp1251
                            : mark == "3" ? "была"_cp1251
                            : mark == "4" ? "было"_cp1251
                                          : kByl;
    SetTranslation(h, 1, text);
  }
}

}  // namespace vesk
