// Real pages through the HTML format with the shipped dictionary:
// documentation pages that the system's packages install (texinfo and
// DocBook output) and a hand-written HTML5 page. Each translates with its
// structure kept, and a real browser (headless Chromium) reads the
// translation with the same elements as the page, in Russian.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/html_test_support.h"
#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using html_testing::ReadFile;

const char* const kPages[] = {
    "texinfo_libffi_introduction.html",
    "docbook_valgrind_quick_start.html",
    "handwritten_html5.html",
    "handwritten_notes.html",
    "handwritten_marks.html",
};

std::string PagePath(const std::string& name) {
  return std::string(VESK_SOURCE_DIR) + "/core/formats/testdata/pages/" + name;
}

bool HasCyrillic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    auto b = static_cast<uint8_t>(text[i]);
    auto c = static_cast<uint8_t>(text[i + 1]);
    if ((b == 0xD0 && c >= 0x90) || (b == 0xD1 && c <= 0x8F)) return true;
  }
  return false;
}

class HtmlPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open(), 0);
  }

  // The translation of the page `name`, checked: a real translation (the
  // untranslatable-page fallback did not fire), valid UTF-8, its tags.
  std::string TranslatedPage(const std::string& name) {
    std::string page = ReadFile(PagePath(name));
    EXPECT_FALSE(page.empty()) << name;
    std::string out;
    EXPECT_EQ(html_testing::TranslatePage(core_, page, &out), 0) << name;
    EXPECT_NE(out, page) << name;
    EXPECT_TRUE(HasCyrillic(out)) << name;
    html_testing::ExpectSoundOutput(page, out);
    return out;
  }

  harness::LoadedCore core_;
};

TEST_F(HtmlPagesTest, DocumentationPagesTranslateWithTheirStructure) {
  for (const char* name : kPages) {
    SCOPED_TRACE(name);
    std::string out = TranslatedPage(name);
    // Links and code stay as they were.
    EXPECT_NE(out.find("href="), std::string::npos);
  }
}

