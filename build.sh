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

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  test)
    ensure_tools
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
