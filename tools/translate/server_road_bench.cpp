// The engine server's road measured as hosts use it, beside the core alone
// in process (the core's exports called by this program, one context held
// for the whole run):
//   steady_state:  this program holds the engine in a running maravel and
//                  sends 1,000 requests of one paragraph (about 100 words)
//                  each with TranslateText; CPU of this program and of
//                  maravel per word, over the core alone translating the
//                  same paragraphs. Target: at most 1.10 times.
//   document:      the GPL version 3 repeated 80 times, sent whole with one
//                  TranslateText to the held engine; CPU per word over the
//                  core alone. Target: at most 1.10 times.
//   first_request: no maravel running; the engine created (COM starts
//                  maravel) and one paragraph translated: wall time, with its
//                  parts. Target: at most 50 ms.
//   long_paragraph: a 50 MB text with no blank line through translate,
//                  directly and with --server: peak memory, over that of a
//                  5 MB one. Target: at most 1.10 times on each road.
// The first two are the best of several rounds (the least disturbed on a
// busy machine); the first request is the median of its cold runs, with the
// best beside it. Beside the steady state stand what a request costs with
// no text at all (empty_request_us: the call there and back, the engine's
// job, its context opened and closed) and what the core alone spends on a
// request (core_request_us), the context switches of both processes a
// request takes (switches_per_request) and the CPU of the barest round
// trip between two processes (round_trip_us: one byte there and back over
// a socket pair), the floor under any request to another process. The first request's parts:
// process_start_ms (a maravel started as COM starts it that gives up at
// once: the program and the core loaded, the class published), beside
// bare_process_ms (/bin/true started and waited for: what any process
// start costs on this machine), activation_ms (the rest of the engine's
// creation), context_open_ms (a request with no text to a new server) and
// translation_ms (the paragraph after it).
//   data_check:    what checking the data files against their check files
//                  costs: at start-up (startup_check_ms, every file the build
//                  wrote, as a process's first load checks them) and per
//                  request (check_us_per_request: the checks_per_request
//                  files a later load checks again, none, as it finds the
//                  data kept; kept_data_us_per_request, the look that tells
//                  it so, which was there before the check), beside a
//                  request of one sentence through the held engine.
//                  Target: the per-request cost at most 5% of that request.
// Each benchmark's label says its figure against its target. The engine's
// maravel is the one built beside translate, registered in a registry store
// of the benchmark's own.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/frame/data/data_file_check.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/data/retained_files.h"
#include "core/frame/vesk_api.h"
#include "platform/bstr.h"
#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_remote.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "platform/path.h"
#include "server/engine/engine_interface_tables.h"
#include "server/engine/translation_engine.h"
#include "server/support/codepages/text_conversion.h"
#include "tools/translate/engine_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteadyRequests = 1000;
constexpr int kRequestWords = 100;
constexpr int kDocumentCopies = 80;
constexpr int kRounds = 3;
constexpr int kColdRuns = 11;
constexpr double kSteadyTarget = 1.10;
constexpr double kDocumentTarget = 1.10;
constexpr double kFirstRequestTargetMs = 50;
constexpr double kLongParagraphTarget = 1.10;
// What the data check may add to a request, in per cent of a request of
// one sentence through the held engine.
constexpr double kDataCheckRequestShare = 5;

constexpr char kParagraph[] =
    "The old man was sitting by the window when his daughter came home from work. "
    "She told him that she had seen a new house near the river, and they decided to "
    "visit it on Monday.\n\n";

double Seconds(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() { return Seconds(CLOCK_MONOTONIC); }
double OwnCpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

// The CPU seconds process `pid` has used so far, all its threads (ended
// ones included); 0 when it cannot be read.
double CpuSecondsOf(pid_t pid) {
  clockid_t clock{};
  if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0) return 0;
  return Seconds(clock);
}

// The context switches process `pid` has made so far, all its threads
// that still run (voluntary and not); 0 when they cannot be read.
double SwitchesOf(pid_t pid) {
  double switches = 0;
  std::error_code error;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.find("ctxt_switches:") == std::string::npos) continue;
      switches += std::strtod(line.c_str() + line.find(':') + 1, nullptr);
    }
  }
  return switches;
}

// This program's context switches so far.
double OwnSwitches() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
}

