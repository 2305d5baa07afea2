#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer (build-fuzz/, -DVAVODOR_FUZZ=ON) and runs
# them side by side for SECONDS each (60 by default), every harness unless some are named.
#
#   tools/fuzz.sh [-j N] [SECONDS] [HARNESS...] [-- LIBFUZZER-OPTION...]
#
# -j N runs at most N harnesses at a time (all at once by default); options after -- go to every
# harness (-use_value_profile=1, -seed=N, ...). Each harness grows its own
# corpus in build-fuzz/fuzz/corpus/HARNESS, starting from its seeds, and keeps going after a
# crash, a slow input or one that runs out of memory: every such input is kept as a file in
# fuzz/findings/HARNESS/. At the end a table gives each harness's executions, coverage (cov:
# edges, ft: features), corpus size and the findings of this run, and the folder they are in.
# Exits 1 when a harness found anything or did not run.
#
# A finding that is a fault in our code gets mended, and the input moves to
# fuzz/reproducers/HARNESS/, which the normal test suite replays (CTest fuzz.HARNESS).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

parallel=0
if [[ "${1:-}" == "-j" ]]; then
  parallel=${2:?"-j needs a number"}
  shift 2
fi
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
wanted=()
extra=()
while [[ $# -gt 0 ]]; do
  if [[ "$1" == "--" ]]; then
    shift
    extra=("$@")
    break
  fi
  wanted+=("$1")
  shift
done

"$root/tools/install-deps.sh"
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVAVODOR_FUZZ=ON \
  -DVAVODOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers --parallel "$(nproc)"

# The plan: one line per harness, name, program, then its options and corpus folders.
declare -A program=() arguments=()
names=()
while IFS= read -r line; do
  IFS=$'\t' read -r -a fields <<<"$line"
  name=${fields[0]}
  names+=("$name")
  program[$name]=${fields[1]}
  arguments[$name]=$(printf '%s\t' "${fields[@]:2}")
done <"$build/fuzz/fuzz_plan.tsv"

if [[ ${#wanted[@]} -gt 0 ]]; then
  for name in "${wanted[@]}"; do
    if [[ -z "${program[$name]:-}" ]]; then
      echo "fuzz: no harness \"$name\"; there are: ${names[*]}" >&2
      exit 2
    fi
  done
  names=("${wanted[@]}")
fi
if [[ $parallel -le 0 ]]; then
  parallel=${#names[@]}
fi

logs=$build/fuzz/logs
mkdir -p "$logs"
# Scratch files of the harnesses and of libFuzzer's forks, including those a crashed input leaves
# behind, stay in the build tree and go at the end.
export TMPDIR=$root/$build/fuzz/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
start=$(mktemp)
trap 'rm -rf "$TMPDIR"' EXIT

run_one() {
  local name=$1
  local corpus=$build/fuzz/corpus/$name findings=fuzz/findings/$name
  local args=()
  mkdir -p "$corpus" "$findings"
  IFS=$'\t' read -r -a args <<<"${arguments[$name]}"
  # One fork keeps the run going past crashes, slow inputs and memory hogs, each kept as a file.
  # New inputs go into the first folder given, the corpus; the seed folders are only read.
  "${program[$name]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$findings/" ${extra[@]+"${extra[@]}"} "$corpus" "${args[@]}" \
    >"$logs/$name.log" 2>&1 || true
}

echo "fuzz: ${#names[@]} harnesses for $seconds s each, $parallel at a time; logs in $logs/"
running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [[ $running -ge $parallel ]]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-14s %12s %8s %8s %8s %9s\n' harness executions cov ft corpus findings
for name in "${names[@]}"; do
  log=$logs/$name.log
  # Fork mode reports "#RUNS: cov: C ft: F corp: N exec/s: E oom/timeout/crash: ...".
  stats=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n 1 || true)
  found=$(find "fuzz/findings/$name" -type f -newer "$start" | wc -l)
  if [[ -z "$stats" ]]; then
    printf '%-14s did not run; see %s\n' "$name" "$log"
    status=1
    continue
  fi
  read -r runs cov ft corp <<<"$(sed -E 's/^#([0-9]+): cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3 \4/' <<<"$stats")"
  printf '%-14s %12s %8s %8s %8s %9s\n' "$name" "$runs" "$cov" "$ft" "$corp" "$found"
  if [[ $found -gt 0 ]]; then
    status=1
  fi
done
new=$(find fuzz/findings -type f -newer "$start" 2>/dev/null | sort)
if [[ -n "$new" ]]; then
  echo "fuzz: findings of this run, in fuzz/findings/<harness>/:"
  sed 's/^/  /' <<<"$new"
fi
exit $status
