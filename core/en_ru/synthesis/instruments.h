// "with" before the thing a verb acts with. The dictionary gives "with" the
// preposition с (+ instrumental), which is right for company and for what a
// thing has ("with a friend": с другом; "tea with milk": с молоком); the
// instrument of an action takes the bare instrumental ("Cut the bread with
// a knife": Режьте хлеб ножом), and so does what a passive is done with
// ("covered with snow": покрытый снегом), unless the Russian verb joins
// things (связанный с). The synthesis runs this before it declines
// the noun groups; the noun keeps the instrumental the preposition names.
#ifndef CORE_EN_RU_SYNTHESIS_INSTRUMENTS_H_
#define CORE_EN_RU_SYNTHESIS_INSTRUMENTS_H_

namespace vesk {

// Writes nothing for each "with" that follows a verb and its object and
// comes before "a" or "an" and a thing (no person, no name), and for each
// "with" after a passive participle or passive verb before a noun group.
void RenderInstruments();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_INSTRUMENTS_H_
