// The technical dictionaries installed beside translate, and the choice of
// them that --technical makes.
#ifndef TOOLS_TRANSLATE_TECHNICAL_DICTIONARIES_H_
#define TOOLS_TRANSLATE_TECHNICAL_DICTIONARIES_H_

#include <string>
#include <utility>
#include <vector>

#include "tools/translate/translate_options.h"

namespace translate_tool {

// The technical dictionaries installed beside the program: (stem, English
// name) in the order of their stems.
std::vector<std::pair<std::string, std::string>> InstalledTechnicalDictionaries();

// Turns the names of --technical into the stems of installed dictionaries
// (with --server also into the request's "TDs_" options); false after a
// message when one is not installed, or has no part for the direction.
bool ChooseTechnicalDictionaries(Options& options);

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_TECHNICAL_DICTIONARIES_H_
