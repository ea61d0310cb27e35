#include "core/ru_en/sentence_pass/russian_sentence_pass.h"

#include <bitset>
#include <string>
#include <string_view>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/name_readings.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/compound_numerals.h"
#include "core/ru_en/sentence_pass/english_articles.h"
#include "core/ru_en/sentence_pass/english_copula.h"
#include "core/ru_en/sentence_pass/english_noun_articles.h"
#include "core/ru_en/sentence_pass/english_questions.h"
#include "core/ru_en/sentence_pass/english_verb_groups.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"
#include "core/ru_en/sentence_pass/russian_conjunctions.h"
#include "core/ru_en/sentence_pass/russian_imperatives.h"
#include "core/ru_en/sentence_pass/russian_negation.h"
#include "core/ru_en/sentence_pass/thing_pronouns.h"
#include "core/ru_en/sentence_pass/russian_word_rules.h"

namespace vesk {

namespace {

constexpr std::string_view kOne = "од"_cp1251;  // один
constexpr std::string_view kThis = "эт"_cp1251;
constexpr std::string_view kThat = "т"_cp1251;
constexpr std::string_view kAll = "в"_cp1251;  // весь
constexpr std::string_view kNo = "нет"_cp1251;
constexpr std::string_view kOn = "на"_cp1251;
constexpr std::string_view kIsPrefix = "явля"_cp1251;
constexpr std::string_view kIs = "является"_cp1251;
constexpr std::string_view kDone = "дела"_cp1251;
constexpr std::string_view kMade = "сдела"_cp1251;
constexpr std::string_view kBe = "б"_cp1251;
constexpr std::string_view kBeClass = "дб"_cp1251;
constexpr std::string_view kPronominal2 = "\x02";

bool IsAdverbOrParticle(std::string_view code) { return code == kCodeAdverb || code == kCodeNone; }

bool IsStopCode(std::string_view code) {
  return code == kCodePreposition || code == "00" || code == kCodeNoun ||
         code == kCodeShortAdjective || code == kCodePunctuation || code == kCodeComma ||
         code == kCodeSubordinator2;
}

// The numeral makes a noun singular: its stem ends in "1" but not "11", or
// is "од" (один, одна, одно).
bool NumeralIsSingular(std::string_view stem) {
  if (stem == kOne) return true;
  return stem.ends_with("1") && !stem.ends_with("11");
}

// The state of one noun's walk in the first sweep.
struct NounWalk {
  int noun = 0;
  int variant = 0;
  std::string governing = "0";
  bool adjective_seen = false;
  bool separator_seen = false;
  bool numeral_seen = false;
  bool undecided = false;

