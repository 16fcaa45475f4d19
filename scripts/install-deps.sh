#!/usr/bin/env bash
# Installs the Debian packages that the suite needs and that are missing; installs nothing when
# all are there. Runs apt-get as root, or through sudo for another user.
#   install-deps.sh          what building and running need, and what the tests, benchmarks and
#                            package checks need (scripts/test.sh)
#   install-deps.sh --run    only what building and running the programs need (scripts/start.sh)
set -euo pipefail

# Building and running: the compiler and build tools, the toolkit with its X11 and Wayland
# platforms and Chinese texts, the Chinese faces, the data libraries, the password hashing.
run=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-wayland qt6-translations-l10n libxcb1-dev
  fonts-arphic-uming fonts-arphic-ukai
  libsqlite3-dev libpq-dev libsodium-dev libgif-dev
)
# Tests, benchmarks and the package checks: GoogleTest and Google Benchmark, mdbtools' export to
# compare the suite's own Jet reader with, a PostgreSQL server of their own, a graphical session with the accessibility bus
# (Xvfb, and weston for Wayland), the screen reader with the Chinese locale it speaks in for the
# walks, screenshots, Debian's packaging tools, and clang with its fuzzing runtime for the fuzz
# targets.
checks=(
  libgtest-dev libgmock-dev libbenchmark-dev
  mdbtools postgresql
  xvfb x11-utils x11-xserver-utils xdotool imagemagick dbus at-spi2-core python3-pyatspi weston
  orca speech-dispatcher locales
  desktop-file-utils appstream dpkg-dev lintian file
  clang libclang-rt-14-dev
)

case "${1:-}" in
  --run) packages=("${run[@]}") ;;
  "") packages=("${run[@]}" "${checks[@]}") ;;
  *) echo "usage: install-deps.sh [--run]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The screen-reader walks hear Orca as the suite's users do, in Chinese. The locale is named in
# /etc/locale.gen, so that the locales package's own regeneration on an upgrade keeps it.
if [ -z "${1:-}" ] && ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "Generating the locale zh_CN.UTF-8"
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen ||
      "${as_root[@]}" sed -i 's/^# *zh_CN.UTF-8 UTF-8$/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen ||
      echo 'zh_CN.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen
  else
    "${as_root[@]}" localedef -i zh_CN -c -f UTF-8 -A /usr/share/locale/locale.alias zh_CN.UTF-8
  fi
fi
