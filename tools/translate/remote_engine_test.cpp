// The engine as a host in another process meets it: this test program is the
// host, `maravel` is started by COM from its LocalServer32 entry, and every
// object and callback crosses a process boundary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/bstr.h"
#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_object.h"
#include "platform/com_remote.h"
#include "server/engine/engine_interface_tables.h"
#include "server/engine/host_interfaces.h"
#include "server/engine/translation_engine.h"
#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;
using maravel::IKBSTranslationEngine;
using platform::BSTR;
using platform::HRESULT;
using Clock = std::chrono::steady_clock;

using Text = platform::ScopedBstr;


// The host's source: its pieces in order, then an empty one. `on_read` runs
// before the piece with that index is handed out.
class Source : public platform::ComObjectRoot<maravel::ITranslationSource> {
 public:
  std::vector<std::u16string> pieces;
  std::function<void(size_t)> on_read;

  HRESULT ReadText(BSTR* piece) override {
    // The hook runs before next_ moves on, so it sees the index of the piece being asked for. With
    // three pieces the indices 0 to 2 carry text and 3 is the read that gets the empty piece.
    if (on_read) on_read(next_);
    // Reads past the last piece keep giving an empty text, which tells the engine that the source
    // has ended.
    const std::u16string text = next_ < pieces.size() ? pieces[next_] : u"";
    ++next_;
    *piece = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    return platform::kSOk;
  }

 private:
  size_t next_ = 0;
};

// The host's sink. `on_write` runs inside WriteText with the fragment's
// index, `on_done` inside Done.
class Sink : public platform::ComObjectRoot<maravel::ITranslationSink> {
 public:
  std::vector<std::u16string> fragments;
  // -1 until Done is called, then the success byte: 1 for a finished job, 0 for a failed one. A
  // test can so tell a job that failed from one that was never run.
  std::atomic<int> done{-1};
  std::function<void(size_t)> on_write;
  std::function<void()> on_done;

  HRESULT WriteText(BSTR fragment) override {
    // Called before the fragment is stored, so the size is this fragment's own index.
    if (on_write) on_write(fragments.size());
    fragments.emplace_back(platform::BstrView(fragment));
    return platform::kSOk;
  }
  HRESULT Done(platform::BYTE success) override {
    // The hook runs while `done` still holds its old value; the answer is recorded only after the
    // hook has returned.
    if (on_done) on_done();
    done = success;
    return platform::kSOk;
  }
};

// Makes a host object and takes one reference to it for the test, which gives it back with
// Release. The engine's own references come and go on top of that one, so the test can still read
// the object's fields after a job.
template <typename T>
T* Make() {
  T* object = new T();
  object->AddRef();
  return object;
}

constexpr char16_t kCorrespondingWord[] =
    u"<t:Option Name=\"CorrespondingWord\">1</t:Option>";

