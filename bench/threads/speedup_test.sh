#!/usr/bin/env bash
# speedup.sh at its smallest gives its table: a line per thread count with the frame time, the
# speed-up, the ceiling, the share and the pool's fill speed-up, its counts by default those the
# cores it may use allow (here the last two of this process's, which need not be cores 0 and 1);
# and it refuses a thread count it cannot run. Timings are not checked; they belong to the
# benchmark.
#
# usage: speedup_test.sh SPEEDUP_SH BUILD_DIR
set -euo pipefail
speedup=$1
build=$2

allowed=$(taskset -pc $$ | sed 's/.*: //')
read -r -a ids <<<"$(tr ',' '\n' <<<"$allowed" |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) printf "%d ", c }')"
if [[ ${#ids[@]} -ge 2 ]]; then
  two="${ids[-2]},${ids[-1]}"
  counts=(1 2)
else
  two=${ids[0]}
  counts=(1)
fi
out=$(taskset -c "$two" "$speedup" --build "$build" --sizes 320x200 --reps 1 --frames 20 2>&1) || {
  echo "$out" >&2
  echo "FAILED: speedup.sh on cores $two exited with an error" >&2
  exit 1
}
echo "$out"
number='[0-9]+\.[0-9]+'
[[ $(grep -c '^320x200 ' <<<"$out") -eq ${#counts[@]} ]] || {
  echo "FAILED: not one line for each of ${counts[*]} threads on cores $two" >&2
  exit 1
}
for n in "${counts[@]}"; do
  grep -Eq "^320x200 +$n +$number +$number +$number +$number +$number$" <<<"$out" || {
    echo "FAILED: no line of figures for $n threads" >&2
    exit 1
  }
done

too_many=$(($(nproc) + 1))
if out=$("$speedup" --build "$build" --threads "$too_many" 2>&1); then
  echo "FAILED: $too_many threads on $(nproc) cores were accepted" >&2
  exit 1
fi
grep -q "may use only $(nproc) cores" <<<"$out" || {
  echo "FAILED: the refusal does not say why: $out" >&2
  exit 1
}
echo "speedup_test: the table has its figures"
