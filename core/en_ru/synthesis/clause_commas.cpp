#include "core/en_ru/synthesis/clause_commas.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kKotor = "котор"_cp1251;
constexpr std::string_view kLi = "ли"_cp1251;
constexpr std::string_view kTak = "так"_cp1251;
constexpr std::string_view kPrezhde = "прежде"_cp1251;
constexpr std::string_view kChto = "что"_cp1251;
constexpr std::string_view kKak = "как"_cp1251;
constexpr std::string_view kChem = "чем"_cp1251;

// The first Russian word that slot k writes, in lower case: the first
// variant of its first reading with a text ("*" writes nothing). Empty when
// the slot writes nothing.
std::string FirstWrittenWord(int k, bool last);

// Whether a word written in lower case may begin with the cp1251 byte
// `first` when it is one that AddClauseCommas acts on (a clause opener, так,
// прежде, ли). Most words are passed over on their first letter without
// being copied.
bool MayOpenClause(uint8_t first) {
  static constexpr std::string_view kFirstLetters = "кчегопхзтлКЧЕГОПХЗТЛ"_cp1251;
  return kFirstLetters.find(static_cast<char>(first)) != std::string_view::npos;
}

// The first byte of the first word that slot k writes (as FirstWrittenWord
// finds it, before lowering), 0 when it writes none.
uint8_t FirstWrittenByte(int k) {
  const WordSlot& slot = Words().Word(k);
  if (slot.first == nullptr) return 0;
  const Reading& r = *slot.first;
  int variants = r.variants_allocated();
  for (int v = 1; v <= variants; ++v) {
    std::string_view t = r.ReadVariant(v).translation.view();
    if (!t.empty() && t != "*") return static_cast<uint8_t>(t[0]);
  }
  return 0;
}

std::string FirstWrittenWord(int k, bool last) {
  const WordSlot& slot = Words().Word(k);
  if (slot.first == nullptr) return {};
  const Reading& r = *slot.first;
  int variants = r.variants_allocated();
  std::string_view text;
  if (!last) {
    for (int v = 1; v <= variants; ++v) {
      std::string_view t = r.ReadVariant(v).translation.view();
      if (!t.empty() && t != "*") {
        text = t;
        break;
      }
    }
    size_t blank = text.find(' ');
    if (blank != std::string_view::npos) text = text.substr(0, blank);
  } else {
    for (int v = variants; v >= 1; --v) {
      std::string_view t = r.ReadVariant(v).translation.view();
      if (!t.empty() && t != "*") {
        text = t;
        break;
      }
    }
    size_t blank = text.rfind(' ');
    if (blank != std::string_view::npos) text = text.substr(blank + 1);
  }
  std::string word(text);
  for (char& ch : word) ch = static_cast<char>(RussianToLower(static_cast<uint8_t>(ch)));
  return word;
}

// The second word that slot k writes, when it writes two or more ("так
// что" of "so that", in one variant or in two), in lower case; else empty.
std::string SecondWrittenWord(int k) {
  const WordSlot& slot = Words().Word(k);
  if (slot.first == nullptr) return {};
  const Reading& r = *slot.first;
  std::string text;
  for (int v = 1; v <= r.variants_allocated(); ++v) {
    std::string_view t = r.ReadVariant(v).translation.view();
    if (t.empty() || t == "*") continue;
    if (!text.empty()) text += ' ';
    text += t;
  }
  size_t blank = text.find(' ');
  if (blank == std::string::npos) return {};
  std::string word = text.substr(blank + 1);
  blank = word.find(' ');
  if (blank != std::string::npos) word.resize(blank);
  for (char& ch : word) ch = static_cast<char>(RussianToLower(static_cast<uint8_t>(ch)));
  return word;
}

bool IsRussianLetter(uint8_t ch) { return ch >= 0xC0 || ch == 0xA8 || ch == 0xB8; }

bool IsPunctuationSlot(int k) {
  const WordSlot& slot = Words().Word(k);
  if (slot.first == nullptr) return false;
  std::string_view code = slot.first->ReadVariant(1).code.view();
  if (code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation) return true;
  std::string_view source = slot.first->source.view();
  return !source.empty() && !(IsRussianLetter(static_cast<uint8_t>(source[0])) ||
                              (source[0] >= 'a' && source[0] <= 'z') ||
                              (source[0] >= 'A' && source[0] <= 'Z') ||
                              (source[0] >= '0' && source[0] <= '9'));
}

