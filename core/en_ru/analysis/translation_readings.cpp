#include "core/en_ru/analysis/translation_readings.h"

#include <string>
#include <string_view>

#include "core/en_ru/analysis/english_word_forms.h"
#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Attribute positions of a translation word.
constexpr int kPartOfSpeech = 0;
constexpr int kFormMark = 1;
constexpr int kFurtherMark = 2;
constexpr int kVerbType = 4;
constexpr int kSavedMark = 5;

// cp1251 texts and codes the marking writes.
constexpr std::string_view kBe = "б"_cp1251;
constexpr std::string_view kBeClass = "дб"_cp1251;
constexpr std::string_view kCouldClass = "е5"_cp1251;
constexpr std::string_view kModalPastClass = "е7"_cp1251;
constexpr std::string_view kMo = "мо"_cp1251;
constexpr std::string_view kSmo = "смо"_cp1251;
constexpr std::string_view kSk = "ск"_cp1251;
constexpr uint8_t kShcha = static_cast<uint8_t>(u'щ'_cp1251);
constexpr std::string_view kAdverbI = "и"_cp1251;
constexpr std::string_view kAdverbE = "е"_cp1251;
constexpr std::string_view kAdverbO = "о"_cp1251;
constexpr std::string_view kMore = "более "_cp1251;
constexpr std::string_view kMost = "наиболее "_cp1251;
constexpr std::string_view kVerbFormGroup = "40";

std::string_view Tail(std::string_view text, size_t n) {
  return text.size() >= n ? text.substr(text.size() - n) : text;
}

ArticleWord& TranslationWord(int k) {
  CheckRange(k >= 1 && k <= static_cast<int>(kMaxBlockWords));
  return english_analysis.translation.block.words[k - 1];
}

int TranslationWordCount() {
  int count = english_analysis.translation.block.word_count;
  return count > static_cast<int>(kMaxBlockWords) ? static_cast<int>(kMaxBlockWords) : count;
}

const IrregularVerb* IrregularRecord() {
  return english_analysis.irregular != 0 ? IrregularVerbAt(english_analysis.irregular) : nullptr;
}

bool FoundThroughOtherCandidate(int position) {
  const FormCandidates& c = english_word_forms.words[static_cast<size_t>(position - 1)];
  return c.current != c.self;
}

// The source text of the last word of the sentence so far, without the
// capitals it was written with.
bool LastWordIs(int back, std::string_view text) {
  int word = WordCount() - back;
  if (word < 1) return false;
  return ReadingKey(word, Words().FirstReading(word)).view() == text;
}

// True when the sentence so far ends in a form of "be" (or "being"),
// perhaps followed by one adverb: a participle entered now is a passive.
bool FollowsFormOfBe() {
  int word = WordCount();
  if (word >= 1 && Words().FirstReading(word).ReadVariant(1).code == kCodeAdverb) --word;
  if (word < 1) return false;
  const Reading& r = Words().FirstReading(word);
  return r.ReadVariant(1).code == kCodeBe || ReadingKey(word, r).view() == "being";
}

// True when the last word of the sentence so far may be a noun (a plural
// that may also be a verb counts: "the checks given in the file") and is
// no personal or relative pronoun: a participle entered now may be its
// shortened relative clause ("the program written by the team").
bool FollowsNoun() {
  int word = WordCount();
  if (word < 1) return false;
  bool noun = false;
  for (const Reading* r = Words().Word(word).first; r != nullptr && !noun; r = r->next) {
    noun = r->ReadVariant(1).code == kCodeNoun;
  }
  if (!noun) return false;
  const auto key = ReadingKey(word, Words().FirstReading(word));
  for (std::string_view pronoun : {"i", "you", "he", "she", "it", "we", "they", "who", "which", "that", "what"}) {
    if (key.view() == pronoun) return false;
  }
  return true;
}

