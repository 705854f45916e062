#!/usr/bin/env bash
# Installs the dependencies, builds MGA Ferrovane in Release and installs the plug-ins
# for the current user: VST3 into ~/.vst3, LV2 into ~/.lv2.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DFERROVANE_BUILD_TESTS=OFF -DFERROVANE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target Ferrovane_VST3 Ferrovane_LV2 Ferrovane_Standalone

artefacts="$build/Ferrovane_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/MGAFerrovane.vst3" "$HOME/.lv2/MGAFerrovane.lv2"
cp -r "$artefacts/VST3/MGAFerrovane.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/MGAFerrovane.lv2" "$HOME/.lv2/"

echo
echo "Installed:"
echo "  VST3        $HOME/.vst3/MGAFerrovane.vst3"
echo "  LV2         $HOME/.lv2/MGAFerrovane.lv2"
echo "  Standalone  $artefacts/Standalone/MGAFerrovane"
