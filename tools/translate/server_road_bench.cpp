// What the engine server costs on top of the core: a 100,000-word English
// text (the GPL version 3 repeated, or a paragraph of our own where the
// licence text is not installed) translated by the translate program three
// ways, each a fresh run as a user would start it:
//   core:         translate FILE (the core's exports, in its own process);
//   in_process:   translate --server --in-process FILE (the engine object
//                 in the translate process);
//   local_server: translate --server FILE (the engine in a maravel process
//                 that COM starts and that ends after the request).
// Each reports the wall time of a run (the benchmark's time) and the CPU
// seconds of every process the run made, maravel included (counters cpu_s
// and wall_s: the mean; cpu_min_s and wall_min_s: the best run), and the
// road's best CPU and wall time over the core's best (cpu_vs_core,
// wall_vs_core): on a busy machine the best run is the one least disturbed.
// Target: the local server road costs at most 10% more CPU than the core
// alone.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWordsWanted = 100000;

constexpr char kParagraph[] =
    "The old man was sitting by the window when his daughter came home from work. "
    "She told him that she had seen a new house near the river, and they decided to "
    "visit it on Monday.\n\n";

int CountWords(const std::string& text) {
  int words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

// The text, written once to a file of the benchmark's temporary folder.
struct Workload {
  fs::path folder;
  fs::path input;
  int words = 0;
};

const Workload& TheWorkload() {
  static const Workload workload = [] {
    Workload made;
    made.folder = fs::temp_directory_path() / ("vesk-bench-" + std::to_string(getpid()));
    fs::create_directories(made.folder / "registry");
    made.input = made.folder / "input.txt";
    std::string unit;
    std::ifstream licence("/usr/share/common-licenses/GPL-3");
    if (licence) {
      std::stringstream read;
      read << licence.rdbuf();
      unit = read.str() + "\n";
    } else {
      unit = kParagraph;
    }
    const int unit_words = CountWords(unit);
    std::string text;
    while (made.words < kWordsWanted) {
      text += unit;
      made.words += unit_words;
    }
    std::ofstream(made.input, std::ios::binary) << text;
    // The registry store and the runtime folder of every run; the server
    // road registers maravel in it on its first run.
    setenv("VESK_REGISTRY_DIR", (made.folder / "registry").c_str(), 1);
    setenv("VESK_COM_RUNTIME", (made.folder / "run").c_str(), 1);
    // Processes left behind by a run (a server that outlives its host)
    // become this process's children, so their time is counted.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::atexit([] { fs::remove_all(fs::temp_directory_path() /
                                    ("vesk-bench-" + std::to_string(getpid()))); });
    return made;
  }();
  return workload;
}

struct RunCost {
  double cpu_seconds = 0;
  double wall_seconds = 0;
  bool ok = false;
};

double CpuSecondsOfChildren() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One run of translate with `flags` on the workload, its output thrown
// away; waits for every process the run started.
RunCost RunTranslate(const std::vector<std::string>& flags) {
  const Workload& workload = TheWorkload();
  const std::string program = std::string(VESK_BIN_DIR) + "/translate";
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  arguments.push_back("--");
  arguments.push_back(workload.input.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  RunCost cost;
  const double cpu_before = CpuSecondsOfChildren();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return cost;
  if (child == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The server ends on its own once its host let go; its time counts.
  int other_status = 0;
  while (waitpid(-1, &other_status, 0) > 0) {
  }
  cost.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.cpu_seconds = CpuSecondsOfChildren() - cpu_before;
  return cost;
}

const std::vector<std::string> kCoreFlags = {};
const std::vector<std::string> kInProcessFlags = {"--server", "--in-process"};
const std::vector<std::string> kLocalServerFlags = {"--server"};

// The core road's cost, the baseline of the others: the best CPU time and
// the best wall time of five runs.
const RunCost& CoreBaseline() {
  static const RunCost baseline = [] {
    RunCost best;
    for (int i = 0; i < 5; ++i) {
      const RunCost run = RunTranslate(kCoreFlags);
      if (!run.ok) continue;
      if (!best.ok || run.cpu_seconds < best.cpu_seconds) best.cpu_seconds = run.cpu_seconds;
      if (!best.ok || run.wall_seconds < best.wall_seconds) best.wall_seconds = run.wall_seconds;
      best.ok = true;
    }
    return best;
  }();
  return baseline;
}

void BM_Translate100kWords(benchmark::State& state, const std::vector<std::string>& flags) {
  const Workload& workload = TheWorkload();
  // The first run of a road registers and warms what it needs.
  if (!RunTranslate(flags).ok) {
    state.SkipWithError("translate failed");
    return;
  }
  double cpu = 0;
  double wall = 0;
  double cpu_min = 0;
  double wall_min = 0;
  for (auto _ : state) {
    const RunCost run = RunTranslate(flags);
    if (!run.ok) {
      state.SkipWithError("translate failed");
      return;
    }
    cpu += run.cpu_seconds;
    wall += run.wall_seconds;
    if (cpu_min == 0 || run.cpu_seconds < cpu_min) cpu_min = run.cpu_seconds;
    if (wall_min == 0 || run.wall_seconds < wall_min) wall_min = run.wall_seconds;
    state.SetIterationTime(run.wall_seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["words"] = workload.words;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["wall_s"] = wall / runs;
  state.counters["cpu_min_s"] = cpu_min;
  state.counters["wall_min_s"] = wall_min;
  const RunCost& core = CoreBaseline();
  if (core.ok && core.cpu_seconds > 0 && core.wall_seconds > 0) {
    state.counters["cpu_vs_core"] = cpu_min / core.cpu_seconds;
    state.counters["wall_vs_core"] = wall_min / core.wall_seconds;
  }
}

BENCHMARK_CAPTURE(BM_Translate100kWords, core, kCoreFlags)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Translate100kWords, in_process, kInProcessFlags)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Translate100kWords, local_server, kLocalServerFlags)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
