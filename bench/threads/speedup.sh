#!/usr/bin/env bash
# How much faster a frame is drawn on several threads than on one, beside how much faster this
# machine can be at all: its ceiling. Prints, per size and thread count, vavodor-render --bench's
# mean ms a frame, the speed-up over one thread, the ceiling for that many threads, and the
# pool's speed-up on even work of a frame's size.
#
# usage: bench/threads/speedup.sh [--build DIR] [--data WORLD] [--keys FILE] [--frames N]
#                                 [--warmup N] [--sizes WxH,...] [--threads N,...] [--reps N]
#
# The ceiling for N threads is what N cores give for work that shares nothing: N copies of
# vavodor-render on one thread, each on a core of its own (taskset), drawing the same frames at
# the same time; the ceiling is N times one copy's mean frame alone over the copies' mean frame
# together. On a machine whose cores slow down when the others are busy (a shared virtual machine,
# a laptop that lowers its clock, cores that share a unit) it falls short of N, and no split of a
# frame among threads can do better than it. "share" is the speed-up over the ceiling.
#
# "fill" is the pool's own speed-up at that size on work that needs no walk and splits evenly:
# the fill of vavodor-render's fill figure drawn by the pool in its pieces, frame after frame
# (strips_fill_ms_per_frame), against the fill figure of the runs on one thread. It pays for
# waking the threads and for waiting for the slowest of them, as a frame does, and the
# renderer's speed-up cannot be expected to pass it; "-" where the pool draws no frame of that
# size.
#
# The repetitions are interleaved (each goes once through every size and count before the next
# begins), since a shared machine's speed drifts; every figure is the fastest of its repetitions.
# Every run, the copies' too, first draws the walk untimed (vavodor-render --warmup): on a new pool
# of threads the first hundred or so frames were seen to take two to three times as long as the
# rest, which at 640x400 is a third of the walk's time and says nothing of a frame while playing.
# DIR is a configured build tree (build/ by default) whose vavodor-render is built. By default:
# the demo world's bench.keys, 370 frames after a warm-up of as many, 1920x1200 and 640x400, three
# repetitions, and 1, 2, 4, 8 threads and one a core, as far as the cores this process may use
# allow.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build
data=
keys=$root/worlds/demo/bench.keys
frames=370
warmup=
sizes=1920x1200,640x400
thread_counts=
reps=3

usage() {
  sed -n 's/^# usage: //p; s/^#  \{30\}/  /p' "${BASH_SOURCE[0]}" | head -2 >&2
  exit 2
}
while [[ $# -gt 0 ]]; do
  [[ $# -ge 2 ]] || usage
  case $1 in
    --build) build=$2 ;;
    --data) data=$2 ;;
    --keys) keys=$2 ;;
    --frames) frames=$2 ;;
    --warmup) warmup=$2 ;;
    --sizes) sizes=$2 ;;
    --threads) thread_counts=$2 ;;
    --reps) reps=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ -n $data ]] || data=$build/worlds/demo
[[ -n $warmup ]] || warmup=$frames
render=$build/tools/render/vavodor-render
fail() {
  echo "speedup: $*" >&2
  exit 1
}
[[ -x $render ]] || fail "no $render: build the target vavodor-render first"
[[ -d $data ]] || fail "no world at $data"
[[ -f $keys ]] || fail "no keys file $keys"
[[ $frames =~ ^[0-9]+$ && $frames -ge 1 && $reps =~ ^[0-9]+$ && $reps -ge 1 ]] || usage
[[ $warmup =~ ^[0-9]+$ ]] || usage
# The cores this process may run on (a container or taskset may leave only some), by number.
read -r -a core_ids <<<"$(awk '/^Cpus_allowed_list:/ {
    n = split($2, parts, ",")
    for (i = 1; i <= n; ++i) {
      if (split(parts[i], ends, "-") == 1) ends[2] = ends[1]
      for (c = ends[1]; c <= ends[2]; ++c) printf "%d ", c
    }
  }' /proc/self/status)"
