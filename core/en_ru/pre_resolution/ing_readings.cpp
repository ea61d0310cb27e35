#include "core/en_ru/pre_resolution/ing_readings.h"

#include <string_view>

#include "core/en_ru/pre_resolution/gerund_rules.h"
#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/io/cp1251_literal.h"

namespace vesk {

namespace {

bool IsPersonalPronoun(std::string_view source) {
  return OneOf(source, {"i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us",
                        "them"});
}

// A reading that stands for the verb of the -ing form: the progressive
// ("4а"), the participle ("20") or the verbal adverb ("88").
bool IsVerbalReading(const Reading& r) {
  const GrammarCode& code = r.ReadVariant(1).code;
  return IsVerbCode(code) || code == kCodeParticiple || code == kCodeVerbDerived;
}

bool HasVerbalReading(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (IsVerbalReading(*r)) return true;
  }
  return false;
}

// Every reading of word k is a noun.
bool NounOnly(int k) {
  const Reading* r = Words().Word(k).first;
  if (r == nullptr) return false;
  for (; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).code != kCodeNoun) return false;
  }
  return true;
}

// Word k is a form of "be", perhaps after "not" or an adverb.
bool FormOfBeEndsAt(int k) {
  while (k > 1 && (WordCode(k) == kCodeAdverb || WordSource(k) == "all")) --k;
  if (k < 1) return false;
  std::string_view source = WordSource(k);
  // "she's", "they're"; not a possessive ("the doctor's").
  if (source.ends_with("'re") || source.ends_with("'m") ||
      OneOf(source, {"he's", "she's", "it's", "that's", "there's", "who's", "what's"})) {
    return true;
  }
  std::string_view base = WordBase(k);
  return WordCode(k) == kCodeBe || WordCode(k) == kCodeBeen || base == "be" ||
         base.starts_with("be ");
}

// Word k closes a noun group's attributes: a determiner, a possessive or an
// adjective that nothing else may be.
bool AttributeAt(int k) {
  if (k < 1) return false;
  std::string_view source = WordSource(k);
  if (source == "that") return false;  // as often the conjunction
  if (OneOf(source, {"the", "a", "an", "this", "these", "those", "my", "your", "his", "her", "its",
                     "our", "their", "any", "some", "no", "each", "every", "another", "more",
                     "much", "further", "such"})) {
    return true;
  }
  if (Words().FirstReading(k).extra_code.view() == "s") return true;  // the doctor's
  std::string_view code = WordCode(k);
  return code == kCodeArticle ||
         (ReadingCountOf(k) == 1 && (code == kCodeAdjective || code == kCodeNumeral));
}

// Word k opens an object of its own: a determiner, a possessive, an object
// pronoun, or a word that can only be a noun.
bool ObjectAt(int k) {
  std::string_view source = WordSource(k);
  if (source == "that") return false;
  if (AttributeAt(k) || OneOf(source, {"me", "him", "us", "them", "it", "you"})) return true;
  return NounOnly(k);
}

bool PronounObjectAt(int k) { return OneOf(WordSource(k), {"me", "him", "her", "us", "them", "it", "you"}); }

// Word k is the finite verb of a clause: a form of be, have, do or a
// modal, or the -s or past form of a verb, which a noun reading of the
// same spelling does not outweigh unless a verb follows it ("Washing hands
// reduces the risk": "hands" is the object).
// The later part of a hyphenated word (user-defined) is no verb of the
// clause: its translation carries the hyphen.
bool LaterPartOfAHyphenatedWord(int k) {
  return k > 1 && Words().FirstReading(k).ReadVariant(1).translation.view().starts_with("-");
}

bool FiniteVerbAt(int k) {
  if (LaterPartOfAHyphenatedWord(k)) return false;
  std::string_view code = WordCode(k);
  if (code == kCodeBe || code == kCodeHave || code == kCodeModal || code == kCodeDo) return true;
  if (OneOf(WordSource(k), {"is", "was", "are", "were", "has", "had", "can", "could", "may",
                            "might", "must", "should", "will", "would", "does", "did"})) {
    return true;
  }
  bool finite = false;
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    std::string_view mark = v.mark.view();
    if (v.code == kCodePlainVerb && (mark.empty() || mark == " " || mark == "2" || mark == "4")) finite = true;
  }
  if (!finite) return false;
  return !HasCode(kCodeNoun, k) || !HasVerbReading(k + 1);
}

