#include "core/en_ru/pre_resolution/pre_resolution_rules.h"

#include <string>

#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/shared/name_kinds.h"
#include "core/en_ru/pre_resolution/age_phrases.h"
#include "core/en_ru/pre_resolution/ing_readings.h"
#include "core/en_ru/pre_resolution/multiword_readings.h"
#include "core/en_ru/pre_resolution/object_nouns.h"
#include "core/en_ru/pre_resolution/word_chain.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"

namespace vesk {

namespace {

// cp1251 texts written by these rules.
constexpr std::string_view kKitaStem = "кита"_cp1251;
constexpr std::string_view kUsa = "США"_cp1251;
constexpr std::string_view kAmericanStem = "американск"_cp1251;
constexpr std::string_view kFirstOfAll = "сначала"_cp1251;
constexpr std::string_view kHerPossessive = "её"_cp1251;
constexpr std::string_view kHomeward = "домой"_cp1251;
constexpr std::string_view kAtHome = "дома"_cp1251;
constexpr std::string_view kWas = "было"_cp1251;
constexpr std::string_view kDash = "—"_cp1251;
constexpr std::string_view kAdverbO = "о"_cp1251;

constexpr int kWordsAtMost = WordTable::kSlots;

int N() { return WordCount(); }

// R1: "about" before an amount ("about $50") is the adverb.
void AboutAmount(int i) {
  if (ReadingCountOf(i) >= 2 && WordSource(i) == "about" && Covers(i, kCodePreposition, kCodeAdverb) &&
      WordSource(i + 1).starts_with("$") && Words().FirstReading(i + 1).class_mark.view() == "d") {
    DropCode(i, kCodePreposition);
  }
}

// R1 (otherwise): "million" after a number that takes the genitive plural.
bool MillionTakesPlural(int i) {
  if (i <= 1 || WordSource(i) != "million") return false;
  std::string_view before = WordSource(i - 1);
  if (OneOf(before, {"1", "2", "3", "4", "one", "two", "three", "four"})) return false;
  if (before.size() < 2) return true;
  uint8_t last = static_cast<uint8_t>(before.back());
  if (last < '1' || last > '4') return true;
  return before[before.size() - 2] == '1';
}

// Whether every reading of `word` is an article or an adjective: a word
// that can only stand before a noun ("a", "the", "my", "old"). The
// demonstratives also stand alone ("this can help") and do not count.
bool OnlyDeterminerReadings(int word) {
  if (OneOf(WordSource(word), {"this", "that", "these", "those"})) return false;
  const Reading* r = Words().Word(word).first;
  if (r == nullptr) return false;
  for (; r != nullptr; r = r->next) {
    const GrammarCode& code = r->ReadVariant(1).code;
    if (code != kCodeArticle && code != kCodeAdjective) return false;
  }
  return true;
}

// R3: "can" the modal when the verb after it agrees. After an article or a
// word that is only an adjective ("a can", "my old can") it is the noun:
// no modal follows a determiner, whatever verb comes later.
void CanBeforeVerb(int i) {
  if (i > 1 && OnlyDeterminerReadings(i - 1)) {
    DropCode(i, kCodeModal);
    return;
  }
  int w = i + 1;
  int v = 1;
  int16_t status = kCursorMoved;
  // A cursor walk ends at the sentence end; the bound guards a broken model.
  for (int guard = 0; guard < kWordsAtMost * 256; ++guard) {
    if (HasCode(kCodePlainVerb, w) || WordSource(w) == ",") break;
    NextPosition(w, v, status);
    if (status == kCursorStuck) return;
  }
  if (!HasCode(kCodePlainVerb, w) || WordSource(w) == ",") return;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    const Variant& at = r->ReadVariant(v);
    if (at.code != kCodePlainVerb) continue;
    if (at.mark.view() != "1") {
      KeepCode(i, kCodeModal);
      KeepCode(w, kCodePlainVerb);
    } else {
      DropCode(i, kCodeModal);
    }
    return;
  }
}

// R4: "China" the country, "china" the porcelain.
void China(int i) {
  if (i == 1) {
    MoveReadingToFront(i, kKitaStem);
    return;
  }
  const bool capital = CapitalsOf(Words().Word(i).case_pattern) == 1;
  DeleteReadingsIf(i, [&](const Reading& r) {
    bool the_name = !r.class_mark.empty() && r.class_mark[0] == kTheNameMark;
    return capital ? !the_name : the_name;
  });
}

// R5: the last word before the end punctuation is no preposition or
// subordinator when it can be an adverb.
void LastWord(int i) {
  if (i != N() - 1 || ReadingCountOf(i) < 2 || Words().FirstReading(i).variants_used != 1) return;
  if (!FirstVariantHasCode(kCodeAdverb, i) && !FirstVariantHasCode(kCodeNone, i)) return;
  if (FirstVariantHasCode(kCodePreposition, i)) DropCode(i, kCodePreposition);
  if (FirstVariantHasCode(kCodeSubordinator2, i)) DropCode(i, kCodeSubordinator2);
}

// R8: "does" in a question is the verb unless "what ... do" makes it the noun.
void DoesInQuestion(int i) {
  int w = i;
  int v = 1;
  int16_t status = kCursorMoved;
  bool what = false;
  for (int guard = 0; guard < kWordsAtMost * 256 && !what; ++guard) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) break;
    what = WordSource(w) == "what";
  }
  if (!what) {
    DropCode(i, kCodeNoun);
    return;
  }
  w = i + 1;
  v = 1;
  status = kCursorMoved;
  for (int guard = 0; guard < kWordsAtMost * 256; ++guard) {
    if (OneOf(WordSource(w), {"do", "does"})) {
      KeepCode(i, kCodeNoun);
      return;
    }
    NextPosition(w, v, status);
    if (status == kCursorStuck) break;
  }
  DropCode(i, kCodeNoun);
}