  void Retest() {
    undecided = undecided && Words().Word(noun).reading_count >= 2 && NumberAmbiguous(noun, variant);
  }
  void Narrow(int number) {
    Retest();
    if (!undecided) return;
    KeepReadingsOfNumber(noun, variant, number);
    undecided = false;
  }
};

// The sentence's nouns already given a plural text by a numeral.
std::bitset<WordTable::kSlots + 1> pluralised;

void PluraliseNoun(int noun) {
  if (pluralised.test(noun)) return;
  pluralised.set(noun);
  for (Reading* r = Words().MutableWord(noun).first; r != nullptr; r = r->next) {
    // A reading the word analysis already wrote in the plural keeps it.
    SourceText key = ReadingKey(noun, *r);
    if (!r->base.empty() && key.view() != ReadingBaseKey(noun, *r).view()) continue;
    // An abbreviation (no vowel: cm, kg, km) has no plural, nor has a
    // plural-only word (лет: years) a second one.
    if (key.view().find_first_of("aeiouy") == std::string_view::npos) continue;
    if (r->variants_allocated() >= 1 && r->ReadVariant(1).mark.view() == "2" && key.view().ends_with("s")) continue;
    SetReadingText(noun, *r, PluralizeRendering(key.view()));
  }
}

void RenderDemonstrative(int modifier, int kind, int noun, int noun_variant) {
  bool plural = MarkOf(noun, noun_variant) == "2";
  RenderWord(modifier, kind == 1 ? (plural ? "these" : "this") : (plural ? "those" : "that"));
}

// The demonstratives and "all" take the number the noun has now. Every
// adjective before the noun gets them, the first one (which narrows the
// noun by its own number) too.
void RenderDeterminer(NounWalk& s, int w, int v) {
  std::string_view stem = StemOf(w, v);
  if (Words().Word(w).reading_count >= 2 && stem == kThis) {
    RenderDemonstrative(w, 1, s.noun, s.variant);
  } else if (Words().Word(w).reading_count >= 2 && stem == kThat) {
    RenderDemonstrative(w, 2, s.noun, s.variant);
  } else if (stem == kAll && CodeAt(w, v) == kCodeAdjective && EndingClassOf(w, v) == "09" &&
             MarkOf(s.noun, s.variant) == "2") {
    KeepReadingsWithText(w, "all");
  }
}

// A numeral or a first adjective before the noun.
void NumeralOrFirstAdjective(NounWalk& s, int w, int v) {
  s.numeral_seen = true;
  bool numeral = CodeAt(w, v) == kCodeNumeral;
  if (!numeral) {
    s.Narrow(FirstVariantOf(w, v).form_pairs[0].number == '2' ? 2 : 1);
    RenderDeterminer(s, w, v);
    return;
  }
  bool singular = NumeralIsSingular(StemOf(w, v));
  s.Narrow(singular ? 1 : 2);
  std::string_view text = TextOf(w);
  if (!singular && text != "1" && text != "one" &&
      Words().FirstReading(s.noun).name_mark.view() != "n") {
    PluraliseNoun(s.noun);
  }
}

void AdjectiveBeforeNoun(NounWalk& s, int w, int v) {
  s.adjective_seen = true;
  s.Narrow(FirstVariantOf(w, v).form_pairs[0].number == '2' ? 2 : 1);
  if (Words().Word(s.noun).reading_count >= 2 && PairsShared(s.noun, s.variant, w, v)) {
    const Variant adjective = FirstVariantOf(w, v);
    DeleteReadingsWhere(s.noun, [&](const Reading& r) {
      const Variant& nv = r.ReadVariant(s.variant);
      for (int k = 1; k <= nv.form_count && k <= Variant::kFormPairs; ++k) {
        for (int m = 1; m <= adjective.form_count && m <= Variant::kFormPairs; ++m) {
          if (nv.form_pair(k) == adjective.form_pair(m)) return false;
        }
      }
      return true;
    });
  }
  RenderDeterminer(s, w, v);
}

// A participle must share a form with the noun; false ends the walk.
bool ParticipleAgrees(NounWalk& s, int w, int v) {
  const Variant& part = FirstVariantOf(w, v);
  const Variant& noun = FirstVariantOf(s.noun, s.variant);
  uint8_t mark = noun.mark.empty() ? 0 : noun.mark[0];
  for (int k = 1; k <= part.form_count && k <= Variant::kFormPairs; ++k) {
    FormPair p = part.form_pair(k);
    if (p.number != mark) continue;
    for (int m = 1; m <= noun.form_count && m <= Variant::kFormPairs; ++m) {
      if (noun.form_pair(m).form == p.form) {
        s.Narrow(p.number == '2' ? 2 : 1);
        return true;
      }
    }
  }
  return false;
}

// The verb after the noun governs form 4: its last variant is a government
// variant of mark "4".
bool VerbGovernsFormFour(int noun) {
  int k = noun + 1;
  while (k < WordCount() && IsAdverbOrParticle(CodeOf(k))) ++k;
  if (k >= WordCount() || !IsVerbClass(CodeOf(k))) return false;
  int last = VariantsOf(k);
  return last >= 2 && CodeOf(k, last) == kCodePreposition && MarkOf(k, last) == "4";
}

void StopAtNoun(NounWalk& s, int w, int v) {
  const Reading& noun_first = Words().FirstReading(s.noun);
  bool noun_animate = noun_first.class_mark.view() == "o";
  bool w_animate = Words().FirstReading(w).class_mark.view() == "o";
  if ((noun_animate && HasPairFirst(s.noun, s.variant, '3') && !w_animate &&
       HasPairFirst(w, v, '4')) ||
      (w_animate && HasPairFirst(w, v, '3') && !noun_animate &&
       HasPairFirst(s.noun, s.variant, '4'))) {
    NarrowByAnimacy(s.noun, s.variant, w);
  }
  s.Retest();
  uint8_t w_form = FirstVariantOf(w, v).form_pairs[0].form;
  if (s.undecided) {
    if (!s.separator_seen && ((w_form != '3' && w_form != '5') || NoSubjectAfter(w))) {
      DropPersonOne(s.noun, s.variant);
      s.Retest();
    }
  } else if (ReadingsCover(s.noun, s.variant, kCodeAdverb, kCodeNoun)) {
    DropCode(s.noun, kCodeAdverb);
  }
  const Variant& nv = FirstVariantOf(s.noun, s.variant);
  if (nv.form_count < 2) return;
  char chosen = 0;
  if (HasPairFirst(s.noun, s.variant, '2') && HasPairFirst(s.noun, s.variant, '4')) {
    if (VerbGovernsFormFour(s.noun)) {
      chosen = '4';
    } else if (s.separator_seen) {
      chosen = PairsShared(s.noun, s.variant, w, v) && w_form == '4' ? '4' : '2';
    } else {
      chosen = '2';
    }
  } else if (HasPairFirst(s.noun, s.variant, '1') && HasPairFirst(s.noun, s.variant, '2')) {
    if (!s.separator_seen) {
      chosen = '2';
    } else if ((w_form == '1' || w_form == '2') && !PairsHoldBoth(w, v, '1', '2')) {
      chosen = static_cast<char>(w_form);
    }
  }
  if (chosen != 0) KeepPairsWithFirst(s.noun, s.variant, chosen);
}

void StopAtPreposition(NounWalk& s, int w, int v) {
  if (PrepositionGovernsNoun(s.noun, s.variant, w, v)) {
    if (Words().Word(w).reading_count > 1 && FirstVariantOf(s.noun, s.variant).form_count > 0) {
      KeepPrepositionsForNoun(w, v, s.noun, s.variant);
    }
    if (CodeAt(w, v) == kCodePreposition) {
      DropFormsNotGoverned(w, v, s.noun);
      s.Retest();
    }
    std::string_view mark = Words().FirstReading(s.noun).class_mark.view();
    if (Words().Word(w).reading_count > 1 && !mark.empty() && mark != " " &&
        HasReadingMark(w, mark)) {
      KeepReadingMark(w, mark);
    }
  }
  s.governing = std::string(MarkAt(w, v).view());
  if (StemOf(w, v) == kOn && VariantsOf(w) == 1) RenderWord(w, "on");
  s.Retest();
  if (s.undecided) {
    DropPersonOne(s.noun, s.variant);
    s.Retest();
  }
}

// At the end of the walk: the number from the verb after the noun, else
// the nominative, else the plural; the prepositional form goes without a
// preposition.
void FinishNoun(NounWalk& s) {
  s.Retest();
  if (s.undecided) {
    for (int k = s.noun + 1; k < WordCount(); ++k) {
      std::string_view code = CodeOf(k);
      if (!IsVerbClass(code) && code != kCodeShortAdjective) continue;
      uint8_t number = FirstPairOf(k).number;
      if (number == '2') {
        s.Narrow(2);
      } else if (number != '0' && number != ' ') {
        s.Narrow(1);
      }
      break;
    }
  }
  s.Retest();
  if (s.undecided) {
    KeepPersonOne(s.noun, s.variant);
    s.Retest();
  }
  if (s.undecided) s.Narrow(2);
  if (FirstVariantOf(s.noun, s.variant).form_count > 1 && s.governing == "0") {
    DropPairsWithFirst(s.noun, s.variant, '6');
  }
}

void AgreeNoun(int i, int j) {
  NounWalk s;
  s.noun = i;
  s.variant = j;
  s.undecided = Words().Word(i).reading_count >= 2 && NumberAmbiguous(i, j);
  int w = i;
  int v = j;
  int16_t status = kCursorMoved;
  for (;;) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) break;
    std::string_view code = CodeAt(w, v).view();
    if (IsStopCode(code) || IsVerbClass(code) || code == kCodeVerbDerived) {
      if (s.undecided && StemOf(w, v) == kNo) {
        s.Narrow(1);
        break;
      }
      if (IsVerbClass(code)) {
        s.Retest();
        if (s.undecided && TextOf(w).find("not have") != std::string_view::npos) {
          s.Narrow(1);
        } else if (HasPairFirst(i, j, '2') && HasPairFirst(i, j, '4')) {
          KeepPairsWithFirst(i, j, '4');
        }
        break;
      }
      if (code == kCodePreposition) {
        StopAtPreposition(s, w, v);
        break;
      }
      if (code == kCodeNoun) {
        StopAtNoun(s, w, v);
        break;
      }
      if (code == kCodeVerbDerived) break;
      if (v > 1 && CodeAt(w, v - 1) == kCodeParticiple) {
        for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
          if (v <= r->variants_allocated() && r->variant(v).code.view() == kCodePreposition) {
            r->variant(v).code = GrammarCode(kCodeNone);
          }
        }
        continue;
      }
      break;
    }
    bool numeral = code == kCodeNumeral;
    bool adjective = code == kCodeAdjective;
    std::string_view mark = MarkAt(w, v).view();
    if ((numeral || (adjective && mark != kPronominal2)) && !s.numeral_seen) {
      NumeralOrFirstAdjective(s, w, v);
    } else if (code == kCodeConjunction || code == kCodeComma) {
      s.separator_seen = true;
    } else if (code == kCodeParticiple) {
      if (!ParticipleAgrees(s, w, v)) break;
    } else if (adjective) {
      AdjectiveBeforeNoun(s, w, v);
    }
  }
  FinishNoun(s);
}

