#!/usr/bin/env bash
# The level editor in a real window, end to end: under Xvfb with Mesa's software OpenGL, on a copy
# of the demo world, driven with xdotool as a user drives it (the menus and dialogs by mouse, the
# Build commands by their keys), then the archive examined with the project's tools.
#   editor_window_test.sh VAVODOR VAVODOR_REZ VAVODOR_MAP_DIFF DEMO_WORLD_DIR [picking]
# With "picking" it also selects by clicking in the view and by Enter, which needs the engine's
# picking (Engine::PickAt) to name what drew a pixel, and changes the clicked wall: its texture by
# key, a flag box in Edit Wall, and its sector's intensity in Edit Sector.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
#
# The program tells the test what it does through its trace (VAVODOR_EDITOR_TRACE, see
# src/editor/ui/ui_trace.h): the commands it handles, the status bar's text, the selection, the
# message boxes, and where its windows, menus and buttons lie, so that the test clicks where they
# are drawn.
set -uo pipefail

vavodor=$1
rez=$2
mapdiff=$3
world=$4
mode=${5:-basic}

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
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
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

mkdir -p "$work/world" "$work/original" "$work/config"
cp "$world/VAVODOR.REZ" "$work/world/"
cp "$world/VAVODOR.REZ" "$work/original/"
printf '[VavOdor]\nNumRuns=1\n' >"$work/config/TARVELIN.INI"
extract() {  # extract ARCHIVE ENTRY OUT
  "$rez" extract "$1" "$2" -o "$3" >/dev/null || fail "cannot extract $2 from $1"
}
for entry in MAP.RAM ABMPOBJS.TXT APLYOBJS.TXT; do
  extract "$work/original/VAVODOR.REZ" $entry "$work/original/$entry"
done

# The driver runs inside the virtual display: it starts the program, acts, and waits for the
# trace to say what happened. Each run leaves its trace in $work/runN.out and what the driver
# found out in $work/runN.facts.
cat >"$work/driver.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
vavodor=$1 work=$2 run=$3 mode=$4
out=$work/$run.out
facts=$work/$run.facts
problems=$work/$run.failures
: >"$facts"
: >"$problems"
# Also called inside $(...): each failure is a line of a file, said on stderr.
fail() {
  echo "FAILED ($run): $*" >&2
  echo "$*" >>"$problems"
}
fact() { echo "$1=$2" >>"$facts"; }

VAVODOR_EDITOR_TRACE=1 "$vavodor" --editor --data "$work/world" --config "$work/config" \
  >"$out" 2>"$work/$run.err" &
pid=$!

mark=0
# The trace lines since the last mark.
since() { tail -n +$((mark + 1)) "$out"; }
setmark() { mark=$(wc -l <"$out"); }
# Waits up to 20 s for a line of the trace since the mark that matches the extended regular
# expression; prints it.
await() {
  local line
  for _ in $(seq 1 80); do
    line=$(since | grep -E -m1 -- "$1")
    if [[ -n $line ]]; then
      echo "$line"
      return 0
    fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.25
  done
  fail "no trace line /$1/ (the last ones: $(since | tail -3 | tr '\n' '|'))"
  return 1
}
# The centre of a traced window, menu or control: "x y" in window pixels, from its last line.
centre() {
  local line
  for _ in $(seq 1 40); do
    line=$(grep -F "editor: item $1 at " "$out" | tail -1)
    [[ -n $line ]] && break
    sleep 0.25
  done
  if [[ -z $line ]]; then
    fail "no place traced for $1"
    echo "0 0"
    return 1
  fi
  echo "$line" | awk '{ n = NF; print int($(n-3) + $(n-1) / 2), int($(n-2) + $n / 2) }'
}
# ImGui reads a key while it is held in a frame; the program's own accelerators read the press.
# A key that ends the program leaves its release nowhere to go: xdotool's complaint is dropped.
key() {
  xdotool keydown --window "$window" "$1"
  sleep 0.15
  xdotool keyup --window "$window" "$1" 2>/dev/null
  sleep 0.2
}
# A warped pointer raises no input-device events, after which SDL would still report the old
# place to ImGui; a step of one pixel there and back raises them.
move() {
  xdotool mousemove --window "$window" $1 $2
  xdotool mousemove_relative 1 0
  xdotool mousemove_relative -- -1 0
  sleep 0.3
}
click() { move $1 $2; xdotool click 1; sleep 0.3; }
click_item() { click $(centre "$1"); }

