#include "core/en_ru/resolution/homonym_resolution.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/compatibility_classes.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

enum class Side { kRight, kLeft };

// The matrix cell characters.
constexpr uint8_t kCellDecides = '+';
constexpr uint8_t kCellCompatible = '.';
constexpr uint8_t kCellWordTests = '*';
constexpr uint8_t kCellLookRight = '>';
constexpr uint8_t kCellLookLeft = '<';

int MatrixSide(Side side) { return side == Side::kLeft ? 0 : 1; }

const Reading& FirstOf(int word) { return Words().FirstReading(word); }

// The last variant in use of a reading, at least 1.
int LastVariantInUse(const Reading& reading) {
  return reading.variants_used <= 1 ? 1 : reading.variants_used;
}

bool SourceIs(const Reading& reading, std::string_view text) {
  return reading.source.view() == text;
}

// Every reading's first variant has x or y, and both occur.
bool WordIsPair(int word, std::string_view x, std::string_view y) {
  return ReadingsCoverCodes(2, word, 1, x, y, "");
}

// Some reading of the word is an adjective alone.
bool HasPlainAdjectiveReading(int word) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (r->variants_used <= 1 && r->ReadVariant(1).code == kCodeAdjective) return true;
  }
  return false;
}

// The working state of one elimination.
struct Elimination {
  int word = 0;                // the word under test
  Reading* reading = nullptr;  // the reading under test
  int reading_number = 0;      // its number among the word's readings (1-based)
  int variant = 1;             // its variant in use
  int column = 0;              // that variant's column class
  int row = 0;                 // the row class last looked up
  Side side = Side::kRight;    // the side of the last lookup
  bool decided = false;        // a "+" cell decided the word
  bool stop_side = false;      // a "+" cell ended the side
  int deleted = 0;             // readings deleted in the current sweep
  // One flag per reading of the word under test, as they stood at the start
  // of its test.
  std::vector<uint8_t> kept;

  // A word's test reads the readings of a stretch of words around it and
  // nothing else that changes during the elimination; a test that deleted
  // nothing deletes nothing again while no word of its stretch lost a
  // reading. So each word keeps the stretch its last test read and the
  // clock when it began, each word the clock when it last lost a reading,
  // and a later sweep passes over a word whose stretch is unchanged.
  // Indexes run over 0..word count + 1 (the edges read as no word).
  uint32_t clock = 0;
  std::vector<uint32_t> changed_at;
  std::vector<uint32_t> tested_at;  // 0: never tested
  std::vector<int> stretch_first;
  std::vector<int> stretch_last;
  int reach_first = 0;  // the stretch of the test under way
  int reach_last = 0;

  void Start(int word_count) {
    const size_t n = static_cast<size_t>(word_count) + 2;
    changed_at.assign(n, 0);
    tested_at.assign(n, 0);
    stretch_first.assign(n, 0);
    stretch_last.assign(n, 0);
    clock = 1;
  }
  int Clamp(int w) const {
    const int last = static_cast<int>(changed_at.size()) - 1;
    return w < 0 ? 0 : (w > last ? last : w);
  }
  // Word w is read by the test under way.
  void Reads(int w) {
    w = Clamp(w);
    if (w < reach_first) reach_first = w;
    if (w > reach_last) reach_last = w;
  }
  // Word w lost (or may have lost) a reading.
  void Changed(int w) { changed_at[static_cast<size_t>(Clamp(w))] = ++clock; }
  // Whether word w's last test still holds: it was tested, and no word of
  // the stretch it read has changed since (its own deletions included).
  bool StillHolds(int w) const {
    const uint32_t at = tested_at[static_cast<size_t>(w)];
    if (at == 0) return false;
    for (int x = stretch_first[static_cast<size_t>(w)]; x <= stretch_last[static_cast<size_t>(w)]; ++x) {
      if (changed_at[static_cast<size_t>(x)] > at) return false;
    }
    return true;
  }
  void Test(int w) {
    reach_first = reach_last = Clamp(w);
    const uint32_t began = clock;
    TestWord(w);
    tested_at[static_cast<size_t>(w)] = began;
    stretch_first[static_cast<size_t>(w)] = reach_first;
    stretch_last[static_cast<size_t>(w)] = reach_last;
  }

  void Keep() { kept[static_cast<size_t>(reading_number) - 1] = 1; }
  bool IsKept() const { return kept[static_cast<size_t>(reading_number) - 1] != 0; }

