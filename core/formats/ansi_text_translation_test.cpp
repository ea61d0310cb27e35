// 8-bit text documents translated through the core's exports, loaded the way
// a caller loads the library: cp1251 text in global memory blocks
// (TranslateMem with CF_TEXT), on the clipboard (TranslateClipboard) and in
// files (TranslateFile), with the formats' test dictionary.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"

namespace {

namespace fs = std::filesystem;
using platform::HGLOBAL;

constexpr int32_t kCfText = 1;
constexpr uint32_t kCfLocale = 16;

// UTF-8 to cp1251 bytes, so that the cases read as text.
std::string Cp1251(const std::string& utf8) {
  std::u16string wide = vesk::harness::Utf16(utf8);
  if (wide.empty()) return std::string();
  int n = platform::WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  platform::WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n);
  return out;
}

HGLOBAL ByteBlock(const std::string& bytes) {
  HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, bytes.size() + 1);
  auto* p = static_cast<uint8_t*>(platform::GlobalLock(block));
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = 0;
  platform::GlobalUnlock(block);
  return block;
}

// The text of an 8-bit output block up to its end zero, read by position:
// 0x03 is followed by two length bytes, either of which may be 0.
std::string TextOf(HGLOBAL block) {
  size_t size = platform::GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(platform::GlobalLock(block));
  std::string text;
  for (size_t at = 0; p != nullptr && at < size && p[at] != 0; ++at) {
    text.push_back(static_cast<char>(p[at]));
    if (p[at] == 0x03 && at + 2 < size) {
      text.append(reinterpret_cast<const char*>(p + at + 1), 2);
      at += 2;
    }
  }
  platform::GlobalUnlock(block);
  return text;
}

class AnsiTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override {
    core_.close()();
    EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_);
  }

  int32_t Open(uint8_t direction = 0, uint8_t alternatives = 0, int32_t options = 0,
               VeskProgressCallback progress = nullptr) {
    return core_.Open("testdata/formats/ansi_", direction, alternatives, options, progress);
  }

  // The translation of the cp1251 `bytes` as a CF_TEXT memory job.
  std::string Run(const std::string& bytes) {
    HGLOBAL input = ByteBlock(bytes);
    HGLOBAL output = nullptr;
    int32_t result = core_.translate_mem()(kCfText, input, &output);
    platform::GlobalFree(input);
    if (result != 0) return "<result " + std::to_string(result) + ">";
    if (output == nullptr) return "<no output>";
    std::string text = TextOf(output);
    platform::GlobalFree(output);
    return text;
  }

  vesk::harness::LoadedCore core_;
  size_t blocks_before_ = 0;
};

