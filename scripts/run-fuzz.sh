#!/usr/bin/env bash
# Builds the fuzzers (clang, AddressSanitizer, libFuzzer) in a build folder of their own, one
# build of the plug-in and JUCE for all of them, and feeds each a bounded number of inputs:
#   state       host state blobs           (seeds: saved by the plug-in, tests/fuzz/corpus/state)
#   preset      user preset files          (seeds: tests/fuzz/corpus/preset)
#   automation  host automation and audio  (seeds: tests/fuzz/corpus/automation)
# Building takes about 3 minutes on 2 cores, the runs about a minute together. A crash, a
# hang or a broken invariant fails the script and leaves the input in <build>/artifacts
# (replay it with: <build>/Ferrovane<Name>Fuzzer <file>).
#
#   scripts/run-fuzz.sh [runs]          default 20000 state inputs (a quarter as many preset
#                                       files, a tenth as many automation runs)
#   FERROVANE_FUZZ_SECONDS=<s>          time bound per fuzzer, default 40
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
seconds="${FERROVANE_FUZZ_SECONDS:-40}"

for tool in clang clang++; do
    if ! command -v "$tool" > /dev/null; then
        echo "run-fuzz: $tool is missing (scripts/install-deps.sh installs clang and libclang-rt-14-dev)" >&2
        exit 1
    fi
done

CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja > /dev/null
cmake --build "$build" --target FerrovaneStateFuzzer FerrovanePresetFileFuzzer FerrovaneAutomationFuzzer

artifacts="$build/artifacts"
mkdir -p "$artifacts"

# fuzz <name> <program> <runs> <max input length> [more libFuzzer options]
fuzz() {
    local name="$1" program="$2" count="$3" maxlen="$4"
    shift 4
    local corpus="$build/corpus-$name"
    mkdir -p "$corpus"
    "$build/$program" \
        -runs="$count" \
        -max_total_time="$seconds" \
        -max_len="$maxlen" \
        -timeout=10 \
        -rss_limit_mb=2048 \
        -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" \
        "$@" \
        "$corpus" "$root/tests/fuzz/corpus/$name"
    echo "run-fuzz: $name: no crash, hang or broken invariant"
}

FERROVANE_FUZZ_SEEDS="$build/corpus-state" fuzz state FerrovaneStateFuzzer "$runs" 8192 -dict="$root/tests/fuzz/state.dict"
fuzz preset FerrovanePresetFileFuzzer "$((runs / 4))" 8192 -dict="$root/tests/fuzz/state.dict"
fuzz automation FerrovaneAutomationFuzzer "$((runs / 10))" 384