// A fact about the sentence so far, noted in english_analysis.facts as the
// readings ask it.
bool Ask(SentenceFact fact) {
  SentenceFacts& facts = english_analysis.facts;
  bool holds = SentenceFactHolds(fact);
  facts.asked |= fact;
  if (holds) {
    facts.held |= fact;
  } else {
    facts.held &= static_cast<uint8_t>(~fact);
  }
  return holds;
}

// Whether `word` is a base form whose past and participle are written the
// same ("read", "put", "cut").
bool SameFormParticiple(std::string_view word) {
  int record = FindIrregularVerb(word);
  const IrregularVerb* verb = IrregularVerbAt(record);
  return verb != nullptr && verb->base == 0 && verb->form2 == record && verb->form3 == record;
}

// The class of the verbs in -овать (использовать), cp1251.
constexpr std::string_view kBothAspectsClass = "в6"_cp1251;
// The conjugation classes of imperfective verbs in -ать and -ять (читать,
// гулять) that make a present passive participle of their first person
// plural (читаем: читаемый).
constexpr std::string_view kPresentPassiveClasses[] = {"а1"_cp1251, "а7"_cp1251};

// Readings made by the current AddTranslationReadings call.
int readings_added = 0;

struct ReadingTexts {
  std::string source;
  std::string base;
};

// One more reading of the current translation; false once the level has
// its 300 readings.
bool AddReading(const ReadingTexts& texts, int variants) {
  EnglishAnalysis& a = english_analysis;
  if (a.reading_counter >= kMaxReadingsPerLevel) return false;
  ++a.reading_counter;
  ++readings_added;
  AddDictionaryReading(a.headword, a.translation, a.level, variants, texts.source, texts.base);
  return true;
}

// The participle readings of a verb with a past passive participle, and the
// "having ...ed" reading.
void AddParticipleReadings(const ReadingTexts& texts, int variants, bool after_having) {
  EnglishAnalysis& a = english_analysis;
  ArticleWord& w = TranslationWord(1);
  if (w.code2.empty() || a.reading_counter >= kMaxReadingsPerLevel) return;
  w.code1 = w.code2;
  if (w.attributes[kFurtherMark] == '7') w.code2 = "*";
  if (!FindRussianEnding(kAnySubIndex, kVerbFormGroup, w.code1.view(), 4, ' ').empty()) {
    w.attributes[kPartOfSpeech] = 'r';
    w.attributes[kFormMark] = 'e';
    AddReading(texts, variants);
    if (Ask(kSentenceHasWords)) {
      w.attributes[kPartOfSpeech] = 's';
      w.attributes[kFormMark] = '*';
      AddReading(texts, variants);
    }
  }
  if (after_having) {
    w.attributes[kPartOfSpeech] = 'y';
    w.attributes[kFormMark] = '3';
    AddReading(texts, variants);
  }
}

// An imperfective with no perfective, in its past form after its noun:
// the present passive participle (the stars observed by the team: звёзды,
// наблюдаемые командой), where its class makes one.
void AddPresentPassiveReading(const ReadingTexts& texts, int variants) {
  EnglishAnalysis& a = english_analysis;
  ArticleWord& w = TranslationWord(1);
  if (!Ask(kFollowsNoun) || a.reading_counter >= kMaxReadingsPerLevel) return;
  // After a pronoun ("none of them observed") it is the verb.
  int before = WordCount();
  const auto key = ReadingKey(before, Words().FirstReading(before));
  for (std::string_view pronoun : {"them", "us", "me", "him", "her", "it", "you", "this", "that",
                                   "these", "those", "one", "all", "both", "some", "none", "each",
                                   "others", "everyone", "everybody", "someone", "somebody"}) {
    if (key.view() == pronoun) return;
  }
  for (std::string_view c : kPresentPassiveClasses) {
    if (w.code1.view() != c) continue;
    w.attributes[kPartOfSpeech] = 'r';
    w.attributes[kFormMark] = 'm';
    AddReading(texts, variants);
    return;
  }
}

