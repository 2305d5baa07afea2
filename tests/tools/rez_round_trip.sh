#!/usr/bin/env bash
# Round trip through the vavodor-rez binary: create, add, list, extract and compare bytes,
# replace, delete, compact; then the failures: status 1 with one line on stderr, status 2 for
# wrong usage, and the archive unchanged.
set -euo pipefail

rez=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

expect_status() {
  local want=$1
  shift
  local got=0
  "$@" >out.txt 2>err.txt || got=$?
  [[ $got == "$want" ]] || fail "$* exited $got, expected $want ($(cat err.txt))"
}

head -c 3000 /dev/urandom >sky.bin
printf 'palette bytes' >GLOBAL.PAL

"$rez" create W.REZ
[[ $(stat -c %s W.REZ) == 184 ]] || fail "a new archive is not 184 bytes"
"$rez" add W.REZ GLOBAL.PAL --description "the palette"
"$rez" add W.REZ sky.bin --name SKY.BIN

"$rez" list W.REZ >list.txt
printf '184\t13\tGLOBAL.PAL\tthe palette\n309\t3000\tSKY.BIN\t\n' | cmp - list.txt ||
  fail "list output: $(cat list.txt)"

mkdir out
(cd out && "$rez" extract ../W.REZ SKY.BIN)
cmp sky.bin out/SKY.BIN || fail "extracted bytes differ"
"$rez" extract W.REZ GLOBAL.PAL -o pal.copy
cmp GLOBAL.PAL pal.copy || fail "extract -o bytes differ"

# Grow the palette (appended, old copy unlinked), then delete the sky: slack to reclaim.
printf 'a longer palette than before' >GLOBAL.PAL
"$rez" add W.REZ GLOBAL.PAL
"$rez" delete W.REZ SKY.BIN
size_before=$(stat -c %s W.REZ)
"$rez" compact W.REZ
[[ $(stat -c %s W.REZ) == $((184 + 112 + 28)) ]] ||
  fail "compacted from $size_before to $(stat -c %s W.REZ) bytes"
"$rez" extract W.REZ --all -o all
cmp GLOBAL.PAL all/GLOBAL.PAL || fail "palette differs after compact"
[[ $(ls all) == GLOBAL.PAL ]] || fail "extract --all wrote $(ls all)"
printf '184\t28\tGLOBAL.PAL\tthe palette\n' | cmp - <("$rez" list W.REZ) || fail "list after compact"

# Failures leave the archive as it was.
cp W.REZ saved.rez
expect_status 1 "$rez" extract W.REZ NOPE
grep -q "W.REZ: no such entry \"NOPE\"" err.txt || fail "message: $(cat err.txt)"
[[ $(wc -l <err.txt) == 1 ]] || fail "more than one line on stderr"
expect_status 1 "$rez" delete W.REZ NOPE
expect_status 1 "$rez" list MISSING.REZ
grep -q "MISSING.REZ: cannot open" err.txt || fail "message: $(cat err.txt)"
expect_status 1 "$rez" create W.REZ
head -c 200 /dev/zero >zero.rez
expect_status 1 "$rez" list zero.rez
grep -q "zero.rez: corrupt archive" err.txt || fail "message: $(cat err.txt)"
expect_status 2 "$rez" extract W.REZ
expect_status 2 "$rez" frobnicate W.REZ
expect_status 2 "$rez"
cmp W.REZ saved.rez || fail "a failing command changed the archive"
echo "rez round trip passed"
