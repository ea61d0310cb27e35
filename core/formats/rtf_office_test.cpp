// RTF documents written by a real word processor (LibreOffice Writer saved
// the fixtures in testdata/) translate with the shipped dictionary, and
// LibreOffice opens every translated file: its text holds the expected
// Russian words in the document's order. One LibreOffice run converts all
// the files; the test skips when LibreOffice is not installed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/format_test_support.h"
#include "core/formats/rtf_test_support.h"
#include "core/formats/text_to_rtf.h"
#include "core/frame/testing/loaded_core.h"
#include "platform/clipboard.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

fs::path FindOffice() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/usr/local/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / "soffice";
    std::error_code ec;
    if (!candidate.empty() && fs::exists(candidate, ec)) return candidate;
    start = end + 1;
  }
  return fs::path();
}

// The text of an HTML page: tags dropped, entities of the few kinds the
// converter writes undone, white space folded.
std::string PageText(const std::string& html) {
  std::string body = html;
  size_t style = body.find("<style");
  size_t style_end = body.find("</style>");
  if (style != std::string::npos && style_end != std::string::npos) body.erase(style, style_end - style + 8);
  std::string text = std::regex_replace(body, std::regex("<[^>]*>"), " ");
  text = std::regex_replace(text, std::regex("&nbsp;"), " ");
  text = std::regex_replace(text, std::regex("&quot;"), "\"");
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// Whether `words` occur in `text` in their order; the first missing one
// otherwise.
std::string FirstOutOfOrder(const std::string& text, const std::vector<std::string>& words) {
  size_t at = 0;
  for (const std::string& w : words) {
    size_t found = text.find(w, at);
    if (found == std::string::npos) return w;
    at = found + w.size();
  }
  return std::string();
}

// The shipped core translates `rtf` as a memory job in the "Rich Text
// Format" clipboard format.
std::string TranslateRtf(harness::LoadedCore& core, const std::string& rtf) {
  std::string text;
  uint32_t format = platform::RegisterClipboardFormat("Rich Text Format");
  EXPECT_EQ(rtf_testing::TranslateDocument(core, format, rtf, &text), 0);
  return text;
}

// Plain cp1251 text to RTF, the words written unchanged.
std::string TextToRtf(const std::string& text) {
  return format_testing::RunPassThrough(text + '\0', [](Stream* in, Stream* out) {
    return SetupTextToRtf(in, out, 0, 0, false);
  });
}

TEST(RtfOfficeTest, LibreOfficeReadsEveryTranslatedDocument) {
  fs::path office = FindOffice();
  if (office.empty()) {
    GTEST_SKIP() << "LibreOffice (soffice) is not installed and could not be installed "
                    "(./build.sh test installs libreoffice-writer-nogui): the translated "
                    "documents are not opened by a word processor";
  }
  harness::LoadedCore core;
  ASSERT_TRUE(core.loaded());
  ASSERT_EQ(core.Open(), 0);

  fs::path work = fs::temp_directory_path() / ("vesk_rtf_office_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(&core)));
  fs::remove_all(work);
  fs::create_directories(work / "html");
  const fs::path testdata = fs::path(VESK_SOURCE_DIR) / "core/formats/testdata";

  struct Document {
    std::string name;
    std::string rtf;
    std::vector<std::string> words;  // UTF-8, in the document's order
    // Pieces the converter writes with <sub> and <sup> kept (other tags
    // dropped), in the document's order.
    std::vector<std::string> marked = {};
    // The same with the blanks between them kept (folded to one).
    std::vector<std::string> spaced = {};
    // A formatted run as the converter writes it (blanks folded), if any.
    std::string formatted = {};
  };
  std::vector<Document> documents = {
      {"features", TranslateRtf(core, ReadFile(testdata / "writer_features.rtf")),
       // header, heading, bookmark, footnote anchor, hyperlink, list, table,
       // accented Latin and Cyrillic text, then the footnote
       {"Спасибо за письмо", "Дом", "Кот сидел на коврике", "Мы читаем", "письмо", "Дом старый", "У меня есть книга",
        "Погода хорошая сегодня", "Город имеет много улиц", "café старый", "Привет мой друг",
        "Собака очень большая"}},
      {"letter", TranslateRtf(core, ReadFile(testdata / "writer_letter.rtf")),
       {"Письмо", "Дорогой друг", "Спасибо за письмо", "Погода хорошая сегодня", "Дети играют",
        "Мы читаем письмо", "в старом доме", "Мой друг работает в большом офисе", "Город имеет много улиц",
        "У меня есть книга", "Кот сидел на коврике", "Ваш друг"}},
      {"separators_and_fonts", TranslateRtf(core, ReadFile(testdata / "separators_and_fonts.rtf")),
       // each nested cell on its own, the numbers beside the Symbol
       // characters and the Greek text kept
       {"Кот сидел на коврике", "Большой дом", "Маленький сад", "Старая собака", "10", "2", "αβγ",
        "Старый кот -- собака ------ здесь", "Город большой"}},
      {"text", TextToRtf("\xCA\xEE\xF2 \xF1\xE8\xE4\xE5\xEB.\r\n\r\n2 cats {and} dogs."),
       {"Кот сидел.", "2 cats {and} dogs."}},
      // markup inside words: formulas and footnote marks keep their
      // characters where they stood; quotation marks around a translation
      // of two words
      {"inner_markup",
       TranslateRtf(core, "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 Water is H{\\sub 2}O and 2{\\super 32} is big. "
                          "The house{\\super 3} is new. He said \\ldblquote goodbye\\rdblquote .\\par}"),
       {"Вода", "и 2", "большая.", "Дом", "новый.", "Он сказал \u201cдо свидания\u201d."},
       {"H<sub>2</sub>O", "2<sup>32</sup>", "Дом<sup>3</sup>"}},
      // a footnote mark keeps the blank before or after its group where it
      // stood, never inside the mark
      {"footnote_marks",
       TranslateRtf(core, "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 The cat sat on the mat.{\\super 4}Jones came home.\\par "
                          "The dog sat on the mat. {\\super 5}Jones came home.\\par "
                          "The cat sat on the mat.{\\super 6} Jones came home.\\par The house {\\super 7} is new.\\par}"),
       {"Кот сидел", "Собака сидела", "Дом", "новый."},
       {},
       {"коврике.<sup>4</sup>Джонс", "коврике. <sup>5</sup>Джонс", "коврике.<sup>6</sup> Джонс",
        "Дом <sup>7</sup> новый."}},
      // formatting on a word the translation puts in another order
      {"reordered",
       TranslateRtf(core, "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 He is a {\\b software} engineer.\\par "
                          "{\\b Bold} {\\i italic} text.\\par}"),
       {"Он инженер программного обеспечения", "Смелый"},
       {},
       {"Он инженер программного обеспечения.", "Смелый курсивный текст."},
       "<b>программного обеспечения</b>"},
  };
  // A document LibreOffice writes itself (one run per change of formatting,
  // link or footnote), from a page of our own: no word glued to its
  // neighbour, every formatted word covered.
  const std::string profile = "-env:UserInstallation=file://" +
                              (fs::path(VESK_BIN_DIR).parent_path() / "libreoffice-profile").string();
  fs::copy_file(testdata / "office_runs.html", work / "office_runs_source.html");
  std::string convert = "cd '" + work.string() + "' && timeout 180 '" + office.string() + "' " + profile +
                        " --headless --infilter='HTML (StarWriter)' --convert-to 'rtf:Rich Text Format'"
                        " office_runs_source.html >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
  documents.push_back({"office_runs", TranslateRtf(core, ReadFile(work / "office_runs_source.rtf")),
                       {"Старый дом"},
                       {},
                       {"Я увидел большой дом сегодня.", "Он хороший друг.", "Сад очень большой.",
                        "Собака бегала.", "Мы читаем письмо и старую книгу сегодня.", "Погода хорошая сегодня."}});
  std::string command = "cd '" + work.string() + "' && timeout 180 '" + office.string() +
                        "' -env:UserInstallation=file://" +
                        (fs::path(VESK_BIN_DIR).parent_path() / "libreoffice-profile").string() +
                        " --headless --convert-to html --outdir html";
  for (const Document& d : documents) {
    std::string why;
    EXPECT_TRUE(rtf_testing::BracesBalance(d.rtf, &why)) << d.name << ": " << why;
    WriteFile(work / (d.name + ".rtf"), d.rtf);
    command += " " + d.name + ".rtf";
  }
  command += " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const Document& d : documents) {
    SCOPED_TRACE(d.name);
    std::string html = ReadFile(work / "html" / (d.name + ".html"));
    std::string text = PageText(html);
    EXPECT_EQ(FirstOutOfOrder(text, d.words), "") << text;
    std::string marked = std::regex_replace(html, std::regex("<(?!/?su[bp]>)[^>]*>|\\s+"), "");
    EXPECT_EQ(FirstOutOfOrder(marked, d.marked), "") << marked;
    std::string spaced = std::regex_replace(std::regex_replace(html, std::regex("<(?!/?su[bp]>)[^>]*>"), ""),
                                            std::regex("\\s+"), " ");
    EXPECT_EQ(FirstOutOfOrder(spaced, d.spaced), "") << spaced;
    if (!d.formatted.empty()) {
      EXPECT_NE(std::regex_replace(html, std::regex("\\s+"), " ").find(d.formatted), std::string::npos) << html;
    }
    EXPECT_EQ(text.find(" cat "), std::string::npos) << text;
    // No run of formatting or link around nothing.
    EXPECT_FALSE(std::regex_search(html, std::regex("<(b|i|u|strong|em)>\\s*</\\1>"))) << html;
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace vesk
