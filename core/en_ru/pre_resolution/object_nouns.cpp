#include "core/en_ru/pre_resolution/object_nouns.h"

#include <string_view>

#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Word i may be a noun and a full verb, and has no other reading.
bool NounOrFullVerb(int i) {
  bool noun = false;
  bool verb = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    std::string_view code = r->ReadVariant(1).code.view();
    if (code == kCodeNoun) {
      noun = true;
    } else if (code == kCodePlainVerb || code == kCodeReflexiveVerb) {
      verb = true;
    } else {
      return false;
    }
  }
  return noun && verb;
}

// A plural or third person form ("commands", "hosts").
bool SForm(std::string_view w) {
  return w.ends_with("s") && !w.ends_with("ss") && !w.ends_with("us") && !w.ends_with("is");
}

// Every reading of word k is a form of a full verb: a finite form, a
// participle or an -ing form ("executing", "used").
bool OnlyVerbForms(int k) {
  const Reading* first = Words().Word(k).first;
  if (first == nullptr) return false;
  for (const Reading* r = first; r != nullptr; r = r->next) {
    std::string_view code = r->ReadVariant(1).code.view();
    if (code != kCodePlainVerb && code != kCodeReflexiveVerb && code != kCodeParticiple &&
        code != kCodeVerbDerived && code != kCodeBuiltVerbForm) {
      return false;
    }
  }
  return true;
}

// Word k is a term no dictionary holds or a name transcribed, not an
// option name.
bool UnknownTerm(int k) {
  const Reading& r = Words().FirstReading(k);
  std::string_view s = WordSource(k);
  return (r.span <= 0 || r.name_mark.view() == "n") && !s.empty() && s != "," && !s.starts_with("-") &&
         !s.starts_with("\x7F" "002d") && !s.starts_with("\x7F" "002D");
}

// A verb that may take a clause without "that" ("I think Anna needs
// help"): a name after it may be that clause's subject.
bool TakesAClause(int k) {
  std::string_view base = WordBase(k);
  if (base.empty()) base = WordSource(k);
  return OneOf(base, {"think", "say", "know", "believe", "hope", "feel", "hear", "see", "find", "show",
                      "mean", "suppose", "guess", "expect", "claim", "report", "note", "suggest", "argue",
                      "tell", "understand", "realize", "realise", "notice", "learn", "assume", "fear",
                      "doubt", "wish", "bet", "agree", "insist", "remember", "forget", "imagine"});
}

// A word before a term that keeps the term inside a noun group.
bool OpensNounGroup(int k) {
  if (OneOf(WordSource(k), {"the", "a", "an", "this", "these", "those", "each", "every", "all", "my", "your",
                            "his", "its", "our", "their", "some", "any", "no", "both"})) {
    return true;
  }
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    std::string_view code = r->ReadVariant(1).code.view();
    if (!OneOf(code, {kCodeArticle, kCodeAdjective, kCodeParticiple, kCodeNumeral, kCodePreposition,
                      kCodePlainVerb, kCodeNoun})) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ReadObjectNoun(int i) {
  if (i < 2 || i >= WordCount() || !NounOrFullVerb(i)) return;
  const int k = i - 1;
  if (SForm(WordSource(i)) && OnlyVerbForms(k)) {
    DropReadingsWithClass(i, '4');
    return;
  }
  if (k >= 2 && UnknownTerm(k) && OpensNounGroup(k - 1) && !TakesAClause(k - 1)) DropReadingsWithClass(i, '4');
}

}  // namespace vesk