// Gives each test its own registry, runtime folder and registered server, so that the one serving
// process found in the runtime folder belongs to the running test.
class RemoteEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: a socket's path must fit in a socket address.
    static int serial = 0;
    // The process id keeps apart test programs that run at the same time, the serial number the
    // tests within one program.
    folder_ = fs::temp_directory_path() /
              ("re" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "registry");
    // The environment is set before any process is started, since the registering program and the
    // servers started later inherit it from here.
    setenv("VESK_REGISTRY_DIR", (folder_ / "registry").c_str(), 1);
    setenv("VESK_COM_RUNTIME", (folder_ / "run").c_str(), 1);
    // The server gives a callback three seconds. CallbackThatDoesNotAnswerEndsTheJob sleeps for
    // five to go beyond it; the other tests must answer well within it.
    setenv("VESK_COM_CALLBACK_TIMEOUT_MS", "3000", 1);
    // The path is quoted because std::system hands the command to a shell, which would split it at
    // a space.
    const std::string command = std::string("\"") + VESK_MARAVEL + "\" /RegServer";
    ASSERT_EQ(std::system(command.c_str()), 0);
    platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
    maravel::RegisterEngineInterfaceTables();
  }
  // The order matters: the server is found by its socket, so it is looked up and ended before the
  // folder with the socket is removed.
  void TearDown() override {
    // A server a failed test left serving is ended here.
    const pid_t left = ServerPid();
    if (left != 0 && !translate_test::ProcessGone(left, std::chrono::seconds(5))) {
      kill(left, SIGKILL);
    }
    platform::CoUninitialize();
    fs::remove_all(folder_);
  }

  // Has COM start or find the server and gives the caller a reference to release. A failure is
  // recorded here but does not stop the test, so callers assert that the pointer is not null
  // before they use it.
  IKBSTranslationEngine* CreateEngine() {
    void* object = nullptr;
    EXPECT_EQ(platform::CoCreateInstance(maravel::kTranslationEngineClsid, nullptr,
                                         platform::kClsCtxLocalServer,
                                         IKBSTranslationEngine::kIid, &object),
              platform::kSOk);
    return static_cast<IKBSTranslationEngine*>(object);
  }

  // The serving process, from its socket in the runtime folder; 0 when none
  // is serving.
  pid_t ServerPid() {
    // One server is expected at a time, so the first process found is taken as the server.
    const std::vector<pid_t> pids = translate_test::ServingPids(folder_ / "run");
    return pids.empty() ? 0 : pids.front();
  }

  // The server's socket is named after its process id: process 1234 listens at run/1234.sock. A
  // server must be serving when this is called, or the path names no socket.
  std::string SocketPath() {
    const pid_t pid = ServerPid();
    return (folder_ / "run" / (std::to_string(pid) + ".sock")).string();
  }

  // Translates in one synchronous call and gives the answer as a string. The other tests use it as
  // the yardstick for what the jobs with callbacks and the dispatch calls must give.
  std::u16string TranslateText(IKBSTranslationEngine* engine, std::u16string_view options,
                               std::u16string_view text) {
    BSTR answer = nullptr;
    EXPECT_EQ(engine->TranslateText(Text(options), Text(text), &answer), platform::kSOk);
    return platform::TakeBstr(answer);
  }

  fs::path folder_;
};

// A text with a zero unit inside it is refused, not translated up to the
// zero and answered as a success; zero units that only end it lose
// nothing.
TEST_F(RemoteEngineTest, TranslateTextRefusesATextWithAZeroInside) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  // The length is given because a string built from the bare literal would stop at the first zero,
  // and the test would then send only the first sentence.
  const std::u16string inside(u"The cat sat.\0The dog ran.", 26);
  BSTR answer = nullptr;
  EXPECT_EQ(engine->TranslateText(Text(u""), Text(inside), &answer), platform::kEInvalidArg);
  EXPECT_EQ(answer, nullptr);
  // Twelve units of text and two zeros: the answer must equal that for the twelve units alone.
  const std::u16string ended(u"The cat sat.\0\0", 14);
  EXPECT_EQ(TranslateText(engine, u"", ended), TranslateText(engine, u"", u"The cat sat."));
  // Zero shows that the test held the last reference and that no call above left one behind.
  EXPECT_EQ(engine->Release(), 0u);
}

