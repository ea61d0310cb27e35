#include "core/en_ru/synthesis/destinations.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Whether `form` is a regular form of `base`: itself, -s/-es/-ies, -ed/-d/
// -ied, -ing (with a lost "e" or a doubled consonant).
bool IsFormOf(std::string_view form, std::string_view base) {
  if (form == base) return true;
  if (!form.starts_with(base.substr(0, base.size() - 1))) return false;
  std::string b(base);
  auto is = [&](std::string_view s) { return form == s; };
  if (is(b + "s") || is(b + "es") || is(b + "ed") || is(b + "d") || is(b + "ing")) return true;
  char last = b.back();
  std::string stem = b.substr(0, b.size() - 1);
  if (last == 'e' && is(stem + "ing")) return true;
  if (last == 'y' && (is(stem + "ies") || is(stem + "ied"))) return true;
  return is(b + last + "ed") || is(b + last + "ing");
}

bool FormOfAny(std::string_view form, std::initializer_list<std::string_view> bases) {
  for (std::string_view b : bases) {
    if (IsFormOf(form, b)) return true;
  }
  return false;
}

constexpr std::string_view kK = "к"_cp1251;
constexpr std::string_view kV = "в"_cp1251;
constexpr std::string_view kNa = "на"_cp1251;
constexpr std::string_view kS = "с"_cp1251;

// The verb that "to" at `k` belongs to: the nearest verb before it in the
// same clause, past its object; 0 when none.
int VerbBefore(int k) {
  for (int w = k - 1; w >= 1; --w) {
    std::string_view code = Words().FirstReading(w).ReadVariant(1).code.view();
    if (code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation ||
        code == kCodeConjunction || code == kCodePreposition || code == kCodeSubordinator1 ||
        code == kCodeSubordinator2 || code == kCodeSubordinator3) {
      return 0;
    }
    if (IsVerbCode(code) || code == kCodeParticiple) return w;
  }
  return 0;
}

// The first variant of `r` that is a noun; 0 when none is.
int NounVariant(const Reading& r) {
  for (int v = 1; v <= r.variants_allocated(); ++v) {
    if (r.variant(v).code == kCodeNoun) return v;
  }
  return 0;
}

// The noun that the preposition at `k` governs: past articles, adjectives,
// participles and numerals; 0 when another word comes first.
int NounAfter(int k) {
  for (int w = k + 1; w < WordCount(); ++w) {
    const Reading& r = Words().FirstReading(w);
    std::string_view code = r.ReadVariant(1).code.view();
    if (code == kCodeNoun) return w;
    // A name of several words whose first words agree with its noun (New
    // Zealand: Новая Зеландия) is the place itself.
    if (r.name_mark.view() == "n" && NounVariant(r) > 0) return w;
    if (code == kCodeArticle || code == kCodeAdjective || code == kCodeParticiple || code == kCodeNumeral) {
      continue;
    }
    // A word no dictionary knows is a name: a place ("to Paris").
    if (Words().FirstReading(w).span <= 0) return w;
    return 0;
  }
  return 0;
}

bool IsPersonalPronoun(std::string_view source) {
  return OneOf(source, {"me", "you", "him", "her", "us", "them", "it", "i", "he", "she", "we", "they",
                        "whom", "who", "everybody", "everyone", "somebody", "someone", "anybody",
                        "anyone", "nobody", "each", "other"});
}

}  // namespace

bool IsMotionVerbForm(std::string_view form) {
  if (OneOf(form, {"went", "gone", "ran", "drove", "driven", "flew", "flown", "rode", "ridden",
                   "brought", "sent", "wrote", "written", "moved", "put", "got",
                   "gotten", "led", "fell", "fallen"})) {
    return true;
  }
  if (OneOf(form, {"fled", "swam", "swum"})) return true;
  return FormOfAny(form, {"go", "run", "drive", "fly", "ride", "walk", "travel",
                          "move", "hurry", "rush", "bring", "send", "write", "copy", "save",
                          "upload", "download", "add", "print", "export", "output", "redirect",
                          "carry", "deliver", "transfer", "sail", "swim", "head", "lead",
                          "invite", "climb", "fall", "jump", "install", "push", "commit", "log",
                          "dump", "emigrate", "migrate", "get", "relocate", "march", "hike",
                          "cycle", "commute", "wander", "stroll", "race", "dash", "crawl", "hasten",
                          "flee", "escape", "evacuate", "transport", "ship", "mail", "post",
                          "forward", "deport", "hitchhike", "journey", "voyage",
                          "immigrate", "retreat"});
}

