#include "server/engine/translation_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/bstr.h"
#include "platform/global_memory.h"
#include "server/engine/core_binding.h"
#include "server/engine/engine_lock.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/system/data_folder.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

using platform::kEFail;
using platform::kEPointer;
using platform::kSFalse;
using platform::kSOk;
using test_host::BinFolder;
using test_host::Bstr;
using test_host::CoreFolderTest;
using test_host::Item;
using test_host::MemorySource;
using test_host::Narrow;
using test_host::Owned;
using test_host::RecordingCallback;
using test_host::RecordingSink;

// The text of an out string, which is freed.
std::u16string TakeOut(BSTR text) {
  // The view does not own the text, so the copy has to be made before the string is freed. A null
  // string gives an empty text.
  std::u16string taken(platform::BstrView(text));
  platform::SysFreeString(text);
  return taken;
}

// An engine object made the way its class factory makes it.
class Engine {
 public:
  // Takes the one reference that the destructor gives back.
  Engine() : object_(new platform::ComObject<TranslationEngine>()) { object_->AddRef(); }
  // The object's own destructor is protected, so it goes away through Release; the cast picks one
  // of its several interface bases for the call.
  ~Engine() { static_cast<IKBSTranslationEngine*>(object_)->Release(); }
  // A copy would release the same reference a second time.
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  TranslationEngine* operator->() const { return object_; }

  // TranslateText: its answer and text.
  std::pair<HRESULT, std::u16string> TranslateText(const std::u16string& options,
                                                   const std::u16string& source) {
    // Starts as null, so a refused call, which leaves its out argument untouched, comes back from
    // TakeOut as an empty text.
    BSTR translation = nullptr;
    // The two temporary strings live until the end of this statement. That is long enough for the
    // engine to lend the source to the job, because the call returns after the job has ended.
    const HRESULT result = object_->TranslateText(Bstr(options), Bstr(source), &translation);
    return {result, TakeOut(translation)};
  }

 private:
  TranslationEngine* object_;
};

// Takes the engine lock on another thread and gives it back: proves the lock
// is free and the core can open a context.
bool LockIsFree() {
  // Written by the other thread and read after join, which orders the two accesses; no atomic is
  // needed.
  bool opened = false;
  std::thread other([&opened] {
    RequestOptions options;
    // An exception leaving a thread's function would end the process, so a request that cannot
    // open is caught here and shows as false.
    try {
      EngineLock lock(options);
      opened = true;
    } catch (...) {
    }
  });
  other.join();
  return opened;
}

using TranslationEngineTest = CoreFolderTest;

