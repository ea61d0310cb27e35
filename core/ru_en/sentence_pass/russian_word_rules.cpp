#include "core/ru_en/sentence_pass/russian_word_rules.h"

#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/transliteration.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"

namespace vesk {

namespace {

constexpr std::string_view kThis = "эт"_cp1251;  // это, этот
constexpr std::string_view kTheir = "их"_cp1251;
constexpr std::string_view kBegin = "нач"_cp1251;
constexpr std::string_view kBegan = "начал"_cp1251;
constexpr std::string_view kSimply = "просто"_cp1251;
constexpr std::string_view kSimple = "прост"_cp1251;
constexpr std::string_view kWhat = "что"_cp1251;
constexpr std::string_view kT = "т"_cp1251;  // то
constexpr std::string_view kAbout = "около"_cp1251;
constexpr std::string_view kIncluding = "т.ч."_cp1251;
constexpr std::string_view kIn = "в"_cp1251;
constexpr std::string_view kWould = "бы"_cp1251;
constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kWhich = "котор"_cp1251;
constexpr std::string_view kMuch = "много"_cp1251;
constexpr std::string_view kOther = "друг"_cp1251;
constexpr std::string_view kOther2 = "ин"_cp1251;
constexpr std::string_view kBe = "б"_cp1251;  // быть
constexpr std::string_view kBeClass = "дб"_cp1251;

bool IsAdverbOrParticle(std::string_view code) { return code == kCodeAdverb || code == kCodeNone; }

int Count() { return WordCount(); }

int LastVariant(int slot) { return VariantsOf(slot) < 1 ? 1 : VariantsOf(slot); }

bool NounAfter(int slot, int& noun, int& variant) {
  int16_t status = 1;
  FindNounAfter(slot, noun, variant, status);
  return status == 0;
}

bool IsThat(int slot) {
  return StemOf(slot) == kT && CodeOf(slot) == kCodeAdjective && EndingClassOf(slot) == "17";
}

void RenderCoded(int slot, std::string_view text, std::string_view code) {
  RenderWord(slot, text);
  SetFirstCode(slot, code);
}

bool HasClassMark(uint8_t mark, int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (!r->class_mark.empty() && r->class_mark[0] == mark) return true;
  }
  return false;
}

bool LastVariantIsPreposition(int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(r->variants_used).code.view() == kCodePreposition) return true;
  }
  return false;
}

bool AllLastVariantsPrepositions(int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(r->variants_used).code.view() != kCodePreposition) return false;
  }
  return true;
}

void KeepByLastPreposition(int slot, int how) {
  DeleteReadingsWhere(slot, [&](const Reading& r) {
    bool preposition = r.ReadVariant(r.variants_used).code.view() == kCodePreposition;
    return how == 1 ? !preposition : preposition;
  });
}

void DropReadingsWithText(int slot, std::string_view text) {
  DeleteReadingsWhere(slot, [&](const Reading& r) { return ReadingKey(slot, r).view() == text; });
}

// Two capitalised words, the first a name: the name is written once,
// whole, on the second word; the first is hidden.
bool JoinNames(int r) {
  int next = r + 1;
  if (next >= Count()) return false;
  if (CapitalsOf(Words().Word(r).case_pattern) != 1 ||
      CapitalsOf(Words().Word(next).case_pattern) != 1) {
    return false;
  }
  if (Words().FirstReading(r).name_mark.view() != "n") return false;
  // A word already joined into the name after it is not joined again.
  if (TextOf(r) == "*" || TextOf(next) == "*") return false;
  const Variant& first = FirstVariantOf(r);
  const Variant& second = FirstVariantOf(next);
  auto latin = [](std::string_view stem, std::string_view ending) {
    std::string word(stem);
    word += ending;
    for (char& c : word) c = static_cast<char>(RussianToLower(static_cast<uint8_t>(c)));
    std::string out(Transliterate(true, word).view());
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    return out;
  };
  std::string name = latin(first.translation.view(), first.ending.view()) + " " +
                     latin(second.translation.view(), second.ending.view());
  KeepFirstReading(next);
  Reading* reading = Words().MutableWord(next).first;
  StoreReadingText(*reading, name);
  if (reading->variants_allocated() >= 1) {
    Variant& v = reading->variant(1);
    std::string stem(first.translation.view());
    stem += first.ending.view();
    v.translation = TranslationText(stem + " " + std::string(v.translation.view()));
    v.code = GrammarCode(kCodeNone);
  }
  KeepFirstReading(r);
  HideWord(r);
  return true;
}

