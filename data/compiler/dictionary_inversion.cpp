#include "data/compiler/dictionary_inversion.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace vesk {

namespace {

// One dictionary word as written: "text/attrs/code1/code2".
struct WordSource {
  std::string text, attrs, code1, code2;

  std::string Written() const {
    std::string out = text;
    if (attrs.empty() && code1.empty() && code2.empty()) return out;
    out += "/" + attrs;
    if (code1.empty() && code2.empty()) return out;
    out += "/" + code1;
    if (!code2.empty()) out += "/" + code2;
    return out;
  }
  // The attribute letter at `i` ('.' and missing read as none).
  char Attr(size_t i) const { return i < attrs.size() && attrs[i] != '.' ? attrs[i] : 0; }
};

// A Russian word in small letters (UTF-8): the Russian-English analysis
// looks words up in small letters, so a name the English-Russian source
// writes with a capital inside it (нью-Йорк, Соединенные Штаты) is keyed
// without it.
std::string RussianLower(const std::string& utf8) {
  std::string out = utf8;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    auto lead = static_cast<uint8_t>(out[i]);
    auto next = static_cast<uint8_t>(out[i + 1]);
    if (lead == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А-П
      out[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    } else if (lead == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р-Я
      out[i] = static_cast<char>(0xD1);
      out[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    } else if (lead >= 0xC0) {
      ++i;
    }
  }
  return out;
}

WordSource ParseWordSource(const std::string& raw) {
  WordSource w;
  std::string* parts[] = {&w.text, &w.attrs, &w.code1, &w.code2};
  size_t part = 0;
  for (char ch : raw) {
    if (ch == '/' && part < 3) {
      ++part;
    } else {
      *parts[part] += ch;
    }
  }
  return w;
}

struct Translation {
  std::string header;  // "{hhh}" or empty
  std::string words;   // the English words, blank-separated
  uint64_t rank = 0;   // lower first; 0 for the hand-written entries
};

// A Russian word keeps its most everyday translations only.
constexpr size_t kMaxTranslations = 8;

// The rank of an inverted translation: the position of its English article
// in its source (the sources list frequent words first), of its section among
// the article's sections of its part of speech (a later sense weighs most)
// and of the
// translation in its section, so that the everyday word of an early sense
// comes first.
uint64_t TranslationRank(uint64_t article, uint64_t section, uint64_t position) {
  return (article + 100) * (section + 1) * (section + 1) * (position + 1);
}

// Added to the rank of a verb's translation of several English words.
constexpr uint64_t kPhraseRank = uint64_t{1} << 40;

struct Group {
  std::string words;       // the Russian words after the headword, as written
  std::string order_key;   // cp1251 of the headword and words, for sorting
  std::vector<Translation> translations;
};

struct Section {
  std::string head;  // "/attrs/code1/code2", or empty
  std::vector<Translation> direct;
  std::vector<Group> groups;
};

struct Article {
  std::string key;
  std::vector<Section> sections;
};

class InvertedDictionary {
 public:
  // Every article's sections, the one with the best-ranked translation
  // first (the hand-written ones before all).
  void SortSections() {
    for (Article& a : articles_) {
      std::stable_sort(a.sections.begin(), a.sections.end(),
                       [](const Section& x, const Section& y) { return BestRank(x) < BestRank(y); });
    }
  }

  Section& SectionOf(const std::string& key, const std::string& head) {
    auto [it, fresh] = index_.emplace(key, articles_.size());
    if (fresh) articles_.push_back(Article{key, {}});
    Article& a = articles_[it->second];
    for (Section& s : a.sections) {
      if (s.head == head) return s;
    }
    a.sections.push_back(Section{head, {}, {}});
    return a.sections.back();
  }

  // The section of `key` an inverted translation joins: the first one of the
  // same part of speech and gender or aspect mark, and for a verb of the same
  // conjugation (a source that fits a noun to another paradigm does not make
  // it a word of its own; ехать and есть share a stem), else a new one.
  // A proper name keeps a section of its own: its paradigm is its own
  // (Тома is Tom's genitive, not the plural of том) and so is its reading.
  Section& InvertedSectionOf(const std::string& key, const std::string& head, bool name) {
    auto it = index_.find(key);
    if (it != index_.end() && !name) {
      WordSource want = ParseWordSource("x" + head);
      for (Section& s : articles_[it->second].sections) {
        WordSource have = ParseWordSource("x" + s.head);
        bool verb = want.Attr(0) == 'v' || want.Attr(0) == 'w';
        if (have.Attr(0) == want.Attr(0) && have.Attr(1) == want.Attr(1) && (!verb || have.code1 == want.code1)) {
          return s;
        }
      }
    }
    return SectionOf(key, head);
  }

  static void AddTranslation(std::vector<Translation>& list, const Translation& t) {
    for (Translation& known : list) {
      if (known.words == t.words && known.header == t.header) {
        known.rank = std::min(known.rank, t.rank);
        return;
      }
    }
    list.push_back(t);
  }

  static Group& GroupOf(Section& s, const std::string& words, const std::string& order_key) {
    for (Group& g : s.groups) {
      if (g.words == words) return g;
    }
    s.groups.push_back(Group{words, order_key, {}});
    return s.groups.back();
  }

  // (key, part-of-speech letter + English) of every direct translation.
  std::set<std::pair<std::string, std::string>> DirectTranslations() const {
    std::set<std::pair<std::string, std::string>> out;
    for (const Article& a : articles_) {
      for (const Section& s : a.sections) {
        WordSource head = ParseWordSource("x" + s.head);
        for (const Translation& t : s.direct) out.emplace(a.key, std::string(1, head.Attr(0)) + t.words);
      }
    }
    return out;
  }

  std::string Text() const {
    std::string out =
        "# Generated by vesk_datac invert-dictionary from the hand-written Russian-English\n"
        "# entries and the English-Russian sources; edit those, not this file.\n"
        "direction RE\n";
    for (const Article& a : articles_) {
      out += "article " + a.key + "\n";
      for (const Section& s : a.sections) {
        out += "  head" + (s.head.empty() ? std::string() : " " + s.head) + "\n";
        std::vector<Translation> direct = s.direct;
        std::stable_sort(direct.begin(), direct.end(),
                         [](const Translation& x, const Translation& y) { return x.rank < y.rank; });
        size_t kept = 0;
        for (const Translation& t : direct) {
          if (t.rank != 0 && kept >= kMaxTranslations) break;
          out += "    tr " + Written(t) + "\n";
          ++kept;
        }
        std::vector<const Group*> groups;
        for (const Group& g : s.groups) groups.push_back(&g);
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group* x, const Group* y) { return x->order_key < y->order_key; });
        for (const Group* g : groups) {
          out += "    group " + g->words + "\n";
          for (const Translation& t : g->translations) out += "      tr " + Written(t) + "\n";
        }
      }
    }
    return out;
  }

