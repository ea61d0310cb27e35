#include "core/en_ru/synthesis/noun_complements.h"

#include <initializer_list>
#include <string_view>

#include "core/en_ru/auxiliary_verbs/aux_verb_renderers.h"
#include "core/en_ru/pre_resolution/gerund_rules.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// называть, назвать: the stems and conjugation classes of "call" read as
// naming.
constexpr std::string_view kNameImperfective = "называ"_cp1251;
constexpr std::string_view kNameImperfectiveClass = "а1"_cp1251;
constexpr std::string_view kNamePerfective = "назв"_cp1251;
constexpr std::string_view kNamePerfectiveClass = "з7"_cp1251;
constexpr std::string_view kHer = "её"_cp1251;

std::string_view CodeOf(int w) { return Words().FirstReading(w).ReadVariant(1).code.view(); }

// казаться: the stem and conjugation class "appear" takes before "to be";
// являться, the verb of "seem to be" before a noun group, and the adverb
// that says it seems (по-видимому).
constexpr std::string_view kSeemStem = "ка"_cp1251;
constexpr std::string_view kSeemClass = "в7"_cp1251;
constexpr std::string_view kIsStem = "явля"_cp1251;
constexpr std::string_view kIsClass = "а1"_cp1251;
constexpr std::string_view kApparently = "по-видимому"_cp1251;

enum class Verb { kOther, kLinking, kNaming, kCall, kMake };

Verb VerbOf(std::string_view s) {
  if (OneOf(s, {"remain", "remains", "remained", "seem", "seems", "seemed"})) return Verb::kLinking;
  if (OneOf(s, {"consider", "considers", "considered", "name", "names", "named", "elect", "elects",
                "elected", "appoint", "appoints", "appointed"})) {
    return Verb::kNaming;
  }
  if (OneOf(s, {"call", "calls", "called"})) return Verb::kCall;
  if (OneOf(s, {"make", "makes", "made"})) return Verb::kMake;
  return Verb::kOther;
}

bool IsPossessive(std::string_view s) {
  return OneOf(s, {"my", "your", "his", "her", "its", "our", "their"});
}

bool IsName(int w) {
  return Words().FirstReading(w).name_mark.view() == "n" || CapitalsOf(Words().Word(w).case_pattern) != 0;
}

// The noun group that begins at `start`: its article, determiners,
// adjectives and numerals, then its nouns. Returns the group's last noun,
// or 0 when no noun ends it.
int NounGroupEnd(int start) {
  int w = start;
  while (w < WordCount() && OneOf(CodeOf(w), {kCodeArticle, kCodeAdjective, kCodeParticiple, kCodeNumeral})) {
    ++w;
  }
  if (w >= WordCount() || CodeOf(w) != kCodeNoun) return 0;
  // A name after a noun begins a group of its own ("the dog Rex").
  while (w + 1 < WordCount() && CodeOf(w + 1) == kCodeNoun && !IsName(w + 1)) ++w;
  return w;
}

bool IsPersonalPronoun(std::string_view s) {
  return OneOf(s, {"i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us", "them", "who",
                   "which", "that", "what", "this"});
}

bool IsPersonalPronounAt(int w) {
  const WordKey key = FirstReadingKey(w);
  return IsPersonalPronoun(key.view());
}

// Whether the group ending at noun `end` closes where a complement may: at
// the clause's end, before punctuation, a conjunction or a preposition. A
// verb after it makes the group the subject of a clause of its own ("It
// seems the dog left").
bool ClosesComplement(int end) {
  int next = end + 1;
  if (next > WordCount()) return false;
  std::string_view code = CodeOf(next);
  return OneOf(code, {kCodeSentenceEnd, kCodeComma, kCodePunctuation, kCodeConjunction, kCodePreposition,
                      kCodeAdverb, kCodeSubordinator1, kCodeSubordinator2, kCodeSubordinator3});
}

// Puts the group that begins at `start` in the case `digit` ('4' the
// accusative, '5' the instrumental): its article becomes the invisible
// preposition of that case, or one goes before the group. Returns the
// number of words inserted (0 or 1).
int PutInCase(int start, char digit) {
  Reading& first = *Words().MutableWord(start).first;
  if (CodeOf(start) == kCodeArticle && first.variants_allocated() >= 1) {
    Variant& v = first.variant(1);
    v.translation = TranslationText("*");
    v.code = GrammarCode(kCodePreposition);
    v.mark = Mark(std::string_view(&digit, 1));
    v.ending_class.Clear();
    first.variants_used = 1;
    return 0;
  }
  return InsertPlaceholderWord(start, static_cast<uint8_t>(digit)) ? 1 : 0;
}

int MakeInstrumental(int start) { return PutInCase(start, '5'); }

