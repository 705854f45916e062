#!/usr/bin/env bash
# Builds the state loader's fuzzer (clang, AddressSanitizer, libFuzzer) in a build folder of
# its own and feeds it a fixed number of inputs, starting from states the plug-in saves
# itself. Building the plug-in and JUCE with clang takes about 3 minutes on 2 cores, the run
# under a minute. A crash, a hang or a broken invariant fails the script and leaves the input
# in <build>/artifacts (replay it with: <build>/FerrovaneStateFuzzer <file>).
#
#   scripts/run-fuzz.sh [runs]          default 20000 inputs
#   FERROVANE_FUZZ_BUILD_DIR=<dir>      default build-fuzz
#   FERROVANE_SKIP_FUZZ=1               do nothing (for a quick local test run)
set -euo pipefail

if [ "${FERROVANE_SKIP_FUZZ:-0}" = "1" ]; then
    echo "run-fuzz: skipped (FERROVANE_SKIP_FUZZ=1)"
    exit 0
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FERROVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${1:-20000}"

for tool in clang clang++; do
    if ! command -v "$tool" > /dev/null; then
        echo "run-fuzz: $tool is missing (scripts/install-deps.sh installs clang and libclang-rt-14-dev)" >&2
        exit 1
    fi
done

CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja > /dev/null
cmake --build "$build" --target FerrovaneStateFuzzer

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"

FERROVANE_FUZZ_SEEDS="$corpus" "$build/FerrovaneStateFuzzer" \
    -runs="$runs" \
    -dict="$root/tests/fuzz/state.dict" \
    -max_len=8192 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/" \
    "$corpus"

echo "run-fuzz: $runs inputs, no crash, hang or broken invariant"