// R11: "US" in capitals: the country, or "American" before a noun.
void CapitalUs(int i) {
  KeepFirstReading(i);
  Variant& v = FirstVariantOf(i);
  if (v.code != kCodeAdjective && v.code != kCodeNoun) {
    v.translation = TranslationText(kUsa);
    v.code = kCodeNoun;
    v.ending_class.Clear();
    return;
  }
  Words().MutableWord(i).case_pattern -= 2;
  SetTranslation(i, 1, kAmericanStem);
  v.code = kCodeAdjective;
  v.ending_class = "03";
}

// R11 (otherwise): a capitalised word after a name stays in English,
// unless it names the kind of the named place (Hospital, River): that one
// is the noun, translated.
void KeepNameFollower(int i) {
  if (i >= N() - 1) return;
  const WordSlot& next = Words().Word(i + 1);
  if (CapitalsOf(next.case_pattern) != 1 || next.first == nullptr ||
      next.first->name_mark.view() == "n") {
    return;
  }
  if (IsNameKindNoun(FirstReadingKey(i + 1).view())) {
    if (HasCode(kCodeNoun, i + 1)) KeepCode(i + 1, kCodeNoun);
    return;
  }
  KeepFirstReading(i + 1);
  Reading& r = FirstReadingOf(i + 1);
  if (r.span < 1) r.span = 1;
  std::string cased = ApplyCasePattern(true, Words().Word(i).case_pattern, r.source.view(),
                                       r.class_mark.view());
  r.source = SourceText(cased);
  Variant& v = FirstVariantOf(i + 1);
  v.translation = TranslationText(r.source.view());
  v.code = kCodeNone;
}

}  // namespace

// "First" opening a sentence before a comma is the adverb: "First, we
// eat." (Сначала мы едим).
void FirstBeforeComma(int i) {
  if (i != 1 || WordSource(i) != "first" || WordCode(i + 1) != kCodeComma) return;
  KeepFirstReading(i);
  Variant& v = FirstVariantOf(i);
  v.code = kCodeAdverb;
  v.ending_class.Clear();
  SetTranslation(i, 1, kFirstOfAll);
}

// "her" before a word that can begin a noun group (a noun, adjective,
// participle or numeral) is the possessive её, written before its noun as
// "his" (его) and "their" (их) are; the object pronoun stays for "her"
// before an article, a preposition, a verb or the end.
void PossessiveHer(int i) {
  if (WordSource(i) != "her" || i >= N() - 1) return;
  int next = i + 1;
  if (!HasCode(kCodeNoun, next) && !HasCode(kCodeAdjective, next) &&
      !HasCode(kCodeParticiple, next) && !HasCode(kCodeNumeral, next)) {
    return;
  }
  if (FirstVariantHasCode(kCodeArticle, next) || FirstVariantHasCode(kCodePreposition, next)) return;
  KeepFirstReading(i);
  Variant& v = FirstVariantOf(i);
  v.code = kCodeAdjective;
  v.mark = " ";
  v.ending_class.Clear();
  SetTranslation(i, 1, kHerPossessive);
}

