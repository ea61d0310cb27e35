// Programs named by English words (bash, tar, vim): the names source keeps
// them in Latin letters beside the everyday words, and a word in small
// letters reads as the everyday word unless the sentence speaks of running
// a program.
#ifndef CORE_EN_RU_RESOLUTION_PROGRAM_NAMES_H_
#define CORE_EN_RU_RESOLUTION_PROGRAM_NAMES_H_

namespace vesk {

// Before the name readings are chosen: a word in small letters that has a
// name reading kept in Latin letters keeps only that reading in a command's
// place: after a verb of running or using a program (run, use, type,
// execute, invoke, launch, call), or before an option ("-x") or a word that
// names it as a program (command, program, utility, tool, shell).
void KeepProgramNamesInCommands();

}  // namespace vesk

#endif  // CORE_EN_RU_RESOLUTION_PROGRAM_NAMES_H_