// The English ending of word i, as its last one, two and three letters.
struct EnglishEnding {
  std::string_view e1, e2, e3;
  bool empty() const { return e1.empty(); }
};

// The part of speech of a translation word as the inflection sees it: a
// reflexive verb of the dictionary ("w": смеяться, пытаться) takes the
// English -s, -ed and -ing forms as any other verb does.
uint8_t InflectedPartOfSpeech(const ArticleWord& w) {
  uint8_t pos = w.attributes[kPartOfSpeech];
  return pos == 'w' ? 'v' : pos;
}

bool Qualifies(const ArticleWord& w, const EnglishEnding& e) {
  const EnglishAnalysis& a = english_analysis;
  if (e.empty()) return true;
  uint8_t pos = InflectedPartOfSpeech(w);
  uint8_t form = w.attributes[kFormMark];
  uint8_t type = w.attributes[kVerbType];
  if (e.e1 == "s" && ((pos == 'n' && form != '2') || pos == 0 ||
                      (pos == 'v' && (type == 0 || type == 'd') && form == '0'))) {
    return true;
  }
  if (pos == 'a' && (e.e2 == "ly" || e.e2 == "er" || e.e2 == "st")) return true;
  if (pos == 'v' && type == 0 && form != '2' && form != '4' &&
      !(a.headword_text.view() == "be not") && e.e2 == "ed") {
    return true;
  }
  if (pos == 'v' && type == 0 && form == '0' && e.e3 == "ing" &&
      !(a.headword_text.view() == "interest")) {
    return true;
  }
  return a.irregular != 0 && e.e2 != "ed" && (pos == 'v' || IsListedParticiple(a.key.view()));
}

enum class Marking { kMarked, kNotQualified };

// Marks translation word k for the ending of English word i.
Marking MarkWord(int words, int i, int k, const EnglishEnding& e) {
  EnglishAnalysis& a = english_analysis;
  ArticleWord& w = TranslationWord(k);
  uint8_t pos = InflectedPartOfSpeech(w);
  uint8_t type = w.attributes[kVerbType];
  uint8_t& form = w.attributes[kFormMark];
  bool irregular = a.irregular != 0;
  std::string_view written = a.written.view();
  if (pos == 'n' && e.e1 == "s") {
    // The plural: the plural paradigm becomes the word's class.
    ShortString<2> singular = w.code1;
    if (!w.code2.empty()) w.code1 = w.code2;
    w.code2 = singular;
    w.attributes[kSavedMark] = form;
    form = '2';
    return Marking::kMarked;
  }
  if (pos == 'v' && type == 'i' && irregular) {
    if (written == "had" || written == "was") {
      form = '3';
    } else if (written == "am") {
      form = '5';
    } else if (written == "is") {
      form = '1';
    } else if (written == "are") {
      form = '2';
    } else {
      form = '4';
    }
    return Marking::kMarked;
  }
  if (pos == 'v' && type == 'd' && irregular) {
    if (written == "did") form = '3';
    if (written == "done") return Marking::kNotQualified;
    return Marking::kMarked;
  }
  if (pos == 'v' && type == 'm' && irregular) {
    if (written == "could")
      w.code1 = (w.text.view() == kMo || w.text.view() == kSmo) ? kCouldClass : kModalPastClass;
    return Marking::kMarked;
  }
  if (pos == 'v' && (e.e1 == "d" || irregular)) {
    const IrregularVerb* record = IrregularRecord();
    if (record != nullptr && record->base == 0) AddTranslationReadings(words);
    // A form that is neither past nor participle ("goes", "does") is a
    // present form like "is" and "has".
    bool other_form =
        record != nullptr && record->base != 0 && record->form2 == 0 && record->form3 == 0;
    bool present = written == "am" || written == "are" || written == "is" || written == "has" ||
                   type == 'h' || other_form;
    if (!present) {
      if (form == '0') form = '2';
      if (form == '3') form = '4';
    } else {
      // "is", "are", ...: the present of "be" has no Russian word.
      for (int j = 1; j <= TranslationWordCount(); ++j) {
        ArticleWord& b = TranslationWord(j);
        if (b.text.view() == kBe && b.attributes[kPartOfSpeech] == 'v' &&
            b.code1.view() == kBeClass) {
          b.text = "*";
          b.code1.Clear();
          b.code2.Clear();
          break;
        }
      }
    }
    return Marking::kMarked;
  }
  if (pos == 'v' && e.e1 == "s") {
    if (type == 'd') {
      form = '1';
    } else if (form == '0') {
      form = ' ';
    } else {
      return Marking::kNotQualified;
    }
    return Marking::kMarked;
  }
  if (pos == 'v' && (form == '0' || form == '3') && e.e3 == "ing") {
    form = '1';
    return Marking::kMarked;
  }
  if (pos == 'a' && k == i) {
    if (e.e2 == "ly") {
      w.attributes[kPartOfSpeech] = 'd';
      std::string_view text = w.text.view();
      if (text.ends_with(kSk)) {
        w.text.Append(kAdverbI);
      } else if (w.text.back() == kShcha) {
        w.text.Append(kAdverbE);
      } else {
        w.text.Append(kAdverbO);
      }
      return Marking::kMarked;
    }
    if (e.e2 == "er" || e.e3 == "est") {
      std::string text(e.e2 == "er" ? kMore : kMost);
      text += w.text.view();
      w.text.Assign(text);
      return Marking::kMarked;
    }
  }
  if (IsListedParticiple(a.key.view()) && !FoundThroughOtherCandidate(i)) return Marking::kMarked;
  return Marking::kNotQualified;
}

}  // namespace

