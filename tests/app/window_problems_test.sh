#!/usr/bin/env bash
# The program in a real window when something is wrong around it: no sound device, a world that
# does not load, a settings folder it cannot write, a screenshot it cannot write. Under Xvfb with
# Mesa's software OpenGL, on the demo world.
#   window_problems_test.sh VAVODOR VAVODOR_REZ DEMO_WORLD_DIR
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail

vavodor=$1
rez=$2
world=$3

for tool in Xvfb xdotool; do
  if ! command -v $tool >/dev/null; then
    echo "$tool is not installed (tools/install-deps.sh installs it); skipping"
    exit 77
  fi
done
if [[ ! -f $world/VAVODOR.REZ ]]; then
  echo "FAILED: no demo world at $world (build the demo_world target)"
  exit 1
fi

work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=own_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/own_display.sh"
start_own_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# In a sanitizer build the display libraries' leaks at exit are not ours (see window_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset XDG_CONFIG_HOME
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

run() {
  timeout 120 "$vavodor" "$@"
}

# A settings folder that has had its first run, so no first-run message comes in between.
seasoned() {
  mkdir -p "$1"
  printf '[VavOdor]\nNumRuns=1\n' >"$1/TARVELIN.INI"
}

# No sound device: ALSA is asked for a device that exists on no machine. One line says that the
# music is off; the sound library's own reports stay off the terminal.
SDL_AUDIODRIVER=alsa AUDIODEV=vavodor-no-such-device run --data "$world" \
  --config "$work/sound" --exit-after 3 >/dev/null 2>"$work/sound.err"
status=$?
[[ $status -eq 0 ]] || fail "without a sound device the exit status is $status"
grep -q "^vavodor: music is off: no audio device" "$work/sound.err" ||
  fail "without a sound device: no line that says the music is off"
grep -q "ALSA lib" "$work/sound.err" && fail "the sound library talks: $(cat "$work/sound.err")"
[[ $(wc -l <"$work/sound.err") -eq 1 ]] ||
  fail "without a sound device stderr holds more than one line: $(cat "$work/sound.err")"

# A world that does not load, unattended: the message names the archive with its folder, the
# entry and the problem; the program ends at once with status 1 and saves nothing.
mkdir -p "$work/nomap" "$work/shortmap"
cp "$world/VAVODOR.REZ" "$work/nomap/"
"$rez" delete "$work/nomap/VAVODOR.REZ" MAP.RAM >/dev/null || fail "cannot delete MAP.RAM"
cp "$work/nomap/VAVODOR.REZ" "$work/shortmap/"
printf 'MAP' >"$work/short.ram"
"$rez" add "$work/shortmap/VAVODOR.REZ" "$work/short.ram" --name MAP.RAM >/dev/null ||
  fail "cannot store a short MAP.RAM"
declare -A says=(
  [nomap]="$work/nomap/VAVODOR.REZ: cannot load the world: MAP.RAM: entry not found"
  [shortmap]="$work/shortmap/VAVODOR.REZ: cannot load the world: MAP.RAM: 3 bytes, shorter than"
)
for name in nomap shortmap; do
  seasoned "$work/$name-config"
  cp "$work/$name-config/TARVELIN.INI" "$work/$name.ini"
  # A run that went on would take an hour to present this many frames.
  run --data "$work/$name" --config "$work/$name-config" --exit-after 100000 \
    >"$work/$name.out" 2>&1
  status=$?
  [[ $status -eq 1 ]] || fail "$name: a world that does not load ends with $status, not 1"
  grep -qF "${says[$name]}" "$work/$name.out" || fail "$name: the message is $(cat "$work/$name.out")"
  cmp -s "$work/$name.ini" "$work/$name-config/TARVELIN.INI" ||
    fail "$name: settings were written after a failed load"
done

# The same with someone at the window: the message box waits; once it is closed (Enter) the
# program ends with status 1 instead of staying on the title picture.
cat >"$work/attended.sh" <<'EOF'
#!/usr/bin/env bash
"$@" &
pid=$!
for _ in $(seq 1 120); do
  sleep 0.5
  kill -0 $pid 2>/dev/null || break
  window=$(xdotool search --name "Tarvelin Ombrel 3D" 2>/dev/null | head -1)
  [[ -n $window ]] && xdotool key --window "$window" Return
done
if kill -0 $pid 2>/dev/null; then
  kill $pid
  wait $pid
  exit 124
fi
wait $pid
EOF
chmod +x "$work/attended.sh"
seasoned "$work/attended-config"
timeout 120 "$work/attended.sh" "$vavodor" \
  --data "$work/nomap" --config "$work/attended-config" >"$work/attended.out" 2>&1
status=$?
[[ $status -eq 124 ]] && fail "after a failed load the program stayed open once its message was closed"
[[ $status -eq 1 ]] || [[ $status -eq 124 ]] ||
  fail "after a failed load and its message closed the exit status is $status, not 1"
grep -qF "${says[nomap]}" "$work/attended.out" || fail "attended: $(cat "$work/attended.out")"

# A settings folder that cannot be made (a file stands in its way): the user is told once, while
# the program runs, with the file and the reason; the run itself goes on and ends normally.
touch "$work/in-the-way"
run --data "$world" --config "$work/in-the-way/config" --exit-after 3 >"$work/blocked.out" \
  2>"$work/blocked.err"
status=$?
[[ $status -eq 0 ]] || fail "with settings that cannot be saved the exit status is $status"
expected="$work/in-the-way/config/TARVELIN.INI: cannot write the settings file: $work/in-the-way: \
Not a directory; the settings of this run will not be kept"
grep -qxF "$expected" "$work/blocked.err" ||
  fail "settings that cannot be saved: $(cat "$work/blocked.err")"
[[ $(grep -c TARVELIN.INI "$work/blocked.err") -eq 1 ]] ||
  fail "settings that cannot be saved are reported more than once: $(cat "$work/blocked.err")"

# A screenshot that cannot be written: said, and the exit status is not 0, so a script can tell.
run --data "$world" --config "$work/shot-config" --exit-after 3 \
  --screenshot "$work/no-such-folder/shot.png" >/dev/null 2>"$work/shot.err"
status=$?
[[ $status -eq 1 ]] || fail "a screenshot that cannot be written exits with $status, not 1"
grep -qF "$work/no-such-folder/shot.png: cannot create the file: No such file or directory" \
  "$work/shot.err" || fail "a screenshot that cannot be written: $(cat "$work/shot.err")"

if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "window problems test passed"
