#include "core/en_ru/post_resolution/post_resolution_rules.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/en_ru/post_resolution/object_rules.h"
#include "core/en_ru/post_resolution/post_resolution_decisions.h"
#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Some reading's first variant is a "4а" base form (mark "0" or "3").
bool SomeBaseFormVerb(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code.view() == kCodePlainVerb && (v.mark.view() == "0" || v.mark.view() == "3")) return true;
  }
  return false;
}

bool FirstIsBaseFormVerb(int k) {
  return WordCode(k) == kCodePlainVerb && OneOf(WordMark(k), {"0", "3"});
}

// Whether word k is an English noun in its singular form: its source is
// its dictionary form, without the -s of a plural, and no word that is
// plural without one (people, data).
bool EnglishSingularForm(int k) {
  const std::string_view source = WordSource(k);
  if (source != WordBase(k) || source.ends_with("s")) return false;
  return !OneOf(source, {"people", "police", "data", "media", "staff", "cattle", "children", "men",
                         "women", "feet", "teeth", "mice", "geese", "personnel", "clergy"});
}

// Whether word i opens an instruction: it is the sentence's first word, or
// only words the translation carries as written (option names, "-a,
// --all"), punctuation or an opening phrase with its comma ("with -l,
// print ...") stand before it. A manual's option descriptions and a
// recipe's steps begin so.
bool InstructionStart(int i) {
  if (i == 1) return true;
  // After words carried as written a third person form is the statement
  // of a description ("ls lists files"), no instruction.
  std::string_view w = WordSource(i);
  if (w.ends_with("s") && !w.ends_with("ss") && !w.ends_with("us")) return false;
  // The carried words and punctuation that open the line.
  int start = 1;
  for (; start < i; ++start) {
    const Reading& r = Words().FirstReading(start);
    std::string_view code = r.ReadVariant(1).code.view();
    if (!(r.span <= 0 || code == kCodeComma || code == kCodePunctuation)) break;
  }
  if (start == i) return true;
  // An opening phrase with its comma: "with -l, print ...".
  if (start + 1 < i - 1 && WordSource(i - 1) == "," && WordCode(start) == kCodePreposition) {
    for (int k = start + 1; k < i - 1; ++k) {
      if (IsVerbCode(WordCode(k)) || WordSource(k) == ",") return false;
    }
    return true;
  }
  return false;
}

// Whether word k is an option name ("-c", "--all"): its source begins with
// "-", or, for a word carried as written, with the carried form of "-"
// (0x7F and the four hex digits of its code, in either case).
bool StartsWithOption(int k) {
  std::string_view w = WordSource(k);
  return w.starts_with("-") || w.starts_with("\x7F" "002d") || w.starts_with("\x7F" "002D");
}

// Word i opens the sentence with a capital: a command to the reader ("Use
// --help"), not the name of a program, which is written in small letters
// ("tar -c").
bool CommandWithCapital(int i) { return i == 1 && CapitalsOf(Words().Word(i).case_pattern) == 1; }

bool IsDeterminer(std::string_view s) {
  return OneOf(s, {"this", "that", "these", "those", "each", "every", "all", "my", "your", "his", "her",
                   "its", "our", "their", "some", "any", "no", "another", "both"});
}

bool ClauseBoundary(int k);
bool SettledFiniteVerb(int k);
bool SFormWord(int i);

// Whether the words from n are a noun compound of two nouns or more that
// ends the sentence or its group (before a preposition, a comma or a
// conjunction): each a noun first, none of them a
// verb but a base form after an English singular noun, which agrees with
// no subject there ("Preserve job history", "Clear search history").
bool NounCompoundEndsTheSentence(int n) {
  int k = n;
  for (; k < WordCount(); ++k) {
    if (WordCode(k) != kCodeNoun || CapitalsOf(Words().Word(k).case_pattern) != 0) break;
    if (HasVerbReading(k) && (SFormWord(k) || !EnglishSingularForm(k - 1))) return false;
  }
  return k > n + 1 && OneOf(WordCode(k), {kCodeSentenceEnd, kCodePreposition, kCodeComma, kCodeConjunction});
}

// A word that opens an instruction and may be a verb in its base form is
// the imperative when an object follows it at once: an article, a
// determiner, an object pronoun or a word carried as written ("Check the
// file", "Print each line", "Run ls"). A following word that may itself be
// a verb leaves the choice to the other rules ("Water boils").
bool InstructionVerb(int i) {
  if (!InstructionStart(i) || !SomeBaseFormVerb(i) || i + 1 >= WordCount()) return false;
  if (WordSource(WordCount()) == "?") return false;
  // A heading in capitals ("NAME") names a part of the text.
  if (CapitalsOf(Words().Word(i).case_pattern) == 2) return false;
  int n = i + 1;
  const Reading& next = Words().FirstReading(n);
  std::string_view code = next.ReadVariant(1).code.view();
  if (code == kCodeArticle || IsDeterminer(WordSource(n))) return true;
  if (OneOf(WordSource(n), {"me", "him", "us", "them", "it"})) return true;
  // A name ("Install OpenSSH", "Call Mary").
  if (next.name_mark.view() == "n") return true;
  // A word carried as written ("Run ls"); before an option the word is the
  // name of a command ("tar -c"), which is written in small letters: a
  // sentence that opens with a capital addresses its reader ("Use --help").
  // A carried word's source holds each of its characters as 0x7F and four
  // hex digits ("\x7F002d" for "-").
  if (next.span <= 0) return !StartsWithOption(n) || CommandWithCapital(i);
  // A noun that cannot be a verb, with no verb after it: "Sort entries
  // alphabetically", "List information about the files" (but "Book sales
  // rose" has its verb, and "Oil companies make money" may have one).
  // The word after the noun must end its group: a preposition, an adverb,
  // a comma or "themselves".
  // The word after the noun must end its group (a preposition, an adverb,
  // a comma or "themselves"), and no verb of the clause follow: "Hand
  // hygiene in hospitals is important" has its verb.
  if (code == kCodeNoun && NounCompoundEndsTheSentence(n)) return true;
  if (code == kCodeNoun && !HasVerbReading(n) && n + 1 < WordCount() && !HasVerbReading(n + 1) &&
      (OneOf(WordCode(n + 1), {kCodePreposition, kCodeAdverb, kCodeComma}) ||
       OneOf(WordSource(n + 1), {"themselves", "itself"}))) {
    for (int k = n + 2; k < WordCount() && !ClauseBoundary(k); ++k) {
      if (OneOf(WordCode(k), {kCodeBe, kCodeHave, kCodeModal, kCodeDo}) || SettledFiniteVerb(k)) return false;
    }
    return true;
  }
  return false;
}

// A description without its subject ("Forces ssh to use IPv4", "Prints the
// version"): a third person verb form that opens the sentence before an
// object keeps its verb reading.
bool DescriptionVerb(int i) {
  if (i != 1 || i + 1 >= WordCount() || !WordSource(i).ends_with("s") || WordSource(i).ends_with("ss")) {
    return false;
  }
  const Reading& next = Words().FirstReading(i + 1);
  return next.ReadVariant(1).code == kCodeArticle || IsDeterminer(WordSource(i + 1)) || next.span <= 0;
}

