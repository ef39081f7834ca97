#!/usr/bin/env bash
# Installs every Debian 12 package the terminal, its tests and its screenshot scripts need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-declarative-dev libqt6sql6-sqlite libqt6sql6-mysql libgl-dev
  libsqlite3-dev sqlite3
  libopencv-core-dev libopencv-imgcodecs-dev libopencv-videoio-dev
  libgtest-dev libgmock-dev
  xvfb xauth x11-xserver-utils x11-utils xdotool imagemagick
  mariadb-server mariadb-client php-cli php-mysql openssl ca-certificates
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  dpkg-dev lintian ccache
  openbox
  galera-4 mariadb-backup socat rsync nginx php-fpm
  php-twig php-mbstring phpunit
  chromium chromium-driver python3-selenium
  libxlsxwriter-dev libzip-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
