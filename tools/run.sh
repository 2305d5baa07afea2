#!/usr/bin/env bash
# The run command: installs what is missing, builds the program and the demo world (in build/,
# or in $VAVODOR_BUILD_DIR), and starts vavodor on the demo world. Arguments go to vavodor (for
# example --config DIR).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "run: no display to open the window on; use 'xvfb-run -a tools/run.sh' for a virtual one," \
       "or build/tools/render/vavodor-render for pictures without a window" >&2
  exit 1
fi

build=${VAVODOR_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target vavodor demo_world
exec "$build/src/app/vavodor" --data "$build/worlds/demo" "$@"