// After a possessive, a determiner or a word of quantity a word that may be
// a noun or a verb is the noun: "their studies", "this study", "many
// books". "this" before a third person form is the subject of that verb
// ("This works"); "that" and "her" are left to the other rules.
void NounAfterDeterminer(int i) {
  if (i < 2 || !IsAmbiguous(i) || !FirstVariantHasCode(kCodeNoun, i) || !HasVerbReading(i)) return;
  std::string_view before = WordSource(i - 1);
  bool possessive = OneOf(before, {"my", "your", "his", "its", "our", "their", "these", "those", "each",
                                   "every", "many", "few", "several", "another", "a few", "no"});
  bool demonstrative = before == "this" && !WordSource(i).ends_with("s");
  if (!possessive && !demonstrative) return;
  DropReadingsWithClass(i, '4');
}

// A personal or relative pronoun: never the noun of a compound or of a
// participle after it.
bool IsPersonalPronoun(std::string_view s) {
  return OneOf(s, {"i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us", "them", "who",
                   "which", "that", "what"});
}

// Words that end a clause for the walks of ParticipleAfterNoun.
bool ClauseBoundary(int k) {
  std::string_view code = WordCode(k);
  return OneOf(code, {kCodeComma, kCodeConjunction, kCodeSubordinator1, kCodeSubordinator2,
                      kCodeSubordinator3, kCodeSentenceEnd}) ||
         OneOf(WordSource(k), {",", "that", "which", "who", ";", ":"});
}

// A word that is the finite verb of its clause beyond doubt: a form of be,
// have, a modal or do, or a verb all of whose readings are verbs.
bool SettledFiniteVerb(int k) {
  std::string_view code = WordCode(k);
  if (OneOf(code, {kCodeBe, kCodeHave, kCodeModal, kCodeDo})) return true;
  // An -ing form is no finite verb ("started evacuating").
  if (code != kCodePlainVerb || WordSource(k - 1) == "to" || WordSource(k).ends_with("ing")) return false;
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (!IsVerbCode(r->ReadVariant(1).code)) return false;
  }
  return true;
}

bool OnlyAttributeReadings(int k);

// The last word of a noun compound that may also be a verb is the noun
// when its clause has its verb already: "Read the server logs", "We
// checked the file permissions". A verb that takes a clause ("He said the
// dog runs") leaves it to the other rules.
void CompoundHeadAfterVerb(int i) {
  if (i < 3 || !IsAmbiguous(i) || !FirstVariantHasCode(kCodeNoun, i) || !HasVerbReading(i)) return;
  if (WordCode(i - 1) != kCodeNoun || !ReadingsAgree(i - 1) || IsPersonalPronoun(WordSource(i - 1))) return;
  // After an article, a determiner, an adjective or a numeral: "took two
  // blood samples", "read fresh server logs".
  if (WordCode(i - 2) != kCodeArticle && !IsDeterminer(WordSource(i - 2)) && !OnlyAttributeReadings(i - 2)) {
    return;
  }
  // "that" read as the conjunction opens a clause of its own ("said that
  // masks work").
  if (WordSource(i - 2) == "that" && WordCode(i - 2) != kCodeAdjective) return;
  bool verb_before = false;
  for (int k = i - 3; k >= 1 && !ClauseBoundary(k); --k) {
    if (SettledFiniteVerb(k) || WordCode(k) == kCodeBuiltVerbForm || (k == 1 && InstructionVerb(k))) {
      if (Words().FirstReading(k).ReadVariant(1).form_count == 1) return;
      verb_before = true;
      break;
    }
  }
  if (verb_before) DropReadingsWithClass(i, '4');
}

// A word that may be a noun and may be a full verb (not "will", "can").
bool NounOrVerbWord(int i) {
  if (!IsAmbiguous(i) || !FirstVariantHasCode(kCodeNoun, i)) return false;
  bool verb = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    std::string_view code = r->ReadVariant(1).code.view();
    if (OneOf(code, {kCodeBe, kCodeHave, kCodeModal, kCodeDo})) return false;
    verb = verb || code == kCodePlainVerb || code == kCodeReflexiveVerb;
  }
  return verb;
}

void DropNounReadings(int i) {
  DeleteReadingsIf(i, [](const Reading& r) { return r.ReadVariant(1).code.view() == kCodeNoun; });
}

// Word k is only an attribute: each of its readings an adjective, a
// participle or a numeral ("recent", "two", "their"), and one of them that
// alone, not an adjective and its noun (комендантский час for "curfew").
bool OnlyAttributeReadings(int k) {
  bool plain = false;
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    std::string_view code = r->ReadVariant(1).code.view();
    if (!OneOf(code, {kCodeAdjective, kCodeParticiple, kCodeNumeral})) return false;
    plain = plain || r->ReadVariant(LastUsedVariant(*r)).code.view() != kCodeNoun;
  }
  return plain;
}

// Words that stand before a noun or for one ("These show that ..."): before
// a word that may be a verb they make it the noun only when it is plural.
bool MayStandAlone(std::string_view s) {
  return OneOf(s, {"this", "that", "these", "those", "many", "few", "several", "some", "both", "all",
                   "most", "each", "one", "others", "such", "any"});
}

// The word's text is a plural or third person form ("studies", "hurts").
bool SFormWord(int i) {
  std::string_view w = WordSource(i);
  return w.ends_with("s") && !w.ends_with("ss") && !w.ends_with("us") && !w.ends_with("is");
}

// The word is the past of an irregular verb written like its base ("The
// virus spread quickly", "She put it").
bool IrregularPastForm(int i) {
  int record = FindIrregularVerb(WordSource(i));
  const IrregularVerb* verb = IrregularVerbAt(record);
  return verb != nullptr && verb->form2 == record;
}

// After an attribute (an adjective, participle, numeral or possessive) a
// word that may be a noun or a verb is the noun: "new studies", "two
// studies", "the main function". A word that may also stand for its noun
// leaves a singular or base form to the other rules ("These show").
void NounAfterAttribute(int i) {
  if (i < 2 || !NounOrVerbWord(i) || !OnlyAttributeReadings(i - 1)) return;
  if (MayStandAlone(WordSource(i - 1)) && !SFormWord(i)) return;
  DropReadingsWithClass(i, '4');
}

// A number above one or a word of plural quantity ("two", "5,000",
// "several", "these").
bool PluralQuantity(int k) {
  std::string_view s = WordSource(k);
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') return s != "1";
  return OneOf(s, {"two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "hundreds",
                   "thousands", "millions", "several", "many", "few", "a few", "these", "those", "both",
                   "various", "numerous", "multiple"});
}

// Whether the clause of word k has a word before k that may be its verb.
bool VerbMayStandBefore(int k) {
  for (int j = k - 1; j >= 1 && !ClauseBoundary(j); --j) {
    if (HasVerbReading(j) || OneOf(WordCode(j), {kCodeBe, kCodeHave, kCodeModal, kCodeDo})) return true;
  }
  return false;
}