// "call" that names: называть, its object in the accusative.
void ReadCallAsNaming(int verb) {
  for (Reading* r = Words().MutableWord(verb).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1 || r->ReadVariant(1).code != kCodePlainVerb) continue;
    Variant& v = r->variant(1);
    bool perfective_past = v.mark.view() == "4";
    SetReadingTranslation(verb, 1, *r, perfective_past ? kNamePerfective : kNameImperfective);
    v.ending_class = ShortString<2>(perfective_past ? kNamePerfectiveClass : kNameImperfectiveClass);
    if (r->variants_used >= 2 && r->ReadVariant(2).code == kCodePreposition) r->variant(2).mark = "4";
  }
}

// The object right after the verb at `verb`: a pronoun, or one noun group.
// Returns its last word, or 0.
int ObjectEnd(int verb) {
  int start = verb + 1;
  if (start >= WordCount()) return 0;
  const WordKey s = FirstReadingKey(start);
  if (CodeOf(start) == kCodeNoun && OneOf(s.view(), {"him", "her", "them", "it", "me", "us", "you"})) return start;
  return NounGroupEnd(start);
}

// Makes "her" at `w`, read as the possessive, the object pronoun её.
// False when it is no such "her".
bool HerAsObject(int w) {
  const WordKey key = FirstReadingKey(w);
  if (key.view() != "her" || CodeOf(w) != kCodeAdjective) return false;
  KeepFirstReading(w);
  Reading& r = *Words().MutableWord(w).first;
  if (r.variants_allocated() < 1) return false;
  Variant& v = r.variant(1);
  SetReadingTranslation(w, 1, r, kHer);
  v.code = GrammarCode(kCodeNoun);
  v.mark = "3";
  v.ending_class.Clear();
  r.variants_used = 1;
  return true;
}

// A passive: a reflexive verb or a short participle after a form of "be"
// ("is considered": считается, "was elected": был избран).
bool IsPassive(int w) {
  std::string_view code = CodeOf(w);
  if (code != kCodeReflexiveVerb && code != kCodeShortAdjective) return false;
  int before = w - 1;
  if (before > 1 && CodeOf(before) == kCodeAdverb) --before;
  return CodeOf(before) == kCodeBe || Words().FirstReading(before).base.view() == "be";
}

// "be" in the infinitive or the future: after a modal (must be, will be,
// cannot be) or "to" (wants to be), adverbs passed. After "there" the group
// is the subject ("There must be a way": Должен быть способ).
bool InfinitiveBe(int k) {
  if (!OneOf(CodeOf(k), {kCodeBe, kCodePlainVerb}) || FirstReadingKey(k).view() != "be") return false;
  int before = k - 1;
  while (before > 1 && OneOf(CodeOf(before), {kCodeAdverb, kCodeNone})) --before;
  if (before < 1) return false;
  // "He is known to be a doctor" is the reported facts' own (Он, как
  // известно, врач).
  if (FirstReadingKey(before).view() == "to") {
    const bool reported = before > 3 &&
                          OneOf(FirstReadingKey(before - 1).view(), {"known", "said", "believed", "thought"}) &&
                          OneOf(FirstReadingKey(before - 2).view(), {"is", "are"}) &&
                          CodeOf(before - 3) == kCodeNoun;
    return !reported;
  }
  if (CodeOf(before) != kCodeModal) return false;
  return before == 1 || FirstReadingKey(before - 1).view() != "there";
}

// Slot k as a word that writes nothing.
void WriteNothing(int k) {
  KeepFirstReading(k);
  Reading& r = *Words().MutableWord(k).first;
  if (r.variants_allocated() < 1) return;
  Variant& v = r.variant(1);
  v.translation = TranslationText("*");
  v.code = GrammarCode(kCodeAdverb);
  v.ending_class.Clear();
  r.variants_used = 1;
}

// The verb at k as the reflexive verb of `stem` and `ending_class`.
void ReadAsReflexive(int k, std::string_view stem, std::string_view ending_class) {
  KeepFirstReading(k);
  Reading& r = *Words().MutableWord(k).first;
  if (r.variants_allocated() < 1) return;
  SetReadingTranslation(k, 1, r, stem);
  r.variant(1).code = GrammarCode(kCodeReflexiveVerb);
  r.variant(1).ending_class = ShortString<2>(ending_class);
  r.extra_code = ShortString<2>(ending_class);
  r.variants_used = 1;
}

// The noun group at `start` as NounGroupEnd finds it, words carried as
// written ("a GIF file") counting among its attributes.
int ComplementGroupEnd(int start) {
  int w = start;
  while (w < WordCount() && (OneOf(CodeOf(w), {kCodeArticle, kCodeAdjective, kCodeParticiple, kCodeNumeral}) ||
                             Words().FirstReading(w).span <= 0)) {
    ++w;
  }
  return w > start && w < WordCount() && CodeOf(w) == kCodeNoun ? NounGroupEnd(w) : NounGroupEnd(start);
}