// Words after which the opener belongs to the same conjunction, or to a
// coordinating one, and takes no comma of its own.
bool JoinsOpener(std::string_view before, std::string_view opener) {
  if (OneOf(before, {"и"_cp1251, "или"_cp1251, "а"_cp1251, "но"_cp1251, "не"_cp1251, "ни"_cp1251,
                          "либо"_cp1251, "да"_cp1251, "даже"_cp1251, "только"_cp1251, "именно"_cp1251})) {
    return true;
  }
  if (opener == "что"_cp1251 && OneOf(before, {"потому"_cp1251, "так"_cp1251, "то"_cp1251,
                                                     "оттого"_cp1251, "несмотря"_cp1251})) {
    // "то, что" keeps its comma before что; the others are one conjunction.
    return before != "то"_cp1251;
  }
  if (opener == "чем"_cp1251 && OneOf(before, {"прежде"_cp1251, "раньше"_cp1251})) return true;
  if (opener == "чтобы"_cp1251 && OneOf(before, {"для"_cp1251, "того"_cp1251})) return true;
  return false;
}

// The English verbs after which a clause may follow without "that" ("She
// thinks he left"), in any of their forms.
bool IsVerbOfSayingOrThinking(std::string_view s) {
  static constexpr std::string_view kForms[] = {
      "think", "thinks", "thought", "say", "says", "said", "know", "knows", "knew", "believe",
      "believes", "believed", "hope", "hopes", "hoped", "feel", "feels", "felt", "guess", "guessed",
      "suppose", "supposed", "mean", "means", "meant", "understand", "understood", "realize",
      "realized", "realise", "realised", "expect", "expected", "promise", "promised", "remember",
      "remembered", "forget", "forgot", "notice", "noticed", "agree", "agreed", "admit", "admitted",
      "decide", "decided", "hear", "heard", "am sure", "is sure", "was sure", "doubt",
      "announce", "announces", "announced", "claim", "claims", "claimed", "explain", "explains",
      "explained", "admits", "reply", "replies", "replied"};
  for (std::string_view f : kForms) {
    if (s == f) return true;
  }
  return false;
}

bool IsSubjectPronoun(std::string_view s) {
  return s == "i" || s == "you" || s == "he" || s == "she" || s == "we" || s == "they" || s == "it" ||
         s == "there" || s == "this";
}

}  // namespace

// "She thinks he left early": English leaves "that" out where Russian
// needs ", что". A verb of saying or thinking followed at once by a subject
// pronoun or a name and its verb gets the comma and "что" after it.
void AddOmittedThat() {
  for (int i = 1; i + 3 <= WordCount(); ++i) {
    const Reading& verb = Words().FirstReading(i);
    if (!IsVerbCode(verb.ReadVariant(1).code.view())) continue;
    const WordKey verb_key = FirstReadingKey(i);
    const WordKey subject_key = FirstReadingKey(i + 1);
    if (!IsVerbOfSayingOrThinking(verb_key.view())) continue;
    // A name is a subject as a pronoun is ("I know Tom was here").
    const Reading& subject = Words().FirstReading(i + 1);
    const bool name = subject.name_mark.view() == "n" && subject.ReadVariant(1).code == kCodeNoun;
    if (!name && !IsSubjectPronoun(subject_key.view())) continue;
    const Variant& after = Words().FirstReading(i + 2).ReadVariant(1);
    bool verb_follows = IsVerbCode(after.code.view());
    if (!verb_follows && after.code == kCodeAdverb && i + 3 < WordCount()) {
      verb_follows = IsVerbCode(Words().FirstReading(i + 3).ReadVariant(1).code.view());
    }
    if (!verb_follows) continue;
    bool refused = false;
    InsertComma(i + 1, refused);
    if (refused) return;
    InsertComma(i + 2, refused);
    if (refused) return;
    Reading& that = *Words().MutableWord(i + 2).first;
    that.source = "that";
    that.variant(1).translation = "что"_cp1251;
    that.variant(1).code = GrammarCode(kCodeSubordinator1);
    i += 3;
  }
}

