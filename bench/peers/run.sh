#!/usr/bin/env bash
# VavOdor against the Doom-format software renderers of Debian (chocolate-doom, crispy-doom,
# dsda-doom) on the same work: the same Freedoom 2 maps, imported into VavOdor worlds, seen from
# the same points, turning on the spot by the same 20/2048 of a circle every frame. Prints, per
# map and size, each program's mean renderer cost in ns per pixel, the best peer, VavOdor's cost
# over the best peer's, and the fill figure of vavodor-render --bench from the same run.
#
# usage: bench/peers/run.sh [--build DIR] [--work DIR] [--maps MAP01,...] [--sizes WxH,...]
#                           [--reps N] [--points N] [--peers NAME,...] [--cpu N] [--no-build]
#                           [--threads N [--cpus LIST]]
#
# DIR is a configured build tree (build/ by default; a Release or RelWithDebInfo one), whose
# vavodor-render, vavodor-world and vavodor-peer-inputs it builds first unless --no-build; the
# work goes into --work (DIR/peers-bench), where imported worlds are kept for the next run.
#
# How each frame is measured, alike for every program: the processor time of a whole run of F
# frames at a point, less that of a run of 10 frames at the same point (which pays for starting,
# loading and the screen melt of the games that have one), over F - 10. Processor time leaves
# out the time a program sleeps or waits for its core. Every run is pinned to one core
# (taskset). The repetitions are interleaved: each goes once through every map, point, size and
# program before the next begins. The figure of a program is its total time over its total
# frames, over all points and repetitions: the mean frame.
#
# Renderer only: the peers play a demo with -timedemo (as fast as they can) on a PWAD that holds
# the map with its THINGS replaced by the player start, so no monster or item is drawn or thinks;
# their view fills the screen (no status bar), sound and music are off, and peer_shim.c, loaded
# into them, makes presenting a frame do nothing and tells them that their window has input
# focus. chocolate-doom draws 320x200 only; crispy-doom 320x200 and 640x400; dsda-doom any size.
# VavOdor is vavodor-render, headless, holding the "right" key (a turn of 20/2048 per frame).
# With --threads N (N > 1, or 0 for one a core) VavOdor draws each frame on N threads, pinned to
# the cores of --cpus (a taskset list, every core by default), and its frame is timed by the wall
# clock instead, since its processor time is the sum over its threads; the peers, which draw on
# one core, are timed as before.
# Its column "--bench" is vavodor-render --bench's own mean (the frames alone, by the clock) and
# "fill" the fill figure of the same runs, averaged over the repetitions.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/bench/peers

build=$root/build
work=
maps=MAP01,MAP15,MAP25
sizes=320x200,640x400,1280x800,1920x1200
reps=5
points=8
peers=chocolate-doom,crispy-doom,dsda-doom
cpu=2
threads=1
cpus=0-$(($(nproc) - 1))
build_tools=1
iwad=/usr/share/games/doom/freedoom2.wad

usage() {
  sed -n 's/^# usage: //p; s/^#  \{24\}/  /p' "${BASH_SOURCE[0]}" | head -3 >&2
  exit 2
}
while [[ $# -gt 0 ]]; do
  if [[ $1 == --no-build ]]; then
    build_tools=0
    shift
    continue
  fi
  [[ $# -ge 2 ]] || usage
  case $1 in
    --build) build=$2 ;;
    --work) work=$2 ;;
    --maps) maps=$2 ;;
    --sizes) sizes=$2 ;;
    --reps) reps=$2 ;;
    --points) points=$2 ;;
    --peers) peers=$2 ;;
    --cpu) cpu=$2 ;;
    --threads) threads=$2 ;;
    --cpus) cpus=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ $reps =~ ^[1-9][0-9]*$ && $points =~ ^[1-9][0-9]*$ && $cpu =~ ^[0-9]+$ &&
  $threads =~ ^[0-9]+$ ]] || usage