// "эт" between two nouns: the copula with the article.
bool RenderThisCopula(int r) {
  int prev = r - 1;
  if (prev < 1) return false;
  // Only the nominative это is a copula; этого, этих, этим are forms of
  // the demonstrative of the noun after them.
  char form = static_cast<char>(FirstPairOf(r).form);
  if (form != '1' && form != ' ') return false;
  int pv = LastVariant(prev);
  if (CodeOf(prev, pv) != kCodeNoun || FirstPairOf(prev, pv).form != '1') return false;
  int noun = 0;
  int nv = 0;
  if (!NounAfter(r, noun, nv)) return false;
  bool prev_this = StemOf(prev) == kThis;
  if (!prev_this && Words().Word(noun).reading_count > 1 && NumberAmbiguous(noun, nv)) {
    KeepReadingsOfNumber(noun, nv, 2);
  }
  if (prev_this) {
    bool plural = MarkOf(noun, nv) == "2";
    RenderWord(prev, plural ? "these" : "this");
    RenderWord(r, plural ? "are" : "is");
    return true;
  }
  std::string_view mark = MarkOf(prev, pv);
  if (mark == "2" || mark == "6" || mark == "7" || mark == "8") {
    RenderWord(r, "are");
  } else if (mark == "5") {
    RenderWord(r, "am a");
  } else {
    RenderWord(r, "is a");
  }
  return true;
}

std::string AdjectiveOf(std::string_view base);


// The subject pronoun of the clause whose verb is at `verb`: a personal
// pronoun as it is, a noun by its number and gender (he, she, they, it); empty
// when the clause shows none.
std::string ClauseSubjectPronoun(int verb) {
  for (int k = verb - 1; k >= 1; --k) {
    std::string_view code = CodeOf(k);
    if (IsAdverbOrParticle(code)) continue;
    if (code != kCodeNoun) return "";
    std::string text(TextOf(k));
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    static constexpr std::string_view kPronouns[] = {"i", "you", "he", "she", "it", "we", "they"};
    for (std::string_view p : kPronouns) {
      if (text == p) return p == "i" ? "I" : std::string(p);
    }
    FormPair p = FirstPairOf(k);
    if (p.form != '1') return "";
    if (p.number == '2') return "they";
    if (p.number == '3') return "she";
    if (p.number == '1') return "he";
    return "it";
  }
  return "";
}

// что right before the verb of a clause after a verb of saying, whose verb
// agrees with the main clause's subject: the conjunction of a clause that
// leaves that subject out (Он сказал, что придёт: He said that he would
// come). A neuter past or a present of the imperfective is the subject
// itself (знаю, что случилось: what happened).
bool SubjectLeftOut(int that, int main_verb) {
  int verb = that + 1;
  if (verb <= Count() && StemOf(verb) == kNot && VariantsOf(verb) == 1) ++verb;
  if (verb > Count() || CodeOf(verb) != kCodePlainVerb) return false;
  FormPair p = FirstPairOf(verb);
  FormPair main = FirstPairOf(main_verb);
  bool past = p.form == '0' && p.number >= '1' && p.number <= '3';
  bool future = MarkOf(verb) == "3" && p.form == '3';
  if (!past && !future) return false;
  if (past && main.form == '0' && main.number != p.number) return false;
  if (future && main.form == '0' && ((main.number == '2') != (p.number == '2'))) return false;
  return !ClauseSubjectPronoun(main_verb).empty();
}

// Writes the left-out subject into the conjunction ("that he") and, after
// a past verb of saying, the future of the clause as "would" (sequence of
// tenses).
void RenderLeftOutSubject(int that, int main_verb) {
  std::string pronoun = ClauseSubjectPronoun(main_verb);
  RenderCoded(that, "that " + pronoun, kCodeSubordinator3);
  int verb = that + 1;
  bool negated = StemOf(verb) == kNot && VariantsOf(verb) == 1;
  if (negated) ++verb;
  FormPair main = FirstPairOf(main_verb);
  if (main.form != '0' || MarkOf(verb) != "3" || FirstPairOf(verb).form != '3') return;
  for (Reading* x = Words().MutableWord(verb).first; x != nullptr; x = x->next) {
    std::string base(x->base.empty() ? ReadingKey(verb, *x).view() : x->base.view());
    SetReadingText(verb, *x, (negated ? "would not " : "would ") + base);
  }
  if (negated) {
    KeepFirstReading(verb - 1);
    HideWord(verb - 1);
    SetFirstCode(verb - 1, kCodeAdverb);
  }
}

