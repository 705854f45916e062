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
        # Every test program except the two that replace the global allocator to count what the
        # audio thread allocates, which the address sanitizer's own allocator makes meaningless.
        # FerrovaneHostHarness brings the VST3 and LV2 bundles, built with the same flags.
        targets=(ParameterTests EngineTests WidgetTests EmbeddedImageTests FacePreviewTests ProcessorTests
                 FerrovaneHostHarness PresetLibraryTests EditorTests GameModelTests GamePainterTests
                 EditorWindowTests UpdateCheckTests FaceWarningTests GearAndAboutTests UpdateUnloadTests
                 PresetBrowserTests EditorWiringTests)
        exclude="RealtimeSafetyTests|HostAllocations"
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
        export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitizers/ubsan.supp"
        ;;
    thread)
        flags="-fsanitize=thread -fno-omit-frame-pointer"
        build="${FERROVANE_SANITIZER_BUILD_DIR:-$root/build-tsan}"
        # The programs that run threads against each other: host restores, audio and the window
        # loop in the processor and preset tests, the update check's request thread.
        targets=(ProcessorTests PresetLibraryTests UpdateCheckTests)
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
    # Only the programs built above (their tests carry the programs' names).
    only="$(IFS='|'; echo "${targets[*]}")"
    ctest --test-dir "$build" --output-on-failure --timeout 1800 -R "^($only)$" "$@"
else
    ctest --test-dir "$build" --output-on-failure --timeout 1800 -E "^($exclude)$" "$@"
fi
echo "run-sanitizers: $mode: no report"
