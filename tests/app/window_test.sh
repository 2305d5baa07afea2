#!/usr/bin/env bash
# The program in a real window: under Xvfb with Mesa's software OpenGL, on the demo world.
#   window_test.sh VAVODOR SCREENSHOT_CHECK DEMO_WORLD_DIR
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail

vavodor=$1
check=$2
world=$3

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed (tools/install-deps.sh installs it); skipping"
  exit 77
fi
if [[ ! -f $world/VAVODOR.REZ ]]; then
  echo "FAILED: no demo world at $world (build the demo_world target)"
  exit 1
fi

work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=own_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/own_display.sh"
start_own_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# In a sanitizer build: the leaks LeakSanitizer finds at exit are the display libraries' (D-Bus,
# and Mesa's driver, unloaded before the report), which no change here can mend. Memory errors
# are still caught; the program's own leaks are the unit tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset XDG_CONFIG_HOME
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

run() {
  "$vavodor" "$@"
}

numruns() {
  sed -n 's/^NumRuns=//p' "$work/config/TARVELIN.INI" 2>/dev/null
}

run --data "$world" --config "$work/config" --exit-after 20 --screenshot "$work/first.png" \
  >"$work/first.out" 2>"$work/first.err"
status=$?
[[ $status -eq 0 ]] || fail "first run exited with $status: $(cat "$work/first.err")"
grep -q "also runs under DOS!  Just run REVEVAD.EXE" "$work/first.out" ||
  fail "no first-run message on the first run"
[[ $(numruns) == 1 ]] || fail "NumRuns after the first run is '$(numruns)', not 1"
if [[ -f $work/first.png ]]; then
  "$check" "$work/first.png" 640 400 || fail "the screenshot does not show the whole window"
else
  fail "no screenshot written"
fi

run --data "$world" --config "$work/config" --exit-after 3 >"$work/second.out" 2>&1
status=$?
[[ $status -eq 0 ]] || fail "second run exited with $status"
grep -q "REVEVAD" "$work/second.out" && fail "the first-run message came again"
[[ $(numruns) == 2 ]] || fail "NumRuns after the second run is '$(numruns)', not 2"

# Without the archive: the message, status 1, nothing saved.
mkdir -p "$work/empty"
run --data "$work/empty" --config "$work/noconfig" --exit-after 3 >"$work/none.out" 2>&1
status=$?
[[ $status -eq 1 ]] || fail "without the archive the exit status is $status, not 1"
grep -q "ERROR - Can't find resource file!" "$work/none.out" ||
  fail "without the archive: no message ($(cat "$work/none.out"))"
[[ -e $work/noconfig ]] && fail "without the archive settings were written"

# Without a display: one line that says what to do.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$vavodor" --data "$world" \
  --config "$work/nodisplay" --exit-after 1 >"$work/nodisplay.out" 2>&1
status=$?
[[ $status -eq 1 ]] || fail "without a display the exit status is $status, not 1"
grep -q "xvfb-run" "$work/nodisplay.out" || fail "without a display: $(cat "$work/nodisplay.out")"

if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "window test passed"