void RenderThat(int r) {
  if (r == 1) {
    KeepReadingsWithText(r, "what");
    return;
  }
  if (TextOf(r - 1) != ",") {
    if (CodeOf(r - 1) == kCodePlainVerb && CodeOf(r + 1) == kCodePlainVerb) {
      KeepReadingsWithText(r, "what");
    }
    return;
  }
  int comma = r - 1;
  int before = comma - 1;
  if (before >= 1 && IsThat(before)) {
    KeepFirstReading(before);
    SetSlotText(before, "");
    SetFirstCode(before, kCodeAdverb);
    HideWord(comma);
    bool others = false;
    for (const Reading* x = Words().Word(r).first; x != nullptr; x = x->next) {
      SourceText t = ReadingKey(r, *x);
      if (t.view() != "what" && t.view() != "that") others = true;
    }
    if (others) DropReadingsWithText(r, "that");
    MoveReadingToFront(r, "what");
    return;
  }
  // A word at the sentence's start that is both a past verb and a predicate
  // adverb (оказалось: turned out, it turned out) has no subject before it:
  // it reads as the adverb.
  if (before == 1 && !IsAdverbOrParticle(CodeOf(before))) {
    for (Reading* x = Words().Word(before).first; x != nullptr; x = x->next) {
      if (x->variants_allocated() >= 1 && IsAdverbOrParticle(x->variant(1).code.view()) &&
          IsVerbOfSaying(ReadingKey(before, *x).view())) {
        MoveReadingToFront(before, x);
        break;
      }
    }
  }
  // A predicate adverb before the comma (оказалось, ясно, что ...): it
  // turned out that, it is clear that.
  // The adverb may still read as its -ly form here (ясно: clearly,
  // важно: importantly); at the sentence's start it is the predicate.
  bool predicate_adverb = before >= 1 && IsAdverbOrParticle(CodeOf(before)) &&
                          (IsVerbOfSaying(TextOf(before)) || (before == 1 && TextOf(before).ends_with("ly")));
  if (predicate_adverb && r < Count() && !IsVerbClass(CodeOf(r + 1))) {
    if (TextOf(before).ends_with("ly")) {
      for (Reading* x = Words().MutableWord(before).first; x != nullptr; x = x->next) {
        std::string text(x->source.view());
        for (char& c : text) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        std::string adjective = x->base.empty() || x->base.view().ends_with("ly") ? AdjectiveOf(text)
                                                                                  : std::string(x->base.view());
        SetReadingText(before, *x, "it is " + adjective);
      }
    }
    RenderCoded(r, "that", kCodeSubordinator3);
    HideWord(comma);
    return;
  }
  while (before >= 1 && IsAdverbOrParticle(CodeOf(before))) --before;
  if (before < 1) return;
  if (CodeOf(before) != kCodePlainVerb) {
    RenderCoded(r, "that", kCodeSubordinator3);
  } else if (IsVerbOfSaying(TextOf(before)) && r < Count() && SubjectLeftOut(r, before)) {
    RenderLeftOutSubject(r, before);
    HideWord(comma);
  } else if (IsVerbOfSaying(TextOf(before)) && r < Count() && !IsVerbClass(CodeOf(r + 1))) {
    // сказал, что он придёт: said that he will come; что before a verb
    // stays the subject (знаю, что случилось: know what happened).
    RenderCoded(r, "that", kCodeSubordinator3);
    HideWord(comma);
  } else if (before == r - 2 && !HasCode(kCodeNoun, before)) {
    DropReadingsWithText(r, "which");
    DropReadingsWithText(r, "who");
  }
}

// "бы" after a past verb: "would" and the verb's base form; "бы" itself
// writes nothing then.
void RenderWould(int r) {
  int verb = r - 1;
  if (verb < 1 || !IsVerbClass(CodeOf(verb))) return;
  FormPair p = FirstPairOf(verb);
  if (p.form != '0' || p.number < '1' || p.number > '4') return;
  bool negated = verb > 1 && StemOf(verb - 1) == kNot;
  bool plain = CodeOf(verb) == kCodePlainVerb;
  std::string lead = negated ? (plain ? "would not " : "would not be ") : (plain ? "would " : "would be ");
  for (Reading* x = Words().MutableWord(verb).first; x != nullptr; x = x->next) {
    std::string base = IrregularBaseOf(ReadingKey(verb, *x).view());
    if (base.empty()) base = std::string(x->base.empty() ? ReadingKey(verb, *x).view() : x->base.view());
    SetReadingText(verb, *x, lead + base);
  }
  if (negated) {
    KeepFirstReading(verb - 1);
    HideWord(verb - 1);
    SetFirstCode(verb - 1, kCodeAdverb);
  }
  KeepFirstReading(r);
  HideWord(r);
  SetFirstCode(r, kCodeAdverb);
}

void RenderTheir(int r) {
  int noun = 0;
  int nv = 0;
  if (NounAfter(r, noun, nv)) {
    if (ReadingsCover(r, 1, kCodeNoun, kCodeAdjective)) {
      KeepReadingsWithVariantCode(r, 1, kCodeAdjective);
      return;
    }
    KeepFirstReading(r);
    if (CodeOf(r) != kCodeAdjective) RenderCoded(r, "their", kCodeAdjective);
    return;
  }
  if (HasCode(kCodeNoun, r) && Words().Word(r).reading_count > 1) {
    KeepReadingsWithVariantCode(r, 1, kCodeNoun);
    return;
  }
  KeepFirstReading(r);
  if (CodeOf(r) == kCodeNoun) return;
  RenderCoded(r, "them", kCodeNoun);
  Variant& v = Words().MutableWord(r).first->variant(1);
  v.mark = "2";
  v.form_pairs.fill(FormPair{});
  v.form_pairs[0] = FormPair{'2', '2'};
  v.form_pairs[1] = FormPair{'4', '2'};
  v.form_count = 2;
}

