#!/usr/bin/env bash
# Every menu item and every tool-bar button of the program, pointed at and clicked with the
# mouse in the real window (Xvfb, Mesa's software OpenGL, xdotool), on the demo world.
#   menus_test.sh VAVODOR DEMO_WORLD_DIR
# The program tells where its menus, buttons and dialogs are and what its status bar shows
# (--report-ui, see src/app/ui_report.h), and each command it runs ("ran ..."). Every step
# waits for the line that shows its effect and fails at once when the program ends; no step
# waits for a time. Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail

vavodor=$1
world=$2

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
pid=
xvfb=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=own_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/own_display.sh"
start_own_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# The display libraries' leaks at exit are no concern here (see window_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset XDG_CONFIG_HOME
config=$work/config
ini=$config/TARVELIN.INI
patience=120 # seconds one step may take before the test gives up on it

declare -A prompt=(
  [32771]="Display the rendered scene at normal resolution"
  [32772]="Display the rendered scene at double the resolution"
  [32773]="Display the rendered scene at the window's resolution"
  [32780]="Make the internal rendered scene bigger"
  [32781]="Make the internal rendered scene bigger"
  [32788]="Toggle High Detail on or off"
)
# The message pane shows the prompt of the item under the mouse, the idle text for one without.
prompt_of() {
  echo "${prompt[$1]:-Ready}"
}

die() {
  echo "FAILED: $*"
  if [[ -n $pid ]]; then
    echo "--- what the program told, last lines:"
    tail -n 15 "$out"
    echo "--- its errors:"
    cat "$err"
  fi
  exit 1
}

# Starts the program on the demo world with the report; "name" names its output files.
start() {
  out=$work/$1.out
  err=$work/$1.err
  seen=0
  # Made here, not by the program's redirection, which may come after the first look at them.
  : >"$out"
  : >"$err"
  "$vavodor" --data "$world" --config "$config" --report-ui >"$out" 2>"$err" &
  pid=$!
  wid=
}

# Waits for a line after those already read that is the whole of $1 (a fixed string, or with
# -E an extended regular expression), and reads up to it. A command that runs must be
# expected: passing over a "ran" line fails.
expect() {
  local mode=-F
  if [[ $1 == -E ]]; then
    mode=-E
    shift
  fi
  local deadline=$((SECONDS + patience))
  while true; do
    local alive=1
    kill -0 "$pid" 2>/dev/null || alive=0
    # Only whole lines: the program may be writing the last one.
    local total
    total=$(wc -l <"$out")
    local n
    n=$(sed -n "$((seen + 1)),${total}p" "$out" | grep -n -m1 -x $mode -- "$1" | cut -d: -f1)
    if [[ -n $n ]]; then
      local skipped=
      if ((n > 1)); then
        skipped=$(sed -n "$((seen + 1)),$((seen + n - 1))p" "$out" | grep '^ran ')
      fi
      [[ -z $skipped ]] && seen=$((seen + n)) && return 0
      die "a command ran that was not asked for: $skipped (waiting for '$1')"
    fi
    if [[ $alive -eq 0 ]]; then
      wait "$pid"
      local status=$?
      die "the program ended with status $status while the test waited for '$1'"
    fi
    ((SECONDS < deadline)) || die "no '$1' within $patience s"
    sleep 0.05
  done
}

# The last line read that matched $1 (an extended regular expression for the whole line).
last_read() {
  sed -n "1,${seen}p" "$out" | grep -x -E -- "$1" | tail -n 1
}

# Moves the mouse over the centre that the program told for key $1; sets enabled to 1 or 0.
point() {
  local line
  line=$(last_read "place $1 [0-9]+ [0-9]+ (enabled|disabled)")
  [[ -n $line ]] || die "the program told no place for $1"
  local _ key state
  read -r _ key x y state <<<"$line"
  [[ -n $wid ]] || find_window
  xdo mousemove --window "$wid" "$x" "$y"
  enabled=0
  [[ $state == enabled ]] && enabled=1
}

# xdotool with its arguments, done when it returns: the X server takes each client's requests in
# order but not two clients' (the next run's click could come before this one's move), and the
# answer to a question asked last comes only after the server has done what came before it.
xdo() {
  xdotool "$@" getmouselocation >/dev/null || die "xdotool $* failed"
}

click() {
  xdo click 1
}

find_window() {
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tarvelin Ombrel 3D$' | head -n 1)
  [[ -n $wid ]] || die "no window named 'Tarvelin Ombrel 3D'"
  # No window manager gives the window the keyboard; keys must reach it.
  timeout 60 xdotool windowfocus --sync "$wid" || die "cannot give the window the keyboard"
}

# The width and the detail in the size pane after the last command run; the detail is
# start_detail before the first.
last_width() {
  last_read 'ran [0-9]+ checked=[01] size=.*' | sed -E 's/.* size=([0-9]+) x .*/\1/'
}
last_detail() {
  local detail
  detail=$(last_read 'ran [0-9]+ checked=[01] size=.*' | sed -E 's/.*\((High|Low)\)$/\1/')
  echo "${detail:-$start_detail}"
}

