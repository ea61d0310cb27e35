#include "core/en_ru/resolution/learned_words.h"

#include <span>
#include <string>
#include <string_view>

#include "core/en_ru/analysis/english_loan_words.h"
#include "core/en_ru/analysis/english_word_forms.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// A learned prefix and what Russian puts for it before an adjective and
// before a noun the dictionary knows ("" where Russian does not build so).
struct Prefix {
  std::string_view english;
  std::string_view adjective;
  std::string_view noun;
};
constexpr Prefix kPrefixes[] = {
    {"non", "не"_cp1251, ""},
    {"un", "не"_cp1251, ""},
    {"anti", "противо"_cp1251, "анти"_cp1251},
    {"pro", "про"_cp1251, ""},
    {"co", "", "ко"_cp1251},
    {"re", "", "ре"_cp1251},
    {"pre", "до"_cp1251, ""},
    {"post", "пост"_cp1251, ""},
    {"multi", "много"_cp1251, "мульти"_cp1251},
    {"inter", "меж"_cp1251, ""},
    {"intra", "внутри"_cp1251, ""},
    {"sub", "суб"_cp1251, "под"_cp1251},
    {"hyper", "гипер"_cp1251, "гипер"_cp1251},
    {"hypo", "гипо"_cp1251, "гипо"_cp1251},
};

bool IsPunctuationWord(int word) {
  const GrammarCode& code = Words().FirstReading(word).ReadVariant(1).code;
  return code == kCodeComma || code == kCodeSentenceEnd || code == kCodePunctuation;
}

