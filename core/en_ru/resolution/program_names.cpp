#include "core/en_ru/resolution/program_names.h"

#include <string_view>

#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

bool IsLatinLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// A name reading written in Latin letters.
bool IsLatinName(const Reading& r) {
  std::string_view t = r.ReadVariant(1).translation.view();
  return r.name_mark.view() == "n" && !t.empty() && IsLatinLetter(t[0]);
}

// The last English word of slot k's source (a folded group ends in its
// main verb: "to run").
std::string_view LastSourceWord(int k) {
  if (k < 1 || k > WordCount() || Words().Word(k).first == nullptr) return {};
  std::string_view s = WordSource(k);
  const size_t blank = s.rfind(' ');
  return blank == std::string_view::npos ? s : s.substr(blank + 1);
}

bool InACommandsPlace(int word) {
  std::string_view before = LastSourceWord(word - 1);
  if (OneOf(before, {"run", "use", "type", "execute", "invoke", "launch", "call", "running", "using",
                     "ran", "used", "runs", "uses"})) {
    return true;
  }
  std::string_view after = LastSourceWord(word + 1);
  return after.starts_with("-") || after.starts_with("\x7F" "002d") ||
         OneOf(after, {"command", "commands", "program", "utility", "tool", "shell"});
}

}  // namespace

void KeepProgramNamesInCommands() {
  for (int word = 1; word <= WordCount(); ++word) {
    const WordSlot& slot = Words().Word(word);
    if (slot.first == nullptr || CapitalsOf(slot.case_pattern) != 0) continue;
    bool latin_name = false;
    for (const Reading* r = slot.first; r != nullptr; r = r->next) latin_name = latin_name || IsLatinName(*r);
    if (!latin_name || !InACommandsPlace(word)) continue;
    DeleteReadingsIf(word, [](const Reading& r) { return !IsLatinName(r); });
    // A command is typed in small letters, and so it is written (bash).
    for (Reading* r = Words().MutableWord(word).first; r != nullptr; r = r->next) {
      TranslationText& t = r->variant(1).translation;
      if (t[0] >= 'A' && t[0] <= 'Z') t.Set(0, static_cast<char>(t[0] - 'A' + 'a'));
    }
  }
}

}  // namespace vesk
