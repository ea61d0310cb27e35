// Terms kept in Latin letters before a noun, through the exports: the noun
// group leads and the term follows it as written.
#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class CarriedModifiersTest : public harness::StarterCoreTest {};

using harness::FragmentCase;

TEST_F(CarriedModifiersTest, TheNounGroupLeadsTheTerm) {
  const FragmentCase cases[] = {
      // An acronym no dictionary knows, the noun in the case the sentence
      // gives it.
      {"Cannot read the BMP picture.", "прочитать картину BMP"},
      {"The QXL driver crashed.", "Драйвер QXL"},
      // A name written with capitals inside it.
      {"Import the OpenGL texture.", "текстуру OpenGL"},
      // A noun compound after the term is turned round before it.
      {"The DNS server cache was cleared.", "Кэш сервера DNS"},
      // Terms joined by "and" follow the noun together.
      {"Use the BMP and TIFF readers.", "читателей BMP и TIFF"},
      // An option's name, a path, a program's word in small letters; the
      // input's blanks stay where they were.
      {"Ignoring the --fast option.", "параметр --fast."},
      {"Edit the /etc/hosts file now.", "файл /etc/hosts сейчас."},
      {"Read the zorbix manual.", "руководство zorbix"},
  };
  ExpectFragments(cases);
}

TEST_F(CarriedModifiersTest, UnitsListsAndPluralAcronymsStay) {
  const FragmentCase cases[] = {
      // A unit after a number, terms joined by a slash, an acronym in the
      // plural that is the noun itself.
      {"Send 20 MB files.", "MB файл"},
      {"Read the ABC/XYZ notes.", "ABC/XYZ"},
      {"The program prints IDs first.", "IDs"},
      // An option opening its line before its description.
      {"-q  quiet output", "-q  "},
      // A program's name opening its line is a command before its
      // arguments: the line keeps its order.
      {"zorbix manual", "zorbix руководство"},
  };
  ExpectFragments(cases);
}

}  // namespace
}  // namespace vesk