int CountWords(std::string_view text) {
  int words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

std::string LicenceText() {
  std::ifstream licence("/usr/share/common-licenses/GPL-3");
  if (!licence) return kParagraph;
  std::stringstream read;
  read << licence.rdbuf();
  return read.str() + "\n";
}

// The requests of the steady state: the licence's paragraphs, their lines
// joined, taken in order and cut after the first sentence end past
// kRequestWords words (a short paragraph is joined to the next), the text
// repeated as often as needed.
std::vector<std::string> SteadyRequests(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<std::string> requests;
  std::string request;
  int count = 0;
  for (size_t i = 0; requests.size() < static_cast<size_t>(kSteadyRequests);
       i = (i + 1) % words.size()) {
    if (!request.empty()) request += ' ';
    request += words[i];
    ++count;
    const char last = words[i].back();
    if ((count >= kRequestWords && (last == '.' || last == ';' || last == ':')) ||
        count >= 2 * kRequestWords) {
      requests.push_back(request + "\n");
      request.clear();
      count = 0;
    }
  }
  return requests;
}

double RegisterServer();

struct Workload {
  fs::path folder;
  std::vector<std::u16string> requests;
  int request_words = 0;
  std::u16string document;
  int document_words = 0;
};

const Workload& TheWorkload() {
  static const Workload workload = [] {
    Workload made;
    made.folder = fs::temp_directory_path() / ("vesk-road-bench-" + std::to_string(getpid()));
    fs::create_directories(made.folder / "registry");
    // The registry store and the runtime folder of this run: maravel is
    // registered there on the first creation, and no other user's server
    // is met.
    setenv("VESK_REGISTRY_DIR", (made.folder / "registry").c_str(), 1);
    setenv("VESK_COM_RUNTIME", (made.folder / "run").c_str(), 1);
    // A server this program starts is its child: its CPU clock can be read
    // and it is reaped when it ends.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() /
                     ("vesk-road-bench-" + std::to_string(getpid())));
    });
    const std::string licence = LicenceText();
    for (const std::string& request : SteadyRequests(licence)) {
      made.request_words += CountWords(request);
      made.requests.push_back(maravel::NarrowToWide(request, 65001));
    }
    std::string document;
    for (int i = 0; i < kDocumentCopies; ++i) document += licence;
    made.document_words = CountWords(document);
    made.document = maravel::NarrowToWide(document, 65001);
    RegisterServer();
    return made;
  }();
  return workload;
}

// The core's exports in this process, with the general dictionary's
// context open for the life of the program.
class Core {
 public:
  static Core& Instance() {
    static Core core;
    return core;
  }
  bool ok() const { return mem_ != nullptr; }

  // Translates `text`; false when the core refused it.
  bool Translate(std::u16string_view text) {
    const size_t size = 2 * (text.size() + 1);
    platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, size);
    auto* bytes = static_cast<char*>(platform::GlobalLock(input));
    if (bytes == nullptr) return false;
    std::memcpy(bytes, text.data(), 2 * text.size());
    std::memset(bytes + 2 * text.size(), 0, 2);
    platform::GlobalUnlock(input);
    platform::HGLOBAL output = nullptr;
    const int32_t result = mem_(kVeskFormatUnicodeText, input, &output);
    platform::GlobalFree(input);
    if (output != nullptr) platform::GlobalFree(output);
    return result == 0;
  }

 private:
  Core() {
    const std::string folder = platform::WindowsPathOf(VESK_BIN_DIR) + "\\";
    platform::ModuleHandle module = platform::LoadLibrary(folder + "vesk.dll");
    if (module == nullptr) return;
    auto init =
        reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(module, "InitContext"));
    auto mem = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(module, "TranslateMem"));
    if (init == nullptr || mem == nullptr) return;
    std::string dictionaries = folder + "DIC\\gen_";
    dictionaries.append(2, '\0');
    if (init(0, dictionaries.data(), 0, 0, 0, 0, nullptr, 1) != 0) return;
    mem_ = mem;
  }

  VeskTranslateMemFn mem_ = nullptr;
};