// Takes one engine through its methods from creation to the last Release, and checks that the work
// is done in another process which ends when its last object is gone.
TEST_F(RemoteEngineTest, HostInAnotherProcessIsServedAndTheServerEnds) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  // Kept from the start, because the socket that tells the process id is gone once the server has
  // ended, and the id is needed for the last check.
  const pid_t server = ServerPid();
  ASSERT_NE(server, 0);
  EXPECT_NE(server, getpid());

  BSTR features = nullptr;
  EXPECT_EQ(engine->Features(Text(u""), &features), platform::kSOk);
  EXPECT_NE(platform::TakeBstr(features).find(u"Option"), std::u16string::npos);

  const std::u16string whole = TranslateText(engine, u"", u"The cat sat on the mat.");
  EXPECT_FALSE(whole.empty());

  // Three pieces through the host's own source and sink: each fragment is
  // what the synchronous road gives for that piece alone.
  const std::vector<std::u16string> pieces = {u"The dog barks.", u"Cats sleep.", u"Here."};
  Source* source = Make<Source>();
  source->pieces = pieces;
  Sink* sink = Make<Sink>();
  // Translate returns when the job is over: the sink is checked right after it, with no waiting.
  EXPECT_EQ(engine->Translate(Text(kCorrespondingWord), source, sink), platform::kSOk);
  EXPECT_EQ(sink->done.load(), 1);
  ASSERT_EQ(sink->fragments.size(), pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(sink->fragments[i], TranslateText(engine, kCorrespondingWord, pieces[i]));
  }
  source->Release();
  sink->Release();

  // Only the way to the server is checked here: the answer may be a refusal, but it must come from
  // the engine and not from a broken connection.
  BSTR alternates = nullptr;
  const HRESULT alternates_result =
      engine->AlternateWords(Text(kCorrespondingWord), Text(whole), &alternates);
  EXPECT_NE(alternates_result, platform::kRpcEDisconnected);
  platform::SysFreeString(alternates);
  // "x" is no alternative to put in, so the call succeeds and leaves the out argument null:
  // nothing was changed.
  BSTR unchanged = nullptr;
  EXPECT_EQ(engine->SetAlternateWord(Text(u""), Text(whole), Text(u"x"), &unchanged),
            platform::kSOk);
  EXPECT_EQ(unchanged, nullptr);

  // A fresh source, since the first one has been read to its end and would now give only empty
  // pieces.
  Source* scanned = Make<Source>();
  scanned->pieces = pieces;
  Sink* scan_sink = Make<Sink>();
  EXPECT_EQ(engine->ScanSentences(Text(u""), scanned, scan_sink), platform::kSOk);
  EXPECT_EQ(scan_sink->done.load(), 1);
  // One fragment for each piece; what the fragments say is not compared.
  EXPECT_EQ(scan_sink->fragments.size(), pieces.size());
  scanned->Release();
  scan_sink->Release();

  // The last reference goes, and with it the server's reason to run; the process must then be gone
  // within twenty seconds.
  EXPECT_EQ(engine->Release(), 0u);
  EXPECT_TRUE(translate_test::ProcessGone(server, std::chrono::seconds(20)));
}

// Calls the engine from inside a callback of the host's own job: every
// answer, in order.
std::vector<HRESULT> CallTheEngine(IKBSTranslationEngine* engine) {
  std::vector<HRESULT> answers;
  BSTR out = nullptr;
  answers.push_back(engine->Features(Text(u""), &out));
  platform::SysFreeString(out);
  // Cleared because the text it pointed to has just been freed; a refused call may leave it as it
  // is, and the next line would free it a second time.
  out = nullptr;
  answers.push_back(engine->TranslateText(Text(u""), Text(u"Nested."), &out));
  platform::SysFreeString(out);
  // One source and one sink serve both jobs, as neither is expected to run. The source has no
  // hook, so even a job that did run could not call back into this function.
  Source* source = Make<Source>();
  source->pieces = {u"Nested."};
  Sink* sink = Make<Sink>();
  answers.push_back(engine->Translate(Text(u""), source, sink));
  answers.push_back(engine->ScanSentences(Text(u""), source, sink));
  // No nested job ran: its sink heard nothing.
  EXPECT_EQ(sink->done.load(), -1);
  source->Release();
  sink->Release();
  return answers;
}

// While a job runs, calls made to the engine from its callbacks must be refused at once with
// kEngineBusy, instead of waiting for a job that is itself waiting for the callback. The job must
// then finish as if nothing had happened.
TEST_F(RemoteEngineTest, NestedCallFromACallbackIsBusyAndTheJobGoesOn) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  const std::vector<std::u16string> pieces = {u"The dog barks.", u"Cats sleep.", u"Here."};
  Source* source = Make<Source>();
  source->pieces = pieces;
  Sink* sink = Make<Sink>();
  std::vector<HRESULT> from_read;
  std::vector<HRESULT> from_write;
  std::u16string from_done;
  // Index 1 puts the nested calls in the middle of the job: one piece has been handed out and more
  // are to come. Each hook runs them once, so each vector holds one round of answers.
  source->on_read = [&](size_t index) {
    if (index == 1) from_read = CallTheEngine(engine);
  };
  sink->on_write = [&](size_t index) {
    if (index == 1) from_write = CallTheEngine(engine);
  };
  // By Done the job has let go of the engine: the call is served.
  sink->on_done = [&] { from_done = TranslateText(engine, u"", u"Here."); };
  const auto start = Clock::now();
  EXPECT_EQ(engine->Translate(Text(u""), source, sink), platform::kSOk);
  // At once: far within the time a callback may take.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  // Four, one for each call CallTheEngine makes: Features, TranslateText, Translate and
  // ScanSentences.
  const std::vector<HRESULT> busy(4, maravel::kEngineBusy);
  EXPECT_EQ(from_read, busy);
  EXPECT_EQ(from_write, busy);
  EXPECT_EQ(sink->done.load(), 1);
  ASSERT_EQ(sink->fragments.size(), pieces.size());
  // The refused calls must leave no trace: each fragment is still what its piece gives alone.
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(sink->fragments[i], TranslateText(engine, u"", pieces[i]));
  }
  EXPECT_EQ(from_done, TranslateText(engine, u"", u"Here."));
  EXPECT_FALSE(from_done.empty());
  source->Release();
  sink->Release();
  engine->Release();
}

