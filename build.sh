#!/usr/bin/env bash
# One entry point for a fresh machine.
#   ./build.sh translate [FILE]   build the release tree and translate an English
#                                 text (FILE, or a sample sentence) to Russian
#   ./build.sh test               build the sanitizer tree and run every test
#   ./build.sh bench              build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)

ensure_tools() {
  local missing=()
  command -v cmake >/dev/null || missing+=(cmake)
  command -v g++ >/dev/null || missing+=(g++)
  command -v make >/dev/null || missing+=(make)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq "${missing[@]}"
  fi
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
    ensure_browser
    configure_and_build build-test -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON
    ctest --test-dir build-test --output-on-failure -j "$jobs"
    ;;
  translate)
    ensure_tools
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    if [ -x build/bin/translate ]; then
      if [ -n "${2:-}" ]; then
        build/bin/translate "$2"
      else
        echo "The cat sat on the mat." | build/bin/translate -
      fi
    else
      echo "built everything in build/; the translate program is not there yet"
    fi
    ;;
  bench)
    ensure_tools
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DVESK_BENCHMARKS=ON
    for b in build-bench/benchmarks/*; do [ -x "$b" ] && "$b"; done
    ;;
  *)
    echo "usage: $0 translate [FILE] | test | bench" >&2
    exit 2
    ;;
esac
