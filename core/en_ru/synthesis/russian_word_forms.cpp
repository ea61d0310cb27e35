#include "core/en_ru/synthesis/russian_word_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"

namespace vesk {

RussianWordForms russian_word_forms;

namespace {

constexpr int kRows = 4;
constexpr int kCases = 6;

// Present active participle endings after the stem of the third person
// plural: rows masculine, plural, feminine, neuter; columns the cases
// nominative .. prepositional.
constexpr std::string_view kParticipleEndings[kRows][kCases] = {
    {"щий"_cp1251, "щего"_cp1251, "щему"_cp1251, "щего"_cp1251, "щим"_cp1251, "щем"_cp1251},
    {"щие"_cp1251, "щих"_cp1251, "щим"_cp1251, "щих"_cp1251, "щими"_cp1251, "щих"_cp1251},
    {"щая"_cp1251, "щей"_cp1251, "щей"_cp1251, "щую"_cp1251, "щей"_cp1251, "щей"_cp1251},
    {"щее"_cp1251, "щего"_cp1251, "щему"_cp1251, "щее"_cp1251, "щим"_cp1251, "щем"_cp1251},
};

// Adjective endings after a passive participle stem, same rows and columns.
constexpr std::string_view kAdjectiveEndings[kRows][kCases] = {
    {"ый"_cp1251, "ого"_cp1251, "ому"_cp1251, "ого"_cp1251, "ым"_cp1251, "ом"_cp1251},
    {"ые"_cp1251, "ых"_cp1251, "ым"_cp1251, "ых"_cp1251, "ыми"_cp1251, "ых"_cp1251},
    {"ая"_cp1251, "ой"_cp1251, "ой"_cp1251, "ую"_cp1251, "ой"_cp1251, "ой"_cp1251},
    {"ое"_cp1251, "ого"_cp1251, "ому"_cp1251, "ое"_cp1251, "ым"_cp1251, "ом"_cp1251},
};

constexpr uint8_t kTe = static_cast<uint8_t>(u'т'_cp1251);
constexpr uint8_t kEn = static_cast<uint8_t>(u'н'_cp1251);
constexpr std::string_view kTsya = "тся"_cp1251;
constexpr std::string_view kSya = "ся"_cp1251;
constexpr std::string_view kVerbGroup = "4а"_cp1251;
constexpr std::string_view kVerbFormGroup = "40";

}  // namespace

namespace {

// Where the last look-ups found their paradigms, by group key and paradigm:
// a text's words share a few dozen paradigms, and each is looked up for
// many forms. Kept only while both tables are in order. A remembered place
// is used only after checking it against the tables as they stand: its
// group has the key and follows a smaller one, its entry has the code and
// follows a smaller one. In ordered tables that is exactly where the
// searches below would stop, so a changed table is searched afresh and
// the memo never needs emptying. Direct-mapped: a fixed size.
class ParadigmMemo {
 public:
  static uint64_t Key(const ShortString<2>& group_key, const ShortString<2>& code) {
    uint64_t key = static_cast<uint64_t>(group_key.size()) << 2 | code.size();
    for (size_t i = 0; i < 2; ++i) {
      key = key << 8 | (i < group_key.size() ? group_key[i] : 0);
      key = key << 8 | (i < code.size() ? code[i] : 0);
    }
    return key;
  }

  // The group and entry numbers remembered for `key` when they still hold.
  bool Find(uint64_t key, const ShortString<2>& group_key, const ShortString<2>& code, int& group,
            int& entry) const {
    const Place& place = places_[Slot(key)];
    if (place.group == 0 || place.key != key) return false;
    const std::vector<ParadigmGroup>& groups = linguistic_data.paradigm_groups;
    const std::vector<ParadigmEntry>& entries = linguistic_data.paradigms;
    const size_t g = place.group;
    const size_t k = place.entry;
    if (g > groups.size() || !(groups[g - 1].key == group_key)) return false;
    if (g > 1 && !(groups[g - 2].key < group_key)) return false;
    const ParadigmGroup& found = groups[g - 1];
    if (found.first < 1 || k < found.first || k > found.last || found.last > entries.size()) {
      return false;
    }
    if (!(entries[k - 1].code == code)) return false;
    if (k > found.first && !(entries[k - 2].code < code)) return false;
    group = static_cast<int>(g);
    entry = static_cast<int>(k);
    return true;
  }