// Whether the finite verb of the clause follows word i: at once, after
// adverbs, or after a phrase that opens with a preposition ("The infection
// rates in the region rose"). A second subject on the way (a pronoun, or a
// new noun group right after a noun) makes it another clause's verb.
bool FiniteVerbFollows(int i) {
  int k = i + 1;
  while (k < WordCount() && WordCode(k) == kCodeAdverb) ++k;
  if (SettledFiniteVerb(k)) return true;
  if (WordCode(k) != kCodePreposition || WordSource(k) == "to") return false;
  for (++k; k < WordCount() && !ClauseBoundary(k); ++k) {
    if (SettledFiniteVerb(k)) return true;
    std::string_view code = WordCode(k);
    if (IsPersonalPronoun(WordSource(k))) return false;
    if ((code == kCodeArticle || IsDeterminer(WordSource(k))) && WordCode(k - 1) == kCodeNoun) return false;
    // A word found nowhere (a name, a term) has no code and stays in the phrase.
    if (!code.empty() && !OneOf(code, {kCodeArticle, kCodeAdjective, kCodeParticiple, kCodeNoun,
                                       kCodeNumeral, kCodePreposition, kCodeAdverb})) {
      return false;
    }
  }
  return false;
}

// An -ing or -ed form; "need", "feed", "proceed" are base forms.
bool IngOrEdForm(std::string_view word) {
  return word.ends_with("ing") || (word.ends_with("ed") && !word.ends_with("eed"));
}

// Word k is a plural noun that may also be read as a verb ("cells",
// "masks", "doctors") and opens its clause: the sentence's first word, or
// after a clause boundary, an article, an attribute or a noun of its
// compound. Its verb reading would need a subject before it.
bool PluralNounOrVerbOpensClause(int k) {
  if (!NounOrVerbWord(k) || !SFormWord(k) || WordCode(k) != kCodeNoun || WordMark(k) != "2") return false;
  if (k == 1 || ClauseBoundary(k - 1)) return true;
  std::string_view before = WordCode(k - 1);
  if (before == kCodeArticle || before == kCodeAdjective || OnlyAttributeReadings(k - 1)) return true;
  return before == kCodeNoun && ReadingsAgree(k - 1) && !IsPersonalPronoun(WordSource(k - 1));
}

// Word k, read as a noun, is the subject of the verb after it: its verb
// readings go, and a word before it that may be an adjective or a noun is
// its adjective ("Human cells": человеческие клетки).
void KeepSubjectNoun(int k) {
  DropReadingsWithClass(k, '4');
  if (k > 1 && Covers(k - 1, kCodeNoun, kCodeAdjective)) KeepCode(k - 1, kCodeAdjective);
}

// Whether the plural at word i is the subject of the word after it: that
// word may be a noun or a verb in its base form, and a noun group (an
// article, a determiner, an attribute or a noun) follows it as its object.
bool PluralSubjectOfNextVerb(int i) {
  const int next = i + 1;
  if (next + 1 >= WordCount() || !NounOrVerbWord(next) || SFormWord(next)) return false;
  if (IngOrEdForm(WordSource(next))) return false;
  std::string_view after = WordCode(next + 1);
  return after == kCodeArticle || HasCode(kCodeNoun, next + 1) || IsDeterminer(WordSource(next + 1)) ||
         OnlyAttributeReadings(next + 1);
}

// A word that may be a noun or a verb right after a noun that opens its
// clause: the verb when it agrees with that noun as its subject ("The tooth
// hurts", "Her eyes shine"), the noun of a compound when the clause's verb
// follows it ("Decreased infection rates were reported") or when it cannot
// be the verb of a singular subject ("The infection rate is high").
void NounOrVerbAfterNoun(int i) {
  if (i < 2 || !NounOrVerbWord(i)) return;
  const int k = i - 1;
  const bool plural_head = PluralNounOrVerbOpensClause(k);
  if (!plural_head && (WordCode(k) != kCodeNoun || !ReadingsAgree(k))) return;
  if (IsPersonalPronoun(WordSource(k))) return;
  // A name that opens its clause is the subject of a third person form
  // after it ("Anna needs help").
  if (Words().FirstReading(k).name_mark.view() == "n" && SFormWord(i) && !IngOrEdForm(WordSource(i)) &&
      (k == 1 || ClauseBoundary(k - 1)) && WordMark(k) != "2" && !FiniteVerbFollows(i)) {
    DropNounReadings(i);
    return;
  }
  if (Words().FirstReading(k).name_mark.view() == "n" || WordSource(k).ends_with("'s")) return;
  if (VerbMayStandBefore(k)) return;
  std::string_view word = WordSource(i);
  if (plural_head) {
    // "Cells need oxygen", "that masks work": the plural noun is the
    // subject and the base form after it the verb.
    if (SFormWord(i) || IngOrEdForm(word)) return;
    DropNounReadings(i);
    KeepSubjectNoun(k);
    return;
  }
  std::string_view mark = WordMark(k);
  if (FiniteVerbFollows(i)) {
    // A plural noun rarely qualifies another: after one, a base form is
    // the verb even when a verb follows it ("Children need sleep").
    if (mark == "2" && !SFormWord(i) && !IngOrEdForm(WordSource(i))) {
      DropNounReadings(i);
    } else {
      DropReadingsWithClass(i, '4');
    }
    return;
  }
  // The English word's number decides, not the Russian's: a noun Russian
  // has in the plural only (preserve: консервы) is singular in English,
  // and a base form after it is no verb of it ("Preserve job history").
  const bool russian_plural_only = mark == "2" && EnglishSingularForm(k);
  bool plural = mark == "2" && !russian_plural_only;
  bool singular = OneOf(mark, {"1", "3", "4"}) || russian_plural_only;
  if (IngOrEdForm(word)) return;
  // A plural after a singular noun is the head of a compound, not its verb,
  // when a base form that may be the verb follows it and an object after
  // that: "T helper cells produce proteins", "the water pipes need repair".
  if (singular && SFormWord(i) && PluralSubjectOfNextVerb(i)) {
    DropReadingsWithClass(i, '4');
    return;
  }
  // After a number or a word of plural quantity a singular noun qualifies
  // the noun that follows it: "5,000 face masks", "several water pipes".
  if (singular && k > 1 && PluralQuantity(k - 1)) {
    DropReadingsWithClass(i, '4');
    return;
  }
  if ((plural && !SFormWord(i)) || (singular && SFormWord(i))) {
    DropNounReadings(i);
  } else if (singular && !IrregularPastForm(i) && k > 1 &&
             (WordCode(k - 1) == kCodeArticle || OnlyAttributeReadings(k - 1))) {
    DropReadingsWithClass(i, '4');
  }
}

// A word that may be a numeral or a noun ("twenty", "thirty") before a
// noun or an attribute is the numeral: "twenty years" (двадцать лет).
void NumeralBeforeNoun(int i) {
  if (i + 1 >= WordCount() || !HasCode(kCodeNumeral, i) || !HasCode(kCodeNoun, i)) return;
  std::string_view next = WordCode(i + 1);
  if (next == kCodeNoun || next == kCodeAdjective || next == kCodeParticiple) KeepCode(i, kCodeNumeral);
}