bool IsVerbOfMotion(int k) {
  return OneOf(WordBase(k), {"go", "come", "return", "get", "run", "walk", "drive", "fly", "hurry",
                             "travel", "ride", "send", "bring", "take"}) ||
         OneOf(WordSource(k), {"go", "goes", "went", "gone", "going", "come", "comes", "came",
                               "coming", "returned", "got", "ran", "walked", "drove", "flew"});
}

// "home" after a verb of motion is the adverb домой (he went home), and
// "at home" is дома; the noun дом stays for "the home", "a home".
void HomeAsAdverb(int i) {
  if (WordSource(i) != "home" || i < 2) return;
  int before = i - 1;
  bool at = WordSource(before) == "at";
  if (!at && !IsVerbOfMotion(before)) return;
  KeepFirstReading(i);
  Variant& v = FirstVariantOf(i);
  v.code = kCodeAdverb;
  v.ending_class.Clear();
  SetTranslation(i, 1, at ? kAtHome : kHomeward);
  if (at) {
    KeepFirstReading(before);
    WriteFirstCode(before, kCodeAdverb);
    WriteRawTranslation(before, "");
    ClearEndingClasses(before);
  }
}

bool IsVerbOfGiving(int k) {
  return OneOf(WordBase(k), {"give", "send", "show", "tell", "write", "hand", "bring", "explain",
                             "offer", "sell", "pay", "lend", "read", "say", "teach"}) ||
         OneOf(WordSource(k), {"gave", "given", "sent", "showed", "shown", "told", "wrote",
                               "written", "handed", "brought", "explained", "offered", "sold",
                               "paid", "lent", "said", "taught"});
}

// "to" before a person after a verb of giving, telling or sending is the
// dative alone: the boy gave the book to his friend (своему другу), I gave
// it to him (ему). The reading that writes nothing and governs the dative
// stays.
void ToPersonAfterGiving(int i) {
  if (WordSource(i) != "to" || i < 3 || ReadingCountOf(i) < 2) return;
  bool giving = false;
  for (int k = i - 1; k >= 1 && !giving; --k) {
    if (OneOf(WordSource(k), {",", ";", "and", "that", "which", "who"})) return;
    giving = IsVerbOfGiving(k);
  }
  if (!giving) return;
  int person = i + 1;
  while (person < N() && OneOf(WordSource(person), {"the", "a", "an", "his", "her", "my", "your",
                                                    "our", "their", "its", "this", "that",
                                                    "these", "those"})) {
    ++person;
  }
  bool animate = OneOf(WordSource(person), {"him", "her", "them", "me", "us", "you"});
  for (const Reading* r = Words().Word(person).first; r != nullptr && !animate; r = r->next) {
    animate = r->class_mark.view() == "o";
  }
  if (!animate) return;
  bool has_dative = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    has_dative = has_dative || (v.code == kCodePreposition && v.translation.view() == "*" &&
                                v.mark.view() == "3");
  }
  if (!has_dative) return;
  Reading* r = Words().MutableWord(i).first;
  while (r != nullptr && Words().Word(i).reading_count > 1) {
    const Variant& v = r->ReadVariant(1);
    if (v.code == kCodePreposition && v.translation.view() == "*" && v.mark.view() == "3") {
      r = r->next;
    } else {
      DeleteReading(i, r);
    }
  }
}

// An -ing form after like, love, enjoy, start, begin, stop, finish, avoid,
// recommend or suggest is the infinitive of its verb: he likes working
// (любит работать), she started reading (начала читать), avoid touching
// (избегать трогать). Its first participle reading becomes
// the imperfective base form; the others go.
void GerundAfterLiking(int i) {
  if (i < 2 || !WordSource(i).ends_with("ing")) return;
  if (!OneOf(WordBase(i - 1), {"like", "love", "enjoy", "start", "begin", "stop", "finish",
                               "hate", "prefer", "continue", "avoid", "recommend", "suggest"})) {
    return;
  }
  KeepIngInfinitive(i);
}

