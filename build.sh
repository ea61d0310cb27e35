#!/usr/bin/env bash
# One entry point for a fresh machine.
#   ./build.sh translate [OPTION]... [FILE]
#                                 build what translate and userdict need
#                                 (release, no tests) and translate an English
#                                 text (FILE, relative to the calling folder,
#                                 piped standard input, or a sample sentence)
#                                 to Russian; the options are translate's
# JOBS=N limits the parallel build (default: the number of processors).
#   ./build.sh test               build the sanitizer tree and run every test
#   ./build.sh bench              build and run the benchmarks
#   ./build.sh fuzz [SECONDS]     build the fuzz targets with clang and run
#                                 each for SECONDS (default 60)
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")"

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

ensure_tools() {
  local missing=()
  command -v cmake >/dev/null || missing+=(cmake)
  command -v g++ >/dev/null || missing+=(g++)
  command -v make >/dev/null || missing+=(make)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
  # The general dictionary's vocabulary is imported from these at build time.
  command -v python3 >/dev/null || missing+=(python3)
  [ -f /usr/share/dictd/mueller7.index ] || missing+=(mueller7-dict)
  [ -f /usr/share/hunspell/ru_RU.dic ] || missing+=(hunspell-ru)
  [ -f /usr/share/wordnet/index.noun ] || missing+=(wordnet-base)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# clang and its libFuzzer runtime, for the fuzz targets.
ensure_clang() {
  if ! command -v clang++ >/dev/null ||
     [ ! -f "$(clang++ -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]; then
    echo "installing: clang libclang-rt-14-dev"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq clang libclang-rt-14-dev
  fi
}

fuzz_build() {
  ensure_clang
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DVESK_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs" --target vesk_fuzzers
}

# Seeds that come from the built data rather than from committed files: the
# data-file targets start from the real files.
make_built_seeds() {
  local seeds=build-fuzz/seeds
  rm -rf "$seeds"
  mkdir -p "$seeds/linguistic_data_fuzz" "$seeds/dictionary_file_fuzz"
  local n=0 file
  for file in flex0 irve0 armokw tabmv upper armoks armok; do
    { printf "\\$(printf '%03o' "$n")"; cat "build-fuzz/bin/$file.dat"; } \
      > "$seeds/linguistic_data_fuzz/$file" 2>/dev/null || true
    n=$((n + 1))
  done
  for file in build-fuzz/bin/testdata/frame_data/*_ER.dic; do
    [ -f "$file" ] || continue
    local index=${file%.dic}.NDH size
    size=$(stat -c %s "$index")
    { printf "\\$(printf '%03o' $((size % 256)))\\$(printf '%03o' $((size / 256 % 256)))";
      cat "$index" "$file"; } > "$seeds/dictionary_file_fuzz/$(basename "$file" .dic)"
  done
}

# One target for $2 seconds; prints its line of the report. Its corpus grows
# in build-fuzz/corpus/NAME; a fault's reproducer lands in build-fuzz/artifacts.
run_fuzzer() {
  local name=$1 seconds=$2
  local corpus=build-fuzz/corpus/$name log=build-fuzz/logs/$name.log
  mkdir -p "$corpus" build-fuzz/logs build-fuzz/artifacts
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="build-fuzz/artifacts/$name-" "$corpus")
  local seeds dict
  seeds=$(find core server data platform tools -path "*/testdata/fuzz/$name" -type d | head -n 1)
  dict=$(find core server data platform tools -path "*/testdata/fuzz/$name.dict" -type f | head -n 1)
  [ -n "$dict" ] && args=(-dict="$dict" "${args[@]}")
  # A target's own libFuzzer flags, one a line, in testdata/fuzz/NAME.flags.
  local flags
  flags=$(find core server data platform tools -path "*/testdata/fuzz/$name.flags" -type f | head -n 1)
  if [ -n "$flags" ]; then
    local flag
    while read -r flag; do
      case "$flag" in ''|'#'*) ;; *) args=("$flag" "${args[@]}") ;; esac
    done < "$flags"
  fi
  [ -n "$seeds" ] && args+=("$seeds")
  [ -d "build-fuzz/seeds/$name" ] && args+=("build-fuzz/seeds/$name")
  local status=0
  "build-fuzz/fuzz/$name" "${args[@]}" >"$log" 2>&1 || status=$?
  local runs cov ft
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)
  if [ "$status" -eq 0 ]; then
    printf '%-34s %10s runs  cov %6s  ft %7s  ok\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}"
  else
    printf '%-34s %10s runs  cov %6s  ft %7s  FAULT (see %s)\n' "$name" "${runs:-?}" "${cov:-?}" \
      "${ft:-?}" "$log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5 | sed 's/^/    /'
    return 1
  fi
}
export -f run_fuzzer

