#!/usr/bin/env bash
# Installs the Debian packages Quorvane needs to build, run and test; installs nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qcoro-qt6-dev qt6-image-formats-plugins
  libplist-dev libplist++-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-material-design-icons-iconfont fonts-quicksand
  xvfb xauth x11-utils psmisc xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
