#include "core/en_ru/analysis/english_word_forms.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/en_ru/analysis/analysis_memo.h"
#include "core/en_ru/analysis/translation_readings.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

EnglishWordForms english_word_forms;
EnglishAnalysis english_analysis;

namespace {

// Past participles that are also words of their own ("a written text").
constexpr std::string_view kListedParticiples[] = {
    "written", "bit", "lay", "cost", "cast", "known", "set", "ground", "spoken", "left", "noted",
};

// A stripped form keeps at most this many letters before its new ending.
constexpr size_t kStemLength = 29;

// `text` as a Text255 holds it (its first 255 bytes), without the copy:
// the phrase search compares against it for every group of an article.
// string_view compares bytes unsigned, as Text255 does.
std::string_view AsText255(std::string_view text) {
  return text.substr(0, std::min(text.size(), Text255::kCapacity));
}

bool IsVowel(char ch) { return ch == 'a' || ch == 'e' || ch == 'i' || ch == 'o' || ch == 'u'; }

bool OneOf(char ch, std::string_view letters) { return letters.find(ch) != std::string_view::npos; }

// Whether `w` without its last `k` letters ends in one short vowel and one
// consonant ("hop" of "hoped", "rat" of "rating", "us" of "used"): a word of
// that shape doubles its consonant before an ending ("hopped", "ratting"),
// so an undoubled one most likely lost an "e" of its own ("hope", "rate",
// "use"), which is tried first.
bool LostItsE(std::string_view w, size_t k) {
  if (w.size() < k + 2) return false;
  size_t end = w.size() - k;  // the stem is w[0, end)
  char consonant = w[end - 1];
  char vowel = w[end - 2];
  if (IsVowel(consonant) || OneOf(consonant, "wxy") || !IsVowel(vowel)) return false;
  return end < 3 || !IsVowel(w[end - 3]);
}

FormCandidates& Position(int position) {
  CheckRange(position >= 1 && position <= kMaxPendingForms);
  return english_word_forms.words[static_cast<size_t>(position - 1)];
}

// Builds one position's candidate list.
class CandidateBuilder {
 public:
  CandidateBuilder(FormCandidates& candidates, std::string_view word)
      : candidates_(candidates), word_(word) {}

  // The word without its last `k` letters (at most 29 of them), plus `tail`.
  void AddStem(size_t k, std::string_view tail = "") {
    std::string_view stem = word_.substr(0, word_.size() - k);
    if (stem.size() > kStemLength) stem = stem.substr(0, kStemLength);
    std::string text(stem);
    text += tail;
    Add(text);
  }
  void AddSelf() {
    Add(word_);
    candidates_.self = candidates_.count;
  }
  void Add(std::string_view text) {
    if (candidates_.count >= kMaxFormCandidates) return;
    candidates_.texts[candidates_.count].Assign(text);
    ++candidates_.count;
  }