struct Case {
  const char* name;
  std::string input;   // UTF-8, translated to cp1251 for the job
  std::string output;  // UTF-8
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(AnsiTranslationTest, MemoryJobsTranslateTheFormatsCases) {
  ASSERT_EQ(Open(), 0);
  const Case cases[] = {
      {"words", "Cat dog.", "Кот пес."},
      // The blank before the marker separates the copy from the translation.
      {"translation off and on", "cat {TROFF}two three{TRON} dog", "Кот two three Пес"},
      {"lower-case marker", "cat {troff}dog", "Кот dog"},
      {"a brace that is no marker stays", "cat {x} dog", "Кот {x} пес"},
      {"continuous mode: a run of dots becomes one", "{ContOn}cat ..... dog", "Кот . Пес"},
      {"continuous mode: every line is a paragraph", "{ContOn}\r\ncat\r\ndog", "Кот\r\nПес"},
      {"guillemets kept", "«cat» dog", "«Кот» пес"},
      {"cp1251 punctuation", "cat — dog … № 5", "Кот — пес … № 5"},
      // Seventeen words fill the first line of the indented paragraph to
      // column 69; the wrapped lines keep its margin.
      {"line filling with a margin", "Sea.\r\n\r\n  cat\r\n  " + Repeat("cat ", 20) + "dog",
       "Море.\r\n\r\n  Кот" + Repeat(" кот", 16) + "\r\n  кот кот кот кот пес"},
      {"a hyphen at the wrap stays on the old line", Repeat("cat ", 16) + "cat-dog",
       "Кот" + Repeat(" кот", 16) + "-\r\nпес"},
      // A line that starts with Д or Н starts with a word.
      {"Да at a line start", "cat\r\nДа", "Кот Да"},
      {"a rule of Д", "cat\r\nДДД\r\ndog", "Кот\r\nДДД\r\nПес"},
      // Option names, identifiers, URLs and paths are carried whole, never
      // translated in part.
      {"an option name", "cat --dog-cat=SEA dog", "Кот --dog-cat=SEA пес"},
      {"an identifier", "cat CAT_DOG dog", "Кот CAT_DOG пес"},
      {"a URL", "cat https://dog.org/cat/ dog", "Кот https://dog.org/cat/ пес"},
      {"a path", "cat /usr/cat/dog dog", "Кот /usr/cat/dog пес"},
      {"a carried word takes a column a character", Repeat("cat ", 15) + "--dog dog",
       "Кот" + Repeat(" кот", 14) + " --dog пес"},
      // Where a word looks plain at first and turns out to be carried, or
      // ends in a sentence's marks, the whole run decides.
      {"an identifier before a full stop", "cat CAT_DOG. dog", "Кот CAT_DOG. Пес"},
      {"a dotted identifier", "cat dog.cat_sea dog", "Кот dog.cat_sea пес"},
      {"a web address without a scheme", "cat www.dog.org dog", "Кот www.dog.org пес"},
      {"a range after a comma", "cat, a-z dog", "Кот, a-z пес"},
      {"a word before a run of marks", "cat dog?! sea", "Кот пес?! Море"},
      {"a word before an apostrophe and a blank", "cat dogs' sea", "Кот dogs' море"},
      {"a number", "cat 42 dog", "Кот 42 пес"},
      // A word that is not translated keeps its letters' case.
      {"mixed case kept", "cat iPhone H2O 68K K&R dog", "Кот iPhone H2O 68K K&R пес"},
      {"a dotted word with a slash is a path", "cat dog.org/cat sea", "Кот dog.org/cat море"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(Cp1251(c.input)), Cp1251(c.output));
  }
}

// Russian words are looked up whole, even those that start with the letters
// of a rule line: never split after their first letter.
TEST_F(AnsiTranslationTest, ShortRussianWordsAtALineStartAreLookedUpWhole) {
  ASSERT_EQ(Open(1), 0);
  const Case cases[] = {
      {"Да", "Да", "Yes"},
      {"Нет", "Нет", "No"},
      {"Но on a second line", "Да\r\nНо", "Yes But"},
      {"На", "На", "On"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(Cp1251(c.input)), Cp1251(c.output));
  }
}

TEST_F(AnsiTranslationTest, ADotAfterContOffLeavesTheModeToEndAtTheNumberedLine) {
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Run("{ContOn}cat\r\n{ContOff}dog.\r\nsun\r\n1. sea\r\ncat"),
            Cp1251("Кот\r\nПес.\r\nСолнце\r\n1. Море кот"));
}

TEST_F(AnsiTranslationTest, ManyBlankLinesAndALongRuleKeepEveryCharacter) {
  ASSERT_EQ(Open(), 0);
  std::string blank_lines;
  for (int i = 0; i < 40000; ++i) blank_lines += "\r\n";
  // Compared whole: a diff of forty thousand lines would not be readable.
  EXPECT_TRUE(Run("cat" + blank_lines + "dog") == Cp1251("Кот") + blank_lines + Cp1251("Пес"));
  std::string out = Run(std::string(80000, '=') + "\r\ncat");
  size_t count = 0;
  for (char c : out) count += c == '=';
  EXPECT_EQ(count, 80000u);
  EXPECT_NE(out.find(Cp1251("кот")), std::string::npos);
}

TEST_F(AnsiTranslationTest, AlternativesMarksAreReadByPosition) {
  ASSERT_EQ(Open(0, 1, kVeskAlternativesMarks), 0);
  HGLOBAL input = ByteBlock("The book.");
  HGLOBAL output = nullptr;
  ASSERT_EQ(core_.translate_mem()(kCfText, input, &output), 0);
  platform::GlobalFree(input);
  ASSERT_NE(output, nullptr);
  // Read the whole block by position: text, marks with their two length
  // bytes, and the end zero; nothing may run past the block.
  std::string text = TextOf(output);
  size_t size = platform::GlobalSize(output);
  platform::GlobalFree(output);
  EXPECT_LT(text.size(), size);
  size_t open = text.find('\x03');
  if (open != std::string::npos) {
    ASSERT_LT(open + 2, text.size());
    size_t close = text.find('\x04', open + 3);
    EXPECT_NE(close, std::string::npos);
  }
  EXPECT_NE(text.find(Cp1251("книга")), std::string::npos);
}