bool ClauseEndAt(int k) {
  std::string_view code = WordCode(k);
  return code == kCodeSentenceEnd || code == kCodeComma || k > WordCount();
}

bool ClauseStartsAt(int i) {
  if (i == 1) return true;
  std::string_view code = WordCode(i - 1);
  return code == kCodeComma || code == kCodeConjunction || code == kCodeSubordinator1 ||
         code == kCodeSubordinator2 || code == kCodeSubordinator3;
}

// A reading of the noun article: not the verb's, with a noun among its
// words (a verb's translation may hold one too: составлять план).
bool HasNounReading(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (IsVerbalReading(*r)) continue;
    for (int v = 1; v <= r->variants_allocated(); ++v) {
      if (r->ReadVariant(v).code == kCodeNoun) return true;
    }
  }
  return false;
}

bool SingularNounReading(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code == kCodeNoun && OneOf(v.mark.view(), {"1", "3", "4"})) return true;
  }
  return false;
}

// Word k may be a noun that names a person or an animal (man, woman,
// people): what follows it in -ing is what that one does, not the act a
// compound names.
bool AnimateNounReading(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).code == kCodeNoun && r->class_mark.view() == "o") return true;
  }
  return false;
}

// The noun article's readings are those that are not the verb's: a noun's
// translation may open with an adjective (окружающая обстановка).
void KeepNoun(int i) {
  DeleteReadingsIf(i, [](const Reading& r) { return IsVerbalReading(r); });
}

void DropNoun(int i) {
  DeleteReadingsIf(i, [](const Reading& r) { return !IsVerbalReading(r); });
}

// The noun with the object of its verb after it in the genitive ("the risk
// of developing cancer": риск развития рака), through a placeholder word.
void KeepNounWithObject(int i) {
  KeepNoun(i);
  InsertPlaceholderWord(i + 1, '2');
}

// Word k opens a noun group with a determiner or a possessive ("her hands"
// too). A bare noun after the -ing form would join it as a compound.
bool NounGroupOpensAt(int k) { return AttributeAt(k) && WordSource(k) != "that"; }

// -ing forms whose noun is a thing, not the act: a building (здание), a
// setting (параметр), a finding (вывод).
bool NamesAThing(int i) { return OneOf(WordSource(i), {"building", "setting", "finding"}); }

// The noun of word i names the act of its verb (чтение, тестирование,
// мытьё: a neuter noun in -ние, -тие or -ье; загрузка: a feminine), so that it may govern the
// verb's object in the genitive.
bool NamesTheAct(int i) {
  if (NamesAThing(i)) return false;
  constexpr std::string_view kAn = "ан"_cp1251;
  constexpr std::string_view kEn = "ен"_cp1251;
  constexpr std::string_view kYan = "ян"_cp1251;
  constexpr std::string_view kT = "т"_cp1251;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    if (IsVerbalReading(*r)) continue;
    const Variant& v = r->ReadVariant(1);
    std::string_view stem = v.translation.view();
    if (v.code != kCodeNoun) return false;
    // A feminine noun names the act too (загрузка, проверка, ходьба).
    if (v.mark.view() == "3") return true;
    return v.mark.view() == "4" &&
           (stem.ends_with(kAn) || stem.ends_with(kEn) || stem.ends_with(kYan) || stem.ends_with(kT));
  }
  return false;
}

// Nothing of the -ing form's own follows it: the clause ends, or a
// preposition or conjunction comes.
bool NothingOfItsOwnAt(int k) {
  std::string_view code = WordCode(k);
  return ClauseEndAt(k) || code == kCodePunctuation || code == kCodeConjunction ||
         code == kCodeSubordinator1 || code == kCodeSubordinator2 || code == kCodeSubordinator3 ||
         (code == kCodePreposition && ReadingCountOf(k) == 1);
}