// What the second sweep's walk found before a noun.
struct PhraseStop {
  int word = 0;  // 0: the sentence start
  int variant = 0;
  bool adjective = false;
  bool particle = false;
  std::string mark;
};

PhraseStop WalkBack(int i, int j) {
  PhraseStop stop;
  int w = i;
  int v = j;
  int16_t status = kCursorMoved;
  for (;;) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) return stop;
    std::string_view code = CodeAt(w, v).view();
    if (code == kCodeNone || code == kCodeComma) stop.particle = true;
    if (IsStopCode(code) || IsVerbClass(code) || code == kCodeVerbDerived) {
      stop.word = w;
      stop.variant = v;
      stop.mark = std::string(MarkAt(w, v).view());
      return stop;
    }
    if (code == kCodeAdjective) stop.adjective = true;
  }
}

// The copula of a verbless sentence ("Москва - город." -> "Moscow is city.").
void InsertCopula(int noun, int m) {
  int count = WordCount();
  if (TextOf(count) != ".") return;
  if (StemOf(noun + 1) == "-" && TextOf(noun + 1) != "-") return;
  // Back over the noun's modifiers to the sentence start or a "52" word.
  int k = noun - 1;
  bool after_participle = false;
  while (k >= 1) {
    std::string_view code = CodeOf(k);
    if (code == kCodeAdjective || code == kCodeParticiple) {
      after_participle = code == kCodeParticiple;
      --k;
    } else if (code == kCodeNone && after_participle) {
      after_participle = false;
      --k;
    } else {
      break;
    }
  }
  if (k >= 1 && CodeOf(k) == kCodeAdverb) --k;
  if (k >= 1 && CodeOf(k) != kCodeSubordinator2) return;
  // Forwards to the predicate noun before the final stop.
  int p = noun + 1;
  for (; p < count; ++p) {
    std::string_view code = CodeOf(p);
    if (code == kCodeNoun || code == kCodeNumeral || code == kCodeShortAdjective ||
        IsVerbClass(code)) {
      break;
    }
  }
  if (p < count) {
    if (CodeOf(p) != kCodeNoun || p != count - 1) return;
    // The predicate is a noun in the nominative: a genitive after the noun
    // ("крыша дома") is an "of" construction, not a predicate.
    uint8_t form = FirstPairOf(p).form;
    if (form != '1' && !EndingClassOf(p).empty() && form != ' ') return;
  } else if (noun != count - 2 || CapitalsOf(Words().Word(noun).case_pattern) == 0) {
    return;
  }
  int at = noun;
  if (Words().FirstReading(noun).name_mark.view() == "n" && Words().Word(noun).reading_count == 1 &&
      CodeOf(noun + 1) == kCodeNone) {
    at = noun + 1;
  }
  std::string_view mark = MarkOf(noun, m);
  std::string_view copula = " is";
  if (mark == "2" || mark == "6" || mark == "7" || mark == "8") {
    copula = " are";
  } else if (mark == "5") {
    copula = " am";
  }
  const Reading& receiver = Words().FirstReading(at);
  std::string base = ApostrophesOf(Words().Word(at).case_pattern) == 0
                         ? FullSource(receiver)
                         : std::string(ReadingKey(at, receiver).view());
  SetSlotText(at, base + std::string(copula));
  if (at + 1 <= count && TextOf(at + 1) == "-") {
    StoreReadingText(*Words().MutableWord(at + 1).first, "*");
  }
}

