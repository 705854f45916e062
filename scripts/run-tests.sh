#!/usr/bin/env bash
# Installs the dependencies, builds what the tests run and runs the whole test suite
# (the editor tests under a virtual X display), then short fuzzing runs (scripts/run-fuzz.sh).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tests"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"
"$root/scripts/check-vendored-juce.sh"

# Only what the tests run: the test programs and the VST3 and LV2 bundles they host (the
# FerrovaneTests target), not the Standalone application or the benchmarks.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DFERROVANE_BUILD_TESTS=ON -DFERROVANE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$jobs" --target FerrovaneTests
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900

if [ -x "$root/scripts/run-fuzz.sh" ]; then
    "$root/scripts/run-fuzz.sh"
fi