bool IsComingVerbForm(std::string_view form) {
  return form == "came" || IsFormOf(form, "come") || IsFormOf(form, "return");
}

bool IsSpeakingVerbForm(std::string_view form) {
  if (OneOf(form, {"spoke", "spoken"})) return true;
  return FormOfAny(form, {"speak", "talk", "chat"});
}

bool TakesNa(std::string_view stem) {
  static constexpr std::string_view kNaStems[] = {
      "станци"_cp1251,  "вокзал"_cp1251,   "работ"_cp1251,  "почт"_cp1251,      "концерт"_cp1251,
      "урок"_cp1251,    "лекци"_cp1251,    "рын"_cp1251,    "завод"_cp1251,     "фабрик"_cp1251,
      "собрани"_cp1251, "улиц"_cp1251,     "площад"_cp1251, "север"_cp1251,     "восток"_cp1251,
      "запад"_cp1251,   "остров"_cp1251,   "пляж"_cp1251,   "берег"_cp1251,     "кухн"_cp1251,
      "стадион"_cp1251, "выставк"_cp1251,  "экзамен"_cp1251, "встреч"_cp1251,   "вечеринк"_cp1251,
      "свадьб"_cp1251,  "заняти"_cp1251,   "остановк"_cp1251, "спектакл"_cp1251, "конференци"_cp1251,
      "дач"_cp1251,     "балкон"_cp1251,   "этаж"_cp1251,   "сервер"_cp1251,    "диск"_cp1251,
      "экран"_cp1251,   "сайт"_cp1251,     "поле"_cp1251,   "пол"_cp1251,       "стол"_cp1251,
      "футбол"_cp1251,  "матч"_cp1251,     "родин"_cp1251,  "курорт"_cp1251,    "юг"_cp1251,
      "обед"_cp1251,    "ужин"_cp1251,     "завтрак"_cp1251, "праздник"_cp1251, "семинар"_cp1251,
  };
  for (std::string_view s : kNaStems) {
    // The stems of a few short words must match whole: "пол" is not "полк",
    // "юг" not "юго-".
    if (s.size() <= 3 ? stem == s : stem.starts_with(s)) return true;
    // A noun in -ия keeps the stem without its и (станц, лекц).
    if (s.size() > 3 && s.back() == "и"_cp1251[0] && stem == s.substr(0, s.size() - 1)) return true;
  }
  return false;
}

void RenderDestinations() {
  for (int k = 2; k < WordCount() - 1; ++k) {
    const WordSlot& slot = Words().Word(k);
    if (slot.first == nullptr || slot.first->source.view() != "to") continue;
    Reading& to = *Words().MutableWord(k).first;
    if (to.variants_allocated() < 1) continue;
    Variant& p = to.variant(1);
    if (p.code != kCodePreposition || p.translation.view() != kK) continue;
    int verb = VerbBefore(k);
    if (verb == 0) continue;
    const Reading& vr = Words().FirstReading(verb);
    std::string_view vsource = vr.source.view();
    std::string_view vbase = vr.base.view();
    int noun = NounAfter(k);
    if (noun == 0) continue;
    const Reading& nr = Words().FirstReading(noun);
    if (IsSpeakingVerbForm(vsource) || IsSpeakingVerbForm(vbase)) {
      p.translation = kS;
      p.mark = Mark("5");
      continue;
    }
    // "come to" a thing is to approach it ("came to the house": к дому);
    // only a named place is the destination ("came to Paris").
    bool coming = IsComingVerbForm(vsource) || IsComingVerbForm(vbase);
    if (coming && nr.span > 0 && nr.name_mark.view() != "n") continue;
    if (!coming && !IsMotionVerbForm(vsource) && !IsMotionVerbForm(vbase)) continue;
    bool place = nr.span <= 0 || nr.ReadVariant(1).code != kCodeNoun ||
                 (nr.class_mark.view() != "o" && !IsPersonalPronoun(nr.source.view()));
    if (!place) continue;
    const int nv = NounVariant(nr);
    bool na = nr.span > 0 && nv > 0 && TakesNa(nr.ReadVariant(nv).translation.view());
    p.translation = na ? kNa : kV;
    p.mark = Mark("4");
  }
}

}  // namespace vesk
