#include "core/en_ru/synthesis/russian_word_forms.h"

#include <algorithm>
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

PendingEnding FindRussianEnding(int mode, std::string_view group_key, std::string_view paradigm,
                                int column, uint8_t sub_index) {
  PendingEnding result;
  int groups = static_cast<int>(linguistic_data.paradigm_groups.size());
  if (groups == 0) return result;
  const ShortString<2> key(group_key);
  const ShortString<2> code(paradigm);
  // The scan stops on the last group without comparing it.
  int g = 1;
  if (linguistic_data.paradigm_groups_in_order) {
    // The first group of 1..groups-1 whose key is not below `key`, or the
    // last group.
    const std::vector<ParadigmGroup>& all = linguistic_data.paradigm_groups;
    auto above = [&key](const ParadigmGroup& group) { return key > group.key; };
    g = static_cast<int>(std::partition_point(all.begin(), all.end() - 1, above) - all.begin()) + 1;
  } else {
    while (g < groups && key > ParadigmGroupAt(g)->key) ++g;
  }
  const ParadigmGroup* group = ParadigmGroupAt(g);
  if (group == nullptr || !(group->key == key)) return result;
  int k = group->first;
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
  if (pending.empty()) return;
  // A reading guessed for a word that no dictionary knows (span -1) holds
  // the English text itself: it is written as it stands, with no Russian
  // ending glued on.
  if (reading.span < 0) {
    pending.Clear();
    return;
  }
  if (CapitalsOf(Words().Word(word).case_pattern) == 2) CapitaliseEnding();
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
  pending.Clear();
}

}  // namespace vesk
