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
# The README's one-liner, as it stands: no definition of our own.
# shellcheck disable=SC2046
"$cxx" -std=c++20 $flags "$here/caller.cpp" $(pkg-config --cflags --libs vesk) -o "$prefix/caller-pc"
got=$("$prefix/caller-pc" "The cat sat on the mat.")
[ "$got" = "$expected" ] || { echo "pkg-config caller printed: $got"; exit 1; }
# The program folder as pkg-config names it: the folder itself, a plain path.
programdir=$(pkg-config --variable=programdir vesk)
[ "$programdir" = "$prefix/usr/lib/vesk" ] || { echo "pkg-config names the program folder $programdir"; exit 1; }
# Every data file is installed with its check file, and the data is whole.
for data in "$prefix"/usr/lib/vesk/*.dat "$prefix"/usr/lib/vesk/DIC/*.dic "$prefix"/usr/lib/vesk/DIC/*.NDH; do
  [ -f "$data.sum" ] || { echo "$data is installed without its check file"; exit 1; }
done
# The same from C.
case "$cxx" in
  *clang++) cc=${cxx%++} ;;
  *g++) cc=${cxx%g++}gcc ;;
  *) cc=cc ;;
esac
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags "$here/caller.c" $(pkg-config --cflags --libs vesk) \
  -o "$prefix/caller-c"
got=$("$prefix/caller-c" "The cat sat on the mat.")
[ "$got" = "$expected" ] || { echo "C caller printed: $got"; exit 1; }

mkdir -p "$prefix/project"
cat > "$prefix/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(caller CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(vesk 1 REQUIRED)
add_executable(caller $here/caller.cpp)
target_link_libraries(caller PRIVATE vesk::vesk)
install(TARGETS caller)
CMAKE
cmake -S "$prefix/project" -B "$prefix/project/build" -DCMAKE_PREFIX_PATH="$prefix/usr" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$prefix/project/build" >/dev/null
got=$("$prefix/project/build/caller" "The cat sat on the mat.")
[ "$got" = "$expected" ] || { echo "find_package caller printed: $got"; exit 1; }
# Installed itself (its build's run path gone), it still finds the core.
cmake --install "$prefix/project/build" --prefix "$prefix/project/installed" >/dev/null
got=$(env -u LD_LIBRARY_PATH "$prefix/project/installed/bin/caller" "The cat sat on the mat.")
[ "$got" = "$expected" ] || { echo "installed find_package caller printed: $got"; exit 1; }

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
# The manual pages are installed with the programs, and read cleanly.
for page in translate userdict; do
  file="$prefix/usr/share/man/man1/$page.1"
  [ -f "$file" ] || { echo "no manual page $file"; exit 1; }
  if command -v groff >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$file" 2>&1)
    [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
  fi
done
# No user data of the build tree is installed.
if [ -n "$(find "$prefix/usr" -iname '*User Dictionaries*' -print -quit)" ]; then
  echo "the installed tree holds user dictionaries"; exit 1
fi
# The tests are optional at configure time: without GoogleTest a build of
# the library and programs alone configures, and one with the tests says
# what is missing and how to do without.
source=$(cd "$here/../.." && pwd)
cmake -S "$source" -B "$prefix/no-tests" -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null 2>&1 ||
  { echo "a build without the tests needs GoogleTest"; exit 1; }
if message=$(cmake -S "$source" -B "$prefix/with-tests" -DCMAKE_CXX_COMPILER="$cxx" \
               -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1); then
  echo "the tests were configured without GoogleTest"; exit 1
fi
grep -q -- "-DBUILD_TESTING=OFF" <<<"$message" ||
  { echo "configuring the tests without GoogleTest said: $message"; exit 1; }
echo "installed tree: 5 callers passed"