// The agent's verb group before the noun: its first word after the group.
int WordAfterPassive(int noun) {
  int k = noun - 1;
  while (k >= 1 && CodeOf(k) != kCodePlainVerb) --k;
  int last_verb = 0;
  while (k >= 1 && CodeOf(k) == kCodePlainVerb) {
    std::string_view stem = StemOf(k);
    if (stem.starts_with(kIsPrefix) || stem == kIs || stem == kDone || stem == kMade ||
        (stem == kBe && EndingClassOf(k) == kBeClass)) {
      last_verb = k;
      break;
    }
    --k;
  }
  if (last_verb == 0) return 0;
  // Past the participle of "был построен" and the adverbs beside it: "by"
  // stands before the agent, not before the participle.
  int after = last_verb + 1;
  bool participle = false;
  while (after < noun && (CodeOf(after) == kCodeShortAdjective || CodeOf(after) == kCodeParticiple ||
                          CodeOf(after) == kCodeAdverb)) {
    participle = participle || CodeOf(after) != kCodeAdverb;
    ++after;
  }
  // быть or являться and an instrumental with no participle between is
  // no passive: был врачом, was a doctor; является файлом, is a file.
  if ((StemOf(last_verb) == kBe || StemOf(last_verb).starts_with(kIsPrefix)) && !participle) return 0;
  return after;
}

