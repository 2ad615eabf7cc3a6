#!/usr/bin/env bash
# Installs the Debian packages Croaktown builds, tests and runs with.
# This is the only list of them; it does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev libcli11-dev
  libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  xvfb xauth x11-apps xdotool imagemagick jq
  clang libclang-rt-14-dev
  fonts-dejavu-core
)

# One dpkg query for the whole list (a query per package made every launch wait); a package
# dpkg does not know is left out of its answer, so it counts as missing too.
declare -A installed=()
while read -r name status; do
  [ "$status" = installed ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