// Starts the server by hand, as no client would, and expects it to end by itself with status 0
// when its waiting time has passed.
TEST_F(RemoteEngineTest, ServerThatNoClientReachesGivesUp) {
  // Set before the fork so that the child inherits it, and taken back in the parent below, so that
  // the server started later for CreateEngine gets its usual time.
  setenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS", "300", 1);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    // execl returns only when it fails. _exit then ends the child without running the test
    // program's exit handlers, and 127 fails the status check below.
    execl(VESK_MARAVEL, VESK_MARAVEL, "-Embedding", static_cast<char*>(nullptr));
    _exit(127);
  }
  unsetenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS");
  int status = -1;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  pid_t ended = 0;
  // waitpid with WNOHANG gives 0 while the child still runs, so the loop can keep its own deadline
  // instead of blocking for good.
  while (ended == 0 && Clock::now() < deadline) {
    ended = waitpid(server, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ended == 0) {
    kill(server, SIGKILL);
    // Collects the killed child, which would otherwise stay behind as a zombie.
    waitpid(server, &status, 0);
    FAIL() << "a server that no client reached kept running";
  }
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // It took its socket with it; a host still reaches the class, through a
  // server started for it.
  EXPECT_EQ(ServerPid(), 0);
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_FALSE(TranslateText(engine, u"", u"Here.").empty());
  engine->Release();
}

// One Invoke's answer: its result, the result value and the index of a
// refused argument.
struct InvokeAnswer {
  HRESULT result = platform::kSOk;
  std::u16string value;
  platform::VARTYPE kind = platform::kVtEmpty;
  // A value set beforehand: when a call names no refused argument, it stays 0xFFFF, and the
  // comparison of two answers covers that too.
  platform::UINT arg_error = 0xFFFF;

  // Compares all four fields, so two answers are equal only when the result, the text, its kind
  // and the argument index agree.
  friend bool operator==(const InvokeAnswer&, const InvokeAnswer&) = default;
};

// Makes one late-bound call and gathers what came back. DISPPARAMS holds arguments last first, so
// `args` must be given in that order: {text, options} for a method that takes options, then text.
// The vector is a copy, but its strings are the caller's own, and the caller still frees them with
// FreeArgs.
InvokeAnswer Invoke(platform::IDispatch* target, platform::DISPID id, uint16_t flags,
                    std::vector<platform::VARIANT> args, platform::DISPID* named = nullptr,
                    platform::UINT named_count = 0) {
  platform::DISPPARAMS params{args.empty() ? nullptr : args.data(), named,
                              static_cast<platform::UINT>(args.size()), named_count};
  platform::VARIANT result;
  platform::VariantInit(&result);
  InvokeAnswer answer;
  answer.result = target->Invoke(id, platform::kGuidNull, 0, flags, &params, &result, nullptr,
                                 &answer.arg_error);
  answer.kind = result.vt;
  // Copied out first, because VariantClear below frees the string.
  if (result.vt == platform::kVtBstr) answer.value = platform::BstrView(result.bstr_value);
  platform::VariantClear(&result);
  return answer;
}

// Makes an argument that owns its string; FreeArgs gives it back after the call.
platform::VARIANT BstrArg(std::u16string_view text) {
  platform::VARIANT v;
  platform::VariantInit(&v);
  v.vt = platform::kVtBstr;
  v.bstr_value = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return v;
}

platform::VARIANT LongArg(platform::LONG value) {
  platform::VARIANT v;
  platform::VariantInit(&v);
  v.vt = platform::kVtI4;
  v.long_value = value;
  return v;
}

