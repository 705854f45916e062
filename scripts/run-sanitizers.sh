#!/usr/bin/env bash
# Opt-in sanitizer runs of the test suite (not part of CI: each builds JUCE and the plug-in
# again with its own instrumentation, which takes a while).
#
#   scripts/run-sanitizers.sh address   AddressSanitizer + UndefinedBehaviorSanitizer, whole suite
#   scripts/run-sanitizers.sh thread    ThreadSanitizer, the tests that run threads against each other
#
#   FERROVANE_SANITIZER_JOBS=<n>        build jobs (default 3)
#   FERROVANE_SANITIZER_BUILD_DIR=<dir> default build-asan or build-tsan
#   extra arguments go to ctest (e.g. -R PresetLibraryTests)
#
# Any report fails the run (UBSan does not recover; ASan and TSan stop at the first report).
# Suppressions live in scripts/sanitizers/, each with the reason it is there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
shift || true
jobs="${FERROVANE_SANITIZER_JOBS:-3}"

case "$mode" in
    address)
        flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
        build="${FERROVANE_SANITIZER_BUILD_DIR:-$root/build-asan}"
        # The real-time test replaces the global allocator to count allocations, which the
        # address sanitizer's own allocator makes meaningless.
        targets=(ParameterTests EngineTests ProcessorTests PresetLibraryTests WidgetTests EmbeddedImageTests
                 FacePreviewTests EditorTests EditorWindowTests FerrovaneHostHarness)
        exclude="RealtimeSafetyTests"
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
        export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitizers/ubsan.supp"
        ;;
    thread)
        flags="-fsanitize=thread -fno-omit-frame-pointer"
        build="${FERROVANE_SANITIZER_BUILD_DIR:-$root/build-tsan}"
        targets=(ProcessorTests PresetLibraryTests)
        exclude="NONE"
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/sanitizers/tsan.supp"
        ;;
    *)
        echo "usage: $0 address|thread [ctest arguments]" >&2
        exit 2
        ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFERROVANE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
    > /dev/null
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

if [ "$mode" = thread ]; then
    # Only the programs built above.
    ctest --test-dir "$build" --output-on-failure --timeout 1800 -R "^(ProcessorTests|PresetLibraryTests)$" "$@"
else
    ctest --test-dir "$build" --output-on-failure --timeout 1800 -E "^($exclude)$" "$@"
fi
echo "run-sanitizers: $mode: no report"