# VavOdor's cores and clock: one core and processor time, or several and the wall clock.
if [[ $threads == 1 ]]; then
  vav_cpus=$cpu
else
  vav_cpus=$cpus
fi
work=${work:-$build/peers-bench}
IFS=, read -ra map_list <<<"$maps"
IFS=, read -ra size_list <<<"$sizes"
IFS=, read -ra peer_list <<<"$peers"

fail() {
  echo "peers: $*" >&2
  exit 1
}

# --- what it needs -----------------------------------------------------------------------------
"$root/tools/install-deps.sh"
[[ -f $iwad ]] || fail "$iwad is missing (Debian package freedoom)"
for peer in "${peer_list[@]}"; do
  case $peer in
    chocolate-doom | crispy-doom | dsda-doom) ;;
    *) fail "unknown peer $peer (chocolate-doom, crispy-doom, dsda-doom)" ;;
  esac
  command -v "$peer" >/dev/null || [[ -x /usr/games/$peer ]] || fail "$peer is not installed"
done
export PATH=$PATH:/usr/games
for size in "${size_list[@]}"; do
  [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || fail "size $size: expected WxH"
done
if [[ $build_tools == 1 ]]; then
  cmake --build "$build" --target vavodor-render vavodor-world vavodor-peer-inputs >/dev/null ||
    fail "cannot build the tools in $build (configure it first: see HACKING.md)"
fi
render=$build/tools/render/vavodor-render
world=$build/tools/world/vavodor-world
inputs=$build/bench/peers/vavodor-peer-inputs
for tool in "$render" "$world" "$inputs"; do
  [[ -x $tool ]] || fail "$tool is missing"
done
"$world" import --help >/dev/null 2>&1 || fail "$world has no import command"

mkdir -p "$work"
work=$(cd "$work" && pwd)
cc -O2 -Wall -Wextra -shared -fPIC "$here/peer_shim.c" -o "$work/peer_shim.so" -ldl ||
  fail "cannot compile peer_shim.c (needs libsdl2-dev)"

# The peers keep their settings in a home of their own, written afresh.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
rm -rf "$HOME" "$work/cfg"
mkdir -p "$HOME" "$work/cfg"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
printf 'screenblocks 11\ndetaillevel 0\nshow_messages 0\n' >"$work/cfg/default.cfg"
printf 'fullscreen 0\n' >"$work/cfg/chocolate-doom.cfg"
for hires in 0 1; do
  printf 'fullscreen 0\ncrispy_hires %s\ncrispy_uncapped 0\ncrispy_vsync 0\ncrispy_widescreen 0\n' \
    "$hires" >"$work/cfg/crispy-doom-$hires.cfg"
done

# Frames of a run, by size: whole turns (a turn is 102.4 frames) and enough work at every size
# that the frames, not the start, make up most of a run.
frames_for() {
  case $1 in
    320x200) echo 512 ;;
    640x400) echo 205 ;;
    *) echo 103 ;;
  esac
}
readonly base_frames=10
readonly turn=-640 # a demo's turn a tic, 1/65536 of a circle: 20/2048 to the right

