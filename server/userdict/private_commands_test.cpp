/*
 * Checks how RunPrivateCommand turns an XML request text into an answer text, with inflection
 * tables small enough to work out the answers by hand. The fixture writes the table files to a
 * temporary folder and gives that folder to an InflectionTableSet; Request builds a command and
 * Run sends it to those tables. The cases pin which pattern rows are offered for a word, which
 * forms a chosen pattern gives, and what comes back when a command, a part of speech or a table
 * yields nothing.
 */
#include "server/userdict/private_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/testdata/table_folder.h"

namespace maravel {
namespace {

// 65001 is the UTF-8 code page; comparing converted texts lets a failed check print Cyrillic as
// text rather than as char16_t units.
std::string Utf8(const std::u16string& text) { return WideToNarrow(text, 65001); }

// Joins the elements in the order given, with no element around them. Values go in unescaped, so a
// case can send a pattern name that holds markup characters as it stands.
std::u16string Request(std::initializer_list<std::pair<const char16_t*, const char16_t*>> fields) {
  std::u16string text;
  for (const auto& [key, value] : fields) text += MakeXmlElement(key, value);
  return text;
}

// Small tables whose rows show what fits: column 0 a sample stem, then
// endings.
class PrivateCommandsTest : public ::testing::Test {
 protected:
  // Both members are already built when this body runs, so tables_ has been given a folder that is
  // still empty. The files must be written before the first Run, when the rows are needed.
  PrivateCommandsTest() {
    // A row is a code, the sample stem and seven endings; two tabs in a row make an empty ending.
    // A pattern is named by the stem with its first ending, so row б1 is лампа and row а1 is just
    // стол.
    folder_.Write("Noun_Singular.txt",
                  u"а1\tстол\t\tа\tу\t\tом\tе\tе\n"
                  u"б1\tламп\tа\tы\tе\tу\tой\tе\tе\n"
                  u"б3\tнедел\tя\tи\tе\tю\tей\tе\tе\n");
    // The empty second ending of row д1 gives the bare stem, which is where книг comes from in the
    // noun cases of Inflect.
    folder_.Write("Noun_Plural.txt",
                  u"г1\tстол\tы\tов\tам\tы\tами\tах\tах\n"
                  u"д1\tламп\tы\t\tам\tы\tами\tах\tах\n");
    folder_.Write("Noun_PluralOnly.txt", u"дк\tден\tьги\tег\tьгам\tьги\tьгами\tьгах\tьгах\n");
    folder_.Write("Verb.txt",
                  u"а1\tдела\tть\tю\tешь\tет\tем\tете\tют\tл\n"
                  u"а2\tговор\tить\tю\tишь\tит\tим\tите\tят\tил\n");
    // The final л repeats the last ending of the first Verb.txt row, so a verb inflected with both
    // tables meets the same form twice.
    folder_.Write("Verb_Other.txt", u"а1\tдела\tй\tйте\tн\tл\n");
    // Row x1 has markup characters in its stem to show the escaping of pattern names. Its Latin
    // code sorts ahead of the Cyrillic ones because U+0078 is below U+0430.
    folder_.Write("Adjective.txt",
                  u"а1\tкрасн\tый\tая\tое\tые\n"
                  u"а3\tрусск\tий\tая\tое\tие\n"
                  u"x1\t<b>&\tый\tая\tое\tые\n");
    folder_.Write("Adjective_Short.txt", u"л2\tготов\t\tа\tо\tы\n");
  }

  std::u16string Run(const std::u16string& request) { return RunPrivateCommand(request, tables_); }

  // Must stay declared before tables_, whose initializer calls folder_.folder(); members are built
  // in the order of declaration.
  TableFolder folder_;
  InflectionTableSet tables_{folder_.folder()};
};

// The last two arguments are the first and last column to try, both included: красный fails on
// column 1 alone but passes for 1 to 2. Column 0 is the stem and takes no part.
TEST_F(PrivateCommandsTest, RowFitsByAnyEmptyColumnOrEnding) {
  const InflectionTable::Columns row = {u"stem", u"ая", u"", u"ое"};
  EXPECT_TRUE(PatternRowFits(u"красная", row, 1, 1));
  EXPECT_FALSE(PatternRowFits(u"красный", row, 1, 1));
  EXPECT_TRUE(PatternRowFits(u"красный", row, 1, 2));  // column 2 is empty
  EXPECT_FALSE(PatternRowFits(u"я", {u"s", u"ая"}, 1, 1));  // shorter than the ending
  EXPECT_TRUE(PatternRowFits(u"x", {u"s", u"ая"}, 1, 5));   // missing columns are empty
}

// For книга, стол fits through its empty first ending and лампа through а, while книга has none of
// the endings of the недел row. The plural patterns are not matched against the word, so столы and
// лампы both follow. An empty source gets no answer, although an empty ending would fit it.
TEST_F(PrivateCommandsTest, InflectionPatternsByPartOfSpeech) {
  const struct {
    const char* name;
    std::u16string request;
    std::u16string answer;
  } kCases[] = {
      {"noun: singular fits, then every plural",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"книга"}, {u"POS", u"Noun"},
                {u"Gender", u"Feminine"}}),
       u"<Inflection_Pattern>стол</Inflection_Pattern>\n"
       u"<Inflection_Pattern>лампа</Inflection_Pattern>\n"
       u"<SpecialInflections>столы</SpecialInflections>\n"
       u"<SpecialInflections>лампы</SpecialInflections>\n"},
      {"plural-only noun: no special patterns",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"деньги"}, {u"POS", u"Noun"},
                {u"Gender", u"Plural"}}),
       u"<Inflection_Pattern>деньги</Inflection_Pattern>\n"},
      {"verb",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"курить"}, {u"POS", u"Verb"}}),
       u"<Inflection_Pattern>делать</Inflection_Pattern>\n"
       u"<Inflection_Pattern>говорить</Inflection_Pattern>\n"},
      {"verb fitting no row",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"нести"}, {u"POS", u"Verb"}}),
       u""},
      {"adjective: any of four columns",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"новое"},
                {u"POS", u"Adjective"}}),
       // In code order: the Latin code x1 first.
       u"<Inflection_Pattern>&lt;b&gt;&amp;ый</Inflection_Pattern>\n"
       u"<Inflection_Pattern>красный</Inflection_Pattern>\n"
       u"<Inflection_Pattern>русский</Inflection_Pattern>\n"},
      {"short adjective",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"рад"},
                {u"POS", u"Adjective"}, {u"Adjective_Short", u"1"}}),
       u"<Inflection_Pattern>готов</Inflection_Pattern>\n"},
      {"other part of speech", 
       Request({{u"Command", u"GetInflectionPatterns"}, {u"Source", u"и"}, {u"POS", u"Conjunction"}}),
       u""},
      {"empty source",
       Request({{u"Command", u"GetInflectionPatterns"}, {u"POS", u"Noun"}}), u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8(Run(c.request)), Utf8(c.answer));
  }
}