// After these prepositions the gerund rules build the construction
// themselves (a clause, a verbal adverb, a genitive slot of their own).
bool GerundRuleGoverns(std::string_view preposition) {
  return OneOf(preposition, {"before", "after", "for", "by", "when", "while", "without",
                             "instead of", "prior to"});
}

bool IsProgressiveReading(const Reading& r) {
  const Variant& v = r.ReadVariant(1);
  return IsVerbCode(v.code) && v.mark.view() == "1";
}

// Whether a form of "be" stands in the clause before word i: "he's",
// "they're" hold theirs; a question puts it before its subject ("Are the
// children sleeping?").
bool FormOfBeInClauseBefore(int i) {
  for (int k = i - 1; k >= 1; --k) {
    std::string_view source = WordSource(k);
    if (source.find('\'') != std::string_view::npos || source.find(' ') != std::string_view::npos) {
      return true;
    }
    std::string_view code = WordCode(k);
    if (code == kCodeBe || code == kCodeBeen || WordBase(k) == "be" || HasCode(kCodeBe, k)) return true;
    if (code == kCodeComma || code == kCodeConjunction || code == kCodeSubordinator1 ||
        code == kCodeSubordinator2 || code == kCodeSubordinator3 || code == kCodeSentenceEnd ||
        code == kCodePunctuation) {
      return false;
    }
  }
  return false;
}

// With no form of "be" before it in its clause, an -ing form is no present
// tense of its own: "Students studying abroad miss home" reads the
// participle (студенты, учащиеся за границей), never учатся, and so does
// "viruses and circulating strains".
void DropProgressiveAfterNoun(int i) {
  if (i < 2 || FormOfBeInClauseBefore(i)) return;
  // After a noun, or after "and" or "or" that follow one; the gerund rules
  // read the verb after a preposition themselves.
  int noun = i - 1;
  if (OneOf(WordSource(noun), {"and", "or"})) --noun;
  if (noun < 1 || WordCode(noun) != kCodeNoun || IsPersonalPronoun(WordSource(noun))) return;
  bool participle = false;
  bool progressive = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code == kCodeParticiple && v.mark.view() == "i") participle = true;
    if (IsProgressiveReading(*r)) progressive = true;
  }
  if (participle && progressive) DeleteReadingsIf(i, IsProgressiveReading);
}

// "capable of infecting cells", "responsible for checking the data": after
// an adjective and its "of" or "for" an -ing form with an object, or with
// no noun of its own, is the infinitive (способный заражать клетки); the
// preposition writes nothing.
void InfinitiveAfterAdjective(int i) {
  if (i < 3 || !OneOf(WordSource(i - 1), {"of", "for"})) return;
  std::string_view adjective = WordCode(i - 2);
  if (adjective != kCodeAdjective && adjective != kCodeShortAdjective) return;
  if (HasNounReading(i) && !(NounGroupOpensAt(i + 1) || NounOnly(i + 1) || PronounObjectAt(i + 1))) {
    return;
  }
  Reading* keep = KeepIngInfinitive(i);
  if (keep == nullptr) return;
  keep->variant(1).form_pair(1) = FormPair{'0', '0'};
  KeepFirstReading(i - 1);
  Variant& preposition = FirstVariantOf(i - 1);
  preposition.translation = "*";
  preposition.code = kCodePreposition;
}

// The noun of word i is a masculine one of a single word (поиск, анализ,
// запуск): in a heading it names the act as the feminine and neuter ones do.
bool MasculineNounOfTheAct(int i) {
  if (NamesAThing(i)) return false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    if (IsVerbalReading(*r)) continue;
    const Variant& v = r->ReadVariant(1);
    return v.code == kCodeNoun && v.mark.view() == "1" && r->variants_allocated() == 1;
  }
  return false;
}

