// The everyday suite: a few hundred short English sentences of home,
// travel, work, shopping, health, weather, time and family, each with the
// Russian a careful translator writes (testdata/everyday_corpus.txt),
// translated through the exports with the built dictionary. The test
// measures the whole corpus by chrF and by the share of sentences that come
// out exactly as written, and fails when either falls below the figure
// recorded here. The recorded figures are only ever raised.
//
// The same outputs are checked for broken words: a word of the output that
// is a bare dictionary stem (an adjective, noun or verb stem without its
// ending), or an English word with a Russian ending glued to it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

using vesk::harness::Utf16;
using vesk::harness::Utf8;

// The figures the corpus reached last; a change that lowers either fails.
constexpr double kRecordedChrF = 76.07;
constexpr double kRecordedExactShare = 47.57;

struct CorpusPair {
  std::string english;
  std::string russian;
};

std::string SourcePath(const std::string& relative) {
  return std::string(VESK_SOURCE_DIR) + "/" + relative;
}

std::vector<CorpusPair> ReadCorpus() {
  std::vector<CorpusPair> pairs;
  std::ifstream in(SourcePath("core/en_ru/testdata/everyday_corpus.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    pairs.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return pairs;
}

bool IsCyrillic(char16_t c) { return c >= u'\u0400' && c <= u'\u04FF'; }
bool IsLatin(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Lower case, ё read as е.
char16_t Fold(char16_t c) {
  if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + 0x20);
  if (c == u'Ё' || c == u'ё') return u'е';
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  return c;
}

// ё read as е, case kept: the form both measures compare.
std::u16string ReadYoAsYe(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& c : out) {
    if (c == u'ё') c = u'е';
    if (c == u'Ё') c = u'Е';
  }
  return out;
}

// Character n-gram statistics of one order, summed over the corpus.
struct NgramCounts {
  double matched = 0;
  double hypothesis = 0;
  double reference = 0;
};

constexpr int kChrFOrder = 6;
constexpr double kChrFBeta = 2.0;

// Adds one sentence pair to `counts` (blanks are not characters of an
// n-gram, as chrF counts them).
void AddChrF(const std::u16string& hypothesis, const std::u16string& reference,
             std::array<NgramCounts, kChrFOrder>& counts) {
  auto squeeze = [](const std::u16string& text) {
    std::u16string out;
    for (char16_t c : ReadYoAsYe(text)) {
      if (!IsBlank(c)) out.push_back(c);
    }
    return out;
  };
  std::u16string hyp = squeeze(hypothesis);
  std::u16string ref = squeeze(reference);
  for (int n = 1; n <= kChrFOrder; ++n) {
    std::map<std::u16string, int> hyp_grams;
    std::map<std::u16string, int> ref_grams;
    for (size_t i = 0; i + n <= hyp.size(); ++i) ++hyp_grams[hyp.substr(i, n)];
    for (size_t i = 0; i + n <= ref.size(); ++i) ++ref_grams[ref.substr(i, n)];
    NgramCounts& c = counts[n - 1];
    for (const auto& [gram, count] : hyp_grams) {
      auto found = ref_grams.find(gram);
      if (found != ref_grams.end()) c.matched += std::min(count, found->second);
      c.hypothesis += count;
    }
    for (const auto& [gram, count] : ref_grams) c.reference += count;
  }
}

// Corpus chrF in percent: precision and recall averaged over the orders,
// combined with recall weighted by beta.
double ChrF(const std::array<NgramCounts, kChrFOrder>& counts) {
  double precision = 0;
  double recall = 0;
  for (const NgramCounts& c : counts) {
    precision += c.hypothesis > 0 ? c.matched / c.hypothesis : 0;
    recall += c.reference > 0 ? c.matched / c.reference : 0;
  }
  precision /= kChrFOrder;
  recall /= kChrFOrder;
  double beta2 = kChrFBeta * kChrFBeta;
  if (precision + recall == 0) return 0;
  return 100.0 * (1 + beta2) * precision * recall / (beta2 * precision + recall);
}

// The stems of the general dictionary's adjectives, determiners and
// numerals that are not words by themselves: the word's paradigm adds an
// ending to its first form. A stem that is also a whole word of another
// translation or a case form of a noun is left out. (Noun and verb stems
// are often real forms of other words, книг, работа, and are not
// counted.)
class BareStems {
 public:
  BareStems() {
    ReadParadigms();
    ReadDictionary();
    for (const std::u16string& whole : whole_words_) stems_.erase(whole);
  }
  bool Contains(const std::u16string& folded_word) const { return stems_.count(folded_word) > 0; }
  size_t size() const { return stems_.size(); }

 private:
  // The first-form ending of each paradigm, keyed by group and code.
  void ReadParadigms() {
    std::ifstream in(SourcePath("data/content/paradigms.txt"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string key, code, sub, extra, first;
      if (!(fields >> key >> code >> sub >> extra >> first) || key[0] == '#') continue;
      if (key == "33" && sub == "0") {
        std::vector<std::string>& endings = noun_endings_[code];
        endings.push_back(first);
        std::string ending;
        while (fields >> ending) endings.push_back(ending);
      }
      // Adjectives and numerals give the masculine under sub-index 1; a
      // noun's forms stand under 0.
      if (sub != "0" && sub != "1") continue;
      first_endings_[key + " " + code] = first;
    }
  }

  void ReadDictionary() {
    std::ifstream in(SourcePath("data/content/gen_ER.txt"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string keyword;
      if (!(fields >> keyword) || (keyword != "tr" && keyword != "alt")) continue;
      std::string word;
      while (fields >> word) AddWord(word);
    }
  }

  void AddWord(const std::string& word) {
    if (word.empty() || word[0] == '{' || word.find('\\') != std::string::npos) return;
    std::vector<std::string> parts;
    std::string part;
    std::istringstream split(word);
    while (std::getline(split, part, '/')) parts.push_back(part);
    if (parts.size() < 2 || parts[0].empty()) return;
    std::u16string text;
    for (char16_t c : Utf16(parts[0])) text.push_back(Fold(c));
    if (parts.size() < 3 || parts[2].empty()) {
      whole_words_.insert(text);
      return;
    }
    const std::string& attrs = parts[1];
    if (attrs[0] == 'n') {
      // Every case form of a noun is a whole word (дорог, the genitive
      // plural of дорога, is no bare stem of дорогой).
      for (size_t code = 2; code < parts.size() && code <= 3; ++code) {
        auto endings = noun_endings_.find(parts[code]);
        if (endings == noun_endings_.end()) continue;
        for (const std::string& ending : endings->second) {
          std::u16string form = text;
          if (ending != "-") {
            for (char16_t c : Utf16(ending)) form.push_back(Fold(c));
          }
          whole_words_.insert(form);
        }
      }
      return;
    }
    std::string group;
    switch (attrs[0]) {
      case 'a': group = "22"; break;
      case 'u': group = "01"; break;
      default: break;
    }
    if (group.empty()) return;
    auto found = first_endings_.find(group + " " + parts[2]);
    if (found == first_endings_.end()) return;
    if (found->second == "-") {
      whole_words_.insert(text);
    } else {
      stems_.insert(text);
    }
  }

  std::map<std::string, std::string> first_endings_;
  std::map<std::string, std::vector<std::string>> noun_endings_;
  std::set<std::u16string> stems_;
  std::set<std::u16string> whole_words_;
};

// The words of `text` that are broken: bare stems, or Latin and Cyrillic
// letters in one word.
std::vector<std::string> BrokenWords(const std::u16string& text, const BareStems& stems,
                                     size_t* word_count) {
  std::vector<std::string> broken;
  std::u16string word;
  auto close_word = [&]() {
    if (word.empty()) return;
    ++*word_count;
    bool latin = std::any_of(word.begin(), word.end(), IsLatin);
    bool cyrillic = std::any_of(word.begin(), word.end(), IsCyrillic);
    std::u16string folded;
    for (char16_t c : word) folded.push_back(Fold(c));
    if ((latin && cyrillic) || (cyrillic && stems.Contains(folded))) broken.push_back(Utf8(word));
    word.clear();
  };
  for (char16_t c : text) {
    if (IsLatin(c) || IsCyrillic(c)) {
      word.push_back(c);
    } else {
      close_word();
    }
  }
  close_word();
  return broken;
}

class EverydayCorpusTest : public vesk::harness::StarterCoreTest {};

TEST_F(EverydayCorpusTest, ChrFAndExactShareKeepTheirRecordedFigures) {
  std::vector<CorpusPair> corpus = ReadCorpus();
  ASSERT_GE(corpus.size(), 300u);
  std::array<NgramCounts, kChrFOrder> counts{};
  size_t exact = 0;
  std::ostringstream misses;
  for (const CorpusPair& pair : corpus) {
    std::string output = Translate(pair.english);
    std::u16string hypothesis = Utf16(output);
    std::u16string reference = Utf16(pair.russian);
    AddChrF(hypothesis, reference, counts);
    if (ReadYoAsYe(hypothesis) == ReadYoAsYe(reference)) {
      ++exact;
    } else {
      misses << pair.english << "\n  got:  " << output << "\n  want: " << pair.russian << "\n";
    }
  }
  double chrf = ChrF(counts);
  double exact_share = 100.0 * static_cast<double>(exact) / static_cast<double>(corpus.size());
  std::printf("everyday corpus: %zu sentences, chrF %.3f, exact %zu (%.3f%%)\n", corpus.size(),
              chrf, exact, exact_share);
  // VESK_CORPUS_MISSES names a file that receives every sentence that did
  // not come out as its reference.
  if (const char* path = std::getenv("VESK_CORPUS_MISSES")) {
    std::ofstream(path) << misses.str();
  }
  EXPECT_GE(chrf + 1e-9, kRecordedChrF);
  EXPECT_GE(exact_share + 1e-9, kRecordedExactShare);
}

TEST_F(EverydayCorpusTest, NoOutputWordIsABareStemOrAGluedWord) {
  BareStems stems;
  ASSERT_GT(stems.size(), 50u);
  size_t words = 0;
  for (const CorpusPair& pair : ReadCorpus()) {
    std::string output = Translate(pair.english);
    for (const std::string& word : BrokenWords(Utf16(output), stems, &words)) {
      ADD_FAILURE() << pair.english << " -> " << output << ": broken word " << word;
    }
  }
  EXPECT_GT(words, 1000u);
}

// VESK_BROKEN_WORDS_TEXT names a text file (a long English document) whose
// translation is counted for broken words; without it this reports nothing.
TEST_F(EverydayCorpusTest, BrokenWordShareOfALongText) {
  const char* path = std::getenv("VESK_BROKEN_WORDS_TEXT");
  if (path == nullptr) GTEST_SKIP() << "VESK_BROKEN_WORDS_TEXT not set";
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  BareStems stems;
  std::string output = Translate(text.str());
  size_t words = 0;
  std::vector<std::string> broken = BrokenWords(Utf16(output), stems, &words);
  std::map<std::string, int> tally;
  for (const std::string& word : broken) ++tally[word];
  std::printf("broken words: %zu of %zu (%.3f%%)\n", broken.size(), words,
              words > 0 ? 100.0 * static_cast<double>(broken.size()) / static_cast<double>(words)
                        : 0.0);
  for (const auto& [word, count] : tally) std::printf("  %s %d\n", word.c_str(), count);
}

}  // namespace
