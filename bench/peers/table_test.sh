#!/usr/bin/env bash
# run.sh at its smallest (one map, one size, one point, one repetition) gives its table: a line
# for the map and size with a figure for VavOdor and every peer, the best peer and the ratio.
# Timings are not checked; they belong to the benchmark.
#
# usage: table_test.sh RUN_SH BUILD_DIR WORK_DIR
set -euo pipefail
run=$1
build=$2
work=$3

out=$("$run" --build "$build" --work "$work" --no-build --maps MAP01 --sizes 320x200 --reps 1 \
  --points 1 2>"$work.log") || {
  cat "$work.log" >&2
  echo "FAILED: run.sh exited with an error" >&2
  exit 1
}
echo "$out"
number='[0-9]+\.[0-9]+'
line=$(grep -E '^MAP01 +320x200 ' <<<"$out") || {
  echo "FAILED: no line for MAP01 at 320x200" >&2
  exit 1
}
grep -Eq "^MAP01 +320x200 +$number +$number +$number +$number +(chocolate|crispy|dsda)-doom +$number " \
  <<<"$line" || {
  echo "FAILED: the line lacks a figure: $line" >&2
  exit 1
}
echo "table_test: the table has its figures"