 private:
  static uint64_t BestRank(const Section& s) {
    uint64_t best = UINT64_MAX;
    for (const Translation& t : s.direct) best = std::min(best, t.rank);
    for (const Group& g : s.groups) {
      for (const Translation& t : g.translations) best = std::min(best, t.rank);
    }
    return best;
  }

  static std::string Written(const Translation& t) {
    return t.header.empty() ? t.words : t.header + " " + t.words;
  }

  std::vector<Article> articles_;
  std::map<std::string, size_t> index_;
};

std::string Where(const SourceText& src, const SourceLine& line) {
  return src.path() + ":" + std::to_string(line.number);
}

bool IsHeader(const std::string& raw) {
  return raw.size() >= 2 && raw.front() == '{' && raw.back() == '}';
}

// The hand-written entries, as they stand.
void TakeHandEntries(const SourceText& hand, InvertedDictionary& dic) {
  std::string key;
  std::string head;
  Group* group = nullptr;
  Section* section = nullptr;
  for (const SourceLine& line : hand.lines()) {
    const std::string& op = line.raw[0];
    if (op == "direction") {
      if (line.raw.size() != 2 || line.raw[1] != "RE") hand.Fail(line.number, "hand-written entries are \"direction RE\"");
    } else if (op == "article") {
      if (line.raw.size() != 2) hand.Fail(line.number, "write \"article KEY\"");
      key = line.raw[1];
      section = nullptr;
      group = nullptr;
    } else if (key.empty()) {
      hand.Fail(line.number, "\"" + op + "\" outside an article");
    } else if (op == "head") {
      head = line.raw.size() > 1 ? line.raw[1] : "";
      section = &dic.SectionOf(key, head);
      group = nullptr;
    } else if (op == "group") {
      if (section == nullptr) section = &dic.SectionOf(key, "");
      std::string words;
      std::string order = FieldTo1251(key, Where(hand, line));
      for (size_t i = 1; i < line.raw.size(); ++i) {
        words += (i > 1 ? " " : "") + line.raw[i];
        order += " " + FieldTo1251(ParseWordSource(line.raw[i]).text, Where(hand, line));
      }
      group = &InvertedDictionary::GroupOf(*section, words, order);
    } else if (op == "tr" || op == "alt") {
      if (section == nullptr) section = &dic.SectionOf(key, "");
      Translation t;
      size_t i = 1;
      if (i < line.raw.size() && IsHeader(line.raw[i])) t.header = line.raw[i++];
      for (; i < line.raw.size(); ++i) t.words += (t.words.empty() ? "" : " ") + line.raw[i];
      InvertedDictionary::AddTranslation(group != nullptr ? group->translations : section->direct, t);
    } else {
      hand.Fail(line.number, "unknown line \"" + op + "\"");
    }
  }
}

