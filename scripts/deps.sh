#!/usr/bin/env bash
# Installs the Debian packages Quorvane needs; installs nothing when all are present.
#   scripts/deps.sh run    what building and running the program and the simulated Mac takes
#   scripts/deps.sh test   that, and what the tests and benchmarks take as well (the default)
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qcoro-qt6-dev qt6-image-formats-plugins
  libplist-dev
  libxcb1-dev libxcb-xfixes0-dev
  fonts-material-design-icons-iconfont fonts-quicksand
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils psmisc xdotool
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
  echo "usage: $0 [run|test]" >&2
  exit 2
  ;;
esac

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
