// A small paradigm table for tests of the Russian synthesis rules: the tests
// name each form's ending by its text, and the table fills the loaded
// EndingList, RussianParadigmTable and ParadigmGroups as the data loader
// would (groups sorted by key, entries by code and sub-index); with a
// fixture that installs such a table and a helper that runs a pass over a
// sentence. Header-only; include it from *_test.cpp files only.
#ifndef CORE_EN_RU_SYNTHESIS_PARADIGM_TEST_TABLE_H_
#define CORE_EN_RU_SYNTHESIS_PARADIGM_TEST_TABLE_H_

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/model_test_support.h"

namespace vesk {

class ParadigmTestTable {
 public:
  // One entry: key and code in UTF-8 ("4а"), the sub-index character and
  // the endings of columns 1.. in UTF-8; "-" is no ending.
  ParadigmTestTable& Add(std::string_view key, std::string_view code, char sub,
                         std::initializer_list<std::string_view> endings) {
    Entry e;
    e.key = Cp(key);
    e.code = Cp(code);
    e.sub = static_cast<uint8_t>(sub);
    for (std::string_view t : endings) e.endings.push_back(t == "-" ? std::string("-") : Cp(t));
    entries_.push_back(e);
    return *this;
  }

  // Replaces the loaded tables by this one.
  void Install() const {
    linguistic_data = LinguisticData();
    std::vector<Entry> sorted = entries_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
      return ShortString<2>(a.key) < ShortString<2>(b.key) ||
             (a.key == b.key && (ShortString<2>(a.code) < ShortString<2>(b.code) ||
                                 (a.code == b.code && a.sub < b.sub)));
    });
    for (const Entry& e : sorted) {
      ParadigmEntry p;
      p.code = ShortString<2>(std::string_view(e.code));
      p.sub_index = e.sub;
      for (size_t c = 0; c < e.endings.size() && c < kParadigmColumns; ++c) {
        p.endings[c] = e.endings[c] == "-" ? 0 : EndingNumber(e.endings[c]);
      }
      linguistic_data.paradigms.push_back(p);
      uint16_t n = static_cast<uint16_t>(linguistic_data.paradigms.size());
      if (linguistic_data.paradigm_groups.empty() ||
          linguistic_data.paradigm_groups.back().key.view() != e.key) {
        linguistic_data.paradigm_groups.push_back(ParadigmGroup{ShortString<2>(e.key), n, n});
      } else {
        linguistic_data.paradigm_groups.back().last = n;
      }
    }
    linguistic_data.loaded = true;
  }

 private:
  struct Entry {
    std::string key;
    std::string code;
    uint8_t sub = '0';
    std::vector<std::string> endings;
  };

  static int16_t EndingNumber(const std::string& text) {
    auto& list = linguistic_data.endings;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == text) return static_cast<int16_t>(i + 1);
    }
    list.push_back(text);
    return static_cast<int16_t>(list.size());
  }

  std::vector<Entry> entries_;
};

// The output words of the sentence: each word's first reading's variants in
// use, in UTF-8, separated by blanks; "*" (written as nothing) left out.
inline std::string SentenceText() {
  std::string out;
  for (int k = 1; k <= WordCount(); ++k) {
    const Reading& r = Words().FirstReading(k);
    for (int v = 1; v <= r.variants_used; ++v) {
      if (r.variant(v).translation.view() == "*") continue;
      if (!out.empty()) out += ' ';
      out += Utf8(r.variant(v).translation.view());
    }
  }
  return out;
}

// Builds the sentence, runs `pass` over it, checks the model's invariants
// and answers the words it writes.
template <typename Pass>
std::string SentenceAfter(const std::string& notation, Pass pass) {
  std::string error = BuildWordTable(notation);
  EXPECT_EQ(error, "");
  pass();
  EXPECT_EQ(CheckModelInvariants(), "");
  return SentenceText();
}

// A model fixture over a paradigm table: SetUp installs the table
// `install_table` lays out and starts with no pending ending; TearDown drops
// the loaded tables.
template <void (*install_table)()>
class ParadigmModelTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    install_table();
    russian_word_forms.pending_ending.Clear();
  }
  void TearDown() override {
    ModelTest::TearDown();
    linguistic_data = LinguisticData();
  }
};

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_PARADIGM_TEST_TABLE_H_
