#!/usr/bin/env bash
# speedup.sh at its smallest gives its table: a line per thread count with the frame time, the
# speed-up, the ceiling and the share; and it refuses a thread count it cannot run. Timings are
# not checked; they belong to the benchmark.
#
# usage: speedup_test.sh SPEEDUP_SH BUILD_DIR
set -euo pipefail
speedup=$1
build=$2

out=$("$speedup" --build "$build" --sizes 320x200 --threads 1,2 --reps 1 --frames 20 2>&1) || {
  echo "$out" >&2
  echo "FAILED: speedup.sh exited with an error" >&2
  exit 1
}
echo "$out"
number='[0-9]+\.[0-9]+'
for n in 1 2; do
  grep -Eq "^320x200 +$n +$number +$number +$number +$number$" <<<"$out" || {
    echo "FAILED: no line of figures for $n threads" >&2
    exit 1
  }
done

too_many=$(($(nproc) + 1))
if out=$("$speedup" --build "$build" --threads "$too_many" 2>&1); then
  echo "FAILED: $too_many threads on $(nproc) cores were accepted" >&2
  exit 1
fi
grep -q "this machine has $(nproc) cores" <<<"$out" || {
  echo "FAILED: the refusal does not say why: $out" >&2
  exit 1
}
echo "speedup_test: the table has its figures"