// The English word before an instrumental that follows the verb text
// `text`: none after be, become, remain and seem, "as" after work and
// serve, "by" after a passive participle (is built), else "with".
std::string_view InstrumentalWordAfter(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  size_t blank = lower.rfind(' ');
  std::string_view last = std::string_view(lower).substr(blank == std::string::npos ? 0 : blank + 1);
  std::string_view first = std::string_view(lower).substr(0, lower.find(' '));
  static constexpr std::string_view kLinking[] = {
      "be", "is", "are", "am", "was", "were", "been", "become", "becomes", "became",
      "remain", "remains", "remained", "seem", "seems", "seemed"};
  static constexpr std::string_view kRole[] = {"work", "works", "worked", "working",
                                               "serve", "serves", "served", "serving"};
  for (std::string_view v : kLinking) {
    if (last == v) return {};
  }
  for (std::string_view v : kRole) {
    if (last == v) return "as";
  }
  for (std::string_view v : kLinking) {
    if (first == v && blank != std::string::npos) return "by";
  }
  return "with";
}

// " of", " to", " by" before the word after the stop word (or after the
// adverb or particle there).
void PrependAfterStop(const PhraseStop& stop, std::string_view word) {
  int target = stop.word + 1;
  if (IsAdverbOrParticle(CodeOf(target)) && target + 1 <= WordCount()) ++target;
  PrependEnglishWord(target, word);
}