// "cost" before an amount is the verb стоить: the book costs five dollars.
void CostBeforeAmount(int i) {
  if (!OneOf(WordSource(i), {"cost", "costs"}) || ReadingCountOf(i) < 2) return;
  std::string_view next = WordSource(i + 1);
  bool amount = HasCode(kCodeNumeral, i + 1) || next.starts_with("us$") ||
                (!next.empty() && next[0] >= '0' && next[0] <= '9') ||
                OneOf(next, {"a", "an", "much", "more", "less", "nothing"});
  if (amount && HasCode(kCodePlainVerb, i)) KeepCode(i, kCodePlainVerb);
}

// "Have you a book?": "have" opening a question before its subject and a
// noun group is the verb of possession, not the perfect's auxiliary.
void HaveOfPossessionInQuestion(int i) {
  if (i != 1 || !OneOf(WordSource(i), {"have", "has"}) || WordSource(N()) != "?") return;
  if (!OneOf(WordSource(2), {"i", "you", "he", "she", "it", "we", "they"})) return;
  if (!OneOf(WordSource(3), {"a", "an", "the", "any", "some", "no", "my", "your", "his", "her",
                             "our", "their", "its"}) &&
      !HasCode(kCodeNumeral, 3)) {
    return;
  }
  if (!HasCode(kCodePlainVerb, i)) return;
  KeepCode(i, kCodePlainVerb);
  // The subject goes first, as in "Do you have a book?" (Вы имеете
  // книгу?); the capital stays with the sentence start.
  CasePattern opening = Words().Word(1).case_pattern;
  MoveWord(1, 2);
  for (Reading* r = Words().MutableWord(2).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    TranslationText& text = r->variant(1).translation;
    if (!text.empty()) text.Set(0, RussianToLower(text[0]));
  }
  if (CapitalsOf(opening) == 1) Words().MutableWord(2).case_pattern = opening - 1;
}

// A gerund opening a sentence before "is" or "was" and an adjective is the
// infinitive, and the adjective the predicative adverb: "Swimming is
// good." (Плавать хорошо), "Reading was interesting." (Читать было
// интересно).
// Before a noun the infinitive stands for itself and the present of "be" is
// a dash: "Reading is fun." (Читать — веселье).
void GerundAsSubject(int i) {
  if (i != 1 || !WordSource(i).ends_with("ing") || !OneOf(WordSource(2), {"is", "was"})) return;
  int adjective = 3;
  while (adjective < N() && WordCode(adjective) == kCodeAdverb) ++adjective;
  if (adjective >= N()) return;
  // The predicate is a noun group when a noun ends the articles and
  // adjectives after "be" ("my hobby", "a good habit") or the word after
  // "be" has no adjective reading ("fun").
  int head = adjective;
  if (WordCode(head) == kCodeArticle && head < N() - 1) ++head;
  while (head < N() - 1 && WordCode(head) == kCodeAdjective && HasCode(kCodeNoun, head + 1)) {
    ++head;
  }
  const bool noun = head > adjective ||
                    (!HasCode(kCodeAdjective, adjective) && HasCode(kCodeNoun, adjective));
  if (!noun && !HasCode(kCodeAdjective, adjective)) return;
  Reading* keep = nullptr;
  for (Reading* r = Words().MutableWord(i).first; r != nullptr && keep == nullptr; r = r->next) {
    if (r->variants_allocated() >= 1 && r->variant(1).code == kCodeParticiple &&
        r->variant(1).mark.view() == "i") {
      keep = r;
    }
  }
  if (keep == nullptr) return;
  Reading* r = Words().MutableWord(i).first;
  while (r != nullptr) {
    if (r == keep) {
      r = r->next;
    } else {
      DeleteReading(i, r);
    }
  }
  keep->variant(1).code = kCodePlainVerb;
  keep->variant(1).mark = "0";
  KeepFirstReading(2);
  WriteFirstCode(2, kCodeAdverb);
  WriteRawTranslation(2, WordSource(2) == "was" ? kWas : noun ? kDash : "");
  ClearEndingClasses(2);
  if (noun) {
    KeepCode(head, kCodeNoun);
    return;
  }
  KeepCode(adjective, kCodeAdjective);
  AdjectiveToAdverb(adjective, 1, kAdverbO);
}

