/*
 * Rewrites fixed Russian constructions into English on the word model, in one pass from left to
 * right. RenderRussianConjunctions offers each word but the last to ApplyAt, which picks at most
 * one rule by stem and either edits the words itself or hands over to a helper. The helpers test
 * their pattern and return early when it does not fit. Words that drop out are overwritten with
 * "*" instead of being removed, so positions stay the same during the pass, while later positions
 * see the texts and codes that earlier ones changed.
 */
#include "core/ru_en/sentence_pass/russian_conjunctions.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_cursor.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/noun_agreement.h"

namespace vesk {

namespace {

// These are compared directly with what the model returns, hence the cp1251 literals. Most are
// stems; kLetClass and kBeClass are ending classes, compared with EndingClassOf.
constexpr std::string_view kIf = "если"_cp1251;
constexpr std::string_view kT = "т"_cp1251;  // то, того
constexpr std::string_view kExist = "есть"_cp1251;
constexpr std::string_view kLetUs = "давайте"_cp1251;
constexpr std::string_view kLet = "давай"_cp1251;
constexpr std::string_view kDa = "да"_cp1251;
constexpr std::string_view kLetClass = "гв"_cp1251;
constexpr std::string_view kZh = "ж"_cp1251;
constexpr std::string_view kD = "д"_cp1251;
constexpr std::string_view kBe = "б"_cp1251;
constexpr std::string_view kU = "у"_cp1251;
constexpr std::string_view kHow = "как"_cp1251;
constexpr std::string_view kSo = "так"_cp1251;
constexpr std::string_view kAnd = "и"_cp1251;
constexpr std::string_view kNot = "не"_cp1251;
constexpr std::string_view kSimply = "просто"_cp1251;
constexpr std::string_view kOnly = "только"_cp1251;
constexpr std::string_view kBut = "но"_cp1251;
constexpr std::string_view kIncluding = "т.ч."_cp1251;
constexpr std::string_view kBefore = "перед"_cp1251;
constexpr std::string_view kThat5 = "тем"_cp1251;
constexpr std::string_view kWhat = "что"_cp1251;
constexpr std::string_view kKnown = "известн"_cp1251;
constexpr std::string_view kPo = "по"_cp1251;
constexpr std::string_view kMeasure = "мере"_cp1251;
constexpr std::string_view kThat2 = "того"_cp1251;
constexpr std::string_view kAsIf = "будто"_cp1251;
constexpr std::string_view kThat = "то"_cp1251;
constexpr std::string_view kThere = "там"_cp1251;
constexpr std::string_view kWhere = "где"_cp1251;
constexpr std::string_view kFor = "для"_cp1251;
constexpr std::string_view kInOrderTo = "чтобы"_cp1251;
constexpr std::string_view kNo = "нет"_cp1251;
constexpr std::string_view kBeClass = "дб"_cp1251;

int Count() { return WordCount(); }

// The first word after `from` whose text is ",", or 0.
int CommaAfter(int from) {
  // Matches by text, so a comma that an earlier construction overwrote with "*" is passed over.
  // Words count from 1, which leaves 0 free to mean none.
  for (int k = from + 1; k <= Count(); ++k) {
    if (TextOf(k) == ",") return k;
  }
  return 0;
}

// The first word after `from` not coded "66" or "99", or 0.
int FirstWordAfterParticles(int from) {
  for (int k = from + 1; k <= Count(); ++k) {
    std::string_view code = CodeOf(k);
    if (code != kCodeAdverb && code != kCodeNone) return k;
  }
  return 0;
}

// Renders the word with one reading and the code given.
void RenderCoded(int slot, std::string_view text, std::string_view code) {
  RenderWord(slot, text);
  SetFirstCode(slot, code);
}

// Keeps one reading and writes "*" with code "99".
void HideOneReading(int slot) {
  if (slot < 1 || slot > Count()) return;
  KeepFirstReading(slot);
  HideWord(slot);
}

// The imperative of let's: an aspect mark "3" of the verb after it reads
// as the present ("0").
void LetUsVerb(int i) {
  // A particle such as не is passed over on the way to the verb. The first other word ends the
  // search, and if it is not a verb nothing changes.
  int k = FirstWordAfterParticles(i);
  if (k == 0) return;
  std::string_view code = CodeOf(k);
  if ((code == kCodePlainVerb || code == kCodeReflexiveVerb) && MarkOf(k) == "3") {
    SetFirstMark(k, "0");
  }
}

// Does one of two things. If the word after the first comma is то (stem т, ending class 17, first
// pair 14), it becomes "then" and the work ends there. Otherwise an есть straight after the noun
// becomes "exists" or "exist".
void RenderThen(int i) {
  int comma = CommaAfter(i);
  if (comma != 0 && comma < Count()) {
    int w = comma + 1;
    if (StemOf(w) == kT && EndingClassOf(w) == "17" && PairIs(FirstPairOf(w), '1', '4')) {
      RenderWord(w, "then");
      return;
    }
  }
  int noun = 0;
  int noun_variant = 0;
  int16_t status = 1;
  FindNounAfter(i, noun, noun_variant, status);
  if (status != 0) return;
  int w = noun + 1;
  if (w > Count() || StemOf(w) != kExist) return;
  // Another verb before the clause ends means that есть is not the whole predicate, so it keeps
  // its text: "If book is read" stays.
  for (int k = w + 1; k <= Count(); ++k) {
    std::string_view code = CodeOf(k);
    if (code == kCodeSubordinator2 || code == kCodeComma) break;
    if (IsVerbClass(code)) return;
  }
  // Marks are compared as text: "1", "3" and "4" give "exists", while plural "2", я with "5" and
  // an empty mark give "exist".
  std::string_view mark = MarkOf(noun, noun_variant);
  bool singular = mark != "2" && !mark.empty() && mark <= "4";
  RenderWord(w, singular ? "exists" : "exist");
}

// "как ..., так и ..." and "не только ..., но и ...": the comma and the
// pair of words after it.
bool CommaPairFollows(int i, std::string_view first, std::string_view second, int& comma) {
  // Only the first comma after i is tried. The out parameter is set even when the answer is false,
  // so it counts only after true.
  comma = CommaAfter(i);
  if (comma == 0 || comma + 2 > Count()) return false;
  return StemOf(comma + 1) == first && StemOf(comma + 2) == second;
}

void RenderAsWellAs(int i) {
  int comma = 0;
  if (!CommaPairFollows(i, kSo, kAnd, comma)) return;
  HideWord(comma);
  if (VariantsOf(comma + 1) == 1) {
    RenderWord(comma + 1, "as well as");
    HideOneReading(comma + 2);
  }
  KeepFirstReading(i);
  HideWord(i);
  // Must come after HideWord, which writes code "99"; the hidden как is to end up coded as an
  // adverb.
  SetFirstCode(i, kCodeAdverb);
}

// The но и after the comma may be two words or one word with two variants. Two words become "but"
// and "also"; a single one keeps its own text. Since i + 1 is always rendered "only", не просто
// reads "not only" as well.
void RenderNotOnly(int i) {
  int comma = CommaAfter(i);
  if (comma == 0 || comma + 1 > Count()) return;
  int w = comma + 1;
  bool pair = comma + 2 <= Count() && StemOf(w) == kBut && StemOf(comma + 2) == kAnd;
  bool entry = VariantsOf(w) == 2 && StemOf(w, 1) == kBut && StemOf(w, 2) == kAnd;
  if (!pair && !entry) return;
  HideWord(comma);
  if (VariantsOf(w) == 1) {
    RenderWord(w, "but");
    RenderWord(w + 1, "also");
  }
  RenderCoded(i, "not", kCodeAdverb);
  RenderWord(i + 1, "only");
}

// A preposition with то and a clause after it (знаю о том, что; несмотря
// на то, что; после того, как): the English conjunction of the clause, or
// "" when the preposition and the word that opens the clause (что, как)
// make none.
std::string_view ConjunctionOfPreposition(int i, std::string_view clause_word) {
  struct Conjunction {
    std::string_view preposition, clause_word, english;
  };
  static constexpr Conjunction kConjunctions[] = {
      {"о"_cp1251, "что"_cp1251, "that"},           {"об"_cp1251, "что"_cp1251, "that"},
      {"в"_cp1251, "что"_cp1251, "that"},           {"несмотря"_cp1251, "что"_cp1251, "although"},
      {"благодаря"_cp1251, "что"_cp1251, "because"}, {"после"_cp1251, "как"_cp1251, "after"},
      {"до"_cp1251, "как"_cp1251, "before"}};
  // Both words must match: после with как gives "after", but после with что gives "". The result
  // points into the static table, so it stays valid after the call.
  for (const Conjunction& c : kConjunctions) {
    if (StemOf(i) == c.preposition && clause_word == c.clause_word) return c.english;
  }
  return {};
}

// A bare stem т is not enough: it must also be coded as an adjective with ending class 17. The
// full words то, того and тем pass by stem alone.
bool IsThatForm(int slot) {
  return (StemOf(slot) == kT && CodeOf(slot) == kCodeAdjective && EndingClassOf(slot) == "17") ||
         StemOf(slot) == kThat || StemOf(slot) == kThat2 || StemOf(slot) == kThat5;
}

// "перед тем, как" and "по мере того, как": the comma and "как" go.
void HideCommaAndHow(int i) {
  // The caller has already checked with CommaThen that both words exist. The preposition keeps its
  // own text, so "Before that , how he came" becomes "Before that he came".
  HideWord(i + 1);
  HideOneReading(i + 2);
}

bool CommaThen(int i, std::string_view stem) {
  return i + 2 <= Count() && TextOf(i + 1) == "," && StemOf(i + 2) == stem;
}

// The subject form of an English object pronoun, or "" for any other text.
std::string_view SubjectPronounOf(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kPronouns[] = {
      {"me", "I"}, {"him", "he"}, {"her", "she"}, {"us", "we"}, {"them", "they"},
      {"Me", "I"}, {"Him", "He"}, {"Her", "She"}, {"Us", "We"}, {"Them", "They"}};
  // The match is exact, capitals included. "you" and "it", which have one form for both uses, are
  // not listed and give "", as does a text already in the subject form.
  for (const auto& [object, subject] : kPronouns) {
    if (text == object) return subject;
  }
  return {};
}

// у + possessor + a noun group in the nominative and no verb in the clause
// (у меня машина, у нас новая соседка): the possessor has the thing. A
// pronoun possessor takes the place of у and "have" its own; a noun keeps
// its place and is followed by "has".
void RenderHaveWithoutVerb(int i, int possessor, int possessor_variant, int w) {
  // The construction is accepted only where у opens a clause: first in the sentence, after a comma
  // or after a subordinator.
  if (i > 1 && TextOf(i - 1) != "," && CodeOf(i - 1) != kCodeSubordinator2) return;
  int thing = 0;
  for (int k = w; k < Count(); ++k) {
    std::string_view code = CodeOf(k);
    if (TextOf(k) == "," || code == kCodeSubordinator2 || code == kCodeConjunction) break;
    if (IsVerbClass(code) || code == kCodeShortAdjective || code == kCodePreposition) return;
    // A verb in any reading, not just the first, is enough to give up, because the clause may then
    // have a predicate of its own.
    for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
      if (IsVerbClass(r->ReadVariant(1).code.view())) return;
    }
    if (thing == 0 && code == kCodeNoun) {
      // The nominative; after a numeral or a word of quantity the
      // genitive it governs (у меня три сестры, у нас много работы); a
      // word found as written has no case to check.
      bool counted = k > w && (CodeOf(k - 1) == kCodeNumeral || CodeOf(k - 1) == kCodeAdverb);
      // In у меня три сестры the noun follows a numeral, so counted is true and its genitive
      // passes. The test k > w keeps a word before the group from counting.
      if (!counted && !HasPairFirst(k, 1, '1') && FirstVariantOf(k).form_count != 0) return;
      thing = k;
    } else if (thing == 0 && code != kCodeAdjective && code != kCodeParticiple && code != kCodeNumeral &&
               code != kCodeAdverb) {
      return;
    }
  }
  if (thing == 0) return;
  std::string_view subject = SubjectPronounOf(TextOf(possessor));
  if (!subject.empty()) {
    bool third = subject == "he" || subject == "she" || subject == "He" || subject == "She";
    RenderWord(i, subject);
    RenderWord(possessor, third ? "has" : "have");
    return;
  }
  if (CodeOf(possessor, possessor_variant) != kCodeNoun) return;
  std::string_view mark = MarkOf(possessor, possessor_variant);
  bool singular = mark == "1" || mark == "3" || mark == "4";
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) StoreReadingText(*r, "*");
  KeepFirstReading(possessor);
  Reading* r = Words().MutableWord(possessor).first;
  // A noun keeps its slot, so the verb is joined to its text: "brother" becomes "brother has".
  if (r != nullptr) StoreReadingText(*r, FullSource(*r) + (singular ? " has" : " have"));
}

