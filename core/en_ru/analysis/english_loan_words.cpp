#include "core/en_ru/analysis/english_loan_words.h"

#include "core/frame/io/cp1251_literal.h"

namespace vesk {

namespace {

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }
bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// Letter groups that the plain rules would read otherwise, wherever they
// stand.
struct Group {
  std::string_view english;
  std::string_view russian;
};
constexpr Group kGroups[] = {
    {"pleur", "плевр"_cp1251}, {"rheum", "ревм"_cp1251},  {"quin", "хин"_cp1251},
    {"pneu", "пнев"_cp1251},   {"plasm", "плазм"_cp1251}, {"chemi", "хими"_cp1251},
    {"neu", "ней"_cp1251},     {"leu", "лей"_cp1251},     {"sch", "сх"_cp1251},
    {"tch", "ч"_cp1251},       {"ch", "х"_cp1251},        {"ph", "ф"_cp1251},
    {"th", "т"_cp1251},        {"rrh", "р"_cp1251},       {"rh", "р"_cp1251},
    {"sh", "ш"_cp1251},        {"kh", "х"_cp1251},        {"zh", "ж"_cp1251},
    {"ck", "к"_cp1251},        {"qu", "кв"_cp1251},       {"ae", "е"_cp1251},
    {"oe", "е"_cp1251},        {"eu", "ев"_cp1251},       {"ou", "у"_cp1251},
};

}  // namespace