// "times" counted by a number or a word of quantity is раз: "three
// times" (три раза), "many times" (много раз).
void CountedTimes(int i) {
  if (i < 2 || WordSource(i) != "times" || WordCode(i) != kCodeNoun) return;
  if (!PluralQuantity(i - 1) && WordCode(i - 1) != kCodeNumeral &&
      !OneOf(WordSource(i - 1), {"how many", "so many", "too many"})) {
    return;
  }
  KeepFirstReading(i);
  Reading& r = *Words().MutableWord(i).first;
  if (r.variants_allocated() < 1) return;
  SetReadingTranslation(i, 1, r, "раз"_cp1251);
  Variant& v = r.variant(1);
  v.ending_class = ShortString<2>("г1"_cp1251);
  v.mark = Mark("2");
  r.extra_code = ShortString<2>("а1"_cp1251);
  r.class_mark.Clear();
  r.variants_used = 1;
}

// "like" is the verb after its subject, after "to" and after the verb
// forms that stand before an infinitive ("I like cats", "would like");
// after another verb of its clause, at the clause start, and between a noun
// and the clause's verb it compares: как ("It looks like rain", "Like his
// father, he ...", "Cities like Paris are big").
void LikeAsPreposition(int i) {
  if (WordSource(i) != "like" || !IsAmbiguous(i) || !HasCode(kCodePreposition, i)) return;
  std::string_view before = i > 1 ? WordSource(i - 1) : std::string_view();
  std::string_view before_code = i > 1 ? WordCode(i - 1) : std::string_view();
  bool verb = OneOf(before, {"i", "you", "we", "they", "he", "she", "who", "to", "not", "also", "really",
                             "still", "always", "often", "never", "usually", "all"}) ||
              OneOf(before_code, {kCodeModal, kCodeDo});
  // Other adverbs before it ("exactly like that") are passed.
  int start = i;
  while (start > 1 && WordCode(start - 1) == kCodeAdverb && ReadingsAgree(start - 1)) --start;
  bool preposition = false;
  if (!verb) {
    if (start == 1 || ClauseBoundary(start - 1) || VerbMayStandBefore(i) ||
        OneOf(before, {"something", "anything", "everything", "nothing", "someone", "anyone", "one"})) {
      preposition = true;
    } else if (before_code == kCodeNoun) {
      for (int j = i + 1; j < WordCount() && !ClauseBoundary(j) && !preposition; ++j) {
        preposition = SettledFiniteVerb(j);
      }
    }
  }
  if (preposition) {
    KeepCode(i, kCodePreposition);
  } else {
    // The verb's own readings end in a preposition of their object.
    DeleteReadingsIf(i, [](const Reading& r) { return r.ReadVariant(1).code.view() == kCodePreposition; });
  }
}

// A base-form verb with no subject before it is not the verb.
void VerbWithoutSubject(int i) {
  if (!IsAmbiguous(i)) return;
  if (InstructionVerb(i)) return;
  if (DescriptionVerb(i) && HasCode(kCodePlainVerb, i)) {
    KeepCode(i, kCodePlainVerb);
    return;
  }
  if (!Covers(i, kCodePlainVerb, kCodeNoun) && !Covers(i, kCodePlainVerb, kCodeAdjective) &&
      !Covers(i, kCodePlainVerb, kCodeAdjective, kCodeNoun)) {
    return;
  }
  if (!SomeBaseFormVerb(i)) return;
  RuleCursor c{i, 1};
  while (c.Prev()) {
    if (c.code() != kCodeNoun) continue;
    std::string_view m = c.mark();
    if ((m == "2" && !GovernedByPreposition(c.word)) || m > "4" || FollowsConjunction(c.word)) {
      return;  // a subject precedes
    }
  }
  DropReadingsWithClass(i, '4');
  if (HasCode(kCodeAdjective, i) && BoundaryFollows(i)) DropCode(i, kCodeAdjective);
  if (i > 1 && Covers(i - 1, kCodeNoun, kCodeAdjective) && HasSoleAdjectiveReading(i - 1)) {
    KeepCode(i - 1, kCodeAdjective);
  }
}

// "would (not) be" without a verb after it: "be" is the past of "быть".
void WouldBe(int i) {
  int count = WordCount();
  if (i >= count - 2 || !OneOf(WordSource(i), {"would", "would not"}) || WordSource(i + 1) != "be") {
    return;
  }
  RuleCursor c;
  if (SkipAdverbsFrom(i + 2, c) && IsVerbCode(c.code())) return;
  if (Covers(i + 1, kCodePlainVerb, kCodeBe)) DropCode(i + 1, kCodeBe);
  for (Reading* r = Words().MutableWord(i + 1).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1 && r->variant(1).code.view() == kCodePlainVerb) r->variant(1).mark = "2";
  }
}

// A plural noun that may also be a verb's third person, at the start of a
// clause, before a word that may be a verb's base form and then an
// article, a determiner or "that": the subject and its verb ("Bats leave
// the cave", "When rats carry the germ, ..."). A clause does not open with a third
// person verb whose object is a bare noun followed by an article.
void PluralSubjectThenVerb(int i) {
  if (i + 2 >= WordCount() || !IsAmbiguous(i) || !HasVerbReading(i) || !SFormWord(i)) return;
  if (!(i == 1 || ClauseBoundary(i - 1) || WordCode(i - 1) == kCodeSubordinator2)) return;
  bool plural_noun = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    const Variant& last = r->ReadVariant(LastUsedVariant(*r));
    plural_noun = plural_noun || (last.code.view() == kCodeNoun && last.mark.view() == "2");
  }
  const int n = i + 1;
  std::string_view verb = WordSource(n);
  if (!plural_noun || !SomeBaseFormVerb(n) || SFormWord(n) || IngOrEdForm(verb)) {
    return;
  }
  std::string_view after = WordSource(n + 1);
  if (WordCode(n + 1) != kCodeArticle && !IsDeterminer(after) && after != "that") return;
  DropReadingsWithClass(i, '4');
  DropNounReadings(n);
}

