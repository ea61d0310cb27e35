// The starter content inflects every Russian word it holds: each paradigm
// code a translation word of the starter dictionary names has its entry in
// the paradigm table, in every group the synthesis looks it up in (nouns
// singular and plural, adjectives in all four genders and numbers, verbs
// with their reflexive and built forms), and a verb entry has an ending in
// every person column. Read from the text sources the build compiles.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

std::vector<std::string> Split(const std::string& word, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = word.find(sep, start);
    parts.push_back(word.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

struct Paradigms {
  // (group, code) -> sub-indexes present.
  std::map<std::pair<std::string, std::string>, std::set<std::string>> entries;
  // Verb entries with an empty person column: "group code column".
  std::vector<std::string> gaps;
};

Paradigms ReadParadigms() {
  Paradigms p;
  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/data/content/paradigms.txt");
  EXPECT_TRUE(in.good());
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = Fields(line);
    if (f.size() < 4) continue;
    p.entries[{f[0], f[1]}].insert(f[2]);
    bool verb = f[0] == "4а" || f[0] == "4б" || f[0] == "45" || f[0] == "46" || f[0] == "48";
    // Class 24 (бы) has no endings by design; a masculine past (column 4)
    // may be the bare stem (нес).
    if (!verb || f[1] == "24") continue;
    for (size_t column = 1; column <= 11; ++column) {
      size_t at = 3 + column;
      if (column != 4 && (at >= f.size() || f[at] == "-")) {
        p.gaps.push_back(f[0] + " " + f[1] + " column " + std::to_string(column));
      }
    }
  }
  return p;
}

TEST(StarterParadigmsTest, EveryTranslationWordHasItsParadigms) {
  Paradigms paradigms = ReadParadigms();
  ASSERT_GT(paradigms.entries.size(), 100u);
  EXPECT_TRUE(paradigms.gaps.empty()) << paradigms.gaps.front();

  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/data/content/gen_ER.txt");
  ASSERT_TRUE(in.good());
  std::string article;
  std::vector<std::string> missing;
  int checked = 0;
  auto need = [&](const std::string& group, const std::string& code,
                  const std::vector<std::string>& subs, const std::string& word) {
    if (code.empty()) return;
    ++checked;
    auto it = paradigms.entries.find({group, code});
    for (const std::string& sub : subs) {
      if (it == paradigms.entries.end() || it->second.count(sub) == 0) {
        missing.push_back(article + ": " + word + " needs " + group + " " + code + " " + sub);
      }
    }
  };
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    if (f[0] == "article") {
      article = f.size() > 1 ? f[1] : "";
      continue;
    }
    if (f[0] != "tr" && f[0] != "alt") continue;
    for (size_t k = 1; k < f.size(); ++k) {
      if (f[k].empty() || f[k][0] == '{') continue;
      std::vector<std::string> parts = Split(f[k], '/');
      if (parts.size() < 2 || parts[1].empty()) continue;
      std::string attrs = parts[1] + "......";
      std::string code1 = parts.size() > 2 ? parts[2] : "";
      std::string code2 = parts.size() > 3 ? parts[3] : "";
      char pos = attrs[0];
      if (pos == 'n' || pos == 'm') {
        // A plural-only noun has its paradigm as code2; the English plural
        // swaps the two codes, so both must inflect.
        need("33", code1.empty() && attrs[1] == '2' ? code2 : code1, {"0"}, f[k]);
        if (!code1.empty()) need("33", code2, {"0"}, f[k]);
      } else if (pos == 'a') {
        need("22", code1, {"1", "2", "3", "4"}, f[k]);
      } else if (pos == 'v') {
        char type = attrs[4];
        std::string group = type == 'i'   ? "45"
                            : type == 'h' ? "46"
                            : type == 'm' ? "47"
                            : type == 'd' ? "48"
                                          : "4а";
        need(group, code1, {"0"}, f[k]);
        if (group == "4а") {
          // The reflexive (passive) reading and the forms the rules build
          // (imperative, participles, verbal adverbs).
          need("4б", code1, {"0"}, f[k]);
          need("40", code2, {"0"}, f[k]);
        }
      } else if (pos == 'w') {
        need("4б", code1, {"0"}, f[k]);
      } else if (pos == 's') {
        need("25", code1, {"0"}, f[k]);
      }
    }
  }
  EXPECT_GT(checked, 500);
  EXPECT_TRUE(missing.empty()) << missing.size() << " gaps, first: " << missing.front();
}

}  // namespace
