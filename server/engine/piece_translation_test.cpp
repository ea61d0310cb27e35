/*
 * Runs pieces of text through EngineLock::TranslatePiece against a scripted core and checks the
 * fragment, the stop flag, the freed memory blocks and the state of the request afterwards. A test
 * puts a lambda in script_.translate to play the core's TranslateMem: it gets the cleaned text,
 * may leave an output block and returns the result code. The script must be in place before the
 * piece is translated, since the worker thread calls it during that call. Tests about failures
 * that add up, or about recovery, hold one lock over several pieces; the others take a new request
 * per piece. Two tests call RunWithTimeout directly, and the cleaning of text is also tested
 * without a core.
 */
#include "server/engine/piece_translation.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/sync.h"
#include "server/engine/engine_lock.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

using fake_core::Count;
using fake_core::Int;
using fake_core::MakeBlock;
using fake_core::Utf16Bytes;
using test_host::CoreFolderTest;
using test_host::Item;
using test_host::Options;

// The message of `failure` in `language`, as an Errors element holds it.
std::u16string MessageIn(const KembritException& failure, int32_t language) {
  // The exchange sets the wanted language and hands back the old one, because the message text
  // depends on the language current when WideWhat is called.
  int32_t saved = UiLanguage.exchange(language);
  std::u16string text = failure.WideWhat();
  UiLanguage.store(saved);
  return text;
}

class PieceTranslationTest : public CoreFolderTest {
 protected:
  void SetUp() override {
    CoreFolderTest::SetUp();
    LoadFakeCore();
  }

  // Translates one piece under a lock for `options`.
  std::u16string TranslateOne(const std::u16string& options, const std::u16string& piece,
                              bool* stop_out = nullptr) {
    // The lock lives for this call only, so each call is a request of its own and failures do not
    // add up between calls. Use a lock in the test itself where they must.
    EngineLock lock(Options(options));
    // Starts as true so that a false afterwards shows that TranslatePiece wrote the flag.
    bool stop = true;
    std::u16string fragment = lock.TranslatePiece(piece, stop);
    if (stop_out != nullptr) *stop_out = stop;
    return fragment;
  }
};

