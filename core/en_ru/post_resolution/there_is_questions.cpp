/*
 * Checks first and writes last: it locates the form of "be" and "there", finds the noun after
 * them, scans on from that noun for verbal words and picks the Russian form. A failed check
 * returns before either of the two words is rewritten. The noun's mark matters for "was" alone.
 */
#include "core/en_ru/post_resolution/there_is_questions.h"

#include <string_view>

#include "core/en_ru/shared/rule_cursor.h"
#include "core/en_ru/shared/sentence_terms.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kEst = "есть"_cp1251;
constexpr std::string_view kByli = "были"_cp1251;
constexpr std::string_view kByl = "был"_cp1251;
constexpr std::string_view kByla = "была"_cp1251;
constexpr std::string_view kBylo = "было"_cp1251;
constexpr std::string_view kLi = "ли"_cp1251;

// One reading, translation `text`, code "99", no ending class.
void RenderAs(int k, std::string_view text) {
  KeepFirstReading(k);
  SetTranslation(k, 1, text);
  // The mark is left as it was, so a "was" with mark "2" ends as "был/99/2".
  WriteFirstCode(k, kCodeNone);
  ClearEndingClasses(k);
}

}  // namespace

void RenderThereIsPhrases() {
  int count = WordCount();
  if (count < 2 || WordSource(count) != "?") return;
  int a = 1;
  std::string_view opening = WordSource(1);
  if (OneOf(opening, {"well", "so"}) || WordCode(1) == kCodeConjunction) {
    if (opening == "well") DropCode(1, kCodeNoun);
    a = WordSource(2) == "," ? 3 : 2;
  }
  // In "Well, ?" a is 3 and so is the count; the bound stops the rule before it reads word 4.
  if (a + 1 > count || WordBase(a) != "be" || WordSource(a + 1) != "there") return;
  int w = 0;
  int v = 0;
  int16_t status = 1;
  FindNounAfter(a + 1, w, v, status);
  if (status != 0) return;
  // Nothing verbal may follow the noun (Is there anybody who knows?).
  RuleCursor c{w, v};
  // Looks beyond the noun's neighbour: in "anybody who knows" the verb stands two words on.
  while (c.Next()) {
    std::string_view code = c.code();
    if (IsVerbCode(code) || code == kCodeVerbDerived || code == kCodeShortAdjective) return;
  }
  std::string_view source = WordSource(a);
  std::string_view form;
  if (OneOf(source, {"is", "are"})) {
    form = kEst;
  } else if (source == "were") {
    form = kByli;
  } else if (source == "was") {
    // Any mark other than "3" or "4" gives "был".
    std::string_view mark = MarkAt(w, v).view();
    form = mark == "3" ? kByla : mark == "4" ? kBylo : kByl;
  } else {
    return;
  }
  RenderAs(a, form);
  RenderAs(a + 1, kLi);
}

}  // namespace vesk
