// The translate program as a user runs it: the translation on standard
// output, a clear message and a non-zero exit status on every failure.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;

using translate_test::ProgramRun;

class TranslateProgramTest : public translate_test::TranslateInFolderTest {};

TEST_F(TranslateProgramTest, TranslatesStandardInputAndFiles) {
  ProgramRun run = Translate("", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь.\n");
  EXPECT_EQ(run.err, "");

  std::ofstream(folder_ / "text.txt") << "There.";
  run = Translate("--format text \"" + (folder_ / "text.txt").string() + "\"");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Там.");

  // UTF-16 in, UTF-16 out; a byte-order mark is written back.
  run = Translate("--format utf16 -", std::string("\xFF\xFEH\0e\0r\0e\0.\0", 12));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\xFF\xFE\x17\x04\x34\x04\x35\x04\x41\x04\x4C\x04.\0", 14));

  // RTF in, RTF out, the header declaring Russian's code page.
  run = Translate("--format rtf", "{\\rtf1\\ansi Here.}");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "{\\rtf1\\ansi \\ansicpg1251\\uc1 \\'c7\\'e4\\'e5\\'f1\\'fc.}");
}

TEST_F(TranslateProgramTest, RussianToEnglishWorksOutOfTheBox) {
  ProgramRun run = Translate("--direction ru-en", "Я вижу большой дом.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("I see"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("big"), std::string::npos) << run.out;
}

TEST_F(TranslateProgramTest, SpansGoToStandardErrorAndAlternativesAreReadable) {
  ProgramRun run = Translate("--spans", "Here.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь.");
  EXPECT_EQ(run.err,
            "source spans (position length id):\n0 4 1\n"
            "translation spans (position length id):\n0 5 1\n");
  // The other translations of a word: readable by default, the core's own
  // marks behind a flag. A name is offered in no second alphabet.
  run = Translate("--alternatives", "Here is the file.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь файл{напильник}.");
  run = Translate("--alternatives --raw-marks", "Here is the file.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь файл\x03\x04напильник\x04.");
  run = Translate("--alternatives", "Here Gorrister.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь Горристер.");
}

// Alternatives never change the main text, in either direction, and offer
// only other words: no placeholder, no repeat of the word, no bare stem of
// another alternative.
TEST_F(TranslateProgramTest, AlternativesLeaveTheMainTextAsItIs) {
  const struct {
    const char* direction;
    const char* text;
  } cases[] = {
      {"en-ru", "Here he changed the plan and defined new rules.\n"},
      {"en-ru", "They asked us to wait near the bank.\n"},
      {"en-ru", "The software is free, and you may change it.\n"},
      {"ru-en", "Мы остались дома.\n"},
      {"ru-en", "Вчера они купили новую машину.\n"},
      {"ru-en", "Она пишет письмо брату.\n"},
      // A name no dictionary knows is transcribed with alternatives too,
      // and a quotation keeps its marks.
      {"en-ru", "Here Gorrister lives, and the \"License\" is short.\n"},
      {"ru-en", "«Мы видели Горристера», — сказал он.\n"},
      // A phrase of several words in quotation marks keeps its marks where
      // they stood, and its alternatives are words without marks.
      {"en-ru", "  \"Copyright\" also means copyright-like laws.\n"},
      {"en-ru", "The \"free software\" licence is here.\n"},
      {"ru-en", "Он сказал \"большое спасибо\" другу.\n"},
      {"ru-en", "Мы купили \"новую машину\" вчера.\n"},
      // Texts of several lines keep their layout with alternatives: a
      // heading stays on its line, a wrapped paragraph is wrapped as
      // without them.
      {"en-ru",
       "                    THE SMALL BOOK OF RULES\n"
       "                      Chapter 1, 5 May 2020\n"
       "\n"
       "  The rules of this book are simple, and you may copy them, change them\n"
       "  and give them to your friends, but you must keep the name of the book\n"
       "  on every copy that you make, and the old house stays where it is.\n"},
      {"ru-en",
       "                 ПРАВИЛА СТАРОГО ДОМА\n"
       "                       Глава первая\n"
       "\n"
       "  Мы живём в старом доме, и наши дети читают новые книги в большой\n"
       "  комнате каждый вечер, а наша собака спит около двери на новом ковре,\n"
       "  и у нас есть новая машина.\n"},
  };
  const std::regex group(R"(\{([^}]*)\})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ProgramRun plain = Translate(std::string("--direction ") + c.direction, c.text);
    const ProgramRun offered =
        Translate(std::string("--direction ") + c.direction + " --alternatives", c.text);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(offered.status, 0) << offered.err;
    EXPECT_EQ(std::regex_replace(offered.out, group, ""), plain.out);
    for (auto it = std::sregex_iterator(offered.out.begin(), offered.out.end(), group);
         it != std::sregex_iterator(); ++it) {
      std::vector<std::string> words;
      std::stringstream list((*it)[1].str());
      for (std::string word; std::getline(list, word, '|');) words.push_back(word);
      for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_NE(words[i], "*") << (*it)[0];
        EXPECT_EQ(words[i].find_first_of("\"'"), std::string::npos) << (*it)[0];
        for (size_t j = 0; j < words.size(); ++j) {
          if (i == j) continue;
          EXPECT_FALSE(words[j].size() > words[i].size() && words[j].starts_with(words[i]) &&
                       words[j].substr(words[i].size()) != "ся" &&
                       words[j].substr(words[i].size()) != "сь")
              << words[i] << " is a stem of " << words[j];
          EXPECT_NE(words[i], words[j]) << (*it)[0];
        }
      }
    }
  }
  // In English an alternative is never the word it follows, nor carries
  // the article that stands once before the group.
  const std::regex word_and_group(R"(([A-Za-z-]+)\{([^}]*)\})");
  for (const char* text : {"Мы остались дома.\n", "У него новая машина и новый дом.\n",
                           "Она читает книгу, а он пишет другую книгу.\n"}) {
    const std::string out = Translate("--direction ru-en --alternatives", text).out;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), word_and_group);
         it != std::sregex_iterator(); ++it) {
      std::stringstream list((*it)[2].str());
      for (std::string word; std::getline(list, word, '|');) {
        EXPECT_NE(word, (*it)[1].str()) << out;
        EXPECT_FALSE(word.starts_with("a ") || word.starts_with("an ") || word.starts_with("the "))
            << word << " in " << out;
      }
    }
  }
  // A Russian word found nowhere is its transliteration either way.
  EXPECT_EQ(Translate("--direction ru-en --alternatives", "Мы остались дома.\n").out.find("остал"),
            std::string::npos);
  // No alternative is in the source's alphabet: neither the English word
  // nor a name in Latin letters, nor a Russian word left in English.
  const std::regex latin("[A-Za-z]");
  for (const char* text : {"This option includes the License text.\n", "Here Gorrister lives.\n"}) {
    const std::string out = Translate("--alternatives", text).out;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), group); it != std::sregex_iterator(); ++it) {
      EXPECT_FALSE(std::regex_search((*it)[1].str(), latin)) << out;
    }
  }
}