// A past participle right after its noun that is not the clause's
// predicate is a shortened relative clause: "the program written by the
// team", "the technologies used in the system" (программа, написанная
// командой). It is one when the clause has its verb before the noun (the
// noun is that verb's object or complement), or when a preposition or the
// clause's verb follows the word. A verb that takes a clause before it
// ("He said the price rose") leaves the word a verb.
bool IsParticipleAfterNoun(int i) {
  if (WordSource(WordCount()) == "?") return false;
  // A participle that is no past form ("written", "taken") is one here
  // whatever follows.
  int record = FindIrregularVerb(WordSource(i));
  const IrregularVerb* irregular = IrregularVerbAt(record);
  if (irregular != nullptr && irregular->form3 == record && irregular->form2 != record) return true;
  std::string_view next_code = WordCode(i + 1);
  // A preposition, also one read as the start of a clause of purpose
  // ("used for signing": для того, чтобы ...); after "used" a "to" that
  // "used to" of a past habit did not take is the purpose too ("the tool
  // used to build it").
  std::string_view next = WordSource(i + 1);
  bool preposition_follows = (next_code == kCodePreposition && next != "to") ||
                             OneOf(next, {"for", "by", "with", "as", "from", "after", "within"}) ||
                             (next == "to" && WordSource(i) == "used");
  bool verb_follows = SettledFiniteVerb(i + 1) ||
                      (next_code == kCodeAdverb && SettledFiniteVerb(i + 2));
  if (!preposition_follows && !verb_follows) return false;
  bool verb_before = false;
  for (int k = i - 2; k >= 1 && !ClauseBoundary(k); --k) {
    const bool command = WordCode(k) == kCodeBuiltVerbForm ||
                         (WordCode(k) == kCodePlainVerb && Words().FirstReading(k).ReadVariant(1).form_pair(1) ==
                                                                FormPair{'0', '0'});
    if (SettledFiniteVerb(k) || command) {
      // A command's object opens no clause of its own ("Trust the key used
      // for mail").
      if (!command && Words().FirstReading(k).ReadVariant(1).form_count == 1) return false;
      verb_before = true;
      break;
    }
  }
  bool verb_after = verb_follows;
  for (int k = i + 1; !verb_after && k < WordCount() && !ClauseBoundary(k); ++k) {
    verb_after = SettledFiniteVerb(k);
  }
  return verb_before || verb_after;
}

// A verb with a perfective makes its past participle of it (покрытые
// снегом); the present passive participle the analysis gives its
// imperfective (покрываемые) is for verbs that have none, in a shortened
// relative clause. An adjective the dictionary gives the English form
// (infected: инфицированный) wins too.
void DropPresentPassiveBesidePast(int i) {
  bool past = false;
  bool present = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    const Variant& v = r->ReadVariant(1);
    past = past || v.code == kCodeAdjective || (v.code == kCodeParticiple && v.mark.view() == "e");
    present = present || (v.code == kCodeParticiple && v.mark.view() == "m");
  }
  // Where it is no shortened relative clause (the commission warned us) the
  // word is the verb.
  if (!present || (!past && IsParticipleAfterNoun(i))) return;
  Reading* r = Words().MutableWord(i).first;
  while (r != nullptr) {
    Reading* next = r->next;
    if (r->variants_allocated() >= 1 && r->variant(1).code == kCodeParticiple &&
        r->variant(1).mark.view() == "m") {
      DeleteReading(i, r);
    }
    r = next;
  }
}

void ParticipleAfterNoun(int i) {
  if (i < 2 || !IsAmbiguous(i) || !HasCode(kCodeParticiple, i) || !HasCode(kCodePlainVerb, i)) return;
  // A passive participle takes no object: a past form right before an
  // object pronoun or an article is the clause's verb ("The health
  // commission warned us", "... warned the city").
  if (OneOf(WordSource(i + 1), {"me", "him", "us", "them"}) || WordCode(i + 1) == kCodeArticle) {
    KeepCode(i, kCodePlainVerb);
    return;
  }
  if (ParticipleFollowsItsNoun(i)) KeepCode(i, kCodeParticiple);
}

// After a form of "be" an English base form that has only verb readings
// names the state its perfective leaves: the short participle ("The file is
// open": Файл открыт; "The shops are open": Магазины открыты).
void BaseFormAfterBe(int i) {
  if (i < 2 || WordCode(i - 1) != kCodeBe || !IsAmbiguous(i)) return;
  // "that is open" is left to the rules of "that" and "it" with be.
  if (OneOf(WordSource(i - 2), {"that", "which", "it", "this"})) return;
  std::string_view source = WordSource(i);
  if (source.ends_with("ing") || source.ends_with("ed") || source.ends_with("s")) return;
  // A word that is also an adjective is the predicate adjective here: no
  // base-form verb follows "is" ("The shops are open": открытые, not
  // открывают).
  if (HasCode(kCodeAdjective, i) && HasCode(kCodePlainVerb, i) && WordSource(i + 1) != "to") {
    KeepCode(i, kCodeAdjective);
    return;
  }
  Reading* state = nullptr;
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code.view() != kCodePlainVerb || !OneOf(v.mark.view(), {"0", "3"})) return;
    if (state == nullptr && v.mark.view() == "3" &&
        !FindRussianEnding(kAnySubIndex, kCodeShortAdjective, v.ending_class.view(), 4, ' ').empty()) {
      state = r;
    }
  }
  // A word with an object after it is a verb ("are gonna get some beer");
  // "is to open" and "is open to" keep the verb readings for other rules.
  std::string_view next = WordCode(i + 1);
  bool ends_phrase = OneOf(next, {kCodeSentenceEnd, kCodeComma, kCodePunctuation, kCodeAdverb,
                                  kCodePreposition, kCodeConjunction});
  if (state == nullptr || !ends_phrase || WordSource(i + 1) == "to") return;
  Variant& v = state->variant(1);
  v.code = GrammarCode(kCodeShortAdjective);
  v.mark = "*";
  state->variants_used = 1;
  KeepCode(i, kCodeShortAdjective);
}

// An adjective that governs the words after it through a preposition of
// its own reading ("related to": связанный с, "based on": основанный на)
// takes its short form after a form of "be" with a subject before it: "The
// film is based on a book" (Фильм основан на книге).
void GoverningAdjectiveAfterBe(int i) {
  if (i < 3 || WordCode(i) != kCodeAdjective) return;
  int be = i - 1;
  if (WordCode(be) == kCodeAdverb) --be;
  if (be < 2 || WordBase(be) != "be" || WordSource(be) == "be") return;
  // "there is" and a relative clause keep the rules of their own; "it",
  // "this" and "that" take the neuter (Это основано на ...).
  if (OneOf(WordSource(be - 1), {"there", "which", "who"})) return;
  bool neuter = OneOf(WordSource(be - 1), {"it", "this", "that"});
  if (!neuter && !OneOf(WordCode(be - 1), {kCodeNoun, kCodeAdjective}) &&
      !Covers(be - 1, kCodeNoun, kCodeAdjective)) {
    return;
  }
  Reading* r = Words().MutableWord(i).first;
  if (r == nullptr || r->variants_used < 2 || r->variants_allocated() < r->variants_used) return;
  if (r->ReadVariant(r->variants_used).code != kCodePreposition) return;
  // The short form by the subject: связан, связана, связано, связаны;
  // a stem in a consonant and н takes е in the masculine (известен).
  std::string stem(r->ReadVariant(1).translation.view());
  if (stem.size() < 3 || stem.back() != "н"_cp1251[0]) return;
  bool double_n = stem[stem.size() - 2] == stem.back();
  if (double_n) stem.pop_back();
  std::string_view subject_mark = neuter ? std::string_view("4") : WordMark(be - 1);
  bool plural = OneOf(WordSource(be), {"are", "were", "are not", "were not"}) || subject_mark == "2";
  std::string form = stem;
  if (plural) {
    form += "ы"_cp1251;
  } else if (subject_mark == "3") {
    form += "а"_cp1251;
  } else if (subject_mark == "4") {
    form += "о"_cp1251;
  } else if (!double_n) {
    form.insert(form.size() - 1, "е"_cp1251);
  }
  if (IsAmbiguous(i)) KeepFirstReading(i);
  r = Words().MutableWord(i).first;
  SetReadingTranslation(i, 1, *r, form);
  r->variant(1).code = GrammarCode(kCodeShortAdjective);
  r->variant(1).mark = "*";
  r->variant(1).ending_class.Clear();
}

