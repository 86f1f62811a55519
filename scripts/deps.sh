#!/usr/bin/env bash
# Installs the Debian packages the build needs.
set -euo pipefail
PACKAGES=(build-essential cmake pkg-config clang-14 libclang-rt-14-dev
  libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev libvorbis-dev libogg-dev
  libfreetype-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev)
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