// The word rules by stem; true when one applied.
bool ApplyStemRule(int r) {
  std::string_view stem = StemOf(r);
  std::string_view code = CodeOf(r);
  int readings = Words().Word(r).reading_count;
  if (stem == kThis && r == Count() - 1 && VariantsOf(r) == 1) {
    RenderCoded(r, "it", kCodeAdverb);
    return true;
  }
  // такой before an adjective with no noun after it is "so" (ты такой
  // умный: you are so smart), before a singular noun group "such a".
  if (TextOf(r) == "such" || TextOf(r) == "Such") {
    int k = r + 1;
    while (k < Count() && CodeOf(k) == kCodeAdjective) ++k;
    if (k > r + 1 && !HasCode(kCodeNoun, k)) {
      RenderWord(r, TextOf(r) == "Such" ? "So" : "so");
      return true;
    }
    if (k > r + 1 && CodeOf(k) == kCodeNoun && MarkOf(k) != "2" && FirstPairOf(k).number != '2' &&
        FirstPairOf(r).number != '2') {
      RenderWord(r, TextOf(r) == "Such" ? "Such a" : "such a");
      return true;
    }
  }
  // A numeral that is also a noun (десять: ten, a ten) before a noun or
  // an adjective counts it.
  if (readings >= 2 && ReadingsCover(r, 1, kCodeNumeral, kCodeNoun) && r + 1 < Count() &&
      (HasCode(kCodeNoun, r + 1) || HasCode(kCodeAdjective, r + 1))) {
    KeepReadingsWithVariantCode(r, 1, kCodeNumeral);
    return true;
  }
  // A word both a short adjective and a noun (прав: right, of rights) is
  // the predicate right after its subject in the nominative, else the noun
  // (права человека, нет прав).
  if (readings >= 2 && ReadingsCover(r, 1, kCodeShortAdjective, kCodeNoun)) {
    int before = r - 1;
    while (before > 1 && CodeOf(before) == kCodeAdverb) --before;
    char form = before >= 1 ? FirstPairOf(before).form : '\0';
    bool after_subject = before >= 1 && ((CodeOf(before) == kCodeNoun && (form < '2' || form > '6')) ||
                                         (CodeOf(before) == kCodePlainVerb && StemOf(before) == kBe));
    KeepReadingsWithVariantCode(r, 1, after_subject ? kCodeShortAdjective : kCodeNoun);
    return true;
  }
  if (Words().Word(r).case_pattern == 1 && readings >= 2 && code == kCodeNoun &&
      HasClassMark(kTheNameMark, r) && ReadingsAgree(r)) {
    KeepReadingMark(r, std::string_view("\xA3", 1));
    return true;
  }
  if (code != kCodePlainVerb && readings >= 2 && LastVariantIsPreposition(r)) {
    if (NounGroupFollows(r) || ReadingsCover(r + 1, 1, kCodeNoun, kCodeAdjective) ||
        (HasCode(kCodeNoun, r + 1) && HasCode(kCodeAdjective, r + 1))) {
      KeepByLastPreposition(r, 1);
    } else if (!AllLastVariantsPrepositions(r)) {
      KeepByLastPreposition(r, 2);
    }
    return true;
  }
  if (stem == kTheir) {
    RenderTheir(r);
    return true;
  }
  if ((stem == kBegin || stem == kBegan) && ReadingsCover(r, 1, kCodeNoun, kCodePlainVerb)) {
    int noun = 0;
    int nv = 0;
    bool keep = false;
    if (NounAfter(r, noun, nv)) {
      keep = FirstPairOf(noun, nv).form == '2';
    } else {
      keep = CodeOf(r + 1) == kCodePlainVerb && StemOf(r + 1) == kBe &&
             PairIs(FirstPairOf(r + 1), '0', '4');
    }
    if (keep) KeepReadingsWithVariantCode(r, 1, kCodeNoun);
    return true;
  }
  if ((stem == kSimply || stem == kSimple) && code == kCodeAdverb && IsVerbClass(CodeOf(r + 1))) {
    RenderWord(r, "simply");
    return true;
  }
  if (stem == kThis && RenderThisCopula(r)) return true;
  if (stem == kWhat) {
    RenderThat(r);
    return true;
  }
  if (stem == kAbout && r + 1 < Count()) {
    RenderWord(r, CodeOf(r + 1) == kCodeNumeral ? "about" : "beside");
    return true;
  }
  if (TextOf(r) == "etc." && TextOf(r - 1) == "and") {
    KeepFirstReading(r - 1);
    SetSlotText(r - 1, "");
    SetFirstCode(r - 1, kCodeNone);
    return true;
  }
  if (stem == kIncluding && r > 1 && StemOf(r - 1) == kIn) {
    KeepFirstReading(r - 1);
    HideWord(r - 1);
    return true;
  }
  if (code == kCodeModal && r > 1 && (TextOf(r - 1) == "must" || TextOf(r - 1) == "can") &&
      CodeOf(r - 1, LastVariant(r - 1)) == kCodeModal) {
    KeepFirstReading(r);
    HideWord(r);
    return true;
  }
  if (stem == kWould && VariantsOf(r) == 1) {
    RenderWould(r);
    return true;
  }
  return false;
}

bool IsWalkStop(std::string_view code) {
  return code == kCodePreposition || code == kCodeVerbDerived || code == kCodeNoun ||
         code == kCodeShortAdjective || IsVerbClass(code);
}

