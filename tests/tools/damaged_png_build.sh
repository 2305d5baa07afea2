#!/usr/bin/env bash
# The world compiler on a copy of the demo world whose texture, and then whose palette, is a
# damaged PNG (an image-data chunk claiming 2^31 bytes, for which the decoder gives no reason):
# the build exits 1 with a message naming the file, and writes nothing.
set -euo pipefail

tool=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Sets the length of the file's first IDAT chunk to 2^31.
damage() {
  local type
  type=$(grep -abo IDAT "$1" | head -1 | cut -d: -f1)
  printf '\x80\x00\x00\x00' | dd of="$1" bs=1 seek=$((type - 4)) conv=notrunc status=none
}

# Builds the world in $work/world and expects exit status 1 and the message $1.
expect_refused() {
  local status=0
  "$tool" build "$work/world" -o "$work/out" 2>"$work/err.txt" || status=$?
  [[ $status == 1 ]] || fail "exited $status, expected 1: $(cat "$work/err.txt")"
  grep -qF "$1" "$work/err.txt" || fail "no \"$1\" in: $(cat "$work/err.txt")"
  [[ ! -e "$work/out/VAVODOR.REZ" ]] || fail "a failed build wrote an archive"
}

cp -r "$source" "$work/world"
damage "$work/world/art/textures/BRICK.png"
expect_refused "BRICK.png: not a readable PNG (chunk IDAT at offset"

rm -rf "$work/world"
cp -r "$source" "$work/world"
cp "$work/world/art/textures/STONE.png" "$work/world/art/swatch.png"
damage "$work/world/art/swatch.png"
sed -i 's|^palette = .*|palette = "art/swatch.png"|' "$work/world/world.toml"
grep -q '^palette = "art/swatch.png"' "$work/world/world.toml" || fail "the palette line was not replaced"
expect_refused "swatch.png: not a readable PNG (chunk IDAT at offset"
