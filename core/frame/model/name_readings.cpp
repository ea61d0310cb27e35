#include "core/frame/model/name_readings.h"

#include <initializer_list>

#include "core/frame/io/char_conversion.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/transliteration.h"
#include "core/frame/model/word_table.h"
#include "core/frame/plug_ins.h"

namespace vesk {

namespace {

bool IsName(const Reading& r) { return r.name_mark.view() == "n"; }

bool IsPunctuationWord(int word) {
  const GrammarCode& code = Words().FirstReading(word).ReadVariant(1).code;
  return code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation;
}

// A word that can be a verb: one of its readings is, or (when
// `unknown_may_be`) no dictionary knows it.
bool MayBeVerb(int word, bool unknown_may_be) {
  if (IsPunctuationWord(word)) return false;
  if (Words().Word(word).first == nullptr) return false;
  if (Words().Word(word).first->span <= 0) return unknown_may_be;
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (IsVerbCode(r->ReadVariant(1).code)) return true;
  }
  return false;
}

// A word whose every reading is a verb (is, reads, has): no noun of the
// same spelling.
bool OnlyVerb(int word) {
  if (IsPunctuationWord(word) || Words().Word(word).first == nullptr) return false;
  if (Words().Word(word).first->span <= 0) return false;
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (!IsVerbCode(r->ReadVariant(1).code)) return false;
  }
  return true;
}

// A name the dictionary keeps in Latin letters (a brand: Apple, Windows,
// Python). Such a name of a common word is read as the name in a
// sentence's first place only before a word that can only be a verb: the
// common word there is as likely ("Shell scripts", "Rust forms").
bool HasLatinName(int word) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (!IsName(*r)) continue;
    std::string_view t = r->ReadVariant(1).translation.view();
    if (!t.empty() && ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z'))) return true;
  }
  return false;
}

// Whether a word of the sentence is written in small letters: a sentence
// in capitals only is a heading, whose words say nothing of names.
bool HasSmallWord() {
  for (int word = 1; word <= WordCount(); ++word) {
    if (!IsPunctuationWord(word) && CapitalsOf(Words().Word(word).case_pattern) == 0) return true;
  }
  return false;
}

// A name of more than six letters that the input writes in capitals (UK:
// Великобритания) is no Russian acronym (США, ЮНЕСКО): the word takes the
// pattern of a capitalised word, so that it and the endings put on it later
// keep a capital only at the start.
void CapitaliseOnlyTheStart(int word) {
  WordSlot& slot = Words().MutableWord(word);
  if (CapitalsOf(slot.case_pattern) != 2 || slot.first->ReadVariant(1).translation.size() <= 6) return;
  slot.case_pattern = static_cast<CasePattern>(slot.case_pattern - 1);
  for (Reading* r = slot.first; r != nullptr; r = r->next) {
    for (size_t i = 1; i < r->source.size(); ++i) r->source.Set(i, LowerLatin(r->source[i]));
    for (int v = 1; v <= r->variants_allocated(); ++v) {
      TranslationText& t = r->variant(v).translation;
      for (size_t i = 1; i < t.size(); ++i) t.Set(i, RussianToLower(t[i]));
    }
  }
}

}  // namespace

