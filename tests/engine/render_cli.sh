#!/usr/bin/env bash
# vavodor-render end to end on the demo world: two runs give the same bytes, the row order,
# picking and a warm-up do not change the picture, the outputs have their formats, the trace of a
# fixed walk shows the camera walking, stopped by a closed wall and by a "No Entry" floor,
# climbing and falling; and every error gives exit status 1 with one line on stderr.
#
# usage: render_cli.sh VAVODOR_RENDER VAVODOR_REZ DATA_DIR TRACE_KEYS BENCH_KEYS
set -euo pipefail

render=$1
rez=$2
data=$3
trace_keys=$4
bench_keys=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

expect_error() {
  local got=0
  "$@" >out.txt 2>err.txt || got=$?
  [[ $got == 1 ]] || fail "$* exited $got, expected 1 ($(cat err.txt))"
  [[ $(wc -l <err.txt) == 1 ]] || fail "$*: not one line on stderr: $(cat err.txt)"
  [[ ! -s out.txt ]] || fail "$*: wrote to stdout"
}

# --- the same input gives the same bytes, in either row order -------------------------------
"$render" --data "$data" --keys "$bench_keys" --frames 300 --raw a.raw --png a.png
"$render" --data "$data" --keys "$bench_keys" --frames 300 --raw b.raw
cmp a.raw b.raw || fail "two runs gave different frames"
[[ $(stat -c %s a.raw) == $((320 * 200)) ]] || fail "the raw frame is not 320 x 200 bytes"
"$render" --data "$data" --keys "$bench_keys" --frames 300 --orientation 1 --raw c.raw
cmp a.raw c.raw || fail "a bottom-up canvas gave another picture"
"$render" --data "$data" --keys "$bench_keys" --frames 300 --pick --raw e.raw
cmp a.raw e.raw || fail "recording what drew each pixel (--pick) changed the picture"
[[ $(head -c 8 a.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "not a PNG"
"$render" --data "$data" --size 322x101 --raw d.raw
[[ $(stat -c %s d.raw) == $((320 * 101)) ]] || fail "the width's low bits are not cleared"

# --- a warm-up changes neither the frames nor the walk ---------------------------------------
# On a canvas large enough for the pool of 3 threads to draw; the walk throws balls and passes
# spinning objects, whose state the warm-up's own frames move on before the world is loaded again.
"$render" --data "$data" --keys "$bench_keys" --size 480x300 --threads 3 --frames 150 --trace \
  --raw-frames f.raw >f.trace
"$render" --data "$data" --keys "$bench_keys" --size 480x300 --threads 3 --frames 150 --trace \
  --warmup 120 --raw-frames g.raw >g.trace
cmp f.raw g.raw || fail "--warmup changed the frames"
cmp f.trace g.trace || fail "--warmup changed the walk"
# Frames paced as the window paces them, the threads woken ahead of each, are the same frames.
"$render" --data "$data" --keys "$bench_keys" --size 480x300 --threads 3 --frames 150 --trace \
  --frame-rate 500 --raw-frames h.raw >h.trace
cmp f.raw h.raw || fail "--frame-rate changed the frames"
cmp f.trace h.trace || fail "--frame-rate changed the walk"
"$render" --data "$data" --keys "$bench_keys" --size 480x300 --threads 3 --frames 20 --bench \
  --frame-rate 500 >bench.txt
grep -Eq '^wake_ahead_ms [0-9.]+$' bench.txt || fail "no lead of the paced frames: $(cat bench.txt)"

# --- the trace of a fixed walk ---------------------------------------------------------------
"$render" --data "$data" --keys "$trace_keys" --frames 400 --trace >trace.txt
[[ $(wc -l <trace.txt) == 400 ]] || fail "not one trace line per frame"
awk 'NF != 8 { exit 1 }' trace.txt || fail "a trace line without its eight fields"
"$render" --data "$data" --keys "$trace_keys" --frames 400 --trace >trace2.txt
cmp trace.txt trace2.txt || fail "two traces differ"
# Every check names frames of the trace keys file; see the comments there.
check() {
  local what=$1 from=$2 to=$3 expected=${4:-}
  awk -v what="$what" -v from="$from" -v to="$to" -v expected="$expected" '
    $1 == from { x0 = $2; y0 = $3; z0 = $4; s0 = $8 }
    $1 > from && $1 <= to {
      if (what == "walks" && $2 == px && $4 == pz) bad = "stood still at frame " $1
      if (what == "stopped" && ($2 != x0 || $4 != z0)) bad = "moved at frame " $1
      if (what == "rises" && $3 < py) bad = "went down at frame " $1
      if (what == "falls" && $3 > py) bad = "went up at frame " $1
    }
    $1 >= from && $1 <= to { px = $2; py = $3; pz = $4; last_y = $3; last_s = $8 }
    END {
      if (what == "rises" && last_y <= y0) bad = "ended no higher"
      if (what == "falls" && last_y >= y0) bad = "ended no lower"
      if (what == "sector" && last_s != expected) bad = "ended in sector " last_s
      if (bad != "") { print bad; exit 1 }
    }' trace.txt >why.txt || fail "trace: frames $from-$to do not show '$what $expected': $(cat why.txt)"
}
# shellcheck source=/dev/null
source <(sed -n 's/^# check: //p' "$trace_keys")

# --- benchmark figures -----------------------------------------------------------------------
"$render" --data "$data" --keys "$bench_keys" --frames 20 --bench >bench.txt
for field in frames ms_per_frame median_ms_per_frame fps ns_per_pixel fill_ns_per_pixel; do
  grep -Eq "^$field [0-9.]+$" bench.txt || fail "--bench has no $field: $(cat bench.txt)"
done
grep -q '^frames 20$' bench.txt || fail "--bench counts the wrong frames"
# ms_per_frame, fps and ns_per_pixel are one figure, the mean frame, in three units.
awk '{ v[$1] = $2 }
  END {
    ms = v["ms_per_frame"]; px = 320 * 200
    if (ms <= 0) exit 1
    if (v["ns_per_pixel"] * px / 1e6 / ms < 0.98 || v["ns_per_pixel"] * px / 1e6 / ms > 1.02) exit 1
    if (v["fps"] * ms / 1000 < 0.98 || v["fps"] * ms / 1000 > 1.02) exit 1
  }' bench.txt || fail "--bench figures of different frames: $(cat bench.txt)"
# The warm-up's frames are not counted, nor are their strips.
"$render" --data "$data" --keys "$bench_keys" --frames 20 --bench --warmup 7 --size 480x300 \
  --threads 2 >bench.txt
grep -q '^frames 20$' bench.txt || fail "--bench --warmup counts the wrong frames: $(cat bench.txt)"
grep -Eq '^strips_draw_ms_per_frame [0-9.]+$' bench.txt || fail "no strips figure: $(cat bench.txt)"
grep -Eq '^strips_fill_ms_per_frame [0-9.]+$' bench.txt ||
  fail "--bench --threads 2 has no pool's fill figure: $(cat bench.txt)"
# The pool's fill comes after the picture is written, which it overwrites.
"$render" --data "$data" --keys "$bench_keys" --frames 20 --size 480x300 --threads 2 --raw a.raw
"$render" --data "$data" --keys "$bench_keys" --frames 20 --size 480x300 --threads 2 --raw b.raw \
  --bench >bench.txt
cmp -s a.raw b.raw || fail "--bench --threads 2 changed the picture written"
"$render" --data "$data" --keys "$bench_keys" --frames 20 --bench --size 480x300 >bench.txt
! grep -q '^strips_fill' bench.txt || fail "one thread has a pool's fill figure: $(cat bench.txt)"
"$render" --data "$data" --keys "$bench_keys" --frames 20 --bench --pick >bench.txt
grep -Eq "^ns_per_pixel [0-9.]+$" bench.txt || fail "--bench --pick has no figures: $(cat bench.txt)"

# --- errors ----------------------------------------------------------------------------------
expect_error "$render" --data "$work/nowhere"
expect_error "$render" --data "$data" --size 320
expect_error "$render" --data "$data" --size 2x200
expect_error "$render" --data "$data" --size 320x0
expect_error "$render" --data "$data" --orientation 3
expect_error "$render" --data "$data" --frames 0
expect_error "$render" --data "$data" --warmup -1
expect_error "$render" --data "$data" --frame-rate -1
expect_error "$render" --data "$data" --bogus
printf '5 up\n3 up+jump\n' >bad.keys
expect_error "$render" --data "$data" --keys bad.keys
grep -q 'bad.keys:2' err.txt || fail "the bad keys line is not named: $(cat err.txt)"
expect_error "$render" --data "$data" --keys missing.keys
mkdir broken
cp "$data/VAVODOR.REZ" broken/
"$rez" delete broken/VAVODOR.REZ DUNES.BIN
expect_error "$render" --data broken
grep -q 'DUNES.BIN' err.txt || fail "the failing entry is not named: $(cat err.txt)"
head -c 100 "$data/VAVODOR.REZ" >broken/VAVODOR.REZ
expect_error "$render" --data broken
echo "render_cli: all checks passed"