 private:
  FormCandidates& candidates_;
  std::string_view word_;
};

// The stripping rows; false when no ending of the table applies.
bool AddStrippedForms(CandidateBuilder& out, std::string_view w) {
  size_t n = w.size();
  if (n < 4) return false;
  char last = w.back();
  if (last != 's' && last != 'y' && last != 'd' && last != 'g' && last != 't' && last != 'r') {
    return false;
  }
  if (w.ends_with("ly")) {
    out.AddStem(2);
    out.AddSelf();
    // The adjective may have lost its "y" ("happily") or its "e"
    // ("possibly", "simply"); its own form is tried after the others.
    if (n >= 5 && w[n - 3] == 'i') {
      out.AddStem(3, "y");
    } else if (n >= 5 && (w[n - 3] == 'b' || w[n - 3] == 'p')) {
      out.AddStem(1, "e");
    }
    return true;
  }
  if (w.ends_with("ed") || w.ends_with("er")) {
    if (w[n - 3] != 'i') {
      if (w[n - 4] == w[n - 3]) out.AddStem(3);  // a doubled consonant
      if (LostItsE(w, 2)) {
        out.AddStem(2, "e");
        out.AddStem(2);
      } else {
        out.AddStem(2);
        out.AddStem(2, "e");
      }
      out.AddSelf();
    } else {
      out.AddStem(2);
      out.AddStem(2, "e");
      out.AddSelf();
      out.AddStem(3, "y");
    }
    return true;
  }
  if (n >= 5 && w.ends_with("est")) {
    if (w[n - 4] != 'i') {
      if (w[n - 5] == w[n - 4]) out.AddStem(4);
      out.AddStem(3);
      out.AddStem(3, "e");
      out.AddSelf();
    } else {
      out.AddStem(3);
      out.AddStem(3, "e");
      out.AddSelf();
      out.AddStem(4, "y");
    }
    return true;
  }
  if (w.ends_with("ing")) {
    char before = w[n - 4];
    if (n > 5 && before == w[n - 5]) {
      out.AddStem(4);
      out.AddStem(4, std::string_view(&before, 1));
    } else if (n > 4 && before == 'y' && !IsVowel(w[n - 5])) {
      out.AddStem(4, "ie");
      out.AddStem(3);
    } else if (n > 4 && before == 'p' && IsVowel(w[n - 5])) {
      out.AddStem(3, "e");
      // A stem that keeps its "p" whole: a double vowel ("sleeping",
      // "keeping") or a longer stem ("developing").
      if ((n > 5 && IsVowel(w[n - 6])) || n - 3 >= 6) out.AddStem(3);
    } else if (LostItsE(w, 3)) {
      out.AddStem(3, "e");
      out.AddStem(3);
    } else {
      out.AddStem(3);
      out.AddStem(3, "e");
    }
    out.AddSelf();
    return true;
  }
  if (last != 's' || w.ends_with("'s")) return false;
  if (!w.ends_with("es")) {
    out.AddStem(1);
    out.AddSelf();
  } else if (w.ends_with("ves")) {
    out.AddStem(3, "fe");
    out.AddStem(3, "v");
    out.AddStem(3, "ve");
    out.AddSelf();
  } else if (w.ends_with("ses")) {
    // After a vowel the "e" is mostly the word's own ("uses", "causes",
    // "houses"; "buses" finds no "buse" and goes on to "bus"); after a
    // consonant "-es" is the suffix ("masses").
    if (IsVowel(w[n - 4])) {
      out.AddStem(1);
      out.AddStem(2);
    } else {
      out.AddStem(2);
      out.AddStem(2, "e");
    }
    out.AddSelf();
    out.AddStem(2, "is");
  } else if (n >= 5 && w.ends_with("ices")) {
    out.AddStem(4, "ex");
    out.AddStem(4, "ic");
    out.AddStem(4, "ice");
    out.AddSelf();
    out.AddStem(4, "ix");
  } else if (w.ends_with("ies")) {
    out.AddStem(3, "i");
    out.AddStem(3, "ie");
    out.AddSelf();
    out.AddStem(3, "y");
  } else if (!OneOf(w[n - 3], "xzho")) {
    // "-es" is a suffix of its own only after s, x, z, ch, sh and o
    // ("boxes", "goes"); after any other letter the "e" is the word's own
    // ("hopes": hope, not hop; "rates": rate, not rat).
    out.AddStem(1);
    out.AddStem(2);
    out.AddSelf();
  } else {
    out.AddStem(2);
    out.AddStem(2, "e");
    out.AddSelf();
  }
  return true;
}

// The headword: the words of the headword block joined with blanks.
void JoinHeadword() {
  EnglishAnalysis& a = english_analysis;
  const ArticleBlock& block = a.headword.block;
  a.headword_text.Clear();
  int count = block.word_count;
  if (count > static_cast<int>(kMaxBlockWords)) count = static_cast<int>(kMaxBlockWords);
  for (int j = 0; j < count; ++j) {
    if (j > 0) a.headword_text.PushBack(' ');
    a.headword_text.Append(block.words[j].text.view());
  }
}

// Moves to the next translation of the article (the current homonym
// section); sets the exhausted flag when there is none.
void AdvanceTranslation() {
  EnglishAnalysis& a = english_analysis;
  if (NextTranslation(dictionary_set, a.headword, a.translation)) {
    JoinHeadword();
  } else {
    a.article_exhausted = true;
  }
}

bool FoundThroughOtherCandidate(int position) {
  const FormCandidates& c = Position(position);
  return c.current != c.self;
}

void Take(int words) {
  if (english_analysis.inflected) {
    AddInflectedReadings(words);
  } else {
    AddTranslationReadings(words);
  }
}

// The candidates of positions 2..phrase words, built once per word.
void StripPhraseWords() {
  EnglishAnalysis& a = english_analysis;
  for (int p = 2; p <= a.phrase_words; ++p) {
    FormCandidates& c = Position(p);
    // A list built for another word, or for the other kind of position,
    // is rebuilt even when the buffer did not clear it.
    bool leading_empty = p >= 3;
    if (c.done && c.source == a.forms[static_cast<size_t>(p - 1)] &&
        c.leading_empty == leading_empty) {
      continue;
    }
    StripEnding(p, a.forms[static_cast<size_t>(p - 1)].view());
    c.done = true;
  }
}

void AllCandidatesTried(int position) {
  for (int p = 2; p <= position && p <= kMaxPendingForms; ++p) {
    const FormCandidates& c = Position(p);
    if (c.current != c.count) return;
  }
  english_analysis.stop = true;
}

// An -ing form that opens the sentence before "for" (Searching for
// updates) is read alone: a status line names the act, its object in the
// genitive, which a phrase of the verb and its "for" would hide.
bool IngOpeningBeforeFor(std::string_view phrase, int k) {
  EnglishAnalysis& a = english_analysis;
  if (k != 2 || !phrase.ends_with(" for") || !a.written.view().ends_with("ing") ||
      SentenceFactHolds(kSentenceHasWords)) {
    return false;
  }
  // A subject before its verb stays the phrase (Looking for a job is hard).
  for (int p = 3; p <= kMaxPendingForms; ++p) {
    std::string_view form = a.forms[static_cast<size_t>(p - 1)].view();
    if (form.empty()) break;
    if (a.forms_read < p) a.forms_read = p;
    if (form == "is" || form == "are" || form == "was" || form == "were" || form == "has" ||
        form == "have" || form == "can" || form == "will" || form == "must") {
      return false;
    }
  }
  return true;
}

// Walks the article's groups for `phrase`, which covers `k` words.
void TryPhraseGroups(std::string_view phrase, int k) {
  EnglishAnalysis& a = english_analysis;
  bool entry_inflected = a.inflected;
  if (!a.inflected && k == 2 && a.level == 0) a.inflected = FoundThroughOtherCandidate(1);
  if (!a.inflected) {
    if (a.irregular != 0 && !IsListedParticiple(a.written.view())) {
      a.inflected = true;
    } else if (FoundThroughOtherCandidate(k)) {
      a.inflected = true;
    }
  }
  // Open groups: phrase senses that the search takes wherever they stand.
  while (!a.article_exhausted && (IsPhraseSenseMark(a.translation.block.attributes[2]) ||
                                  IsPhraseSenseMark(a.headword.block.attributes[2]))) {
    const ArticleBlock& head = a.headword.block;
    if (head.word_count >= 2 && a.phrase_words >= 2 && a.forms_read < 2) a.forms_read = 2;
    bool second_matches =
        head.word_count >= 2 && a.phrase_words >= 2 &&
        head.words[1].text.view() == a.forms[1].view() &&
        !(head.words[0].text.view() == "have" && head.words[1].text.view() == "been");
    if (second_matches) {
      FormCandidates& c = Position(k);
      c.current = c.self;
      if (!entry_inflected) a.inflected = false;
      a.headword.block.attributes[2] = 0;
      Take(2);
    } else {
      Take(1);
    }
    AdvanceTranslation();
  }
  // Sorted groups, walked alongside the phrases that are tried in turn.
  std::string_view text = AsText255(phrase);
  bool be = a.key.view() == "be";
  while (!a.article_exhausted) {
    int order = a.headword_text.view().compare(text);
    if (order > 0 && !(be && a.level <= 1)) break;
    if (order == 0 && !IngOpeningBeforeFor(text, k)) {
      a.exact_phrase = true;
      Take(k);
    } else if (be) {
      // Every group of "be" also gives a reading at the level of the word.
      a.translation.block.attributes[2] = '*';
      Take(1);
    }
    AdvanceTranslation();
  }
}

// Enumerates the phrases from the candidates, depth first. Each level
// appends its candidate to `phrase` and takes it off again before the next,
// so that one string serves the whole search.
void MatchPhrase(int p, std::string& phrase, bool stop_here) {
  EnglishAnalysis& a = english_analysis;
  if (p == a.phrase_words + 1 || stop_here) {
    int covered = stop_here ? p - 2 : p - 1;
    TryPhraseGroups(phrase, covered);
    if (a.article_exhausted) {
      a.stop = true;
    } else {
      std::string_view head = a.headword_text.view();
      if (head.size() > phrase.size()) head = head.substr(0, phrase.size());
      if (head.compare(AsText255(phrase)) > 0) AllCandidatesTried(p - 1);
    }
    return;
  }
  if (p > a.forms_read) a.forms_read = p;
  FormCandidates& c = Position(p);
  for (int candidate = 1; candidate <= c.count; ++candidate) {
    c.current = static_cast<uint8_t>(candidate);
    if (candidate == 1 && p > 2) {
      MatchPhrase(p + 1, phrase, true);
    } else {
      size_t shorter = phrase.size();
      phrase += ' ';
      phrase += c.texts[static_cast<size_t>(candidate - 1)].view();
      MatchPhrase(p + 1, phrase, false);
      phrase.resize(shorter);
    }
    if (a.stop) break;
  }
}

// Takes every translation of the current group, then searches the phrase
// groups of the current homonym section. `found_as` is the text looked up.
void TakeWordTranslations(std::string_view found_as) {
  EnglishAnalysis& a = english_analysis;
  const IrregularVerb* irregular = a.irregular != 0 ? IrregularVerbAt(a.irregular) : nullptr;
  while (NextTranslationInGroup(dictionary_set, a.headword, a.translation)) {
    JoinHeadword();
    a.found = true;
    const ArticleBlock& t = a.translation.block;
    uint8_t first = t.word_count >= 1 ? t.words[0].attributes[0] : 0;
    uint8_t second = t.word_count >= 2 ? t.words[1].attributes[0] : 0;
    bool verb_translation =
        first == 'v' || first == 'w' || (first == 'd' && (second == 'v' || second == 'w'));
    bool irregular_verb = irregular != nullptr && verb_translation &&
                          !(IsListedParticiple(a.key.view()) && irregular->form3 != 0);
    if (irregular_verb || FoundThroughOtherCandidate(1)) {
      a.inflected = true;
      AddInflectedReadings(1);
    } else if (irregular == nullptr || irregular->base == 0 ||
               (IsListedParticiple(a.written.view()) && a.headword_text == a.written.view())) {
      AddTranslationReadings(1);
    }
  }
  if (a.phrase_words < 2) return;
  a.article_exhausted = false;
  a.stop = false;
  if (NextTranslation(dictionary_set, a.headword, a.translation)) {
    StripPhraseWords();
    a.stop = false;
    JoinHeadword();
    std::string phrase(found_as);
    MatchPhrase(2, phrase, false);
  }
}

// Looks `text` up in the current dictionary and takes what every homonym
// section of its article gives. False when the dictionary lacks it.
bool LookUpAndTake(std::string_view text) {
  if (LookUpWord(dictionary_set, Text255(text), current_dictionary) != kLookUpFound) return false;
  // Each homonym section (one per part of speech) is walked as an article
  // of its own, so that every sense of the spelling is offered.
  do {
    TakeWordTranslations(text);
  } while (NextArticle(dictionary_set));
  return true;
}

}  // namespace