void ChooseNameReadings() {
  const int n = WordCount();
  int first = 1;
  while (first <= n && IsPunctuationWord(first)) ++first;
  for (int word = 1; word <= n; ++word) {
    const WordSlot& slot = Words().Word(word);
    if (slot.first == nullptr) continue;
    bool names = false;
    bool others = false;
    for (const Reading* r = slot.first; r != nullptr; r = r->next) (IsName(*r) ? names : others) = true;
    if (names && !others && HasSmallWord()) CapitaliseOnlyTheStart(word);
    if (!names || !others) continue;
    bool keep_names = false;
    const int capitals = CapitalsOf(slot.case_pattern);
    if (capitals == 1) {
      // First, a name before a verb or before another capitalised word
      // (Mike Ryan).
      // A brand of a common word only before a word that can only be a
      // verb. An adverb may stand between the name and its verb ("Том
      // сегодня читал"), and a name joined by "and" is a name too ("Tom
      // and John").
      const bool latin = HasLatinName(word);
      auto verb_at = [latin, n](int at) {
        return at <= n && (latin ? OnlyVerb(at) : MayBeVerb(at, true));
      };
      auto capitalised_at = [n](int at) {
        return at <= n && !IsPunctuationWord(at) && CapitalsOf(Words().Word(at).case_pattern) == 1;
      };
      const GrammarCode next_code =
          word < n ? Words().FirstReading(word + 1).ReadVariant(1).code : GrammarCode();
      const bool next_known = word < n && Words().Word(word + 1).first != nullptr &&
                              Words().Word(word + 1).first->span > 0;
      // So may a negation ("не" of a past is "did not" by now), and
      // several of them ("Том сегодня не работает").
      auto adverb_at = [n](int at) {
        if (at > n || Words().Word(at).first == nullptr || Words().Word(at).first->span <= 0) return false;
        const Reading& r = Words().FirstReading(at);
        const GrammarCode& code = r.ReadVariant(1).code;
        return code == kCodeAdverb || (code == kCodeNone && r.source.view().ends_with("not"));
      };
      // Where the copula is left out, an adjective after the noun is the
      // predicate of a verbless sentence, in its short form ("Том болен",
      // "Том всегда прав"), which the analysis may give the full
      // adjective's code.
      const Language& source = *SentenceDirection().source;
      auto predicate_at = [n, &source](int at) {
        if (!source.leaves_out_copula || at > n || Words().Word(at).first == nullptr) return false;
        for (const Reading* r = Words().Word(at).first; r != nullptr; r = r->next) {
          const GrammarCode& code = r->ReadVariant(1).code;
          if (r->span > 0 && (code == kCodeShortAdjective || code == kCodeAdjective)) return true;
        }
        return false;
      };
      int after_adverbs = word + 1;
      while (after_adverbs < word + 4 && adverb_at(after_adverbs)) ++after_adverbs;
      // A question's first word is its own word, not a name written in
      // capitals elsewhere ("Who knows?", not the WHO).
      const bool question_word = word == first && source.opens_questions_with_own_word &&
                                 Words().FirstReading(n).source.view() == "?";
      keep_names = !question_word &&
                   (word != first || verb_at(word + 1) || capitalised_at(word + 1) ||
                    (after_adverbs > word + 1 && verb_at(after_adverbs)) || predicate_at(after_adverbs) ||
                    (next_known && next_code == kCodeConjunction && capitalised_at(word + 2)));
    } else if (capitals == 2) {
      // In capitals among small words an acronym is a name (UN, EU).
      keep_names = HasSmallWord();
    }
    Reading* r = Words().MutableWord(word).first;
    while (r != nullptr) {
      if (IsName(*r) != keep_names) {
        DeleteReading(word, r);
      } else {
        r = r->next;
      }
    }
    if (keep_names && capitals == 2) CapitaliseOnlyTheStart(word);
  }
}

}  // namespace vesk

namespace vesk {

namespace {

bool IsLatinSmall(char ch) { return ch >= 'a' && ch <= 'z'; }
bool IsLatinCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

// A capital, then small letters (two letters at least); "Mc" may lead a
// second capital (McKenzie). Quotes of the word's pattern are allowed
// around it.
bool WrittenAsName(std::string_view text) {
  while (!text.empty() && (text.front() == '\'' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\'' || text.back() == '"')) text.remove_suffix(1);
  if (text.size() < 2 || !IsLatinCapital(text[0])) return false;
  size_t i = 1;
  if (text.substr(0, 2) == "Mc" && text.size() > 3 && IsLatinCapital(text[2])) i = 3;
  for (; i < text.size(); ++i) {
    if (!IsLatinSmall(text[i])) return false;
  }
  return true;
}

std::string LowerAscii(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\'' || ch == '"') continue;
    out.push_back(IsLatinCapital(ch) ? static_cast<char>(ch + 32) : ch);
  }
  return out;
}

// The sentence's first word that is no punctuation.
int FirstWord() {
  int first = 1;
  while (first <= WordCount() && IsPunctuationWord(first)) ++first;
  return first;
}

// A word no dictionary knows is taken for a name in the sentence's first
// place only before a word that a dictionary knows as a verb.
bool TakenAsName(int word, int first) {
  return word != first || (word < WordCount() && MayBeVerb(word + 1, false));
}

}  // namespace