if ! ready=$(await '^editor: ready'); then
  kill $pid 2>/dev/null
  exit 1
fi
window=$(xdotool search --name "Tarvelin Ombrel 3D - Level Editor" | head -1)
[[ -n $window ]] || fail "no window whose title says the editor is on"
# "ready; camera in Sector 0: floor 0, ceiling 256, intensity 0; 37 bitmap objects, ..."
fact ready "${ready#editor: ready; }"
view=$(await '^editor: view at ') || exit 1
read -r left top width height <<<"$(echo "$view" | sed -E 's/.*view at ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+);.*/\1 \2 \3 \4/')"
sector=$(echo "$ready" | sed -E 's/.*camera in Sector ([0-9]+): floor (-?[0-9]+),.*/\1/')
floor=$(echo "$ready" | sed -E 's/.*camera in Sector ([0-9]+): floor (-?[0-9]+),.*/\2/')
intensity=$(echo "$ready" | sed -E 's/.*, intensity (-?[0-9]+);.*/\1/')
fact sector "$sector"

if [[ $run == run1 ]]; then
  if [[ $mode == picking ]]; then
    # PICKING: a click on the stone wall left of the passage selects that wall and its sector.
    setmark
    click $((left + width / 10)) $((top + height * 4 / 10))
    await '^editor: pick [0-9]+ [0-9]+: wall$' >/dev/null
    selected=$(await '^editor: selection Wall [0-9]+ \(sector [0-9]+\): [A-Z]+, flags 0x[0-9A-F]{3}$')
    wall=$(echo "$selected" | sed -E 's/.*Wall ([0-9]+) .*/\1/')
    fact wall "$wall"
    wallSector=$(echo "$selected" | sed -E 's/.*\(sector ([0-9]+)\).*/\1/')
    fact wallSector "$wallSector"
    wallFlags=$(echo "$selected" | sed -E 's/.*flags 0x([0-9A-F]+)$/\1/')
    fact wallFlags "$wallFlags"
    await "^editor: status Wall $wall " >/dev/null
    # Its next texture (Shift+F10) is in the next frame's selection.
    setmark
    key shift+F10
    texture=$(await '^editor: note Wall texture [0-9]+$' | sed -E 's/.* ([0-9]+)$/\1/')
    fact wallTexture "$texture"
    await "^editor: selection Wall $wall " >/dev/null
    # Edit Wall: a click on "Transparent Surface" turns its bit over in "Value:", which OK
    # writes; the flags' bits without a box are dropped by the click.
    setmark
    key w
    await '^editor: window Edit Wall at' >/dev/null
    sleep 0.3
    click_item "Edit Wall/flags/Transparent Surface"
    click_item "Edit Wall/OK"
    await '^editor: note Wall changed$' >/dev/null
    flags=$(printf '%03X' $(((0x$wallFlags & 0x1B8) ^ 0x20)))
    await "^editor: selection Wall $wall \\(sector [0-9]+\\): [A-Z]+, flags 0x$flags$" >/dev/null
    # Edit Sector on the wall's sector: its intensity typed over.
    setmark
    key s
    await '^editor: window Edit Sector at' >/dev/null
    sleep 0.3
    click_item "Edit Sector/Intensity:"
    key ctrl+a
    xdotool type --window "$window" --delay 100 -- -12
    sleep 0.3
    click_item "Edit Sector/OK"
    await '^editor: note Sector changed$' >/dev/null
    [[ $wallSector == "$sector" ]] && intensity=-12
    # The floor under the wall's sector, then Escape, then Enter on the middle of the view.
    setmark
    click $((left + width / 2)) $((top + height * 95 / 100))
    await '^editor: pick [0-9]+ [0-9]+: floor$' >/dev/null
    await '^editor: selection Sector [0-9]+: floor -?[0-9]+, ceiling -?[0-9]+, intensity -?[0-9]+$' \
      >/dev/null
    setmark
    key Escape
    await '^editor: selection none$' >/dev/null
    setmark
    key Return
    await '^editor: pick [0-9]+ [0-9]+: (wall|floor|ceiling|bitmap object|polygon object)$' >/dev/null
    await '^editor: selection [A-Z]' >/dev/null
    setmark
    key Escape
    await '^editor: selection none$' >/dev/null
  fi

  # Build > Floor > Raise Height by mouse, on the camera's sector since no sector is selected.
  setmark
  click_item "Menu/Build"
  move $(centre "Build/Floor")
  click_item "Floor/Raise Height"
  await '^editor: command 32804$' >/dev/null
  await "^editor: note Floor height $((floor + 2))$" >/dev/null
  # Its floor's next texture by key, then the Textures window puts LAVA on the floor.
  setmark
  key alt+F10
  await '^editor: note Floor texture [0-9]+$' >/dev/null
  setmark
  key t
  await '^editor: window Textures at' >/dev/null
  click_item "Textures/entry LAVA"
  click_item "Textures/Floor"
  click_item "Textures/Apply"
  await '^editor: note LAVA put on the floor$' >/dev/null
  click_item "Textures/Hide"

  # Add Bitmap Object: OK without a choice (Enter, then the button) is refused in a message box,
  # which the Enter that opened it leaves open and the next Enter closes; then BUSH, moved by
  # Edit Bitmap's Inc X.
  setmark
  key ctrl+b
  await '^editor: window Add Bitmap Object at' >/dev/null
  sleep 0.3
  key Return
  await '^editor: message You must select an object!$' >/dev/null
  sleep 0.5
  key Return
  sleep 0.5
  click_item "Add Bitmap Object/OK"
  sleep 0.5
  key Return
  sleep 0.5
  [[ $(since | grep -c '^editor: message You must select an object!$') -eq 2 ]] ||
    fail "OK without a choice: $(since | grep -c 'You must select') messages, not 2"
  setmark
  click_item "Add Bitmap Object/entry 2"
  click_item "Add Bitmap Object/OK"
  added=$(await '^editor: note BUSH added at \(-?[0-9]+, -?[0-9]+, -?[0-9]+\)$')
  fact added "$(echo "$added" | sed -E 's/.*\((.*)\)$/\1/')"
  await '^editor: selection Bitmap object BUSH at ' >/dev/null
  setmark
  key b
  await '^editor: window Edit Bitmap at' >/dev/null
  sleep 0.3
  click_item "Edit Bitmap/Inc X"
  await '^editor: selection Bitmap object BUSH at ' >/dev/null
  click_item "Edit Bitmap/OK"

  # A body added, turned in Edit Polygon, then deleted there after a Yes: it is not saved.
  setmark
  key ctrl+p
  await '^editor: window Add Polygon Object at' >/dev/null
  sleep 0.3
  click_item "Add Polygon Object/entry 1"
  click_item "Add Polygon Object/OK"
  await '^editor: note PYRAMID added at ' >/dev/null
  setmark
  key p
  await '^editor: window Edit Polygon at' >/dev/null
  sleep 0.3
  click_item "Edit Polygon/+##Y"
  click_item "Edit Polygon/Spin Y"
  click_item "Edit Polygon/Delete"
  await '^editor: question Delete Polygon Object, are you sure\?$' >/dev/null
  sleep 0.3
  xdotool type --window "$window" y
  await '^editor: answer Yes$' >/dev/null
  await '^editor: note Polygon object deleted$' >/dev/null
  await '^editor: selection Bitmap object BUSH at ' >/dev/null

  # Save All, then a change that is not saved: asked at Exit, Cancel goes on, No ends.
  setmark
  key ctrl+s
  await '^editor: note Saved the map, 38 bitmap objects and 4 polygon objects into VAVODOR.REZ; backups MAP.ORG, ABMPOBJS.ORG, APLYOBJS.ORG$' \
    >/dev/null
  setmark
  key F6
  await "^editor: note Sector intensity $((intensity + 1))$" >/dev/null
  setmark
  key ctrl+z
  await '^editor: note Undone: Increase Intensity$' >/dev/null
  key ctrl+y
  await '^editor: note Redone: Increase Intensity$' >/dev/null
  setmark
  key ctrl+x
  await '^editor: question Save changes to VAVODOR.REZ\?$' >/dev/null
  sleep 0.3
  key Escape
  await '^editor: answer Cancel$' >/dev/null
  sleep 0.5
  kill -0 $pid 2>/dev/null || fail "Cancel ended the program"
  setmark
  click_item "Menu/File"
  click_item "File/Exit"
  await '^editor: question Save changes to VAVODOR.REZ\?$' >/dev/null
  sleep 0.3
  # The program ends at the key press; the key's release then finds no window.
  xdotool type --window "$window" n 2>/dev/null
  await '^editor: answer No$' >/dev/null
