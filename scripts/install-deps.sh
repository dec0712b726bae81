#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Vemmit needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6
  libsqlite3-dev sqlite3 libsndfile1-dev libbenchmark-dev libglib2.0-dev
  xvfb xauth python3-pyatspi at-spi2-core dbus dbus-daemon dbus-x11 faketime pulseaudio pulseaudio-utils sox
  imagemagick poppler-utils fonts-dejavu-core xdg-utils x11-utils xdotool libglib2.0-bin python3-gi openbox libxcb1-dev
  procps mount tzdata
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
