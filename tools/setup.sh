#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# "setup.sh fuzz" adds clang and libFuzzer's runtime, which only tools/fuzz.sh uses.
set -euo pipefail

packages=(
    cmake ninja-build g++ lld ccache pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev libconfig-dev
    apache2 python3-aiosmtpd python3-websockets curl
    xvfb x11-utils xdotool iproute2 iputils-ping util-linux
    fonts-dejavu-core librsvg2-bin
    qt6-svg-dev adwaita-icon-theme
)
if [ "${1:-}" = fuzz ]; then
    # libclang-rt-dev is the runtime (libFuzzer included) of Debian's default clang.
    packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
