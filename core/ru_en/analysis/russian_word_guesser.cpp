#include "core/ru_en/analysis/russian_word_guesser.h"

#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"
#include "core/ru_en/analysis/russian_loan_words.h"
#include "core/ru_en/analysis/russian_word_analysis.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"

namespace vesk {

namespace {

// The shortest base a guess looks up: shorter ones match by chance.
constexpr size_t kMinBase = 3;

// A noun of the declension of every verbal noun in -ние (здание), and one
// of the declension of every noun in -ость (радость): the guess takes the
// cases and numbers their analysis finds for the same ending.
constexpr std::string_view kVerbalNounModel = "здани"_cp1251;
constexpr std::string_view kQualityModel = "радост"_cp1251;

// The endings of those declensions after their stems.
constexpr std::string_view kVerbalNounEndings[] = {
    "е"_cp1251, "я"_cp1251, "ю"_cp1251, "ем"_cp1251, "и"_cp1251, "й"_cp1251,
    "ям"_cp1251, "ями"_cp1251, "ях"_cp1251};
constexpr std::string_view kQualityEndings[] = {
    "ь"_cp1251, "и"_cp1251, "ью"_cp1251, "ей"_cp1251, "ям"_cp1251, "ями"_cp1251, "ях"_cp1251};

// Prefixes of Russian verbs, the longer before those they begin with; о-
// (окончиться, оплатить) only before a verb, never a verbal noun.
constexpr std::string_view kPrefixes[] = {
    "недо"_cp1251, "пере"_cp1251, "пред"_cp1251, "само"_cp1251, "обо"_cp1251, "ото"_cp1251,
    "воз"_cp1251,  "вос"_cp1251,  "при"_cp1251,  "про"_cp1251,  "раз"_cp1251, "рас"_cp1251,
    "под"_cp1251,  "над"_cp1251,  "об"_cp1251,   "от"_cp1251,   "вы"_cp1251,  "за"_cp1251,
    "на"_cp1251,   "по"_cp1251,   "до"_cp1251,   "из"_cp1251,   "ис"_cp1251,  "вз"_cp1251,
    "вс"_cp1251,   "с"_cp1251,    "у"_cp1251,   "о"_cp1251};

// Set while a guess analyses other words, so that those analyses guess
// nothing themselves.
bool guessing = false;

bool Found(const Reading* list) {
  return list != nullptr && !(list->span == 0 && list->variants_used == 0);
}

// The readings of `word` alone, in a list of their own (the caller frees
// it); the pending list is left as it was.
Reading* AnalyseAlone(std::string_view word) {
  Reading* kept = sentence_model.pending_readings;
  sentence_model.pending_readings = nullptr;
  WordTextType text(word);
  AnalyzeRussianWord(1, std::span<const WordTextType>(&text, 1));
  Reading* list = sentence_model.pending_readings;
  sentence_model.pending_readings = kept;
  if (!Found(list)) FreeReadingList(list);
  return list;
}

std::string_view CodeOfReading(const Reading& r) { return r.ReadVariant(1).code.view(); }

bool VerbLike(std::string_view code) {
  return (!code.empty() && code[0] == '4') || code == kCodeParticiple || code == kCodeShortAdjective ||
         code == kCodeVerbDerived;
}

// Unlinks and frees the readings of `list` for which `drop` holds.
template <typename Drop>
void DropReadings(Reading*& list, Drop drop) {
  Reading* r = list;
  while (r != nullptr) {
    Reading* next = r->next;
    if (drop(*r)) {
      if (r->previous != nullptr) r->previous->next = next;
      if (next != nullptr) next->previous = r->previous;
      if (r == list) list = next;
      r->previous = r->next = nullptr;
      delete r;
    }
    r = next;
  }
}

// The English of the first reading of `word` whose code `wanted` accepts
// and that has one word; "" when there is none. A verb gives its base form
// (являются: be, not are), which the guesses inflect themselves.
template <typename Wanted>
std::string EnglishOf(std::string_view word, Wanted wanted) {
  Reading* list = AnalyseAlone(word);
  std::string english;
  for (const Reading* r = list; r != nullptr && english.empty(); r = r->next) {
    std::string_view code = CodeOfReading(*r);
    if (!wanted(code)) continue;
    bool verb = !code.empty() && code[0] == '4';
    std::string text = verb && !r->base.empty() ? r->base.str() : FullSource(*r);
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (text.starts_with("to ")) text.erase(0, 3);
    if (!text.empty() && text.find(' ') == std::string::npos) english = text;
  }
  FreeReadingList(list);
  return english;
}

bool IsPlural(const Reading& r) {
  const Variant& v = r.ReadVariant(1);
  return v.mark.view() == "2" || (v.form_count >= 1 && v.form_pair(1).number == '2');
}

// The model's noun readings for `ending`, their English `english` (or its
// plural) and their stem `stem`; nullptr when the model has none.
Reading* ModelReadings(std::string_view model, std::string_view ending, std::string_view stem,
                       const std::string& english) {
  Reading* list = AnalyseAlone(std::string(model) + std::string(ending));
  DropReadings(list, [](const Reading& r) { return CodeOfReading(r) != kCodeNoun; });
  if (list == nullptr) return nullptr;
  // One reading a form: the model's first sense only.
  std::string first = FullSource(*list);
  std::string first_plural;
  for (const Reading* r = list; r != nullptr && first_plural.empty(); r = r->next) {
    if (IsPlural(*r) != IsPlural(*list)) first_plural = FullSource(*r);
  }
  DropReadings(list, [&](const Reading& r) {
    std::string text = FullSource(r);
    return text != first && text != first_plural;
  });
  std::string plural = MakeEnglishPlural(english);
  for (Reading* r = list; r != nullptr; r = r->next) {
    const std::string& text = IsPlural(*r) ? plural : english;
    StoreReadingText(*r, text);
    if (!r->base.empty()) r->base = SourceText(english.substr(0, SourceText::kCapacity));
    for (int v = 1; v <= r->variants_allocated(); ++v) {
      r->variant(v).translation = TranslationText(stem.substr(0, TranslationText::kCapacity));
    }
  }
  return list;
}

std::string LoanVerbEnglish(const std::string& verb);
std::string VerbEnglish(const std::string& verb);

// тестирование, измерения, нажатие: the verb's -ing form.
Reading* GuessVerbalNoun(const std::string& word) {
  for (std::string_view ending : kVerbalNounEndings) {
    std::string tail = "ни"_cp1251 + std::string(ending);
    bool in_t = !word.ends_with(tail);
    if (in_t) tail = "ти"_cp1251 + std::string(ending);
    if (!word.ends_with(tail) || word.size() < tail.size() + kMinBase + 1) continue;
    std::string stem = word.substr(0, word.size() - tail.size());
    char vowel = stem.back();
    std::vector<std::string> verbs;
    if (in_t) {
      // нажатие, открытие, развитие: the verb in -ть after the same vowel.
      if (std::string_view("аяыи"_cp1251).find(vowel) == std::string_view::npos) continue;
      verbs = {stem + "ть"_cp1251};
    } else if (vowel == u'а'_cp1251 || vowel == u'я'_cp1251) {
      verbs = {stem + "ть"_cp1251, stem + "ться"_cp1251};
    } else if (vowel == u'е'_cp1251) {
      std::string base = stem.substr(0, stem.size() - 1);
      verbs = {base + "ить"_cp1251, base + "ять"_cp1251, base + "еть"_cp1251, base + "иться"_cp1251,
               base + "ать"_cp1251};
    } else {
      continue;
    }
    for (const std::string& verb : verbs) {
      std::string english = VerbEnglish(verb);
      if (english.empty()) continue;
      Reading* list = ModelReadings(kVerbalNounModel, ending, word.substr(0, word.size() - ending.size()),
                                    MakeEnglishIngForm(english));
      if (list != nullptr) return list;
    }
  }
  return nullptr;
}

// независимость, готовности: the noun English makes of the adjective.
Reading* GuessQualityNoun(const std::string& word) {
  for (std::string_view ending : kQualityEndings) {
    std::string tail = "ост"_cp1251 + std::string(ending);
    if (!word.ends_with(tail) || word.size() < tail.size() + kMinBase) continue;
    std::string stem = word.substr(0, word.size() - tail.size());
    for (std::string_view adjective_ending : {"ый"_cp1251, "ий"_cp1251, "ой"_cp1251}) {
      std::string english = EnglishOf(stem + std::string(adjective_ending),
                                       [](std::string_view code) { return code == kCodeAdjective; });
      if (english.empty()) continue;
      Reading* list = ModelReadings(kQualityModel, ending, word.substr(0, word.size() - ending.size()),
                                    EnglishNounOfAdjective(english));
      if (list != nullptr) return list;
    }
  }
  return nullptr;
}

// The adjective endings, the longer before those they end with, and the
// adjectives whose declension the guess borrows: a hard stem (новый) and
// one after ш, щ (хороший).
constexpr std::string_view kAdjectiveEndings[] = {
    "ыми"_cp1251, "ими"_cp1251, "ого"_cp1251, "его"_cp1251, "ому"_cp1251, "ему"_cp1251,
    "ый"_cp1251,  "ий"_cp1251,  "ой"_cp1251,  "ая"_cp1251,  "яя"_cp1251,  "ое"_cp1251,
    "ее"_cp1251,  "ые"_cp1251,  "ие"_cp1251,  "ую"_cp1251,  "юю"_cp1251,  "ей"_cp1251,
    "ым"_cp1251,  "им"_cp1251,  "ых"_cp1251,  "их"_cp1251,  "ом"_cp1251,  "ем"_cp1251};
constexpr std::string_view kAdjectiveModels[] = {"нов"_cp1251, "хорош"_cp1251};

// The forms of a verb in -ировать (-изовать) after its stem, those of
// использовать after использ-; the longer before those they end with.
constexpr std::string_view kLoanVerbTails[] = {
    "оваться"_cp1251, "овался"_cp1251, "овалась"_cp1251, "овалось"_cp1251, "овались"_cp1251,
    "овать"_cp1251,   "овала"_cp1251,  "овало"_cp1251,   "овали"_cp1251,   "овал"_cp1251,
    "уется"_cp1251,   "уются"_cp1251,  "уешь"_cp1251,    "уете"_cp1251,    "уйте"_cp1251,
    "ует"_cp1251,     "уем"_cp1251,    "уют"_cp1251,     "ую"_cp1251,      "уй"_cp1251,
    "ована"_cp1251,   "овано"_cp1251,  "ованы"_cp1251,   "ован"_cp1251};
constexpr std::string_view kLoanVerbModel = "использ"_cp1251;

// The stem of a form of a verb in -ировать before -ир (мутировали: мут,
// компьютеризовать: компьютериз), and the form's tail; "" when it is none.
std::pair<std::string, std::string_view> LoanVerbStem(const std::string& word) {
  for (std::string_view tail : kLoanVerbTails) {
    if (!word.ends_with(tail)) continue;
    std::string stem = word.substr(0, word.size() - tail.size());
    if (stem.ends_with("ир"_cp1251) && stem.size() >= kMinBase + 2) return {stem.substr(0, stem.size() - 2), tail};
    if (stem.ends_with("из"_cp1251) && stem.size() >= kMinBase + 2) return {stem, tail};
    return {};
  }
  return {};
}

// The English of a verb in -ировать: the noun it is made from where the
// dictionary has it (контактировать: contact, контролировать: control),
// else the respelled loan (мутировать: mutate).
std::string LoanVerbEnglish(const std::string& verb) {
  std::string stem = LoanVerbStem(verb).first;
  if (stem.empty()) return "";
  auto is_noun = [](std::string_view code) { return code == kCodeNoun; };
  for (std::string_view ending : {""_cp1251, "ь"_cp1251, "ы"_cp1251}) {
    std::string english = EnglishOf(stem + std::string(ending), is_noun);
    if (!english.empty()) return english;
  }
  return RespellLoanVerb(stem);
}

// The consonant alternations of a perfective in -ить beside its
// imperfective in -ать (запретить: запрещать, освободить: освобождать,
// пустить: пускать, объявить: объявлять): each pair (perfective stem end,
// imperfective stem end).
constexpr std::pair<std::string_view, std::string_view> kAlternations[] = {
    {"ст"_cp1251, "щ"_cp1251}, {"ст"_cp1251, "ск"_cp1251}, {"т"_cp1251, "щ"_cp1251},
    {"д"_cp1251, "жд"_cp1251}, {"д"_cp1251, "ж"_cp1251},   {"с"_cp1251, "ш"_cp1251},
    {"з"_cp1251, "ж"_cp1251},  {"б"_cp1251, "бл"_cp1251},  {"п"_cp1251, "пл"_cp1251},
    {"в"_cp1251, "вл"_cp1251}, {"м"_cp1251, "мл"_cp1251},  {"ф"_cp1251, "фл"_cp1251}};

// The stems an imperfective in -ать, -ять, -ивать, -ывать may have beside
// the stem `s` of a perfective in -ить, each with its suffix vowel(s) and
// without -ть: завершить (заверш: заверша), определить (определя),
// запретить (запреща), окончить (оканчива: the last о of the root as а),
// присвоить (присваива).
std::vector<std::string> ImperfectiveStems(const std::string& s) {
  std::vector<std::string> stems = {s + "я"_cp1251, s + "а"_cp1251};
  for (auto [perfective, imperfective] : kAlternations) {
    if (s.ends_with(perfective) && s.size() > perfective.size() + 2) {
      stems.push_back(s.substr(0, s.size() - perfective.size()) + std::string(imperfective) + "а"_cp1251);
    }
  }
  size_t o = s.rfind(u'о'_cp1251);
  if (o != std::string::npos && o + 3 >= s.size() && o >= 2) {
    std::string a = s;
    a[o] = u'а'_cp1251;
    stems.push_back(a + "ива"_cp1251);
    stems.push_back(a + "ыва"_cp1251);
  }
  stems.push_back(s + "ива"_cp1251);
  stems.push_back(s + "ыва"_cp1251);
  return stems;
}

// The English prefix that says what a Russian verb prefix adds to `rest`,
// the verb after it: пере- before a verb with a prefix of its own or a loan
// verb is done again (переустановить: reinstall, перенаправить: redirect,
// перекодировать: recode; before a bare root it makes a verb of its own:
// перевести, перестать), раз-, рас- before a loan verb undoes it
// (размонтировать: unmount, разархивировать: unarchive); "" for the
// prefixes English leaves unsaid.
std::string_view EnglishPrefixOf(std::string_view prefix, const std::string& rest) {
  bool loan = !LoanVerbStem(rest).first.empty() || rest.find("ирова"_cp1251) != std::string::npos;
  if ((prefix == "раз"_cp1251 || prefix == "рас"_cp1251) && loan) return "un";
  if (prefix != "пере"_cp1251) return "";
  if (loan) return "re";
  for (std::string_view inner : kPrefixes) {
    // с-, о- begin too many bare roots (стать, сохнуть).
    if (inner.size() < 2 && inner != "у"_cp1251) continue;
    if (rest.starts_with(inner) && rest.size() >= inner.size() + 4) return "re";
  }
  return "";
}

// `reading`'s English with `prefix` before its last word (is archived: is
// unarchived, to install: to reinstall), once.
void PrefixLastWord(Reading& reading, std::string_view prefix) {
  if (prefix.empty()) return;
  std::string text = FullSource(reading);
  size_t blank = text.rfind(' ');
  size_t start = blank == std::string::npos ? 0 : blank + 1;
  if (std::string_view(text).substr(start).starts_with(prefix)) return;
  text.insert(start, prefix);
  StoreReadingText(reading, text);
  if (!reading.base.empty()) {
    std::string base = reading.base.str();
    size_t b = base.rfind(' ');
    base.insert(b == std::string::npos ? 0 : b + 1, prefix);
    reading.base = SourceText(std::string_view(base).substr(0, SourceText::kCapacity));
  }
}

// The roots whose vowel alternates between a prefixed perfective and its
// imperfective (вызвать: вызывать, собрать: собирать, прервать:
// прерывать, послать: посылать, распознать: распознавать, создать:
// создавать).
constexpr std::pair<std::string_view, std::string_view> kRootAlternations[] = {
    {"зва"_cp1251, "зыва"_cp1251}, {"бра"_cp1251, "бира"_cp1251},   {"дра"_cp1251, "дира"_cp1251},
    {"рва"_cp1251, "рыва"_cp1251}, {"сла"_cp1251, "сыла"_cp1251},   {"зна"_cp1251, "знава"_cp1251},
    {"да"_cp1251, "дава"_cp1251},  {"ста"_cp1251, "става"_cp1251},  {"жа"_cp1251, "жима"_cp1251}};

// The imperfective stems of the perfective stem `stem` (without -ть) whose
// root alternates: разобра (разбира), оста (остава), нажа (нажима).
std::vector<std::string> RootAlternated(const std::string& stem) {
  std::vector<std::string> stems;
  for (auto [perfective, imperfective] : kRootAlternations) {
    if (!stem.ends_with(perfective)) continue;
    std::string prefix = stem.substr(0, stem.size() - perfective.size());
    if (prefix.empty()) continue;
    stems.push_back(prefix + std::string(imperfective));
    // отозвать, разобрать: the vowel after the prefix goes (отзывать).
    if (prefix.back() == u'о'_cp1251 && prefix.size() >= 3) {
      stems.push_back(prefix.substr(0, prefix.size() - 1) + std::string(imperfective));
    }
  }
  return stems;
}

// The English of a verb, also of a perfective in -ить through its
// imperfective (присвоить: присваивать) or with the root vowel of its
// imperfective (отозвать: отзывать), of one behind a prefix (вызвать:
// call), or of a loan verb in -ировать.
std::string VerbEnglish(const std::string& verb) {
  auto is_verb = [](std::string_view code) { return !code.empty() && code[0] == '4'; };
  std::string english = EnglishOf(verb, is_verb);
  std::string_view sya = verb.ends_with("ся"_cp1251) ? "ся"_cp1251 : "";
  std::string body = verb.substr(0, verb.size() - sya.size());
  if (english.empty() && body.ends_with("ить"_cp1251) && body.size() >= kMinBase + 3) {
    for (const std::string& stem : ImperfectiveStems(body.substr(0, body.size() - 3))) {
      english = EnglishOf(stem + "ть"_cp1251 + std::string(sya), is_verb);
      if (!english.empty()) break;
    }
  }
  if (english.empty() && body.ends_with("ть"_cp1251)) {
    for (const std::string& stem : RootAlternated(body.substr(0, body.size() - 2))) {
      english = EnglishOf(stem + "ть"_cp1251 + std::string(sya), is_verb);
      if (!english.empty()) break;
    }
  }
  for (size_t k = 0; english.empty() && k < std::size(kPrefixes); ++k) {
    if (verb.starts_with(kPrefixes[k]) && verb.size() >= kPrefixes[k].size() + 4) {
      std::string rest = verb.substr(kPrefixes[k].size());
      english = EnglishOf(rest, is_verb);
      if (!english.empty()) english = std::string(EnglishPrefixOf(kPrefixes[k], rest)) + english;
    }
  }
  if (english.empty()) english = LoanVerbEnglish(verb);
  return english;
}

// The model adjective's readings for `ending` with the English `english`.
Reading* AdjectiveReadings(std::string_view ending, std::string_view stem, const std::string& english) {
  for (std::string_view model : kAdjectiveModels) {
    Reading* list = AnalyseAlone(std::string(model) + std::string(ending));
    DropReadings(list, [](const Reading& r) { return CodeOfReading(r) != kCodeAdjective; });
    if (list == nullptr) continue;
    std::string first = FullSource(*list);
    DropReadings(list, [&](const Reading& r) { return FullSource(r) != first; });
    for (Reading* r = list; r != nullptr; r = r->next) {
      StoreReadingText(*r, english);
      for (int v = 1; v <= r->variants_allocated(); ++v) {
        r->variant(v).translation = TranslationText(stem.substr(0, TranslationText::kCapacity));
      }
    }
    return list;
  }
  return nullptr;
}

// The English of the verb a participle's stem is made from: находящ(ся)
// (находятся: being), выздоровевш (выздороветь: recovered), вызванн
// (вызвать: called), измененн (изменить: changed).
std::string ParticipleEnglish(const std::string& stem, bool reflexive) {
  std::string_view sya = reflexive ? "ся"_cp1251 : "";
  auto ends = [&](std::string_view tail) { return stem.ends_with(tail) && stem.size() >= tail.size() + kMinBase; };
  std::string english;
  for (auto [tail, third] : {std::pair{"ущ"_cp1251, "ут"_cp1251}, std::pair{"ющ"_cp1251, "ют"_cp1251},
                             std::pair{"ащ"_cp1251, "ат"_cp1251}, std::pair{"ящ"_cp1251, "ят"_cp1251}}) {
    if (!ends(tail)) continue;
    std::string third_person = stem.substr(0, stem.size() - 1) + std::string(third).substr(1);
    english = VerbEnglish(third_person + std::string(sya));
    // имеющийся: a verb with no reflexive of its own (имеются) reads as
    // the plain one.
    if (english.empty() && reflexive) english = VerbEnglish(third_person);
    return english.empty() ? english : MakeEnglishIngForm(english);
  }
  bool after_consonant = stem.size() >= 2 && std::string_view("аеёиоуыэюяьй"_cp1251).find(stem[stem.size() - 2]) ==
                                                  std::string_view::npos;
  if (ends("ш"_cp1251) && !ends("вш"_cp1251) && after_consonant) {
    // возникший, достигших, принесший: the past active participle after
    // a consonant, of a verb in -нуть, -ать (its imperfective) or -ти.
    std::string base = stem.substr(0, stem.size() - 1);
    for (std::string_view verb_ending : {"нуть"_cp1251, "ать"_cp1251, "ти"_cp1251}) {
      if (!english.empty()) break;
      english = VerbEnglish(base + std::string(verb_ending) + std::string(sya));
      if (english.empty() && reflexive) english = VerbEnglish(base + std::string(verb_ending));
    }
  } else if (!reflexive && ends("им"_cp1251)) {
    // выводимый, представимый: the present passive of a verb in -ить, read
    // as the past participle.
    english = VerbEnglish(stem.substr(0, stem.size() - 2) + "ить"_cp1251);
  } else if (!reflexive && ends("уем"_cp1251)) {
    // контролируемый: the present passive, read as the past participle.
    english = VerbEnglish(stem.substr(0, stem.size() - 2) + "ют"_cp1251);
  } else if (ends("вш"_cp1251)) {
    english = VerbEnglish(stem.substr(0, stem.size() - 2) + "ть"_cp1251 + std::string(sya));
    if (english.empty() && reflexive) english = VerbEnglish(stem.substr(0, stem.size() - 2) + "ть"_cp1251);
  } else if (!reflexive && ends("енн"_cp1251)) {
    std::string base = stem.substr(0, stem.size() - 3);
    english = VerbEnglish(base + "ить"_cp1251);
    if (english.empty()) english = VerbEnglish(base + "еть"_cp1251);
    // запрещенный (запретить), освобожденный (освободить): the consonant
    // the participle alternates with.
    for (auto [perfective, participle] : kAlternations) {
      if (!english.empty()) break;
      if (base.ends_with(participle) && base.size() > participle.size() + 2) {
        english = VerbEnglish(base.substr(0, base.size() - participle.size()) + std::string(perfective) + "ить"_cp1251);
      }
    }
  } else if (!reflexive && ends("нн"_cp1251)) {
    english = VerbEnglish(stem.substr(0, stem.size() - 2) + "ть"_cp1251);
  } else if (!reflexive && (ends("аем"_cp1251) || ends("яем"_cp1251))) {
    // поддерживаемый, выполняемый: the present passive of a verb in -ать,
    // -ять, read as the past participle.
    english = VerbEnglish(stem.substr(0, stem.size() - 2) + "ть"_cp1251);
  } else if (!reflexive && stem.size() >= 4 && stem.ends_with("т"_cp1251) &&
             std::string_view("аиыуя"_cp1251).find(stem[stem.size() - 2]) != std::string_view::npos) {
    // забытый, взятый, убитый: the past passive in -т of a verb in -ть.
    english = VerbEnglish(stem + "ь"_cp1251);
  }
  return english.empty() ? english : EnglishParticipleOf(english);
}

// The English noun a relational adjective is made from: компьютерн
// (компьютер), лабораторн (лаборатория), сетев (сеть), возрастн (возраст).
std::string RelationalEnglish(const std::string& stem) {
  std::string base;
  if (stem.ends_with("енн"_cp1251) || stem.ends_with("ств"_cp1251)) return "";
  if (stem.ends_with("н"_cp1251)) {
    base = stem.substr(0, stem.size() - 1);
  } else if (stem.ends_with("ов"_cp1251) || stem.ends_with("ев"_cp1251) || stem.ends_with("ск"_cp1251)) {
    base = stem.substr(0, stem.size() - 2);
  }
  if (base.size() < 3) return "";
  auto is_noun = [](std::string_view code) { return code == kCodeNoun; };
  for (std::string_view ending : {""_cp1251, "ь"_cp1251, "а"_cp1251, "ия"_cp1251, "о"_cp1251}) {
    std::string english = EnglishOf(base + std::string(ending), is_noun);
    if (!english.empty()) return english;
  }
  return "";
}

// старейший, новейших, важнейшего: the superlative in -ейш-, -айш- of an
// adjective the dictionary has (oldest, newest, most important).
std::string SuperlativeEnglish(const std::string& stem) {
  if (!(stem.ends_with("ейш"_cp1251) || stem.ends_with("айш"_cp1251)) || stem.size() < kMinBase + 3) return "";
  std::string base = stem.substr(0, stem.size() - 3);
  // высочайший, глубочайший: the ч of the superlative is the adjective's к.
  std::vector<std::string> bases = {base};
  if (base.ends_with("ч"_cp1251)) bases.push_back(base.substr(0, base.size() - 1) + "к"_cp1251);
  for (const std::string& b : bases) {
    for (std::string_view ending : {"ый"_cp1251, "ий"_cp1251, "ой"_cp1251}) {
      std::string english = EnglishOf(b + std::string(ending), [](std::string_view code) { return code == kCodeAdjective; });
      if (english.empty()) continue;
      std::string comparative = EnglishComparative(english);
      if (comparative.starts_with("more ")) return "most " + english;
      return comparative.substr(0, comparative.size() - 2) + "est";
    }
  }
  return "";
}

// A participle or relational adjective: the model adjective's forms;
// `relational` false leaves the relational reading out.
Reading* GuessAdjective(const std::string& word, bool relational = true) {
  bool reflexive = word.ends_with("ся"_cp1251);
  std::string body = reflexive ? word.substr(0, word.size() - 2) : word;
  for (std::string_view ending : kAdjectiveEndings) {
    if (!body.ends_with(ending) || body.size() < ending.size() + kMinBase + 2) continue;
    std::string stem = body.substr(0, body.size() - ending.size());
    std::string english = ParticipleEnglish(stem, reflexive);
    if (english.empty() && !reflexive) english = SuperlativeEnglish(stem);
    if (english.empty() && !reflexive && relational) english = RelationalEnglish(stem);
    if (english.empty() && !reflexive) english = RespellLoanAdjective(stem);
    if (english.empty()) continue;
    return AdjectiveReadings(ending, stem, english);
  }
  return nullptr;
}

// визуально, автоматически (-о, -ски): the adverb of an adjective the guesser reads
// (a participle, a relational or a loan adjective), with the forms of an
// adverb of the dictionary.
Reading* GuessAdverb(const std::string& word) {
  bool in_o = word.ends_with("о"_cp1251);
  if (!(in_o || word.ends_with("ски"_cp1251)) || word.size() < kMinBase + 4) return nullptr;
  std::string stem = word.substr(0, word.size() - 1);
  std::string english;
  if (stem.ends_with("н"_cp1251) || stem.ends_with("к"_cp1251)) english = RespellLoanAdjective(stem);
  if (english.empty()) english = RelationalEnglish(stem);
  if (english.empty()) return nullptr;
  Reading* list = AnalyseAlone("очень"_cp1251);
  DropReadings(list, [](const Reading& r) { return CodeOfReading(r) != kCodeAdverb; });
  if (list == nullptr) return nullptr;
  FreeReadingList(list->next);
  StoreReadingText(*list, MakeEnglishAdverb(english));
  return list;
}

// быстрее, важнее: the comparative of the adjective, with the forms of
// больше.
Reading* GuessComparative(const std::string& word) {
  if (!word.ends_with("ее"_cp1251) || word.size() < kMinBase + 3) return nullptr;
  std::string stem = word.substr(0, word.size() - 2);
  for (std::string_view adjective_ending : {"ый"_cp1251, "ий"_cp1251, "ой"_cp1251}) {
    std::string english = EnglishOf(stem + std::string(adjective_ending),
                                    [](std::string_view code) { return code == kCodeAdjective; });
    if (english.empty()) continue;
    Reading* list = AnalyseAlone("больше"_cp1251);
    if (list == nullptr) return nullptr;
    FreeReadingList(list->next);
    StoreReadingText(*list, EnglishComparative(english));
    return list;
  }
  return nullptr;
}

// The imperfective a perfective is made from, in the same form: оказать,
// оказался (оказывать, оказывался); возникла, возникли (возникала);
// завершился, окончилась (завершался, оканчивалась).
Reading* GuessFromImperfective(const std::string& word) {
  // нажмите, подключите: a perfective's imperative read through the
  // imperfective's (нажимайте, подключайте), which the sentence rules take
  // for the instruction it is.
  static constexpr std::pair<std::string_view, std::string_view> kImperatives[] = {
      {"итесь"_cp1251, "йтесь"_cp1251}, {"ите"_cp1251, "йте"_cp1251}};
  static constexpr std::pair<std::string_view, std::string_view> kImperativeRoots[] = {
      {"жм"_cp1251, "жима"_cp1251}, {"йм"_cp1251, "нима"_cp1251}};
  for (auto [ending, imperfective_ending] : kImperatives) {
    if (!word.ends_with(ending) || word.size() < ending.size() + kMinBase + 1) continue;
    std::string stem = word.substr(0, word.size() - ending.size());
    std::vector<std::string> candidates = ImperfectiveStems(stem);
    for (auto [perfective, imperfective] : kImperativeRoots) {
      if (stem.ends_with(perfective)) {
        candidates.push_back(stem.substr(0, stem.size() - perfective.size()) + std::string(imperfective));
      }
    }
    for (const std::string& candidate : candidates) {
      Reading* list = AnalyseAlone(candidate + std::string(imperfective_ending));
      DropReadings(list, [](const Reading& r) { return !IsVerbClass(CodeOfReading(r)); });
      if (list != nullptr) return list;
    }
    break;
  }
  static constexpr std::string_view kEndings[] = {
      "ться"_cp1251, "лась"_cp1251, "лось"_cp1251, "лись"_cp1251, "лся"_cp1251, "ть"_cp1251,
      "ла"_cp1251,   "ло"_cp1251,   "ли"_cp1251,   "л"_cp1251};
  for (std::string_view ending : kEndings) {
    if (!word.ends_with(ending) || word.size() < ending.size() + kMinBase + 1) continue;
    std::string stem = word.substr(0, word.size() - ending.size());
    std::vector<std::string> candidates;
    if (stem.ends_with("и"_cp1251) && stem.size() >= kMinBase + 2) {
      candidates = ImperfectiveStems(stem.substr(0, stem.size() - 1));
    } else if (std::vector<std::string> roots = RootAlternated(stem); !roots.empty()) {
      candidates = roots;  // оста-ться, разобра-ть: остава-ться, разбира-ть
    } else if (stem.ends_with("а"_cp1251) && stem.size() >= 5) {
      // A shorter stem (оста-ться) meets another verb (остывать).
      std::string base = stem.substr(0, stem.size() - 1);
      candidates = {base + "ыва"_cp1251, base + "ива"_cp1251};
    } else if (ending != "ть"_cp1251 && ending != "ться"_cp1251) {
      candidates = {stem + "а"_cp1251};  // возник-ла: возника-ла
    }
    for (const std::string& candidate : candidates) {
      Reading* list = AnalyseAlone(candidate + std::string(ending));
      DropReadings(list, [](const Reading& r) {
        std::string_view code = CodeOfReading(r);
        return code.empty() || code[0] != '4';
      });
      if (list != nullptr) return list;
    }
  }
  return nullptr;
}

// The short passive participle of a verb the dictionary has only in
// another aspect or behind a prefix: присвоено (присвоить: присваивать),
// отозван (отозвать: звать), запрещён, забыты. It takes the forms of the
// short participle of a verb the dictionary has, with the English past
// participle of its own verb.
constexpr std::string_view kShortParticipleModel = "изменен"_cp1251;
Reading* GuessShortParticiple(const std::string& word) {
  std::string folded = word;
  for (char& c : folded) {
    if (c == u'ё'_cp1251) c = u'е'_cp1251;
  }
  for (std::string_view gender : {"а"_cp1251, "о"_cp1251, "ы"_cp1251, ""_cp1251}) {
    if (!folded.ends_with(gender)) continue;
    std::string body = folded.substr(0, folded.size() - gender.size());
    if (body.size() < kMinBase + 3) continue;
    std::string english;
    char before = body[body.size() - 2];
    if (body.ends_with("н"_cp1251) && std::string_view("аяе"_cp1251).find(before) != std::string_view::npos) {
      english = ParticipleEnglish(body + "н"_cp1251, false);
    } else if (body.ends_with("т"_cp1251) && std::string_view("ыиу"_cp1251).find(before) != std::string_view::npos) {
      english = ParticipleEnglish(body, false);
    }
    if (english.empty()) continue;
    Reading* list = AnalyseAlone(std::string(kShortParticipleModel) + std::string(gender));
    DropReadings(list, [](const Reading& r) { return CodeOfReading(r) != kCodeShortAdjective; });
    if (list == nullptr) return nullptr;
    FreeReadingList(list->next);
    StoreReadingText(*list, english);
    if (!list->base.empty()) list->base = SourceText(english.substr(0, SourceText::kCapacity));
    for (int v = 1; v <= list->variants_allocated(); ++v) {
      list->variant(v).translation = TranslationText(std::string_view(body).substr(0, TranslationText::kCapacity));
    }
    return list;
  }
  return nullptr;
}

// A loan noun's declension: the endings after its stem, the model noun
// whose forms those endings give, and what the stem takes to make the
// nominative singular.
struct LoanDeclension {
  std::string_view lemma_tail;
  std::string_view model;
  std::span<const std::string_view> endings;
};
constexpr std::string_view kIaEndings[] = {"иями"_cp1251, "иях"_cp1251, "иям"_cp1251, "ией"_cp1251, "ия"_cp1251,
                                           "ии"_cp1251,   "ию"_cp1251,  "ий"_cp1251};
// The feminine genitive plural (вакцин) is left out: it reads as the
// masculine nominative.
constexpr std::string_view kHardFeminineEndings[] = {"ами"_cp1251, "ам"_cp1251, "ах"_cp1251, "ой"_cp1251,
                                                     "а"_cp1251,   "ы"_cp1251,  "е"_cp1251,  "у"_cp1251};
constexpr std::string_view kVelarFeminineEndings[] = {"ами"_cp1251, "ам"_cp1251, "ах"_cp1251, "ой"_cp1251,
                                                      "а"_cp1251,   "и"_cp1251,  "е"_cp1251,  "у"_cp1251};
constexpr std::string_view kHardMasculineEndings[] = {"ами"_cp1251, "ам"_cp1251, "ах"_cp1251, "ов"_cp1251, "ом"_cp1251,
                                                      "а"_cp1251,   "у"_cp1251,  "е"_cp1251,  "ы"_cp1251,  ""_cp1251};
constexpr std::string_view kVelarMasculineEndings[] = {"ами"_cp1251, "ам"_cp1251, "ах"_cp1251, "ов"_cp1251, "ом"_cp1251,
                                                       "а"_cp1251,   "у"_cp1251,  "е"_cp1251,  "и"_cp1251,  ""_cp1251};
constexpr LoanDeclension kLoanDeclensions[] = {
    {"ия"_cp1251, "истор"_cp1251, kIaEndings},
    {"а"_cp1251, "книг"_cp1251, kVelarFeminineEndings},
    {"а"_cp1251, "работ"_cp1251, kHardFeminineEndings},
    {""_cp1251, "мальчик"_cp1251, kVelarMasculineEndings},
    {""_cp1251, "урок"_cp1251, kVelarMasculineEndings},
    {""_cp1251, "студент"_cp1251, kHardMasculineEndings},
    {""_cp1251, "стол"_cp1251, kHardMasculineEndings},
};

bool Velar(char c) { return c == u'к'_cp1251 || c == u'г'_cp1251 || c == u'х'_cp1251; }

// A person's loan noun (терапевт is not one): -ист, -олог.
bool LoanPerson(std::string_view lemma) { return lemma.ends_with("ист"_cp1251) || lemma.ends_with("олог"_cp1251); }

// вакцинации, мониторинга, протеазы: a loan noun respelled, with the cases
// and numbers of a model noun of its declension.
Reading* GuessLoanNoun(const std::string& word) {
  for (const LoanDeclension& d : kLoanDeclensions) {
    bool velar_model = d.model.ends_with("к"_cp1251) || d.model.ends_with("г"_cp1251);
    bool person_model = d.model == "мальчик"_cp1251 || d.model == "студент"_cp1251;
    for (std::string_view ending : d.endings) {
      if (!word.ends_with(ending) || word.size() < ending.size() + kMinBase + 1) continue;
      std::string stem = word.substr(0, word.size() - ending.size());
      if (d.lemma_tail != "ия"_cp1251) {
        if (Velar(stem.back()) != velar_model) continue;
        if (d.lemma_tail.empty() && LoanPerson(stem) != person_model) continue;
      } else if (ending == "ий"_cp1251 &&
                 std::string_view("цсзгфмр"_cp1251).find(stem.back()) == std::string_view::npos) {
        continue;  // третий, вчерашний: an adjective, not a genitive plural
      }
      std::string lemma = stem + std::string(d.lemma_tail);
      std::string english = RespellLoanNoun(lemma);
      if (english.empty()) continue;
      Reading* list = ModelReadings(d.model, ending, stem, english);
      if (list != nullptr) return list;
    }
  }
  return nullptr;
}

// инфицирует, мутировали, конфликтуют: a verb in -ировать, or in -овать
// of a noun, with the forms of использовать.
// конфликтуют, фильтровать: the stem and tail of a verb in -овать made
// from a noun (конфликт), "" when it is none. The tails -ую, -уй are left
// out: an adjective's accusative ends so (файловую).
std::pair<std::string, std::string_view> DenominalVerbStem(const std::string& word) {
  for (std::string_view tail : kLoanVerbTails) {
    if (!word.ends_with(tail)) continue;
    if (tail == "ую"_cp1251 || tail == "уй"_cp1251 || word.size() < tail.size() + kMinBase + 1) return {};
    return {word.substr(0, word.size() - tail.size()), tail};
  }
  return {};
}

Reading* GuessLoanVerb(const std::string& word) {
  auto [stem, tail] = LoanVerbStem(word);
  std::string english;
  if (!stem.empty()) {
    english = LoanVerbEnglish(word);
  } else if (auto [noun, noun_tail] = DenominalVerbStem(word); !noun.empty()) {
    english = EnglishOf(noun, [](std::string_view code) { return code == kCodeNoun; });
    tail = noun_tail;
  }
  if (english.empty()) return nullptr;
  Reading* list = AnalyseAlone(std::string(kLoanVerbModel) + std::string(tail));
  DropReadings(list, [](const Reading& r) { return !VerbLike(CodeOfReading(r)); });
  if (list == nullptr) return nullptr;
  std::string first = FullSource(*list);
  DropReadings(list, [&](const Reading& r) { return FullSource(r) != first; });
  // The model's text is its English verb in the form of its reading (use,
  // used, using): the loan takes the same form.
  std::string model_english = EnglishOf(std::string(kLoanVerbModel) + "овать"_cp1251,
                                        [](std::string_view code) { return !code.empty() && code[0] == '4'; });
  const std::pair<std::string, std::string> forms[] = {
      {MakeEnglishPastForm(model_english), MakeEnglishPastForm(english)},
      {MakeEnglishIngForm(model_english), MakeEnglishIngForm(english)},
      {PluralizeWord(model_english), PluralizeWord(english)}};
  std::string body = word.substr(0, word.size() - tail.size());
  for (Reading* r = list; r != nullptr; r = r->next) {
    std::string text = english;
    for (const auto& [model_form, form] : forms) {
      if (FullSource(*r) == model_form) text = form;
    }
    StoreReadingText(*r, text);
    if (!r->base.empty()) r->base = SourceText(english.substr(0, SourceText::kCapacity));
    for (int v = 1; v <= r->variants_allocated(); ++v) {
      r->variant(v).translation = TranslationText(std::string_view(body).substr(0, TranslationText::kCapacity));
    }
  }
  return list;
}

Reading* GuessWithoutPrefix(const std::string& word, bool nested);

// The prefixes of nouns that English writes with its own: подменю
// (submenu), подсеть (subnet), автозапуск (autostart), переустановка
// (reinstallation). The noun after the prefix keeps its cases.
constexpr std::pair<std::string_view, std::string_view> kNounPrefixes[] = {
    {"авто"_cp1251, "auto"}, {"пере"_cp1251, "re"}, {"под"_cp1251, "sub"}};

Reading* GuessPrefixedNoun(const std::string& word) {
  for (auto [prefix, english] : kNounPrefixes) {
    if (!word.starts_with(prefix) || word.size() < prefix.size() + 4) continue;
    std::string rest = word.substr(prefix.size());
    Reading* list = AnalyseAlone(rest);
    DropReadings(list, [](const Reading& r) { return CodeOfReading(r) != kCodeNoun; });
    // подключение is a verb's noun, not a sub-inclusion: под- of a verbal
    // noun belongs to the verb.
    if (list == nullptr && prefix != "под"_cp1251) list = GuessVerbalNoun(rest);
    if (list == nullptr) continue;
    for (Reading* r = list; r != nullptr; r = r->next) {
      std::string text = FullSource(*r);
      if (text.empty() || text.find(' ') != std::string::npos) continue;
      StoreReadingText(*r, std::string(english) + text);
      if (!r->base.empty()) r->base = SourceText((std::string(english) + r->base.str()).substr(0, SourceText::kCapacity));
    }
    return list;
  }
  return nullptr;
}

Reading* GuessShortParticiple(const std::string& word);

// неиспользуемый, нераспознанные, непатогенный: the adjective or
// participle after не-, its English with un- (a past participle:
// unused) or non- (any other: non-local). A relational adjective's guess
// (замедлительный: of a moderator) is too loose to negate.
Reading* GuessNegatedAdjective(const std::string& word) {
  if (!word.starts_with("не"_cp1251) || word.size() < 8) return nullptr;
  std::string rest = word.substr(2);
  Reading* list = AnalyseAlone(rest);
  DropReadings(list, [](const Reading& r) {
    std::string_view code = CodeOfReading(r);
    return code != kCodeParticiple && code != kCodeAdjective && code != kCodeShortAdjective;
  });
  if (list == nullptr) list = GuessAdjective(rest, false);
  if (list == nullptr) list = GuessShortParticiple(rest);
  for (Reading* r = list; r != nullptr; r = r->next) {
    std::string text = FullSource(*r);
    if (text.empty() || text.find(' ') != std::string::npos) continue;
    bool participle = text.ends_with("ed") || text.ends_with("en") || text.ends_with("wn");
    StoreReadingText(*r, (participle ? "un" : "non-") + text);
  }
  return list;
}

Reading* GuessDerived(const std::string& word, bool nested) {
  Reading* list = GuessVerbalNoun(word);
  if (list == nullptr) list = GuessQualityNoun(word);
  if (list == nullptr) list = GuessAdjective(word);
  if (list == nullptr) list = GuessShortParticiple(word);
  if (list == nullptr) list = GuessComparative(word);
  if (list == nullptr) list = GuessAdverb(word);
  if (list == nullptr) list = GuessFromImperfective(word);
  if (list == nullptr && !nested) list = GuessWithoutPrefix(word, true);
  if (list == nullptr && !nested) list = GuessPrefixedNoun(word);
  if (list == nullptr && !nested) list = GuessNegatedAdjective(word);
  // A word written with a capital inside the sentence is a name, not a
  // loan: the name rules read it.
  bool name = WordCount() > 0 && CapitalsOf(pending.Case(1)) != 0;
  if (list == nullptr && !name) list = GuessLoanVerb(word);
  if (list == nullptr && !name) list = GuessLoanNoun(word);
  return list;
}

// протестировать, пострадавших: the verb without its prefix.
Reading* GuessWithoutPrefix(const std::string& word, bool nested) {
  for (std::string_view prefix : kPrefixes) {
    if (!word.starts_with(prefix) || word.size() < prefix.size() + 3) continue;
    std::string rest = word.substr(prefix.size());
    Reading* list = AnalyseAlone(rest);
    DropReadings(list, [](const Reading& r) { return !VerbLike(CodeOfReading(r)); });
    if (list == nullptr && nested && prefix != "о"_cp1251) list = GuessVerbalNoun(rest);
    for (Reading* r = list; r != nullptr; r = r->next) PrefixLastWord(*r, EnglishPrefixOf(prefix, rest));
    if (list != nullptr) return list;
  }
  return nullptr;
}

}  // namespace

std::string EnglishComparative(std::string_view adjective) {
  std::string a(adjective);
  int groups = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    bool vowel = std::string_view("aeiou").find(a[i]) != std::string_view::npos;
    bool after_vowel = i > 0 && std::string_view("aeiou").find(a[i - 1]) != std::string_view::npos;
    if (vowel && !after_vowel) ++groups;
  }
  bool silent_e = a.size() > 3 && a.ends_with("e") && groups == 2;
  if (a.size() > 6 || (groups > 1 && !silent_e && !a.ends_with("y")) || groups > 2) return "more " + a;
  if (a.ends_with("e")) return a + "r";
  if (a.size() > 2 && a.ends_with("y")) return a.substr(0, a.size() - 1) + "ier";
  size_t n = a.size();
  // big: bigger; fast: faster.
  if (n >= 3 && std::string_view("bdgmnpt").find(a[n - 1]) != std::string_view::npos &&
      std::string_view("aeiou").find(a[n - 2]) != std::string_view::npos &&
      std::string_view("aeiou").find(a[n - 3]) == std::string_view::npos) {
    return a + a.back() + "er";
  }
  return a + "er";
}

