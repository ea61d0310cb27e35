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
      // Opening a sentence that goes on after it.
      {"MERGE cannot run inside a loop.", "MERGE "},
      {"PARSE failed on the second line.", "PARSE "},
      // A preposition in capitals is a keyword, and so is any word in
      // capitals beside a term.
      {"Write GROUP BY after the list.", "GROUP BY"},
      {"Use RETURN NEXT for each row.", "RETURN NEXT"},
      // Letter for letter: small letters after the capitals stay small.
      {"List information about the FILEs here.", " FILEs "},
      {"Open the URLs and DIRs in order.", "URLs и DIRs"},
  };
  ExpectFragments(cases);
}

// A program named by a common word is the program in a command's place,
// written as it is typed; elsewhere the word is the everyday one.
TEST_F(TechnicalProseTest, ProgramNamesInACommandsPlaceAreCarried) {
  const FragmentCase cases[] = {
      {"Type bash to start a shell.", "bash"},
      {"Use tar to pack the folder.", "tar"},
      {"The tar command is old.", "tar"},
      {"Run vim to edit the file.", "vim"},
      {"The road was covered with tar.", "смол"},
  };
  ExpectFragments(cases);
}

// A capital that opens a line of verse is no name's: a name has no plural.
TEST_F(TechnicalProseTest, APluralOpeningALineIsNoName) {
  const FragmentCase cases[] = {
      {"Violets grow here.", "Фиалки"},
      {"Violet is here.", "Вайолет"},
      {"Tom is here.", "Том"},
  };
  ExpectFragments(cases);
}

// A term in capitals before a noun names which one, and Russian puts it
// after the noun, as it does a brand (ядро Linux).
TEST_F(TechnicalProseTest, ATermInCapitalsFollowsItsNoun) {
  const FragmentCase cases[] = {
      {"The JSON file is empty.", "Файл JSON"},
      {"Open the PNG image in the editor.", "изображение PNG"},
      {"DWARF error: the file is bad.", "Ошибка DWARF:"},
      {"ZIP archive was saved.", "Архив ZIP"},
  };
  ExpectFragments(cases);
}

// A command's name in small letters with a hyphen is carried whole; an
// English compound of the same shape is translated.
TEST_F(TechnicalProseTest, CommandNamesWithAHyphenAreCarried) {
  const FragmentCase cases[] = {
      {"Run update-grub to apply it.", "update-grub"},
      {"Use the apt-get command to install it.", "apt-get"},
      {"You should run update-manager now.", "update-manager"},
      {"This value is read-only.", "только"},
      {"It changes the time-zone.", "зон"},
  };
  ExpectFragments(cases);
  const FragmentCase broken[] = {
      {"Run update-grub to apply it.", "личинк"},
      {"Use the apt-get command to install it.", "получ"},
  };
  ExpectNoFragments(broken);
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
      // A word the dictionary gives an acronym of its own.
      {"The DNA of the cell is long.", "ДНК"},
      {"DNA tests are cheap.", "ДНК"},
      {"ERROR: the disk is full.", "ОШИБКА:"},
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

// "to" and a verb after a passive of needing or using says what for (чтобы);
// "used to" after a form of "be" is that passive, no habit of the past; a
// person required to do something is no purpose.
TEST_F(TechnicalProseTest, APurposeAfterAPassiveOfNeedingOrUsing) {
  const FragmentCase cases[] = {
      {"A password is required to open the file.", "требуется, чтобы открывать файл."},
      {"The tool is used to cut wood.", "используется, чтобы резать"},
  };
  ExpectFragments(cases);
  const FragmentCase wrong[] = {
      {"The tool is used to cut wood.", "обычно"},
      {"He is required to wait.", "чтобы"},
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
      // A soft stem makes no adverb in -о.
      {"It is blue.", "Это синее."},
      {"It was blue.", "Это было синим."},
      {"It is late.", "Поздно."},
  };
  ExpectFragments(cases);
  const FragmentCase broken[] = {
      {"It is big.", "Большо."},
      {"It was large.", "большо."},
      {"That is small.", "маленько."},
      {"It is blue.", "Сино"},
      {"It is early.", "Ранно"},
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

// A noun of the computing register before another noun is the noun, not a
// rare adjective of the same spelling (directory: каталог, not директивный).
TEST_F(TechnicalProseTest, ANounModifierIsNoRareAdjective) {
  const FragmentCase cases[] = {
      {"list directory contents", "каталога"},
  };
  ExpectFragments(cases);
  const FragmentCase rare[] = {
      {"list directory contents", "директивн"},
  };
  ExpectNoFragments(rare);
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