bool SmallLetters(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// The readings the dictionaries give `word` on its own, or nullptr when
// none knows it. The pending word's state is kept as it was.
Reading* AnalyseApart(std::string_view word) {
  Reading* const held = sentence_model.pending_readings;
  const uint8_t dictionary = current_dictionary;
  const EnglishAnalysis analysis = english_analysis;
  const FormCandidates first = english_word_forms.words[0];
  sentence_model.pending_readings = nullptr;
  const PendingForm form(word);
  for (current_dictionary = 1; current_dictionary <= dictionary_set.count; ++current_dictionary) {
    AnalyzeEnglishWord(1, std::span<const PendingForm>(&form, 1));
  }
  Reading* found = sentence_model.pending_readings;
  sentence_model.pending_readings = held;
  current_dictionary = dictionary;
  english_analysis = analysis;
  english_word_forms.words[0] = first;
  if (found != nullptr && found->span <= 0) FreeReadingList(found);
  return found;
}

// Joins a Russian prefix to a stem: a prefix in a consonant takes ъ before
// е, ё, ю, я (субъединица).
std::string Joined(std::string_view prefix, std::string_view stem) {
  std::string out(prefix);
  const char last = prefix.empty() ? '\0' : prefix.back();
  const char next = stem.empty() ? '\0' : stem.front();
  if (std::string_view("бджзкмнпрстфхц"_cp1251).find(last) != std::string_view::npos &&
      std::string_view("еёюя"_cp1251).find(next) != std::string_view::npos) {
    out += "ъ"_cp1251;
  }
  out += stem;
  return out;
}

// The reading a slot takes: one variant.
void SetReading(int word, const Variant& made, std::string_view class_mark) {
  WordSlot& slot = Words().MutableWord(word);
  KeepFirstReading(word);
  Reading& r = *slot.first;
  if (r.variants_allocated() != 1) r.AllocateVariants(1);
  Variant& v = r.variant(1);
  v = made;
  v.translation = TranslationText(TranslationForm(slot.case_pattern, made.translation.view()));
  r.variants_used = 1;
  r.span = 1;
  r.name_mark = " ";
  r.class_mark = class_mark;
  r.extra_code.Clear();
  slot.reading_count = 1;
}

Variant FromLearned(const LearnedWord& learned) {
  Variant v;
  v.translation = TranslationText(learned.stem);
  v.code = GrammarCode(learned.code);
  if (learned.code == kCodeNoun) v.mark = Mark(std::string_view(&learned.gender, 1));
  v.ending_class = ShortString<2>(learned.paradigm);
  v.second_code = ShortString<2>(learned.second_paradigm);
  return v;
}

// Gives reading `r` of the English `stem` the Russian prefix of `prefix`
// where Russian builds so from its part of speech; false when it does not.
bool PrefixReading(const Prefix& prefix, std::string_view stem, Reading& r) {
  if (r.span != 1 || r.variants_used != 1 || r.name_mark.view() == "n") return false;
  Variant& v = r.variant(1);
  std::string_view text = v.translation.view();
  // The later part of a word split at its hyphen carries the hyphen.
  if (text.starts_with("-")) text.remove_prefix(1);
  if (text.empty()) return false;
  // пост- only before a learned adjective (посттравматический): the
  // dictionary's native one may be of another sense (operative:
  // действующий, where Russian says послеоперационный).
  const bool learned = text.ends_with("ск"_cp1251) || text.ends_with("альн"_cp1251) ||
                       text.ends_with("ивн"_cp1251) || text.ends_with("онн"_cp1251);
  if (v.code == kCodeAdjective && !prefix.adjective.empty() && (prefix.english != "post" || learned)) {
    // pre- before a participle's adjective is пред- (предсуществующий).
    std::string_view russian = prefix.english == "pre" && text.ends_with("щ"_cp1251) ? "пред"_cp1251 : prefix.adjective;
    v.translation = TranslationText(Joined(russian, text));
    return true;
  }
  if (v.code != kCodeNoun || prefix.noun.empty()) return false;
  // ко- and ре- only before a noun of process or of a learned agent
  // (коинфекция, реинфекция, корецептор): coworker is сотрудник.
  const bool process = text.ends_with("ц"_cp1251) && v.ending_class.view().starts_with("б"_cp1251);
  const bool agent = stem.ends_with("or") || stem.ends_with("ors");
  const bool restricted = prefix.english == "co" || prefix.english == "re";
  if (restricted && !process && !(prefix.english == "co" && agent)) return false;
  v.translation = TranslationText(Joined(prefix.noun, text));
  return true;
}

// The Russian of `prefix` + `stem` where the dictionary knows the stem as an
// adjective or a noun Russian builds so. False when it does not.
bool PrefixedKnownWord(const Prefix& prefix, std::string_view stem, Variant& made, std::string& class_mark) {
  if (stem.size() < 4) return false;
  // Blood pressure is no tension: hypotension is гипотензия, respelled.
  if (stem.starts_with("tension")) return false;
  Reading* readings = AnalyseApart(stem);
  if (readings == nullptr) return false;
  bool done = false;
  for (Reading* r = readings; r != nullptr && !done; r = r->next) {
    if (PrefixReading(prefix, stem, *r)) {
      made = r->variant(1);
      class_mark = r->class_mark.view();
      done = true;
    }
  }
  FreeReadingList(readings);
  return done;
}

const Prefix* FindPrefix(std::string_view english) {
  for (const Prefix& prefix : kPrefixes) {
    if (prefix.english == english) return &prefix;
  }
  return nullptr;
}

// A prefix written with a hyphen before a word the dictionary knows
// (non-pathogenic) was entered as a word of its own: it joins that word.
void JoinSplitPrefix(int word) {
  const WordSlot& slot = Words().Word(word);
  if (word >= WordCount() || slot.first == nullptr || slot.first->extra_code.view() != "1") return;
  std::string key(slot.first->source.view());
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  const Prefix* prefix = FindPrefix(key);
  const WordSlot& next = Words().Word(word + 1);
  if (prefix == nullptr || next.first == nullptr || next.first->span != 1) return;
  std::string stem(next.first->source.view());
  bool any = false;
  for (Reading* r = next.first; r != nullptr; r = r->next) {
    if (PrefixReading(*prefix, stem, *r)) {
      any = true;
      MoveReadingToFront(word + 1, r);
      break;
    }
  }
  if (!any) return;
  KeepFirstReading(word + 1);
  Words().MutableWord(word + 1).reading_count = 1;
  const CasePattern pattern = slot.case_pattern;
  DeleteWord(word, true);
  WordSlot& joined = Words().MutableWord(word);
  joined.case_pattern = pattern;
  Variant& v = joined.first->variant(1);
  v.translation = TranslationText(TranslationForm(pattern, v.translation.view()));
}

// The first one-word adjective reading the dictionaries give `english`,
// or else its learned respelling; false when neither reads it.
bool AdjectiveOf(std::string_view english, Variant& made) {
  if (english.size() < 4) return false;
  bool found = false;
  if (Reading* readings = AnalyseApart(english)) {
    for (const Reading* r = readings; r != nullptr && !found; r = r->next) {
      if (r->span == 1 && r->variants_used == 1 && r->ReadVariant(1).code == kCodeAdjective &&
          !r->ReadVariant(1).translation.empty()) {
        made = r->ReadVariant(1);
        found = true;
      }
    }
    FreeReadingList(readings);
  }
  LearnedWord learned;
  if (!found && RespellLearnedWord(std::string(english), learned) && learned.code == kCodeAdjective) {
    made = FromLearned(learned);
    found = true;
  }
  return found;
}

// An adverb in -ly or a noun in -ity or -ness of an adjective the
// dictionary knows or a learned one (drastically: радикально, positivity:
// положительность, pathogenicity: патогенность, invasiveness:
// инвазивность).
bool ReadDerivedWord(std::string_view text, Variant& made) {
  Variant adjective;
  if (text.size() >= 6 && text.ends_with("ly")) {
    std::string_view base = text.substr(0, text.size() - 2);
    bool found = false;
    if (text.ends_with("ically")) found = AdjectiveOf(text.substr(0, text.size() - 4), adjective);
    if (!found && text.ends_with("ily")) found = AdjectiveOf(std::string(base.substr(0, base.size() - 1)) + "y", adjective);
    if (!found && text.ends_with("bly")) found = AdjectiveOf(std::string(base) + "le", adjective);
    if (!found) found = AdjectiveOf(base, adjective);
    if (!found) return false;
    std::string stem(adjective.translation.view());
    // -ски, -е of a soft stem (внутренне, блестяще), else -о.
    const bool soft = adjective.ending_class.view() == "а5"_cp1251 || stem.ends_with("щ"_cp1251);
    stem += stem.ends_with("ск"_cp1251) ? "и"_cp1251 : (soft ? "е"_cp1251 : "о"_cp1251);
    made = Variant();
    made.translation = TranslationText(stem);
    made.code = GrammarCode(kCodeAdverb);
    return true;
  }
  const bool ness = text.size() >= 9 && text.ends_with("ness");
  if ((text.size() >= 7 && text.ends_with("ity")) || ness) {
    std::string_view base = text.substr(0, text.size() - (ness ? 4 : 3));
    bool found = false;
    // -ness of an adjective (invasiveness, contagiousness): the adjective.
    if (ness) {
      found = base.ends_with("i") ? AdjectiveOf(std::string(base.substr(0, base.size() - 1)) + "y", adjective)
                                  : AdjectiveOf(base, adjective);
    }
    if (!found && base.ends_with("iv")) found = AdjectiveOf(std::string(base) + "e", adjective);
    if (!found && base.ends_with("bil")) {
      found = AdjectiveOf(std::string(base.substr(0, base.size() - 2)) + "le", adjective);
    }
    if (!found && base.ends_with("os")) found = AdjectiveOf(std::string(base.substr(0, base.size() - 1)) + "us", adjective);
    if (!found && (base.ends_with("al") || base.ends_with("ic") || base.ends_with("ar"))) {
      found = AdjectiveOf(base, adjective);
    }
    if (!found) return false;
    std::string stem(adjective.translation.view());
    // -ический gives -ичность (специфичность), a stem in н its own
    // (патогенность); others have no noun of this make.
    if (stem.ends_with("ическ"_cp1251) && text.ends_with("icity")) {
      stem.replace(stem.size() - 2, 2, "н"_cp1251);
    } else if (!stem.ends_with("н"_cp1251)) {
      return false;
    }
    made = Variant();
    made.translation = TranslationText(stem + std::string("ост"_cp1251));
    made.code = GrammarCode(kCodeNoun);
    made.mark = "3";
    made.ending_class = ShortString<2>("б5"_cp1251);
    made.second_code = ShortString<2>("г5"_cp1251);
    return true;
  }
  // A learned past participle in -ized (computerized, pseudonymized): the
  // adjective in -изированный.
  if (text.size() >= 8 && (text.ends_with("ized") || text.ends_with("ised"))) {
    std::string stem = RespellLearnedLetters(text, false, text.size() - 4);
    if (stem.empty()) return false;
    made = Variant();
    made.translation = TranslationText(stem + std::string("изированн"_cp1251));
    made.code = GrammarCode(kCodeAdjective);
    made.ending_class = ShortString<2>("а1"_cp1251);
    return true;
  }
  return false;
}

// The reading of one unknown word written in small letters (`text`), or
// false.
bool ReadLearnedWord(std::string_view text, Variant& made, std::string& class_mark) {
  class_mark = " ";
  for (const Prefix& prefix : kPrefixes) {
    if (!text.starts_with(prefix.english)) continue;
    std::string_view stem = text.substr(prefix.english.size());
    if (!stem.empty() && stem.front() == '-') stem.remove_prefix(1);
    if (!SmallLetters(stem)) continue;
    if (PrefixedKnownWord(prefix, stem, made, class_mark)) return true;
    // Не before a learned adjective the dictionary lacks too.
    LearnedWord learned;
    if (prefix.adjective == "не"_cp1251 && RespellLearnedWord(stem, learned) && learned.code == kCodeAdjective) {
      learned.stem = Joined(prefix.adjective, learned.stem);
      made = FromLearned(learned);
      return true;
    }
  }
  // An adverb or a noun of an adjective is read through the adjective, the
  // dictionary's first.
  if ((text.ends_with("ly") || text.ends_with("ity") || text.ends_with("ness")) && ReadDerivedWord(text, made)) {
    return true;
  }
  LearnedWord learned;
  if (!RespellLearnedWord(text, learned)) return ReadDerivedWord(text, made);
  made = FromLearned(learned);
  if (learned.animate) class_mark = "o";
  return true;
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return out;
}

}  // namespace