// After the "not" of "do" ("does not", "didn't") a word that may be a
// verb is that verb, not a noun of the same spelling: "He doesn't smoke."
// (Он не курит, not дым), "They don't work." (не работают).
void VerbAfterDoNot(int i) {
  if (!OneOf(WordSource(i), {"do not", "does not", "did not"}) || WordCode(i) != kCodeDo) return;
  int verb = i + 1;
  while (verb < N() && WordCode(verb) == kCodeAdverb && ReadingCountOf(verb) == 1) ++verb;
  if (verb >= N() || !HasVerbReading(verb)) return;
  DeleteReadingsIf(verb, [](const Reading& r) { return !IsVerbCode(r.ReadVariant(1).code.view()); });
}

// An -ing form after a personal pronoun and a form of "be" is the
// progressive even where the form has a noun article of its own: "He is
// building a house." (строит, not здание), "They were meeting." (встречались).
// After a noun it is the progressive only before its object or an adverb
// of manner ("The students are writing a test.", "Tom is feeling better.");
// elsewhere it may be the noun ("My hobby is reading.").
void ProgressiveAfterPronoun(int i) {
  if (i < 3 || WordSource(i).size() < 5 || !WordSource(i).ends_with("ing")) return;
  if (!OneOf(WordSource(i - 1), {"am", "is", "are", "was", "were", "am not", "is not", "are not",
                                 "was not", "were not"})) {
    return;
  }
  bool after_pronoun = OneOf(WordSource(i - 2), {"i", "you", "he", "she", "we", "they"});
  bool object_follows =
      i + 1 < N() && OneOf(WordSource(i + 1), {"a", "an", "the", "his", "her", "my", "your", "our",
                                               "their", "its", "this", "these", "those", "him",
                                               "them", "us", "me", "well", "better", "worse"});
  if (!after_pronoun && !object_follows) return;
  bool progressive = false;
  for (const Reading* r = Words().Word(i).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (IsVerbCode(v.code.view()) && v.mark.view() == "1") progressive = true;
  }
  if (!progressive || !HasCode(kCodeNoun, i)) return;
  DeleteReadingsIf(i, [](const Reading& r) { return !IsVerbCode(r.ReadVariant(1).code.view()); });
}

// "It is necessary to ...", "It is essential that ...": between "it is"
// and a clause a word that may be an adjective is the adjective (the
// copula rules then write it as the predicative adverb: необходимо).
void AdjectiveBeforeClauseOfIt(int i) {
  if (i < 3 || i >= N() - 1 || ReadingCountOf(i) < 2 || !HasCode(kCodeAdjective, i)) return;
  if (WordSource(i - 2) != "it" || WordBase(i - 1) != "be") return;
  std::string_view next = WordSource(i + 1);
  bool clause = next == "that" || (next == "to" && i + 1 < N() && HasVerbReading(i + 2));
  if (clause) KeepCode(i, kCodeAdjective);
}

// After "be" or a linking verb (seem, become, remain), a bare word that
// may be an adjective or a noun and ends its clause is not the noun: an
// English noun of one would need its article. "The vaccine is safe."
// (безопасна, not сейф), "The patient remained stable.", "Masks are
// mandatory, and ...". An adverb may stand between (is also safe).
void AdjectiveAfterCopula(int i) {
  if (i < 3 || ReadingCountOf(i) < 2 || !HasCode(kCodeAdjective, i) || !HasCode(kCodeNoun, i)) return;
  if (CapitalsOf(Words().Word(i).case_pattern) != 0) return;
  int link = i - 1;
  if (WordCode(link) == kCodeAdverb && link > 2) --link;
  if (!OneOf(WordBase(link), {"be", "seem", "become", "remain", "appear", "prove"})) return;
  std::string_view next = WordCode(i + 1);
  if (next != kCodeSentenceEnd && next != kCodeComma && next != kCodeConjunction &&
      next != kCodePunctuation) {
    return;
  }
  DropCode(i, kCodeNoun);
}

// "Cannot" opening a message has no subject: what cannot be done is
// impersonal, невозможно ("Cannot open the file": Невозможно открыть файл);
// "Cannot be" keeps не может.
void CannotWithoutSubject(int i) {
  static constexpr std::string_view kImpossible = "невозможно"_cp1251;
  if (i != 1 || WordSource(i) != "cannot" || WordSource(i + 1) == "be" || !HasVerbReading(i + 1)) return;
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    if (MinByte(r->variants_used, r->variants_allocated()) != 2 || r->variant(1).code != kCodeModal) continue;
    SetReadingTranslation(i, 1, *r, kImpossible);
    r->variant(1).ending_class.Clear();
    r->variants_used = 1;
  }
}