bool SentenceFactHolds(SentenceFact fact) {
  switch (fact) {
    case kSentenceHasWords:
      return WordCount() > 0;
    case kFollowsFormOfBe:
      return FollowsFormOfBe();
    case kAfterHaving:
      return LastWordIs(0, "having");
    case kAfterAdverbHaving:
      return Words().FirstReading(WordCount()).ReadVariant(1).code == kCodeAdverb &&
             LastWordIs(1, "having");
    case kFollowsNoun:
      return FollowsNoun();
  }
  return false;
}

void AddTranslationReadings(int words) {
  EnglishAnalysis& a = english_analysis;
  CheckRange(words >= 1 && words <= static_cast<int>(kMaxBlockWords));
  ArticleBlock& t = a.translation.block;
  const ArticleBlock& h = a.headword.block;
  // 1. Level and headword: a phrase sense counts as the word alone.
  int level = words;
  if (IsPhraseSenseMark(t.attributes[2]) || IsPhraseSenseMark(h.attributes[2])) {
    a.headword_text.Clear();
    for (int j = 0; j < h.word_count && j < static_cast<int>(kMaxBlockWords); ++j) {
      if (j > 0) a.headword_text.PushBack(' ');
      a.headword_text.Append(h.words[j].text.view());
    }
    level = 1;
  }
  // 2. Source text.
  const IrregularVerb* record = IrregularRecord();
  ReadingTexts texts;
  texts.base = a.headword_text.str();
  if (record == nullptr && !english_word_forms.words[0].stripped) {
    texts.source = texts.base;
  } else {
    texts.source = a.written.str();
    size_t blank = texts.base.find(' ');
    if (blank != std::string::npos) texts.source += texts.base.substr(blank);
  }
  // 3. Level rule: the longest match wins.
  if (level < a.level) return;
  if (level > a.level) {
    FreePendingReadings();
    if (sentence_model.pending_readings != nullptr) ClearReading(*sentence_model.pending_readings);
    a.reading_counter = 0;
    a.level = static_cast<int16_t>(level);
  }
  // 4. A translation class is taken once per word.
  uint8_t translation_class = t.attributes[1];
  if (translation_class >= '1' && translation_class <= '8' && !PendingLacksMark(a.translation)) {
    return;
  }
  // 5. The limit.
  if (a.reading_counter >= kMaxReadingsPerLevel) return;
  ++a.reading_counter;
  // 6. The plain reading, unless an irregular past form stands where no
  // subject precedes it.
  int count = TranslationWordCount();
  ArticleWord* first = count >= 1 ? &TranslationWord(1) : nullptr;
  uint8_t first_form = first != nullptr ? first->attributes[kFormMark] : 0;
  bool past_mark = first_form == '2' || first_form == '4';
  bool skip_plain = record != nullptr && record->form3 == 0 && (record->base != 0 || past_mark) &&
                    (record->form2 != 0 || past_mark) && first != nullptr &&
                    first->attributes[kPartOfSpeech] == 'v' && !Ask(kSentenceHasWords) &&
                    !(a.headword_text.view() == "be");
  readings_added = 0;
  UnpackedBlock plain_translation;
  if (!skip_plain) {
    AddDictionaryReading(a.headword, a.translation, a.level, count, texts.source, texts.base);
    ++readings_added;
  } else {
    plain_translation = a.translation;
  }
  // 7. Derived forms only for a word, or a short phrase translated by one
  // word and a particle.
  uint8_t second_pos = count >= 2 ? TranslationWord(2).attributes[kPartOfSpeech] : 0;
  bool derived =
      words == 1 ||
      ((words == 2 || words == 3) &&
       (count == 1 || (count == 2 && (second_pos == 'p' || second_pos == 'd' || second_pos == 0)) ||
        (count == 3 && (second_pos == 'd' || second_pos == 0))));
  if (!derived || first == nullptr) {
    if (skip_plain) {
      AddDictionaryReading(a.headword, a.translation, a.level, count, texts.source, texts.base);
    }
    a.processed = true;
    return;
  }
  // 8. Past and participle readings of a base-form verb whose translation
  // is itself past-only, and of an irregular past form; an irregular
  // participle gets them in the passive, where "was built" and "is being
  // done" need its reflexive and short forms.
  // A verb whose participle is written as its base form ("read", "cut",
  // "set") is that participle after a form of "be": it gets the readings of
  // the passive as "written" does.
  if (record == nullptr && !a.inflected && first->attributes[kVerbType] == 0 &&
      SameFormParticiple(a.written.view()) && Ask(kFollowsFormOfBe)) {
    if (first_form == '0') first_form = '2';
    if (first_form == '3') first_form = '4';
  }
  if (!a.inflected ||
      (record != nullptr &&
       (record->form3 == 0 || Ask(kFollowsFormOfBe) || (record->form3 == english_analysis.irregular && record->form2 != english_analysis.irregular &&
        Ask(kFollowsNoun))))) {
    std::string_view head = a.headword_text.view();
    bool plain_verb = first->attributes[kPartOfSpeech] == 'v' && first->attributes[kVerbType] == 0;
    bool excluded =
        head == "was" || head == "had" || head == "be" || head == "have" || head == "were";
    if (plain_verb && !excluded && first_form == '2' && Ask(kSentenceHasWords)) {
      if (a.reading_counter < kMaxReadingsPerLevel) {
        int variants = count;
        first->attributes[kPartOfSpeech] = 'w';
        if (count == 1 && first->attributes[kFurtherMark] == '7') first->code2 = "*";
        if (count == 2 && TranslationWord(2).text.view() == "*" &&
            TranslationWord(2).attributes[kFormMark] != '3') {
          if (TranslationWord(2).attributes[kFormMark] == '7') first->code2 = "*";
          variants = 1;
          t.word_count = 1;
        }
        AddReading(texts, variants);
      }
    } else if (plain_verb && !excluded && first_form == '4') {
      AddParticipleReadings(texts, count, Ask(kAfterHaving));
    }
  }
  // 9. The English ending of a regular word.
  if (a.inflected && record == nullptr) {
    std::string_view word = a.written.view();
    bool plain_verb = first->attributes[kPartOfSpeech] == 'v' && first->attributes[kVerbType] == 0;
    bool ing = a.forms[0].view().ends_with("ing") ||
               (words >= 2 && a.forms[1].size() >= 5 && a.forms[1].view().ends_with("ing"));
    if (word.ends_with("ed") && plain_verb) {
      int variants = count;
      if (count == 2 && TranslationWord(2).attributes[kPartOfSpeech] == 'p' &&
          TranslationWord(2).text.view() == "*" &&
          TranslationWord(2).attributes[kFurtherMark] == '4') {
        variants = 1;
        t.word_count = 1;
      }
      if (Ask(kSentenceHasWords)) {
        first->attributes[kPartOfSpeech] = 'w';
        AddReading(texts, variants);
      }
      // A verb in -овать is mostly of both aspects and makes its participle
      // in -ованный whatever its mark (использованный).
      bool both_aspects = first->code2.view() == kBothAspectsClass;
      if (first->attributes[kFormMark] == '4' ||
          (first->attributes[kFormMark] == '2' && both_aspects && Ask(kFollowsNoun))) {
        first->attributes[kPartOfSpeech] = 'v';
        bool after_having = Ask(kAfterHaving) || Ask(kAfterAdverbHaving);
        AddParticipleReadings(texts, variants, after_having);
      } else if (first->attributes[kFormMark] == '2') {
        AddPresentPassiveReading(texts, variants);
      }
    } else if (ing) {
      bool any_verb = false;
      for (int j = 1; j <= count; ++j) {
        ArticleWord& w = TranslationWord(j);
        if (w.attributes[kPartOfSpeech] == 'v') {
          w.attributes[kPartOfSpeech] = 'r';
          w.attributes[kFormMark] = 'i';
          any_verb = true;
        }
      }
      if (any_verb) AddReading(texts, count);
      bool any_form = false;
      for (int j = 1; j <= count; ++j) {
        ArticleWord& w = TranslationWord(j);
        if (w.attributes[kPartOfSpeech] == 'v' || w.attributes[kPartOfSpeech] == 'r') {
          w.attributes[kPartOfSpeech] = 'y';
          if (!w.code2.empty()) {
            w.attributes[kFormMark] = '3';
            w.code1 = w.code2;
          } else {
            w.attributes[kFormMark] = '4';
          }
          any_form = true;
        }
      }
      if (any_form) AddReading(texts, count);
    }
  }
  // 10. A past form standing first gives no finite reading; but when no
  // derived reading stands in for it either, the word keeps its plain
  // reading rather than losing its translation altogether.
  if (skip_plain && readings_added == 0) {
    a.translation = plain_translation;
    AddDictionaryReading(a.headword, a.translation, a.level, count, texts.source, texts.base);
  }
  a.processed = true;
}

void AddInflectedReadings(int words) {
  EnglishAnalysis& a = english_analysis;
  CheckRange(words >= 1 && words <= static_cast<int>(kMaxBlockWords));
  bool all_found = true;
  for (int i = 1; i <= words && all_found; ++i) {
    bool irregular_word = i == 1 && a.irregular != 0;
    if (!FoundThroughOtherCandidate(i) && !irregular_word) continue;
    EnglishEnding e;
    if (!(irregular_word && !FoundThroughOtherCandidate(i))) {
      std::string_view form = a.forms[static_cast<size_t>(i - 1)].view();
      e = {Tail(form, 1), Tail(form, 2), Tail(form, 3)};
    }
    bool marked = false;
    for (int k = 1; k <= TranslationWordCount() && !marked; ++k) {
      if (!Qualifies(TranslationWord(k), e)) continue;
      marked = MarkWord(words, i, k, e) == Marking::kMarked;
    }
    all_found = marked;
  }
  if (all_found) {
    AddTranslationReadings(words);
  } else {
    a.processed = true;
    a.exact_phrase = false;
  }
}

}  // namespace vesk