platform::VARIANT DispatchArg(platform::IDispatch* object) {
  platform::VARIANT v;
  platform::VariantInit(&v);
  v.vt = platform::kVtDispatch;
  v.dispatch_value = object;  // not owned: the test holds it
  return v;
}

// Dispatch arguments are passed over: VariantClear would release a reference that DispatchArg
// never took, and the object would lose the one the test holds.
void FreeArgs(std::vector<platform::VARIANT>& args) {
  for (platform::VARIANT& v : args) {
    if (v.vt != platform::kVtDispatch) platform::VariantClear(&v);
  }
}

// Makes the same IDispatch calls on the engine in the server and on one in this process, and
// expects equal answers, refusals included. The calls that work are compared with the interface's
// own methods.
TEST_F(RemoteEngineTest, DispatchCallersGetTheAnswersOfTheEngineInProcess) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  platform::IDispatch* remote = nullptr;
  ASSERT_EQ(engine->QueryInterface(platform::IDispatch::kIid, reinterpret_cast<void**>(&remote)),
            platform::kSOk);
  // An engine in this process: what a dispatch caller meets there.
  IKBSTranslationEngine* in_process = new platform::ComObject<maravel::TranslationEngine>();
  in_process->AddRef();

  // GetIDsOfNames: every name, any case, an unknown one, argument names.
  const std::vector<std::vector<std::u16string>> kNames = {
      {u"Features"}, {u"Translate"}, {u"translatetext"}, {u"ALTERNATEWORDS"},
      {u"SetAlternateWord"}, {u"ScanSentences"}, {u"NoSuchMethod"},
      {u"TranslateText", u"options", u"source"}, {}};
  for (const std::vector<std::u16string>& names : kNames) {
    SCOPED_TRACE(names.empty() ? "no names" : std::string(names[0].begin(), names[0].end()));
    // A copy that can be written to, as GetIDsOfNames takes pointers to non-const text. It must
    // not change size while `pointers` points into it.
    std::vector<std::u16string> texts = names;
    std::vector<platform::OLECHAR*> pointers;
    for (std::u16string& text : texts) pointers.push_back(text.data());
    const auto count = static_cast<platform::UINT>(pointers.size());
    // One slot more than there are names, and all start at 77. The comparison so also shows a slot
    // left unwritten or written beyond the end, and the empty list still has a valid buffer.
    std::vector<platform::DISPID> remote_ids(count + 1, 77);
    std::vector<platform::DISPID> local_ids(count + 1, 77);
    EXPECT_EQ(remote->GetIDsOfNames(platform::kGuidNull, pointers.data(), count, 0,
                                    remote_ids.data()),
              in_process->GetIDsOfNames(platform::kGuidNull, pointers.data(), count, 0,
                                        local_ids.data()));
    EXPECT_EQ(remote_ids, local_ids);
  }
  std::u16string features_name = u"Features";
  platform::OLECHAR* one_name[] = {features_name.data()};
  platform::DISPID id = 0;
  // The first argument is reserved and must be the null GUID; any other identifier is refused.
  EXPECT_EQ(remote->GetIDsOfNames(IKBSTranslationEngine::kIid, one_name, 1, 0, &id),
            platform::kDispEUnknownInterface);

  // Calls that are refused before any work: the same refusals.
  platform::DISPID named_id = 0;
  // The arguments come from a function, so that each engine gets a set of its own and neither call
  // can disturb the other's. As they stand last first, the number 5 in "a number for a text" is
  // the method's first argument, the options.
  const struct {
    const char* what;
    platform::DISPID id;
    uint16_t flags;
    std::vector<platform::VARIANT> (*args)();
    bool named;
  } kRefused[] = {
      {"unknown member", 99, platform::kDispatchMethod, [] { return std::vector<platform::VARIANT>{}; }, false},
      {"no flags", 3, 0, [] { return std::vector<platform::VARIANT>{}; }, false},
      {"too few arguments", 3, platform::kDispatchMethod,
       [] { return std::vector<platform::VARIANT>{BstrArg(u"x")}; }, false},
      {"a number for a text", 3, platform::kDispatchMethod,
       [] { return std::vector<platform::VARIANT>{BstrArg(u"x"), LongArg(5)}; }, false},
      {"named arguments", 3, platform::kDispatchMethod,
       [] { return std::vector<platform::VARIANT>{BstrArg(u"x"), BstrArg(u"")}; }, true},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.what);
    std::vector<platform::VARIANT> remote_args = c.args();
    std::vector<platform::VARIANT> local_args = c.args();
    const InvokeAnswer remote_answer = Invoke(remote, c.id, c.flags, remote_args,
                                              c.named ? &named_id : nullptr, c.named ? 1 : 0);
    const InvokeAnswer local_answer = Invoke(in_process, c.id, c.flags, local_args,
                                             c.named ? &named_id : nullptr, c.named ? 1 : 0);
    EXPECT_NE(remote_answer.result, platform::kSOk);
    // The whole answer is compared, so the remote call must also name the same refused argument.
    EXPECT_EQ(remote_answer, local_answer);
    FreeArgs(remote_args);
    FreeArgs(local_args);
  }

  // Calls that work: the same answers as through the interface table.
  const std::u16string sentence = u"The cat sat on the mat.";
  // Member 3 is TranslateText: the sentence stands first because it is the last argument, and the
  // empty options follow it.
  std::vector<platform::VARIANT> args = {BstrArg(sentence), BstrArg(u"")};
  const InvokeAnswer translated = Invoke(remote, 3, platform::kDispatchMethod, args);
  FreeArgs(args);
  EXPECT_EQ(translated.result, platform::kSOk);
  EXPECT_EQ(translated.kind, platform::kVtBstr);
  EXPECT_EQ(translated.value, TranslateText(engine, u"", sentence));
  EXPECT_FALSE(translated.value.empty());

  args = {BstrArg(u"")};
  // Features is read as a property here, where the translation was called as a method.
  const InvokeAnswer features = Invoke(remote, 1, platform::kDispatchPropertyGet, args);
  FreeArgs(args);
  BSTR direct = nullptr;
  ASSERT_EQ(engine->Features(Text(u""), &direct), platform::kSOk);
  EXPECT_EQ(features.result, platform::kSOk);
  EXPECT_EQ(features.value, platform::TakeBstr(direct));

  // The translation through an out argument passed by reference.
  BSTR out = nullptr;
  // The out argument is the method's last, so it goes first in `args`. The variant holds only the
  // address of `out`, where the engine's answer must arrive.
  platform::VARIANT by_reference;
  platform::VariantInit(&by_reference);
  by_reference.vt = platform::kVtBstr | platform::kVtByRef;
  by_reference.bstr_ref = &out;
  args = {by_reference, BstrArg(sentence), BstrArg(u"")};
  EXPECT_EQ(Invoke(remote, 3, platform::kDispatchMethod, args).result, platform::kSOk);
  // Emptied so that FreeArgs leaves it alone: the string in `out` is the test's and is taken over
  // by TakeBstr below.
  args[0].vt = platform::kVtEmpty;
  FreeArgs(args);
  EXPECT_EQ(platform::TakeBstr(out), translated.value);

  // The host's own objects as dispatch arguments: the job calls back.
  Source* source = Make<Source>();
  source->pieces = {u"The dog barks.", u"Here."};
  Sink* sink = Make<Sink>();
  // Member 2 is Translate with options, source and sink, again last first.
  args = {DispatchArg(sink), DispatchArg(source), BstrArg(u"")};
  EXPECT_EQ(Invoke(remote, 2, platform::kDispatchMethod, args).result, platform::kSOk);
  FreeArgs(args);
  EXPECT_EQ(sink->done.load(), 1);
  ASSERT_EQ(sink->fragments.size(), 2u);
  EXPECT_EQ(sink->fragments[0], TranslateText(engine, u"", u"The dog barks."));
  source->Release();
  sink->Release();

  in_process->Release();
  // The second reference to the remote engine goes first, so that the Release after it can be
  // expected to give 0.
  remote->Release();
  EXPECT_EQ(engine->Release(), 0u);
}