// "like" before an option or a command carried as written compares with it
// ("-g  like -l, but ..."): the preposition как, not the verb.
void LikeBeforeOption(int i) {
  if (WordSource(i) != "like" || i >= N() || !HasCode(kCodePreposition, i)) return;
  std::string_view next = WordSource(i + 1);
  const bool option = next.starts_with("-") || next.starts_with("\x7F" "002d");
  // After a personal pronoun "like" is the verb whatever follows (We like
  // K&R.).
  const bool after_subject =
      i > 1 && OneOf(WordSource(i - 1), {"i", "we", "you", "they", "he", "she", "it", "who"});
  if (option || (!after_subject && Words().FirstReading(i + 1).span <= 0)) KeepCode(i, kCodePreposition);
}

void ApplyIndependentRules(int i) {
  CannotWithoutSubject(i);
  LikeBeforeOption(i);
  AdjectiveBeforeClauseOfIt(i);
  AdjectiveAfterCopula(i);
  FirstBeforeComma(i);
  VerbAfterDoNot(i);
  ProgressiveAfterPronoun(i);
  GerundAsSubject(i);
  ChooseIngNounOrVerb(i);
  HaveOfPossessionInQuestion(i);
  CostBeforeAmount(i);
  GerundAfterLiking(i);
  PossessiveHer(i);
  HomeAsAdverb(i);
  ToPersonAfterGiving(i);
  // R1
  if (WordSource(i) == "about") {
    AboutAmount(i);
  } else if (MillionTakesPlural(i)) {
    Variant& v = FirstVariantOf(i);
    v.mark = "2";
    v.ending_class = ShortString<2>(v.second_code.view());
  }
  // R2
  if (ReadingCountOf(i) >= 2 && Covers(i, kCodeAdjective, kCodeNoun) &&
      WordCode(i + 1).starts_with("4") && (ReadingsAgree(i + 1) || OnlyVerbReadings(i + 1))) {
    DropCode(i, kCodeAdjective);
  }
  // R3, R4
  if (i < N() && WordSource(i) == "can") {
    CanBeforeVerb(i);
  } else if (ReadingCountOf(i) >= 2 && WordSource(i) == "china") {
    China(i);
  }
  // R5, R6
  LastWord(i);
  if (ReadingCountOf(i) >= 2 && HasBothPluralForms(i, 1)) DropPlainPluralForms(i, 1);
  // R7
  if (WordSource(i) == "will") {
    if (WordSource(i + 1) == "be" || (i == 1 && WordSource(N()) == "?")) {
      DropCode(i, kCodeNoun);
    } else if (WordBase(i + 1) == "be") {
      KeepCode(i, kCodeNoun);
    }
  }
  // R8
  if (WordSource(i) == "does" && HasCode(kCodeNoun, i) && ReadingCountOf(i) >= 2 &&
      WordSource(N()) == "?") {
    DoesInQuestion(i);
  }
  // R9
  if (i > 1 && i < N() - 1 && ReadingCountOf(i) >= 2 && Covers(i, kCodePlainVerb, kCodeNoun) &&
      WordSource(i - 1) == "what" && WordCode(i + 1).starts_with("4") &&
      (AllVerbReadings(i + 1) || WordSource(i + 1) == "does")) {
    DropCode(i, kCodePlainVerb);
  }
  // R10
  const int capitals = CapitalsOf(Words().Word(i).case_pattern);
  if (i > 1 && ReadingCountOf(i) >= 2 && capitals == 1 && HasReadingMark(i, "n")) {
    KeepReadingMark(i, "n");
  }
  // A kind word before its name is the noun (Lake Baikal, Mount Everest).
  if (capitals == 1 && i < N() - 1 && ReadingCountOf(i) >= 2 && HasCode(kCodeNoun, i) &&
      CapitalsOf(Words().Word(i + 1).case_pattern) == 1 && HasReadingMark(i + 1, "n") &&
      LeadsItsName(FirstReadingKey(i).view())) {
    KeepCode(i, kCodeNoun);
  }
  // R11
  if (capitals == 2 && WordBase(i) == "us") {
    CapitalUs(i);
  } else if (capitals == 1 && Words().FirstReading(i).name_mark.view() == "n") {
    KeepNameFollower(i);
  }
  // R12
  if (WordSource(i) == "such as" && ReadingCountOf(i + 1) >= 2 &&
      Covers(i + 1, kCodeNoun, kCodePlainVerb)) {
    KeepCode(i + 1, kCodeNoun);
  }
}

