#include "core/ru_en/analysis/russian_loan_words.h"

#include <span>
#include <utility>

#include "core/frame/io/cp1251_literal.h"

namespace vesk {

namespace {

struct Respelling {
  std::string_view russian;
  std::string_view english;
};

// Word starts of Greek and Latin roots whose letters the plain rules would
// spell otherwise (г for h, ф for ph, ней for neu, дез for dis).
constexpr Respelling kStarts[] = {
    {"гипер"_cp1251, "hyper"},    {"гипо"_cp1251, "hypo"},     {"гидро"_cp1251, "hydro"},
    {"гемо"_cp1251, "hemo"},      {"гем"_cp1251, "hem"},       {"гетеро"_cp1251, "hetero"},
    {"гомо"_cp1251, "homo"},      {"гигиен"_cp1251, "hygien"}, {"гормон"_cp1251, "hormon"},
    {"госпитал"_cp1251, "hospital"}, {"гуман"_cp1251, "human"}, {"гибрид"_cp1251, "hybrid"},
    {"гипотез"_cp1251, "hypothes"}, {"нейро"_cp1251, "neuro"},  {"нейтр"_cp1251, "neutr"},
    {"дез"_cp1251, "dis"},        {"псевдо"_cp1251, "pseudo"}, {"психо"_cp1251, "psycho"},
    {"пневмо"_cp1251, "pneumo"},  {"пневм"_cp1251, "pneum"},   {"эпи"_cp1251, "epi"},
};

// Greek roots anywhere in the word that write ф as ph.
constexpr std::string_view kPhRoots[] = {
    "фарм"_cp1251, "физи"_cp1251, "фил"_cp1251, "фос"_cp1251, "фаз"_cp1251,  "фаг"_cp1251,
    "граф"_cp1251, "морф"_cp1251, "троф"_cp1251, "сфер"_cp1251, "лимф"_cp1251, "фон"_cp1251,
    "фото"_cp1251, "фарин"_cp1251, "офтальм"_cp1251, "тиф"_cp1251, "фен"_cp1251};

bool IsVowel(char c) {
  for (char v : "аеёиоуыэюя"_cp1251) {
    if (c == v) return true;
  }
  return false;
}

// Noun endings, the longer before those they end with.
constexpr Respelling kNounEndings[] = {
    {"ологист"_cp1251, "ologist"}, {"олог"_cp1251, "ologist"},  {"логия"_cp1251, "logy"},
    {"графия"_cp1251, "graphy"},   {"метрия"_cp1251, "metry"},  {"скопия"_cp1251, "scopy"},
    {"патия"_cp1251, "pathy"},     {"терапия"_cp1251, "therapy"}, {"номия"_cp1251, "nomy"},
    {"ация"_cp1251, "ation"},      {"кция"_cp1251, "ction"},    {"енция"_cp1251, "ence"},
    {"анция"_cp1251, "ance"},      {"ция"_cp1251, "tion"},      {"ксия"_cp1251, "xia"},
    {"ссия"_cp1251, "ssion"},
    {"сия"_cp1251, "sion"},        {"узия"_cp1251, "usion"},    {"озия"_cp1251, "osion"},
    {"зия"_cp1251, "sia"},         {"емия"_cp1251, "emia"},     {"гия"_cp1251, "gy"},
    {"фия"_cp1251, "phy"},         {"ория"_cp1251, "ory"},      {"ерия"_cp1251, "eria"},
    {"алия"_cp1251, "aly"},        {"ия"_cp1251, "ia"},         {"изм"_cp1251, "ism"},
    {"ист"_cp1251, "ist"},         {"цит"_cp1251, "cyte"},
    {"оз"_cp1251, "osis"},         {"аза"_cp1251, "ase"},       {"оза"_cp1251, "ose"},
    {"ома"_cp1251, "oma"},         {"ема"_cp1251, "em"},        {"ура"_cp1251, "ure"},
    {"ина"_cp1251, "ine"},         {"ика"_cp1251, "ics"},       {"инг"_cp1251, "ing"},
    {"ент"_cp1251, "ent"},         {"ант"_cp1251, "ant"},       {"ид"_cp1251, "ide"},
    {"ген"_cp1251, "gen"},         {"метр"_cp1251, "meter"},    {"граф"_cp1251, "graph"},
    {"скоп"_cp1251, "scope"},
};

// Endings native words share (забор, автобус, магазин): taken only for a
// long word.
constexpr Respelling kWeakNounEndings[] = {
    {"ор"_cp1251, "or"}, {"ер"_cp1251, "er"}, {"ус"_cp1251, "us"}, {"ум"_cp1251, "um"},
    {"ат"_cp1251, "ate"}, {"ин"_cp1251, "in"}, {"он"_cp1251, "on"}, {"ол"_cp1251, "ol"},
    {"ит"_cp1251, "itis"},
};
constexpr size_t kWeakMinLength = 7;

// Adjective stems (before -ый, -ий, -ой): suffixes only loans have, and
// those native adjectives share (остальной, повторный), taken only after a
// longer root.
constexpr Respelling kAdjectiveEndings[] = {
    {"ологическ"_cp1251, "ological"}, {"ическ"_cp1251, "ic"}, {"ативн"_cp1251, "ative"},
    {"ивн"_cp1251, "ive"},            {"ционн"_cp1251, "tional"},
};
constexpr Respelling kWeakAdjectiveEndings[] = {
    {"аторн"_cp1251, "atory"}, {"орн"_cp1251, "ory"},   {"арн"_cp1251, "ary"},     {"иальн"_cp1251, "ial"},
    {"ональн"_cp1251, "onal"}, {"альн"_cp1251, "al"},   {"абельн"_cp1251, "able"}, {"ильн"_cp1251, "ile"},
    {"озн"_cp1251, "ous"},     {"ентн"_cp1251, "ent"},  {"антн"_cp1251, "ant"},    {"улярн"_cp1251, "ular"},
    {"омн"_cp1251, "omic"},
};
constexpr size_t kWeakMinRoot = 5;
// Suffixes no native adjective ends in, taken after a root of two letters
// (локальн: local, визуальн: visual, корректн: correct, компактн:
// compact); a bare -альн- is native as often (остальной, печальный).
constexpr Respelling kLoanAdjectiveEndings[] = {
    {"уальн"_cp1251, "ual"}, {"кальн"_cp1251, "cal"}, {"ктн"_cp1251, "ct"}};
constexpr size_t kLoanMinRoot = 2;

// The shortest part before a suffix that a respelling takes: shorter
// words ending so are native (кит, сор, тон).
constexpr size_t kMinRoot = 3;

}  // namespace

std::string RespellLoanLetters(std::string_view w) {
  std::string out;
  size_t i = 0;
  for (const Respelling& s : kStarts) {
    if (w.starts_with(s.russian)) {
      out = s.english;
      i = s.russian.size();
      break;
    }
  }
  auto at = [&](size_t k) { return k < w.size() ? w[k] : '\0'; };
  auto ph_root = [&](size_t k) {
    for (std::string_view root : kPhRoots) {
      size_t f = root.find(u'ф'_cp1251);
      if (k >= f && w.substr(k - f).starts_with(root)) return true;
    }
    return false;
  };
  for (; i < w.size(); ++i) {
    char c = w[i];
    char n = at(i + 1);
    bool soft_next = n == u'е'_cp1251 || n == u'и'_cp1251 || n == u'ы'_cp1251 || n == u'я'_cp1251 ||
                     n == u'ю'_cp1251 || n == u'ё'_cp1251;
    switch (c) {
      case u'а'_cp1251: out += 'a'; break;
      case u'б'_cp1251: out += 'b'; break;
      case u'в'_cp1251: out += 'v'; break;
      case u'г'_cp1251: out += 'g'; break;
      case u'д'_cp1251:
        if (n == u'ж'_cp1251) {
          out += 'j';
          ++i;
        } else {
          out += 'd';
        }
        break;
      case u'е'_cp1251: case u'ё'_cp1251: case u'э'_cp1251: out += 'e'; break;
      case u'ж'_cp1251: out += (n == u'е'_cp1251 || n == u'и'_cp1251) ? 'g' : 'j'; break;
      case u'з'_cp1251:
        // Between vowels a loan's s (позитив, эпизод), but -изация, -изм.
        out += (i > 0 && IsVowel(w[i - 1]) && IsVowel(n) && !(w[i - 1] == u'и'_cp1251 && n == u'а'_cp1251))
                   ? 's'
                   : 'z';
        break;
      case u'и'_cp1251: out += 'i'; break;
      case u'й'_cp1251: out += 'i'; break;
      case u'к'_cp1251:
        if (n == u'с'_cp1251) {
          out += 'x';
          ++i;
        } else if (n == u'в'_cp1251) {
          out += "qu";
          ++i;
        } else if (n == u'ц'_cp1251) {
          out += "cc";
          ++i;
        } else {
          out += soft_next ? 'k' : 'c';
        }
        break;
      case u'л'_cp1251: out += 'l'; break;
      case u'м'_cp1251: out += 'm'; break;
      case u'н'_cp1251: out += 'n'; break;
      case u'о'_cp1251: out += 'o'; break;
      case u'п'_cp1251: out += 'p'; break;
      case u'р'_cp1251: out += 'r'; break;
      case u'с'_cp1251: out += 's'; break;
      case u'т'_cp1251: out += 't'; break;
      case u'у'_cp1251: out += 'u'; break;
      case u'ф'_cp1251: out += ph_root(i) ? "ph" : "f"; break;
      case u'х'_cp1251: out += "ch"; break;
      case u'ц'_cp1251:
        // -ция, -циональный: t; else c (вакцина, процесс, реплицировать).
        out += (n == u'и'_cp1251 && (IsVowel(at(i + 2)) || at(i + 2) == '\0')) ? 't' : 'c';
        break;
      case u'ч'_cp1251: out += "ch"; break;
      case u'ш'_cp1251: out += "sh"; break;
      case u'щ'_cp1251: out += "shch"; break;
      case u'ы'_cp1251: out += 'y'; break;
      case u'ю'_cp1251: out += 'u'; break;
      case u'я'_cp1251: out += "ia"; break;
      default: break;  // ь, ъ
    }
  }
  return out;
}

namespace {

std::string RespellBySuffix(std::string_view word, std::span<const Respelling> endings, size_t min_root = kMinRoot) {
  for (const Respelling& e : endings) {
    if (!word.ends_with(e.russian) || word.size() < e.russian.size() + min_root) continue;
    std::string_view root = word.substr(0, word.size() - e.russian.size());
    std::string english = RespellLoanLetters(root);
    // A root ending in the suffix's vowel gives it once (бактерия: bacteria).
    if (!english.empty() && !e.english.empty() && english.back() == e.english.front() &&
        IsVowel(root.back())) {
      english.pop_back();
    }
    return english + std::string(e.english);
  }
  return "";
}

}  // namespace

std::string RespellLoanNoun(std::string_view lemma) {
  std::string english = RespellBySuffix(lemma, kNounEndings);
  if (english.empty() && lemma.size() >= kWeakMinLength) english = RespellBySuffix(lemma, kWeakNounEndings);
  return english;
}

std::string RespellLoanAdjective(std::string_view stem) {
  std::string english = RespellBySuffix(stem, kAdjectiveEndings);
  if (english.empty()) english = RespellBySuffix(stem, kWeakAdjectiveEndings, kWeakMinRoot);
  if (english.empty()) english = RespellBySuffix(stem, kLoanAdjectiveEndings, kLoanMinRoot);
  return english;
}

std::string RespellLoanVerb(std::string_view stem) {
  if (stem.size() < kMinRoot) return "";
  if (stem.ends_with("из"_cp1251) && stem.size() >= kMinRoot + 2) {
    return RespellLoanLetters(stem.substr(0, stem.size() - 2)) + "ize";
  }
  if (stem.ends_with("ифиц"_cp1251) && stem.size() >= kMinRoot + 4) {
    return RespellLoanLetters(stem.substr(0, stem.size() - 4)) + "ify";
  }
  std::string english = RespellLoanLetters(stem);
  if (!english.empty() && english.back() == 'e') english.pop_back();
  return english + "ate";
}

}  // namespace vesk