void RenderByForm(int i, int j, const PhraseStop& stop, char form) {
  if (form == '2') {
    if (stop.word == 0 || Words().FirstReading(stop.word).class_mark.view() == "d" ||
        Words().FirstReading(i).extra_code.view() == "2") {
      RenderPossessiveOf(i);
      return;
    }
    // The genitive a numeral in the nominative governs (три сестры, пять
    // книг) is the counted noun, with no "of" and no article.
    int counter = i - 1;
    while (counter > stop.word && CodeOf(counter) == kCodeAdjective) --counter;
    if (counter >= stop.word && counter >= 1 && CodeOf(counter) == kCodeNumeral) {
      char numeral_form = FirstPairOf(counter).form;
      if (numeral_form != '2' && numeral_form != '3' && numeral_form != '5' && numeral_form != '6') return;
    }
    InsertEnglishArticles(i, j);
    std::string_view text = TextOf(stop.word);
    std::string_view stop_code = CodeAt(stop.word, stop.variant).view();
    bool plural_after_separator =
        stop_code == kCodeNoun && stop.mark == "2" && stop.particle;
    if (stop_code != kCodeReflexiveVerb && CodeOf(stop.word + 1) != kCodeReflexiveVerb &&
        CodeOf(stop.word + 1) != kCodeConjunction && !plural_after_separator &&
        !text.ends_with(" of") && !text.ends_with(" to") && StemOf(stop.word, stop.variant) != kNo &&
        text.find("not have") == std::string_view::npos) {
      PrependAfterStop(stop, "of");
    }
    RenderPossessiveOf(stop.word);
  } else if (form == '3') {
    bool dative_after_separator = stop.word != 0 && CodeAt(stop.word, stop.variant) == kCodeNoun &&
                                  FirstPairOf(stop.word, stop.variant).form == '3' && stop.particle;
    if (stop.word == 0 || dative_after_separator || TextOf(stop.word).ends_with(" to")) return;
    RenderPossessiveOf(stop.word);
    PrependAfterStop(stop, "to");
  } else if (form == '5') {
    bool agent_after_separator = stop.word != 0 && CodeAt(stop.word, stop.variant) == kCodeNoun &&
                                 FirstPairOf(stop.word, stop.variant).form == '5' && stop.particle;
    if (stop.word != 0 && (agent_after_separator || TextOf(stop.word).ends_with(" by"))) return;
    if (stop.word != 0) RenderPossessiveOf(stop.word);
    int after = WordAfterPassive(i);
    if (after != 0) {
      PrependEnglishWord(after, "by");
    } else if (stop.word != 0) {
      // Without a passive the instrumental is what a verb of being names
      // (стал учителем: became a teacher), a role after a verb of working
      // (работает врачом: works as a doctor), else the means (with a knife);
      // after a passive participle it is the agent.
      std::string_view stop_code = CodeOf(stop.word);
      bool participle = stop_code == kCodeShortAdjective || stop_code == kCodeParticiple;
      std::string_view word = participle ? "by" : InstrumentalWordAfter(TextOf(stop.word));
      if (!word.empty()) PrependAfterStop(stop, word);
    }
  } else {
    RenderPossessiveOf(i);
  }
}

