#include "core/en_ru/analysis/analysis_memo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/en_ru/analysis/translation_readings.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/hash_key.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// The dictionaries every kept answer assumes: the number open and what
// each one holds.
struct DictionaryStamp {
  uint8_t count = 0;
  std::array<uint64_t, kMaxDictionaries> contents{};
};

// Whether the dictionaries open now are those of `stamp`, compared in place.
bool DictionariesAre(const DictionaryStamp& stamp) {
  if (stamp.count != dictionary_set.count) return false;
  for (int n = 0; n < stamp.count && n < kMaxDictionaries; ++n) {
    if (stamp.contents[static_cast<size_t>(n)] != dictionary_set.slots[n].index.contents_serial) {
      return false;
    }
  }
  return true;
}

DictionaryStamp DictionariesNow() {
  DictionaryStamp stamp;
  stamp.count = dictionary_set.count;
  for (int n = 0; n < stamp.count && n < kMaxDictionaries; ++n) {
    stamp.contents[static_cast<size_t>(n)] = dictionary_set.slots[n].index.contents_serial;
  }
  return stamp;
}

// Where the tables the analysis reads are held. The tables are loaded
// afresh for every context; when they move, their contents are compared.
struct TablePlaces {
  const void* irregular_verbs = nullptr;
  size_t irregular_verb_count = 0;
  const void* endings = nullptr;
  size_t ending_count = 0;
  const void* paradigms = nullptr;
  size_t paradigm_count = 0;
  const void* paradigm_groups = nullptr;
  size_t paradigm_group_count = 0;
};

// Whether the tables are held where `places` says, compared in place.
bool TablesAt(const TablePlaces& places) {
  const LinguisticData& data = linguistic_data;
  return places.irregular_verbs == data.irregular_verbs.data() &&
         places.irregular_verb_count == data.irregular_verbs.size() &&
         places.endings == data.endings.data() && places.ending_count == data.endings.size() &&
         places.paradigms == data.paradigms.data() &&
         places.paradigm_count == data.paradigms.size() &&
         places.paradigm_groups == data.paradigm_groups.data() &&
         places.paradigm_group_count == data.paradigm_groups.size();
}

TablePlaces TablePlacesNow() {
  const LinguisticData& data = linguistic_data;
  TablePlaces places;
  places.irregular_verbs = data.irregular_verbs.data();
  places.irregular_verb_count = data.irregular_verbs.size();
  places.endings = data.endings.data();
  places.ending_count = data.endings.size();
  places.paradigms = data.paradigms.data();
  places.paradigm_count = data.paradigms.size();
  places.paradigm_groups = data.paradigm_groups.data();
  places.paradigm_group_count = data.paradigm_groups.size();
  return places;
}

// FNV-1a over `size` bytes, carried on from `h`.
uint64_t HashBytes(uint64_t h, const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211u;
  }
  return h;
}

uint64_t HashText(uint64_t h, std::string_view text) {
  size_t size = text.size();
  h = HashBytes(h, &size, sizeof(size));
  return HashBytes(h, text.data(), text.size());
}

// The contents of the tables the analysis reads, field by field.
uint64_t TablesHash() {
  const LinguisticData& data = linguistic_data;
  uint64_t h = 14695981039346656037u;
  for (const IrregularVerb& v : data.irregular_verbs) {
    h = HashText(h, v.text.view());
    int16_t numbers[] = {v.base, v.form2, v.form3};
    h = HashBytes(h, numbers, sizeof(numbers));
  }
  h = HashBytes(h, "|", 1);
  for (const std::string& ending : data.endings) h = HashText(h, ending);
  h = HashBytes(h, "|", 1);
  for (const ParadigmEntry& e : data.paradigms) {
    h = HashText(h, e.code.view());
    h = HashBytes(h, e.endings.data(), sizeof(e.endings));
    uint8_t bytes[] = {e.sub_index, e.extra};
    h = HashBytes(h, bytes, sizeof(bytes));
  }
  h = HashBytes(h, "|", 1);
  for (const ParadigmGroup& g : data.paradigm_groups) {
    h = HashText(h, g.key.view());
    uint16_t numbers[] = {g.first, g.last};
    h = HashBytes(h, numbers, sizeof(numbers));
  }
  uint8_t flags[] = {data.paradigm_codes_in_order, data.paradigm_groups_in_order};
  return HashBytes(h, flags, sizeof(flags));
}

// One kept reading: every field but the links. Its variants are
// `variant_count` entries of the memo's variant store from `first_variant`.
struct KeptReading {
  int16_t span = 0;
  uint8_t variants_used = 0;
  uint8_t variant_count = 0;
  uint32_t first_variant = 0;
  SourceText source;
  SourceText base;
  Mark class_mark;
  Mark name_mark;
  ShortString<2> extra_code;
};