// Forms follow the main table's endings, then the second table's, and a form already listed is not
// repeated. For книг, the лампа row gives книга, книгы, книге, книгу and книгой, and its two
// further е add nothing; the лампы row then adds only книг, книгам, книгами and книгах, because
// книгы is already there.
TEST_F(PrivateCommandsTest, InflectGivesTheFormsOfBothTables) {
  const struct {
    const char* name;
    std::u16string request;
    std::u16string forms;
  } kCases[] = {
      {"noun", Request({{u"Command", u"Inflect"}, {u"Source", u"книг"}, {u"POS", u"Noun"},
                        {u"Gender", u"Feminine"}, {u"Inflection_Pattern", u"лампа"},
                        {u"SpecialInflections", u"лампы"}}),
       u"книга, книгы, книге, книгу, книгой, книг, книгам, книгами, книгах"},
      {"unknown main pattern, second table still used",
       Request({{u"Command", u"Inflect"}, {u"Source", u"книг"}, {u"POS", u"Noun"},
                {u"Inflection_Pattern", u"nothing"}, {u"SpecialInflections", u"лампы"}}),
       u"книгы, книг, книгам, книгами, книгах"},
      {"verb", Request({{u"Command", u"Inflect"}, {u"Source", u"чита"}, {u"POS", u"Verb"},
                        {u"Inflection_Pattern", u"делать"}, {u"SpecialInflections", u"делай"},
                        {u"Alteration", u"x"}}),
       u"читать, читаю, читаешь, читает, читаем, читаете, читают, читал, читай, читайте, "
       u"читан"},
      {"empty source gives the endings",
       Request({{u"Command", u"Inflect"}, {u"POS", u"Adjective"},
                {u"Inflection_Pattern", u"красный"}}),
       u"ый, ая, ое, ые"},
      {"markup is escaped",
       Request({{u"Command", u"Inflect"}, {u"Source", u"a"}, {u"POS", u"Adjective"},
                {u"Inflection_Pattern", u"<b>&ый"}}),
       u"aый, aая, aое, aые"},
      {"other part of speech", Request({{u"Command", u"Inflect"}, {u"Source", u"и"}}), u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The element around the forms is expected even when there are none, unlike
    // GetInflectionPatterns, which then answers with an empty text.
    EXPECT_EQ(Utf8(Run(c.request)), Utf8(u"<Source_Inflections>" + c.forms +
                                          u"</Source_Inflections>\n"));
  }
}

// Command names are compared with case kept: inflect in lower case is as unknown as the empty
// name.
TEST_F(PrivateCommandsTest, OtherCommandsAnswerNothing) {
  for (const char16_t* command : {u"inflect", u"GetAlterationPatterns", u"GetPrefixAndSuffixLists",
                                  u"ValidateEntry", u"BatchDelete", u""}) {
    SCOPED_TRACE(Utf8(command));
    EXPECT_EQ(Run(Request({{u"Command", command}, {u"Source", u"книга"}, {u"POS", u"Noun"}})),
              u"");
  }
  // A request without a Command element behaves like one with an empty command.
  EXPECT_EQ(Run(Request({{u"Source", u"книга"}})), u"");
}

// With no table file in the folder, a command must still return normally: the pattern list is
// empty and Inflect gives its element with nothing inside.
TEST(PrivateCommandsWithoutTables, AnswerEmpty) {
  TableFolder empty;
  InflectionTableSet tables(empty.folder());
  EXPECT_EQ(RunPrivateCommand(Request({{u"Command", u"GetInflectionPatterns"},
                                       {u"Source", u"книга"}, {u"POS", u"Noun"}}),
                              tables),
            u"");
  EXPECT_EQ(RunPrivateCommand(Request({{u"Command", u"Inflect"}, {u"Source", u"книг"},
                                       {u"POS", u"Noun"}, {u"Inflection_Pattern", u"лампа"}}),
                              tables),
            u"<Source_Inflections></Source_Inflections>\n");
}

}  // namespace
}  // namespace maravel