# Checks what command $1 did from its "ran" line, with the size pane before it in width and
# detail.
check_effect() {
  local command=$1 width=$2 detail=$3
  local line
  line=$(last_read "ran $command .*")
  case $command in
  32771) [[ $line == "ran 32771 checked=1 size=320 x 200  ($detail)" ]] ||
    die "Normal gave '$line'" ;;
  32772) [[ $line == "ran 32772 checked=1 size=640 x 400  ($detail)" ]] ||
    die "Doubled gave '$line'" ;;
  32773) [[ $line == "ran 32773 checked=1 "* ]] || die "Window gave '$line'" ;;
  32780) (($(last_width) > width)) || die "Bigger from $width wide gave '$line'" ;;
  32781) (($(last_width) < width)) || die "Smaller from $width wide gave '$line'" ;;
  32788)
    local want=High want_checked=1
    [[ $detail == High ]] && want=Low && want_checked=0
    [[ $line == "ran 32788 checked=$want_checked size="*"($want)" ]] ||
      die "High Detail from $detail gave '$line'"
    ;;
  esac
}

# Runs command $1 from the item or button that the mouse was moved over: a click, then what it
# did. A disabled one does nothing; the next command's line shows that.
run_pointed() {
  local command=$1
  local width detail
  width=$(last_width)
  detail=$(last_detail)
  click
  if [[ $enabled -eq 0 ]]; then
    return
  fi
  expect -E "ran $command .*"
  case $command in
  57664 | 32785 | 32786)
    local dialog=about
    [[ $command == 32785 ]] && dialog=aboutmaker
    [[ $command == 32786 ]] && dialog=quickhelp
    expect -E "state menu=- dialog=$dialog .*"
    point ok
    click
    expect -E "state menu=- dialog=- .*"
    ;;
  32787) ;;
  *) check_effect "$command" "$width" "$detail" ;;
  esac
}

# Opens menu $1 with a click on its title.
open_menu() {
  point "menu:$1"
  click
  expect -E "state menu=$1 dialog=- .*"
}

# Menu $1, item of command $2: pointed at it shows its prompt, clicked it runs.
menu_item() {
  local title=$1 command=$2
  open_menu "$title"
  point "item:$command"
  expect "state menu=$title dialog=- hover=item:$command status=$(prompt_of "$command")"
  run_pointed "$command"
  if [[ $enabled -eq 0 ]]; then
    # A disabled item leaves its menu open; Escape closes it.
    xdo key Escape
    expect -E "state menu=- dialog=- .*"
  elif [[ $command != @(57664|32785|32786|32787) ]]; then
    # The menu closed as the command ran. ImGui takes no click on a menu title in the pass
    # right after a menu closed, where a click that came during a slow command lands.
    expect -E "state menu=- dialog=- .*"
  fi
}

# Tool-bar button of command $1: pointed at it shows its prompt, clicked it runs.
tool_button() {
  local command=$1
  point "button:$command"
  expect "state menu=- dialog=- hover=button:$command status=$(prompt_of "$command")"
  run_pointed "$command"
}

# Waits for the program to end after Exit, and checks that it saved the settings with one run
# more than $1.
expect_saved_exit() {
  local runs_before=$1
  local deadline=$((SECONDS + patience))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || die "the program is still running $patience s after Exit"
    sleep 0.05
  done
  wait "$pid"
  local status=$?
  [[ $status -eq 0 ]] || die "after Exit the exit status is $status, not 0"
  pid=
  local runs
  runs=$(sed -n 's/^NumRuns=//p' "$ini" 2>/dev/null)
  [[ $runs == $((runs_before + 1)) ]] ||
    die "after Exit NumRuns is '$runs', not $((runs_before + 1))"
}

# --- The menus, on a first run: the first-run note is closed with its OK button.
start menus
expect -E "state menu=- dialog=message .*"
point ok
click
expect "ready"
start_detail=Low
for command in 32771 32772 32773 32780 32781 32788; do
  menu_item Display $command
done
menu_item Audio 32823
for command in 57664 32785 32786; do
  menu_item Help $command
done

# Escape closes an open menu, and does nothing else.
for title in File Display Audio Help; do
  open_menu $title
  xdo key Escape
  expect -E "state menu=- dialog=- .*"
done
open_menu Display
point item:32771
expect "state menu=Display dialog=- hover=item:32771 status=$(prompt_of 32771)"
xdo key Escape
expect -E "state menu=- dialog=- .*"

music_before=1
grep -q "music is off" "$err" && music_before=0
menu_item File 32787
expect_saved_exit 0
music=$(sed -n 's/^Music=//p' "$ini")
[[ $music == $((1 - music_before)) ]] || die "Music was $music_before and is $music after Music"

# --- The tool bar, on a second run: each button but Exit, then Exit.
start_detail=Low
grep -q '^HighDetail=1' "$ini" && start_detail=High
start toolbar
expect "ready"
for command in 32771 32772 32773 32780 32781 32788 57664 32785 32786 32787; do
  tool_button $command
done
expect_saved_exit 1

echo "menus test passed"
