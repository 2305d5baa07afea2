#!/usr/bin/env bash
# Golden frames: renders the demo world along fixed camera paths and compares the SHA-256 of
# each frame's palette-index bytes with the reference in references.txt. A golden frame only
# guards against regressions; a change that is meant to alter the picture updates the
# references with --update (also the CMake target golden-update), which rewrites
# references.txt and the PNG beside each path for a human to look at. Other options are passed
# on to the renderer, which must then give the same frames (--pick: the editor's picking).
#
# usage: golden_frames.sh VAVODOR_RENDER DATA_DIR GOLDEN_DIR [--update | RENDER_OPTION...]
set -euo pipefail

render=$1
data=$2
golden=$3
shift 3
update=
declare -a extra=()
for option in "$@"; do
  if [[ "$option" == --update ]]; then
    update=1
  else
    extra+=("$option")
  fi
done
[[ -z "$update" || ${#extra[@]} == 0 ]] || {
  echo "golden frames: --update takes no renderer options" >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[[ -f "$data/VAVODOR.REZ" ]] || {
  echo "golden frames: no demo world at $data/VAVODOR.REZ" >&2
  exit 1
}

# cases.txt: name keys-file size orientation frames [png]
declare -a results=()
failed=0
while read -r name keys size orientation frames png; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  raw="$work/$name.raw"
  args=(--data "$data" --keys "$golden/$keys" --size "$size" --orientation "$orientation"
        --frames "$frames" --raw "$raw" "${extra[@]}")
  if [[ -n "$update" && "$png" == png ]]; then
    args+=(--png "$golden/$name.png")
  fi
  "$render" "${args[@]}"
  hash=$(sha256sum "$raw" | cut -d' ' -f1)
  results+=("$name $hash")
  if [[ -z "$update" ]]; then
    want=$(awk -v n="$name" '$1 == n { print $2 }' "$golden/references.txt")
    if [[ -z "$want" ]]; then
      echo "golden frames: $name has no reference (run the golden-update target)" >&2
      failed=1
    elif [[ "$want" != "$hash" ]]; then
      keep="${TMPDIR:-/tmp}/vavodor-golden-$name.png"
      "$render" --data "$data" --keys "$golden/$keys" --size "$size" \
        --orientation "$orientation" --frames "$frames" --png "$keep"
      echo "golden frames: $name differs from its reference; the new frame is $keep" >&2
      failed=1
    fi
  fi
done <"$golden/cases.txt"

if [[ -n "$update" ]]; then
  {
    echo "# SHA-256 of the frames' palette-index bytes (top row first), one line per case of"
    echo "# cases.txt. Written by golden_frames.sh --update; do not edit by hand."
    printf '%s\n' "${results[@]}"
  } >"$golden/references.txt"
  echo "golden frames: ${#results[@]} references written"
fi
exit $failed
