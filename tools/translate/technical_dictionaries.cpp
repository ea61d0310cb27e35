/*
 * Resolves the technical dictionaries a user asked for against the installed ones, rewriting the
 * options in place; a failed choice prints its reason to standard error and returns false.
 */
#include "tools/translate/technical_dictionaries.h"

#include <iostream>

#include "server/engine/engine_features.h"
#include "server/support/codepages/text_conversion.h"

namespace translate_tool {

std::vector<std::pair<std::string, std::string>> InstalledTechnicalDictionaries() {
  std::vector<std::pair<std::string, std::string>> installed;
  const maravel::TechnicalDictionaryList list = maravel::BuildTechnicalDictionaryList();
  for (const auto& [stem, name] : list.entries()) {
    installed.emplace_back(stem, maravel::WideToFileName(name));
  }
  return installed;
}

bool ChooseTechnicalDictionaries(Options& options) {
  std::vector<std::string> stems, names;
  for (const auto& [stem, name] : InstalledTechnicalDictionaries()) {
    stems.push_back(stem);
    names.push_back(name);
  }
  // Each name is overwritten by its stem, so a false return can leave earlier entries already
  // converted.
  for (std::string& name : options.technical) {
    std::string stem = TechnicalStemOf(name, stems, names);
    if (stem.empty()) {
      std::cerr << "translate: no technical dictionary \"" << name
                << "\" is installed (translate --list names those that are)\n";
      return false;
    }
    // Tested inside the loop, so a request without technical dictionaries passes in either
    // direction.
    if (options.direction != 0) {
      std::cerr << "translate: the technical dictionary \"" << stem
                << "\" translates from English to Russian only\n";
      return false;
    }
    name = stem;
  }
  if (options.server) {
    // Runs after the loop above, so the values are stems: two dictionaries give "TDs_0" and
    // "TDs_1", in request order.
    for (size_t i = 0; i < options.technical.size(); ++i) {
      options.engine_options.emplace_back("TDs_" + std::to_string(i), options.technical[i]);
    }
  }
  return true;
}

}  // namespace translate_tool