// One kept analysis.
struct Answer {
  uint8_t dictionary = 0;
  uint8_t forms_read = 0;
  uint8_t phrase_words = 0;  // 0: the same for any number above forms_read
  SentenceFacts facts;
  uint32_t text_offset = 0;  // of the forms in `texts`
  uint32_t first_reading = 0;
  uint32_t reading_count = 0;
};

struct AnalysisMemo {
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kSlots = 2 * kMaxEntries;  // a power of two
  static constexpr size_t kMaxReadings = 16384;
  static constexpr size_t kMaxVariants = 32768;
  static constexpr size_t kMaxTextBytes = 128 * 1024;

  // Open addressing, at most half full: every walk meets an empty slot. A
  // slot holds an answer's hash in its high half and its number + 1 in its
  // low half (0: empty), so that a walk reads only this small table.
  std::vector<uint64_t> slots;  // kSlots once the first answer is kept
  std::vector<Answer> answers;
  // The forms of each answer, each behind a byte that gives its length.
  std::vector<uint8_t> texts;
  std::vector<KeptReading> readings;
  std::vector<Variant> variants;
  size_t count = 0;
  // Bit m - 1 is set when some answer read m forms: a look-up tries only
  // those numbers of forms.
  uint32_t forms_read_kept = 0;
  // What the answers assume.
  DictionaryStamp dictionaries;
  TablePlaces table_places;
  uint64_t tables = 0;

  void Clear() {
    if (count == 0) return;
    std::fill(slots.begin(), slots.end(), 0);
    answers.clear();
    texts.clear();
    readings.clear();
    variants.clear();
    count = 0;
    forms_read_kept = 0;
  }
};

AnalysisMemo memo;

// Pending form i (0-based); the forms past the end are empty, as the
// analysis reads them.
std::string_view FormAt(std::span<const PendingForm> forms, int i) {
  return static_cast<size_t>(i) < forms.size() ? forms[static_cast<size_t>(i)].view()
                                              : std::string_view();
}

// FNV-1a, carried on from `h` over the form's length and bytes.
uint32_t HashOn(uint32_t h, std::string_view form) {
  h ^= static_cast<uint32_t>(form.size()) + 0x100u;
  return MemoryHash(form, h * 16777619u);
}

uint32_t SeedFor(int dictionary) {
  return (2166136261u ^ static_cast<uint32_t>(dictionary)) * 16777619u;
}

uint32_t FinishHash(uint32_t h, int forms_read) {
  h ^= static_cast<uint32_t>(forms_read) * 0x9E3779B9u;
  return h ^ (h >> 15);
}

// Whether the current dictionary is one whose answers may be kept: open
// and held wholly in memory.
bool DictionaryMemoised() {
  int n = current_dictionary;
  if (n < 1 || n > dictionary_set.count || n > kMaxDictionaries) return false;
  const DictionaryFile& d = dictionary_set.slots[n - 1];
  return d.data && d.index.in_memory && d.index.data_in_memory && !d.index.for_update;
}

// Forgets everything kept for other dictionaries or tables.
void FollowStamp() {
  if (!DictionariesAre(memo.dictionaries)) {
    memo.Clear();
    memo.dictionaries = DictionariesNow();
  }
  if (!TablesAt(memo.table_places)) {
    TablePlaces places = TablePlacesNow();
    uint64_t tables = TablesHash();
    if (tables != memo.tables) memo.Clear();
    memo.tables = tables;
    memo.table_places = places;
  }
}

bool SameForms(const Answer& a, std::span<const PendingForm> forms) {
  const uint8_t* text = memo.texts.data() + a.text_offset;
  for (int i = 0; i < a.forms_read; ++i) {
    std::string_view form = FormAt(forms, i);
    size_t size = *text++;
    std::string_view kept(reinterpret_cast<const char*>(text), size);
    if (kept != form) return false;
    text += size;
  }
  return true;
}

bool FactsHold(const SentenceFacts& facts) {
  for (uint8_t bit = 1; bit != 0 && bit <= facts.asked; bit = static_cast<uint8_t>(bit << 1)) {
    if ((facts.asked & bit) == 0) continue;
    bool held = (facts.held & bit) != 0;
    if (SentenceFactHolds(static_cast<SentenceFact>(bit)) != held) return false;
  }
  return true;
}

void Restore(const Answer& a) {
  Reading* previous = nullptr;
  for (uint32_t i = 0; i < a.reading_count; ++i) {
    const KeptReading& k = memo.readings[a.first_reading + i];
    auto* r = new Reading;
    if (previous == nullptr) {
      sentence_model.pending_readings = r;
    } else {
      r->previous = previous;
      previous->next = r;
    }
    previous = r;
    r->span = k.span;
    r->variants_used = k.variants_used;
    r->source = k.source;
    r->base = k.base;
    r->class_mark = k.class_mark;
    r->name_mark = k.name_mark;
    r->extra_code = k.extra_code;
    r->AssignVariants(std::span<const Variant>(memo.variants).subspan(k.first_variant, k.variant_count));
  }
}

}  // namespace