// No finite verb follows word i up to the sentence's end: the sentence is
// a heading or a status message ("Checking the disk", "Loading files...").
bool NoFiniteVerbAfter(int i) {
  for (int k = i + 1; k <= WordCount() && WordCode(k) != kCodeSentenceEnd; ++k) {
    // A word that may be a noun is one after the -ing form, a preposition,
    // a determiner, an adjective or a hyphenated word ("Checking for the
    // updates in ...", "Checking for user-defined types").
    const bool noun_place = k == i + 1 || AttributeAt(k - 1) || HasCode(kCodeAdjective, k - 1) ||
                            WordCode(k - 1) == kCodePreposition || LaterPartOfAHyphenatedWord(k - 1);
    if (FiniteVerbAt(k) && !(noun_place && HasCode(kCodeNoun, k))) return false;
  }
  return true;
}

// A heading or status message that opens on the act's -ing form names the
// act (Checking the disk: Проверка диска); the act's object, bare or after
// "for", follows in the genitive (Searching for updates: Поиск обновлений).
// Returns whether it decided.
bool ActOpensAFragment(int i) {
  if (i != 1 || !(NamesTheAct(i) || MasculineNounOfTheAct(i)) || !NoFiniteVerbAfter(i)) return false;
  if (WordSource(i + 1) == "for" && (ObjectAt(i + 2) || HasCode(kCodeNoun, i + 2))) {
    KeepNoun(i);
    KeepFirstReading(i + 1);
    Variant& genitive = FirstVariantOf(i + 1);
    genitive.translation = "*";
    genitive.code = kCodePreposition;
    genitive.mark = "2";
    return true;
  }
  if (ObjectAt(i + 1) || HasCode(kCodeNoun, i + 1) || HasCode(kCodeAdjective, i + 1) ||
      WordSource(i + 1) == "all") {
    KeepNounWithObject(i);
    return true;
  }
  if (NothingOfItsOwnAt(i + 1) || HasCode(kCodePreposition, i + 1)) {
    KeepNoun(i);
    return true;
  }
  return false;
}

}  // namespace

Reading* KeepIngInfinitive(int i) {
  Reading* keep = nullptr;
  for (Reading* r = Words().MutableWord(i).first; r != nullptr && keep == nullptr; r = r->next) {
    if (r->variants_allocated() >= 1 && r->variant(1).code == kCodeParticiple &&
        r->variant(1).mark.view() == "i") {
      keep = r;
    }
  }
  if (keep == nullptr) return nullptr;
  DeleteReadingsIf(i, [keep](const Reading& r) { return &r != keep; });
  Variant& verb = keep->variant(1);
  verb.code = kCodePlainVerb;
  verb.mark = "0";
  return keep;
}