// A verb or a participle/adjective reading.
void VerbOrParticiple(int i) {
  int count = WordCount();
  if (!Covers(i, kCodePlainVerb, kCodeParticiple) &&
      !Covers(i, kCodeAdjective, kCodePlainVerb, kCodeParticiple)) {
    return;
  }
  if (i > 1 && WordSource(i - 1) == "who") {
    DropReadingsWithClass(i, '2');
    return;
  }
  if (i == 1 && Covers(i, kCodePlainVerb, kCodeParticiple) && FirstIsBaseFormVerb(i) &&
      (count == 2 || WordCode(2) == kCodeArticle ||
       (WordCode(2) == kCodeAdjective && WordMark(2) == "\x01"))) {
    DropCode(i, kCodeParticiple);
    return;
  }
  // Another verb of the sentence: after the word, else before it.
  int other = 0;
  RuleCursor c{i + 1, 1};
  bool found = !HasNoVerbReading(c.word);
  while (!found && c.Next()) found = !HasNoVerbReading(c.word);
  if (found) other = c.word;
  if (other == 0) {
    RuleCursor back{i, 1};
    while (back.Prev()) {
      if (!HasNoVerbReading(back.word) || HasCode(kCodeSubordinator2, back.word)) {
        other = back.word;
        break;
      }
    }
  }
  if (other == 0 || HasCode(kCodeSubordinator2, other)) {
    if (i == 1) {
      DropCode(i, WordCode(2) == kCodeArticle ? kCodeParticiple : kCodePlainVerb);
      return;
    }
    // Only nouns before the word: it is their participle.
    const Reading& before = Words().FirstReading(i - 1);
    RuleCursor back{i - 1, LastUsedVariant(before)};
    bool only_nouns = true;
    while (back.code() == kCodeNoun) {
      if (!back.Prev()) break;
    }
    if (back.code() != kCodeNoun) only_nouns = false;
    if (only_nouns) {
      DropCode(i, kCodePlainVerb);
    } else {
      DropReadingsWithClass(i, '2');
    }
    return;
  }
  std::string_view source = WordSource(i);
  if (source == "said") {
    DropCode(i, kCodeParticiple);
    return;
  }
  bool that_follows = WordSource(i + 1) == "that" ||
                      (i < count - 2 && WordCode(i + 1) == kCodeAdverb && WordSource(i + 2) == "that");
  if (that_follows && Words().FirstReading(i).ReadVariant(1).form_count == 1) {
    DropReadingsWithClass(i, '2');
    return;
  }
  if (source.ends_with("ed") || FirstIsBaseFormVerb(i)) {
    if (ReadingCountOf(i + 1) == 1 && WordCode(i + 1) == kCodeSubordinator1) {
      DropReadingsWithClass(i, '2');
      return;
    }
    if (!AllVerbsTakeObject(i) || NounGroupFollows(i)) return;
  }
  DropCode(i, kCodePlainVerb);
}

// A participle after its noun goes before it (the visited countries:
// посещённые страны). A personal pronoun takes no participle in front of
// it: "She blorked." keeps "она" first.
void NounThenParticiple(int i) {
  int count = WordCount();
  if (WordCode(i) != kCodeParticiple || !ReadingsAgree(i) || i <= 1 || WordSource(i) == "which") return;
  if (WordCode(i - 1) != kCodeNoun || !ReadingsAgree(i - 1)) return;
  if (OneOf(WordSource(i - 1), {"i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us",
                                "them"})) {
    return;
  }
  bool verb_follows = i + 1 == count || IsVerbCode(WordCode(i + 1)) ||
                      (i < count - 2 && WordCode(i + 1) == kCodeAdverb && IsVerbCode(WordCode(i + 2)));
  if (!verb_follows) return;
  // After a numeral the participle stays after its noun, set off by commas
  // ("два файла, созданных вчера").
  if (i > 2 && WordCode(i - 2) == kCodeNumeral) return;
  auto agent_slot = [](const Reading& r) {
    if (r.variants_used != 2) return false;
    const Variant& second = r.ReadVariant(2);
    return (second.code.view() == kCodePreposition || second.code.view() == kCodeNone) &&
           (second.mark.view() == "7" || second.mark.view() == "4");
  };
  if (Words().FirstReading(i - 1).class_mark.view() == "o" && agent_slot(Words().FirstReading(i))) {
    for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
      if (!agent_slot(*r)) continue;
      r->variant(2).code = GrammarCode(kCodePreposition);
      r->variant(2).mark = "5";
    }
  }
  WordSlot& noun = Words().MutableWord(i - 1);
  WordSlot& participle = Words().MutableWord(i);
  CasePattern noun_pattern = noun.case_pattern;
  std::swap(noun.first, participle.first);
  std::swap(noun.reading_count, participle.reading_count);
  std::swap(noun.case_pattern, participle.case_pattern);
  std::swap(noun.source_word, participle.source_word);
  if (i == 2 && noun_pattern == 1) {
    // The noun no longer opens the sentence.
    WordSlot& moved = Words().MutableWord(2);
    moved.case_pattern = 0;
    for (Reading* r = moved.first; r != nullptr; r = r->next) {
      if (r->variants_allocated() < 1) continue;
      TranslationText& t = r->variant(1).translation;
      if (!t.empty()) t.Set(0, RussianToLower(t[0]));
    }
  }
}

// Of a verb's aspects the imperative takes the perfective where there is
// one: the readings of mark "0" go when some reading has mark "3".
void KeepAspect(int w, std::string_view keep, std::string_view drop) {
  bool found = false;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).mark.view() == keep) found = true;
  }
  if (!found) return;
  Reading* r = Words().MutableWord(w).first;
  while (r != nullptr) {
    if (r->ReadVariant(1).mark.view() == drop) {
      DeleteReading(w, r);
    } else {
      r = r->next;
    }
  }
}

void KeepPerfectiveAspect(int w) { KeepAspect(w, "3", "0"); }

// True when every reading of `w` is the same plain verb in one aspect or the
// other (marks "0" and "3"), so that only the aspect is left to choose.
bool OnlyTheAspectDiffers(int w) {
  if (!ReadingsAgree(w)) return false;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (!(v.code == kCodePlainVerb) || !OneOf(v.mark.view(), {"0", "3"})) return false;
  }
  return true;
}