  void TestWord(int w);
  void CheckReadingContext(Side check_side, int start_word, int start_variant, Reading* start);
  void LookupCompatibility(int neighbour_word, Reading* neighbour, int neighbour_variant,
                           Side lookup_side);
  uint8_t WordTests(int neighbour_word, const Reading& neighbour, int neighbour_variant,
                    Side lookup_side);
  void DeleteCompetingReadings(int mode, int w, const Reading* keep);
};

// Word tests of a "*" cell: the first that applies gives the cell.
uint8_t Elimination::WordTests(int neighbour_word, const Reading& neighbour, int neighbour_variant,
                               Side lookup_side) {
  // The tests read the word, its neighbours on both sides and the
  // neighbour's own.
  Reads(word - 1);
  Reads(word + 1);
  Reads(neighbour_word - 1);
  Reads(neighbour_word + 1);
  const Variant& own = reading->ReadVariant(1);
  const GrammarCode& neighbour_code = neighbour.ReadVariant(neighbour_variant).code;
  const bool left = lookup_side == Side::kLeft;

  // A noun after an adverb: only an adverb of degree ("d") fits.
  if (left && own.code == kCodeNoun && neighbour_code == kCodeAdverb) {
    return neighbour.class_mark.view() == "d" ? '.' : '-';
  }
  // An adjective or participle that may be a noun, before a noun that is
  // unambiguous and not a subject pronoun: it is the attribute.
  if (!left && (WordIsPair(word, kCodeAdjective, kCodeNoun) ||
                WordIsPair(word, kCodeParticiple, kCodeNoun) ||
                WordIsPair(word, kCodeAdjective, kCodeAdverb))) {
    const Reading& next = FirstOf(neighbour_word);
    bool hyphen =
        !next.ReadVariant(1).translation.empty() && next.ReadVariant(1).translation[0] == '-';
    bool settled = Words().Word(neighbour_word).reading_count == 1 || ReadingsAgree(neighbour_word);
    const std::string_view source = next.source.view();
    bool pronoun = source == "i" || source == "you" || source == "he" || source == "she" ||
                   source == "we" || source == "they";
    return !hyphen && settled && !pronoun ? '+' : '.';
  }
  // A verb or noun before something: a noun when an adjective or an
  // article stands before it.
  if (!left && WordIsPair(word, kCodePlainVerb, kCodeNoun)) {
    if (word > 1 && ReadingsAgree(word - 1)) {
      const Reading& previous = FirstOf(word - 1);
      const GrammarCode& code = previous.ReadVariant(LastVariantInUse(previous)).code;
      if (code == kCodeAdjective || code == kCodeArticle) return '.';
    }
    // After a word that may be a noun it may be the head of a compound
    // ("the infection rates in Europe") or the noun's verb ("the woman
    // lives in Paris"), before a preposition or before an adverb and the
    // clause's auxiliary ("the ferry ports also have been closed"): the
    // rules after the elimination read the rest of the clause.
    if (word > 1 && FirstVariantHasCode(kCodeNoun, word - 1)) {
      const std::string_view before = FirstOf(word - 1).source.view();
      bool pronoun = HasReadingMark(word - 1, "p") || before == "who" || before == "which" ||
                     before == "that" || before == "what";
      const GrammarCode& after = FirstOf(neighbour_word + 1).ReadVariant(1).code;
      Reads(neighbour_word + 2);
      bool auxiliary_follows = neighbour_code == kCodeAdverb &&
                               (after == kCodeBe || after == kCodeHave || after == kCodeModal);
      if (!pronoun && (neighbour_code == kCodePreposition || auxiliary_follows)) return '.';
    }
    return '-';
  }
  // A verb or participle: before "by" (the passive agent) the reading
  // decides; a participle form ("e") does not follow an animate subject or
  // "it", which make it the verb.
  if (WordIsPair(word, kCodePlainVerb, kCodeParticiple)) {
    if (!left) return '.';
    if (SourceIs(FirstOf(word + 1), "by")) return '+';
    const Reading& subject = FirstOf(neighbour_word);
    if (own.mark.view() == "e" && (subject.class_mark.view() == "o" || SourceIs(subject, "it"))) {
      return '-';
    }
    return '.';
  }
  // A verb after an adjective or participle: only after the relative
  // "which" (decides) or "that". A reflexive verb (учиться for "studies")
  // no more than any other.
  if (left && (own.code == kCodePlainVerb || own.code == kCodeReflexiveVerb) &&
      (neighbour_code == kCodeParticiple || neighbour_code == kCodeAdjective)) {
    if (SourceIs(neighbour, "which")) return '+';
    return SourceIs(neighbour, "that") ? '.' : '-';
  }
  // After a modal: "will" takes the imperfective, the other modals the
  // perfective.
  if (left && own.code == kCodePlainVerb && own.mark.view() == "0" &&
      neighbour_code == kCodeModal) {
    return SourceIs(neighbour, "will") ? '+' : '.';
  }
  if (left && own.code == kCodePlainVerb && own.mark.view() == "3" &&
      neighbour_code == kCodeModal) {
    return SourceIs(neighbour, "will") ? '.' : '+';
  }
  // A short adjective does not follow a word that is still a verb or noun.
  if (left && own.code == kCodeShortAdjective &&
      WordIsPair(neighbour_word, kCodePlainVerb, kCodeNoun)) {
    return '-';
  }
  return '.';
}