else
  # The second run: a change, and Yes at Exit saves it.
  setmark
  key F5
  await "^editor: note Sector intensity $((intensity - 1))$" >/dev/null
  setmark
  key ctrl+x
  await '^editor: question Save changes to VAVODOR.REZ\?$' >/dev/null
  sleep 0.3
  key Return
  await '^editor: answer Yes$' >/dev/null
  await '^editor: note Saved the map' >/dev/null
fi

for _ in $(seq 1 40); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.25
done
if kill -0 $pid 2>/dev/null; then
  fail "the program did not end"
  kill $pid
fi
wait $pid
status=$?
[[ $status -eq 0 ]] || fail "the program ended with $status: $(cat "$work/$run.err")"
[[ ! -s $problems ]]
EOF
chmod +x "$work/driver.sh"
drive() {
  timeout 240 "$work/driver.sh" "$vavodor" "$work" "$1" "$mode" || fail "$1 failed"
}
fact() { sed -n "s/^$2=//p" "$work/$1.facts"; }

# Run 1: edit, save, edit again and leave without saving.
drive run1
sector=$(fact run1 sector)
mkdir -p "$work/saved"
cp "$work/world/VAVODOR.REZ" "$work/saved/"
for entry in MAP.RAM ABMPOBJS.TXT APLYOBJS.TXT; do
  extract "$work/saved/VAVODOR.REZ" $entry "$work/saved/$entry"
