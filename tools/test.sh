#!/usr/bin/env bash
# The test command: checks that every include of src/ keeps to its layers (check_layers.sh),
# installs what is missing, then configures, builds and runs every test twice, in a normal build
# (build/) and in an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/), and last
# builds the test program of frames drawn on several threads with ThreadSanitizer (build-tsan/,
# that program alone) and runs it, any race failing the run. Pass --fast to skip the sanitizer
# builds while working.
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

# The renderer and the engine drawing frames on 2, 3, 8 and 15 threads, under ThreadSanitizer.
run_tsan() {
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAVODOR_TSAN=ON \
    -DVAVODOR_BENCH=OFF
  cmake --build build-tsan --parallel "$jobs" --target vavodor-frame-threads-tests
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    build-tsan/tests/engine/vavodor-frame-threads-tests
}

if [[ "${1:-}" != "--fast" ]]; then
  run_tsan
fi