# Every target for $1 seconds, as many at once as there are cores; the last
# line counts the targets that ran clean and those that found a fault.
run_fuzzers() {
  make_built_seeds
  local seconds=$1 report=build-fuzz/logs/report.txt
  mkdir -p build-fuzz/logs
  echo "fuzzing each target for ${seconds}s"
  ls build-fuzz/fuzz | xargs -P "$jobs" -I{} bash -c 'run_fuzzer "$1" "$2"' _ {} "$seconds" \
    | tee "$report" || true
  local passed failed
  passed=$(grep -c ' ok$' "$report" || true)
  failed=$(grep -c ' FAULT ' "$report" || true)
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}

# The RTF tests have LibreOffice open the documents the core writes. When it
# cannot be installed they skip with a message; the rest of the suite runs.
ensure_office() {
  command -v soffice >/dev/null && return 0
  echo "installing: libreoffice-writer-nogui"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  { $sudo apt-get update -qq && $sudo apt-get install -y -qq libreoffice-writer-nogui; } ||
    echo "LibreOffice could not be installed; its tests will skip" >&2
}

# The HTML tests open the translated pages in headless Chromium; where the
# browser cannot be installed they say so and skip.
ensure_browser() {
  command -v chromium >/dev/null && return 0
  echo "installing: chromium"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  { $sudo apt-get update -qq &&
    $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 chromium; } ||
    echo "chromium could not be installed; the browser tests will be skipped" >&2
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  test)
    ensure_tools
    ensure_office
    ensure_browser
    configure_and_build build-test -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON
    ctest --test-dir build-test --output-on-failure -j "$jobs"
    # A short run of every fuzz target keeps them building and running.
    fuzz_build
    run_fuzzers 10
    ;;
  fuzz)
    ensure_tools
    fuzz_build
    run_fuzzers "${2:-60}"
    ;;
  translate)
    ensure_tools
    # The programs, the core and the data that the README's examples use
    # (translate, userdict and the engine and dictionary servers), quietly;
    # the build's log is shown when it fails. The configure step runs only
    # for a new build folder; the build re-runs it when a CMake file changed.
    mkdir -p build
    log=build/translate-build.log
    printf 'building translate (log: %s) ... ' "$log" >&2
    if ! { { [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release; } &&
           cmake --build build -j "$jobs" --target translate userdict; } >"$log" 2>&1; then
      echo "failed" >&2
      tail -n 30 "$log" >&2
      exit 1
    fi
    echo "done" >&2
    shift
    program=$PWD/build/bin/translate
    if [ $# -eq 0 ] && [ ! -p /dev/stdin ] && [ ! -f /dev/stdin ]; then
      # Nothing to translate given: a sample sentence.
      echo "The cat sat on the mat." | "$program" -
    else
      # Options and FILE in any order, names taken relative to the calling
      # folder; without FILE the piped standard input is read.
      cd "$caller_dir"
      exec "$program" "$@"
    fi
    ;;
  bench)
    ensure_tools
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DVESK_BENCHMARKS=ON
    for b in build-bench/benchmarks/*; do [ -x "$b" ] && "$b"; done
    # translate as a process, directly and through the engine server.
    python3 tools/translate/translate_bench.py build-bench/bin
    ;;
  *)
    echo "usage: $0 translate [OPTION]... [FILE] | test | bench | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