// The text of an English word as written (its attributes dropped).
std::string EnglishText(const std::string& raw) { return ParseWordSource(raw).text; }

bool IsNoun(const WordSource& w) { return w.Attr(0) == 'n' || w.Attr(0) == 'm'; }

// The Russian nouns that translate an English plural, by stem and plural
// paradigm, with the first letters of those English words.
using Plurals = std::map<std::pair<std::string, std::string>, std::set<char>>;

// Whether the English plural an entry of the Russian plural gives is the
// plural of `english` (women of woman, people of person, children of
// child: an irregular plural begins as its singular does), so that the
// singular leaves its plural forms to that entry. A plural entry of
// another sense (результаты: fruit, элементы: detail) leaves the
// singular its own plural (results, elements).
bool PluralOf(const Plurals& plurals, const WordSource& w, const std::string& english) {
  auto it = plurals.find({w.text, w.code2});
  return it != plurals.end() && !english.empty() && it->second.count(english[0]) != 0;
}

// The paradigm codes of a Russian word as the inverted entry keeps them.
void AdjustNounCodes(WordSource& w, const Plurals& plurals, const std::string& english) {
  if (!IsNoun(w)) return;
  if (w.Attr(1) == '2') {
    // An English plural: its forms are all plural, its English as written.
    if (w.code1.empty()) w.code1 = w.code2;
    w.code2.clear();
  } else if (!w.code2.empty() && PluralOf(plurals, w, english)) {
    w.code2.clear();
  } else if (!w.code2.empty() && w.code2 == w.code1) {
    // The English-Russian sources write a noun whose plural no row fits
    // with its singular row twice: read the other way it has no plural
    // (важность is not "importances").
    w.code2.clear();
  }
}

// Russian words that no inverted entry is made for: nothing written, or an
// auxiliary of be, have or do.
bool Skipped(const std::vector<WordSource>& words) {
  for (const WordSource& w : words) {
    if (w.text.empty() || w.text == "*") return true;
    char type = w.Attr(4);
    if (w.Attr(0) == 'v' && (type == 'i' || type == 'h' || type == 'd' || type == 'b')) return true;
  }
  return false;
}

using HandGiven = std::set<std::pair<std::string, std::string>>;

