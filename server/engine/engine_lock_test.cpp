/*
 * Drives EngineLock, and through it EngineRequest, against a scripted core, and checks both ends:
 * the prefixes, options and calls that reached the core in script_, and the names and messages the
 * request kept. The fixture's core and dictionaries must be set up before a lock is created,
 * because the constructor collects the names and opens the context at once. Tests of failures end
 * by taking the lock on another thread, which shows that the section was left. The last test needs
 * no core and checks the byte layout of MultiString.
 */
#include "server/engine/engine_lock.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sync.h"
#include "server/engine/core_binding.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

using test_host::CoreFolderTest;
using test_host::Item;
using test_host::Narrow;
using test_host::Options;

// Takes the lock on another thread and gives it back: proves nobody holds it.
void LockFromAnotherThread(const RequestOptions& options) {
  // Another thread is needed because the thread that already holds the section would not wait for
  // itself, so a forgotten hold would go unnoticed. Nothing is caught in the thread: a constructor
  // that throws here ends the test program, so a working core must be loaded first.
  std::thread other([&options] { EngineLock lock(options); });
  // A section that is still held shows as a test that hangs here, not as a failed expectation.
  other.join();
}

// The message of a StringException thrown by `action`.
template <typename Action>
std::string StringExceptionText(Action action) {
  // Other outcomes become marker texts, so the caller's comparison prints what happened instead of
  // the expected message.
  try {
    action();
  } catch (const StringException& e) {
    return e.text();
  } catch (...) {
    return "<other exception>";
  }
  return "<no exception>";
}

using EngineLockTest = CoreFolderTest;

TEST_F(EngineLockTest, OpensTheGeneralDictionaryAlone) {
  LoadFakeCore();
  {
    EngineLock lock(Options(u""));
    EXPECT_TRUE(lock.ContextOpen());
    // Declared after the lock, the guard is destroyed first, so the mutex is free again when the
    // lock's destructor closes the context.
    std::lock_guard<std::mutex> guard(script_.mutex);
    EXPECT_EQ(script_.prefixes, std::vector<std::string>{folder_.string() + "\\DIC\\gen_"});
    EXPECT_EQ(script_.options, 0);
    EXPECT_EQ(script_.alternatives, 0);
  }
  // Compared after the block, since "close" is recorded when the lock is destroyed.
  EXPECT_EQ(script_.calls, (std::vector<std::string>{"init", "close"}));
}

TEST_F(EngineLockTest, ExistingUserAndTechnicalDictionariesComeFirst) {
  LoadFakeCore();
  MakeDictionary("User Dictionaries/Team/Legal");
  MakeDictionary("User Dictionaries/Mine", "_ER");  // found ignoring case
  MakeDictionary("Technical Dictionaries/Chemistry");
  // UDs_3 is absent, which ends the numbered list: UDs_4 is not read, and "AfterGap" gets neither
  // an entry nor a message.
  std::u16string options = Item(u"UDs_0", u"Team\\Legal") + Item(u"UDs_1", u"Missing") +
                           Item(u"UDs_2", u"Mine") + Item(u"UDs_4", u"AfterGap") +
                           Item(u"TDs_0", u"Chemistry") + Item(u"CorrespondingWord", u"True");
  EngineLock lock(Options(options));
  std::string data = folder_.string();
  std::lock_guard<std::mutex> guard(script_.mutex);
  // A prefix keeps the spelling of the option, "Mine_", although the file on the disk ends in
  // "_ER"; the stored spelling serves the check of the files.
  EXPECT_EQ(script_.prefixes,
            (std::vector<std::string>{data + "\\User Dictionaries\\Team\\Legal_",
                                      data + "\\User Dictionaries\\Mine_",
                                      data + "\\Technical Dictionaries\\Chemistry_",
                                      data + "\\DIC\\gen_"}));
  EXPECT_EQ(script_.options, kVeskRecordSpans);
  // "Missing" stays in this list because collecting names checks their form, not the disk. The
  // search for the files happens when the context is opened, and leaves it out of the prefixes.
  EXPECT_EQ(lock.request()->user_dictionaries(),
            (std::vector<std::string>{"Team\\Legal", "Missing", "Mine"}));
  EXPECT_EQ(lock.request()->dictionary_errors(),
            std::vector<std::u16string>{u"User dictionary not found: Missing"});
}