void RenderNounPhrase(int i, int j) {
  PhraseStop stop = WalkBack(i, j);
  int count = WordCount();
  if (i < count - 1 && (FirstPairOf(i, j).form == '1' || EndingClassOf(i, j).empty())) {
    InsertCopula(i, j);
  }
  const Variant& nv = FirstVariantOf(i, j);
  if (stop.word != 0 && stop.mark == "0" && nv.form_count > 1 && i > 1) {
    int k = i - 1;
    while (k >= 1 && CodeOf(k) == kCodeAdjective) --k;
    if (k >= 1 && CodeOf(k) == kCodeNone) --k;
    if (k >= 1 && CodeOf(k) == kCodeNoun && PairsHoldBoth(i, j, '2', '3')) {
      KeepPairsWithFirst(i, j, '2');
    }
  }
  bool preposition = stop.word != 0 && CodeAt(stop.word, stop.variant) == kCodePreposition;
  const Variant& noun = FirstVariantOf(i, j);
  if (preposition) {
    bool verb_before = stop.variant > 1 && CodeAt(stop.word, stop.variant - 1) == kCodePlainVerb;
    if (!(stop.mark != "4" && verb_before && noun.form_count == 1 &&
          noun.form_pairs[0].form != '4')) {
      RenderPossessiveOf(i);
      return;
    }
  }
  if (noun.form_count != 1) {
    RenderPossessiveOf(i);
    return;
  }
  RenderByForm(i, j, stop, static_cast<char>(noun.form_pairs[0].form));
}

// A noun reading in the nominative plural.
bool IsNominativePlural(const Reading& r) {
  const Variant& v = r.ReadVariant(1);
  if (v.code.view() != kCodeNoun) return false;
  for (int k = 1; k <= v.form_count && k <= Variant::kFormPairs; ++k) {
    if (v.form_pair(k).form == '1' && v.form_pair(k).number == '2') return true;
  }
  return false;
}

// A short form in the plural: its pair says so, or (a participle its
// verb's class built, which has no number of its own) its ending does:
// построены, прочитаны.
bool IsPluralShortForm(int i) {
  if (CodeOf(i) != kCodeShortAdjective) return false;
  if (FirstPairOf(i).number == '2') return true;
  std::string_view ending = FirstVariantOf(i).ending.view();
  return !ending.empty() && ending.back() == u'ы'_cp1251;
}

}  // namespace

// The subject of a plural short form is plural: a word before it (past
// adverbs) that may be a noun in the nominative plural keeps only those
// readings (дома построены: the houses are built, not "at home"; книги
// прочитаны: the books).
void PluralSubjectsOfShortForms() {
  for (int i = 2; i < WordCount(); ++i) {
    if (!IsPluralShortForm(i)) continue;
    for (int k = i - 1; k >= 1; --k) {
      bool plural = false;
      for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
        plural = plural || IsNominativePlural(*r);
      }
      if (plural) {
        DeleteReadingsWhere(k, [](const Reading& r) { return !IsNominativePlural(r); });
        break;
      }
      if (!IsAdverbOrParticle(CodeOf(k))) break;
    }
  }
}

void AgreeNouns() {
  pluralised.reset();
  for (int i = WordCount() - 1; i >= 1; --i) {
    const Reading& first = Words().FirstReading(i);
    if (first.span == 0 || first.variants_used < 1) continue;
    for (int j = first.variants_used; j >= 1; --j) {
      if (j > VariantsOf(i) || CodeOf(i, j) != kCodeNoun) continue;
      AgreeNoun(i, j);
    }
  }
}

void RenderNounPhrases() {
  for (int i = WordCount() - 1; i >= 1; --i) {
    const Reading& first = Words().FirstReading(i);
    if (first.span == 0 || first.variants_used < 1) continue;
    for (int j = first.variants_used; j >= 1; --j) {
      if (j > VariantsOf(i) || CodeOf(i, j) != kCodeNoun) continue;
      RenderNounPhrase(i, j);
    }
  }
}