void InvertSource(const SourceText& src, InvertedDictionary& dic, const Plurals& plurals,
                  const HandGiven& hand_given) {
  std::string key;
  std::string group_words;
  uint64_t article = 0;   // the article's position in the source
  uint64_t section = 0;   // the section's position among the article's of its part of speech
  std::map<char, uint64_t> sections_of;  // the article's sections by part of speech
  uint64_t position = 0;  // the translation's position in its section
  for (const SourceLine& line : src.lines()) {
    const std::string& op = line.raw[0];
    if (op == "direction") {
      if (line.raw.size() != 2 || line.raw[1] != "ER") src.Fail(line.number, "an English-Russian source is \"direction ER\"");
    } else if (op == "article") {
      if (line.raw.size() != 2) src.Fail(line.number, "write \"article KEY\"");
      key = line.raw[1];
      group_words.clear();
      ++article;
      sections_of.clear();
      section = 0;
      position = 0;
    } else if (op == "head") {
      group_words.clear();
      char pos = line.raw.size() > 1 ? ParseWordSource("x" + line.raw[1]).Attr(0) : 0;
      section = sections_of[pos]++;
      position = 0;
    } else if (op == "group") {
      group_words.clear();
      for (size_t i = 1; i < line.raw.size(); ++i) {
        if (IsHeader(line.raw[i])) continue;
        group_words += " " + EnglishText(line.raw[i]);
      }
    } else if (op == "tr" || op == "alt") {
      if (key.empty()) src.Fail(line.number, "\"" + op + "\" outside an article");
      Translation t;
      size_t i = 1;
      if (i < line.raw.size() && IsHeader(line.raw[i])) t.header = line.raw[i++];
      std::vector<WordSource> russian;
      for (; i < line.raw.size(); ++i) russian.push_back(ParseWordSource(line.raw[i]));
      t.rank = TranslationRank(article, section, position);
      if (group_words.empty()) ++position;
      if (russian.empty() || Skipped(russian)) continue;
      t.words = key + group_words;
      for (WordSource& w : russian) {
        AdjustNounCodes(w, plurals, key);
        w.text = RussianLower(w.text);
      }
      const WordSource& head = russian[0];
      // A verb's English phrase (go back, take place) ranks after every
      // one-word verb: the Russian verb's own English verb reads first
      // (вернуться: return), the phrase where the verb has none.
      if (!group_words.empty() && (head.Attr(0) == 'v' || head.Attr(0) == 'w')) t.rank += kPhraseRank;
      std::string written_head = head.Written();
      size_t slash = written_head.find('/');
      std::string attrs = slash == std::string::npos ? "" : written_head.substr(slash);
      // A hand-written entry of the word and part of speech gives this
      // translation its own way (its own class, its own order).
      if (hand_given.count({head.text, std::string(1, head.Attr(0)) + t.words}) != 0) continue;
      const bool name = t.header.size() >= 3 && t.header[2] == 'n';
      Section& section = dic.InvertedSectionOf(head.text, attrs, name);
      if (russian.size() == 1) {
        InvertedDictionary::AddTranslation(section.direct, t);
        continue;
      }
      std::string words;
      std::string order = FieldTo1251(head.text, Where(src, line));
      for (size_t k = 1; k < russian.size(); ++k) {
        words += (k > 1 ? " " : "") + russian[k].Written();
        order += " " + FieldTo1251(russian[k].text, Where(src, line));
      }
      InvertedDictionary::AddTranslation(InvertedDictionary::GroupOf(section, words, order).translations, t);
    } else {
      src.Fail(line.number, "unknown line \"" + op + "\"");
    }
  }
}

// The Russian nouns that translate an English plural, by stem and their
// plural paradigm, with the first letters of their English: the singulars
// of these stems whose English is that plural's singular leave their plural
// to them.
void CollectPlurals(const SourceText& src, Plurals& plurals) {
  std::string key;
  for (const SourceLine& line : src.lines()) {
    if (line.raw[0] == "article" && line.raw.size() == 2) key = line.raw[1];
    if (line.raw[0] != "tr" && line.raw[0] != "alt") continue;
    for (size_t i = 1; i < line.raw.size(); ++i) {
      if (IsHeader(line.raw[i])) continue;
      WordSource w = ParseWordSource(line.raw[i]);
      if (IsNoun(w) && w.Attr(1) == '2' && !key.empty()) {
        plurals[{w.text, w.code1.empty() ? w.code2 : w.code1}].insert(key[0]);
      }
      break;
    }
  }
}

}  // namespace

std::string InvertDictionarySources(const SourceText& hand, const std::vector<SourceText>& english) {
  InvertedDictionary dic;
  TakeHandEntries(hand, dic);
  Plurals plurals;
  for (const SourceText& src : english) CollectPlurals(src, plurals);
  const HandGiven hand_given = dic.DirectTranslations();
  for (const SourceText& src : english) InvertSource(src, dic, plurals, hand_given);
  dic.SortSections();
  return dic.Text();
}

}  // namespace vesk
