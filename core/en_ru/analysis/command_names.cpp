#include "core/en_ru/analysis/command_names.h"

#include <vector>

#include "core/frame/driver/token_analysis.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// What the dictionaries say a part can be.
struct PartClasses {
  bool verb = false;
  bool only_verb = true;
  bool noun = false;
  bool adjective = false;
  bool closed = false;  // a function word, an adverb or a numeral
};

PartClasses ClassesOfPending() {
  PartClasses c;
  for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
    if (r->span <= 0) continue;
    const GrammarCode& code = r->ReadVariant(1).code;
    const bool verb = IsVerbCode(code);
    c.verb = c.verb || verb;
    c.only_verb = c.only_verb && verb;
    c.noun = c.noun || code == kCodeNoun;
    c.adjective = c.adjective || code == kCodeAdjective || code == kCodeParticiple ||
                  code == kCodeShortAdjective;
    c.closed = c.closed || code == kCodePreposition || code == kCodeConjunction ||
               code == kCodeSubordinator1 || code == kCodeSubordinator2 ||
               code == kCodeSubordinator3 || code == kCodeArticle || code == kCodeAdverb ||
               code == kCodeNumeral || code == kCodeNone || code == kCodeModal;
  }
  return c;
}

// A verb form that makes an English compound of the word it ends or
// starts: a participle or an -ing form (user-defined, scaled-index).
bool IsParticipleForm(std::string_view part) {
  return part.ends_with("ed") || part.ends_with("ing") || part.ends_with("en");
}

// Whether the word before, in the sentence so far, can be a verb.
bool AfterAVerb() {
  if (WordCount() < 1) return false;
  for (const Reading* r = Words().Word(WordCount()).first; r != nullptr; r = r->next) {
    if (r->span > 0 && IsVerbCode(r->ReadVariant(1).code)) return true;
  }
  return false;
}

}  // namespace

bool IsCommandName(std::string_view word) {
  std::vector<PartClasses> parts;
  for (size_t from = 0; from <= word.size();) {
    size_t to = word.find('-', from);
    if (to == std::string_view::npos) to = word.size();
    const std::string_view part = word.substr(from, to - from);
    from = to + 1;
    if (part.size() < 2) return false;
    for (char ch : part) {
      if (ch < 'a' || ch > 'z') return false;
    }
    if (IsParticipleForm(part)) return false;
    if (!AnalyzeInAnyDictionary(0, part)) return false;
    parts.push_back(ClassesOfPending());
    if (parts.back().closed) return false;
    // A short prefix: re-, co-, de-.
    if (parts.size() == 1 && part.size() < 3) return false;
  }
  if (parts.size() < 2) return false;
  const PartClasses& first = parts.front();
  const PartClasses& last = parts.back();
  if (last.only_verb && last.verb) return true;
  return first.verb && !first.adjective && (last.noun || last.verb) && AfterAVerb();
}

}  // namespace vesk