// The case with text also shows the escaping: the ampersand comes back as an entity inside the
// Translation element.
TEST_F(TranslationEngineTest, TranslateTextReturnsTheFragmentsOfItsText) {
  LoadFakeCore();  // without a script the core writes its input back
  const struct {
    const char* name;
    std::u16string source;
    std::u16string translation;
  } kCases[] = {
      {"one text", u"Dogs & cats.", u"<Translation>Dogs &amp; cats.</Translation>\n"},
      {"empty: no piece reaches the core", u"", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The counter and the call list belong to the fixture, so they are cleared for each case;
    // otherwise the second case would see the first one's calls.
    script_.translate_calls = 0;
    {
      // The inner block ends this guard before the engine is called. Held across the call, it
      // would block anything recorded under the same mutex while this thread waits for the job.
      std::lock_guard<std::mutex> guard(script_.mutex);
      script_.calls.clear();
    }
    Engine engine;
    EXPECT_EQ(engine.TranslateText(u"", c.source), std::make_pair(kSOk, c.translation));
    std::lock_guard<std::mutex> guard(script_.mutex);
    // The request is opened and closed even for an empty text.
    EXPECT_EQ(script_.calls.front(), "init");
    // With close as the last recorded call, the context is already shut when TranslateText
    // returns.
    EXPECT_EQ(script_.calls.back(), "close");
    EXPECT_EQ(script_.translate_calls.load(), c.source.empty() ? 0 : 1);
  }
  // A text with a zero unit inside is refused whole: no piece of it is
  // translated and nothing is answered.
  script_.translate_calls = 0;
  Engine engine;
  // The length is given because a plain literal would end at its zero unit. Of the 9 units, unit 4
  // is the zero and text follows at unit 5, so HoldsZeroInside answers true; "Dogs" alone would
  // have been accepted.
  EXPECT_EQ(engine.TranslateText(u"", std::u16string(u"Dogs\0cats", 9)),
            std::make_pair(platform::kEInvalidArg, std::u16string()));
  // The refusal comes before a source, a sink or a worker is made, so the core sees nothing.
  EXPECT_EQ(script_.translate_calls.load(), 0);
}

TEST_F(TranslationEngineTest, AnUnsafeDictionaryNameIsToldInErrorsAndTheTextIsTranslated) {
  LoadFakeCore();
  MakeDictionary("User Dictionaries/Home");
  Engine engine;
  // One refused name and one good one: the first must not stop the second or the translation.
  const std::u16string options = Item(u"UDs_0", u"..\\..\\etc") + Item(u"UDs_1", u"Home");
  const auto [result, fragment] = engine.TranslateText(options, u"Dogs.");
  EXPECT_EQ(result, kSOk);
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
  // the errors stand before the translation.
  EXPECT_EQ(fragment.rfind(u"<Errors>Invalid dictionary name: ..\\..\\etc</Errors>", 0), 0u)
      << test_host::Narrow(fragment);
  EXPECT_NE(fragment.find(u"<Translation>Dogs.</Translation>"), std::u16string::npos);

  // Through a host's source and sink: the first piece's fragment tells it,
  // and the job goes on.
  Owned<MemorySource> source(std::vector<std::u16string>{u"One.", u"Two."});
  Owned<RecordingSink> sink;
  EXPECT_EQ(engine->Translate(Bstr(options), source.get(), sink.get()), kSOk);
  // One element means Done was called once; its value 1 tells the host that the job succeeded in
  // spite of the refused name.
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  // A fatal check, because the lines below index both fragments.
  ASSERT_EQ(sink->fragments.size(), 2u);
  EXPECT_NE(sink->fragments[0].find(u"<Errors>Invalid dictionary name:"), std::u16string::npos);
  EXPECT_NE(sink->fragments[0].find(u"<Translation>One.</Translation>"), std::u16string::npos);
  // Compared whole, so an Errors element repeated in the second fragment would fail here.
  EXPECT_EQ(sink->fragments[1], u"<Translation>Two.</Translation>\n");
}

TEST_F(TranslationEngineTest, MissingAndDamagedDictionariesAreToldInErrorsOnce) {
  LoadFakeCore();
  MakeDictionary("User Dictionaries/Broken");
  // Taking one file away turns a complete dictionary into a damaged one, which is reported
  // differently from a name that does not exist.
  std::filesystem::remove(folder_ / "User Dictionaries" / "Broken_er.NDH");
  Engine engine;
  const std::u16string options = Item(u"UDs_0", u"Nowhere") + Item(u"UDs_1", u"Broken");
  const auto [result, fragment] = engine.TranslateText(options, u"Dogs.");
  EXPECT_EQ(result, kSOk);
  // Both messages share one Errors element, one per line, in the order of the options UDs_0 and
  // UDs_1.
  EXPECT_EQ(fragment.rfind(u"<Errors>User dictionary not found: Nowhere\n"
                           u"User dictionary Broken is left out: Broken_er.NDH is missing</Errors>",
                           0),
            0u)
      << test_host::Narrow(fragment);
  EXPECT_NE(fragment.find(u"<Translation>Dogs.</Translation>"), std::u16string::npos);

  // A job of several pieces tells them with the first piece only.
  Owned<MemorySource> source(std::vector<std::u16string>{u"One.", u"Two."});
  Owned<RecordingSink> sink;
  EXPECT_EQ(engine->Translate(Bstr(options), source.get(), sink.get()), kSOk);
  ASSERT_EQ(sink->fragments.size(), 2u);
  EXPECT_NE(sink->fragments[0].find(u"User dictionary not found: Nowhere"), std::u16string::npos);
  EXPECT_EQ(sink->fragments[1], u"<Translation>Two.</Translation>\n");
}

TEST_F(TranslationEngineTest, TranslateTextWithANullSourceIsAnEmptyText) {
  LoadFakeCore();
  Engine engine;
  BSTR translation = nullptr;
  // Null options count as empty options, and a null source as a text without pieces.
  EXPECT_EQ(engine->TranslateText(nullptr, nullptr, &translation), kSOk);
  // TakeOut gives the same for a null and for an empty string, so this checks the text and not
  // which of the two was returned.
  EXPECT_EQ(TakeOut(translation), u"");
  EXPECT_EQ(script_.translate_calls.load(), 0);
}

TEST_F(TranslationEngineTest, TranslateTextWithoutACoreIsAnEmptyText) {
  LoadNoCore();
  Engine engine;
  // The failed opening reaches the sink's Done and not the result of Translate, which is S_OK once
  // the job is over. TranslateText therefore goes on to take the sink's text, and nothing was
  // written there.
  EXPECT_EQ(engine.TranslateText(u"", u"Dogs bark."), std::make_pair(kSOk, std::u16string()));
}

TEST_F(TranslationEngineTest, TranslateReportsARequestThatCannotOpenThroughTheSink) {
  LoadNoCore();
  Engine engine;
  Owned<MemorySource> source(std::vector<std::u16string>{u"a"});
  Owned<RecordingSink> sink;
  EXPECT_EQ(engine->Translate(Bstr(u""), source.get(), sink.get()), kSOk);
  // The request is opened before the first read, so a failed opening consumes nothing of the
  // host's text.
  EXPECT_EQ(source->reads(), 0);
  // Done still comes, once, with 0 for failure; a host that waits for it is not left waiting.
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

TEST_F(TranslationEngineTest, ScanSentencesWritesOneEmptyResultPerPiece) {
  LoadFakeCore();
  Engine engine;
  Owned<MemorySource> source(std::vector<std::u16string>{u"One.", u"Two."});
  Owned<RecordingSink> sink;
  EXPECT_EQ(engine->ScanSentences(Bstr(u""), source.get(), sink.get()), kSOk);
  // Two pieces give two fragments, both empty; their number is the result here.
  EXPECT_EQ(sink->fragments, (std::vector<std::u16string>{u"", u""}));
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  EXPECT_EQ(script_.translate_calls.load(), 0);
}

TEST_F(TranslationEngineTest, FeaturesOpensTheGeneralDictionaryEvenWithoutOptions) {
  LoadFakeCore();
  Engine engine;
  Bstr empty(u"");
  // The casts give both list elements the type BSTR, so that the null and the empty string run
  // through the same checks.
  for (BSTR options : {static_cast<BSTR>(nullptr), static_cast<BSTR>(empty)}) {
    BSTR features = nullptr;
    EXPECT_EQ(engine->Features(options, &features), kSOk);
    const std::u16string text = TakeOut(features);
    EXPECT_EQ(text.rfind(u"<Features>&lt;VendorCode&gt;VESK&lt;/VendorCode&gt;\n", 0), 0u)
        << Narrow(text);
    std::lock_guard<std::mutex> guard(script_.mutex);
    // The same single prefix is expected on both passes, so the record has to describe the latest
    // opening and not add up over calls.
    EXPECT_EQ(script_.prefixes, std::vector<std::string>{folder_.string() + "\\DIC\\gen_"});
  }
}

TEST_F(TranslationEngineTest, SynchronousMethodsFailCleanlyWhenTheRequestCannotOpen) {
  LoadNoCore();
  Engine engine;
  // An address that is compared and not read. If a failing method wrote its out argument, even
  // with null, the comparison would show it.
  BSTR sentinel = reinterpret_cast<BSTR>(uintptr_t{0x1234});
  BSTR out = sentinel;
  EXPECT_EQ(engine->Features(Bstr(u""), &out), kEFail);
  EXPECT_EQ(engine->GetDictionaryInfo(Bstr(u""), &out), kEFail);
  EXPECT_EQ(engine->AlternateWords(Bstr(u""), Bstr(u""), &out), kEFail);
  EXPECT_EQ(engine->CreateDictionary(Bstr(u""), Bstr(u"Mine")), kEFail);
  EXPECT_EQ(out, sentinel);
  // The core refusing the context gives its own number, which is no HRESULT.
  LoadFakeCore();
  // One refusal is used up by the next call; the opening inside LockIsFree then succeeds.
  script_.init_failures_left = 1;
  // The core's positive number does not pass as a failure HRESULT, so CurrentFailure answers
  // E_FAIL in its place. Handed on unchanged, it would look like a success to the host.
  EXPECT_EQ(engine->GetFieldUINames(Bstr(u""), &out), kEFail);
  EXPECT_EQ(out, sentinel);
  EXPECT_TRUE(LockIsFree());
}

TEST_F(TranslationEngineTest, FailureToCloseTheContextFailsTheCall) {
  LoadFakeCoreWithoutClose();
  Engine engine;
  BSTR sentinel = reinterpret_cast<BSTR>(uintptr_t{0x1234});
  BSTR out = sentinel;
  // The features are built, but releasing the lock throws before RunUnderLock copies the result
  // out. The call fails as a whole and the out argument keeps its value.
  EXPECT_EQ(engine->Features(Bstr(u""), &out), kEFail);
  EXPECT_EQ(out, sentinel);
  // Never copy a library over the loaded one.
  CoreBinding::Instance().Unload();
  LoadFakeCore();
  // The failed close must not leave the engine held: a lock on another thread has to work once a
  // complete core is loaded.
  EXPECT_TRUE(LockIsFree());
}

TEST_F(TranslationEngineTest, NullOutPointersAreRefused) {
  LoadFakeCore();
  Engine engine;
  Bstr empty(u"");
  EXPECT_EQ(engine->Features(empty, nullptr), kEPointer);
  EXPECT_EQ(engine->TranslateText(empty, empty, nullptr), kEPointer);
  EXPECT_EQ(engine->AlternateWords(empty, empty, nullptr), kEPointer);
  EXPECT_EQ(engine->GetDictionaryMetaData(empty, nullptr), kEPointer);
  EXPECT_EQ(engine->GetFieldUINames(empty, nullptr), kEPointer);
  EXPECT_EQ(engine->GetDictionaryInfo(empty, nullptr), kEPointer);
  EXPECT_EQ(engine->UpdateEntry(empty, empty, empty, nullptr), kEPointer);
  EXPECT_EQ(engine->PrivateCommand(empty, empty, nullptr), kEPointer);
  // The null check comes before the lock, so none of these calls opened a context.
  EXPECT_EQ(script_.init_calls.load(), 0);
}

TEST_F(TranslationEngineTest, SetAlternateWordDoesNothing) {
  LoadFakeCore();
  Engine engine;
  BSTR sentinel = reinterpret_cast<BSTR>(uintptr_t{0x1234});
  BSTR out = sentinel;
  EXPECT_EQ(engine->SetAlternateWord(Bstr(u""), Bstr(u"x"), Bstr(u"y"), &out), kSOk);
  EXPECT_EQ(out, sentinel);
  EXPECT_EQ(script_.init_calls.load(), 0);
}

TEST_F(TranslationEngineTest, DictionaryDescriptionsAndPrivateCommands) {
  LoadFakeCore();
  Engine engine;
  IKBSDictionaryBrowsing* browsing = nullptr;
  // Goes through the interface pointer as a host would; the reference it takes is given back at
  // the end of the test.
  ASSERT_EQ(
      engine->QueryInterface(IKBSDictionaryBrowsing::kIid, reinterpret_cast<void**>(&browsing)),
      kSOk);
  BSTR out = nullptr;
  EXPECT_EQ(browsing->GetDictionaryMetaData(Bstr(Item(u"UILanguage", u"de")), &out), kSOk);
  EXPECT_EQ(TakeOut(out).rfind(u"<DictionaryMetaData>", 0), 0u);
  EXPECT_EQ(browsing->GetFieldUINames(Bstr(u""), &out), kSOk);
  EXPECT_EQ(TakeOut(out).rfind(u"<FieldUINames>", 0), 0u);
  // The same command in two spellings of case, and an entry without a command: each succeeds with
  // an empty text.
  for (const char16_t* entry :
       {u"<Command>GetAlterationPatterns</Command>", u"<Command>getalterationpatterns</Command>",
        u"<Source>x</Source>"}) {
    SCOPED_TRACE(Narrow(entry));
    EXPECT_EQ(browsing->PrivateCommand(Bstr(u""), Bstr(entry), &out), kSOk);
    EXPECT_EQ(TakeOut(out), u"");
  }
  browsing->Release();
}

TEST_F(TranslationEngineTest, SearchThatCannotOpenEndsWithDoneZero) {
  LoadNoCore();
  Engine engine;
  Owned<RecordingCallback> callback;
  // S_OK says that the search job ended, not that it found or opened anything; the callback's Done
  // carries the failure.
  EXPECT_EQ(
      engine->SearchDictionary(Bstr(u""), Bstr(u"<SearchParams></SearchParams>"), callback.get()),
      kSOk);
  EXPECT_TRUE(callback->entries.empty());
  EXPECT_EQ(callback->done, std::vector<BYTE>{0});
}

TEST(TranslationEngineInterfaceTest, ErrorInformationOnlyForTheTranslationInterface) {
  Engine engine;
  EXPECT_EQ(engine->InterfaceSupportsErrorInfo(IKBSTranslationEngine::kIid), kSOk);
  EXPECT_EQ(engine->InterfaceSupportsErrorInfo(IKBSDictionaryBrowsing::kIid), kSFalse);
  // IDispatch is a base of the translation interface, yet the answer is S_FALSE: the method
  // compares the one id and does not look at inheritance.
  EXPECT_EQ(engine->InterfaceSupportsErrorInfo(platform::IDispatch::kIid), kSFalse);
}

TEST(TranslationEngineInterfaceTest, EveryInterfaceIsTheSameObject) {
  Engine engine;
  platform::IUnknown* unknown = nullptr;
  ASSERT_EQ(engine->QueryInterface(platform::IUnknown::kIid, reinterpret_cast<void**>(&unknown)),
            kSOk);
  // COM identity: the interface pointers of one object may differ in address, but asking any of
  // them for IUnknown must give the same pointer. IDispatch is in the list because both engine
  // interfaces derive from it and the object has to settle on one.
  for (const platform::IID& iid : {IKBSTranslationEngine::kIid, IKBSDictionaryBrowsing::kIid,
                                   platform::ISupportErrorInfo::kIid, platform::IDispatch::kIid}) {
    void* interface_pointer = nullptr;
    ASSERT_EQ(engine->QueryInterface(iid, &interface_pointer), kSOk);
    platform::IUnknown* same = nullptr;
    platform::AsUnknown(interface_pointer)
        ->QueryInterface(platform::IUnknown::kIid, reinterpret_cast<void**>(&same));
    EXPECT_EQ(same, unknown);
    // Both successful queries of this pass took a reference, and both are given back before the
    // next pass.
    same->Release();
    platform::AsUnknown(interface_pointer)->Release();
  }
  unknown->Release();
}

TEST_F(TranslationEngineTest, DispatchCallersReachTheTranslationInterface) {
  LoadFakeCore();
  Engine engine;
  platform::IDispatch* dispatch = nullptr;
  ASSERT_EQ(engine->QueryInterface(platform::IDispatch::kIid, reinterpret_cast<void**>(&dispatch)),
            kSOk);
  const struct {
    const char16_t* name;
    platform::DISPID id;
  } kNames[] = {{u"Features", 1},       {u"Translate", 2},        {u"translatetext", 3},
                {u"AlternateWords", 4}, {u"SetAlternateWord", 5}, {u"ScanSentences", 6}};
  // The names must map to the ids of the dispatch table; "translatetext" in lower case shows that
  // the lookup ignores case.
  for (const auto& n : kNames) {
    SCOPED_TRACE(Narrow(n.name));
    // GetIDsOfNames takes pointers to writable characters, so the constant name is copied first.
    std::u16string name(n.name);
    platform::OLECHAR* names[] = {name.data()};
    platform::DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(platform::kGuidNull, names, 1, 0, &id), kSOk);
    EXPECT_EQ(id, n.id);
  }
  // TranslateText(options, source) with the translation as the result.
  platform::VARIANT args[2];
  args[0].vt = platform::kVtBstr;  // the last argument comes first
  args[0].bstr_value = platform::SysAllocString(u"a < b");
  args[1].vt = platform::kVtBstr;
  args[1].bstr_value = platform::SysAllocString(u"");
  // Two arguments and no named ones. The method's third parameter, the out string, is not passed
  // here: it comes back as the result of Invoke.
  platform::DISPPARAMS params{args, nullptr, 2, 0};
  platform::VARIANT result;
  // Marks the variant as empty, so that it holds a defined value before Invoke fills it.
  platform::VariantInit(&result);
  EXPECT_EQ(dispatch->Invoke(3, platform::kGuidNull, 0, platform::kDispatchMethod, &params, &result,
                             nullptr, nullptr),
            kSOk);
  // Fatal, because the string member of the union may be read only when the type says that it
  // holds a string.
  ASSERT_EQ(result.vt, platform::kVtBstr);
  EXPECT_EQ(platform::BstrView(result.bstr_value), u"<Translation>a &lt; b</Translation>\n");
  platform::VariantClear(&result);
  // The argument strings stay with the caller of Invoke, so the test frees them itself.
  platform::VariantClear(&args[0]);
  platform::VariantClear(&args[1]);
  dispatch->Release();
}

// Every method that needs the engine, called by a host from inside a
// callback of its own running job: each answers kEngineBusy at once and
// does nothing.
std::vector<std::pair<const char*, HRESULT>> CallEveryMethod(TranslationEngine* engine) {
  std::vector<std::pair<const char*, HRESULT>> answers;
  BSTR out = nullptr;
  // The engine call is an argument of record, so it has finished before the body runs. The body
  // can then free whatever that call wrote and reset the pointer for the next one.
  auto record = [&](const char* name, HRESULT result) {
    answers.emplace_back(name, result);
    platform::SysFreeString(out);
    out = nullptr;
  };
  record("Features", engine->Features(Bstr(u""), &out));
  // Passes through Translate, where RunJobWorker refuses the nested job; TranslateText hands that
  // failure on without taking any text.
  record("TranslateText", engine->TranslateText(Bstr(u""), Bstr(u"nested"), &out));
  // The translation is parsed before the lock is looked at, so the busy answer also relies on an
  // empty text being readable as a record.
  record("AlternateWords", engine->AlternateWords(Bstr(u""), Bstr(u""), &out));
  record("GetDictionaryInfo", engine->GetDictionaryInfo(Bstr(u""), &out));
  record("CreateDictionary", engine->CreateDictionary(Bstr(u""), Bstr(u"Nested")));
  // Fresh objects without hooks: a job started by mistake would leave its marks here and could not
  // call back into this function.
  Owned<MemorySource> source(std::vector<std::u16string>{u"nested"});
  Owned<RecordingSink> sink;
  record("Translate", engine->Translate(Bstr(u""), source.get(), sink.get()));
  record("ScanSentences", engine->ScanSentences(Bstr(u""), source.get(), sink.get()));
  Owned<RecordingCallback> callback;
  record("SearchDictionary", engine->SearchDictionary(Bstr(u""), Bstr(u""), callback.get()));
  // No nested job started: its objects heard nothing.
  EXPECT_EQ(source->reads(), 0);
  EXPECT_TRUE(sink->done.empty());
  EXPECT_TRUE(callback->done.empty());
  return answers;
}

TEST_F(TranslationEngineTest, NestedCallFromACallbackIsBusyAndTheJobGoesOn) {
  LoadFakeCore();
  Engine engine;
  Owned<MemorySource> source(std::vector<std::u16string>{u"one", u"two", u"three"});
  Owned<RecordingSink> sink;
  std::vector<std::pair<const char*, HRESULT>> from_read;
  std::vector<std::pair<const char*, HRESULT>> from_write;
  // Runs inside the source's ReadText, while the job holds the engine. One read is enough to try
  // every method.
  source->on_read = [&](int read) {
    if (read == 1) from_read = CallEveryMethod(engine.operator->());
  };
  // Another thread is not turned away: it waits for the engine as before.
  std::thread other_host;
  // Starts as a failure, so the last check passes only if the other thread's call really
  // succeeded.
  HRESULT from_other_thread = kEFail;
  sink->on_write = [&](int write) {
    if (write == 0) {
      // The thread must not be joined in this callback: it waits for the engine, which the job
      // keeps until the callback has returned, so the two would wait for each other.
      other_host = std::thread([&] {
        BSTR features = nullptr;
        from_other_thread = engine->Features(Bstr(u""), &features);
        platform::SysFreeString(features);
      });
    }
    if (write == 1) from_write = CallEveryMethod(engine.operator->());
  };
  // From inside Done the job has let go of the engine: the call is served.
  std::pair<HRESULT, std::u16string> from_done;
  // A complete second job inside the first one's Done; its result is stored before the outer
  // Translate returns.
  sink->on_done = [&] { from_done = engine.TranslateText(u"", u"after"); };
  EXPECT_EQ(engine->Translate(Bstr(u""), source.get(), sink.get()), kSOk);

  for (const auto* answers : {&from_read, &from_write}) {
    // Five synchronous calls and three streaming ones. The count also catches a hook that did not
    // run, for which the loop below would check nothing.
    ASSERT_EQ(answers->size(), 8u);
    for (const auto& [name, result] : *answers) {
      SCOPED_TRACE(name);
      EXPECT_EQ(result, kEngineBusy);
    }
  }
  // Exactly the three pieces, in order: the refused calls added no fragment and lost none.
  EXPECT_EQ(sink->fragments,
            (std::vector<std::u16string>{u"<Translation>one</Translation>\n",
                                         u"<Translation>two</Translation>\n",
                                         u"<Translation>three</Translation>\n"}));
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  EXPECT_EQ(from_done, std::make_pair(kSOk, std::u16string(u"<Translation>after</Translation>\n")));
  // Translate has returned and the engine is free, so the waiting thread can finish. Its result
  // may be read after this join.
  other_host.join();
  EXPECT_EQ(from_other_thread, kSOk);
}

// The real core and its starter data, from the program folder.
class TranslationEngineRealCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::UseDataFolder(BinFolder());
    // A fatal failure in SetUp makes the test body be skipped, so a missing core is reported once
    // and clearly.
    ASSERT_TRUE(CoreBinding::Instance().loaded()) << "no core in " << BinFolder();
  }
  void TearDown() override { CoreBinding::Instance().Unload(); }

  // What the core's exports give for `text` with the general dictionary.
  static std::u16string CoreTranslation(const std::u16string& text) {
    CoreBinding& core = CoreBinding::Instance();
    // Talks to the core directly, without an EngineLock. The context opened here has to be closed
    // again before an engine opens its own, so callers use this function before they call the
    // engine.
    core.InitContext(false, false, {GetDataFolder() + "\\DIC\\gen_"});
    // Counts the terminating zero unit: "Cats sleep." has 11 units, which gives (11 + 1) * 2 = 24
    // bytes.
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, bytes);
    std::memcpy(platform::GlobalLock(input), text.c_str(), bytes);
    platform::GlobalUnlock(input);
    platform::HGLOBAL output = nullptr;
    const int32_t result = core.translate_mem()(13, input, &output);
    platform::GlobalFree(input);
    core.CloseContext();
    EXPECT_EQ(result, 0);
    // A text that no translation is expected to equal, so missing output fails the comparison and
    // can be told from an empty output.
    if (output == nullptr) return u"<no output>";
    std::u16string translation;
    const size_t size = platform::GlobalSize(output);
    const auto* bytes_out = static_cast<const unsigned char*>(platform::GlobalLock(output));
    // The block may be larger than the text in it, so the zero unit ends the loop and the size is
    // merely the limit. The condition i + 1 < size keeps the second byte of each pair inside the
    // block.
    for (size_t i = 0; i + 1 < size; i += 2) {
      // Low byte first: the bytes 0x1A 0x04 give the unit 0x041A.
      const char16_t unit = static_cast<char16_t>(bytes_out[i] | (bytes_out[i + 1] << 8));
      if (unit == 0) break;
      translation.push_back(unit);
    }
    platform::GlobalUnlock(output);
    platform::GlobalFree(output);
    return translation;
  }
};