// The scripted block holds the UTF-16 text, its zero, then a source table and a translation table:
// a count followed by position, length and id for each span. Id 1 comes out as index 0, so the
// source span 0, 4, 1 is written as "0 4 0 0"; id 0 means the span belongs to no word. Lengths are
// the script's and are not held against the piece: "Dog" has only 3 units. Tables that end too
// early cost the correspondence, not the translation.
TEST_F(PieceTranslationTest, FragmentsForScriptedOutputs) {
  const std::u16string kWithSpans = Item(u"CorrespondingWord", u"1");
  const struct {
    const char* name;
    std::u16string options;
    std::string block;  // the core's output block
    std::u16string fragment;
  } kCases[] = {
      {"translation alone", u"", Utf16Bytes(std::u16string(u"Privet") + u'\0'),
       u"<Translation>Privet</Translation>\n"},
      {"block without its zero", u"", Utf16Bytes(u"Privet"),
       u"<Translation>Privet</Translation>\n"},
      {"markup characters escaped", u"", Utf16Bytes(std::u16string(u"a<b & c>\u0001") + u'\0'),
       u"<Translation>a&lt;b &amp; c&gt;&#1;</Translation>\n"},
      {"non-ASCII passes unchanged", u"", Utf16Bytes(std::u16string(u"\u043f\u0440\u0438") + u'\0'),
       u"<Translation>\u043f\u0440\u0438</Translation>\n"},
      {"with correspondence", kWithSpans,
       Utf16Bytes(std::u16string(u"Sobaka") + u'\0') + Count(1) + Int(0) + Int(4) + Int(1) +
           Count(1) + Int(0) + Int(6) + Int(1),
       u"<Translation>Sobaka</Translation>\n"
       u"<Correspondance><Shared><E></E>\n</Shared>\n<Source><W>0 4 0 0</W>\n</Source>\n"
       u"<Trans><W>0 6 0 0</W>\n</Trans>\n</Correspondance>\n"},
      {"correspondence asked, no span has an id", kWithSpans,
       Utf16Bytes(std::u16string(u"Sobaka") + u'\0') + Count(1) + Int(0) + Int(4) + Int(0) +
           Count(0),
       u"<Translation>Sobaka</Translation>\n"},
      {"correspondence asked, tables cut short", kWithSpans,
       Utf16Bytes(std::u16string(u"Sobaka") + u'\0') + Count(5) + Int(0),
       u"<Translation>Sobaka</Translation>\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The lambda gets its own copy of the block, so the script left in script_ does not depend on
    // the loop's data.
    std::string block = c.block;
    script_.translate = [block](const std::u16string&, platform::HGLOBAL* output) {
      *output = MakeBlock(block);
      return 0;
    };
    // Counted before the call, so that both the input block and the one MakeBlock creates during
    // the call fall within the comparison.
    size_t blocks_before = platform::GlobalBlockCount();
    bool stop = true;
    EXPECT_EQ(TranslateOne(c.options, u"Dog", &stop), c.fragment);
    EXPECT_FALSE(stop);
    // Input and output blocks are both freed.
    EXPECT_EQ(platform::GlobalBlockCount(), blocks_before);
  }
}

// The limit is reached by either table alone. After the loop the script of the last case, with its
// full translation table, is still in place, so the closing check shows that the same block gives
// no Errors when correspondence is not asked for.
TEST_F(PieceTranslationTest, FullSpanTableIsReportedInTheErrors) {
  // A table of `count` one-unit spans, each its own word.
  auto table = [](uint32_t count) {
    // The count is a 16-bit field, so 65535 is the most a table can state; the cast loses nothing
    // for the counts used here.
    std::string bytes = Count(static_cast<uint16_t>(count));
    // Ids start at i + 1 because id 0 would mark a span without a word.
    for (uint32_t i = 0; i < count; ++i) bytes += Int(i) + Int(1) + Int(i + 1);
    return bytes;
  };
  const std::u16string kErrors = u"<Errors>" + std::u16string(kSpanLimitMessage) + u"</Errors>\n";
  const struct {
    const char* name;
    uint32_t source;
    uint32_t translation;
    bool reported;
  } kCases[] = {
      {"both tables below the limit", 65534, 65534, false},
      {"source table full", 65535, 3, true},
      {"translation table full", 3, 65535, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string block =
        Utf16Bytes(std::u16string(u"Sobaka") + u'\0') + table(c.source) + table(c.translation);
    script_.translate = [block](const std::u16string&, platform::HGLOBAL* output) {
      *output = MakeBlock(block);
      return 0;
    };
    bool stop = true;
    const std::u16string fragment =
        TranslateOne(Item(u"CorrespondingWord", u"1"), u"Dog", &stop);
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    EXPECT_EQ(fragment.rfind(kErrors, 0) == 0, c.reported);
    // The translation and its correspondence are all there; the piece is
    // no failure.
    const size_t translation = fragment.find(u"<Translation>Sobaka</Translation>\n");
    // The translation starts at 0 or directly after the Errors element, with nothing in between.
    EXPECT_EQ(translation, c.reported ? kErrors.size() : 0);
    EXPECT_NE(fragment.find(u"<Correspondance>"), std::u16string::npos);
    EXPECT_FALSE(stop);
  }
  // Without correspondence asked for, the tables are not read.
  EXPECT_EQ(TranslateOne(u"", u"Dog"), u"<Translation>Sobaka</Translation>\n");
}

TEST_F(PieceTranslationTest, PieceIsCleanedForTheCoreOnly) {
  // Written on the worker thread and read here without a lock, which works because TranslatePiece
  // returns only after the worker has finished.
  std::u16string seen;
  script_.translate = [&seen](const std::u16string& input, platform::HGLOBAL* output) {
    seen = input;
    *output = MakeBlock(Utf16Bytes(std::u16string(u"x") + u'\0'));
    return 0;
  };
  TranslateOne(u"", u"a\u00A0b\u2026c");
  EXPECT_EQ(seen, u"a b...c");
  EXPECT_EQ(CleanInputText(u"\u2026\u2026"), u"......");
  // A long piece is cleaned wherever its units stand.
  std::u16string piece(301, u'\u0416');
  // Even positions (0, 6, 64, 300) get an ellipsis and odd ones (5, 7, 299) a no-break space. Only
  // an ellipsis changes the length, by 2 units each, so 301 becomes 309.
  for (size_t at : {0, 5, 6, 7, 64, 299, 300}) piece[at] = at % 2 == 0 ? u'\u2026' : u'\u00A0';
  const std::u16string kTranslated = u"<Translation>x</Translation>\n";
  EXPECT_EQ(TranslateOne(u"", piece), kTranslated);
  EXPECT_EQ(seen, CleanInputText(piece));
  EXPECT_EQ(seen.size(), 301u + 2 * 4);  // four ellipses
}

// The units cleaned, wherever they stand in a text of any length; every other
// unit passes, those next to them in value too.
TEST(CleanInputTextTest, CleansEachUnitWhereverItStands) {
  // Besides the two cleaned units: 0x00A1 and 0x2025 are their neighbours, 0x20A0 joins the high
  // byte of one to the low byte of the other, 0x0000 must not end the text, and 0x8000 has the top
  // bit set.
  const char16_t kUnits[] = {0x00A0, 0x2026, 0x00A1, 0x2025, 0x20A0, 0x0000, 0x8000};
  for (char16_t unit : kUnits) {
    for (size_t length = 1; length <= 13; ++length) {
      for (size_t at = 0; at < length; ++at) {
        std::u16string text(length, u'a');
        text[at] = unit;
        // The last unit is set as well, so most texts hold the unit twice: length 3 with U+2026 at
        // 0 gives "...a...".
        text[length - 1] = unit;
        std::u16string expected;
        for (char16_t c : text) {
          if (c == 0x00A0) {
            expected += u' ';
          } else if (c == 0x2026) {
            expected += u"...";
          } else {
            expected += c;
          }
        }
        // An assertion, so the first mismatch ends the test instead of repeating for hundreds of
        // combinations. The unit is printed as a number because it may not be printable.
        ASSERT_EQ(CleanInputText(text), expected)
            << "unit " << static_cast<int>(unit) << " at " << at << " of " << length;
      }
    }
  }
  EXPECT_EQ(CleanInputText(u""), u"");
}

TEST_F(PieceTranslationTest, CoreFailureGivesErrorsAndSourceThenTranslatesOnAFreshCore) {
  int calls = 0;
  script_.translate = [&calls](const std::u16string& input, platform::HGLOBAL* output) {
    // Only the first call fails; later ones answer with their input and "!", which shows that a
    // later piece really reached the core.
    if (calls++ == 0) return 0x1005;
    *output = MakeBlock(Utf16Bytes(input + u"!" + u'\0'));
    return 0;
  };
  EngineLock lock(Options(Item(u"UILanguage", u"en")));
  // Read after the lock is taken, so that a load made while opening the request is not counted as
  // part of the recovery.
  int loads_before = script_.loads.load();
  bool stop = true;
  std::u16string fragment = lock.TranslatePiece(u"a<b&c\u00A0", stop);
  // The source comes back escaped but not cleaned: U+00A0 is still there, though the core was
  // given a blank. The result code 0x1005 is shown in hexadecimal.
  EXPECT_EQ(fragment,
            u"<Errors>System error, hresult = 1005.</Errors>\n"
            u"<Translation>a&lt;b&amp;c\u00A0</Translation>\n");
  EXPECT_FALSE(stop);
  EXPECT_EQ(lock.request()->failure_count(), 1);
  // The core was loaded afresh and the request's context opened on it.
  EXPECT_EQ(script_.loads.load(), loads_before + 1);
  EXPECT_TRUE(lock.ContextOpen());
  EXPECT_EQ(lock.TranslatePiece(u"ok", stop), u"<Translation>ok!</Translation>\n");
}

// kVeskNoContext is 0x100a, which is 4096 + 10 = 4106: the German and French messages show it in
// decimal, the English and Chinese ones in hexadecimal. An empty or unsupported language code
// falls back to English.
TEST_F(PieceTranslationTest, ErrorMessageInTheRequestsLanguage) {
  script_.translate = [](const std::u16string&, platform::HGLOBAL*) { return kVeskNoContext; };
  const struct {
    const char* code;
    int32_t language;
    const char16_t* message;  // as the host reads it, whatever the ANSI code page
  } kCases[] = {
      {"de", kUiGerman, u"Systemfehler, hresult = 4106."},
      {"zh", kUiChinese, u"\u7CFB\u7EDF\u9519\u8BEF, hresult = 100a."},
      {"fr", kUiFrench, u"Erreur syst\u00E8me, r\u00E9sultat = 4106."},
      {"", kUiEnglish, u"System error, hresult = 100a."},
      {"ko", kUiEnglish, u"System error, hresult = 100a."},
  };
  // A process whose ANSI code page is neither of the messages' own.
  const uint32_t ansi = platform::GetACP();
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    std::u16string code(c.code, c.code + std::char_traits<char>::length(c.code));
    // The request's language may hold only while its message is made; the process-wide value has
    // to be the same again afterwards.
    int32_t before = UiLanguage.load();
    std::u16string fragment = TranslateOne(Item(u"UILanguage", code), u"x");
    EXPECT_EQ(MessageIn(HResultException(kVeskNoContext), c.language), c.message);
    std::u16string expected =
        u"<Errors>" + std::u16string(c.message) + u"</Errors>\n<Translation>x</Translation>\n";
    EXPECT_EQ(fragment, expected);
    EXPECT_EQ(UiLanguage.load(), before);
  }
  // The code page outlives the test unless it is put back. The loop uses only EXPECT checks, so a
  // mismatch still leads here.
  platform::SetAnsiCodePage(ansi);
}

// A result of 0 is not enough: without a block RunWithTimeout throws E_FAIL, which the message
// shows as 80004005.
TEST_F(PieceTranslationTest, SuccessWithoutOutputBlockIsAFailedPiece) {
  script_.translate = [](const std::u16string&, platform::HGLOBAL* output) {
    *output = nullptr;
    return 0;
  };
  EXPECT_EQ(TranslateOne(u"", u"x"),
            u"<Errors>System error, hresult = 80004005.</Errors>\n<Translation>x</Translation>\n");
}

TEST_F(PieceTranslationTest, InputBlockThatCannotBeHadFailsThePiece) {
  EngineLock lock(Options(u""));
  // Set after the lock has opened its context, so only the piece is affected. One byte cannot hold
  // even the single UTF-16 unit of "x", so the worker ends before the call and its result stays
  // -1, shown as ffffffff.
  platform::SetGlobalBlockLimit(1);
  bool stop = false;
  std::u16string fragment = lock.TranslatePiece(u"x", stop);
  // Put back before the checks, because the next piece needs its blocks again.
  platform::SetGlobalBlockLimit(platform::kMaxGlobalBlockSize);
  // The core was never called.
  EXPECT_EQ(fragment,
            u"<Errors>System error, hresult = ffffffff.</Errors>\n<Translation>x</Translation>\n");
  EXPECT_EQ(script_.translate_calls.load(), 0);
  EXPECT_EQ(lock.TranslatePiece(u"y", stop), u"<Translation>y</Translation>\n");
}

TEST_F(PieceTranslationTest, ABlockLeftBehindByAFailingCoreIsFreed) {
  // The core fails but has already stored a block, so freeing must not depend on the result code.
  script_.translate = [](const std::u16string&, platform::HGLOBAL* output) {
    *output = MakeBlock("junk");
    return 0x1004;
  };
  size_t blocks_before = platform::GlobalBlockCount();
  TranslateOne(u"", u"x");
  EXPECT_EQ(platform::GlobalBlockCount(), blocks_before);
}

TEST_F(PieceTranslationTest, FifthFailureSetsStop) {
  script_.translate = [](const std::u16string&, platform::HGLOBAL*) { return 0x1005; };
  EngineLock lock(Options(u""));
  bool stop = false;
  // The lock stays the same over the loop because failures are counted per request: pieces 1 to 4
  // leave stop false and the fifth, at kMaxFailedPieces, sets it.
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    std::u16string fragment = lock.TranslatePiece(u"p", stop);
    EXPECT_EQ(fragment.rfind(u"<Errors>", 0), 0u);
    EXPECT_EQ(stop, i == 5);
  }
}

