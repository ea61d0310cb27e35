#include "core/en_ru/synthesis/negation_pass.h"

#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Russian texts, cp1251.
constexpr std::string_view kNePrefix = "не "_cp1251;
constexpr std::string_view kNeSuffix = " не"_cp1251;
constexpr std::string_view kNe = "не"_cp1251;
constexpr std::string_view kNichegoNe = "ничего не"_cp1251;
constexpr std::string_view kNichego = "ничего"_cp1251;
constexpr std::string_view kNikogda = "никогда"_cp1251;
constexpr std::string_view kLi = "ли"_cp1251;
constexpr std::string_view kRanshe = "раньше"_cp1251;
constexpr std::string_view kNa = "на "_cp1251;

constexpr std::string_view kHandledMark = "+";
constexpr std::string_view kMovedWhetherMark = "p";

// The source of word k: its first reading's source without the capitals and
// apostrophes the word was written with; empty outside the sentence.
WordKey Source(int k) { return FirstReadingKey(k); }

bool IsNegativeWord(std::string_view s) {
  return s == "never" || s == "nobody" || s == "no-one" || s == "no one" || s == "nowhere" ||
         s == "none" || s == "none of" || s == "no" || s == "nothing";
}

// The negative words that may follow a verb, with and without "no-one".
bool IsNegativeAfterVerb(std::string_view s) {
  return s == "nothing" || s == "nobody" || s == "no one" || s == "nowhere" || s == "no" ||
         s == "none" || s == "none of";
}

bool IsNegativeAfterNounGroup(std::string_view s) {
  return s == "nothing" || s == "nobody" || s == "nowhere" || s == "no";
}

// Whether word k is a negative word. "no" is one only as a determiner ("no
// man", "никакой"): the word rules make the answer "No, ..." ("нет") and
// "No 5" ("Номер") adverbs, and these negate no verb.
bool IsNegativeAt(int k, bool (*negative)(std::string_view)) {
  WordKey s = Source(k);
  if (!negative(s)) return false;
  return s != "no" || Words().FirstReading(k).ReadVariant(1).code != kCodeAdverb;
}

// Moves the cursor forward to the next position whose code is a verb's.
// False when the sentence ends first.
bool NextVerbPosition(int& word, int& variant) {
  int16_t status = kCursorMoved;
  for (int steps = 0; steps <= WordTable::kSlots * 256; ++steps) {
    NextPosition(word, variant, status);
    if (status == kCursorStuck) return false;
    if (IsVerbCode(CodeAt(word, variant))) return true;
  }
  return false;
}

// Keeps only word k's first reading and empties its translation after the
// first word, so that the word writes one text.
void KeepOneTranslation(int k) {
  KeepFirstReading(k);
  Reading* r = Words().MutableWord(k).first;
  if (r == nullptr) return;
  for (int v = 2; v <= r->variants_allocated(); ++v) {
    r->variant(v).translation.Clear();
    r->variant(v).code = kCodeNone;
  }
}

void SetExtraCodeOfAll(int k, std::string_view code) {
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) r->extra_code = code;
}

// Step 1: "на " before an amount compared with "less" or "more" ("на $5
// больше").
void RenderComparedAmount(int i) {
  const Reading& first = Words().FirstReading(i);
  if (first.ReadVariant(1).code != kCodeNoun || first.class_mark.view() != "d") return;
  if (first.source.empty() || first.source[0] != '$') return;
  WordKey next = Source(i + 1);
  if (next != "less" && next != "more") return;
  for (Reading* r = Words().MutableWord(i).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    std::string text(kNa);
    text += r->variant(1).translation.view();
    SetReadingTranslation(i, 1, *r, text);
  }
}

// Whether word k writes a text of its own (a muted "be" writes nothing or
// "*").
bool WritesText(int k, int v) {
  const TranslationText text = VariantText(k, v, Words().FirstReading(k));
  return !text.empty() && text.view() != "*";
}

// The word a "ли" question puts first: the verb after `i` that writes a
// text, or when that verb is a muted "be" or "have", the predicate word
// after it that does (is open: открыт; is running: работает), else the
// adverb after it (it is possible: возможно ли). 0 when there is none.
int QuestionedWord(int i) {
  int b = i;
  int bv = 1;
  if (!NextVerbPosition(b, bv)) return 0;
  if (WritesText(b, bv)) return b;
  int adverb = 0;
  for (int k = b + 1; k < WordCount(); ++k) {
    const GrammarCode& code = Words().FirstReading(k).ReadVariant(1).code;
    const bool predicate = IsVerbCode(code) || code == kCodeParticiple || code == kCodeAdjective ||
                           code == kCodeShortAdjective || code == kCodeBuiltVerbForm ||
                           code == kCodeVerbDerived;
    if (predicate && WritesText(k, 1)) return k;
    if (code == kCodeAdverb && adverb == 0 && WritesText(k, 1)) adverb = k;
    if (!predicate && code != kCodeAdverb) break;
  }
  return adverb;
}