  void Remember(uint64_t key, int group, int entry) {
    places_[Slot(key)] =
        Place{key, static_cast<uint16_t>(group), static_cast<uint16_t>(entry)};
  }

 private:
  static constexpr size_t kPlaces = 256;
  struct Place {
    uint64_t key = 0;
    uint16_t group = 0;  // 0: empty
    uint16_t entry = 0;
  };
  static size_t Slot(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 56); }
  std::array<Place, kPlaces> places_{};
};

ParadigmMemo& Memo() {
  static ParadigmMemo memo;
  return memo;
}

}  // namespace

PendingEnding FindRussianEnding(int mode, std::string_view group_key, std::string_view paradigm,
                                int column, uint8_t sub_index) {
  PendingEnding result;
  int groups = static_cast<int>(linguistic_data.paradigm_groups.size());
  if (groups == 0) return result;
  const ShortString<2> key(group_key);
  const ShortString<2> code(paradigm);
  const bool ordered =
      linguistic_data.paradigm_groups_in_order && linguistic_data.paradigm_codes_in_order;
  const uint64_t memo_key = ParadigmMemo::Key(key, code);
  int g = 1;
  int k = 0;
  const ParadigmGroup* group = nullptr;
  if (ordered && Memo().Find(memo_key, key, code, g, k)) {
    group = ParadigmGroupAt(g);
  } else {
    // The scan stops on the last group without comparing it.
    if (linguistic_data.paradigm_groups_in_order) {
      // The first group of 1..groups-1 whose key is not below `key`, or the
      // last group.
      const std::vector<ParadigmGroup>& all = linguistic_data.paradigm_groups;
      auto above = [&key](const ParadigmGroup& group) { return key > group.key; };
      g = static_cast<int>(std::partition_point(all.begin(), all.end() - 1, above) - all.begin()) +
          1;
    } else {
      while (g < groups && key > ParadigmGroupAt(g)->key) ++g;
    }
    group = ParadigmGroupAt(g);
    if (group == nullptr || !(group->key == key)) return result;
    k = group->first;
    int last = group->last;
    if (k < 1 || k > last) return result;
    const std::vector<ParadigmEntry>& entries = linguistic_data.paradigms;
    if (linguistic_data.paradigm_codes_in_order && static_cast<size_t>(last) <= entries.size()) {
      // The first entry of k..last-1 whose code is not below `code`, or last.
      auto from = entries.begin() + (k - 1);
      auto to = entries.begin() + (last - 1);
      auto below = [&code](const ParadigmEntry& e) { return e.code < code; };
      k = static_cast<int>(std::partition_point(from, to, below) - entries.begin()) + 1;
    } else {
      while (k < last && ParadigmAt(k) != nullptr && ParadigmAt(k)->code < code) ++k;
    }
    const ParadigmEntry* entry = ParadigmAt(k);
    if (entry == nullptr || !(entry->code == code)) return result;
    if (ordered) Memo().Remember(memo_key, g, k);
  }
  int last = group->last;
  const ParadigmEntry* entry = ParadigmAt(k);
  if (mode == kExactSubIndex) {
    while (k <= last && ParadigmAt(k) != nullptr && ParadigmAt(k)->code == code &&
           ParadigmAt(k)->sub_index < sub_index) {
      ++k;
    }
    entry = k <= last ? ParadigmAt(k) : nullptr;
    if (entry == nullptr || !(entry->code == code) || entry->sub_index != sub_index) return result;
  }
  if (column < 1 || column > static_cast<int>(kParadigmColumns)) return result;
  int ending = entry->endings[static_cast<size_t>(column - 1)];
  if (ending == 0) return result;
  result.Assign(EndingText(ending));
  return result;
}

