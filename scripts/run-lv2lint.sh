#!/usr/bin/env bash
# Checks the built LV2 bundle with lv2lint 0.15.1, the LV2 plug-in checker, which Debian 12
# does not package. Builds it once from its source archive into build-tests/lv2lint and runs
# it as `lv2lint -M nopack -S all` (-M nopack leaves out the check of stripped symbols, which a
# development build fails by design). Exits non-zero when lv2lint reports a FAIL; its WARNs and
# NOTEs are printed. Not part of CI: the archive is not in the repository.
# Usage: scripts/run-lv2lint.sh [lv2lint-0.15.1.tar.gz]   (after building Ferrovane_LV2)
# Needs: meson libelf-dev liblilv-dev lv2-dev libcurl4-openssl-dev libx11-dev
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
archive="${1:-/work/shared/tools/lv2lint-0.15.1.tar.gz}"
bundle="$root/build-tests/Ferrovane_artefacts/Release/LV2/MGAFerrovane.lv2"
work="$root/build-tests/lv2lint"
uri="https://mossgrove.audio/plugins/ferrovane"

[ -d "$bundle" ] || { echo "run-lv2lint: build the LV2 bundle first (ninja -C build-tests Ferrovane_LV2)" >&2; exit 2; }

if [ ! -x "$work/lv2lint-0.15.1/build/lv2lint" ]; then
    [ -f "$archive" ] || { echo "run-lv2lint: no lv2lint source archive at $archive" >&2; exit 2; }
    command -v meson > /dev/null || { echo "run-lv2lint: meson is missing" >&2; exit 2; }
    mkdir -p "$work"
    tar xzf "$archive" -C "$work"
    (cd "$work/lv2lint-0.15.1" && meson setup build -Delf-tests=enabled -Dx11-tests=enabled > /dev/null && ninja -C build > /dev/null)
fi

# lv2lint finds plug-ins through LV2_PATH: the bundle alone in a folder of its own, beside the
# LV2 schemas it needs.
path="$work/path"
rm -rf "$path"
mkdir -p "$path"
cp -r "$bundle" "$path/"

status=0
report="$(LV2_PATH="$path:/usr/lib/lv2" "$work/lv2lint-0.15.1/build/lv2lint" -M nopack -S all "$uri" 2>&1)" || status=$?
echo "$report"
fails="$(grep -c '\[FAIL\]' <<< "$report" || true)"
warns="$(grep -c '\[WARN\]' <<< "$report" || true)"
echo "run-lv2lint: $fails FAIL, $warns WARN (lv2lint exit status $status)"
[ "$fails" -eq 0 ] && [ "$status" -eq 0 ]