TEST_F(TranslateProgramTest, AnHtmlPageComesOutAsHtml) {
  // Standard input and a file; an undeclared 8-bit page of English, read
  // as windows-1252, comes out in UTF-8.
  ProgramRun run = Translate("--format html", "<p>Here.</p>\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "<p>Здесь.</p>\n");
  std::ofstream(folder_ / "page.html", std::ios::binary)
      << "<html><head><title>J\xe9r\xf4me</title></head><body>There.</body></html>";
  run = Translate("--format html \"" + (folder_ / "page.html").string() + "\"");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
            "<title>Jérôme</title></head><body>Там.</body></html>");
}

TEST_F(TranslateProgramTest, EveryFailureSaysWhatWentWrong) {
  struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"--bogus", 2, "unknown option \"--bogus\""},
      {"--format", 2, "--format needs a value"},
      {"--format pdf", 2, "unknown format \"pdf\""},
      {"--direction en-de", 2, "unknown direction \"en-de\""},
      {"a b", 2, "only one FILE may be given"},
      {"--raw-marks", 2, "--raw-marks needs --alternatives"},
      // An option the engine does not know would change nothing, unseen.
      {"--server --option Frob=1", 2, "the engine knows no request option \"Frob\""},
      {"\"" + (folder_ / "missing.txt").string() + "\"", 1, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProgramRun run = Translate(c.arguments, "Here.");
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A text plainly in another language is refused, in every format but
// HTML, rather than translated into a mix of both; one that is short,
// full of names, code or technical English, or quotes another language,
// is translated.
TEST_F(TranslateProgramTest, ATextInAnotherLanguageIsRefused) {
  const std::string kGerman = "Der Hund ist m\u00FCde und die Katze schl\u00E4ft.";
  std::string german_utf16("\xFF\xFE", 2);
  for (char16_t unit : std::u16string(u"Der Hund ist m\u00FCde und die Katze schl\u00E4ft.")) {
    german_utf16.push_back(static_cast<char>(unit & 0xFF));
    german_utf16.push_back(static_cast<char>(unit >> 8));
  }
  const std::string kNotEnglish = "the text is not in English";
  const std::string kCyrillic =
      "the text is not in English but in Cyrillic letters; for a Russian text use --direction ru-en";
  const std::string kLatin =
      "the text is not in Russian but in Latin letters; for an English text use --direction en-ru";
  const struct {
    std::string arguments;
    std::string input;
    std::string refusal;  // empty: translated
  } cases[] = {
      {"", kGerman + "\n", kNotEnglish},
      {"", "Le chien dort dans la maison et le chat mange sur la table.\n", kNotEnglish},
      {"--format utf16", german_utf16, kNotEnglish},
      {"--format rtf", "{\\rtf1\\ansi Der Hund ist m\\u252\\'fcde und die Katze schl\\u228\\'e4ft.}",
       kNotEnglish},
      {"--format ansi", "Il fait beau aujourd'hui et nous allons au parc avec les enfants.\n",
       kNotEnglish},
      {"", "\u041A\u043E\u0448\u043A\u0430 \u0441\u043F\u0438\u0442, \u0430 "
           "\u0441\u043E\u0431\u0430\u043A\u0430 \u043B\u0435\u0436\u0438\u0442 "
           "\u0443 \u0434\u0432\u0435\u0440\u0438 \u0432 \u0434\u043E\u043C\u0435.\n",
       kCyrillic},
      {"--direction ru-en", "The dog sleeps in the house and the cat eats on the table.\n", kLatin},
      {"", "Ich habe heute keine Zeit.\n", ""},
      {"", "Kowalczyk met Wojciechowski and Przybylski in Szczecin on Monday.\n", ""},
      {"", "He wrote: \"" + kGerman + "\" Then he closed the window and went to bed.\n", ""},
      {"", "int main(void) { if (argc > 1) return strcmp(argv[1], \"-v\") == 0; }\n", ""},
      {"", "Use ls -l to see the suid and sgid bits, the inode and the mtime of each file.\n",
       ""},
      {"", "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND.\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + " " + c.input);
    ProgramRun run = Translate(c.arguments, c.input);
    if (c.refusal.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out, c.input);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("nothing was translated: " + c.refusal), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
}

// A translation that cannot be written says why, as the system put it.
TEST_F(TranslateProgramTest, AFullDiskOnStandardOutputIsNamed) {
  std::ofstream(folder_ / "in") << "The cat sat on the mat.\n";
  const std::string command = std::string("\"") + VESK_TRANSLATE + "\" < \"" +
                              (folder_ / "in").string() + "\" > /dev/full 2> \"" +
                              (folder_ / "err").string() + "\"";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(raw == -1 ? -1 : (raw >> 8) & 0xFF, 1);
  EXPECT_EQ(translate_test::ReadFile(folder_ / "err"),
            "translate: cannot write the translation: No space left on device\n");
}

// The help tells what --format's absence does: RTF and HTML are recognised.
TEST_F(TranslateProgramTest, HelpTellsHowAFormatIsRecognised) {
  const ProgramRun run = Translate("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find("(default text)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("RTF document or an\n                       HTML page is recognised"),
            std::string::npos)
      << run.out;
  // As it says: an RTF document given without --format comes out as RTF.
  EXPECT_EQ(Translate("", "{\\rtf1\\ansi Here.}").out,
            "{\\rtf1\\ansi \\ansicpg1251\\uc1 \\'c7\\'e4\\'e5\\'f1\\'fc.}");
}

// A program folder with one linguistic data file missing or emptied: the
// program fails, naming the file, and prints no half-translated text.
TEST_F(TranslateProgramTest, AMissingOrDamagedDataFileIsNamed) {
  struct {
    std::string file;
    bool damaged;
    std::string direction;
  } cases[] = {
      {"flex0.dat", false, "en-ru"},
      {"armoks.dat", false, "en-ru"},
      {"tabmv.dat", true, "en-ru"},
      {"armok.dat", false, "ru-en"},
  };
  const fs::path bin = fs::path(VESK_TRANSLATE).parent_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path copy = folder_ / "program";
    fs::remove_all(copy);
    fs::create_directories(copy);
    // The program and the core find their folder through their own files,
    // so they are copied; the rest may be links.
    const std::vector<std::string> copied = {"translate", "libvesk.so", "maravel", "harnock"};
    for (const auto& entry : fs::directory_iterator(bin)) {
      const std::string name = entry.path().filename().string();
      if (name == c.file || name == "User Dictionaries") continue;
      if (std::find(copied.begin(), copied.end(), name) != copied.end()) {
        fs::copy_file(entry.path(), copy / name);
      } else {
        fs::create_symlink(entry.path(), copy / name);
      }
    }
    if (c.damaged) std::ofstream(copy / c.file).flush();
    ProgramRun run = translate_test::RunProgram(folder_, "", (copy / "translate").string(),
                                                "--direction " + c.direction, "Here.");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("\"" + (copy / c.file).string() + "\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.damaged ? "empty or damaged" : "missing"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    if (c.direction != "en-ru" || c.damaged) continue;
    // Through the engine server the request's errors name it too; the
    // engine is this folder's, in a registry and runtime folder of its own.
    const fs::path run_folder = fs::temp_directory_path() / "dfrun";
    fs::remove_all(run_folder);
    fs::create_directories(run_folder / "registry");
    fs::create_directories(run_folder / "com");
    fs::permissions(run_folder / "com", fs::perms::owner_all);
    const std::string environment = "VESK_REGISTRY_DIR=\"" + (run_folder / "registry").string() +
                                    "\" VESK_COM_RUNTIME=\"" + (run_folder / "com").string() +
                                    "\" ";
    run = translate_test::RunProgram(folder_, environment, (copy / "translate").string(),
                                     "--server", "Here.");
    EXPECT_EQ(run.status, 1);
    // Named as this machine spells its path.
    EXPECT_NE(run.err.find("The data file " + (copy / c.file).string() +
                           " is missing or cannot be read"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Every data file the build writes (each has its check file beside it):
// cut to half its size, four bytes of 0xFF written in its middle, or
// replaced by random bytes of its size, it is refused and named, with
// nothing translated, in every direction that reads it (the seven
// linguistic data files in both); so is a file whose check file is cut.
TEST_F(TranslateProgramTest, EveryDamagedDataFileIsRefusedAndNamed) {
  const fs::path bin = fs::path(VESK_TRANSLATE).parent_path();
  const fs::path copy = folder_ / "program";
  // The folders of dictionaries are folders of their own in the copy, so
  // that a file of them can be damaged there alone.
  const std::vector<std::string> dictionary_folders = {"DIC", "Technical Dictionaries"};
  fs::create_directories(copy);
  const std::vector<std::string> copied = {"translate", "libvesk.so", "maravel", "harnock"};
  for (const auto& entry : fs::directory_iterator(bin)) {
    const std::string name = entry.path().filename().string();
    if (name == "User Dictionaries") continue;
    if (std::find(dictionary_folders.begin(), dictionary_folders.end(), name) !=
        dictionary_folders.end()) {
      fs::create_directories(copy / name);
      for (const auto& file : fs::directory_iterator(entry.path())) {
        fs::create_symlink(file.path(), copy / name / file.path().filename());
      }
    } else if (std::find(copied.begin(), copied.end(), name) != copied.end()) {
      fs::copy_file(entry.path(), copy / name);
    } else {
      fs::create_symlink(entry.path(), copy / name);
    }
  }
  // The files with a check file: the linguistic data files, read (or
  // checked) in both directions; the general dictionaries, each read by
  // its own direction; the technical dictionaries, read from English to
  // Russian when asked for.
  struct DataFile {
    fs::path name;  // in the program folder
    std::vector<std::string> arguments;  // one run of translate each
  };
  std::vector<DataFile> files;
  size_t dictionary_files = 0;
  for (const std::string& folder : {std::string(), dictionary_folders[0], dictionary_folders[1]}) {
    if (!fs::exists(bin / folder)) continue;
    for (const auto& entry : fs::directory_iterator(bin / folder)) {
      if (entry.path().extension() != ".sum") continue;
      const fs::path name = fs::path(folder) / entry.path().stem();
      const std::string stem = entry.path().stem().stem().string();  // gen_ER
      if (folder.empty()) {
        files.push_back({name, {"--direction en-ru", "--direction ru-en"}});
      } else if (folder == "DIC") {
        if (!stem.starts_with("gen_")) continue;
        files.push_back({name, {stem.ends_with("_ER") ? "--direction en-ru" : "--direction ru-en"}});
        ++dictionary_files;
      } else {
        files.push_back({name, {"--technical " + stem.substr(0, stem.size() - 3)}});
        ++dictionary_files;
      }
    }
  }
  ASSERT_GE(files.size(), 11u) << "seven data files and two dictionaries of two files each";
  ASSERT_EQ(files.size() - dictionary_files, 7u);
  std::mt19937 random(57);
  const std::vector<std::string> damages = {"cut", "0xFF", "random", "check file cut"};
  for (const DataFile& file : files) {
    const fs::path built = bin / file.name;
    const std::string bytes = translate_test::ReadFile(built);
    ASSERT_GT(bytes.size(), 8u) << built;
    for (const std::string& damage : damages) {
      SCOPED_TRACE(file.name.string() + ", " + damage);
      const fs::path target = copy / (damage == "check file cut" ? file.name.string() + ".sum"
                                                                 : file.name.string());
      std::string damaged = damage == "check file cut" ? translate_test::ReadFile(target) : bytes;
      if (damage == "cut" || damage == "check file cut") {
        damaged.resize(damaged.size() / 2);
      } else if (damage == "0xFF") {
        damaged.replace(damaged.size() / 2, 4, "\xFF\xFF\xFF\xFF");
      } else {
        for (char& c : damaged) c = static_cast<char>(random());
      }
      fs::remove(target);
      std::ofstream(target, std::ios::binary) << damaged;
      for (const std::string& arguments : file.arguments) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = translate_test::RunProgram(
            folder_, "", (copy / "translate").string(), arguments,
            arguments.ends_with("ru-en") ? "Кот сидел на коврике." : "The cat sat on the mat.");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("\"" + (copy / file.name).string() + "\""), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
      }
      fs::remove(target);
      fs::create_symlink(bin / target.lexically_relative(copy), target);
    }
  }
  // Whole again, the folder translates.
  ProgramRun run =
      translate_test::RunProgram(folder_, "", (copy / "translate").string(), "", "Here.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь.");
  // Through the engine a damaged dictionary is named in the request's
  // errors; the engine is this folder's, in a registry and runtime folder
  // of its own.
  const fs::path dictionary = copy / "DIC" / "gen_ER.dic";
  std::string cut = translate_test::ReadFile(dictionary);
  cut.resize(cut.size() / 2);
  fs::remove(dictionary);
  std::ofstream(dictionary, std::ios::binary) << cut;
  const fs::path run_folder = translate_test::MakeShortRunFolder();
  ASSERT_FALSE(run_folder.empty());
  fs::create_directories(run_folder / "registry");
  fs::create_directories(run_folder / "com");
  fs::permissions(run_folder / "com", fs::perms::owner_all);
  run = translate_test::RunProgram(
      folder_,
      "VESK_REGISTRY_DIR=\"" + (run_folder / "registry").string() + "\" VESK_COM_RUNTIME=\"" +
          (run_folder / "com").string() + "\" ",
      (copy / "translate").string(), "--server", "Here.");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("The dictionary file " + dictionary.string() +
                         " is missing, cannot be read or is damaged"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
  fs::remove_all(run_folder);
}

TEST_F(TranslateProgramTest, AnsiTextIsCp1251InAndOut) {
  // "Здесь." in cp1251.
  ProgramRun run = Translate("--format ansi", "Here.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\xC7\xE4\xE5\xF1\xFC.");
  // The alternatives marks carry their length in two bytes; a zero byte
  // among them is no end of the text.
  run = Translate("--format ansi --alternatives --raw-marks", "Here is the file.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\xC7\xE4\xE5\xF1\xFC \xF4\xE0\xE9\xEB\x03\x04\x00"
                                 "\xED\xE0\xEF\xE8\xEB\xFC\xED\xE8\xEA\x04.",
                                 24));
}

TEST_F(TranslateProgramTest, ReadableAlternativesInAnsiText) {
  ProgramRun run = Translate("--format=ansi --alternatives", "Here is the file.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\xC7\xE4\xE5\xF1\xFC \xF4\xE0\xE9\xEB{\xED\xE0\xEF\xE8\xEB\xFC\xED\xE8\xEA}.");
}

// Every case a user meets on the command line: the input bytes, the
// expected output bytes (or a piece of the message), the exit status.
TEST_F(TranslateProgramTest, CommandLineTable) {
  std::string file = (folder_ / "in.txt").string();
  std::ofstream(file, std::ios::binary) << "Here.\n";
  const std::string utf16_be_here("\xFE\xFF\0H\0e\0r\0e\0.", 12);
  const std::string utf16_be_translation("\xFE\xFF\x04\x17\x04\x34\x04\x35\x04\x41\x04\x4C\0.", 14);
  const std::string long_token(100000, 'q');
  struct {
    std::string arguments;
    std::string input;
    int status;
    std::string out;      // exact standard output, or a piece of it when `piece`
    std::string message;  // a piece of standard error ("" : nothing is written there)
    bool piece = false;
  } cases[] = {
      // Nothing of plain text is lost.
      {"", "Use a | b to pipe.\n", 0, " | b", "", true},
      {"", "Set x = 5 + 3 * 2.\n", 0, " = 5 + 3 * 2.\n", "", true},
      {"", "See <https://fsf.org/> here.\n", 0, "Смотрите <https://fsf.org/> здесь.\n", ""},
      {"", "Read https://example.com/some/very/long/path/that/goes/on/index.html now.\n", 0,
       "Прочитайте https://example.com/some/very/long/path/that/goes/on/index.html сейчас.\n", ""},
      {"", "Mail me@example.org or see /usr/share/doc/README now.\n", 0,
       " me@example.org ", "", true},
      {"", "Mail me@example.org or see /usr/share/doc/README now.\n", 0,
       " /usr/share/doc/README ", "", true},
      {"", long_token + "\n", 0, long_token + "\n", ""},
      // The blanks around punctuation stand as they stood.
      {"", "x , b and $ (pwd) here.\n", 0, "Икс , b и $ (pwd) здесь.\n", ""},
      {"", "He said \" yes \" to it.\n", 0, "Он сказал \" да \" к нему.\n", ""},
      {"", "He said \"yes\" to it.\n", 0, "Он сказал \"да\" к нему.\n", ""},
      {"", "Use == != here.\n", 0, "Используйте == != здесь.\n", ""},
      {"", "-c here\n", 0, "-c здесь\n", ""},
      // An option or rule line at the end gains no line end.
      {"", "Here.\n-----\n", 0, "Здесь.\n-----\n", ""},
      {"--format ansi", "x , b here.\n", 0, "\xC8\xEA\xF1 , b \xE7\xE4\xE5\xF1\xFC.\n", ""},
      // A control character of the text is no alternatives mark.
      {"", "Here \x03x is.\n", 0, " \x03x", "", true},
      // An alternatives mark whose length is 0 does not end the translation.
      {"--alternatives",
       "Patents should not restrict development on general-purpose computers, but in those "
       "that do, we wish to avoid it.\n",
       0, "{делать|сделать}, мы желаем избегать его.\n", "", true},
      // Line ends follow the input; nothing is added at the start or end.
      {"", "Here.\n\nThere.\n", 0, "Здесь.\n\nТам.\n", ""},
      {"", "Here.\r\n\r\nThere.\r\n", 0, "Здесь.\r\n\r\nТам.\r\n", ""},
      {"", "\nHere.\n\n", 0, "\nЗдесь.\n\n", ""},
      {"", "Here.", 0, "Здесь.", ""},
      {"", "1. First\n", 0, "1. Первый\n", ""},
      // A text of line ends only, and no text at all, come out as they went in.
      {"", "\n", 0, "\n", ""},
      {"", "\r\n", 0, "\r\n", ""},
      {"", "", 0, "", ""},
      {"--format ansi", "\n", 0, "\n", ""},
      {"--format ansi", "", 0, "", ""},
      {"--format html", "\n", 0, "\n", ""},
      {"--format utf16", std::string("\xFF\xFE\n\0", 4), 0, std::string("\xFF\xFE\n\0", 4), ""},
      // The 8-bit format keeps the input's line ends too ("Здесь." and "Там."
      // in cp1251).
      {"--format ansi", "Here.\n\nThere.\n", 0, "\xC7\xE4\xE5\xF1\xFC.\n\n\xD2\xE0\xEC.\n", ""},
      {"--format ansi", "Here.\r\n\r\nThere.\r\n", 0,
       "\xC7\xE4\xE5\xF1\xFC.\r\n\r\n\xD2\xE0\xEC.\r\n", ""},
      // Encodings.
      {"", "\xEF\xBB\xBFHere.\n", 0, "\xEF\xBB\xBFЗдесь.\n", ""},
      {"", "caf\xE9.\n", 1, "", "invalid byte 0xE9 at byte offset 3 (for Windows-1251 text use --format ansi"},
      {"", std::string("First.\n\0Second.\n", 16), 1, "", "NUL character at byte offset 7"},
      {"--format utf16", utf16_be_here, 0, utf16_be_translation, ""},
      {"--format utf16", "abc", 1, "", "its length (3 bytes) is odd"},
      {"--format ansi", std::string("a\0b", 3), 1, "", "NUL character at byte offset 1"},
      // An end-of-file character would end the core's text there: refused
      // with its place on every road, rather than the rest lost.
      {"", "The lamp is new. \x1A The lamp is old.\n", 1, "", "(0x1A) at byte offset 17"},
      {"--server --in-process", "Here. \x1A There.\n", 1, "", "(0x1A) at byte offset 6"},
      {"--format utf16", std::string("\xFF\xFEH\0\x1A\0", 6), 1, "", "(0x1A) at byte offset 4"},
      {"--format ansi", "Here.\x1AThere.", 1, "", "(0x1A) at byte offset 5"},
      // Files, folders and the command line.
      {"\"" + folder_.string() + "\"", "", 1, "", "is a folder, not a file"},
      {"-- \"" + file + "\"", "", 0, "Здесь.\n", ""},
      {"--format=text --direction=en-ru \"" + file + "\"", "", 0, "Здесь.\n", ""},
      {"--format=pdf", "", 2, "", "unknown format \"pdf\""},
      {"--spans=yes", "", 2, "", "--spans takes no value"},
      {"--version", "", 0, "translate (vesk) 1.0.0\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + " <<< " + c.input.substr(0, 60));
    ProgramRun run = Translate(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.piece) {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.out, c.out);
    }
    if (c.message.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
  }
}

// Whether a Cyrillic letter stands right beside a Latin one, or with only a
// hyphen between (UTF-8 text).
bool GluesRussianToLatin(const std::string& text) {
  enum Kind { kOther, kLatin, kCyrillic };
  Kind before_hyphen = kOther;
  Kind previous = kOther;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    Kind kind = kOther;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) kind = kLatin;
    if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
      kind = kCyrillic;
      ++i;
    }
    if (c == '-') {
      before_hyphen = previous;
      previous = kOther;
      continue;
    }
    Kind joined = previous != kOther ? previous : before_hyphen;
    if (kind != kOther && joined != kOther && kind != joined) return true;
    before_hyphen = kOther;
    previous = kind;
  }
  return false;
}

// Option names, identifiers and the ranges of a bracket expression stand in
// the translation whole and unchanged, wherever a line of a manual page
// puts them; no Russian stem is glued to a piece of them.
TEST_F(TranslateProgramTest, CommandWordsAreCarriedWhole) {
  struct {
    std::string input;
    std::vector<std::string> kept;
    const char* arguments = "";
  } cases[] = {
      {"Use --exclude-dir to skip folders.\n", {" --exclude-dir "}},
      {"<p>Use --exclude-dir or <code>--files-with-matches</code> and GREP_COLOR.</p>\n",
       {" --exclude-dir ", "<code>--files-with-matches</code>", " GREP_COLOR"}, "--format html"},
      {"       --exclude-dir=GLOB\n              Skip any folder.\n", {"       --exclude-dir=GLOB\n"}},
      {"       -r, --recursive\n              Read all files.\n", {"       -r, --recursive\n"}},
      {"       -l, --files-with-matches\n              Print names.\n", {"       -l, --files-with-matches\n"}},
      {"Use -o to print parts; -v inverts.\n", {" -o ", " -v "}},
      {"Set GREP_COLOR and foo_bar now.\n", {" GREP_COLOR ", " foo_bar "}},
      {"Read $GREP_COLORS first.\n", {"$GREP_COLORS "}},
      {"Use -a/--all, or `--color=auto'.\n", {"-a/--all,", "`--color=auto'"}},
      {"Letters [0-9A-Za-z] match.\n", {"[0-9A-Za-z]"}},
      {"See \u27E8https://lists.gnu.org/mailman/listinfo/bug-grep\u27E9.\n",
       {"\u27E8https://lists.gnu.org/mailman/listinfo/bug-grep\u27E9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ProgramRun run = Translate(c.arguments, c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& piece : c.kept) EXPECT_NE(run.out.find(piece), std::string::npos) << run.out;
    EXPECT_FALSE(GluesRussianToLatin(run.out)) << run.out;
  }
}

// No blank comes before a closing punctuation mark unless the input had one
// there: not when a word the translation drops moves the words after it
// (a question with "do"), nor when the translation puts a comma of its own
// after a word that stood next to punctuation.
TEST_F(TranslateProgramTest, NoBlankBeforePunctuationTheInputDidNotHave) {
  const char* const inputs[] = {
      "Do you want some tea, friend?\n",
      "Are you coming home, man?\n",
      "Do you like it, boy?\n",
      "Is it switched on, or off?\n",
      "Prices rose by 3.5% while wages fell.\n",
      "The rate was 4% while the cost grew; it fell: then it rose!\n",
      "If you pay for the card, you will get it.\n",
      "He paid 10% , and left.\n",
  };
  const std::string marks = ",?!.;:";
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    ProgramRun run = Translate("", input);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string source(input);
    for (char mark : marks) {
      const std::string spaced = std::string(" ") + mark;
      EXPECT_EQ(run.out.find(spaced) != std::string::npos, source.find(spaced) != std::string::npos) << "\"" << spaced << "\" in " << run.out;
    }
  }
}

// A word hyphenated at a line end with U+2010, as manual pages are set in
// UTF-8, is joined like one hyphenated with "-".
TEST_F(TranslateProgramTest, HyphenAtALineEndJoinsTheWord) {
  for (const char* hyphen : {"-", "\u2010"}) {
    SCOPED_TRACE(hyphen);
    ProgramRun run = Translate("", std::string("Read the ar") + hyphen + "\n   chive.\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("ar"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("chive"), std::string::npos) << run.out;
  }
}

TEST_F(TranslateProgramTest, HelpListAndOutputFile) {
  ProgramRun run = Translate("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* word : {"--format", "--direction", "--output", "--alternatives", "--raw-marks",
                           "--spans", "--server", "--option", "--list", "--version", "utf16",
                           "ansi", "en-ru", "ru-en", "VESK_", "Exit status", "progress line"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  run = Translate("--list");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("ru-en"), std::string::npos);
  EXPECT_NE(run.out.find("utf16"), std::string::npos);

  std::string output = (folder_ / "out.txt").string();
  run = Translate("-o \"" + output + "\"", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(translate_test::ReadFile(output), "Здесь.\n");
  // A failed translation leaves the output file as it was.
  run = Translate("--output=\"" + output + "\"", "caf\xE9");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(translate_test::ReadFile(output), "Здесь.\n");
  EXPECT_FALSE(fs::exists(output + ".translating"));
}

// The technical dictionaries the build installs are listed with their
// names and selected by stem, by name or by a word for their subject; their
// senses come before the general dictionary's.
TEST_F(TranslateProgramTest, TechnicalDictionariesAreListedAndSelected) {
  ProgramRun run = Translate("--list");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("computer  Computer"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("medical   Medical"), std::string::npos) << run.out;
  const std::string sentence = "Run the program on the host.\n";
  run = Translate("", sentence);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Запустите"), std::string::npos) << run.out;
  for (const char* name : {"computer", "Computer", "computing"}) {
    SCOPED_TRACE(name);
    run = Translate(std::string("--technical ") + name, sentence);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Запустите программу"), std::string::npos) << run.out;
  }
  // Both at once, in the order given: the first one's sense wins.
  run = Translate("--technical medicine --technical computer", sentence);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("хозяин"), std::string::npos) << run.out;
  run = Translate("--technical computer --technical medicine", sentence);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("хост"), std::string::npos) << run.out;
  // A name no installed dictionary has, and a direction they lack.
  run = Translate("--technical astrology", sentence);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no technical dictionary \"astrology\""), std::string::npos) << run.err;
  run = Translate("--technical computer --direction ru-en", "Файл.\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("English to Russian only"), std::string::npos) << run.err;
}

// The output file is replaced by the whole translation: through a link the
// file it names, with its permissions; a device is written as it is.
TEST_F(TranslateProgramTest, OutputFileTakesTheTranslationInPlace) {
  const fs::path file = folder_ / "target.txt";
  const fs::path link = folder_ / "link.txt";
  std::ofstream(file) << "old";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(file, link);
  ProgramRun run = Translate("-o \"" + link.string() + "\"", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(translate_test::ReadFile(file), "Здесь.\n");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  run = Translate("-o /dev/null", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(fs::exists("/dev/null.translating"));
}

// The characters of `text` that are neither letters, digits nor white
// space (nor `leave_out`), one a line in their order, each with a blank
// before or after it where white space stands there.
std::string MarksWithTheirBlanks(const std::string& text, char leave_out = '\0') {
  auto white = [&](size_t i) { return text[i] == ' ' || text[i] == '\t' || text[i] == '\n'; };
  std::string marks;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 || std::isalnum(c) || std::isspace(c) || text[i] == leave_out) continue;
    if (i > 0 && white(i - 1)) marks += ' ';
    marks += static_cast<char>(c);
    if (i + 1 < text.size() && white(i + 1)) marks += ' ';
    marks += '\n';
  }
  return marks;
}

// A manual page rendered as text: every non-word character survives with
// the blanks around it, and the operators, paths and addresses stand as
// they stood. Russian sets commas English leaves out (around a participle
// phrase), so commas may only grow in number.
TEST_F(TranslateProgramTest, ManualPageKeepsEveryNonWordCharacter) {
  std::string page = translate_test::ReadFile(VESK_TRANSLATE_TESTDATA "/manual_page.txt");
  ASSERT_FALSE(page.empty());
  ProgramRun run = Translate("", page);
  ASSERT_EQ(run.status, 0) << run.err;
  for (char c : std::string("|*=+<>[]{}()/~$&%@^!?-_:;.\"'")) {
    SCOPED_TRACE(std::string(1, c));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), c), std::count(page.begin(), page.end(), c));
  }
  EXPECT_GE(std::count(run.out.begin(), run.out.end(), ','), std::count(page.begin(), page.end(), ','));
  EXPECT_EQ(MarksWithTheirBlanks(run.out, ','), MarksWithTheirBlanks(page, ','));
  for (const char* piece : {"[command_string | ", " = 5 + 3 * 2", " 2>&1 ", "id++ id--",
                            "<<= >>= &= ^= |=", "/etc/profile", "~/.shell_profile",
                            "https://www.example.org/manual/shell.html", "bugs@example.org",
                            "<https://example.net/help/>", " >> "}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
  }
}

}  // namespace