// Changes a dictionary that MakeDictionary wrote, as a failed disk, a killed
// writer or a stray file would leave it.
void Damage(const std::filesystem::path& folder, const std::string& how) {
  // Touches the dictionary Home alone, so Work beside it stays whole. A `how` that matches no
  // branch changes nothing, and the expected message would then be absent.
  const std::filesystem::path data = folder / "Home_er.dic";
  const std::filesystem::path index = folder / "Home_er.NDH";
  if (how == "no index") {
    std::filesystem::remove(index);
  } else if (how == "empty index") {
    std::filesystem::resize_file(index, 0);
  } else if (how == "index cut off") {
    std::filesystem::resize_file(index, std::filesystem::file_size(index) - 1);
  } else if (how == "articles cut off") {
    std::filesystem::resize_file(data, std::filesystem::file_size(data) - 3);
  } else if (how == "articles emptied") {
    std::filesystem::resize_file(data, 0);
  } else if (how == "random bytes") {
    std::ofstream(data, std::ios::binary) << "\x13\x37not a dictionary at all\xFF\xFE";
  } else if (how == "index of no articles") {
    // The new index has 28 bytes, so it is not an empty file: the reason expected is the mismatch
    // with the articles.
    std::ofstream(index, std::ios::binary) << std::string(28, '\0');
  }
}

TEST_F(EngineLockTest, DamagedDictionariesAreLeftOutWithAMessageNamingThem) {
  LoadFakeCore();
  const struct {
    const char* how;
    // The text after "is left out: ". For "no index" the request builds it from the last component
    // of the name, "Home" + "_er.NDH", without calling DictionaryFilesFault.
    const char16_t* reason;
  } kCases[] = {
      {"no index", u"Home_er.NDH is missing"},
      {"empty index", u"its index is empty"},
      {"index cut off", u"its index is cut off"},
      {"articles cut off", u"its articles are cut off at byte 0"},
      {"articles emptied", u"its index does not match its articles"},
      {"random bytes", u"its articles are cut off at byte 0"},
      {"index of no articles", u"its index does not match its articles"},
  };
  const std::string data = folder_.string();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    MakeDictionary("User Dictionaries/Home");
    MakeDictionary("User Dictionaries/Work");
    Damage(folder_ / "User Dictionaries", c.how);
    {
      // Both names lie in one folder, so the request takes a single reader's lock for the two;
      // leaving Home out must not cost Work that lock.
      EngineLock lock(Options(Item(u"UDs_0", u"Home") + Item(u"UDs_1", u"Work")));
      // The damaged one is left out and told; the request goes on with the
      // rest.
      EXPECT_TRUE(lock.request()->context_open());
      EXPECT_EQ(lock.request()->dictionary_errors(),
                std::vector<std::u16string>{u"User dictionary Home is left out: " +
                                            std::u16string(c.reason)});
      std::lock_guard<std::mutex> guard(script_.mutex);
      EXPECT_EQ(script_.prefixes, (std::vector<std::string>{data + "\\User Dictionaries\\Work_",
                                                             data + "\\DIC\\gen_"}));
    }
    // Clears the damage so the next case starts from whole files; the lock is already gone by
    // then.
    std::filesystem::remove_all(folder_ / "User Dictionaries");
  }
  // A dictionary whole again is used with no message.
  MakeDictionary("User Dictionaries/Home");
  EngineLock lock(Options(Item(u"UDs_0", u"Home")));
  EXPECT_TRUE(lock.request()->dictionary_errors().empty());
}

TEST_F(EngineLockTest, CorrespondingWordValues) {
  LoadFakeCore();
  // "TRUE" counts but "tRuE" does not, so the comparison is not simply one that ignores case. The
  // null value leaves the option out, which tests the default.
  const struct {
    const char16_t* value;
    bool expected;
  } kCases[] = {{nullptr, false}, {u"0", false}, {u"True", true}, {u"1", true},
                {u"TRUE", true},  {u"tRuE", false}, {u"yes", false}};
  for (const auto& c : kCases) {
    std::u16string value = c.value == nullptr ? u"absent" : c.value;
    SCOPED_TRACE(std::string(value.begin(), value.end()));
    EngineLock lock(Options(c.value == nullptr ? u"" : Item(u"CorrespondingWord", c.value)));
    EXPECT_EQ(lock.request()->corresponding_word(), c.expected);
  }
}

TEST_F(EngineLockTest, NamesThatLeaveTheirFolderAreLeftOutWithAMessage) {
  LoadFakeCore();
  MakeDictionary("User Dictionaries/Mine");
  // In turn: parent components, a drive colon, a leading separator, a percent sign, an empty
  // component between two separators, and a lone surrogate, which is not valid UTF-16.
  for (const char16_t* name : {u"..\\..\\etc", u"C:\\x", u"\\abs", u"50%", u"a\\\\b", u"\xD800x"}) {
    // The bad name takes UDs_1 because UDs_0 holds the good one. Both lists give the same message,
    // with no word on which list it came from.
    for (const char16_t* item : {u"UDs_1", u"TDs_0"}) {
      SCOPED_TRACE(Narrow(name));
      // The request goes on without the name; only the name is refused.
      EngineLock lock(Options(Item(u"UDs_0", u"Mine") + Item(item, name)));
      EXPECT_EQ(lock.request()->user_dictionaries(), std::vector<std::string>{"Mine"});
      EXPECT_TRUE(lock.request()->technical_dictionaries().empty());
      EXPECT_EQ(lock.request()->dictionary_errors(),
                std::vector<std::u16string>{u"Invalid dictionary name: " + std::u16string(name)});
      EXPECT_TRUE(lock.request()->context_open());
    }
  }
}