TEST_F(TranslationEngineRealCoreTest, TranslateTextGivesTheCoresTranslation) {
  for (const std::u16string text : {u"The dog barks.", u"I have a big house.", u"Cats sleep."}) {
    SCOPED_TRACE(Narrow(text));
    // Taken from the core before the engine exists, so the comparison needs no fixed text and
    // follows the dictionary data in use.
    const std::u16string expected = CoreTranslation(text);
    ASSERT_FALSE(expected.empty());
    // Without this, a core that merely returned its input would pass the comparison below.
    EXPECT_NE(expected, text);
    Engine engine;
    const auto [result, fragment] = engine.TranslateText(Item(u"UILanguage", u"de"), text);
    EXPECT_EQ(result, kSOk);
    // The engine's markup is the core's text, escaped, inside one Translation element with a line
    // end.
    EXPECT_EQ(fragment,
              u"<Translation>" + XmlEscape(expected, false, nullptr, true) + u"</Translation>\n");
  }
}

TEST_F(TranslationEngineRealCoreTest, TranslateTextOfTheSampleSentence) {
  Engine engine;
  const auto [result, fragment] = engine.TranslateText(u"", u"The cat sat on the mat.");
  EXPECT_EQ(result, kSOk);
  // A fixed expected text: it notices a change in the core or its data, which a comparison with
  // the core's own output would follow silently.
  EXPECT_EQ(fragment, u"<Translation>\u041A\u043E\u0442 \u0441\u0438\u0434\u0435\u043B "
                      u"\u043D\u0430 \u043A\u043E\u0432\u0440\u0438\u043A\u0435.</Translation>\n");
}

TEST_F(TranslationEngineRealCoreTest, TranslateTextWithCorrespondenceAddsIt) {
  Engine engine;
  const auto [result, fragment] =
      engine.TranslateText(Item(u"CorrespondingWord", u"1"), u"The dog barks.");
  EXPECT_EQ(result, kSOk);
  const size_t end = fragment.find(u"</Translation>\n");
  ASSERT_NE(end, std::u16string::npos);
  EXPECT_EQ(fragment.rfind(u"<Translation>", 0), 0u);
  // 15 is the length of the closing tag with its line end: 14 characters and the newline.
  const std::u16string rest = fragment.substr(end + 15);
  EXPECT_EQ(rest.rfind(u"<Correspondance>", 0), 0u) << Narrow(rest);
  // The first two numbers match the place and length of each source word: "The" at 0 with 3 units,
  // "dog" at 4 with 3, "barks" at 8 with 5. The third counts the words from 0. The full stop has
  // no entry.
  EXPECT_EQ(GetXmlElement(rest, u"Source"), u"<W>0 3 0 0</W>\n<W>4 3 1 0</W>\n<W>8 5 2 0</W>\n");
}

}  // namespace
}  // namespace maravel