// Noun or adjective, and the other ambiguities, for variant v of word r.
void SettleAmbiguous(int r, int v) {
  if (ReadingsCover(r, v, kCodeNoun, kCodeAdjective)) {
    bool adjective = false;
    bool conjunction = false;
    int k = r + 1;
    for (; k < Count(); ++k) {
      std::string_view code = CodeOf(k);
      if (IsWalkStop(code)) break;
      if (code == kCodeAdjective) adjective = true;
      if (code == kCodeConjunction) conjunction = true;
    }
    if (k < Count() && CodeOf(k) == kCodeNoun) {
      if (!conjunction) {
        KeepReadingsWithVariantCode(r, v, kCodeAdjective);
      } else if (!adjective) {
        KeepReadingsWithVariantCode(r, v, kCodeNoun);
      }
    } else if (k < Count() && IsVerbClass(CodeOf(k))) {
      KeepReadingsWithVariantCode(r, v, kCodeNoun);
      if (StemOf(r) != kThis) {
        DropReadingsWithText(r, "it");
        DropReadingsWithText(r, "this");
      }
    }
  }
  if (Words().Word(r).reading_count >= 2 && ReadingsCover(r, v, kCodeNoun, kCodeAdjective)) {
    int k = r - 1;
    while (k >= 1) {
      std::string_view code = CodeOf(k);
      if (code == kCodePreposition || code == kCodeVerbDerived || code == kCodeShortAdjective ||
          IsVerbClass(code)) {
        break;
      }
      --k;
    }
    if (k < 1 || CodeOf(k) != kCodePreposition) {
      KeepReadingsWithVariantCode(r, v, kCodeNoun);
    } else {
      if (Words().Word(k).reading_count > 1) KeepPrepositionsForNoun(k, 1, r, v);
      DropFormsNotGoverned(k, 1, r);
    }
    return;
  }
  if (ReadingsCover(r, v, kCodeSubordinator3, kCodeNoun)) {
    int k = r - 1;
    while (k >= 1) {
      std::string_view code = CodeOf(k);
      if (code == kCodeNoun || code == kCodeAdjective || code == kCodeParticiple ||
          code == kCodeAdverb || code == kCodeNone || code == kCodePreposition ||
          code == kCodeComma) {
        --k;
        continue;
      }
      break;
    }
    if (k >= 1 && CodeOf(k) == kCodePlainVerb) {
      KeepReadingsWithVariantCode(r, v, kCodeSubordinator3);
    }
    return;
  }
  std::string_view stem = StemOf(r, v);
  if (stem == kWhich) {
    if (r > 1 && CodeOf(r - 1, LastVariant(r - 1)) == kCodePreposition) {
      KeepReadingsWithText(r, "which");
      return;
    }
    for (int k = r - 1; k >= 1; --k) {
      if (CodeOf(k) != kCodeNoun) continue;
      if (Words().FirstReading(k).class_mark.view() != "o") {
        KeepReadingsWithText(r, "which");
      } else {
        KeepReadingsWithText(r, FirstPairOf(r).form == '1' ? "who" : "whom");
      }
      return;
    }
    return;
  }
  int noun = 0;
  int nv = 0;
  if (stem == kMuch && NounAfter(r, noun, nv)) {
    bool much = FirstVariantOf(noun, nv).second_code.empty() && MarkOf(noun, nv) != "2";
    KeepReadingsWithText(r, much ? "much" : "many");
    return;
  }
  if ((stem == kOther || stem == kOther2) && CodeOf(r, v) == kCodeAdjective &&
      NounAfter(r, noun, nv)) {
    KeepReadingsWithText(r, MarkOf(noun, nv) == "2" ? "other" : "another");
    return;
  }
  std::string_view text = TextOf(r);
  if (CodeOf(r) == kCodePlainVerb &&
      (text == "was" || text == "were" || text == "was not" || text == "were not" ||
       text == "wasn't" || text == "weren't") &&
      StemOf(r, LastVariant(r)) == kBe) {
    FormPair p = FirstPairOf(r, LastVariant(r));
    std::string form = PairIs(p, '0', '2') ? "were" : "was";
    if (StemOf(r, 1) == kNot) form += " not";
    RenderWord(r, form);
    return;
  }
  if (ReadingsCover(r, 1, kCodeReflexiveVerb, kCodePlainVerb)) {
    KeepReadingsWithVariantCode(r, 1, kCodePlainVerb);
  }
}

// An "it" for a form of "быть" before a predicative adverb, inserted at
// `at`. False when the sentence is full.
bool InsertIt(int at) { return InsertSubjectWord(at, "it", "4"); }

// An adverb in -ly read back as its adjective.
std::string AdjectiveOf(std::string_view base) {
  if (!base.ends_with("ly") || base.size() < 3) return std::string(base);
  std::string stem(base.substr(0, base.size() - 2));
  if (stem.back() == 'i') {
    stem.back() = 'y';
  } else if (stem.back() == 'b') {
    stem += "le";
  }
  return stem;
}

}  // namespace