std::string RespellLearnedLetters(std::string_view w, bool drug_name, size_t end) {
  std::string out;
  if (end > w.size()) end = w.size();
  auto at = [&w](size_t k) { return k < w.size() ? w[k] : '\0'; };
  size_t i = 0;
  // A word's first vowel letter e is э (etiology, exon), eu эв, euro евро.
  if (w.starts_with("euro")) {
    out = "евро"_cp1251;
    i = 4;
  } else if (w.starts_with("eu")) {
    out = "эв"_cp1251;
    i = 2;
  } else if (w.starts_with("ae") || w.starts_with("oe")) {
    out = "э"_cp1251;
    i = 2;
  } else if (w.starts_with("ex") && w.size() > 2 && IsVowel(w[2])) {
    // ex before a vowel is экз (exon, exocytosis).
    out = "экз"_cp1251;
    i = 2;
  } else if (w.starts_with("e")) {
    out = "э"_cp1251;
    i = 1;
  }
  while (i < end) {
    bool matched = false;
    for (const Group& g : kGroups) {
      if (w.substr(i).starts_with(g.english) && i + g.english.size() <= end) {
        out += g.russian;
        i += g.english.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const char c = w[i];
    const char n = at(i + 1);
    const char p = i > 0 ? w[i - 1] : '\0';
    switch (c) {
      case 'a': out += "а"_cp1251; break;
      case 'b': out += "б"_cp1251; break;
      case 'c':
        if (n == 'c' && (at(i + 2) == 'e' || at(i + 2) == 'i' || at(i + 2) == 'y')) {
          out += "кц"_cp1251;
          ++i;
        } else {
          out += (n == 'e' || n == 'i' || n == 'y') ? "ц"_cp1251 : "к"_cp1251;
        }
        break;
      case 'd': out += "д"_cp1251; break;
      case 'e':
        // A vowel before it leaves it э (aerobic), a final e is silent.
        if (i + 1 == w.size()) break;
        out += (p == 'a' || p == 'o' || p == 'u') ? "э"_cp1251 : "е"_cp1251;
        break;
      case 'f': out += "ф"_cp1251; break;
      case 'g': out += "г"_cp1251; break;
      case 'h': out += "г"_cp1251; break;
      case 'i': out += "и"_cp1251; break;
      case 'j': out += "дж"_cp1251; break;
      case 'k': out += "к"_cp1251; break;
      case 'l': out += "л"_cp1251; break;
      case 'm': out += "м"_cp1251; break;
      case 'n': out += "н"_cp1251; break;
      case 'o': out += "о"_cp1251; break;
      case 'p': out += "п"_cp1251; break;
      case 'r': out += "р"_cp1251; break;
      case 's':
        // Between vowels a learned word's s is з (protease, positive), but
        // not in the made names of drugs (remdesivir).
        // Nor at the seam of a compound's linking o (immunosuppression).
        out += (!drug_name && IsVowel(p) && IsVowel(n) && n != 'y' && !(p == 'o' && n == 'u')) ? "з"_cp1251
                                                                                             : "с"_cp1251;
        break;
      case 't':
        // -tia, -tio-, -tiu- after a letter that is no s: ци (potential).
        if (n == 'i' && i >= 2 && p != 's' && (at(i + 2) == 'a' || at(i + 2) == 'o' || at(i + 2) == 'u')) {
          // The i may belong to a suffix written after the root (-ia).
          out += i + 1 < end ? "ци"_cp1251 : "ц"_cp1251;
          ++i;
        } else {
          out += "т"_cp1251;
        }
        break;
      case 'u': out += "у"_cp1251; break;
      case 'v': out += "в"_cp1251; break;
      case 'w': out += "в"_cp1251; break;
      case 'x': out += "кс"_cp1251; break;
      case 'y':
        // After a vowel й (oy), else и (hypoxia, cytokine).
        out += (p == 'a' || p == 'e' || p == 'o') ? "й"_cp1251 : "и"_cp1251;
        break;
      case 'z': out += "з"_cp1251; break;
      default: break;
    }
    ++i;
  }
  return out;
}

namespace {

enum class Kind { kNoun, kAdjective };

// One learned suffix: the English ending, the Russian letters that replace
// it in the stem, and the paradigms it gives.
struct Suffix {
  std::string_view english;
  std::string_view russian;
  Kind kind;
  char gender;                  // nouns
  std::string_view singular;    // the paradigm (an adjective's)
  std::string_view plural;      // nouns
  size_t min_root = 3;          // the shortest part of the word before it
  bool animate = false;
  bool drug = false;            // a made drug name: s stays с
};

// Longer endings before the endings they end with.
constexpr Suffix kSuffixes[] = {
    // Persons and sciences.
    {"ologist", "олог"_cp1251, Kind::kNoun, '1', "а2"_cp1251, "г4"_cp1251, 2, true},
    {"ology", "олог"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"ography", "ограф"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"opathy", "опат"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"pathy", "пат"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"oscopy", "оскоп"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"ometry", "ометр"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"ectomy", "эктом"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"otomy", "отом"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 2},
    {"therapy", "терап"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"chemistry", "хим"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"phagy", "фаг"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"megaly", "мегал"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"rrhoea", "ре"_cp1251, Kind::kNoun, '3', "б3"_cp1251, "д5"_cp1251, 3},
    {"rrhea", "ре"_cp1251, Kind::kNoun, '3', "б3"_cp1251, "д5"_cp1251, 3},
    {"aemia", "ем"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"emia", "ем"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    // Processes.
    {"isation", "изац"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ization", "изац"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ation", "ац"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ition", "иц"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ction", "кц"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ption", "пц"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ssion", "сс"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"usion", "уз"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ension", "енз"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"ersion", "ерс"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    {"asion", "аз"_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 3},
    // Conditions.
    {"itis", "ит"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"iasis", "иаз"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"osis", "оз"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"genesis", "генез"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"ysis", "из"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"asis", "аз"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4},
    {"oma", "ом"_cp1251, Kind::kNoun, '3', "б1"_cp1251, "д1"_cp1251, 3},
    {"ia", ""_cp1251, Kind::kNoun, '3', "б6"_cp1251, "д8"_cp1251, 4},
    // Substances, cells, drugs.
    {"ase", "аз"_cp1251, Kind::kNoun, '3', "б1"_cp1251, "д1"_cp1251, 3},
    {"ose", "оз"_cp1251, Kind::kNoun, '3', "б1"_cp1251, "д1"_cp1251, 4},
    {"cyte", "цит"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 2},
    {"scope", "скоп"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"tope", "топ"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"phil", "фил"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"cide", "цид"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"blast", "бласт"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"phage", "фаг"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"gram", "грамм"_cp1251, Kind::kNoun, '3', "б1"_cp1251, "д1"_cp1251, 4},
    {"plasm", "плазм"_cp1251, Kind::kNoun, '3', "б1"_cp1251, "д1"_cp1251, 3},
    {"some", "сом"_cp1251, Kind::kNoun, '3', "б1"_cp1251, "д1"_cp1251, 4},
    {"omer", "омер"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 2},
    {"virus", "вирус"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"quine", "хин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3, false, true},
    {"vir", "вир"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4, false, true},
    {"mab", "маб"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4, false, true},
    {"nib", "ниб"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4, false, true},
    {"mycin", "мицин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 2, false, true},
    {"cillin", "циллин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 2, false, true},
    {"floxacin", "флоксацин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 2, false, true},
    {"azole", "азол"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3, false, true},
    {"olol", "олол"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3, false, true},
    {"pril", "прил"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3, false, true},
    {"sartan", "сартан"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 2, false, true},
    {"statin", "статин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3, false, true},
    {"ein", "еин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"kine", "кин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"amine", "амин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"ide", "ид"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4},
    {"sone", "зон"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3, false, true},
    {"olone", "олон"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"one", "он"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4},
    {"type", "тип"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"gonist", "гонист"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 1},
    {"oid", "оид"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 3},
    {"gen", "ген"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4},
    {"ome", "ом"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4},
    {"ism", "изм"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 4},
    {"ics", "ик"_cp1251, Kind::kNoun, '3', "б2"_cp1251, "д3"_cp1251, 4},
    // Adjectives.
    {"ological", "ологическ"_cp1251, Kind::kAdjective, ' ', "а3"_cp1251, "", 2},
    {"ical", "ическ"_cp1251, Kind::kAdjective, ' ', "а3"_cp1251, "", 3},
    {"genic", "генн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
    {"morbid", "морбидн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 2},
    {"omic", "омн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
    {"morphic", "морфн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
    {"ic", "ическ"_cp1251, Kind::kAdjective, ' ', "а3"_cp1251, "", 4},
    {"ial", "иальн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ual", "уальн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"al", "альн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"geneous", "генн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
    {"genous", "генн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
    {"omous", "омн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
    {"ious", "иозн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ous", "озн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ive", "ивн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ile", "ильн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ary", "арн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ory", "орн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 4},
    {"ular", "улярн"_cp1251, Kind::kAdjective, ' ', "а1"_cp1251, "", 3},
};

// Nouns made of a long learned root whose ending native English words share
// (protein, interferon, striatum, hypothalamus, surfactant): taken only
// after a longer root with a consonant before the ending.
constexpr Suffix kWeakSuffixes[] = {
    {"in", "ин"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 5},
    {"on", "он"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 5},
    {"ol", "ол"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 5},
    {"um", "ум"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 6},
    {"us", "ус"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 6},
    {"ant", "ант"_cp1251, Kind::kNoun, '1', "а1"_cp1251, "г1"_cp1251, 5},
};

// Letter groups of native English words, which no learned word of these
// suffixes holds (bitcoin, snowman, thoughtful).
bool LooksNative(std::string_view w) {
  // English prefixes (overreaction, upregulation) make no Russian loan.
  for (std::string_view start : {"over", "under", "out", "self", "fore", "down", "up"}) {
    if (w.starts_with(start)) return true;
  }
  // A compound on "file" (configfile, logfile) is no -ile adjective.
  if (w.ends_with("file")) return true;
  for (std::string_view g : {"w", "gh", "ee", "oo", "ck", "ai", "ay", "oy", "tch", "dge"}) {
    if (w.find(g) != std::string_view::npos) {
      // oo stands in a few learned words (zoonosis, oocyte).
      if (g == "oo" && (w.find("zoo") != std::string_view::npos || w.starts_with("oo"))) continue;
      return true;
    }
  }
  return false;
}

bool Respell(std::string_view word, const Suffix& s, LearnedWord& out) {
  if (!word.ends_with(s.english) || word.size() < s.english.size() + s.min_root) return false;
  size_t root_size = word.size() - s.english.size();
  // The root's letters are read with the suffix after them (c before -ia,
  // -ic is ц).
  std::string root = RespellLearnedLetters(word, s.drug, root_size);
  // chem before -ic is хим (химический), as chemi- is.
  if (word.substr(0, root_size).ends_with("chem") && s.english.starts_with("ic")) {
    root.replace(root.size() - 2, 1, "и"_cp1251);
  }
  if (root.empty()) return false;
  out.stem = root + std::string(s.russian);
  out.code = s.kind == Kind::kNoun ? "33" : "22";
  out.gender = s.gender;
  out.animate = s.animate;
  out.paradigm = s.singular;
  out.second_paradigm = s.plural;
  return true;
}

bool RespellSingular(std::string_view word, LearnedWord& out) {
  if (word.size() < 5 || LooksNative(word)) return false;
  for (const Suffix& s : kSuffixes) {
    if (Respell(word, s, out)) return true;
  }
  for (const Suffix& s : kWeakSuffixes) {
    size_t root_size = word.size() - s.english.size();
    if (!word.ends_with(s.english) || root_size < s.min_root) continue;
    const char before = word[root_size - 1];
    // A vowel before -in, -on, -us (protein, -ion, -ous) is no such noun.
    // Nor is a Latin adjective in -itus (mellitus).
    if (IsVowel(before) || word.ends_with("ion") || word.ends_with("ous") || word.ends_with("itus")) continue;
    if (Respell(word, s, out)) return true;
  }
  return false;
}

// The plural paradigm of a masculine noun whose stem ends in г, к, х, ж, ш,
// ч or щ takes и (стероиды, but кофакторы; антибиотики).
void MakePlural(LearnedWord& out) {
  std::string_view singular = out.paradigm;
  out.paradigm = out.second_paradigm;
  out.second_paradigm = singular;
  out.gender = '2';
  const char last = out.stem.empty() ? '\0' : out.stem.back();
  if (out.paradigm == "г1"_cp1251 && std::string_view("гкхжшчщ"_cp1251).find(last) != std::string_view::npos) {
    out.paradigm = "г3"_cp1251;
  }
  if (out.paradigm == "д1"_cp1251 && std::string_view("гкхжшчщ"_cp1251).find(last) != std::string_view::npos) {
    out.paradigm = "д3"_cp1251;
  }
}

}  // namespace

bool RespellLearnedWord(std::string_view word, LearnedWord& out) {
  for (char c : word) {
    if (!IsLetter(c)) return false;
  }
  out = LearnedWord();
  // Adverbs of learned adjectives.
  if (word.ends_with("ically") && word.size() >= 9) {
    if (!RespellSingular(word.substr(0, word.size() - 2), out) || out.code != "22") return false;
    out.stem += "и"_cp1251;
    out.code = "66";
    out.paradigm = out.second_paradigm = "";
    return true;
  }
  if (word.ends_with("ally") && word.size() >= 8) {
    if (!RespellSingular(word.substr(0, word.size() - 2), out) || out.code != "22") return false;
    out.stem += "о"_cp1251;
    out.code = "66";
    out.paradigm = out.second_paradigm = "";
    return true;
  }
  // English plurals of learned nouns: -ies of -y, -ses of -sis, -s.
  if (word.ends_with("s") && !word.ends_with("ss") && !word.ends_with("us") && !word.ends_with("sis") &&
      !word.ends_with("ics")) {
    std::string singular(word.substr(0, word.size() - 1));
    LearnedWord plural;
    bool found = false;
    if (word.ends_with("ies")) {
      found = RespellSingular(std::string(word.substr(0, word.size() - 3)) + "y", plural) ||
              RespellSingular(singular, plural);
    } else if (word.ends_with("ses") && !word.ends_with("ases")) {
      // -oses, -yses of -osis, -ysis; -ases are of -ase (proteases).
      found = RespellSingular(std::string(word.substr(0, word.size() - 2)) + "is", plural) ||
              RespellSingular(singular, plural);
    } else {
      found = RespellSingular(singular, plural);
    }
    if (found && plural.code == "33" && !plural.second_paradigm.empty()) {
      MakePlural(plural);
      out = plural;
      return true;
    }
    if (found) return false;
  }
  return RespellSingular(word, out);
}

}  // namespace vesk