void RenderHave(int i) {
  int noun = 0;
  int noun_variant = 0;
  int16_t status = 1;
  FindNounAfter(i, noun, noun_variant, status);
  if (status != 0) return;
  PositionCursor c{noun, VariantsOf(noun) < 1 ? 1 : VariantsOf(noun)};
  // нет can itself be coded as an adverb, so it is recognised by stem before the code test would
  // skip it. In не был written as one word, не is skipped and the cursor stops on variant 2, which
  // the test for negated relies on.
  do {
    if (!c.Next()) return;
  } while (StemOf(c.word, c.variant) != kNo &&
           (CodeAt(c.word, c.variant) == kCodeAdverb || CodeAt(c.word, c.variant) == kCodeNone));
  int w = c.word;
  // есть may also read as a form of another verb (есть: eat); the reading
  // of есть is the one the construction means.
  bool some_exist = false;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(c.variant);
    if (v.code.view() == kCodePlainVerb && v.translation.view() == kExist) some_exist = true;
  }
  if (some_exist) {
    // Runs only when at least one reading is есть, so the word cannot lose all its readings here.
    DeleteReadingsWhere(w, [&](const Reading& r) {
      return r.ReadVariant(c.variant).translation.view() != kExist;
    });
  }
  std::string_view code = CodeAt(w, c.variant).view();
  std::string_view stem = StemOf(w, c.variant);
  bool exists = code == kCodePlainVerb && stem == kExist;
  bool was = code == kCodePlainVerb && stem == kBe && EndingClassOf(w, c.variant) == kBeClass;
  bool none = StemOf(w) == kNo;
  if (!exists && !was && !none) {
    RenderHaveWithoutVerb(i, noun, noun_variant, w);
    return;
  }
  std::string_view noun_mark = MarkOf(noun, noun_variant);
  bool singular = CodeOf(noun, noun_variant) == kCodeNoun &&
                  (noun_mark == "1" || noun_mark == "3" || noun_mark == "4");
  bool negated = c.variant == 2 && StemOf(w, 1) == kNot;
  std::string text;
  if (none) {
    text = singular ? "does not have" : "do not have";
  } else if (exists) {
    text = singular ? "has" : "have";
  } else {
    // The first pair opens with the tense: 01 is past and gives "had", 31 is future and gives
    // "will have". Any other value returns before у is blanked, so no half-made construction is
    // left.
    uint8_t tense = FirstVariantOf(w, c.variant).form_pairs[0].form;
    if (tense == '0') {
      text = negated ? "did not have" : "had";
    } else if (tense == '3') {
      text = negated ? "will not have" : "will have";
    } else {
      return;
    }
  }
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    StoreReadingText(*r, "*");
  }
  RenderWord(w, text);
  // The possessor is the English subject: у меня есть, I have.
  std::string_view subject = SubjectPronounOf(TextOf(noun));
  if (!subject.empty()) RenderWord(noun, subject);
}

