/*
 * Finds runs of neighbouring numerals in the sentence and turns each run that forms one English
 * number into a single text. JoinCompoundNumerals collects the lower-case English of the run,
 * JoinNumeralWords builds the group or refuses it with an empty string, and only then are readings
 * deleted and words hidden. A refused run is left untouched.
 */
#include "core/ru_en/sentence_pass/compound_numerals.h"

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/reading_list.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/english_words.h"

namespace vesk {

namespace {

constexpr std::string_view kOne = "од"_cp1251;
constexpr std::string_view kUnits[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr std::string_view kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr std::string_view kTeens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};

// Accepts "hundred" alone or after a unit, as in "two hundred"; "twenty hundred" fails because
// "twenty" is no unit.
bool IsHundreds(std::string_view part) {
  if (part == "hundred") return true;
  size_t blank = part.find(' ');
  return blank != std::string_view::npos && part.substr(blank + 1) == "hundred" &&
         OneOf(part.substr(0, blank), kUnits);
}

bool IsNumberWord(std::string_view part) {
  return OneOf(part, kUnits) || OneOf(part, kTens) || OneOf(part, kTeens) || IsHundreds(part);
}

// A word of the sentence that can be a numeral: its first reading is one,
// or another reading is (Двадцать at the sentence start).
// один is an adjective of the dictionary.
bool IsNumeral(const Reading& r) {
  const Variant& v = r.ReadVariant(1);
  return r.variants_used == 1 &&
         (v.code.view() == kCodeNumeral || (v.translation.view() == kOne && Lower(r.source.view()) == "one"));
}

bool HasNumeralReading(int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (IsNumeral(*r)) return true;
  }
  return false;
}

std::string NumeralText(int slot) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (IsNumeral(*r)) return Lower(r->source.view());
  }
  return {};
}

}  // namespace

std::string JoinNumeralWords(const std::vector<std::string>& parts) {
  std::string out;
  // Refers to the last element read from `parts`, not to a copy; this holds because the vector
  // outlives the loop unchanged.
  std::string_view previous;
  for (const std::string& part : parts) {
    if (!IsNumberWord(part)) return {};
    if (out.empty()) {
      out = part == "hundred" ? "a hundred" : part;
    } else if (OneOf(previous, kTens) && OneOf(part, kUnits)) {
      // For "hundred", "twenty", "five" the text grows from "a hundred" to "a hundred and twenty"
      // and, by this branch, to "a hundred and twenty-five".
      out += "-" + part;
    } else if (IsHundreds(previous)) {
      if (IsHundreds(part)) return {};
      out += " and " + part;
    } else {
      return {};
    }
    previous = part;
  }
  return out;
}

void JoinCompoundNumerals() {
  for (int k = 1; k < WordCount(); ++k) {
    if (!HasNumeralReading(k)) continue;
    int last = k;
    std::vector<std::string> parts{NumeralText(k)};
    // The last slot is never taken into a run.
    while (last + 1 < WordCount() && HasNumeralReading(last + 1)) {
      parts.push_back(NumeralText(last + 1));
      ++last;
    }
    if (last == k) continue;
    std::string joined = JoinNumeralWords(parts);
    if (joined.empty()) {
      // The whole run is passed over; shorter groups inside it are not tried.
      k = last;
      continue;
    }
    // RenderWord keeps the first reading, so the readings that are no numeral must go before it,
    // or a wrong one could survive.
    DeleteReadingsWhere(k, [](const Reading& r) { return !IsNumeral(r); });
    RenderWord(k, joined);
    for (int h = k + 1; h <= last; ++h) {
      // HideWord changes the first reading alone, which has to be the numeral by then.
      DeleteReadingsWhere(h, [](const Reading& r) { return !IsNumeral(r); });
      HideWord(h);
    }
    k = last;
  }
}

}  // namespace vesk