NameDeclension DeclineName(std::string_view russian) {
  NameDeclension d;
  d.stem = std::string(russian);
  d.paradigm = "вн"_cp1251;
  if (russian.empty()) return d;
  const std::string_view vowels = "аеиоуыэюяё"_cp1251;
  const char last = russian.back();
  const char previous = russian.size() >= 2 ? russian[russian.size() - 2] : '\0';
  auto stem_less = [&d](size_t n) { d.stem.resize(d.stem.size() - n); };
  if (last == u'а'_cp1251) {
    d.gender = '3';
    stem_less(1);
    if (std::string_view("гкх"_cp1251).find(previous) != std::string_view::npos) {
      d.paradigm = "б2"_cp1251;
    } else if (std::string_view("жшчщ"_cp1251).find(previous) != std::string_view::npos) {
      d.paradigm = "б7"_cp1251;
    } else if (previous == u'ц'_cp1251) {
      d.paradigm = "б0"_cp1251;
    } else {
      d.paradigm = "б1"_cp1251;
    }
  } else if (last == u'я'_cp1251) {
    d.gender = '3';
    if (previous == u'и'_cp1251) {
      stem_less(2);
      d.paradigm = "б6"_cp1251;
    } else {
      stem_less(1);
      d.paradigm = "б3"_cp1251;
    }
  } else if (last == u'й'_cp1251) {
    stem_less(1);
    d.paradigm = "а6"_cp1251;
  } else if (last == u'ь'_cp1251) {
    stem_less(1);
    d.paradigm = "а4"_cp1251;
  } else if (vowels.find(last) == std::string_view::npos &&
             static_cast<uint8_t>(last) >= 0xE0) {
    d.paradigm = "а2"_cp1251;
  }
  return d;
}

void TranscribeUnknownNames() {
  const int n = WordCount();
  const int first = FirstWord();
  for (int word = 1; word <= n; ++word) {
    WordSlot& slot = Words().MutableWord(word);
    if (slot.first == nullptr || slot.first->span > 0) continue;
    if (CapitalsOf(slot.case_pattern) != 1 || !WrittenAsName(slot.first->source.view())) continue;
    // In the first place a word of two letters is rather a function word a
    // small dictionary lacks (He, We) than a name.
    if (!TakenAsName(word, first) || (word == first && slot.first->source.size() < 3)) continue;
    TranscribeAsName(word);
  }
}

void CarryCapitalisedTerms() {
  if (!HasSmallWord()) return;  // a heading in capitals is translated
  const int n = WordCount();
  for (int word = 1; word <= n; ++word) {
    WordSlot& slot = Words().MutableWord(word);
    if (slot.first == nullptr || CapitalsOf(slot.case_pattern) != 2) continue;
    const std::string_view text = slot.first->source.view();
    int letters = 0;
    for (char ch : text) letters += IsLatinCapital(ch) || IsLatinSmall(ch) ? 1 : 0;
    if (letters < 2) continue;
    // A word that opens its line is a heading or a label ("NAME ls",
    // "WARNING: ...") and is read.
    int before = word - 1;
    while (before >= 1 && IsPunctuationWord(before)) --before;
    if (before < 1) continue;
    // Only a word of the open classes: a name, a command, a keyword or a
    // placeholder. Closed-class words in capitals are emphasis (do NOT,
    // ONLY, ALL) and are read.
    bool open_class = true;
    bool noun_or_verb = false;
    for (const Reading* r = slot.first; r != nullptr && open_class; r = r->next) {
      if (IsName(*r) || r->span != 1 || r->class_mark.view() == "p") {
        open_class = false;
        break;
      }
      // The reading's class is that of its first variant (a verb's later
      // variants hold its other words).
      const GrammarCode& code = r->ReadVariant(1).code;
      noun_or_verb = noun_or_verb || code == kCodeNoun || code == kCodePlainVerb;
      open_class = code == kCodeNoun || code == kCodePlainVerb || code == kCodeReflexiveVerb ||
                   code == kCodeAdjective || code == kCodeParticiple ||
                   code == kCodeShortAdjective || code == kCodeBuiltVerbForm ||
                   code == kCodeVerbDerived;
    }
    // An adjective alone in capitals is emphasis too (IMPORTANT).
    if (!open_class || !noun_or_verb) continue;
    KeepFirstReading(word);
    Reading& r = *slot.first;
    if (r.variants_allocated() < 1) r.AllocateVariants(1);
    Variant& v = r.variant(1);
    v = Variant{};
    std::string written(text);
    for (char& ch : written) ch = IsLatinSmall(ch) ? static_cast<char>(ch - 'a' + 'A') : ch;
    KeepWrittenCase(written, Words().WrittenOf(slot.source_word));
    // The quotation marks it was written in stand around it.
    v.translation = TranslationText(TranslationForm(slot.case_pattern, written));
    v.code = GrammarCode(kCodeNoun);
    v.mark = Mark("1");
    v.ending_class = ShortString<2>("вн"_cp1251);
    r.variants_used = 1;
    r.span = 1;
    r.name_mark = "n";
    r.class_mark = "";
    slot.reading_count = 1;
  }
}

