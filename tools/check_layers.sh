#!/usr/bin/env bash
# Keeps the layers of src/: each folder includes only from itself and the folders below it,
#
#   data < world < render < engine < display < app,   and   data < world < editor < app
#
# (the editor stands beside the renderer: it uses the world and the data, nothing that draws),
# no two files include each other round a cycle, and the core (data, world, render, engine)
# includes no SDL, OpenGL or ImGui header. Prints every offending include with its file and line
# and exits 1; exits 0 when there is none. Run by tools/test.sh and by CTest (test "layers").
#
# Usage: tools/check_layers.sh [SOURCE_ROOT]   (default: the checkout holding this script)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
src=$root/src
[[ -d $src ]] || { echo "check_layers: no src/ under $root" >&2; exit 2; }

# The folders each folder may include from.
declare -A uses=(
  [data]="data"
  [world]="data world"
  [render]="data world render"
  [engine]="data world render engine"
  [display]="data world render engine display"
  [editor]="data world editor"
  [app]="data world render engine display editor app"
)
core=" data world render engine "

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  layer=${rel%%/*}
  if [[ -z ${uses[$layer]+set} ]]; then
    continue  # a file of src/ itself, or a folder outside the layers
  fi
  # Each file stands for itself in the cycle check, even when it includes nothing.
  echo "$rel $rel" >>"$edges"
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      if [[ $target != */* ]]; then
        target=$(dirname "$rel")/$target  # beside the including file
      fi
      to=${target%%/*}
      if [[ -n ${uses[$to]+set} && " ${uses[$layer]} " != *" $to "* ]]; then
        fail "src/$rel:$line: $layer includes \"${BASH_REMATCH[1]}\" from $to, which $layer may not use"
      fi
      if [[ -f $src/$target ]]; then
        echo "$rel $target" >>"$edges"
      fi
    elif [[ $core == *" $layer "* &&
      $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]((SDL|GL/|imgui)[^\>\"]*)[\>\"] ]]; then
      fail "src/$rel:$line: the core folder $layer includes the platform header ${BASH_REMATCH[1]}"
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

# tsort names the files of every cycle it meets on its standard error, one a line after a line
# announcing the loop.
if ! loops=$(tsort <"$edges" 2>&1 >/dev/null); then
  while IFS= read -r cycle; do
    fail "include cycle: $cycle"
  done < <(awk '/input contains a loop/ { if (c != "") print c; c = ""; next }
                { sub(/^tsort: /, ""); c = (c == "" ? $0 : c " -> " $0) }
                END { if (c != "") print c }' <<<"$loops")
fi

if ((failures > 0)); then
  echo "check_layers: $failures problem(s); the layers are drawn in HACKING.md" >&2
  exit 1
fi
echo "check_layers: every include of src/ points down its layers, and none forms a cycle"