TEST_F(PieceTranslationTest, FailedReopenClosesTheContextAndStops) {
  script_.translate = [](const std::u16string&, platform::HGLOBAL*) { return 0x1005; };
  EngineLock lock(Options(u""));
  // Set after the lock is taken; otherwise opening the request would use up the one scripted
  // failure.
  script_.init_failures_left = 1;  // the reopen on the fresh core fails
  bool stop = false;
  EXPECT_EQ(lock.TranslatePiece(u"p", stop),
            u"<Errors>System error, hresult = 1005.</Errors>\n<Translation>p</Translation>\n");
  // This is only the first failed piece, so stop comes from the failed reopening and not from the
  // failure count.
  EXPECT_TRUE(stop);
  EXPECT_FALSE(lock.ContextOpen());
  // Releasing a request without a context calls nothing in the core.
  int closes = script_.close_calls.load();
  // Released explicitly, so that the number of closes can be compared before the lock goes out of
  // scope.
  lock.Release();
  EXPECT_EQ(script_.close_calls.load(), closes);
}

TEST_F(PieceTranslationTest, ReloadThatLosesTheCoreStopsTheJob) {
  // The library is already loaded, so the running call can still return its code; it is the reload
  // after the failure that no longer finds the file.
  script_.translate = [this](const std::u16string&, platform::HGLOBAL*) {
    // The library disappears while the piece runs.
    std::filesystem::remove(folder_ / "libvesk.so");
    return 0x1005;
  };
  EngineLock lock(Options(u""));
  bool stop = false;
  std::u16string fragment = lock.TranslatePiece(u"p", stop);
  EXPECT_EQ(fragment.rfind(u"<Errors>", 0), 0u);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(lock.ContextOpen());
  EXPECT_FALSE(CoreBinding::Instance().loaded());
  EXPECT_NO_THROW(lock.Release());
}