// An adverb in -о that the dictionary gives as a word of its own (поздно:
// late, тепло: warm) is a predicate as the -ly ones are; the adverbs of
// quantity and time in -о and the modal predicatives (надо, можно) are not.
bool IsPredicativeInO(int slot) {
  std::string word(StemOf(slot));
  word += FirstVariantOf(slot).ending.view();
  if (word.size() < 4 || word.back() != "о"_cp1251[0]) return false;
  static constexpr std::string_view kNotPredicates[] = {
      "только"_cp1251, "много"_cp1251, "немного"_cp1251, "мало"_cp1251,  "давно"_cp1251,
      "недавно"_cp1251, "скоро"_cp1251, "около"_cp1251, "тоже"_cp1251,  "было"_cp1251,
      "само"_cp1251,   "одно"_cp1251,  "всего"_cp1251, "ничего"_cp1251, "нечего"_cp1251,
      "довольно"_cp1251, "снова"_cp1251, "слово"_cp1251, "просто"_cp1251, "именно"_cp1251,
      "равно"_cp1251,  "вместо"_cp1251, "сколько"_cp1251, "столько"_cp1251, "однако"_cp1251,
      "надо"_cp1251,   "можно"_cp1251, "нужно"_cp1251};
  for (std::string_view w : kNotPredicates) {
    if (word == w) return false;
  }
  return true;
}

bool InsertSubjectWord(int at, std::string_view text, std::string_view mark) {
  bool refused = false;
  InsertComma(at, refused);
  if (refused) return false;
  Reading* r = Words().MutableWord(at).first;
  StoreReadingText(*r, text);
  Variant& v = r->variant(1);
  v.translation = TranslationText(text);
  v.code = GrammarCode(kCodeNoun);
  v.mark = Mark(mark);
  v.ending_class.Clear();
  v.form_count = 0;
  SetSlotText(at, text);
  return true;
}

namespace {

// The adverbs that a speaker sets off by commas to say how sure the
// sentence is.
bool IsParentheticalAdverb(int slot) {
  std::string word(StemOf(slot));
  word += FirstVariantOf(slot).ending.view();
  for (char& c : word) c = static_cast<char>(RussianToLower(static_cast<uint8_t>(c)));
  static constexpr std::string_view kWords[] = {
      "вероятно"_cp1251,  "возможно"_cp1251,  "наверное"_cp1251,   "очевидно"_cp1251,
      "видимо"_cp1251,    "конечно"_cp1251,   "естественно"_cp1251, "безусловно"_cp1251,
      "несомненно"_cp1251, "действительно"_cp1251, "по-видимому"_cp1251, "разумеется"_cp1251};
  for (std::string_view w : kWords) {
    if (word == w) return true;
  }
  return false;
}

}  // namespace

bool RenderPredicativeAdverb(int slot) {
  if (CodeOf(slot) != kCodeAdverb) return false;
  bool last = slot == Count() - 1;
  bool before_infinitive =
      CodeOf(slot + 1) == kCodePlainVerb && PairIs(FirstPairOf(slot + 1), '0', '0');
  if (!last && !before_infinitive && TextOf(slot + 1) != ",") return false;
  // Only an adverb made from an adjective ("холодно": coldly, cold) reads as
  // a predicate; "да" (yes) or "сейчас" (now) stays the word it is.
  bool from_adjective = IsPredicativeInO(slot);
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (r->base.view().ends_with("ly") && r->base.size() >= 3) from_adjective = true;
    // An adverb the analysis made of an adjective's stem (понятн-о:
    // intelligibly) keeps the adjective as its base.
    std::string_view text = r->source.view();
    if (!r->base.empty() && text.size() > r->base.size() && text.ends_with("ly")) from_adjective = true;
  }
  if (!from_adjective) return false;
  // A parenthetical adverb set off by a comma at the sentence's start, with
  // no conjunction after it, is a word of the speaker's (Вероятно, файл
  // повреждён: Probably, the file is damaged), not a predicate.
  if (slot == 1 && TextOf(slot + 1) == "," && slot + 2 < Count() && StemOf(slot + 2) != kWhat &&
      IsParentheticalAdverb(slot)) {
    return false;
  }
  // After a verb of its clause other than быть the adverb tells how the
  // verb's act is done (Он работает быстро: works quickly).
  for (int k = slot - 1; k >= 1 && TextOf(k) != ","; --k) {
    std::string_view code = CodeOf(k);
    if ((code == kCodePlainVerb || code == kCodeReflexiveVerb) && StemOf(k) != kBe &&
        !PairIs(FirstPairOf(k), '0', '0')) {
      return false;
    }
  }
  for (Reading* r = Words().MutableWord(slot).first; r != nullptr; r = r->next) {
    if (r->base.empty()) continue;
    SetReadingText(slot, *r, AdjectiveOf(r->base.view()));
  }
  if (slot > 1 && StemOf(slot - 1) == kNot && VariantsOf(slot - 1) == 1) {
    RenderCoded(slot - 1, "not", kCodeNone);
  }
  int before = slot - 1;
  while (before >= 1 && IsAdverbOrParticle(CodeOf(before))) --before;
  if (before < 1) {
    for (Reading* r = Words().MutableWord(1).first; r != nullptr; r = r->next) {
      std::string text(r->source.view());
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
      SetReadingText(1, *r, "it is " + text);
    }
    return false;
  }
  if (StemOf(before) == kThis) {
    if (last) return false;
    if (ReadingsCover(before, 1, kCodeAdjective, kCodeNoun)) {
      KeepReadingsWithVariantCode(before, 1, kCodeNoun);
    }
    RenderWord(before, "it is");
    return false;
  }
  if (CodeOf(before) == kCodePlainVerb && StemOf(before) == kBe && EndingClassOf(before) == kBeClass) {
    int subject = before - 1;
    while (subject >= 1 && IsAdverbOrParticle(CodeOf(subject))) --subject;
    if (subject >= 1 && StemOf(subject) == kThis) {
      RenderWord(subject, "it");
      return false;
    }
    if (before == 1) {
      if (!InsertIt(1)) return false;
      SetSlotText(2, ReadingKey(2, Words().FirstReading(2)).view());
      return true;
    }
    if (subject >= 1 && CodeOf(subject) == kCodeNoun && FirstPairOf(subject).form != '1') {
      return InsertIt(subject + 1);
    }
  }
  return false;
}