cores=${#core_ids[@]}
[[ $cores -ge 1 ]] || fail "cannot tell which cores this process may use (/proc/self/status)"
if [[ -z $thread_counts ]]; then
  # 1, 2, 4 and 8 as far as the machine has the cores, and one a core.
  thread_counts=$(printf '%s\n' 1 2 4 8 "$cores" | awk -v most="$cores" '$1 <= most' | sort -nu |
    paste -sd, -)
fi
IFS=, read -r -a size_list <<<"$sizes"
IFS=, read -r -a count_list <<<"$thread_counts"
for n in "${count_list[@]}"; do
  [[ $n =~ ^[0-9]+$ && $n -ge 1 ]] || fail "a thread count must be a whole number of 1 or more: $n"
  [[ $n -le $cores ]] || fail "$n threads, but this process may use only $cores cores"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The --bench figures of one run of the walk at size: the command is the rest of the arguments,
# vavodor-render and its own options.
bench_run() {
  local size=$1
  shift
  "$@" --data "$data" --keys "$keys" --frames "$frames" --warmup "$warmup" --size "$size" --bench
}

# The mean ms a frame of one run; extra arguments go to vavodor-render.
frame_ms() {
  local size=$1
  bench_run "$@" | awk '$1 == "ms_per_frame" { print $2; found = 1 } END { exit !found }' ||
    fail "vavodor-render --bench failed at $size: ${*:2}"
}

# A run's mean ms a frame and its fill's ms a frame: on one thread the fill figure over the
# frame's pixels, on n the pool's fill (vavodor-render's strips_fill_ms_per_frame; 0 where the
# pool draws no frame of that size in strips).
run_figures() {
  local size=$1 n=$2
  bench_run "$size" "$render" --threads "$n" |
    awk -v pixels="$(awk -F x '{ print $1 * $2 }' <<<"$size")" -v n="$n" '
      $1 == "ms_per_frame" { ms = $2 }
      $1 == "fill_ns_per_pixel" && n == 1 { fill = $2 * pixels / 1e6 }
      $1 == "strips_fill_ms_per_frame" { fill = $2 }
      END { if (ms == "") exit 1; printf "%s %s\n", ms, fill == "" ? 0 : fill }' ||
    fail "vavodor-render --bench failed at $size on $n threads"
}

# The copies' mean ms a frame: n runs on one thread at once, each on a core of its own.
copies_ms() {
  local size=$1 n=$2 i pids=()
  for ((i = 0; i < n; ++i)); do
    frame_ms "$size" taskset -c "${core_ids[i]}" "$render" --threads 1 >"$scratch/copy$i" &
    pids+=($!)
  done
  for i in "${pids[@]}"; do
    wait "$i" || fail "a copy on one thread failed at $size"
  done
  cat "$scratch"/copy* | awk '{ sum += $1 } END { printf "%.4f\n", sum / NR }'
  rm -f "$scratch"/copy*
}

# best[key]: the fastest figure so far of a run of key.
declare -A best
keep() {
  local key=$1 value=$2
  # A run that failed inside $(...) has said why and left no figure; the benchmark stops here.
  [[ -n $value ]] || exit 1
  if [[ -z ${best[$key]:-} ]] || awk -v a="$value" -v b="${best[$key]}" 'BEGIN { exit !(a < b) }'; then
    best[$key]=$value
  fi
}

for ((rep = 1; rep <= reps; ++rep)); do
  echo "speedup: repetition $rep of $reps" >&2
  for size in "${size_list[@]}"; do
    figures=$(run_figures "$size" 1) || exit 1
    keep "$size one" "${figures% *}"
    keep "$size fill 1" "${figures#* }"
    for n in "${count_list[@]}"; do
      [[ $n -gt 1 ]] || continue
      figures=$(run_figures "$size" "$n") || exit 1
      keep "$size pool $n" "${figures% *}"
      # A pool that draws no frame of this size has no fill figure: none is kept.
      [[ ${figures#* } == 0 ]] || keep "$size fill $n" "${figures#* }"
      keep "$size copies $n" "$(copies_ms "$size" "$n")"
    done
  done
done

printf '%-10s %7s %12s %9s %8s %6s %6s\n' size threads ms_per_frame speed-up ceiling share fill
for size in "${size_list[@]}"; do
  one=${best[$size one]}
  fill_one=${best[$size fill 1]}
  for n in "${count_list[@]}"; do
    awk -v size="$size" -v n="$n" -v one="$one" -v ms="${best[$size pool $n]:-$one}" \
      -v copies="${best[$size copies $n]:-$one}" -v fill_one="$fill_one" \
      -v fill="${best[$size fill $n]:-0}" \
      'BEGIN { up = one / ms; ceiling = n * one / copies
               printf "%-10s %7d %12.4f %9.2f %8.2f %6.2f %6s\n", size, n, ms, up, ceiling,
                      up / ceiling, (fill > 0 ? sprintf("%.2f", fill_one / fill) : "-") }'
  done
done
