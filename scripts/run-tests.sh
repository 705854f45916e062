#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the whole test suite
# (the editor tests under a virtual X display, then a short fuzzing run of the state loader).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tests"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"
"$root/scripts/check-vendored-juce.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900

if [ -x "$root/scripts/run-fuzz.sh" ]; then
    "$root/scripts/run-fuzz.sh"
fi