// The short form of a full adjective form `full` (small letters) for a
// subject of gender-number mark `mark` ("1" masculine, "2" plural, "3"
// feminine, "4" neuter; any other: the gender of the full form): видимый,
// видима, видимо, видимы; a stem in a consonant and н takes е in the
// masculine (доступен; о after л: полон), a participle's нн is one н
// (выделен, выделена).
// Empty when `full` has no hard ending of an adjective.
std::string ShortAdjectiveForm(std::string_view full, std::string_view mark) {
  if (full.size() < 4) return {};
  const std::string_view ending = full.substr(full.size() - 2);
  std::string_view gender;
  if (ending == "ый"_cp1251 || ending == "ой"_cp1251) {
    gender = "1";
  } else if (ending == "ая"_cp1251) {
    gender = "3";
  } else if (ending == "ое"_cp1251) {
    gender = "4";
  } else if (ending == "ые"_cp1251) {
    gender = "2";
  } else {
    return {};
  }
  if (mark == "1" || mark == "2" || mark == "3" || mark == "4") gender = mark;
  std::string stem(full.substr(0, full.size() - 2));
  const char n = "н"_cp1251[0];
  const std::string_view vowels = "аеёиоуыэюя"_cp1251;
  // A participle's нн (выделенный, сохранённый) is one н in the short form;
  // an adjective keeps its нн (истинный: истинна, истинен).
  const bool participle = stem.ends_with("енн"_cp1251) || stem.ends_with("анн"_cp1251) ||
                          stem.ends_with("янн"_cp1251);
  if (participle) stem.pop_back();
  if (gender == "1") {
    if (!participle && stem.size() >= 3 && stem.back() == n &&
        vowels.find(stem[stem.size() - 2]) == std::string_view::npos) {
      // полный: полон; доступный: доступен.
      const bool l = stem[stem.size() - 2] == "л"_cp1251[0];
      stem.insert(stem.size() - 1, l ? "о"_cp1251 : "е"_cp1251);
    }
    return stem;
  }
  if (gender == "3") return stem + std::string("а"_cp1251);
  if (gender == "4") return stem + std::string("о"_cp1251);
  return stem + std::string("ы"_cp1251);
}

// The gender-number mark of the first noun after word k, before the
// clause's next verb: the subject a questioned adjective agrees with.
std::string_view SubjectMarkAfter(int k) {
  for (int w = k + 1; w < WordCount(); ++w) {
    const Variant& v = Words().FirstReading(w).ReadVariant(1);
    if (IsVerbCode(v.code) || v.code == kCodeComma || v.code == kCodeSentenceEnd) return {};
    if (v.code == kCodeNoun) return v.mark.view();
  }
  return {};
}

// Step 3: "whether" becomes "ли" after the word its clause questions, and
// that word takes the place of "whether": "знает ли он", "Открыт ли файл",
// "Показывать ли скрытые файлы" (whether to show hidden files). "or not"
// right after it says nothing more in Russian and goes. `source` is
// Source(i). Returns true when it moved the words; false when it changed
// nothing.
bool RenderWhether(int i, std::string_view source) {
  if (i >= WordCount() - 1 || source != "whether") return false;
  if (Words().FirstReading(i).extra_code.view() == kMovedWhetherMark) return false;
  if (Source(i + 1) == "or" && i + 2 < WordCount() && Source(i + 2) == "not") {
    DeleteWord(i + 2, true);
    DeleteWord(i + 1, true);
  }
  const int b = QuestionedWord(i);
  if (b == 0) return false;
  // ли never opens the sentence: a capital "whether" gave moves to the
  // questioned word.
  WordSlot& slot = Words().MutableWord(i);
  const bool capital = CapitalsOf(slot.case_pattern) == 1;
  if (capital) slot.case_pattern = static_cast<CasePattern>(slot.case_pattern - 1);
  KeepOneTranslation(i);
  SetTranslation(i, 1, kLi);
  SetExtraCodeOfAll(i, kMovedWhetherMark);
  const Variant& questioned = Words().FirstReading(b).ReadVariant(1);
  const std::string text(VariantText(b, 1, Words().FirstReading(b)).view());
  if (questioned.code == kCodeAdjective) {
    // An adjective questioned takes its short form: Открыт ли файл.
    const std::string short_form = ShortAdjectiveForm(text, SubjectMarkAfter(i));
    if (!short_form.empty()) {
      KeepOneTranslation(b);
      SetTranslation(b, 1, short_form);
    }
  } else if (const size_t blank = text.find(' '); blank != std::string::npos) {
    // ли follows the first word of a verb written in two (может ли быть).
    KeepOneTranslation(b);
    SetTranslation(b, 1, text.substr(0, blank) + std::string(" ") + std::string(kLi) + text.substr(blank));
    SetTranslation(i, 1, "");
  }
  // The word comes to the place of "whether"; "ли" and the words between
  // (the subject) move up behind it.
  MoveWord(i, b);
  return true;
}

