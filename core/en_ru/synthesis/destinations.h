// "to" before the place a verb of motion or transfer goes to. The dictionary
// gives "to" the preposition к (+ dative), which is right before a person
// ("He went to the doctor": к врачу) and wrong before a place: Russian says
// в + accusative ("в город", "в файл") or, for the nouns that take на
// (stations, work, events, open places, the server, the disk), на +
// accusative ("на станцию", "на сервер"). After a verb of speaking "to" is
// с + instrumental ("говорить с учителем"). The synthesis runs this before it
// declines the noun groups, which then take the case the preposition names.
#ifndef CORE_EN_RU_SYNTHESIS_DESTINATIONS_H_
#define CORE_EN_RU_SYNTHESIS_DESTINATIONS_H_

#include <string_view>

namespace vesk {

void RenderDestinations();

// Whether an English verb form (any of its forms: "went", "travelled",
// "copies") is a verb of motion or transfer to a place, or of speaking.
bool IsMotionVerbForm(std::string_view form);
bool IsSpeakingVerbForm(std::string_view form);
// "come" and "return" in any of their forms: they lead to a named place
// only ("came to the house", "return to normal life": к).
bool IsComingVerbForm(std::string_view form);

// Whether a Russian noun stem takes на for a place ("станци", "работ").
bool TakesNa(std::string_view stem);

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_DESTINATIONS_H_
