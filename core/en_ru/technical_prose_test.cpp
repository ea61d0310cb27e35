// Program messages, manual pages and READMEs through the exports with the
// general dictionary: terms in capitals carried as written, headings in
// capitals translated, and the fixed phrases of reference style.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

using vesk::harness::FragmentCase;

class TechnicalProseTest : public vesk::harness::StarterCoreTest {};

// A word in capitals among small words that is no name: a keyword, a
// command, a file or a placeholder, carried as it is written.
TEST_F(TechnicalProseTest, TermsInCapitalsAreCarried) {
  const FragmentCase cases[] = {
      {"Run DELETE to clear the table.", "DELETE"},
      {"Write the output to FILE.", "FILE"},
      {"The licence is in the file COPYING.", "COPYING"},
      {"This SELECT statement returns two rows.", "SELECT"},
      {"Set SIZE to a larger number.", "SIZE"},
      // Letter for letter: small letters after the capitals stay small.
      {"List information about the FILEs here.", " FILEs "},
      {"Open the URLs and DIRs in order.", "URLs и DIRs"},
  };
  ExpectFragments(cases);
}

// What stays translated: a heading all in capitals, a label that opens its
// line, emphasis by a closed-class word or an adjective, an acronym with a
// name of its own.
TEST_F(TechnicalProseTest, HeadingsLabelsAndEmphasisAreTranslated) {
  const FragmentCase cases[] = {
      {"SEE ALSO", "СМОТРИТЕ"},
      {"WARNING: the disk is full.", "ПРЕДУПРЕЖДЕНИЕ"},
      {"Do NOT remove the file.", "Не удаляйте"},
      {"It is IMPORTANT to save the file.", "ВАЖНО"},
      {"The UN met in Geneva.", "ООН"},
  };
  ExpectFragments(cases);
  const FragmentCase english_left[] = {
      {"WARNING: the disk is full.", "WARNING"},
      {"Do NOT remove the file.", "NOT"},
  };
  ExpectNoFragments(english_left);
}

// Function words of reference style read as the phrase they form.
TEST_F(TechnicalProseTest, PhrasesOfReferenceStyle) {
  const FragmentCase cases[] = {
      {"This option is no longer used.", "больше не"},
      {"This option is no longer used.", "используется"},
      // "like" before an option compares with it.
      {"-g  like -l, but do not list owner", "-g  как -l, но"},
      {"-o  like -a, but hide the size", "-o  как -a"},
  };
  ExpectFragments(cases);
  const FragmentCase wrong[] = {
      {"This option is no longer used.", "длинн"},
      {"-g  like -l, but do not list owner", "люб"},
  };
  ExpectNoFragments(wrong);
}

// "It" and "that" before an adjective: the adverb in -о where the adjective
// has one, its whole neuter form where it has none (no bare stem).
TEST_F(TechnicalProseTest, AdjectiveAfterItIsAWholeWord) {
  const FragmentCase cases[] = {
      {"It is big.", "Это большое."},
      {"It was large.", "Это было большим."},
      {"It will be big.", "Это будет большим."},
      {"That is small.", "Это маленькое."},
      {"It is too late.", "поздно."},
      {"Is it big?", "Это большое?"},
      {"It is cold.", "Холодно."},
      {"It was heavy.", "Было тяжело."},
  };
  ExpectFragments(cases);
  const FragmentCase broken[] = {
      {"It is big.", "Большо."},
      {"It was large.", "большо."},
      {"That is small.", "маленько."},
  };
  ExpectNoFragments(broken);
}

// A status line that opens on an -ing word and has no finite verb names the
// act (a feminine noun too) with its object in the genitive; the
// progressive stays a verb.
TEST_F(TechnicalProseTest, AnOpeningIngWordWithItsObjectIsTheNounOfTheAct) {
  const FragmentCase cases[] = {
      {"Cleaning the room.", "Чистка комнаты."},
      {"Loading the data.", "данных."},
      {"Cleaning the kitchen takes time.", "Чистка кухни"},
      {"He is cleaning the room.", "чистит"},
  };
  ExpectFragments(cases);
  const FragmentCase verbal_adverbs[] = {
      {"Cleaning the room.", "Чистя"},
      {"Loading the data.", "Загружая"},
  };
  ExpectNoFragments(verbal_adverbs);
}

// "Cannot" opening a message speaks of no one: невозможно and the
// infinitive. With its subject, or before "be", it stays не может.
TEST_F(TechnicalProseTest, CannotWithoutASubjectIsImpersonal) {
  const FragmentCase cases[] = {
      {"Cannot open the file.", "Невозможно открыть файл."},
      {"Cannot find the disk", "Невозможно найти диск"},
      {"You cannot open the file.", "Вы не можете"},
      {"Cannot be empty.", "Не может быть"},
  };
  ExpectFragments(cases);
  const FragmentCase personal[] = {
      {"Cannot open the file.", "может"},
      {"You cannot open the file.", "Невозможно"},
  };
  ExpectNoFragments(personal);
}

// A mark written apart after a preposition is its object ("starting with
// ."), and the preposition stays; one that ends the word is a stranded
// preposition's end, and the preposition goes.
TEST_F(TechnicalProseTest, AMarkOfItsOwnIsThePrepositionsObject) {
  const FragmentCase cases[] = {
      {"do not ignore entries starting with .", "с ."},
      {"Lines ending with ~ are backups.", "с ~"},
  };
  ExpectFragments(cases);
  const FragmentCase stranded[] = {
      {"Where is he from?", "из"},
  };
  ExpectNoFragments(stranded);
}

}  // namespace