void ApplyAdjectiveNounRule(int i) {
  if (WordCode(i) == kCodeAdjective && Words().FirstReading(i).variants_used == 1 &&
      ReadingsAgree(i) && i < N() - 1 && ReadingCountOf(i + 1) >= 2 && HasCode(kCodeNoun, i + 1) &&
      WordCode(i + 2) == kCodePreposition) {
    KeepCode(i + 1, kCodeNoun);
  }
}

void ApplyPossessiveRule(int i) {
  if (Words().FirstReading(i).extra_code.view() != "s") return;
  if (ReadingCountOf(i) >= 2 && !ReadingsAgree(i)) KeepCode(i, kCodeNoun);
  if (i >= N() - 1 || ReadingCountOf(i + 1) < 2) return;
  if (Covers(i + 1, kCodeNoun, kCodeAdjective) && NoAmbiguousAdjective(i + 1)) {
    DropCode(i + 1, kCodeAdjective);
  } else if (Covers(i + 1, kCodePlainVerb, kCodeNoun)) {
    DropCode(i + 1, kCodePlainVerb);
  }
}

void ApplyAsAndThroughRules() {
  const int last = N() - 1;
  for (int i = 1; i <= last && i <= N() - 1; ++i) {
    std::string_view source = WordSource(i);
    if (source == "as" &&
        ((ReadingCountOf(i) >= 2 && WordBase(i + 1) != "be" && HasCode(kCodeShortAdjective, i + 1) &&
          (i == N() - 1 || WordCode(i + 2) != kCodeNoun)) ||
         (i < N() - 1 && WordSource(i + 1) == "was" && WordCode(i + 2) == kCodeShortAdjective))) {
      if (WordSource(i + 1) != "was") KeepCode(i + 1, kCodeShortAdjective);
      RenderAsHow(i + 1);
    } else if (ReadingCountOf(i) == 1 || source != "through") {
      if (source == "wise" &&
          Words().FirstReading(i).ReadVariant(1).translation.view().starts_with("-") && i > 1 &&
          HasCode(kCodeAdjective, i - 1)) {
        KeepFirstReading(i);
        Variant& v = FirstVariantOf(i);
        v.translation = "*";
        v.code = kCodeNone;
        KeepCode(i - 1, kCodeAdjective);
      }
    } else {
      int w = 0;
      int v = 0;
      int16_t status = kCursorMoved;
      FindNounAfter(i, w, v, status);
      if (status == kCursorMoved) KeepCode(i, kCodePreposition);
    }
  }
}

// A word that is only an irregular verb's past participle ("given",
// "shown", "written", "chosen") has no finite use without an auxiliary:
// right after a noun it is the participle of a shortened relative clause
// ("the rules given in the file": правила, данные в файле), never a past
// of the noun ("дал"). A group of "have" or "be" folded it before.
void ParticipleOnlyFormAfterNoun(int i) {
  if (i < 2 || !HasCode(kCodeNoun, i - 1) || !HasCode(kCodeParticiple, i)) return;
  std::string_view before = WordSource(i - 1);
  if (OneOf(before, {"i", "you", "he", "she", "it", "we", "they", "who", "which", "that"})) return;
  const int record = FindIrregularVerb(WordSource(i));
  const IrregularVerb* irregular = IrregularVerbAt(record);
  if (irregular == nullptr || irregular->form3 != record || irregular->form2 == record) return;
  DeleteReadingsIf(i, [](const Reading& r) {
    const Variant& v = r.ReadVariant(1);
    return (v.code == kCodePlainVerb || v.code == kCodeReflexiveVerb) && OneOf(v.mark.view(), {"2", "4"});
  });
}

void ApplyPreResolutionRules() {
  // N grows when rules insert words; the sweep never moves i back.
  for (int i = 1; i <= N() - 1; ++i) {
    ApplyIndependentRules(i);
    RenderAgePhrase(i);
    ReadObjectNoun(i);
    ApplyWordChain(i);
    ApplyAdjectiveNounRule(i);
    ApplyPossessiveRule(i);
    MatchPhraseReadings(i);
    BlankNotAfterBe(i);
    ParticipleOnlyFormAfterNoun(i);
  }
  ApplyAsAndThroughRules();
}

}  // namespace vesk