bool IsListedParticiple(std::string_view word) {
  bool listed = false;
  for (std::string_view p : kListedParticiples) listed = listed || p == word;
  return listed && FindIrregularVerb(word) != 0;
}

void StripEnding(int position, std::string_view form) {
  FormCandidates& c = Position(position);
  bool done = c.done;
  c = FormCandidates();
  c.done = done;
  c.source.Assign(form);
  c.leading_empty = position >= 3;
  CandidateBuilder out(c, form);
  if (c.leading_empty) out.Add("");
  bool stripped = false;
  if (!(position == 1 && IsListedParticiple(form))) stripped = AddStrippedForms(out, form);
  if (!stripped) {
    // The word alone: drop whatever a half-applied row could have left.
    c.count = c.leading_empty ? 1 : 0;
    out.AddSelf();
  }
  c.stripped = stripped;
  c.current = 1;
}

namespace {

// The analysis itself, for phrase_words already cut to the forms.
void AnalyzeWord(int phrase_words, std::span<const PendingForm> forms) {
  EnglishAnalysis& a = english_analysis;
  for (size_t i = 0; i < kMaxPendingForms; ++i) {
    if (i < forms.size()) {
      a.forms[i] = forms[i];
    } else {
      a.forms[i].Clear();
    }
  }
  a.phrase_words = phrase_words;
  a.forms_read = 1;
  a.facts = SentenceFacts();
  a.found = a.exact_phrase = a.inflected = false;
  a.article_exhausted = a.stop = a.processed = false;
  a.headword = UnpackedBlock();
  a.translation = UnpackedBlock();
  a.headword_text.Clear();

  // 1. The pending list: fresh for dictionary 1, added to for later ones.
  Reading*& pending = sentence_model.pending_readings;
  a.level = 0;
  a.reading_counter = 0;
  if (current_dictionary <= 1 || pending == nullptr) {
    pending = new Reading;
    ClearReading(*pending);
  } else {
    a.level = pending->span > 0 ? pending->span : 0;
    if (a.level > 0) {
      for (const Reading* r = pending; r != nullptr; r = r->next) ++a.reading_counter;
    }
  }

  // 2. The key.
  a.key.Assign(a.forms[0].view());
  a.written = a.key;

  // 3. Irregular verb forms are looked up as their base form.
  a.irregular = 0;
  size_t length = a.key.size();
  if ((length >= 3 && length <= 10 && !(a.key.view() == "could")) || a.key.view() == "am" ||
      a.key.view() == "is") {
    int record = FindIrregularVerb(a.key.view());
    const IrregularVerb* verb = IrregularVerbAt(record);
    if (verb != nullptr) {
      if (verb->base == 0 && verb->form2 != 0 && verb->form3 != 0) {
        a.irregular = 0;  // a regular base form
      } else {
        a.irregular = record;
        const IrregularVerb* base = IrregularVerbAt(verb->base);
        if (verb->base != 0 && base != nullptr) a.key.Assign(base->text.view());
      }
    }
  }

  // 4. The word as it is (or as its base form).
  FormCandidates& first = Position(1);
  first.stripped = false;
  first.current = first.self = 1;
  first.count = 1;
  first.texts[0] = a.key;
  first.source = a.forms[0];
  first.leading_empty = false;
  LookUpAndTake(a.key.view());
  // A past or participle that is also a word of its own (thought: the past
  // of think and мысль) keeps the readings of its own article after those
  // of its verb; the dictionary keeps in such an article only the parts of
  // speech the form often is (a verb of its own: wound). The listed
  // participles (written, left) find their article as a candidate below,
  // and the forms of be, have and do are the rules'.
  const IrregularVerb* own = a.irregular != 0 ? IrregularVerbAt(a.irregular) : nullptr;
  if (own != nullptr && !(a.written == a.key) && !IsListedParticiple(a.written.view()) &&
      (own->form2 == a.irregular || own->form3 == a.irregular) &&
      !(a.key.view() == "be" || a.key.view() == "have" || a.key.view() == "do")) {
    int irregular = a.irregular;
    a.irregular = 0;
    LookUpAndTake(a.written.view());
    a.irregular = irregular;
  }

  // 5. Whether the ending is stripped.
  bool listed = IsListedParticiple(a.written.view());
  bool strip = !a.found && !a.exact_phrase;
  if (listed && !(a.written == a.key)) strip = true;
  if (a.found && !a.exact_phrase &&
      ((length >= 5 && a.key.view().ends_with("ing")) ||
       (length >= 4 && a.key.view().ends_with("s")) ||
       (length >= 5 && a.key.view().ends_with("ed")))) {
    strip = true;
  }
  if (!strip) return;

  // 6. The candidates of the word.
  StripEnding(1, a.forms[0].view());
  if (!first.stripped && !listed) return;
  if (listed) a.inflected = false;

  // 7. Each candidate in turn; the word as written was looked up in step 4
  // unless it is the only candidate.
  for (int c = 1; c <= first.count; ++c) {
    if (c == first.self && c != 1) continue;
    first.current = static_cast<uint8_t>(c);
    std::string text(first.texts[static_cast<size_t>(c - 1)].view());
    LookUpAndTake(text);
  }
}

}  // namespace

