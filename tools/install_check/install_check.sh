#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and uses it as another
# project would: a caller built with pkg-config's flags and one built through
# find_package(vesk), both run, and the installed translate program run
# through its link in bin/. Arguments: the build folder, the C++ compiler
# and the flags every object of the build was compiled with (sanitizers).
set -euo pipefail
build=$1 cxx=$2 flags=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
expected="Кот сидел на коврике."

cmake --install "$build" --prefix "$prefix/usr" >/dev/null

export PKG_CONFIG_PATH="$prefix/usr/lib/pkgconfig"
program_dir=$(pkg-config --variable=programdir vesk)
# shellcheck disable=SC2046
"$cxx" -std=c++20 $flags $(pkg-config --cflags vesk) -DVESK_PROGRAM_DIR="\"$program_dir\"" \
  "$here/caller.cpp" $(pkg-config --libs vesk) -o "$prefix/caller-pc"
got=$("$prefix/caller-pc" "The cat sat on the mat.")
[ "$got" = "$expected" ] || { echo "pkg-config caller printed: $got"; exit 1; }

mkdir -p "$prefix/project"
cat > "$prefix/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(caller CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(vesk 1 REQUIRED)
add_executable(caller $here/caller.cpp)
target_link_libraries(caller PRIVATE vesk::vesk)
target_compile_definitions(caller PRIVATE VESK_PROGRAM_DIR="\${VESK_PROGRAM_DIR}")
CMAKE
cmake -S "$prefix/project" -B "$prefix/project/build" -DCMAKE_PREFIX_PATH="$prefix/usr" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$prefix/project/build" >/dev/null
got=$("$prefix/project/build/caller" "The cat sat on the mat.")
[ "$got" = "$expected" ] || { echo "find_package caller printed: $got"; exit 1; }

# The programs find their libraries and data relative to themselves.
got=$(echo "The cat sat on the mat." | "$prefix/usr/bin/translate")
[ "$got" = "$expected" ] || { echo "installed translate printed: $got"; exit 1; }
if readelf -d "$prefix/usr/lib/vesk/translate" "$prefix/usr/lib/vesk/libvesk.so.1" |
   grep -E 'R(UN)?PATH' | grep -v '\[\$ORIGIN\]'; then
  echo "an installed binary looks for libraries outside its own folder"; exit 1
fi
# Copied away from its core, translate names the file it misses as this
# machine spells it.
mkdir -p "$prefix/alone"
cp "$prefix/usr/lib/vesk/translate" "$prefix/usr/lib/vesk/libplatform.so.1" "$prefix/alone/"
status=0
message=$(echo "Hello." | "$prefix/alone/translate" 2>&1 >/dev/null) || status=$?
[ "$status" -ne 0 ] && [ "$message" = "translate: cannot load the core library \"$prefix/alone/libvesk.so\"" ] ||
  { echo "translate without its core said ($status): $message"; exit 1; }
[ -L "$prefix/usr/lib/vesk/libvesk.so" ] && [ -f "$prefix/usr/lib/vesk/libvesk.so.1" ]
echo "installed tree: 3 callers passed"