// The server dies while the host is inside one of its callbacks. The waiting call must then fail
// quickly instead of hanging, and so must a later call on the same engine.
TEST_F(RemoteEngineTest, ServerKilledMidRequestFailsTheCallAtOnce) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  const pid_t server = ServerPid();
  ASSERT_NE(server, 0);
  Source* source = Make<Source>();
  source->pieces = {u"The dog barks."};
  // The first read kills the server, so Translate is certain to be still waiting for its answer.
  source->on_read = [server](size_t) { kill(server, SIGKILL); };
  Sink* sink = Make<Sink>();
  const auto start = Clock::now();
  EXPECT_EQ(engine->Translate(Text(u""), source, sink), platform::kRpcEDisconnected);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  BSTR answer = nullptr;
  // The engine stays disconnected: no new server is started behind an old pointer, and the out
  // argument stays null.
  EXPECT_EQ(engine->TranslateText(Text(u""), Text(u"Here."), &answer),
            platform::kRpcEDisconnected);
  EXPECT_EQ(answer, nullptr);
  engine->Release();
  source->Release();
  sink->Release();
}

// Sends broken messages straight to the server's socket. The server must close the connection they
// came on, while the engine, created before over another connection, goes on working.
TEST_F(RemoteEngineTest, MalformedMessageClosesOnlyItsConnection) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  const std::string path = SocketPath();
  const std::vector<std::vector<uint8_t>> frames = {
      {0xFF, 0xFF, 0xFF, 0x7F},                                   // far too long
      {0x03, 0x00, 0x00, 0x00, 1, 2, 3},                          // shorter than a header
      {0x17, 0x00, 0x00, 0x00, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       0, 0, 0, 0, 0, 0, 0, 0},  // unknown kind
      {0x1C, 0x00, 0x00, 0x00, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5},  // an activation whose identifiers are cut short
  };
  for (const std::vector<uint8_t>& frame : frames) {
    // Each message gets a connection of its own, since the server is expected to close it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a small fixed size and snprintf would cut a longer path short, which is why the
    // test's folder has a short name.
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    char byte = 0;
    // Blocks until the server acts: 0 is an orderly close and -1 a reset. A byte read would mean
    // that the server answered the message.
    EXPECT_LE(read(fd, &byte, 1), 0);  // closed (or reset) by the server
    close(fd);
  }
  EXPECT_FALSE(TranslateText(engine, u"", u"Here.").empty());
  engine->Release();
}

