/*
 * Swaps the prepositional form of certain nouns for a locative held in a fixed table.
 * UseLocativeInU runs once the noun's variant already holds its prepositional text, since that
 * text is the lookup key. It checks the gender mark and the governing preposition first, then
 * writes the table's form back into the same reading; if a check or the lookup fails, the reading
 * stays unchanged.
 */
#include "core/en_ru/synthesis/locative_forms.h"

#include <string>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

struct Locative {
  std::string_view prepositional;
  std::string_view locative;
};

// The match is on the whole string, so a capitalised form or a text of several words finds
// nothing. Row order doesn't matter.
constexpr Locative kLocatives[] = {
    {"аэропорте"_cp1251, "аэропорту"_cp1251}, {"бое"_cp1251, "бою"_cp1251},
    {"боке"_cp1251, "боку"_cp1251},           {"береге"_cp1251, "берегу"_cp1251},
    {"ветре"_cp1251, "ветру"_cp1251},         {"верхе"_cp1251, "верху"_cp1251},
    {"глазе"_cp1251, "глазу"_cp1251},         {"годе"_cp1251, "году"_cp1251},
    {"дыме"_cp1251, "дыму"_cp1251},           {"крае"_cp1251, "краю"_cp1251},
    {"лбе"_cp1251, "лбу"_cp1251},             {"лесе"_cp1251, "лесу"_cp1251},
    {"льде"_cp1251, "льду"_cp1251},           {"луге"_cp1251, "лугу"_cp1251},
    {"мосте"_cp1251, "мосту"_cp1251},         {"носе"_cp1251, "носу"_cp1251},
    {"плене"_cp1251, "плену"_cp1251},         {"поле"_cp1251, "полу"_cp1251},
    {"порте"_cp1251, "порту"_cp1251},         {"пруде"_cp1251, "пруду"_cp1251},
    {"рае"_cp1251, "раю"_cp1251},             {"ряде"_cp1251, "ряду"_cp1251},
    {"рте"_cp1251, "рту"_cp1251},             {"саде"_cp1251, "саду"_cp1251},
    {"снеге"_cp1251, "снегу"_cp1251},         {"тыле"_cp1251, "тылу"_cp1251},
    {"угле"_cp1251, "углу"_cp1251},           {"цехе"_cp1251, "цеху"_cp1251},
    {"шкафе"_cp1251, "шкафу"_cp1251},
};

// Whether в or на governs slot `word`, past the adjectives, participles,
// articles and numerals of its group.
bool AfterInOrOn(int word) {
  // Walks back from the noun: for "в тёмном лесе" it skips the adjective and stops at the
  // preposition. Another noun or a verb in between ends the search with false.
  for (int k = word - 1; k >= 1; --k) {
    const Reading& r = Words().FirstReading(k);
    std::string_view code = r.ReadVariant(1).code.view();
    if (code == kCodeAdjective || code == kCodeParticiple || code == kCodeArticle ||
        code == kCodeNumeral) {
      continue;
    }
    if (code != kCodePreposition || r.variants_used != 1) return false;
    std::string text(VariantText(k, 1, r).view());
    return text == "в"_cp1251 || text == "во"_cp1251 || text == "на"_cp1251;
  }
  return false;
}

}  // namespace

std::string_view LocativeInU(std::string_view prepositional) {
  for (const Locative& l : kLocatives) {
    if (l.prepositional == prepositional) return l.locative;
  }
  return {};
}

void UseLocativeInU(int word, int variant) {
  Reading* r = Words().MutableWord(word).first;
  if (r == nullptr || r->variants_allocated() < variant || variant != 1) return;
  // Mark "1" is masculine. Without it the neuter "поле" (field) would match the row meant for
  // "пол" (floor) and become "полу".
  if (r->variant(variant).mark.view() != "1" || !AfterInOrOn(word)) return;
  std::string text(VariantText(word, variant, *r).view());
  std::string_view locative = LocativeInU(text);
  if (!locative.empty()) SetReadingTranslation(word, variant, *r, locative);
}

}  // namespace vesk