// The person of the clause's subject before `slot`: a subject pronoun's
// text, or "he", "she", "it", "they" for a noun by its mark; "" for none.
std::string SubjectPersonBefore(int slot) {
  static constexpr std::string_view kSubjects[] = {"i", "you", "he", "she", "it", "we", "they"};
  for (int k = slot - 1; k >= 1; --k) {
    std::string text(TextOf(k));
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    for (std::string_view s : kSubjects) {
      if (text == s) return text;
    }
    if (CodeOf(k) == kCodeNoun && FirstPairOf(k).form == '1') {
      std::string_view mark = MarkOf(k);
      if (mark == "2" || FirstPairOf(k).number == '2') return "they";
      if (mark == "3") return "she";
      if (mark == "1") return "he";
      return "it";
    }
  }
  return {};
}

// себя and свой take the person of their subject: he washed himself, she
// loves her work.
void RenderReflexivePronouns() {
  struct Forms {
    std::string_view subject, reflexive, possessive;
  };
  static constexpr Forms kForms[] = {
      {"i", "myself", "my"},     {"you", "yourself", "your"}, {"he", "himself", "his"},
      {"she", "herself", "her"}, {"it", "itself", "its"},     {"we", "ourselves", "our"},
      {"they", "themselves", "their"}};
  for (int k = 2; k <= WordCount(); ++k) {
    std::string_view text = TextOf(k);
    bool reflexive = text == "oneself";
    bool possessive = text == "own" && CodeOf(k) == kCodeAdjective;
    if (!reflexive && !possessive) continue;
    std::string subject = SubjectPersonBefore(k);
    for (const Forms& f : kForms) {
      if (subject == f.subject) RenderWord(k, reflexive ? f.reflexive : f.possessive);
    }
  }
}

// A personal pronoun in the dative before a predicate of state, need or
// liking is the English subject: мне холодно (I am cold), мне нужно (I
// need), мне нравится (I like).
void RenderDativeExperiencers() {
  struct Person {
    std::string_view object, subject, be;
    bool third;
  };
  static constexpr Person kPersons[] = {
      {"me", "I", "am", false},     {"you", "you", "are", false}, {"him", "he", "is", true},
      {"her", "she", "is", true},   {"us", "we", "are", false},   {"them", "they", "are", false}};
  for (int k = 1; k < WordCount(); ++k) {
    std::string text(TextOf(k));
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
    char form = static_cast<char>(FirstPairOf(k).form);
    if (CodeOf(k) != kCodeNoun || (form != '3' && form != '6' && form != ' ')) continue;
    const Person* person = nullptr;
    for (const Person& p : kPersons) {
      if (text == p.object) person = &p;
    }
    if (person == nullptr) continue;
    int next = k + 1;
    while (next < WordCount() && TextOf(next) == "*") ++next;
    std::string_view predicate = TextOf(next);
    std::string_view code = CodeOf(next);
    std::string verb;
    if (predicate == "need" || predicate == "needs") {
      verb = person->third ? "needs" : "need";
    } else if (predicate == "have to") {
      verb = person->third ? "has to" : "have to";
    } else if (predicate == "like" || predicate == "likes") {
      verb = person->third ? "likes" : "like";
    } else if (predicate == "can" || predicate == "cannot" || predicate == "must" || predicate == "should") {
      verb = predicate;
    } else if (code == kCodeAdverb && next == WordCount() - 1 && predicate.find(' ') == std::string_view::npos &&
               !predicate.ends_with("ly")) {
      verb = std::string(person->be) + " " + std::string(predicate);
    } else {
      continue;
    }
    RenderWord(k, person->subject);
    RenderWord(next, verb);
  }
}

}  // namespace vesk