std::string EnglishNounOfAdjective(std::string_view adjective) {
  std::string a(adjective);
  auto cut = [&](size_t n) { return a.substr(0, a.size() - n); };
  if (a.ends_with("ble")) return cut(3) + "bility";
  if (a.ends_with("al")) return a + "ity";
  if (a.ends_with("ive")) return cut(1) + "ity";
  if (a.ends_with("ent")) return cut(1) + "ce";
  if (a.ends_with("ant")) return cut(1) + "ce";
  if (a.ends_with("ic")) return a + "ity";
  // ready: readiness, but dry: dryness (no vowel before the y).
  if (a.size() > 2 && a.ends_with("y") && a.find_first_of("aeiou") < a.size() - 1) return cut(1) + "iness";
  return a + "ness";
}

bool GuessRussianWord(const std::string& word) {
  if (guessing || word.size() < 5) return false;
  for (char c : word) {
    auto b = static_cast<uint8_t>(c);
    if (b < 0xE0 && b != 0xB8) return false;  // small Russian letters only
  }
  guessing = true;
  Reading* list = GuessDerived(word, false);
  guessing = false;
  if (list == nullptr) return false;
  FreeReadingList(sentence_model.pending_readings);
  sentence_model.pending_readings = list;
  return true;
}

}  // namespace vesk