// A host holding the engine in a maravel process, as a host program does:
// created through COM (which starts maravel when none runs), asked with
// TranslateText, the text of the answer's "Translation" elements taken.
class EngineSession {
 public:
  EngineSession() { platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded); }
  ~EngineSession() {
    if (engine_ != nullptr) engine_->Release();
    platform::CoUninitialize();
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  bool Open() {
    maravel::RegisterEngineInterfaceTables();
    void* object = nullptr;
    const platform::HRESULT created = platform::CoCreateInstance(
        maravel::kTranslationEngineClsid, nullptr, platform::kClsCtxLocalServer,
        maravel::IKBSTranslationEngine::kIid, &object);
    if (platform::Failed(created)) {
      std::fprintf(stderr, "server_road_bench: the engine cannot be created (%x): %s\n",
                   static_cast<unsigned>(created), platform::LastActivationFailure().c_str());
      return false;
    }
    engine_ = static_cast<maravel::IKBSTranslationEngine*>(object);
    return true;
  }

  // Translates `text`; false when the engine failed or gave nothing for a
  // text.
  bool Translate(std::u16string_view text) {
    platform::BSTR options = platform::SysAllocStringLen(u"", 0);
    platform::BSTR source =
        platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    platform::BSTR answer = nullptr;
    const platform::HRESULT result = engine_->TranslateText(options, source, &answer);
    platform::SysFreeString(source);
    platform::SysFreeString(options);
    const platform::UniqueBstr answer_owner(answer);
    if (platform::Failed(result)) return false;
    translation_.clear();
    for (const std::u16string& part :
         translate_tool::ElementsOf(platform::BstrView(answer), u"Translation")) {
      translation_ += part;
    }
    return text.empty() || !translation_.empty();
  }

 private:
  maravel::IKBSTranslationEngine* engine_ = nullptr;
  std::u16string translation_;
};

// Runs `program` with `argument`, with `environment` (NAME=VALUE) added,
// and waits for it: its wall seconds, 0 when it failed.
double RunServerProgram(const std::string& argument, const char* environment) {
  const std::string program = std::string(VESK_BIN_DIR) + "/maravel";
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                  nullptr};
  const double start = WallSeconds();
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    if (environment != nullptr) putenv(const_cast<char*>(environment));
    execv(program.c_str(), argv);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return WallSeconds() - start;
}

// Registers the maravel built beside translate in the benchmark's registry
// store, as an installer does ("maravel /RegServer").
double RegisterServer() { return RunServerProgram("/RegServer", nullptr); }

// The wall seconds of starting a program that does nothing and waiting for
// its end: what any process start costs on this machine, the floor under
// the server's own start. 0 when it failed.
double BareProcessSeconds() {
  const double start = WallSeconds();
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    execv(program, argv);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return WallSeconds() - start;
}

// A maravel started as COM starts it that no host reaches and that gives
// up at once: its program loaded, the core loaded and its class published,
// then its end. The process start of a first request.
double ServerStartSeconds() {
  static char give_up_at_once[] = "VESK_COM_FIRST_CLIENT_TIMEOUT_MS=1";
  return RunServerProgram("-Embedding", give_up_at_once);
}

// The maravel this program started, found among its children.
pid_t ServerProcess() {
  const std::string parent = std::to_string(getpid());
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (line.substr(open + 1, close - open - 1) != "maravel") continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    std::string ppid;
    rest >> state >> ppid;
    if (ppid == parent && state != "Z") return static_cast<pid_t>(std::stoi(name));
  }
  return 0;
}