namespace {

// Some adverb reading of the word is an entry of the whole word (no
// ending split off).
// A finite verb (not its infinitive, nor a modal) stands right before the
// slot, and none of the slot's verb readings is an infinitive: a word that
// is a noun or a verb there is the verb's object or subject (он изменил
// правила: rules; появились правила), while after хочу an infinitive stays
// one (хочу знать).
bool NounAfterFiniteVerb(int r) {
  if (r <= 1 || !ReadingsAgree(r - 1)) return false;
  std::string_view before = CodeOf(r - 1);
  if (before != kCodePlainVerb && before != kCodeReflexiveVerb) return false;
  if (PairIs(FirstPairOf(r - 1), '0', '0')) return false;
  for (const Reading* x = Words().Word(r).first; x != nullptr; x = x->next) {
    const Variant& v = x->ReadVariant(1);
    if (v.code.view() != kCodePlainVerb) continue;
    for (int k = 1; k <= v.form_count && k <= Variant::kFormPairs; ++k) {
      if (PairIs(v.form_pair(k), '0', '0')) return false;
    }
  }
  return true;
}

bool WholeWordAdverb(int r) {
  for (const Reading* a = Words().Word(r).first; a != nullptr; a = a->next) {
    const Variant& v = a->ReadVariant(1);
    if (v.code.view() == kCodeAdverb && a->variants_used == 1 && v.ending.view().empty() &&
        v.translation.view().size() >= 3) {
      return true;
    }
  }
  return false;
}

// Some adjective reading of the word shares a form with the noun after it.
bool AdjectiveAgreesWithNext(int r) {
  for (const Reading* a = Words().Word(r).first; a != nullptr; a = a->next) {
    const Variant& v = a->ReadVariant(1);
    if (v.code.view() != kCodeAdjective) continue;
    for (int k = 0; k < v.form_count && k < Variant::kFormPairs; ++k) {
      if (VariantHasPair(r + 1, 1, v.form_pairs[k])) return true;
    }
  }
  return false;
}

}  // namespace

void ApplyRussianWordRules() {
  for (int r = Count() - 1; r >= 1; --r) {
    if (TextOf(r) != "including" && RenderPredicativeAdverb(r)) {
      // The word moved up one place: the word now before it is the one the
      // sweep would have seen next.
      ++r;
      continue;
    }
    if (ReadingsCover(r, 1, kCodeAdverb, kCodeShortAdjective) && IsVerbClass(CodeOf(r + 1)) &&
        ReadingsAgree(r + 1)) {
      KeepReadingsWithVariantCode(r, 1, kCodeAdverb);
    }
    if (ReadingsCover(r, 1, kCodeNoun, kCodePlainVerb) && r > 1 &&
        CodeOf(r - 1) == kCodePreposition && VariantsOf(r - 1) == 1 && ReadingsAgree(r - 1)) {
      KeepReadingsWithVariantCode(r, 1, kCodeNoun);
    } else if (ReadingsCover(r, 1, kCodeNoun, kCodePlainVerb) && NounAfterFiniteVerb(r)) {
      KeepReadingsWithVariantCode(r, 1, kCodeNoun);
    } else if (ReadingsCover(r, 1, kCodeNoun, kCodePreposition) && r > 1 &&
               CodeOf(r - 1) == kCodeAdjective && VariantsOf(r - 1) == 1 &&
               PairsShared(r, 1, r - 1, 1)) {
      KeepReadingsWithVariantCode(r, 1, kCodeNoun);
    } else if (ReadingsCover(r, 1, kCodeAdjective, kCodePlainVerb) &&
               CodeOf(r + 1) == kCodePreposition) {
      KeepReadingsWithVariantCode(r, 1, kCodeAdjective);
    } else if (ReadingsCover(r, 1, kCodeAdjective, kCodePlainVerb) && CodeOf(r + 1) == kCodeNoun &&
               AdjectiveAgreesWithNext(r) &&
               !(r > 1 && CodeOf(r - 1) == kCodeNoun && (FirstPairOf(r - 1).form == '1' || FirstPairOf(r - 1).form == ' '))) {
      // мою книгу: my, not the verb мыть.
      KeepReadingsWithVariantCode(r, 1, kCodeAdjective);
    }
    // Only a genitive follows a noun without a preposition (крыша дома): a
    // word whose noun readings hold none is the adverb there (брат уже спит).
    auto genitive_reading = [&]() {
      for (const Reading* x = Words().Word(r).first; x != nullptr; x = x->next) {
        const Variant& v = x->ReadVariant(1);
        if (v.code.view() != kCodeNoun) continue;
        for (int k = 1; k <= v.form_count && k <= Variant::kFormPairs; ++k) {
          if (v.form_pair(k).form == '2') return true;
        }
      }
      return false;
    };
    if (ReadingsCover(r, 1, kCodeNoun, kCodeAdverb) && WholeWordAdverb(r) &&
        !(r > 1 && (CodeOf(r - 1) == kCodePreposition ||
                    (CodeOf(r - 1) == kCodeNoun && FirstPairOf(r - 1).form != ' ' && genitive_reading() &&
                     !(ReadingsCover(r - 1, 1, kCodeNoun, kCodeAdverb) && WholeWordAdverb(r - 1))) ||
                    CodeOf(r - 1) == kCodeAdjective || CodeOf(r - 1) == kCodeNumeral))) {
      // уже, потом: the adverb of the whole word, not a case of уж, пот;
      // after a noun (not a pronoun) or its modifier the noun's case
      // (крыша дома).
      KeepReadingsWithVariantCode(r, 1, kCodeAdverb);
    }
    if (JoinNames(r)) continue;
    if (ApplyStemRule(r)) continue;
    if (Words().Word(r).reading_count >= 2) {
      for (int v = VariantsOf(r); v >= 1; --v) {
        if (Words().Word(r).reading_count < 2) break;
        SettleAmbiguous(r, v);
      }
    }
  }
}