bool ImperativeTrigger(int i) {
  if (WordSource(WordCount()) == "?") return false;
  if (WordSource(i) == "please") return true;
  if (!InstructionStart(i)) return false;
  // Before an option the word names a command ("tar -c"), unless it opens
  // the sentence with a capital ("Use --help"). A carried word's source
  // holds each of its characters as 0x7F and four hex digits.
  if (i < WordCount() && StartsWithOption(i + 1) && !CommandWithCapital(i)) {
    return false;
  }
  // A gerund read as the verb of its sentence is no command ("Swimming is
  // good": Плавать хорошо).
  if (WordSource(i).ends_with("ing") && OneOf(WordSource(i + 1), {"is", "was"})) return false;
  if (OneOf(WordCode(i), {kCodePlainVerb, kCodeDo})) return true;
  if (InstructionVerb(i)) return true;
  return IsAmbiguous(i) && (Covers(i, kCodePlainVerb, kCodeDo) || Covers(i, kCodePlainVerb, kCodeHave));
}

// "See" as an instruction ("See the file NEWS") sends the reader to look:
// смотрите. Neither увидеть nor видеть has an imperative in use.
void ReadSeeAsLook(int i) {
  static constexpr std::string_view kLookStem = "смотр"_cp1251;
  static constexpr std::string_view kLookClass = "г7"_cp1251;
  if (WordSource(i) != "see") return;
  KeepFirstReading(i);
  Reading& r = *Words().MutableWord(i).first;
  if (r.variants_allocated() < 1 || r.ReadVariant(1).code.view() != kCodePlainVerb) return;
  Variant& v = r.variant(1);
  SetReadingTranslation(i, 1, r, kLookStem);
  v.mark = "0";
  v.ending_class = ShortString<2>(kLookClass);
  r.extra_code = ShortString<2>(kLookClass);
}

// A line that ends without a full stop, an exclamation or a question mark
// names what a command or an option does ("Show the version and exit",
// "-a  list all entries"): Russian writes the infinitive there (Показать
// версию и выйти). A line of many words that the driver cut into pieces
// ends in "*" and is left to the imperative.
bool EndsWithoutStop() {
  const int last = WordCount();
  if (last < 1 || WordCode(last) != kCodeSentenceEnd) return false;
  std::string_view end = WordSource(last);
  return end.empty() || !OneOf(end.substr(0, 1), {".", "!", "?", "*"});
}

// The verb at `w` of a command line without a stop: the plain verb in its
// infinitive.
void WriteInfinitive(int w) {
  for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1 && r->variant(1).code.view() == kCodePlainVerb) {
      r->variant(1).form_pair(1) = FormPair{'0', '0'};
    }
  }
}

// The verb of an imperative, and the verbs joined to it, get "40" (the
// infinitive on a line without a stop). Returns the word the later rules of
// the step look at.
int Imperative(int i) {
  if (!ImperativeTrigger(i)) return i;
  int count = WordCount();
  // A heading in capitals ("SEE ALSO") keeps the imperative.
  const bool infinitive = WordSource(i) != "please" && EndsWithoutStop() &&
                          CapitalsOf(Words().Word(i).case_pattern) != 2;
  // "please" and the comma after it are passed, never beyond the last word:
  // at a clause break the comma may be the last word of the sentence.
  if (WordSource(i) == "please" && i < count) {
    ++i;
    if (WordSource(i) == "," && i < count) ++i;
  }
  bool negated = false;
  if (WordCode(i) == kCodeDo && OneOf(WordSource(i), {"do not", "don't"}) && i < count) {
    ++i;
    negated = true;
  }
  // After "do not" of a command the word is its verb ("do not list").
  if (IsAmbiguous(i) && (InstructionVerb(i) || (negated && SomeBaseFormVerb(i)))) {
    KeepCode(i, kCodePlainVerb);
  }
  if (IsAmbiguous(i)) {
    if (Covers(i, kCodePlainVerb, kCodeHave)) {
      DropCode(i, kCodeHave);
    } else if (Covers(i, kCodePlainVerb, kCodeDo)) {
      DropCode(i, kCodeDo);
    }
  }
  if (!FirstIsBaseFormVerb(i) ||
      OneOf(WordSource(i), {"there isent", "there are", "is", "being", "is a", "am", "are", "was", "were"})) {
    return i;
  }
  // A command takes the perfective ("Откройте окно"), a prohibition the
  // imperfective ("Не открывайте окно").
  if (negated) {
    KeepAspect(i, "0", "3");
  } else {
    KeepPerfectiveAspect(i);
    ReadSeeAsLook(i);
  }
  if (infinitive) {
    WriteInfinitive(i);
  } else {
    for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() >= 1 && r->variant(1).code.view() == kCodePlainVerb) {
        r->variant(1).code = GrammarCode(kCodeBuiltVerbForm);
      }
    }
  }
  // A word after "and" or "or" that may be a verb in its base form is a
  // verb joined to the command before an object ("read the file and print
  // it"); at the end of the clause only a verb that takes no object and
  // ends a command's description is ("display the help and exit"): "add
  // salt and pepper" joins two nouns.
  for (int j = i + 1; j + 1 < count; ++j) {
    if (!OneOf(WordSource(j), {"and", "or"})) {
      if (ClauseBoundary(j)) break;
      continue;
    }
    const int w = j + 1;
    if (!IsAmbiguous(w) || !SomeBaseFormVerb(w) || SFormWord(w)) continue;
    const std::string_view after = WordCode(w + 1);
    const bool ends = OneOf(after, {kCodeSentenceEnd, kCodeComma}) &&
                      OneOf(WordSource(w), {"exit", "quit", "return", "continue", "stop"});
    if (ends || after == kCodeArticle || IsDeterminer(WordSource(w + 1)) ||
        OneOf(WordSource(w + 1), {"me", "him", "us", "them", "it"})) {
      KeepCode(w, kCodePlainVerb);
    }
  }
  // Verbs joined to the imperative (close the window and open the door).
  RuleCursor c{i + 1, 1};
  if (i + 1 > WordCount()) return i;
  for (;;) {
    std::string_view code = c.code();
    if (OneOf(code, {kCodeBe, kCodeModal, kCodeSubordinator2, kCodeHave})) break;
    int w = c.word;
    if (IsAmbiguous(w) && (Covers(w, kCodePlainVerb, kCodeBe) || Covers(w, kCodePlainVerb, kCodeHave))) {
      break;
    }
    if (code == kCodePlainVerb && Words().FirstReading(w).extra_code.view() != "w" &&
        OneOf(c.mark(), {"0", "3"}) && WordSource(w - 1) != "to") {
      // A joined verb that is still both aspects takes the imperative's
      // aspect, as the first verb did.
      if (!ReadingsEquivalent(w) && OnlyTheAspectDiffers(w)) {
        if (negated) {
          KeepAspect(w, "0", "3");
        } else {
          KeepPerfectiveAspect(w);
        }
      }
      if (ReadingsEquivalent(w)) {
        if (infinitive) {
          WriteInfinitive(w);
        } else {
          WriteFirstCode(w, kCodeBuiltVerbForm);
        }
      }
    }
    if (!c.Next()) break;
  }
  return i;
}

}  // namespace

bool ParticipleFollowsItsNoun(int k) {
  if (k < 2 || WordCode(k - 1) != kCodeNoun || IsPersonalPronoun(WordSource(k - 1))) return false;
  return IsParticipleAfterNoun(k);
}

