#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing MGA Ferrovane needs.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libasound2-dev libjack-jackd2-dev       # JUCE (vendored in third_party/JUCE): audio devices
    libfreetype-dev libfontconfig1-dev      #   fonts
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libcurl4-openssl-dev                    #   the update check
    libxtst-dev                             # window tests press real mouse buttons
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth                              # editor tests run under a virtual display
    liblilv-dev lv2-dev lilv-utils serdi sordi  # LV2 tests: a lilv host, the LV2 schemas, lv2_validate, lv2info
    fonts-urw-base35 fonts-liberation2 fonts-dejavu-core
    clang libclang-rt-14-dev                # the state-blob fuzzer
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