void InsertSubjectPronounBeforeNot() {
  if (Count() < 3 || StemOf(1) != kNot || VariantsOf(1) != 1) return;
  int verb = 2;
  while (verb < Count() && IsAdverbOrParticle(CodeOf(verb)) && StemOf(verb) != kNot) ++verb;
  std::string_view code = CodeOf(verb);
  if (code != kCodePlainVerb && code != kCodeModal) return;
  FormPair p = FirstPairOf(verb);
  std::string_view pronoun;
  if (PairIs(p, '1', '1') || (code == kCodeModal && p.number == '5')) pronoun = "I ";
  if (PairIs(p, '1', '2') || (code == kCodeModal && p.number == '6')) pronoun = "We ";
  if (pronoun.empty()) return;
  int first = 1;
  while (first < verb && (TextOf(first) == "*" || TextOf(first).empty())) ++first;
  for (Reading* r = Words().MutableWord(first).first; r != nullptr; r = r->next) {
    std::string text = FullSource(*r);
    if (text.starts_with(pronoun)) continue;
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
    StoreReadingText(*r, std::string(pronoun) + text);
  }
}

void InsertSubjectPronoun() {
  if (Count() < 1 || CodeOf(1) != kCodePlainVerb) return;
  FormPair p = FirstPairOf(1);
  if (!PairIs(p, '1', '1') && !PairIs(p, '1', '2')) return;
  std::string_view pronoun = p.number == '1' ? "I " : "We ";
  for (Reading* r = Words().MutableWord(1).first; r != nullptr; r = r->next) {
    std::string text = FullSource(*r);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
    StoreReadingText(*r, std::string(pronoun) + text);
  }
}

bool IsVerbOfSaying(std::string_view text) {
  size_t blank = text.rfind(' ');
  std::string word(blank == std::string_view::npos ? text : text.substr(blank + 1));
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  static constexpr std::string_view kVerbs[] = {
      "say",      "says",      "said",       "tell",     "tells",     "told",      "think",
      "thinks",   "thought",   "know",       "knows",    "knew",      "believe",   "believes",
      "believed", "hope",      "hopes",      "hoped",    "understand", "understands", "understood",
      "write",    "writes",    "wrote",      "answer",   "answers",   "answered",  "feel",
      "feels",    "felt",      "remember",   "remembers", "remembered", "forget",  "forgets",
      "forgot",   "learn",     "learns",     "learned",  "learnt",    "explain",   "explains",
      "explained", "promise",  "promises",   "promised", "notice",    "notices",   "noticed",
      "decide",   "decides",   "decided",    "hear",     "hears",     "heard",     "see",
      "sees",     "saw",       "show",       "shows",    "showed",    "report",    "reports",
      "reported", "agree",     "agrees",     "agreed",   "suppose",   "supposes",  "supposed",
      "mean",     "means",     "meant",      "claim",    "claims",    "claimed",   "reply",
      "replies",  "replied",   "announce",   "announces", "announced", "confirm",  "confirms",
      "confirmed", "find",     "finds",      "found",    "realize",   "realizes",  "realized",
      "doubt",    "doubts",    "doubted",    "fear",     "fears",     "feared",    "expect",
      "expects",  "expected",  "assume",     "assumes",  "assumed",   "add",       "adds",
      "added",    "note",      "notes",      "noted",    "warn",      "warns",     "warned",
      // The predicates of a clause that something is so: it turned out,
      // it seems, it is clear that.
      "out",      "seems",     "seemed",     "clear",    "obvious",   "evident",   "known",
      "stated",   "states"};
  for (std::string_view v : kVerbs) {
    if (word == v) return true;
  }
  return false;
}

}  // namespace vesk