// Waits until no maravel of this program runs any more.
void WaitForServerEnd() {
  for (int i = 0; i < 2000 && ServerProcess() != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Verdict(double figure, double target, const char* unit) {
  char text[128];
  std::snprintf(text, sizeof text, "%.3g%s against at most %.3g%s: %s", figure, unit, target,
                unit, figure <= target ? "met" : "MISSED");
  return text;
}

// CPU per word of the held engine (this program and maravel) and of the
// core alone, each the best of kRounds rounds of `send`.
struct RoadCost {
  double engine_cpu = 0;
  double core_cpu = 0;
  double engine_wall = 0;
  // Context switches of this program and maravel in the engine's rounds,
  // per round.
  double engine_switches = 0;
  bool ok = false;
};

template <typename Send>
RoadCost MeasureHeld(Send send) {
  RoadCost cost;
  Core& core = Core::Instance();
  if (!core.ok()) return cost;
  EngineSession session;
  if (!session.Open()) return cost;
  const pid_t server = ServerProcess();
  if (server == 0) return cost;
  // One request first: the server's data is read and its threads made.
  if (!session.Translate(TheWorkload().requests.front())) return cost;
  cost.ok = true;
  for (int round = 0; round < kRounds && cost.ok; ++round) {
    double cpu = OwnCpuSeconds();
    double wall = WallSeconds();
    cost.ok = send([&](std::u16string_view text) { return core.Translate(text); });
    cpu = OwnCpuSeconds() - cpu;
    if (round == 0 || cpu < cost.core_cpu) cost.core_cpu = cpu;

    cpu = OwnCpuSeconds() + CpuSecondsOf(server);
    wall = WallSeconds();
    double switches = OwnSwitches() + SwitchesOf(server);
    cost.ok = cost.ok && send([&](std::u16string_view text) { return session.Translate(text); });
    cpu = OwnCpuSeconds() + CpuSecondsOf(server) - cpu;
    wall = WallSeconds() - wall;
    cost.engine_switches += (OwnSwitches() + SwitchesOf(server) - switches) / kRounds;
    if (round == 0 || cpu < cost.engine_cpu) cost.engine_cpu = cpu;
    if (round == 0 || wall < cost.engine_wall) cost.engine_wall = wall;
  }
  return cost;
}

void Report(benchmark::State& state, const RoadCost& cost, int words, double target) {
  if (!cost.ok) {
    state.SkipWithError("the engine or the core failed");
    return;
  }
  state.SetIterationTime(cost.engine_wall);
  state.counters["words"] = words;
  state.counters["engine_us_per_word"] = 1e6 * cost.engine_cpu / words;
  state.counters["core_us_per_word"] = 1e6 * cost.core_cpu / words;
  const double ratio = cost.engine_cpu / cost.core_cpu;
  state.counters["cpu_vs_core"] = ratio;
  state.SetLabel(Verdict(ratio, target, "x"));
}

// The CPU seconds, this program's and the held maravel's, of kSteadyRequests
// requests with no text: what a request costs whatever its words (the
// call there and back, the engine's job and its context). 0 when it
// failed.
double EmptyRequestsCpu() {
  EngineSession session;
  if (!session.Open()) return 0;
  const pid_t server = ServerProcess();
  if (server == 0 || !session.Translate(u"")) return 0;
  double best = 0;
  for (int round = 0; round < kRounds; ++round) {
    double cpu = OwnCpuSeconds() + CpuSecondsOf(server);
    for (int i = 0; i < kSteadyRequests; ++i) {
      if (!session.Translate(u"")) return 0;
    }
    cpu = OwnCpuSeconds() + CpuSecondsOf(server) - cpu;
    if (round == 0 || cpu < best) best = cpu;
  }
  return best;
}

// The CPU seconds, this program's and a child's, of kSteadyRequests round
// trips of one byte over a socket pair between the two processes, each
// side blocked in its read until the other writes: the least any request
// to another process costs on this machine, whatever it carries. 0 when
// it failed.
double RoundTripsCpu() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    close(ends[0]);
    char byte = 0;
    while (read(ends[1], &byte, 1) == 1 && write(ends[1], &byte, 1) == 1) {
    }
    _exit(0);
  }
  close(ends[1]);
  double best = 0;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    const double cpu = OwnCpuSeconds() + CpuSecondsOf(child);
    for (int i = 0; i < kSteadyRequests && ok; ++i) {
      char byte = 1;
      ok = write(ends[0], &byte, 1) == 1 && read(ends[0], &byte, 1) == 1;
    }
    const double used = OwnCpuSeconds() + CpuSecondsOf(child) - cpu;
    if (round == 0 || used < best) best = used;
  }
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return ok ? best : 0;
}

void BM_SteadyState(benchmark::State& state) {
  const Workload& workload = TheWorkload();
  for (auto _ : state) {
    const RoadCost cost = MeasureHeld([&](auto translate) {
      for (const std::u16string& request : workload.requests) {
        if (!translate(request)) return false;
      }
      return true;
    });
    Report(state, cost, workload.request_words, kSteadyTarget);
    WaitForServerEnd();
    state.counters["empty_request_us"] = 1e6 * EmptyRequestsCpu() / kSteadyRequests;
    state.counters["core_request_us"] =
        1e6 * cost.core_cpu / static_cast<double>(workload.requests.size());
    state.counters["switches_per_request"] =
        cost.engine_switches / static_cast<double>(workload.requests.size());
    state.counters["round_trip_us"] = 1e6 * RoundTripsCpu() / kSteadyRequests;
  }
  WaitForServerEnd();
}

