#!/usr/bin/env bash
# Rebuilds every picture in resources/ from the drawing code in this folder.
# Builds on the vendored JUCE (third_party/JUCE); needs the fonts "Nimbus Sans" (fonts-urw-base35) and
# "DejaVu Sans" (fonts-dejavu-core), and optipng for the final lossless squeeze.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${ARTWORK_BUILD_DIR:-$repo/build-artwork}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j3
"$build/FerrovaneArtwork_artefacts/Release/FerrovaneArtwork" "$repo/resources" "$@"

if command -v optipng > /dev/null; then
    # Keep 8-bit RGBA: no colour-type, bit-depth or palette reduction.
    optipng -quiet -o2 -nb -nc -np -strip all "$repo"/resources/{Ferrovane_,HGX_,Mga_}*.png
else
    echo "optipng not found: the pictures are written but not squeezed" >&2
fi