void AnalyzeEnglishWord(int phrase_words, std::span<const PendingForm> forms) {
  size_t form_count = forms.size() < kMaxPendingForms ? forms.size() : kMaxPendingForms;
  if (phrase_words > static_cast<int>(form_count)) phrase_words = static_cast<int>(form_count);
  if (phrase_words < 1) phrase_words = 1;
  forms = forms.first(form_count);
  // A fresh list depends on nothing the memo cannot check; a later
  // dictionary's analysis adds to the readings already pending.
  bool fresh = current_dictionary <= 1 || sentence_model.pending_readings == nullptr;
  if (fresh && RecallAnalysis(phrase_words, forms)) return;
  AnalyzeWord(phrase_words, forms);
  if (fresh) KeepAnalysis(phrase_words, forms);
}

void ClearWordForms(int position) { FormCandidateWindow::Forget(Position(position)); }

void ShiftWordForms() {
  english_word_forms.words.Shift();
  FormCandidates& moved = Position(2);
  if (moved.leading_empty) {
    // Position 2 has no empty candidate: a phrase cannot end before it.
    for (int c = 1; c < moved.count; ++c) moved.texts[c - 1] = moved.texts[c];
    if (moved.count > 0) {
      moved.texts[moved.count - 1].Clear();
      --moved.count;
    }
    if (moved.current > 0) --moved.current;
    if (moved.self > 0) --moved.self;
    moved.leading_empty = false;
  }
}

}  // namespace vesk