// At the clause start the clause's verb must follow the noun group
// ("Decreased rates were reported"); otherwise the word is the clause's own
// verb.
bool ParticipleOpensNounGroup(int i) {
  if (!IsAmbiguous(i) || !FirstVariantHasCode(kCodeParticiple, i) || !HasVerbReading(i)) return false;
  std::string_view source = WordSource(i);
  int record = FindIrregularVerb(source);
  const IrregularVerb* irregular = IrregularVerbAt(record);
  if (!source.ends_with("ed") && (irregular == nullptr || irregular->form3 != record)) return false;
  bool after_preposition = i > 1 && WordCode(i - 1) == kCodePreposition && WordSource(i - 1) != "to";
  bool clause_start = i == 1 || (WordSource(i - 1) == "," && !VerbMayStandBefore(i - 1));
  if (!after_preposition && !clause_start) return false;
  int k = i + 1;
  while (k < WordCount() && OnlyAttributeReadings(k)) ++k;
  if (k >= WordCount() || !FirstVariantHasCode(kCodeNoun, k)) return false;
  if (!ReadingsAgree(k) && !NounOrVerbWord(k)) return false;
  if (IsPersonalPronoun(WordSource(k)) || Words().FirstReading(k).name_mark.view() == "n") return false;
  if (!after_preposition) {
    bool verb_follows = false;
    for (int j = k + 1; j < WordCount() && !ClauseBoundary(j) && !verb_follows; ++j) {
      verb_follows = SettledFiniteVerb(j);
    }
    if (!verb_follows) return false;
  }
  return true;
}

bool GovernedByPreposition(int k) {
  RuleCursor c{k, 1};
  if (!c.Prev()) return false;
  for (;;) {
    const Variant& v = Words().FirstReading(c.word).ReadVariant(c.variant);
    bool passed = (!v.translation.empty() && v.translation[0] == '2') || WordCode(c.word) == kCodeNumeral;
    if (!passed) break;
    if (!c.Prev()) return false;
  }
  if (c.code() == kCodeArticle && !c.Prev()) return false;
  return c.code() == kCodePreposition;
}

bool FollowsConjunction(int k) {
  RuleCursor c{k, 1};
  while (c.Prev()) {
    if (c.code() != kCodeConjunction) continue;
    if (c.word == 1) return false;
    int noun_word = 0;
    int noun_variant = 0;
    int16_t status = 1;
    FindNounAfter(c.word, noun_word, noun_variant, status);
    return status == 0 && noun_word == k;
  }
  return false;
}

bool AllVerbsTakeObject(int k) {
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).code.view() != kCodePlainVerb) continue;
    if (r->variants_used != 2) return false;
    const Variant& slot = r->ReadVariant(2);
    if (slot.code.view() != kCodePreposition || slot.mark < Mark("2") || slot.mark > Mark("7")) return false;
  }
  return true;
}

void ApplyPostResolutionRules() {
  // The count is read afresh at every step; each step moves i on by at
  // least one word, so the sweep ends.
  for (int i = 1; i <= WordCount() - 1; ++i) {
    int count = WordCount();
    LikeAsPreposition(i);
    NumeralBeforeNoun(i);
    CountedTimes(i);
    PluralSubjectThenVerb(i);
    NounAfterDeterminer(i);
    NounAfterAttribute(i);
    CompoundHeadAfterVerb(i);
    NounOrVerbAfterNoun(i);
    // The participle, or an adjective of the same word ("tired": усталый).
    if (ParticipleOpensNounGroup(i)) {
      DeleteReadingsIf(i, [](const Reading& r) {
        std::string_view code = r.ReadVariant(1).code.view();
        return IsVerbCode(code) || code == kCodeShortAdjective;
      });
    }
    VerbWithoutSubject(i);
    // A one-word sentence names a thing.
    if (i == 1 && count == 2 && Covers(i, kCodePlainVerb, kCodeNoun)) DropCode(i, kCodePlainVerb);
    // Adjective, noun, noun (light running shoes).
    if (i < count - 2 && Covers(i, kCodeNoun, kCodeAdjective) &&
        Covers(i + 1, kCodeNoun, kCodeParticiple, kCodeVerbDerived) && WordCode(i + 2) == kCodeNoun &&
        ReadingsAgree(i + 2)) {
      KeepCode(i, kCodeAdjective);
      KeepCode(i + 1, kCodeNoun);
    }
    // A capitalised word after a noun, before a lower-case word: a name.
    if (i > 1 && i < count - 1 && CapitalsOf(Words().Word(i).case_pattern) == 1 &&
        HasCode(kCodeNoun, i) && WordCode(i - 1) == kCodeNoun &&
        (ReadingsAgree(i - 1) || CapitalsOf(Words().Word(i - 1).case_pattern) == 1) &&
        CapitalsOf(Words().Word(i + 1).case_pattern) == 0) {
      KeepCode(i, kCodeNoun);
    }
    // "so" before a reflexive verb is the adverb.
    if (WordSource(i) == "so" && WordCode(i + 1) == kCodeReflexiveVerb) DropCode(i, kCodeSubordinator2);
    // An "-ing" or participle word before its noun is the participle; at
    // the start of a clause it is the verb-derived form.
    if (Covers(i, kCodeParticiple, kCodeVerbDerived) && WordCode(i + 1) == kCodeNoun && ReadingsAgree(i + 1)) {
      const Reading& first = Words().FirstReading(i);
      if (first.variants_used == 1 ||
          (first.variants_used == 2 && first.ReadVariant(2).code.view() != kCodePreposition)) {
        DropCode(i, kCodeVerbDerived);
      }
    }
    if (Covers(i, kCodeParticiple, kCodeVerbDerived) && (i == 1 || WordSource(i - 1) == ",")) {
      DropCode(i, kCodeParticiple);
    }
    DropPresentPassiveBesidePast(i);
    WouldBe(i);
    BaseFormAfterBe(i);
    GoverningAdjectiveAfterBe(i);
    ParticipleAfterNoun(i);
    VerbOrParticiple(i);
    // A participle before an article reaches its object through its
    // preposition slot (married to a doctor: замужем за врачом).
    if (WordCode(i) == kCodeParticiple && i < WordCount() - 1 && WordCode(i + 1) == kCodeArticle) {
      const Reading& first = Words().FirstReading(i);
      if (first.variants_used == 2 && first.ReadVariant(2).code.view() == kCodeNone &&
          first.ReadVariant(2).mark.view() == "4") {
        for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
          if (r->variants_used == 2 && r->variant(1).code.view() == kCodeParticiple &&
              r->variant(2).code.view() == kCodeNone && r->variant(2).mark.view() == "4") {
            r->variant(2).code = GrammarCode(kCodePreposition);
          }
        }
      }
    }
    NounThenParticiple(i);
    // The imperative may move the step past "please" and its comma.
    i = Imperative(i);
    if (i <= WordCount()) ApplyNounVerbDecisions(i);
  }
  ApplyObjectRules();
}

}  // namespace vesk
