// Names of commands written in small letters with hyphens (apt-get,
// update-grub): every part is an English word, but the whole is no English
// compound, and translating it part by part breaks the name.
#ifndef CORE_EN_RU_ANALYSIS_COMMAND_NAMES_H_
#define CORE_EN_RU_ANALYSIS_COMMAND_NAMES_H_

#include <string_view>

namespace vesk {

// Whether `word` (small letters, parts joined by "-", every part known to a
// dictionary) names a command rather than forms an English compound. An
// English compound has a function word or an adverb among its parts
// (read-only, built-in, man-in-the-middle), a participle or an -ing form
// (user-defined, long-running), a short prefix (re-run, co-exist) or an
// adjective before its noun (high-level). A command ends in a word that
// can only be a verb (apt-get), or joins a verb to a noun right after a
// verb of the sentence (run update-grub). Analyses the parts in the
// dictionaries: their readings are left pending.
bool IsCommandName(std::string_view word);

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_COMMAND_NAMES_H_