void BuildParticipleEnding(const Reading& reading, int variant, int row, int grammar_case,
                           bool animate) {
  const Variant& v = reading.ReadVariant(variant);
  PendingEnding& pending = russian_word_forms.pending_ending;
  if (!(v.code == kCodeParticiple)) return;
  if (v.mark.view() == "i") {
    // Rows and cases outside the tables leave the ending alone.
    if (row < 1 || row > kRows || grammar_case < 1 || grammar_case > kCases) return;
    PendingEnding base = FindRussianEnding(kAnySubIndex, kVerbGroup, v.ending_class.view(), 2, ' ');
    std::string_view stem = base.view();
    bool reflexive = false;
    if (stem.size() >= kTsya.size() && stem.ends_with(kTsya)) {
      stem.remove_suffix(kTsya.size());
      reflexive = true;
    } else if (!stem.empty() && static_cast<uint8_t>(stem.back()) == kTe) {
      stem.remove_suffix(1);
    }
    int column = grammar_case;
    if (grammar_case == 4 && (row == 1 || row == 2) && !(reading.class_mark.view() == "o"))
      column = 1;
    pending.Assign(stem);
    pending.Append(kParticipleEndings[row - 1][column - 1]);
    if (reflexive) pending.Append(kSya);
    return;
  }
  if (v.mark.view() == "m") {
    // The present passive participle: the first person plural and the
    // adjective's ending (наблюдаем: наблюдаемый).
    pending = FindRussianEnding(kAnySubIndex, kVerbGroup, v.ending_class.view(), 9, ' ');
    if (pending.empty() || row < 1 || row > kRows || grammar_case < 1 || grammar_case > 7) return;
    int column = grammar_case == 7 ? 3 : grammar_case;
    if (column == 4 && row != 3 && !animate) column = 1;
    pending.Append(kAdjectiveEndings[row - 1][column - 1]);
    return;
  }
  if (v.mark.view() == "e") {
    pending = FindRussianEnding(kAnySubIndex, kVerbFormGroup, v.ending_class.view(), 4, ' ');
    if (pending.back() == kEn) pending.PushBack(kEn);
    if (row < 1 || row > kRows || grammar_case < 1 || grammar_case > 7) return;
    int column = grammar_case == 7 ? 3 : grammar_case;
    if (column == 4 && row != 3 && !animate) column = 1;
    pending.Append(kAdjectiveEndings[row - 1][column - 1]);
  }
}

void CapitaliseEnding() {
  PendingEnding& pending = russian_word_forms.pending_ending;
  pending.Assign(ApplyCasePattern(false, 2, pending.view(), ""));
}

void AppendEnding(int word, int variant, Reading& reading) {
  PendingEnding& pending = russian_word_forms.pending_ending;
  if (variant >= 1 && variant <= reading.variants_allocated()) {
    // A verb, adjective or participle has an ending in every form: none
    // found leaves a bare stem. A noun's nominative may have none (стол).
    Variant& v = reading.variant(variant);
    const bool needs_ending = IsVerbCode(v.code) || v.code == kCodeAdjective || v.code == kCodeParticiple ||
                              v.code == kCodeVerbDerived;
    if (!pending.empty() || !needs_ending) v.form_written = true;
  }
  if (pending.empty()) return;
  // A reading guessed for a word that no dictionary knows (span -1) holds
  // the English text itself: it is written as it stands, with no Russian
  // ending glued on.
  if (reading.span < 0) {
    pending.Clear();
    return;
  }
  const bool capitals = CapitalsOf(Words().Word(word).case_pattern) == 2;
  if (capitals) CapitaliseEnding();
  TranslationText& text = reading.variant(variant).translation;
  if (text.back() == '\'') {
    text.Truncate(text.size() - 1);
    std::string joined(text.view());
    joined += pending.view();
    // The apostrophe stays last even when the text is cut.
    if (joined.size() >= TranslationText::kCapacity) joined.resize(TranslationText::kCapacity - 1);
    joined += '\'';
    text.Assign(joined);
  } else {
    text.Append(pending.view());
  }
  // A word written in capitals comes out wholly in capitals: its stem too,
  // where a rule set it after the word's pattern was applied.
  if (capitals) ApplyCasePattern(false, 2, text, "");
  pending.Clear();
}

}  // namespace vesk