TEST_F(EngineLockTest, CyrillicNamesAreKeptInUtf8) {
  LoadFakeCore();
  MakeDictionary("User Dictionaries/\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBE/"
                 "\xD0\x94\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x80\xD1\x8B");
  EngineLock lock(Options(Item(u"UDs_0", u"Право\\Договоры")));
  EXPECT_EQ(lock.request()->user_dictionaries(),
            std::vector<std::string>{"\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBE\\"
                                     "\xD0\x94\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB2\xD0\xBE"
                                     "\xD1\x80\xD1\x8B"});
  // No message means the files were found on the disk under the UTF-8 bytes, not just that the
  // name was converted.
  EXPECT_TRUE(lock.request()->dictionary_errors().empty());
}

TEST_F(EngineLockTest, MissingCoreFailsInTheProcessLanguageAndLeavesTheLockFree) {
  LoadNoCore();
  const struct {
    int32_t language;
    // Single bytes or code page pairs, not UTF-8: the German o with umlaut is the one byte F6. The
    // French literal is split after \xE9 because the following "ce" are hex digits and would join
    // the escape.
    const char* text;
  } kCases[] = {
      {kUiEnglish, "Cannot find needed DLLs"},
      {kUiGerman, "Ben\xF6tigte DLLs wurden nicht gefunden"},
      {kUiKorean, "Cannot find needed DLLs"},
      {kUiFrench, "DLL n\xE9" "cessaires introuvables"},
      {kUiChinese, "\xB2\xBB\xC4\xDC\xB7\xA2\xCF\xD6\xD0\xE8\xD2\xAA DLLs"},
  };
  // The language is shared by the whole process, so it is put back after the loop for the tests
  // that follow.
  int32_t saved = UiLanguage.load();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    UiLanguage.store(c.language);
    // The request's own language plays no part: the lock comes first.
    EXPECT_EQ(StringExceptionText([] { EngineLock lock(Options(Item(u"UILanguage", u"es"))); }),
              c.text);
  }
  UiLanguage.store(saved);
  EXPECT_THROW(CoreBinding::Instance().Module(), StringException);
  // A core must be there again before the other thread takes the lock, or its uncaught exception
  // would end the program.
  LoadFakeCore();
  LockFromAnotherThread(Options(u""));
}

TEST_F(EngineLockTest, RefusedContextThrowsTheCoreCode) {
  LoadFakeCore();
  // One refusal only, so the lock taken at the end of the test succeeds.
  script_.init_failures_left = 1;
  script_.init_failure = 0x1012;
  try {
    EngineLock lock(Options(u""));
    ADD_FAILURE() << "the lock was taken";
  } catch (const HResultException& e) {
    EXPECT_EQ(e.hr(), 0x1012);
  }
  LockFromAnotherThread(Options(u""));
}

TEST_F(EngineLockTest, CoreWithoutCloseContextFailsAtRelease) {
  LoadFakeCoreWithoutClose();
  {
    EngineLock lock(Options(u""));
    EXPECT_TRUE(lock.ContextOpen());
    // The failure comes after the request is gone, hence the null request and the second Release
    // that does nothing.
    EXPECT_EQ(StringExceptionText([&] { lock.Release(); }), "Cannot find needed DLLs");
    EXPECT_EQ(lock.request(), nullptr);
    EXPECT_NO_THROW(lock.Release());
  }
  // Must follow the block: Release keeps the section entered, and the thread would wait for ever
  // inside it.
  LockFromAnotherThread(Options(u""));
}

TEST_F(EngineLockTest, SecondRequestWaitsForTheFirst) {
  LoadFakeCore();
  platform::HANDLE trying = platform::CreateEvent(true, false);
  std::thread second;
  {
    EngineLock first(Options(u""));
    second = std::thread([trying] {
      platform::SetEvent(trying);
      EngineLock lock(Options(u""));
    });
    // The event is set just before the second lock is tried, so the first is still held when that
    // thread starts. Joining inside this block would wait for ever.
    platform::WaitForSingleObject(trying, platform::kInfinite);
  }
  second.join();
  platform::CloseHandle(trying);
  // Overlapping requests would show two "init" in a row.
  EXPECT_EQ(script_.calls, (std::vector<std::string>{"init", "close", "init", "close"}));
}

TEST(MultiStringTest, Layout) {
  MultiString list({"ab", "c"});
  // Each string keeps its own zero and two more end the list: 3 + 2 + 2 = 7 bytes. The explicit
  // length is needed because the text contains zeros.
  EXPECT_EQ(std::string(list.data(), list.size()), std::string("ab\0c\0\0\0", 7));
  MultiString empty({});
  EXPECT_EQ(std::string(empty.data(), empty.size()), std::string("\0\0", 2));
}

}  // namespace
}  // namespace maravel
