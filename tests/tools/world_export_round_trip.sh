#!/usr/bin/env bash
# The demo world through "vavodor-world export" and back: building the exported source gives the
# archive and the music byte for byte, export reports nothing lost, and the rebuilt world renders
# every frame of the benchmark walk and of a few other walks the same, with the same traces.
# Then an archive changed behind the compiler's back (a sector's floor, a wall's texture, a
# placement) exports to a source that says the change and rebuilds the changed archive.
set -euo pipefail

tool=$1
render=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$tool" build "$source" -o "$work/a"
"$tool" export "$work/a/VAVODOR.REZ" -o "$work/src" 2>"$work/export.txt" ||
  fail "export failed: $(cat "$work/export.txt")"
[[ ! -s "$work/export.txt" ]] || fail "export of the demo world reported: $(cat "$work/export.txt")"
"$tool" build "$work/src" -o "$work/b" || fail "the exported source does not build"
for file in VAVODOR.REZ VAVODOR.MID; do
  cmp "$work/a/$file" "$work/b/$file" || fail "build(export(build(demo))) gave different $file"
done

# A second round from the exported source changes nothing either.
"$tool" export "$work/b/VAVODOR.REZ" -o "$work/src2" 2>"$work/export2.txt"
diff -r "$work/src" "$work/src2" >/dev/null || fail "exporting the rebuilt world gave another source"

printf '40 left\n60 up+shift\n20 space\n80 right+up\n30 pgup\n30 pgdn+up\n20 home\n60 down+alt\n' \
  >"$work/wander.keys"
printf '120 up+x\n50 left+shift+up\n40 insert\n90 up\n' >"$work/run.keys"

compare_walks() {
  local a=$1 b=$2 frames keys
  for walk in "$source/bench.keys:370" "$work/wander.keys:340" "$work/run.keys:300"; do
    keys=${walk%:*}
    frames=${walk##*:}
    for side in a b; do
      local dir=$a
      [[ $side == b ]] && dir=$b
      "$render" --data "$dir" --keys "$keys" --frames "$frames" --trace \
        --raw-frames "$work/$side.raw" --png "$work/$side.png" >"$work/$side.trace"
    done
    cmp "$work/a.trace" "$work/b.trace" || fail "the traces of $(basename "$keys") differ"
    cmp "$work/a.raw" "$work/b.raw" || fail "the frames of $(basename "$keys") differ"
    cmp "$work/a.png" "$work/b.png" || fail "the last picture of $(basename "$keys") differs"
  done
}
compare_walks "$work/a" "$work/b"

# --- an archive changed behind the compiler's back -------------------------------------------
# Sector 0's floor, wall 0's texture and the first placed picture's place change in the archive
# itself, as another tool would change them.
rez=$4
changed=$work/changed
mkdir -p "$changed"
cp "$work/a/VAVODOR.REZ" "$work/a/VAVODOR.MID" "$changed/"
"$rez" extract "$changed/VAVODOR.REZ" MAP.RAM -o "$work/map.ram"
"$rez" extract "$changed/VAVODOR.REZ" ABMPOBJS.TXT -o "$work/abmpobjs.txt"
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
put32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($2 & 255)) $(($2 >> 8 & 255)) \
  $(($2 >> 16 & 255)) $(($2 >> 24 & 255)))" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }
vertices=$(u32 "$work/map.ram" 8)
walls=$(u32 "$work/map.ram" 12)
regions=$(u32 "$work/map.ram" 16)
at=$((24 + 8 * vertices))
old_texture=$(u32 "$work/map.ram" "$at")
put32 "$work/map.ram" $(((old_texture + 1) % 2)) "$at"
at=$((at + 28 * walls))
for ((r = 0; r < regions; ++r)); do
  at=$((at + 4 + 4 * $(u32 "$work/map.ram" "$at")))
done
old_floor=$(u32 "$work/map.ram" $((at + 4)))
new_floor=$((old_floor - 6))
put32 "$work/map.ram" "$new_floor" $((at + 4))
read -r template x rest <"$work/abmpobjs.txt"
{
  echo "$template $((x + 3)) $rest"
  tail -n +2 "$work/abmpobjs.txt"
} >"$work/abmpobjs.new"
"$rez" add "$changed/VAVODOR.REZ" "$work/map.ram" --name MAP.RAM
"$rez" add "$changed/VAVODOR.REZ" "$work/abmpobjs.new" --name ABMPOBJS.TXT
"$tool" export "$changed/VAVODOR.REZ" -o "$work/changed-src" 2>"$work/export3.txt" ||
  fail "export of the changed archive failed: $(cat "$work/export3.txt")"
! grep -v "another order" "$work/export3.txt" ||
  fail "export of the changed archive reported more than the entries' order"
grep -q "^floor = $new_floor$" "$work/changed-src/world.toml" ||
  fail "the exported source does not give sector 0 the changed floor"
"$tool" build "$work/changed-src" -o "$work/changed-b"
for entry in MAP.RAM ABMPOBJS.TXT; do
  "$rez" extract "$changed/VAVODOR.REZ" "$entry" -o "$work/a.$entry"
  "$rez" extract "$work/changed-b/VAVODOR.REZ" "$entry" -o "$work/b.$entry"
  cmp "$work/a.$entry" "$work/b.$entry" || fail "the rebuilt $entry is not the changed one"
done
compare_walks "$changed" "$work/changed-b"
