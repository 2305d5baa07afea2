#!/usr/bin/env bash
# `cmake --install BUILD --prefix P` into a folder of one's own: the files are where desktops
# and man look for them, the installed programs run, and vavodor finds its world by itself
# (current folder, then the user's data folder, then the installed demo world), also after the
# installation is moved elsewhere.
#   install_prefix.sh CMAKE BUILD_DIR VERSION
set -uo pipefail

cmake=$1
build=$2
version=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/installed_files.sh"
source "$here/../app/own_display.sh"

if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.out" 2>&1; then
  cat "$work/install.out"
  echo "FAILED: cmake --install"
  exit 1
fi
check_installed "$work/prefix" "$build" "$version"

if ! command -v Xvfb >/dev/null; then
  echo "note: Xvfb is not installed; the program's own search for its world is not run"
else
  start_own_display "$work"
  moved=$work/moved/somewhere
  mkdir -p "$(dirname "$moved")"
  mv "$work/prefix" "$moved"
  export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
  # As in the window test: the display libraries' leaks at exit are none of ours.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset XDG_DATA_HOME XDG_CONFIG_HOME
  mkdir -p "$work/home" "$work/empty" "$work/cwd-world" "$work/xdg/vavodor"
  cp "$moved/share/vavodor/worlds/demo/VAVODOR.REZ" "$work/cwd-world/"
  broken=$work/broken.rez
  echo "not an archive" >"$broken"

  # Runs the installed vavodor without --data from folder $1 with the environment after it;
  # prints the exit status, and the output in $work/run.out.
  play_from() {
    local folder=$1
    shift
    (cd "$folder" && env HOME="$work/home" "$@" \
      "$moved/bin/vavodor" --config "$work/config" --exit-after 3 >"$work/run.out" 2>&1)
    echo $?
  }
  world_of() {
    case $1 in
      0) echo "a world" ;;
      *) echo "no world (status $1: $(tr '\n' ' ' <"$work/run.out"))" ;;
    esac
  }

  status=$(play_from "$work/empty")
  [[ $status == 0 ]] || fail "from an empty folder the installed demo world is not found: $(world_of "$status")"

  # A user's world comes before the installed one: a broken one there is the one loaded.
  cp "$broken" "$work/xdg/vavodor/VAVODOR.REZ"
  status=$(play_from "$work/empty" XDG_DATA_HOME="$work/xdg")
  [[ $status == 1 ]] && ! grep -q "Can't find resource file" "$work/run.out" ||
    fail "the world in \$XDG_DATA_HOME/vavodor is not preferred to the installed one ($status)"
  mkdir -p "$work/home/.local/share/vavodor"
  cp "$broken" "$work/home/.local/share/vavodor/VAVODOR.REZ"
  status=$(play_from "$work/empty")
  [[ $status == 1 ]] ||
    fail "without XDG_DATA_HOME, ~/.local/share/vavodor is not preferred to the installed world ($status: $(cat "$work/run.out"))"

  # The current folder comes first of all.
  status=$(play_from "$work/cwd-world" XDG_DATA_HOME="$work/xdg")
  [[ $status == 0 ]] || fail "the world in the current folder is not preferred: $(world_of "$status")"

  # Nowhere a world: the usual message, and where it looked.
  rm -rf "$moved/share/vavodor" "$work/home/.local/share/vavodor"
  status=$(play_from "$work/empty")
  [[ $status == 1 ]] && grep -q "Can't find resource file" "$work/run.out" &&
    grep -q "$moved/share/vavodor/worlds/demo" "$work/run.out" ||
    fail "without any world: status $status, $(cat "$work/run.out")"
fi

if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "install test passed"
