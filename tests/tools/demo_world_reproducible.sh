#!/usr/bin/env bash
# Builds the demo world twice with the vavodor-world binary and compares the bytes of both
# outputs; then "info" must load the archive and name every key, and "build" of a broken source
# must fail with status 1 and leave the output directory alone.
set -euo pipefail

tool=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$tool" build "$source" -o "$work/a"
"$tool" build "$source" -o "$work/b"
for file in VAVODOR.REZ VAVODOR.MID; do
  [[ -s "$work/a/$file" ]] || fail "$file was not written"
  cmp "$work/a/$file" "$work/b/$file" || fail "two builds gave different $file"
done

"$tool" info "$work/a/VAVODOR.REZ" >"$work/info.txt" || fail "info could not load the world"
for key in vertices walls regions sectors textures sprites bitmap_templates polygon_templates \
    bitmap_objects polygon_objects bounds start attach_sector; do
  grep -q "^$key: " "$work/info.txt" || fail "info has no $key"
done
grep -q "^attach_sector: 16$" "$work/info.txt" || fail "the camera is not attached at sector 16"

mkdir "$work/broken"
printf 'sky = "nowhere.png"\n' >"$work/broken/world.toml"
status=0
"$tool" build "$work/broken" -o "$work/c" 2>"$work/err.txt" || status=$?
[[ $status == 1 ]] || fail "a broken source exited $status, expected 1"
grep -q "world.toml:1: sky: missing or unreadable file" "$work/err.txt" || fail "no message: $(cat "$work/err.txt")"
[[ ! -e "$work/c/VAVODOR.REZ" ]] || fail "a failed build wrote an archive"