// The first rule whose test holds is the only one tried, even if its helper then does nothing.
// Several rules start with так, so a change to their conditions or order can send a sentence to a
// different rule.
void ApplyAt(int i) {
  std::string_view s0 = StemOf(i);
  std::string_view s1 = StemOf(i + 1);
  std::string_view s2 = StemOf(i + 2);
  int count = Count();
  if (s0 == kIf) {
    RenderThen(i);
  } else if (s0 == kLetUs || s0 == kLet) {
    LetUsVerb(i);
  } else if (s0 == kDa && CodeOf(i) == kCodeBuiltVerbForm && EndingClassOf(i) == kLetClass &&
             PairIs(FirstPairOf(i), ' ', '6')) {
    LetUsVerb(i);
    RenderWord(i, "let's");
  } else if (i + 2 <= count && s1 == "/" && ((s0 == kZh && s2 == kD) || (s0 == kBe && s2 == kU))) {
    HideOneReading(i);
    HideOneReading(i + 1);
    RenderCoded(i + 2, s0 == kZh ? "railway" : "used", kCodeNone);
  } else if (s0 == kHow && count - i >= 5) {
    // The least that fits is five words after как: one word, the comma, так, и and one more word.
    RenderAsWellAs(i);
  } else if (s0 == kNot && (s1 == kSimply || s1 == kOnly) && count - i >= 5) {
    RenderNotOnly(i);
  } else if (s0 == kIncluding && TextOf(i + 1) == "-") {
    Reading* dash = Words().MutableWord(i + 1).first;
    if (dash != nullptr) StoreReadingText(*dash, "*");
  } else if (s0 == kBefore && StemOf(i, 2) == kThat5 && CommaThen(i, kHow)) {
    HideCommaAndHow(i);
  } else if (s0 == kKnown && CommaThen(i, kWhat)) {
    HideWord(i + 1);
    RenderWord(i, "it is known");
    RenderCoded(i + 2, "that", kCodeSubordinator3);
  } else if (s0 == kPo && StemOf(i, 2) == kMeasure && StemOf(i, 3) == kThat2 &&
             CommaThen(i, kHow)) {
    HideCommaAndHow(i);
  } else if (s0 == kSo && i + 2 < count && TextOf(i + 1) == "," && StemOf(i + 2) == kHow &&
             VariantsOf(i + 2) >= 2 && StemOf(i + 2, 2) == kAsIf) {
    // так, как будто: as if.
    HideWord(i);
    HideWord(i + 1);
    RenderWord(i + 2, "as if");
  } else if (s0 == kSo && s1 == kHow && VariantsOf(i) == 1 && CodeOf(i) == kCodeAdverb &&
             FirstVariantOf(i).ending.empty() && i + 2 < count && StemOf(i + 2) != kAnd) {
    // так как: since.
    RenderCoded(i, "since", kCodeSubordinator2);
    HideOneReading(i + 1);
  } else if (s0 == kSo && s1 == kHow && CodeOf(i) == kCodeAdjective && VariantsOf(i + 1) == 1) {
    // такие как: such as.
    RenderWord(i + 1, "as");
  } else if (i + 3 < count && IsThatForm(i + 1) && TextOf(i + 2) == "," &&
             !ConjunctionOfPreposition(i, StemOf(i + 3)).empty()) {
    // The preposition's slot takes the conjunction and the other three words are hidden: "after
    // that , how he came" becomes "after he came".
    RenderCoded(i, ConjunctionOfPreposition(i, StemOf(i + 3)), kCodeSubordinator2);
    HideOneReading(i + 1);
    HideWord(i + 2);
    HideOneReading(i + 3);
  } else if (s0 == kSo && i + 3 <= count && CommaThen(i, kHow) &&
             Words().Word(i + 2).reading_count == 1 && StemOf(i + 3) != kAsIf) {
    RenderCoded(i, "as", kCodeSubordinator2);
    HideWord(i + 1);
    HideOneReading(i + 2);
  } else if ((s0 == kThat || (s0 == kT && CodeOf(i) == kCodeAdjective &&
                              EndingClassOf(i) == "17")) &&
             CommaThen(i, kWhat)) {
    RenderCoded(i, "what", kCodeNoun);
    // The word now stands as a neuter noun without forms: mark 4, no ending class and no pairs, so
    // the case of то does not linger on "what".
    Variant& v = Words().MutableWord(i).first->variant(1);
    v.mark = "4";
    v.ending_class.Clear();
    v.form_count = 0;
    v.form_pairs.fill(FormPair{});
    HideWord(i + 1);
    RenderWord(i + 2, "*");
    // что loses its text but stays a subordinator, unlike a word hidden with "99". In то, что у
    // меня ... the rule for у looks at the code of the word before it, and would not see a clause
    // opening there otherwise.
    SetFirstCode(i + 2, kCodeSubordinator2);
  } else if (s0 == kThere && CommaThen(i, kWhere)) {
    RenderCoded(i, "where", kCodeSubordinator2);
    HideWord(i + 1);
    HideOneReading(i + 2);
  } else if (s0 == kFor && s1 == kT && i + 3 <= count && TextOf(i + 2) == "," &&
             StemOf(i + 3) == kInOrderTo) {
    HideWord(i);
    HideWord(i + 1);
    HideWord(i + 2);
  } else if (s0 == kU) {
    RenderHave(i);
  }
}

}  // namespace

void RenderRussianConjunctions() {
  // Each rule needs at least one word after its first, so the last word is never a starting point.
  for (int i = 1; i < Count(); ++i) ApplyAt(i);
}

}  // namespace vesk
