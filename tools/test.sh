#!/usr/bin/env bash
# The test command: checks that every include of src/ keeps to its layers (check_layers.sh),
# installs what is missing, then configures, builds and runs every test twice, in a normal build
# (build/) and in an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/). Pass
# --fast to skip the sanitizer build while working.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/tools/check_layers.sh"
"$root/tools/install-deps.sh"

jobs=$(nproc)
run_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ "${1:-}" != "--fast" ]]; then
  run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DVAVODOR_SANITIZE=ON -DVAVODOR_BENCH=OFF
fi
