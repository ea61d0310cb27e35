#!/usr/bin/env bash
# Installs the build twice, as one user may: once under a plain prefix and
# once under a prefix whose folders hold a blank, a colon and Cyrillic
# letters (and a copy of it under one with a star and a backslash). The odd
# installation translates (with a temporary folder as odd for documents that
# pass through one), keeps user dictionaries and translates through the
# engine with them; and while the
# plain installation's engine server runs, the odd one's dictionary commands
# reach its own server and its own folder, never the other's.
# Argument: the build folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
holder=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$holder" ] && wait "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# One user's store and runtime folder, shared by both installations.
export VESK_REGISTRY_DIR="$work/registry"
export VESK_COM_RUNTIME="$work/run"
export XDG_DATA_HOME="$work/data"
plain="$work/plain"
odd="$work/pre fix:ver1.0 Установка"
cmake --install "$build" --prefix "$plain" >/dev/null
cmake --install "$build" --prefix "$odd" >/dev/null
fail() { echo "$*"; exit 1; }

# CMake installs into no folder whose name holds a star or a backslash; a
# copy of an installation does.
copied="$work/copy*\\of it"
cp -a "$plain" "$copied"
got=$(echo "The cat sat on the mat." | "$copied/lib/vesk/translate" 2>&1) ||
  fail "translate under \"$copied\" failed: $got"
[ "$got" = "Кот сидел на коврике." ] || fail "translate under \"$copied\" printed: $got"
rm -rf "$copied"

expected="Кот сидел на коврике."
got=$(echo "The cat sat on the mat." | "$odd/bin/translate" 2>&1) ||
  fail "translate under \"$odd\" failed: $got"
[ "$got" = "$expected" ] || fail "translate under \"$odd\" printed: $got"

# Documents are copied through a folder of TMPDIR.
tmp="$work/tmp dir:2*\\Времен"
mkdir -p "$tmp"
got=$(printf '<html><body><p>The cat sat on the mat.</p></body></html>' |
      TMPDIR=$tmp "$odd/bin/translate" --format html 2>&1) || fail "an HTML page with TMPDIR=\"$tmp\": $got"
grep -q "$expected" <<<"$got" || fail "an HTML page with TMPDIR=\"$tmp\" gave: $got"
got=$(printf '{\\rtf1\\ansi The cat sat on the mat.\\par}' |
      TMPDIR=$tmp "$odd/bin/translate" --format rtf 2>&1) || fail "an RTF document with TMPDIR=\"$tmp\": $got"
[[ "$got" == "{\\rtf1"* ]] || fail "an RTF document with TMPDIR=\"$tmp\" gave: $got"
got=$(echo "The cat sat on the mat." | TMPDIR=$tmp "$odd/bin/translate" --format ansi 2>&1 |
      iconv -f cp1251 -t utf-8) || fail "an 8-bit text with TMPDIR=\"$tmp\": $got"
[ "$got" = "$expected" ] || fail "an 8-bit text with TMPDIR=\"$tmp\" gave: $got"

# User dictionaries and the engine server of the odd installation.
"$odd/bin/userdict" create Home >/dev/null || fail "userdict create under \"$odd\" failed"
"$odd/bin/userdict" add Home lamp люстр POS=Noun Gender=Feminine Inflection_Pattern=лампа \
  >/dev/null || fail "userdict add under \"$odd\" failed"
got=$(echo "The lamp is new." | "$odd/bin/translate" --server --option UDs_0=Home 2>&1) ||
  fail "translate --server under \"$odd\" failed: $got"
[ "$got" = "Люстра новая." ] || fail "translate --server under \"$odd\" printed: $got"

# The plain installation's server stays up while a host of it waits for
# more text; meanwhile the odd installation works with its own.
mkfifo "$work/hold"
"$plain/bin/translate" --server <"$work/hold" >/dev/null 2>&1 &
holder=$!
exec 3>"$work/hold"
head -c 8192 /usr/share/common-licenses/GPL-3 >&3
for _ in $(seq 100); do
  compgen -G "$VESK_COM_RUNTIME/*.sock" >/dev/null && break
  sleep 0.1
done
compgen -G "$VESK_COM_RUNTIME/*.sock" >/dev/null || fail "the plain installation's server did not start"
"$odd/bin/userdict" create OnlyOdd >/dev/null || fail "userdict create OnlyOdd failed"
[ -n "$(find "$odd/lib/vesk/User Dictionaries" -name 'OnlyOdd*' -print -quit)" ] ||
  fail "OnlyOdd was not made in the odd installation's folder"
[ -z "$(find "$plain/lib/vesk" -name 'OnlyOdd*' -print -quit)" ] ||
  fail "OnlyOdd was made in the plain installation's folder"
got=$(echo "The lamp is new." | "$odd/bin/translate" --server --option UDs_0=OnlyOdd 2>&1) ||
  fail "translate --server with OnlyOdd failed: $got"
listed=$("$plain/bin/userdict" list 2>&1) || fail "userdict list of the plain installation: $listed"
if grep -q "OnlyOdd\|Home" <<<"$listed"; then
  fail "the plain installation lists the odd one's dictionaries: $listed"
fi
exec 3>&-
wait "$holder" || fail "the plain installation's host failed"
holder=""
echo "odd paths and two installations: passed"