void ChooseIngNounOrVerb(int i) {
  std::string_view source = WordSource(i);
  if (source.size() < 5 || !source.ends_with("ing") || source.find(' ') != std::string_view::npos) {
    return;
  }
  DropProgressiveAfterNoun(i);
  InfinitiveAfterAdjective(i);
  // A form the dictionary gives as a preposition (including: включая) is
  // that preposition but after "be".
  if (FirstVariantHasCode(kCodePreposition, i) && HasVerbalReading(i)) {
    if (i > 1 && FormOfBeEndsAt(i - 1)) {
      DropCode(i, kCodePreposition);
    } else {
      KeepCode(i, kCodePreposition);
    }
    return;
  }
  if (!HasNounReading(i) || !HasVerbalReading(i)) return;
  const bool of_follows = WordSource(i + 1) == "of";
  if (i > 1 && FormOfBeEndsAt(i - 1)) {
    if (!of_follows) DropNoun(i);
    return;
  }
  // "Are you losing your way?", "Is the water boiling?": the progressive
  // of a question, its subject between "be" and the -ing form.
  if (i > 2 && FormOfBeEndsAt(1) && (IsPersonalPronoun(WordSource(i - 1)) || AttributeAt(i - 2))) {
    DropNoun(i);
    return;
  }
  // An object pronoun is the verb's: "looking forward to reading it"; an
  // -ing form after one is what that person does ("I heard him singing").
  if ((PronounObjectAt(i + 1) && WordSource(i + 1) != "her") ||
      OneOf(WordSource(i - 1), {"me", "him", "us", "them"})) {
    DropNoun(i);
    return;
  }
  if (ActOpensAFragment(i)) return;
  if (AttributeAt(i - 1)) {
    // Before a noun too: "a warning sign" is знак предупреждения.
    KeepNoun(i);
    return;
  }
  if (of_follows) {
    KeepNoun(i);
    return;
  }
  const std::string_view before = i > 1 ? WordCode(i - 1) : std::string_view();
  if (before == kCodePreposition && WordSource(i - 1) != "to") {
    std::string_view preposition = WordSource(i - 1);
    const bool thanks = Words().FirstReading(i - 1).extra_code.view() == "t" ||
                        (i > 2 && WordBase(i - 2).starts_with("thank"));
    if (NothingOfItsOwnAt(i + 1) || FiniteVerbAt(i + 1)) {
      KeepNoun(i);
    } else if (PronounObjectAt(i + 1) || thanks) {
      DropNoun(i);
    } else if (NounGroupOpensAt(i + 1) && NamesTheAct(i) && OneOf(preposition, {"for", "after"})) {
      KeepNoun(i);
    } else if (GerundRuleGoverns(preposition)) {
      // The gerund rules choose between the noun, a clause and a verbal
      // adverb themselves.
    } else if (NounGroupOpensAt(i + 1) && NamesTheAct(i)) {
      KeepNounWithObject(i);
    } else if (NounGroupOpensAt(i + 1)) {
      DropNoun(i);
    }
    return;
  }
  // A singular noun before it, itself perhaps a verb, is the modifier of a
  // compound ("hand washing with soap": мытьё рук); a plural one is the
  // participle's noun ("people working in hospitals").
  if (HasCode(kCodeNoun, i - 1) && HasVerbReading(i - 1) && SingularNounReading(i - 1) &&
      !IsPersonalPronoun(WordSource(i - 1)) && !AnimateNounReading(i - 1) &&
      (i == 2 || AttributeAt(i - 2) || ClauseStartsAt(i - 1) || WordCode(i - 2) == kCodePreposition) &&
      (FiniteVerbAt(i + 1) || NothingOfItsOwnAt(i + 1) || WordCode(i + 1) == kCodeAdverb ||
       WordCode(i + 1) == kCodePreposition)) {
    KeepCode(i - 1, kCodeNoun);
    KeepNoun(i);
    return;
  }
  if (before == kCodeNoun && !IsPersonalPronoun(WordSource(i - 1)) && !HasVerbReading(i - 1)) {
    if (FiniteVerbAt(i + 1) || ClauseEndAt(i + 1)) {
      KeepNoun(i);
    } else if (NounGroupOpensAt(i + 1) ||
               (AnimateNounReading(i - 1) && OneOf(WordCode(i + 1), {kCodePreposition, kCodeAdverb}))) {
      // "the woman sitting near the window": what she does.
      DropNoun(i);
    }
    return;
  }
  // After people or animals with a phrase of the -ing form's own
  // ("people waiting outside"): what they do.
  if (before == kCodeNoun && AnimateNounReading(i - 1) && !IsPersonalPronoun(WordSource(i - 1)) &&
      !FiniteVerbAt(i + 1) && !ClauseEndAt(i + 1) && !NothingOfItsOwnAt(i + 1)) {
    DropNoun(i);
    return;
  }
  if (i > 1 && IsVerbCode(before) && !HasCode(kCodeNoun, i - 1)) {
    DropNoun(i);
    return;
  }
  if (OneOf(WordSource(i - 1), {"and", "or"}) && i > 2 && WordCode(i - 2) == kCodeNoun &&
      !ObjectAt(i + 1)) {
    KeepNoun(i);
    return;
  }
  const bool clause_start = ClauseStartsAt(i);
  if (clause_start && FiniteVerbAt(i + 1)) {
    KeepNoun(i);
  } else if (i == 1 && NounGroupOpensAt(i + 1) && NamesTheAct(i)) {
    // "Washing your hands helps": мытьё ваших рук.
    KeepNounWithObject(i);
  } else if ((clause_start && NounGroupOpensAt(i + 1)) || WordCode(i + 1) == kCodePreposition ||
             WordCode(i + 1) == kCodeAdverb) {
    // With an object or a phrase of its own ("than standing in a garage"):
    // the verb's readings, as for an -ing form without a noun.
    DropNoun(i);
  }
}

}  // namespace vesk