done

# The map holds exactly the floor raised by 2 and LAVA (texture 17) on it, and in picking mode the
# clicked wall's new texture and flags and its sector's intensity; the intensity change after the
# save was not.
"$mapdiff" "$work/original/VAVODOR.REZ" "$work/saved/VAVODOR.REZ" >"$work/map.diff" ||
  fail "cannot compare the maps"
old=$("$mapdiff" "$work/original/VAVODOR.REZ" "$work/original/VAVODOR.REZ")
[[ -z $old ]] || fail "the map differs from itself: $old"
floor=$(fact run1 ready | sed -E 's/.*floor (-?[0-9]+),.*/\1/')
{
  echo "sector $sector: floor height $floor -> $((floor + 2))"
  sed -n "s/^sector $sector: floor texture \([0-9]*\) -> .*/sector $sector: floor texture \1 -> 17/p" \
    "$work/map.diff"
  if [[ $mode == picking ]]; then
    wall=$(fact run1 wall)
    sed -n "s/^wall $wall: texture \([0-9]*\) -> .*/wall $wall: texture \1 -> $(fact run1 wallTexture)/p" \
      "$work/map.diff"
    flags=$((0x$(fact run1 wallFlags)))
    echo "wall $wall: flags $flags -> $(((flags & 0x1B8) ^ 0x20))"
    sed -n "s/^\(sector $(fact run1 wallSector): intensity -\{0,1\}[0-9]*\) -> .*/\1 -> -12/p" \
      "$work/map.diff"
  fi
} | sort >"$work/map.expected"
if ! diff "$work/map.expected" <(sort "$work/map.diff") >"$work/map.difference"; then
  fail "the saved map holds other changes than expected: $(cat "$work/map.difference")"
fi
[[ $(wc -l <"$work/map.expected") -eq $([[ $mode == picking ]] && echo 5 || echo 2) ]] ||
  fail "the saved map lacks a change: $(cat "$work/map.diff")"