void BM_Document(benchmark::State& state) {
  const Workload& workload = TheWorkload();
  for (auto _ : state) {
    const RoadCost cost =
        MeasureHeld([&](auto translate) { return translate(workload.document); });
    Report(state, cost, workload.document_words, kDocumentTarget);
  }
  WaitForServerEnd();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_FirstRequest(benchmark::State& state) {
  const Workload& workload = TheWorkload();
  std::vector<double> totals;
  std::vector<double> activations;
  std::vector<double> context_opens;
  std::vector<double> translations;
  std::vector<double> starts;
  std::vector<double> bare_starts;
  bool ok = true;
  for (auto _ : state) {
    for (int run = 0; run < kColdRuns && ok; ++run) {
      WaitForServerEnd();
      bare_starts.push_back(BareProcessSeconds());
      starts.push_back(ServerStartSeconds());
      // A cold server and one request, as a host's first.
      {
        EngineSession session;
        const double start = WallSeconds();
        ok = session.Open();
        const double opened = WallSeconds();
        ok = ok && session.Translate(workload.requests.front());
        const double done = WallSeconds();
        totals.push_back(done - start);
        activations.push_back(opened - start);
      }
      WaitForServerEnd();
      // Another cold server: a request with no text opens and closes a
      // context, so the first one's context open is told from its
      // translation.
      {
        EngineSession session;
        ok = ok && session.Open();
        const double start = WallSeconds();
        ok = ok && session.Translate(u"");
        const double opened = WallSeconds();
        ok = ok && session.Translate(workload.requests.front());
        const double done = WallSeconds();
        context_opens.push_back(opened - start);
        translations.push_back(done - opened);
      }
    }
  }
  WaitForServerEnd();
  if (!ok) {
    state.SkipWithError("the engine failed");
    return;
  }
  const double total = Median(totals);
  const double start = Median(starts);
  state.SetIterationTime(total);
  state.counters["best_ms"] = 1e3 * *std::min_element(totals.begin(), totals.end());
  state.counters["median_ms"] = 1e3 * total;
  state.counters["process_start_ms"] = 1e3 * start;
  state.counters["bare_process_ms"] = 1e3 * Median(bare_starts);
  state.counters["activation_ms"] = 1e3 * std::max(0.0, Median(activations) - start);
  state.counters["context_open_ms"] = 1e3 * Median(context_opens);
  state.counters["translation_ms"] = 1e3 * Median(translations);
  state.SetLabel(Verdict(1e3 * total, kFirstRequestTargetMs, " ms"));
}

// translate with `flags` on the file `input`, its output thrown away, as a
// user runs it: its peak resident memory in megabytes (maravel's too when
// it ended first), 0 when it failed.
double PeakMegabytesOfTranslate(const std::vector<std::string>& flags, const fs::path& input) {
  const std::string program = std::string(VESK_BIN_DIR) + "/translate";
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  arguments.push_back(input.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return 0;
  }
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A one-paragraph text (no blank line) of `megabytes` MB in the file `path`.
void WriteParagraph(const fs::path& path, size_t megabytes) {
  const std::string sentence = "The old man said that the new house near the river was his. ";
  std::ofstream out(path, std::ios::binary);
  for (size_t written = 0; written < (megabytes << 20); written += sentence.size()) out << sentence;
  out << "\n";
}

// A text of 50 MB that is one paragraph: translate cuts it within its bound
// on a piece, so that its memory does not grow with the paragraph, directly
// and through the engine. Target: the peak at most 1.10 times that of a
// paragraph of 5 MB (already cut in five pieces), on each road; a
// paragraph held whole takes several times its own size.
void BM_LongParagraph(benchmark::State& state) {
  const Workload& workload = TheWorkload();
  const fs::path shorter = workload.folder / "paragraph5.txt";
  const fs::path longer = workload.folder / "paragraph50.txt";
  WriteParagraph(shorter, 5);
  WriteParagraph(longer, 50);
  for (auto _ : state) {
    const double start = WallSeconds();
    double growth = 0;
    for (const char* road : {"direct", "server"}) {
      const std::vector<std::string> flags =
          road == std::string("server") ? std::vector<std::string>{"--server"}
                                        : std::vector<std::string>{};
      const double peak_5 = PeakMegabytesOfTranslate(flags, shorter);
      const double peak_50 = PeakMegabytesOfTranslate(flags, longer);
      if (peak_5 == 0 || peak_50 == 0) {
        state.SkipWithError("translate failed");
        return;
      }
      state.counters[std::string(road) + "_peak_5mb"] = peak_5;
      state.counters[std::string(road) + "_peak_50mb"] = peak_50;
      growth = std::max(growth, peak_50 / peak_5);
    }
    state.SetIterationTime(WallSeconds() - start);
    state.SetLabel(Verdict(growth, kLongParagraphTarget, "x"));
  }
  WaitForServerEnd();
  fs::remove(shorter);
  fs::remove(longer);
}

// The files of the program folder and its subfolders that have a check
// file beside them (the test fixtures left out), each with its bytes.
std::vector<std::pair<std::string, std::string>> CheckedDataFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(VESK_BIN_DIR, error);
       entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (entry->is_directory() && entry->path().filename() == "testdata") {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->path().extension() != ".sum") continue;
    const fs::path data = entry->path().parent_path() / entry->path().stem();
    std::ifstream in(data, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(data.string(), bytes.str());
  }
  return files;
}

void BM_DataCheck(benchmark::State& state) {
  TheWorkload();  // the registry store with maravel registered
  const std::vector<std::pair<std::string, std::string>> files = CheckedDataFiles();
  size_t bytes = 0;
  for (const auto& [path, data] : files) bytes += data.size();
  for (auto _ : state) {
    // Start-up: every data file compared with its check file, as a
    // process's first load does (the files already read).
    double startup = 0;
    bool whole = !files.empty();
    for (int round = 0; round < kRounds; ++round) {
      const double wall = WallSeconds();
      for (const auto& [path, data] : files) {
        const auto* begin = reinterpret_cast<const uint8_t*>(data.data());
        whole = whole && vesk::CheckDataBytes(vesk::Text255(path), std::span(begin, data.size())) ==
                             vesk::DataCheck::kWhole;
      }
      const double used = WallSeconds() - wall;
      if (round == 0 || used < startup) startup = used;
    }
    // Per request: the data kept from the first load serves every later
    // context after one look at the folder's watch; nothing is checked
    // again.
    vesk::SetDataDirectory(vesk::Text255(std::string(VESK_BIN_DIR) + "/"));
    vesk::SetSettledNsForTesting(0);
    whole = whole && vesk::LoadLinguisticData(0) == 0;
    const int64_t checked = vesk::DataFilesChecked();
    const double kept_start = WallSeconds();
    for (int i = 0; i < kSteadyRequests; ++i) whole = whole && vesk::LoadLinguisticData(0) == 0;
    const double kept = (WallSeconds() - kept_start) / kSteadyRequests;
    const int64_t checks = vesk::DataFilesChecked() - checked;
    vesk::FreeLinguisticData();
    // A request of one sentence through the held engine, for scale.
    double request = 0;
    {
      EngineSession session;
      whole = whole && session.Open() && session.Translate(u"The cat sat on the mat.");
      std::vector<double> walls;
      for (int i = 0; i < 200 && whole; ++i) {
        const double wall = WallSeconds();
        whole = session.Translate(u"The cat sat on the mat.");
        walls.push_back(WallSeconds() - wall);
      }
      request = Median(walls);
    }
    WaitForServerEnd();
    if (!whole || request <= 0) {
      state.SkipWithError("a data file is not whole, or the engine failed");
      return;
    }
    state.SetIterationTime(startup);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["data_mb"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["startup_check_ms"] = 1e3 * startup;
    state.counters["kept_data_us_per_request"] = 1e6 * kept;
    state.counters["checks_per_request"] = static_cast<double>(checks) / kSteadyRequests;
    state.counters["one_sentence_request_us"] = 1e6 * request;
    // What the check adds to a request: the files it checks again, at what
    // checking one costs at start-up. The look that tells the kept data
    // still holds (kept_data_us_per_request) was there before the check and
    // is shown beside it.
    const double check_per_request =
        static_cast<double>(checks) / kSteadyRequests * startup / static_cast<double>(files.size());
    state.counters["check_us_per_request"] = 1e6 * check_per_request;
    state.SetLabel("per request " +
                   Verdict(100 * check_per_request / request, kDataCheckRequestShare, "%"));
  }
}

BENCHMARK(BM_SteadyState)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Document)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRequest)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongParagraph)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCheck)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