TEST_F(HtmlPagesTest, AlternativesAreAVariantsElement) {
  harness::LoadedCore core;
  ASSERT_TRUE(core.loaded());
  ASSERT_EQ(core.Open("DIC/gen_", 0, 1, 0), 0);
  std::string out;
  ASSERT_EQ(html_testing::TranslatePage(core, "<p>Here is the file.</p>", &out), 0);
  EXPECT_EQ(out, "<p>Здесь файл<variants:файл|напильник>.</p>");
  // A name no dictionary knows is offered in no second alphabet.
  ASSERT_EQ(html_testing::TranslatePage(core, "<p>Here Gorrister.</p>", &out), 0);
  EXPECT_EQ(out, "<p>Здесь Горристер.</p>");
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// What the browser made of one page.
struct BrowserView {
  std::string charset;
  std::string tags;
  std::string text;
  std::string marks;  // the text of every SUB and SUP element, in order
  std::string empty;  // how many inline elements hold no text
};

// The browser's reading of each file, by frame id: one headless Chromium
// loads a page that frames them all and reports each frame's character
// set, element names (META left out) and text.
std::map<std::string, BrowserView> BrowserViews(const fs::path& folder,
                                                const std::vector<std::string>& files) {
  std::ostringstream harness;
  harness << "<!DOCTYPE html><html><head><meta charset=utf-8><script>\n"
             "function walk(node, out) {\n"
             "  for (const c of node.children) {\n"
             "    if (c.localName !== 'meta') out.push(c.localName);\n"
             "    walk(c, out);\n"
             "  }\n"
             "}\n"
             "window.onload = function () {\n"
             "  let report = '';\n"
             "  for (const f of document.querySelectorAll('iframe')) {\n"
             "    const d = f.contentDocument;\n"
             "    const tags = [];\n"
             "    if (d && d.documentElement) { tags.push(d.documentElement.localName); walk(d.documentElement, tags); }\n"
             "    report += 'PAGE ' + f.id + '\\nCHARSET ' + (d ? d.characterSet : '') +\n"
             "              '\\nTAGS ' + tags.join(' ') + '\\nTEXT ' +\n"
             "              (d && d.body ? d.body.textContent.replace(/\\s+/g, ' ') : '') + '\\nMARKS ' +\n"
             "              (d ? Array.from(d.querySelectorAll('sub, sup'), e => e.textContent).join('|') : '') + '\\nEMPTY ' +\n"
             "              (d ? Array.from(d.querySelectorAll('a, b, i, em, strong, span, sub, sup, code'))\n"
             "                       .filter(e => e.textContent.trim() === '').length : '') + '\\n';\n"
             "  }\n"
             "  const pre = document.createElement('pre');\n"
             "  pre.textContent = 'REPORT\\n' + report + 'END\\n';\n"
             "  document.body.appendChild(pre);\n"
             "};\n"
             "</script></head><body>\n";
  for (const std::string& file : files) {
    harness << "<iframe id=\"" << file << "\" src=\"" << file << "\"></iframe>\n";
  }
  harness << "</body></html>\n";
  std::ofstream(folder / "harness.html") << harness.str();

  const std::string command =
      "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
      "--disable-extensions --disable-background-networking --disable-sync "
      "--allow-file-access-from-files --user-data-dir=\"" + (folder / "profile").string() +
      "\" --dump-dom \"file://" + (folder / "harness.html").string() + "\" > \"" +
      (folder / "dom.txt").string() + "\" 2> \"" + (folder / "browser.err").string() + "\"";
  int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << ReadFile(folder / "browser.err");

  std::map<std::string, BrowserView> views;
  std::istringstream dom(ReadFile(folder / "dom.txt"));
  std::string line;
  std::string page;
  while (std::getline(dom, line)) {
    if (line.rfind("PAGE ", 0) == 0) page = line.substr(5);
    if (line.rfind("CHARSET ", 0) == 0) views[page].charset = line.substr(8);
    if (line.rfind("TAGS ", 0) == 0) views[page].tags = line.substr(5);
    if (line.rfind("TEXT ", 0) == 0) views[page].text = line.substr(5);
    if (line.rfind("MARKS ", 0) == 0) views[page].marks = line.substr(6);
    if (line.rfind("EMPTY ", 0) == 0) views[page].empty = line.substr(6);
  }
  return views;
}

TEST_F(HtmlPagesTest, ABrowserReadsTheTranslationWithThePagesElements) {
  if (std::system("command -v chromium > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "headless Chromium is not installed (Debian package \"chromium\"; "
                    "./build.sh test installs it where it can)";
  }
  fs::path folder = fs::temp_directory_path() / ("vesk-html-browser-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<std::string> files;
  for (const char* name : kPages) {
    std::string out = TranslatedPage(name);
    std::ofstream(folder / ("page-" + std::string(name)), std::ios::binary) << ReadFile(PagePath(name));
    std::ofstream(folder / ("translation-" + std::string(name)), std::ios::binary) << out;
    files.push_back("page-" + std::string(name));
    files.push_back("translation-" + std::string(name));
  }
  std::map<std::string, BrowserView> views = BrowserViews(folder, files);
  for (const char* name : kPages) {
    SCOPED_TRACE(name);
    const BrowserView& page = views["page-" + std::string(name)];
    const BrowserView& translation = views["translation-" + std::string(name)];
    ASSERT_FALSE(page.tags.empty()) << "the browser did not report the page";
    EXPECT_EQ(translation.tags, page.tags);
    // Every number and formula set in subscripts and superscripts stays
    // inside them.
    EXPECT_EQ(translation.marks, page.marks);
    // Markup around letters of a word (a drop cap) stays around letters.
    EXPECT_EQ(translation.empty, page.empty);
    for (const char* mark : {"\"", "\u201c", "\u201d", "\u00ab", "\u00bb"}) {
      EXPECT_EQ(Count(translation.text, mark), Count(page.text, mark)) << mark << " in " << translation.text;
    }
    EXPECT_EQ(translation.charset, "UTF-8");
    EXPECT_TRUE(HasCyrillic(translation.text)) << translation.text;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vesk