void Elimination::DeleteCompetingReadings(int mode, int w, const Reading* keep) {
  Changed(w);
  WordSlot& slot = Words().MutableWord(w);
  int kept_count = 0;
  Reading* r = slot.first;
  Reading* last_kept = nullptr;
  slot.first = nullptr;
  while (r != nullptr) {
    Reading* next = r->next;
    bool stays = r == keep;
    if (!stays && mode == 1) {
      int column_of = r->ReadVariant(1).column_class;
      stays = column_of == column ||
              (column_of != 0 && MatrixCell(row, column_of, MatrixSide(side)) == kCellDecides);
    } else if (!stays) {
      stays = r->ReadVariant(1).row_class == row;
    }
    if (stays) {
      r->previous = last_kept;
      r->next = nullptr;
      if (last_kept != nullptr) {
        last_kept->next = r;
      } else {
        slot.first = r;
      }
      last_kept = r;
      ++kept_count;
    } else {
      delete r;
      ++deleted;
    }
    r = next;
  }
  slot.reading_count = static_cast<int16_t>(kept_count);
}

void Elimination::LookupCompatibility(int neighbour_word, Reading* neighbour, int neighbour_variant,
                                      Side lookup_side) {
  side = lookup_side;
  row = neighbour_variant >= 1 ? neighbour->ReadVariant(neighbour_variant).row_class : 0;
  if (row == 0) {
    Keep();
    return;
  }
  uint8_t cell = MatrixCell(row, column, MatrixSide(lookup_side));
  if (cell == kCellWordTests) {
    cell = WordTests(neighbour_word, *neighbour, neighbour_variant, lookup_side);
  }
  switch (cell) {
    case kCellCompatible:
      Keep();
      break;
    case kCellLookRight:
    case kCellLookLeft: {
      Side looks = cell == kCellLookRight ? Side::kRight : Side::kLeft;
      if (looks != lookup_side) break;
      if (SourceIs(*neighbour, "as")) {
        Keep();
      } else {
        CheckReadingContext(lookup_side, neighbour_word, neighbour_variant, neighbour);
      }
      break;
    }
    case kCellDecides: {
      decided = true;
      stop_side = true;
      DeleteCompetingReadings(1, word, reading);
      if (Words().Word(neighbour_word).reading_count > 1) {
        DeleteCompetingReadings(2, neighbour_word, neighbour);
      }
      break;
    }
    default:
      break;  // "-" and any other character: no effect
  }
}