TEST_F(RemoteEngineTest, CallbackThatDoesNotAnswerEndsTheJob) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  Source* source = Make<Source>();
  source->pieces = {u"The dog barks.", u"Here."};
  // The first piece is given at once and the second after five seconds, beyond the three that
  // SetUp allows a callback.
  source->on_read = [](size_t index) {
    if (index == 1) std::this_thread::sleep_for(std::chrono::seconds(5));
  };
  Sink* sink = Make<Sink>();
  // The call itself succeeds; that the job failed is told by Done with 0.
  EXPECT_EQ(engine->Translate(Text(u""), source, sink), platform::kSOk);
  EXPECT_EQ(sink->done.load(), 0);
  engine->Release();
  source->Release();
  sink->Release();
}

// A second host process dies in the middle of its job. The server must notice and drop that job,
// so that this host's next call is served.
TEST_F(RemoteEngineTest, HostKilledMidRequestFreesTheEngine) {
  IKBSTranslationEngine* engine = CreateEngine();
  ASSERT_NE(engine, nullptr);
  int ready[2];
  // The pipe lets the child say when it is inside its job; without it the kill could come before
  // the job has begun.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t host = fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    // The other host: stops answering in the middle of its request.
    IKBSTranslationEngine* own = CreateEngine();
    Source* source = Make<Source>();
    source->pieces = {u"The dog barks.", u"Here."};
    source->on_read = [&](size_t index) {
      if (index == 1) {
        const char byte = 1;
        // Reports that the second read has come, then waits without end, so the job hangs until
        // the parent's kill.
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        pause();
      }
    };
    Sink* sink = Make<Sink>();
    if (own != nullptr) own->Translate(Text(u""), source, sink);
    _exit(1);
  }
  char byte = 0;
  // Waits for that byte, so that the kill below falls within the request.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(host, SIGKILL);
  waitpid(host, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  // Timed from the other host's death: the engine must be free again within ten seconds, not after
  // some long wait for the dead host.
  const auto start = Clock::now();
  EXPECT_FALSE(TranslateText(engine, u"", u"Here.").empty());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  engine->Release();
}

}  // namespace