// "seems to be", "does not appear to be". Before a noun group the verb is
// являться with по-видимому before it and its negation, the group in the
// instrumental (Файл по-видимому не является архивом); before anything
// else it is казаться alone (Файл кажется пустым). "to be" writes nothing.
// Returns the last slot of the group it put in the instrumental, k when
// it put none, or 0 when slot k opens no such phrase.
int SeemToBe(int k) {
  const std::string_view base = Words().FirstReading(k).base.view();
  const bool appear = base == "appear";
  if ((base != "seem" && !appear) || !IsVerbCode(CodeOf(k)) || k + 3 > WordCount()) return 0;
  if (FirstReadingKey(k + 1).view() != "to" || FirstReadingKey(k + 2).view() != "be") return 0;
  WriteNothing(k + 1);
  WriteNothing(k + 2);
  const int end = ComplementGroupEnd(k + 3);
  if (end == 0 || IsPersonalPronounAt(end) || !ClosesComplement(end)) {
    if (appear) ReadAsReflexive(k, kSeemStem, kSeemClass);
    return k;
  }
  ReadAsReflexive(k, kIsStem, kIsClass);
  const int inserted = MakeInstrumental(k + 3);
  // по-видимому goes before the verb and its negation.
  int front = k;
  if (front > 1 && CodeOf(front - 1) == kCodeDo) --front;
  Reading& to = *Words().MutableWord(k + 1).first;
  SetReadingTranslation(k + 1, 1, to, kApparently);
  // No longer the "to" of an infinitive.
  to.source = SourceText("apparently");
  MoveWord(front, k + 1);
  return end + inserted;
}

}  // namespace

void RenderNounComplements() {
  for (int k = 2; k + 1 < WordCount(); ++k) {
    if (int last = SeemToBe(k); last != 0) {
      k = last;
      continue;
    }
    if (UnchangingModal(k) && CodeOf(k + 1) == kCodePlainVerb && WrittenAsParticiple(k + 1) &&
        NounGroupEnd(1) == k - 1 && !IsPersonalPronounAt(k - 1)) {
      // "The book could not be found": the passive's subject is what the
      // infinitive acts on (Книгу не удалось найти).
      k += PutInCase(1, '4');
      continue;
    }
    if (InfinitiveBe(k)) {
      // "It must be a number": должно быть числом. An -ing form after it
      // is a progressive ("will be sending"), and a group an adverb
      // follows may go on into a clause of its own.
      int end = NounGroupEnd(k + 1);
      if (end == 0 || IsPersonalPronounAt(end) || !ClosesComplement(end)) continue;
      if (CodeOf(end + 1) == kCodeAdverb || FirstReadingKey(k + 1).view().ends_with("ing")) continue;
      k = end + MakeInstrumental(k + 1);
      continue;
    }
    if (!IsVerbCode(CodeOf(k)) && CodeOf(k) != kCodeShortAdjective) continue;
    const WordKey verb_key = FirstReadingKey(k);
    Verb kind = VerbOf(verb_key.view());
    if (kind == Verb::kOther) continue;
    const Reading& verb = Words().FirstReading(k);
    if (kind == Verb::kNaming && IsPassive(k)) {
      // "He is considered a hero": the subject is the object, the group
      // after the passive what it is taken for (считается героем).
      int end = NounGroupEnd(k + 1);
      if (end == 0 || IsPersonalPronounAt(end) || !ClosesComplement(end)) continue;
      k = end + MakeInstrumental(k + 1);
      continue;
    }
    if (kind == Verb::kLinking) {
      // A verb whose reading governs a case of its own already has it.
      if (verb.variants_used >= 2 && verb.ReadVariant(2).code == kCodePreposition) continue;
      int end = NounGroupEnd(k + 1);
      if (end == 0 || IsPersonalPronounAt(end) || !ClosesComplement(end)) continue;
      k = end + MakeInstrumental(k + 1);
      continue;
    }
    int object_end = ObjectEnd(k);
    if (object_end == k + 2 && IsName(object_end) && ClosesComplement(object_end) && HerAsObject(k + 1)) {
      // "I called her Cathy": before a name with nothing after it, "her"
      // is the object and the name the complement.
      object_end = k + 1;
    }
    if (object_end == 0 || object_end + 1 >= WordCount()) continue;
    int start = object_end + 1;
    int end = NounGroupEnd(start);
    if (end == 0 || IsPersonalPronounAt(end) || !ClosesComplement(end)) continue;
    if (kind == Verb::kCall || kind == Verb::kMake) {
      // A person, a name or a group led by a possessive is what the object
      // is called or made; a thing is what it is given ("made him a cake").
      const Reading& noun = Words().FirstReading(end);
      bool person = noun.class_mark.view() == "o" || IsName(end);
      const WordKey start_key = FirstReadingKey(start);
      if (!person && !IsPossessive(start_key.view())) continue;
      // "the" before the second group names a thing ("call him the
      // address").
      if (CodeOf(start) == kCodeArticle && start_key.view() == "the") continue;
      if (kind == Verb::kCall) ReadCallAsNaming(k);
    }
    k = end + MakeInstrumental(start);
  }
}

}  // namespace vesk