void Elimination::CheckReadingContext(Side check_side, int start_word, int start_variant,
                                      Reading* start) {
  int w = start_word;
  int v = start_variant;
  Reading* r = start;
  int16_t status = kCursorMoved;
  if (check_side == Side::kLeft) {
    PrevReadingPosition(w, v, r, status);
  } else {
    NextReadingPosition(w, v, r, status);
    // A preposition inside the same translation (a verb's particle) is
    // passed over.
    if (status != kCursorStuck && w == start_word && r->ReadVariant(v).code == kCodePreposition) {
      NextReadingPosition(w, v, r, status);
    }
  }
  // The cursor looked at the word it stepped onto and the one beyond it.
  Reads(w - 1);
  Reads(w + 1);
  if (status == kCursorStuck || status == kCursorOntoUnfound) {
    if (check_side == Side::kRight) {
      Keep();
      return;
    }
    // At the sentence start (or after a word found nowhere) a verb form of
    // mark "1", a reflexive verb or a short adjective lacks the word it
    // leans on: not kept.
    const Variant& own = reading->ReadVariant(variant);
    bool needs_subject = (own.code == kCodePlainVerb && own.mark.view() == "1") ||
                         own.code == kCodeReflexiveVerb || own.code == kCodeShortAdjective;
    if (!needs_subject) Keep();
    return;
  }
  if (w == start_word) {
    LookupCompatibility(w, r, v, check_side);
    return;
  }
  for (Reading* neighbour = Words().Word(w).first; neighbour != nullptr;) {
    int neighbour_variant = v;
    if (check_side == Side::kLeft) {
      neighbour_variant = LastVariantInUse(*neighbour);
      const Variant& last = neighbour->ReadVariant(neighbour_variant);
      // An invisible marker ending the neighbour's translation stands for
      // no word: the word before it is the neighbour. A neighbour that is
      // nothing but a marker has no class (variant 0 reads as row 0).
      if (last.code == kCodePreposition && last.translation.view() == "*") --neighbour_variant;
      // A reading that is an adjective and its noun (периодическое издание
      // for "serial"), of a word that is also a plain adjective, stands
      // before the next word as the adjective: the English word is that.
      if (last.code == kCodeNoun && neighbour->ReadVariant(1).code == kCodeAdjective &&
          HasPlainAdjectiveReading(w)) {
        neighbour_variant = 1;
      }
    }
    LookupCompatibility(w, neighbour, neighbour_variant, check_side);
    // A "+" may have pruned this word's list; the neighbour itself stays.
    if (stop_side) break;
    neighbour = neighbour->next;
  }
}

void Elimination::TestWord(int w) {
  auto still_open = [&] {
    return Words().Word(w).reading_count > 1 && !ReadingsEquivalent(w) && !decided;
  };
  decided = false;
  if (!still_open()) return;
  word = w;
  size_t readings = 0;
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) ++readings;
  kept.assign(readings, 0);
  const bool adverbial = AllReadingsAdverbial(w);
  reading_number = 0;
  // Only a deciding "+" cell changes this word's readings, and it ends the
  // test at once: the word stays open for the whole walk.
  for (Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    reading = r;
    ++reading_number;
    variant = r->variants_used > 1 && r->ReadVariant(1).code == kCodeAdverb && adverbial ? 2 : 1;
    column = r->ReadVariant(variant).column_class;
    if (column == 0) {
      Keep();
      continue;
    }
    stop_side = false;
    CheckReadingContext(Side::kRight, w, variant, r);
    if (IsKept() && !stop_side) {
      kept[static_cast<size_t>(reading_number) - 1] = 0;
      CheckReadingContext(Side::kLeft, w, variant, r);
    }
    if (decided) return;
  }
  if (!still_open()) return;
  bool any_kept = false;
  for (uint8_t flag : kept) any_kept = any_kept || flag != 0;
  if (!any_kept) return;
  size_t number = 0;
  Reading* r = Words().MutableWord(w).first;
  while (r != nullptr) {
    if (number < kept.size() && kept[number] == 0) {
      // DeleteReading refuses the word's only reading; count what went.
      bool only = r->previous == nullptr && r->next == nullptr;
      Changed(w);
      DeleteReading(w, r);
      if (only) break;
      ++deleted;
    } else {
      r = r->next;
    }
    ++number;
  }
}

}  // namespace

bool AllReadingsAdverbial(int word) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (!(r->ReadVariant(1).code == kCodeAdverb)) return false;
  }
  return true;
}

void EliminateIncompatibleReadings() {
  Elimination state;
  state.Start(WordCount());
  // Every repeated sweep deletes at least one reading, so the loop ends; the
  // bound only guards against a model that breaks that.
  for (int sweep = 0; sweep < 100000; ++sweep) {
    state.deleted = 0;
    for (int w = WordCount() - 1; w >= 1; --w) {
      if (!state.StillHolds(w)) state.Test(w);
    }
    if (state.deleted == 0) break;
  }
}

void ResolveHomonyms() {
  if (!AnyAmbiguousWord()) return;
  NormaliseReadingMarks();
  EliminateIncompatibleReadings();
}

}  // namespace vesk
