#!/usr/bin/env bash
# Installs the Debian packages that the suite needs and that are missing; installs nothing when
# all are there. Runs apt-get as root, or through sudo for another user.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming fonts-arphic-ukai
  libsqlite3-dev mdbtools mdbtools-dev libsodium-dev libgif-dev
  libpq-dev postgresql
  xvfb x11-utils x11-xserver-utils xdotool imagemagick dbus at-spi2-core python3-pyatspi desktop-file-utils
  orca speech-dispatcher
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