class AnsiClipboardTest : public AnsiTranslationTest {
 protected:
  void TearDown() override {
    platform::SetClipboardHeldElsewhere(false);
    if (platform::OpenClipboard()) {
      platform::EmptyClipboard();
      platform::CloseClipboard();
    }
    AnsiTranslationTest::TearDown();
  }
  void PutText(const std::string& bytes) {
    ASSERT_TRUE(platform::OpenClipboard());
    platform::EmptyClipboard();
    platform::SetClipboardData(kCfText, ByteBlock(bytes));
    platform::CloseClipboard();
  }
  // The CF_TEXT text and the CF_LOCALE value (0 when absent).
  std::string ClipboardText(uint32_t* locale = nullptr) {
    std::string text;
    if (!platform::OpenClipboard()) return text;
    HGLOBAL block = platform::GetClipboardData(kCfText);
    if (block != nullptr) text = TextOf(block);
    if (locale != nullptr) {
      *locale = 0;
      HGLOBAL id = platform::GetClipboardData(kCfLocale);
      if (id != nullptr && platform::GlobalSize(id) >= 4) {
        std::memcpy(locale, platform::GlobalLock(id), 4);
        platform::GlobalUnlock(id);
      }
    }
    platform::CloseClipboard();
    return text;
  }
};

TEST_F(AnsiClipboardTest, ATranslationLeavesTextAndLocaleOnTheClipboard) {
  struct Direction {
    uint8_t direction;
    std::string input;
    std::string output;
    uint32_t locale;
  };
  const Direction directions[] = {
      {0, "Cat dog.", "Кот пес.", 0x419},
      {1, "Да", "Yes", 0x409},
  };
  for (const Direction& d : directions) {
    SCOPED_TRACE(static_cast<int>(d.direction));
    ASSERT_EQ(Open(d.direction), 0);
    PutText(Cp1251(d.input));
    ASSERT_EQ(core_.translate_clipboard()(kCfText), 0);
    uint32_t locale = 0;
    EXPECT_EQ(ClipboardText(&locale), Cp1251(d.output));
    EXPECT_EQ(locale, d.locale);
  }
}

bool hold_clipboard_now = false;
int32_t HoldClipboard(int32_t) {
  if (hold_clipboard_now) platform::SetClipboardHeldElsewhere(true);
  return 0;
}

TEST_F(AnsiClipboardTest, AFailedJobLeavesTheClipboardAsItWas) {
  ASSERT_EQ(Open(0, 0, 0, HoldClipboard), 0);
  const std::string original = "Cat. Dog.";
  PutText(original);
  hold_clipboard_now = true;
  EXPECT_EQ(core_.translate_clipboard()(kCfText), 0x1004);
  hold_clipboard_now = false;
  platform::SetClipboardHeldElsewhere(false);
  uint32_t locale = 0;
  EXPECT_EQ(ClipboardText(&locale), original);
  EXPECT_EQ(locale, 0u);
}

class AnsiFileTest : public AnsiTranslationTest {
 protected:
  void SetUp() override {
    AnsiTranslationTest::SetUp();
    folder_ = fs::temp_directory_path() /
              ("vesk_ansi_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    AnsiTranslationTest::TearDown();
  }
  // Translates `bytes` as a file job of `format`; the target's bytes.
  std::string RunFile(int32_t format, const std::string& bytes) {
    fs::path source = folder_ / "doc.txt";
    fs::path target = folder_ / "out.txt";
    fs::remove(target);
    std::ofstream(source, std::ios::binary) << bytes;
    int32_t result = core_.translate_file()(format, source.string().c_str(), target.string().c_str());
    if (result != 0) return "<result " + std::to_string(result) + ">";
    std::ifstream in(target, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path folder_;
};

std::string Utf16Bytes(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

TEST_F(AnsiFileTest, ZeroAndEndOfFileBytesAreCarriedThroughAndTheRestTranslated) {
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(RunFile(kCfText, std::string("cat\0dog. sun.\x1A", 14)),
            Cp1251("Кот") + std::string("\0 ", 2) + Cp1251("пес. Солнце.") + "\x1A");
  // The UTF-16 format's file jobs agree.
  EXPECT_EQ(RunFile(kVeskFormatUnicodeText, Utf16Bytes(std::u16string(u"cat\0dog.\x1A", 9))),
            Utf16Bytes(std::u16string(u"Кот\0 пес.\x1A", 10)));
}

}  // namespace