// Step 4: a negative word before its verb makes the verb negative.
// `source` is Source(i).
void RenderNegativeBeforeVerb(int i, std::string_view source) {
  // IsNegativeAt(i, IsNegativeWord), on the source already taken.
  if (!IsNegativeWord(source)) return;
  if (source == "no" && Words().FirstReading(i).ReadVariant(1).code == kCodeAdverb) return;
  if (Words().FirstReading(i).extra_code.view() == kHandledMark) return;
  int j = i;
  int w = 1;
  if (!NextVerbPosition(j, w)) return;
  // A "be" that writes nothing (the passive's "were" before its reflexive
  // verb) passes the negation to the verb after it.
  if (CodeAt(j, w) == kCodeBe) {
    const TranslationText written = VariantText(j, w, Words().FirstReading(j));
    int k = j;
    int kv = w;
    if ((written.empty() || written.view() == "*") && NextVerbPosition(k, kv) && k == j + 1) {
      j = k;
      w = kv;
    }
  }
  for (Reading* r = Words().MutableWord(j).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < w) continue;
    const GrammarCode& code = r->variant(w).code;
    // A reflexive verb and a written form of "be" take не as a plain verb
    // does (Никто не пришёл, Ничего не изменилось, Никто не был болен); the
    // muted present of "be" writes nothing to negate.
    const TranslationText text = VariantText(j, w, *r);
    bool negated_verb = code == kCodePlainVerb || code == kCodeModal || code == kCodeReflexiveVerb ||
                        (code == kCodeBe && !text.empty() && text.view() != "*");
    if (negated_verb) {
      std::string text(kNePrefix);
      text += VariantText(j, w, *r).view();
      SetReadingTranslation(j, w, *r, text);
    } else if (code == kCodeHave) {
      SetReadingTranslation(j, w, *r, kNe);
    }
  }
  Words().MutableWord(i).first->extra_code = kHandledMark;
  if (source == "never" || source == "nothing") {
    KeepOneTranslation(i);
    SetTranslation(i, 1, source == "never" ? kNikogda : kNichego);
  }
}

// Makes word f a negative word in front of its verb: its one translation
// carries the verb's "не".
void PrepareNegativeWord(int f) {
  WordKey source = Source(f);
  Words().MutableWord(f).first->extra_code = kHandledMark;
  KeepOneTranslation(f);
  const Reading& r = Words().FirstReading(f);
  if (source == "no") {
    SetTranslation(f, 1, kNe);
  } else if (source == "nothing") {
    SetTranslation(f, 1, kNichegoNe);
  } else {
    std::string text(VariantText(f, 1, r).view());
    text += kNeSuffix;
    SetTranslation(f, 1, text);
  }
}

// Step 5: a negative word after the verb that follows a noun moves in front
// of the verb ("Человек никого не видел").
void RenderNegativeAfterVerb(int i, int v) {
  if (CodeAt(i, v) != kCodeNoun) return;
  int j = i;
  int w = v;
  int16_t status = kCursorMoved;
  NextPosition(j, w, status);
  if (status == kCursorStuck) return;
  const GrammarCode& code = CodeAt(j, w);
  if (code != kCodePlainVerb && code != kCodeModal) return;
  int n = WordCount();
  if (j < n - 1) {
    const GrammarCode& after = Words().FirstReading(j + 1).ReadVariant(1).code;
    bool verb_between = after == kCodePlainVerb || after == kCodeBuiltVerbForm;
    if (IsNegativeAt(j + 1, IsNegativeAfterVerb) ||
        (verb_between && IsNegativeAt(j + 2, IsNegativeAfterVerb))) {
      int f = IsVerbCode(after) ? j + 2 : j + 1;
      PrepareNegativeWord(f);
      MoveWord(j, f);
      return;
    }
  }
  if (IsVerbCode(Words().FirstReading(j + 1).ReadVariant(1).code)) ++j;
  int e = 0;
  int ev = 0;
  int16_t found = 1;
  FindNounAfter(j, e, ev, found);
  if (found != 0 || CodeAt(e, ev) != kCodeNoun) return;
  if (!IsNegativeAt(e + 1, IsNegativeAfterNounGroup)) return;
  PrepareNegativeWord(e + 1);
  MoveWord(j, e + 1);
}

}  // namespace

void RenderNegation() {
  for (int i = 1; i <= WordCount() - 1; ++i) {
    const Reading& first = Words().FirstReading(i);
    int variants = first.variants_allocated();
    if (variants == 0) continue;
    RenderComparedAmount(i);
    if (i == WordCount() - 1 && Source(i) == "before") MoveReadingToFront(i, kRanshe);
    // The key is taken once for both steps, and only for a word that may
    // be "whether" or a negative word: "whether" changes nothing unless it
    // moves the words.
    if (FirstKeyMayBeginWith(i, "nw")) {
      WordKey source = Source(i);
      if (!RenderWhether(i, source)) RenderNegativeBeforeVerb(i, source);
    }
    // Earlier steps may have moved words; the variants are those of the
    // word now at i.
    variants = Words().FirstReading(i).variants_allocated();
    for (int v = 1; v <= variants && i <= WordCount() - 1; ++v) RenderNegativeAfterVerb(i, v);
  }
}

}  // namespace vesk