namespace {

// Whether the opener at slot i starts a clause here. "that" read as the
// pronoun ("do that": что) and an opener with nothing after it ("He
// understands that.") start none; "чем" before a number compares an amount
// ("меньше чем два месяца").
bool OpensClauseHere(int i, std::string_view word) {
  const Reading& r = Words().FirstReading(i);
  if (r.source.view() == "that" && r.ReadVariant(1).code == kCodeNoun) return false;
  int next = i + 1;
  if (next >= WordCount() || IsPunctuationSlot(next)) return false;
  if (word == "чем"_cp1251) {
    const Reading& n = Words().FirstReading(next);
    std::string_view source = n.source.view();
    if (n.ReadVariant(1).code == kCodeNumeral || (!source.empty() && source[0] >= '0' && source[0] <= '9') ||
        OneOf(source, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                            "twenty", "hundred", "thousand", "million", "half", "a"})) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool OpensRussianClause(std::string_view w) {
  // Asked of nearly every word of every sentence: the list's lengths are
  // settled once, not measured again at each call.
  static constexpr std::string_view kOpeners[] = {
      "что"_cp1251,  "чтобы"_cp1251, "когда"_cp1251,  "если"_cp1251,   "где"_cp1251,  "куда"_cp1251,
      "откуда"_cp1251, "почему"_cp1251, "потому"_cp1251, "чем"_cp1251, "пока"_cp1251, "хотя"_cp1251,
      "чей"_cp1251,  "чья"_cp1251,   "чьё"_cp1251,    "чьи"_cp1251,    "зачем"_cp1251};
  if (w.size() < 3) return false;
  if (w.starts_with(kKotor)) return true;
  for (std::string_view x : kOpeners) {
    if (w == x) return true;
  }
  return false;
}

namespace {

std::string_view SlotCode(int k) {
  const WordSlot& slot = Words().Word(k);
  return slot.first == nullptr ? std::string_view() : slot.first->ReadVariant(1).code.view();
}

// The code of the last variant slot k writes: the head of a noun group
// that one slot translates ("кабель питания") is its last word.
std::string_view LastWrittenCode(int k) {
  const WordSlot& slot = Words().Word(k);
  if (slot.first == nullptr) return {};
  const Reading& r = *slot.first;
  for (int v = r.variants_allocated(); v >= 1; --v) {
    std::string_view t = r.ReadVariant(v).translation.view();
    if (!t.empty() && t != "*") return r.ReadVariant(v).code.view();
  }
  return {};
}

// Whether slot k ends the phrase of a participle: the clause's own verb,
// punctuation, or a word that joins or opens another clause.
bool EndsParticiplePhrase(int k) {
  std::string_view code = SlotCode(k);
  if (MayOpenClause(FirstWrittenByte(k)) && OpensRussianClause(FirstWrittenWord(k, false))) return true;
  if (IsVerbCode(code) && Words().FirstReading(k - 1).source.view() != "to") return true;
  return code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation ||
         code == kCodeConjunction || code == kCodeSubordinator1 || code == kCodeSubordinator2 ||
         code == kCodeSubordinator3 || IsPunctuationSlot(k);
}

// Sets off the phrase that opens at `start` and whose head word is `head`
// with a comma before it. Before the clause's verb the phrase closes with a
// comma of its own; at the sentence's end, before punctuation or before a
// word that takes its own comma it needs none. Returns the slot after the
// phrase, or 0 when the sentence is too long for another comma.
int SetOffPhrase(int start, int head) {
  int end = head + 1;
  while (end < WordCount() && !EndsParticiplePhrase(end)) ++end;
  bool refused = false;
  InsertComma(start, refused);
  if (refused) return 0;
  ++end;
  if (end < WordCount() && IsVerbCode(SlotCode(end))) {
    InsertComma(end, refused);
    if (refused) return 0;
    ++end;
  }
  return end;
}

}  // namespace

// An adjective that governs the words after it through a preposition of
// its own reading ("related to": связанный с): it opens a phrase as a
// participle does.
bool GoverningAdjective(int k) {
  const Reading& r = Words().FirstReading(k);
  return SlotCode(k) == kCodeAdjective && r.variants_used >= 2 &&
         r.ReadVariant(r.variants_used).code == kCodePreposition;
}

void AddParticiplePhraseCommas() {
  for (int k = 2; k + 1 < WordCount(); ++k) {
    if (GoverningAdjective(k) && LastWrittenCode(k - 1) == kCodeNoun) {
      k = SetOffPhrase(k, k);
      if (k == 0) return;
      continue;
    }
    if (SlotCode(k) != kCodeParticiple || LastWrittenCode(k - 1) != kCodeNoun) continue;
    // Words of its own after it: a preposition, an adverb or the agent
    // ("созданный программой", "созданные вчера"). A noun right after it
    // is the participle's own noun, no phrase of its own.
    std::string_view next = SlotCode(k + 1);
    // The present participle of an English -ing form governs the noun
    // after it ("рабочие, ремонтирующие дорогу, ...").
    const bool own_object = Words().FirstReading(k).source.view().ends_with("ing") &&
                            (next == kCodeNoun || next == kCodeArticle || next == kCodeAdjective ||
                             next == kCodeNumeral);
    if (!(next == kCodePreposition || next == kCodeAdverb || own_object)) continue;
    k = SetOffPhrase(k, k);
    if (k == 0) return;
  }
}

void AddVerbalAdverbCommas() {
  for (int k = 2; k + 1 < WordCount(); ++k) {
    // Only the verbal adverb of an English -ing form: the rules write other
    // fixed forms with the same code ("у нас есть").
    if (SlotCode(k) != kCodeVerbDerived || !Words().FirstReading(k).source.view().ends_with("ing")) continue;
    // The words that stand in for the English preposition ("не" of
    // "without", nothing of "by") open the phrase with it.
    int start = k;
    while (start > 1 && SlotCode(start - 1) == kCodeNone) --start;
    int before = start - 1;
    while (before >= 1 && FirstWrittenWord(before, true).empty() && !IsPunctuationSlot(before)) --before;
    if (before < 1 || IsPunctuationSlot(before) || SlotCode(before) == kCodeConjunction) continue;
    k = SetOffPhrase(start, k);
    if (k == 0) return;
  }
}

void AddClauseCommas() {
  AddParticiplePhraseCommas();
  AddVerbalAdverbCommas();
  // The last word is the sentence's punctuation or a word no clause opens
  // after; the first has nothing before it.
  for (int i = 2; i < WordCount(); ++i) {
    if (IsPunctuationSlot(i) || !MayOpenClause(FirstWrittenByte(i))) continue;
    std::string word = FirstWrittenWord(i, false);
    int at = i;
    if ((word == kTak || word == kPrezhde) && i + 1 < WordCount()) {
      // "так что", "так как", "прежде чем": the comma goes before the
      // conjunction's first word.
      std::string after = SecondWrittenWord(i);
      if (after.empty()) after = FirstWrittenWord(i + 1, false);
      if (after != kChto && after != kKak && after != kChem) continue;
      word = after;
    } else if (word == kLi) {
      // "знаю, знает ли он": the verb before "ли" opens the clause.
      at = i - 1;
    } else if (!OpensRussianClause(word)) {
      continue;
    }
    if (!OpensClauseHere(i, word)) continue;
    // A preposition written before the opener goes with it: "дом, в котором".
    int before = at - 1;
    while (before >= 1 && FirstWrittenWord(before, true).empty() && !IsPunctuationSlot(before)) --before;
    if (before >= 1 && at - 1 == before && word != kLi && Words().Word(before).first != nullptr &&
        Words().FirstReading(before).ReadVariant(1).code == kCodePreposition) {
      // After a preposition "that" is the pronoun ("about that"), no clause.
      if (Words().FirstReading(i).source.view() == "that") continue;
      at = before;
      --before;
      while (before >= 1 && FirstWrittenWord(before, true).empty() && !IsPunctuationSlot(before)) --before;
    }
    if (before < 1 || IsPunctuationSlot(before)) continue;
    if (word != kLi && JoinsOpener(FirstWrittenWord(before, true), word)) continue;
    bool refused = false;
    InsertComma(at, refused);
    if (refused) return;
    ++i;
  }
}

}  // namespace vesk