bool TranscribeAsName(int word) {
  WordSlot& slot = Words().MutableWord(word);
  if (slot.first == nullptr || CapitalsOf(slot.case_pattern) != 1) return false;
  NameDeclension d = DeclineName(TranscribeEnglishName(LowerAscii(slot.first->source.view())));
  if (d.stem.empty()) return false;
  // A word longer than the fields hold (its source cut, its declined form
  // beyond the translation) stays as written, whole.
  constexpr size_t kLongestEnding = 4;
  if (slot.first->source.full() || d.stem.size() + kLongestEnding > TranslationText::kCapacity) return false;
  KeepFirstReading(word);
  Reading& r = *slot.first;
  if (r.variants_allocated() < 1) r.AllocateVariants(1);
  Variant& v = r.variant(1);
  v = Variant{};
  v.translation = TranslationText(TranslationForm(slot.case_pattern, d.stem));
  v.code = GrammarCode(kCodeNoun);
  v.mark = Mark(std::string_view(&d.gender, 1));
  v.ending_class = ShortString<2>(d.paradigm);
  r.variants_used = 1;
  r.span = 1;
  r.name_mark = "n";
  r.class_mark = "o";
  slot.reading_count = 1;
  return true;
}

}  // namespace vesk

namespace vesk {

namespace {

// A Russian capital, then small Russian letters (two letters at least).
bool WrittenAsRussianName(std::string_view text) {
  if (text.size() < 2 || !IsRussianUpper(static_cast<uint8_t>(text[0]))) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!IsRussianLower(static_cast<uint8_t>(text[i]))) return false;
  }
  return true;
}

// What the words before a name say of its case.
enum class NameContext {
  kNone,         // nothing: the subject, or a word of its own
  kGenitive,     // after из, от, до, у, без, для ...
  kDative,       // after к, по
  kAccusative,   // after в, на (either this or the prepositional), про, через
  kPrepositional,  // after о, об, при
  kInstrumental,   // after с, за, под, над, перед, между
  kObject,       // after a verb: the accusative of its object, or a dative
};

std::string RussianLower(std::string_view text) {
  std::string lower;
  for (char ch : text) lower.push_back(static_cast<char>(RussianToLower(static_cast<uint8_t>(ch))));
  return lower;
}

bool IsCapitalised(int word) {
  return word >= 1 && !IsPunctuationWord(word) && CapitalsOf(Words().Word(word).case_pattern) == 1;
}

// The case the words before `word` give it: the preposition or verb before
// it, looking past the capitalised words of the same name and names joined
// to it by и or или (видел Джона Горристера, видел Горристера и Окхавена).
NameContext ContextOf(int word) {
  int before = word - 1;
  for (;;) {
    if (IsCapitalised(before) && before > FirstWord()) {
      --before;
      continue;
    }
    if (before > 1 && IsCapitalised(before - 1) && before - 1 > FirstWord() &&
        Words().Word(before).first != nullptr &&
        OneOf(RussianLower(Words().FirstReading(before).ReadVariant(1).translation.view()),
              {"и"_cp1251, "или"_cp1251})) {
      --before;
      continue;
    }
    break;
  }
  if (before < 1 || IsPunctuationWord(before) || Words().Word(before).first == nullptr) return NameContext::kNone;
  const Reading& r = Words().FirstReading(before);
  const std::string key = RussianLower(r.ReadVariant(1).translation.view());
  if (OneOf(key, {"из"_cp1251, "от"_cp1251, "до"_cp1251, "у"_cp1251, "без"_cp1251, "для"_cp1251,
                  "около"_cp1251, "после"_cp1251, "против"_cp1251, "кроме"_cp1251, "вокруг"_cp1251,
                  "среди"_cp1251, "возле"_cp1251, "из-за"_cp1251})) {
    return NameContext::kGenitive;
  }
  if (OneOf(key, {"к"_cp1251, "ко"_cp1251, "по"_cp1251})) return NameContext::kDative;
  if (OneOf(key, {"в"_cp1251, "во"_cp1251, "на"_cp1251, "про"_cp1251, "через"_cp1251})) {
    return NameContext::kAccusative;
  }
  if (OneOf(key, {"о"_cp1251, "об"_cp1251, "обо"_cp1251, "при"_cp1251})) return NameContext::kPrepositional;
  if (OneOf(key, {"с"_cp1251, "со"_cp1251, "за"_cp1251, "под"_cp1251, "над"_cp1251, "перед"_cp1251,
                  "между"_cp1251})) {
    return NameContext::kInstrumental;
  }
  if (Words().Word(before).first->span > 0 && IsVerbCode(r.ReadVariant(1).code)) return NameContext::kObject;
  // The doer after a passive participle (построен Горристером).
  if (Words().Word(before).first->span > 0 &&
      (r.ReadVariant(1).code == kCodeShortAdjective || r.ReadVariant(1).code == kCodeParticiple)) {
    return NameContext::kInstrumental;
  }
  return NameContext::kNone;
}