void RespellUnknownLearnedWords() {
  for (int word = 1; word < WordCount(); ++word) JoinSplitPrefix(word);
  int first = 1;
  while (first <= WordCount() && IsPunctuationWord(first)) ++first;
  for (int word = 1; word <= WordCount(); ++word) {
    const WordSlot& slot = Words().Word(word);
    if (slot.first == nullptr || slot.first->span > 0) continue;
    // Small letters, or a capital only where the sentence opens.
    const int capitals = CapitalsOf(slot.case_pattern);
    if (!(capitals == 0 || (capitals == 1 && word == first))) continue;
    const std::string_view written = slot.first->source.view();
    std::string_view source = written;
    // A word in quotes is read without them.
    while (!source.empty() && (source.front() == '"' || source.front() == '\'')) source.remove_prefix(1);
    while (!source.empty() && (source.back() == '"' || source.back() == '\'')) source.remove_suffix(1);
    // Its pattern puts them back; a quote mark the pattern does not hold
    // (the apostrophe after a word) would stand inside the declined word,
    // which is left as written.
    const std::string_view lead = written.substr(0, source.empty() ? 0 : source.data() - written.data());
    const std::string_view trail = written.substr(lead.size() + source.size());
    const std::string marks = TranslationForm(slot.case_pattern, "x");
    if (!std::string_view(marks).starts_with(lead) || !std::string_view(marks).ends_with(trail)) continue;
    if (source.empty() || (capitals == 0 && !(source[0] >= 'a' && source[0] <= 'z'))) continue;
    std::string text = capitals == 1 ? Lowered(source.substr(0, 1)) + std::string(source.substr(1))
                                     : std::string(source);
    // Letters a-z, and one hyphen after a prefix.
    size_t hyphen = text.find('-');
    std::string letters = text;
    if (hyphen != std::string::npos) letters.erase(hyphen, 1);
    if (!SmallLetters(letters)) continue;
    Variant made;
    std::string class_mark;
    if (hyphen != std::string::npos) {
      if (FindPrefix(text.substr(0, hyphen)) == nullptr || !ReadLearnedWord(text, made, class_mark)) continue;
    } else if (!ReadLearnedWord(text, made, class_mark)) {
      continue;
    }
    SetReading(word, made, class_mark);
  }
}

}  // namespace vesk
