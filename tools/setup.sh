#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# clang checks that each unit compiles on its own (tools/check-units.sh); its clang-query finds the
# places that give the device a command (tools/command-senders.py). "setup.sh fuzz" adds
# libFuzzer's runtime, which only tools/fuzz.sh uses.
set -euo pipefail

packages=(
    cmake ninja-build g++ lld ccache pkg-config git clang clang-tools
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev libconfig-dev
    apache2 python3-aiosmtpd python3-websockets curl
    xvfb x11-utils xdotool imagemagick iproute2 iputils-ping util-linux
    fonts-dejavu-core librsvg2-bin
    qt6-svg-dev adwaita-icon-theme
    nodejs
)
# Debian's Node.js comes without npm; some other builds of it bring their own.
command -v npm >/dev/null 2>&1 || packages+=(npm)
if [ "${1:-}" = fuzz ]; then
    # libclang-rt-dev is the runtime (libFuzzer included) of Debian's default clang.
    packages+=(libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The sACN monitor's tests take the published "sacn" package as an independent sender: one pinned
# version, kept below the tree's build folder.
sacn_version=4.6.2
sacn_dir="$(cd "$(dirname "$0")/.." && pwd)/build/npm"
installed=$(node -p "require('$sacn_dir/node_modules/sacn/package.json').version" 2>/dev/null || true)
if [ "$installed" != "$sacn_version" ]; then
    mkdir -p "$sacn_dir"
    npm install --prefix "$sacn_dir" --no-save --no-package-lock --no-audit --no-fund --ignore-scripts \
        "sacn@$sacn_version"
fi