# The command line of a peer at a size into the array cmd; empty when it does not draw that size.
peer_command() {
  local peer=$1 size=$2 pwad=$3 demo=$4
  local common=(-iwad "$iwad" -file "$pwad" -timedemo "$demo" -nosound -nomusic)
  cmd=()
  case $peer:$size in
    chocolate-doom:320x200)
      cmd=(chocolate-doom "${common[@]}" -noblit -config "$work/cfg/default.cfg"
        -extraconfig "$work/cfg/chocolate-doom.cfg") ;;
    crispy-doom:320x200 | crispy-doom:640x400)
      local hires=0
      [[ $size == 640x400 ]] && hires=1
      cmd=(crispy-doom "${common[@]}" -noblit -config "$work/cfg/default.cfg"
        -extraconfig "$work/cfg/crispy-doom-$hires.cfg") ;;
    dsda-doom:*)
      cmd=(dsda-doom "${common[@]}" -geom "${size}w" -assign render_wipescreen=0
        uncapped_framerate=0 screenblocks=11 hudadd_demoprogressbar=0 hud_displayed=0 show_messages=0) ;;
  esac
  if [[ ${#cmd[@]} -gt 0 ]]; then
    cmd=(env LD_PRELOAD="$work/peer_shim.so" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${cmd[@]}")
  fi
}

# --- the inputs: points, PWADs, demos, worlds --------------------------------------------------
echo "peers: preparing ${map_list[*]} at ${size_list[*]}, $points points a map, $reps repetitions" >&2
declare -A frames_of
for size in "${size_list[@]}"; do
  frames_of[$size]=$(frames_for "$size")
done
for frames in $base_frames "${frames_of[@]}"; do
  echo "$frames right" >"$work/turn-$frames.keys"
done

# The points of a map: things of the map, spread over it (vavodor-peer-inputs points), each
# facing east: the runs turn whole circles, so the facing does not matter, and a facing that is a
# multiple of 90 degrees lets the import keep the map's corners on whole units. A point is kept
# when the imported world starts the viewer where the import says (vavodor-render --trace);
# the others are skipped, and named, for every program alike.
for map in "${map_list[@]}"; do
  dir=$work/$map
  mkdir -p "$dir"
  for frames in $base_frames "${frames_of[@]}"; do
    "$inputs" demo "$map" "$frames" "$turn" "$dir/turn-$frames.lmp"
  done
  : >"$dir/points.txt"
  n=0
  while read -r x y _ && [[ $n -lt $points ]]; do
    source=$dir/source-$x,$y
    data=$dir/world-$x,$y
    # An import is kept while the tool that made it stays the same.
    stamp=$(stat -c %Y "$world")
    if [[ $(cat "$data.stamp" 2>/dev/null) != "$stamp" ]]; then
      rm -rf "$source" "$data" "$data.stamp"
      if "$world" import "$iwad" "$map" -o "$source" --start "$x,$y,0" >"$data.log" 2>&1 &&
        "$world" build "$source" -o "$data" >>"$data.log" 2>&1; then
        sed -n 's/.*start at (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2/p' "$data.log" | head -1 >"$data.start"
      else
        echo "failed" >"$data.start"
      fi
      echo "$stamp" >"$data.stamp"
    fi
    read -r want_x want_z <"$data.start" || true
    if [[ $want_x == failed ]]; then
      echo "peers: $map: skipping the point ($x, $y): $(grep -v '^MAP' "$data.log" | tail -1)" >&2
      continue
    fi
    trace=$("$render" --data "$data" --keys "$work/turn-$base_frames.keys" --frames 2 --trace)
    read -r _ at_x _ at_z yaw0 _ <<<"$(sed -n 1p <<<"$trace")"
    read -r _ _ _ _ yaw1 _ <<<"$(sed -n 2p <<<"$trace")"
    # The peers' demos turn 20/2048 a frame; so must the key.
    [[ $((yaw1 - yaw0)) == 20 ]] ||
      fail "vavodor-render turns by $((yaw1 - yaw0))/2048 a frame, the peers by 20/2048"
    if [[ -z $want_z || $((at_x - want_x)) -lt -2 || $((at_x - want_x)) -gt 2 ||
      $((at_z - want_z)) -lt -2 || $((at_z - want_z)) -gt 2 ]]; then
      echo "peers: $map: skipping the point ($x, $y): vavodor-render starts at ($at_x, $at_z)," \
        "the import at (${want_x:-?}, ${want_z:-?})" >&2
      continue
    fi
    "$inputs" pwad "$iwad" "$map" "$x" "$y" 0 "$dir/point$n.wad"
    echo "$x $y $data" >>"$dir/points.txt"
    n=$((n + 1))
  done < <("$inputs" points "$iwad" "$map" 1000)
  [[ $n -gt 0 ]] || fail "$map: no point to measure at"
  [[ $n -eq $points ]] || echo "peers: $map: only $n points" >&2
done

# --- the runs ----------------------------------------------------------------------------------
results=$work/results.txt
: >"$results"
log=$work/last-run.log

# Runs one program at one point and size, frames frames; appends its seconds (processor time, or
# for VavOdor on several threads the wall clock) to the results line being built in the variable
# line.
timed_run() {
  local what=$1 frames=$2
  shift 2
  local out status cpu_s wall_s cores=$cpu
  [[ $what == vavodor ]] && cores=$vav_cpus
  out=$("$inputs" time "$log" taskset -c "$cores" "$@")
  read -r cpu_s status wall_s <<<"$out"
  [[ $what == vavodor && $threads != 1 ]] && cpu_s=$wall_s
  case $what in
    vavodor) [[ $status == 0 ]] || fail "vavodor-render failed ($*): $(tail -3 "$log")" ;;
    *) grep -qi "timed $frames gametics" "$log" ||
      fail "$what did not play its demo of $frames tics (exit $status; $*): $(tail -3 "$log")" ;;
  esac
  line+=" $cpu_s"
}

programs=(vavodor "${peer_list[@]}")
for ((rep = 0; rep < reps; ++rep)); do
  echo "peers: repetition $((rep + 1)) of $reps" >&2
  for map in "${map_list[@]}"; do
    dir=$work/$map
    n=0
    while read -r x y data; do
      for size in "${size_list[@]}"; do
        frames=${frames_of[$size]}
        # Each repetition starts with another program, so none is always run first.
        count=${#programs[@]}
        for ((k = 0; k < count; ++k)); do
          program=${programs[$(((k + rep) % count))]}
          line="$rep $map $n $size $program $frames $base_frames"
          if [[ $program == vavodor ]]; then
            timed_run vavodor "$frames" "$render" --data "$data" --size "$size" \
              --keys "$work/turn-$frames.keys" --frames "$frames" --threads "$threads"
            timed_run vavodor "$base_frames" "$render" --data "$data" --size "$size" \
              --keys "$work/turn-$base_frames.keys" --frames "$base_frames" --threads "$threads"
            # The engine's own figures of the same frames, and the fill figure, in every
            # repetition: the host's speed drifts, and the fill figure of one moment is no
            # measure of the frames of another.
            taskset -c "$vav_cpus" "$render" --data "$data" --size "$size" \
              --keys "$work/turn-$frames.keys" --frames "$frames" --bench \
              --threads "$threads" >"$log" ||
              fail "vavodor-render --bench failed: $(tail -3 "$log")"
            line+=" $(awk '$1 == "ns_per_pixel" { n = $2 } $1 == "fill_ns_per_pixel" { f = $2 }
                           END { print n, f }' "$log")"
          else
            peer_command "$program" "$size" "$dir/point$n.wad" "$dir/turn-$frames.lmp"
            [[ ${#cmd[@]} -gt 0 ]] || continue
            timed_run "$program" "$frames" "${cmd[@]}"
            peer_command "$program" "$size" "$dir/point$n.wad" "$dir/turn-$base_frames.lmp"
            timed_run "$program" "$base_frames" "${cmd[@]}"
          fi
          echo "$line" >>"$results"
        done
      done
      n=$((n + 1))
    done <"$dir/points.txt"
  done
done

# --- the table ---------------------------------------------------------------------------------
# results: rep map point size program frames base_frames cpu cpu_base [bench_ns fill_ns]
awk -v threads="$threads" -v peers="${peer_list[*]}" -v maps="${map_list[*]}" -v sizes="${size_list[*]}" '
  {
    key = $2 SUBSEP $4 SUBSEP $5
    split($4, wh, "x")
    ns[key] += ($8 - $9) * 1e9
    px[key] += ($6 - $7) * wh[1] * wh[2]
    rk = key SUBSEP $1
    rns[rk] += ($8 - $9) * 1e9
    rpx[rk] += ($6 - $7) * wh[1] * wh[2]
    if ($5 == "vavodor" && NF >= 11) { bench[key] += $10; fill[key] += $11; runs[key]++ }
    if ($1 + 1 > reps) reps = $1 + 1
    point[$2 SUBSEP $3] = 1
  }
  END {
    for (q in point) ++points
    np = split(peers, peer, " ")
    nm = split(maps, map, " ")
    ns_ = split(sizes, size, " ")
    printf "%-6s %-10s %8s", "map", "size", "vavodor"
    for (p = 1; p <= np; ++p) printf " %14s", peer[p]
    printf "  %-14s %6s %13s %8s %6s %8s\n", "best_peer", "ratio", "range", "--bench", "fill", \
      "vav/fill"
    for (m = 1; m <= nm; ++m) for (s = 1; s <= ns_; ++s) {
      k = map[m] SUBSEP size[s]
      v = (k SUBSEP "vavodor") in px ? ns[k SUBSEP "vavodor"] / px[k SUBSEP "vavodor"] : -1
      best = ""; bestv = 0
      printf "%-6s %-10s %8.3f", map[m], size[s], v
      for (p = 1; p <= np; ++p) {
        pk = k SUBSEP peer[p]
        if (pk in px) {
          f = ns[pk] / px[pk]
          printf " %14.3f", f
          if (best == "" || f < bestv) { best = peer[p]; bestv = f }
        } else printf " %14s", "-"
      }
      if (best == "") { printf "  %-14s %6s %13s", "-", "-", "-" }
      else {
        lo = 1e9; hi = -1e9
        for (r = 0; r < reps; ++r) {
          vr = rns[k SUBSEP "vavodor" SUBSEP r] / rpx[k SUBSEP "vavodor" SUBSEP r]
          br = rns[k SUBSEP best SUBSEP r] / rpx[k SUBSEP best SUBSEP r]
          if (vr / br < lo) lo = vr / br
          if (vr / br > hi) hi = vr / br
        }
        printf "  %-14s %6.2f %6.2f-%-6.2f", best, v / bestv, lo, hi
      }
      n = runs[k SUBSEP "vavodor"]
      if (n > 0) {
        fv = fill[k SUBSEP "vavodor"] / n
        printf " %8.3f %6.3f %8.2f\n", bench[k SUBSEP "vavodor"] / n, fv, (fv > 0 ? v / fv : 0)
      } else printf " %8s %6s %8s\n", "-", "-", "-"
    }
    printf "\nns per pixel of the mean frame, over %d points and %d repetitions", points / nm, reps
    printf "; ratio: vavodor over the best peer, range: that ratio over the repetitions;\n"
    printf "--bench, fill: vavodor-render --bench figures, mean of the repetitions; vav/fill: vavodor over fill\n"
    if (threads != 1) printf "vavodor: drawing on %s threads (0: one a core), timed by the wall clock\n", threads
  }' "$results" | tee "$work/table.txt"

# The same table in Markdown, as the README shows it.
awk 'NR == 1 {
       printf "| Map | Size | VavOdor"
       for (i = 4; i <= NF - 6; ++i) printf " | %s", $i
       print " | best peer | VavOdor / best peer (range) | fill | VavOdor / fill |"
       printf "|---|---|---"
       for (i = 4; i <= NF - 6; ++i) printf "|---"
       print "|---|---|---|---|"
       columns = NF
       next
     }
     NF == columns {
       printf "| %s | %s | %s", $1, $2, $3
       for (i = 4; i <= NF - 6; ++i) printf " | %s", $i
       printf " | %s | %s (%s) | %s | %s |\n", $(NF - 5), $(NF - 4), $(NF - 3), $(NF - 1), $NF
     }' "$work/table.txt" >"$work/table.md"
echo "peers: the table is in $work/table.txt and, in Markdown, $work/table.md" >&2