// The nominative of a name the analysis did not know (small letters), by
// the paradigms a name can have: a man's name in a consonant (Бостона,
// Бостону, Бостоном, Бостоне) and a name in -а or -я (Барселоны,
// Барселону, Барселоной; Калифорнии, Марию). An ending that several cases
// share is read by the context: -а after a verb or a preposition of the
// genitive is a man's genitive or accusative, else the nominative of a
// woman's name; -у after в or на the accusative of a name in -а, else a
// man's dative.
std::string NameNominative(std::string name, NameContext context) {
  auto ends = [&name](std::string_view tail) { return name.size() > tail.size() + 2 && name.ends_with(tail); };
  auto replace = [&name](size_t cut, std::string_view with) {
    name.resize(name.size() - cut);
    name += with;
  };
  const bool oblique = context != NameContext::kNone;
  const bool after_preposition = oblique && context != NameContext::kObject;
  const char before_last = name.size() >= 2 ? name[name.size() - 2] : '\0';
  const bool velar_or_hushing =
      std::string_view("гкхжшчщ"_cp1251).find(before_last) != std::string_view::npos;
  if (ends("ом"_cp1251) || ends("ем"_cp1251)) {
    replace(2, "");
  } else if (ends("ией"_cp1251) && context == NameContext::kInstrumental) {
    replace(2, "я"_cp1251);
  } else if (ends("ой"_cp1251) && oblique) {
    replace(2, "а"_cp1251);
  } else if (ends("ии"_cp1251) && after_preposition) {
    replace(1, "я"_cp1251);
  } else if (ends("ию"_cp1251) && (context == NameContext::kAccusative || context == NameContext::kObject)) {
    replace(1, "я"_cp1251);
  } else if (ends("е"_cp1251)) {
    replace(1, "");
  } else if (ends("у"_cp1251)) {
    replace(1, context == NameContext::kAccusative ? "а"_cp1251 : "");
  } else if (ends("ы"_cp1251) && (context == NameContext::kGenitive || context == NameContext::kObject)) {
    replace(1, "а"_cp1251);
  } else if (ends("и"_cp1251) && context == NameContext::kGenitive && velar_or_hushing) {
    replace(1, "а"_cp1251);
  } else if (ends("а"_cp1251) && (context == NameContext::kGenitive || context == NameContext::kObject)) {
    replace(1, "");
  }
  return name;
}

}  // namespace

void RomaniseUnknownNames() {
  const int n = WordCount();
  const int first = FirstWord();
  for (int word = 1; word <= n; ++word) {
    WordSlot& slot = Words().MutableWord(word);
    if (slot.first == nullptr || slot.first->span > 0 || CapitalsOf(slot.case_pattern) != 1) continue;
    // The quotes of a word written in quotes stay around its English.
    std::string_view written = slot.first->ReadVariant(1).translation.view();
    size_t open = 0;
    while (open < written.size() && (written[open] == '\'' || written[open] == '"')) ++open;
    size_t close = written.size();
    while (close > open && (written[close - 1] == '\'' || written[close - 1] == '"')) --close;
    std::string_view name = written.substr(open, close - open);
    if (!WrittenAsRussianName(name) || !TakenAsName(word, first)) continue;
    std::string english = RomaniseRussianName(NameNominative(RussianLower(name), ContextOf(word)));
    if (english.empty()) continue;
    english[0] = static_cast<char>(UpperLatin(static_cast<uint8_t>(english[0])));
    english = std::string(written.substr(0, open)) + english + std::string(written.substr(close));
    KeepFirstReading(word);
    Reading& r = *slot.first;
    r.source = SourceText(english);
    r.span = 1;
    r.name_mark = "n";
    if (r.variants_allocated() >= 1) r.variant(1).code = GrammarCode(kCodeNoun);
    slot.reading_count = 1;
  }
}

}  // namespace vesk