bool RecallAnalysis(int phrase_words, std::span<const PendingForm> forms) {
  if (!DictionaryMemoised()) return false;
  FollowStamp();
  if (memo.count == 0) return false;
  uint32_t h = SeedFor(current_dictionary);
  for (int m = 1; m <= phrase_words && m <= kMaxPendingForms; ++m) {
    h = HashOn(h, FormAt(forms, m - 1));
    if ((memo.forms_read_kept & (1u << (m - 1))) == 0) continue;
    uint32_t hash = FinishHash(h, m);
    for (size_t s = hash & (AnalysisMemo::kSlots - 1); memo.slots[s] != 0;
         s = (s + 1) & (AnalysisMemo::kSlots - 1)) {
      if (memo.slots[s] >> 32 != hash) continue;
      const Answer& a = memo.answers[(memo.slots[s] & 0xFFFFFFFFu) - 1];
      if (a.forms_read != m || a.dictionary != current_dictionary) continue;
      bool same_reach = a.phrase_words == 0 ? phrase_words > m : phrase_words == a.phrase_words;
      if (!same_reach || !SameForms(a, forms) || !FactsHold(a.facts)) continue;
      Restore(a);
      return true;
    }
  }
  return false;
}

void KeepAnalysis(int phrase_words, std::span<const PendingForm> forms) {
  if (!DictionaryMemoised()) return;
  FollowStamp();
  const EnglishAnalysis& analysis = english_analysis;
  int m = analysis.forms_read;
  if (m < 1) m = 1;
  if (m > phrase_words) m = phrase_words;
  size_t reading_count = 0;
  size_t variant_count = 0;
  for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
    ++reading_count;
    variant_count += r->variants_allocated();
    if (reading_count > AnalysisMemo::kMaxReadings) return;
  }
  size_t text_size = 0;
  for (int i = 0; i < m; ++i) text_size += 1 + FormAt(forms, i).size();
  if (reading_count == 0 || variant_count > AnalysisMemo::kMaxVariants ||
      text_size > AnalysisMemo::kMaxTextBytes) {
    return;
  }
  if (memo.count >= AnalysisMemo::kMaxEntries ||
      memo.readings.size() + reading_count > AnalysisMemo::kMaxReadings ||
      memo.variants.size() + variant_count > AnalysisMemo::kMaxVariants ||
      memo.texts.size() + text_size > AnalysisMemo::kMaxTextBytes) {
    memo.Clear();
  }
  if (memo.slots.empty()) {
    // The stores are taken at their bounds once: growing them by doubling
    // would copy them and fault their pages in again at every step.
    memo.slots.resize(AnalysisMemo::kSlots);
    memo.answers.reserve(AnalysisMemo::kMaxEntries);
    memo.texts.reserve(AnalysisMemo::kMaxTextBytes);
    memo.readings.reserve(AnalysisMemo::kMaxReadings);
    memo.variants.reserve(AnalysisMemo::kMaxVariants);
  }
  uint32_t h = SeedFor(current_dictionary);
  for (int i = 0; i < m; ++i) h = HashOn(h, FormAt(forms, i));
  uint32_t hash = FinishHash(h, m);
  size_t s = hash & (AnalysisMemo::kSlots - 1);
  while (memo.slots[s] != 0) s = (s + 1) & (AnalysisMemo::kSlots - 1);
  memo.answers.emplace_back();
  memo.slots[s] = static_cast<uint64_t>(hash) << 32 | memo.answers.size();
  Answer& a = memo.answers.back();
  a.dictionary = current_dictionary;
  a.forms_read = static_cast<uint8_t>(m);
  memo.forms_read_kept |= 1u << (m - 1);
  a.phrase_words = m < phrase_words ? 0 : static_cast<uint8_t>(phrase_words);
  a.facts = analysis.facts;
  a.text_offset = static_cast<uint32_t>(memo.texts.size());
  for (int i = 0; i < m; ++i) {
    std::string_view form = FormAt(forms, i);
    memo.texts.push_back(static_cast<uint8_t>(form.size()));
    memo.texts.insert(memo.texts.end(), form.begin(), form.end());
  }
  a.first_reading = static_cast<uint32_t>(memo.readings.size());
  a.reading_count = static_cast<uint32_t>(reading_count);
  for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
    KeptReading k;
    k.span = r->span;
    k.variants_used = r->variants_used;
    k.variant_count = r->variants_allocated();
    k.first_variant = static_cast<uint32_t>(memo.variants.size());
    k.source = r->source;
    k.base = r->base;
    k.class_mark = r->class_mark;
    k.name_mark = r->name_mark;
    k.extra_code = r->extra_code;
    for (int v = 1; v <= k.variant_count; ++v) memo.variants.push_back(r->variant(v));
    memo.readings.push_back(k);
  }
  ++memo.count;
}

void ClearAnalysisMemo() { memo.Clear(); }

size_t AnalysisMemoEntries() { return memo.count; }

}  // namespace vesk
