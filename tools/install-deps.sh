#!/bin/sh
# Installs what building, playing and testing Gravelorn needs on Debian.
set -e
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  libgtest-dev libbenchmark-dev \
  libsdl2-dev libsdl2-mixer-dev libimgui-dev \
  python3 python3-pil python3-numpy fonts-dejavu-core \
  clang clang-format libclang-rt-14-dev sox \
  libsdl2-ttf-dev libfontconfig-dev libx11-dev libxext-dev zlib1g-dev \
  desktop-file-utils appstream groff-base libxml2-utils shared-mime-info \
  xvfb openbox >/dev/null
