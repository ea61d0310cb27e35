// "in" and "at" before a place that Russian names with на. The dictionary
// gives "in" the preposition в, which is right for most places (в городе,
// в доме) and wrong for the nouns that take на: open places, events,
// stations and work (на кухне, на станции, на работе), and the parts of a
// document or a screen (на рисунке 2, на странице 5, на экране). Runs
// before the noun groups are declined; the case stays the one в had.
#ifndef CORE_EN_RU_SYNTHESIS_PLACE_PREPOSITIONS_H_
#define CORE_EN_RU_SYNTHESIS_PLACE_PREPOSITIONS_H_

#include <string_view>

namespace vesk {

// Whether a Russian noun stem (small letters, cp1251) names a part of a
// document or a display that takes на: рисун(ок), график, схем(а),
// диаграмм(а), слайд, страниц(а), фотографи(я).
bool TakesNaInDocument(std::string_view stem);

// Turns в (prepositional or accusative) before such a noun, after its
// article, adjectives and numerals, into на.
void RenderPlacesWithNa();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_PLACE_PREPOSITIONS_H_