TEST_F(PieceTranslationTest, SlowPieceIsWaitedFor) {
  // Two manual-reset events fix the order: the core reports that it is inside the piece, and only
  // then does the other thread let it finish. The test therefore needs no sleeps.
  platform::HANDLE entered = platform::CreateEvent(true, false);
  platform::HANDLE release = platform::CreateEvent(true, false);
  script_.translate = [&](const std::u16string& input, platform::HGLOBAL* output) {
    platform::SetEvent(entered);
    platform::WaitForSingleObject(release, platform::kInfinite);
    *output = MakeBlock(Utf16Bytes(input + u" done" + u'\0'));
    return 0;
  };
  EngineLock lock(Options(u""));
  std::thread releaser([&] {
    platform::WaitForSingleObject(entered, platform::kInfinite);
    platform::SetEvent(release);
  });
  // The first wait gives up at once; the piece is still waited for.
  CoreOutput output = RunWithTimeout(new DoVeskTranslateMemThread(u"slow", false), 0);
  // Joined before the handles are closed, since the releaser still uses both events until it ends.
  releaser.join();
  EXPECT_EQ(output.text, u"slow done");
  platform::CloseHandle(entered);
  platform::CloseHandle(release);
}

// With no core loaded there is nothing to call, so the result stays -1 and RunWithTimeout throws.
// It takes over the reference to the new worker, so nothing is deleted here.
TEST_F(PieceTranslationTest, MissingTranslateMemFailsThePiece) {
  LoadNoCore();
  EXPECT_THROW(RunWithTimeout(new DoVeskTranslateMemThread(u"x", false), kPieceTimeoutMs),
               HResultException);
}

}  // namespace
}  // namespace maravel