# In the file itself a sector's intensity is stored plus 128 (see src/world/map_format.h).
if [[ $mode == picking ]]; then
  mapfields=($(od -An -v -t d4 -w4 "$work/saved/MAP.RAM"))
  at=$((6 + mapfields[2] * 2 + mapfields[3] * 7))  # the first region record, in fields
  for ((r = 0; r < mapfields[4]; ++r)); do at=$((at + 1 + mapfields[at])); done
  for ((s = 0; s < $(fact run1 wallSector); ++s)); do at=$((at + 8 + mapfields[at])); done
  [[ ${mapfields[at + 7]} -eq $((-12 + 128)) ]] ||
    fail "sector $(fact run1 wallSector): stored intensity ${mapfields[at + 7]}, not $((-12 + 128))"
fi

# The placed pictures: those of the world in their order, then BUSH (template 2) two units east
# of where it was added, on the floor; the bodies as they were.
read -r ax ay az <<<"$(fact run1 added | tr -d ,)"
{
  cat "$work/original/ABMPOBJS.TXT"
  printf '2 %d %d %d 0 0\r\n' $((ax + 2)) "$ay" "$az"
} >"$work/bitmaps.expected"
cmp -s "$work/bitmaps.expected" "$work/saved/ABMPOBJS.TXT" ||
  fail "ABMPOBJS.TXT: $(diff "$work/bitmaps.expected" "$work/saved/ABMPOBJS.TXT" | tr '\r\n' ' |')"
# The bodies spin while they are seen, and are saved at the angles they have reached, resting on
# the floor as turned.
unturned() { awk '{ $3 = $5 = $6 = $7 = "-"; print }' "$1"; }
cmp -s <(unturned "$work/original/APLYOBJS.TXT") <(unturned "$work/saved/APLYOBJS.TXT") ||
  fail "APLYOBJS.TXT: $(diff <(unturned "$work/original/APLYOBJS.TXT") \
    <(unturned "$work/saved/APLYOBJS.TXT") | tr '\r\n' ' |')"

# The backups beside the archive hold what it held before; one save makes no MAP.PRV.
cmp -s "$work/original/MAP.RAM" "$work/world/MAP.ORG" || fail "MAP.ORG is not the map as loaded"
cmp -s "$work/original/ABMPOBJS.TXT" "$work/world/ABMPOBJS.ORG" || fail "ABMPOBJS.ORG differs"
cmp -s "$work/original/APLYOBJS.TXT" "$work/world/APLYOBJS.ORG" || fail "APLYOBJS.ORG differs"
[[ -e $work/world/MAP.PRV ]] && fail "one save wrote MAP.PRV"

# Run 2 starts on the saved world, changes the light and saves by answering Yes at Exit.
drive run2
ready=$(fact run2 ready)
[[ $ready == "camera in Sector $sector: floor $((floor + 2)), "*"; 38 bitmap objects, 4 polygon objects" ]] ||
  fail "the second start does not show the saved world: $ready"
# The camera's sector is lit as saved: in picking mode it may be the clicked wall's.
intensity=$(echo "$ready" | sed -E 's/.*, intensity (-?[0-9]+);.*/\1/')
[[ $mode == picking && $(fact run1 wallSector) == "$sector" ]] && lit=-12 || lit=0
[[ $intensity == "$lit" ]] || fail "the second start shows intensity $intensity, not $lit"
diff <("$mapdiff" "$work/saved/VAVODOR.REZ" "$work/world/VAVODOR.REZ") \
  <(echo "sector $sector: intensity $lit -> $((lit - 1))") >/dev/null ||
  fail "the save at Exit: $("$mapdiff" "$work/saved/VAVODOR.REZ" "$work/world/VAVODOR.REZ")"
# A new run's first save makes its backups again, from what the run started with.
cmp -s "$work/saved/MAP.RAM" "$work/world/MAP.ORG" || fail "run 2: MAP.ORG is not the map it loaded"
cmp -s "$work/saved/ABMPOBJS.TXT" "$work/world/ABMPOBJS.ORG" || fail "run 2: ABMPOBJS.ORG differs"
[[ -e $work/world/MAP.PRV ]] && fail "run 2: one save wrote MAP.PRV"

if [[ $failures -ne 0 ]]; then
  for run in run1 run2; do
    [[ -f $work/$run.out ]] && { echo "--- $run trace:"; grep -v ' item ' "$work/$run.out" | tail -40; }
  done
  exit 1
fi
echo "editor window test ($mode) passed"
