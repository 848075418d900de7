#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need;
# with --test also those the tests, the benchmarks and the checked build need.
# Quick when everything is already there: apt runs only for missing packages.
#
#   bash scripts/install-deps.sh          # to build and run the program
#   bash scripts/install-deps.sh --test   # to build and run everything
set -euo pipefail
RUN=(
  # the build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev
  libmagick++-6.q16-dev libturbojpeg0-dev libjpeg62-turbo-dev libtiff-dev libpng-dev
  libfontconfig-dev
  libgstreamer1.0-dev libcdio-dev libcdio-paranoia-dev
  # loaded at run time: Qt's image formats (WebP, icons, Targa) and its Japanese dialog
  # texts; GStreamer's players, decoders and sinks (MIDI through fluidsynth with its sound
  # font, MP3, movies); the fonts of the captions and macro texts
  qt6-image-formats-plugins qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho
  # draws the demo show's pictures (samples/make-demo.sh)
  imagemagick
)
TEST=(
  libgtest-dev libx11-dev libjpeg-turbo-progs
  xvfb xauth xdotool openbox x11-utils
  clang-14 libclang-rt-14-dev clang-format-14 python3
  # the benchmarks' references and load
  libvips-tools stress-ng feh
)
PKGS=("${RUN[@]}")
[ "${1:-}" = --test ] && PKGS+=("${TEST[@]}")
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
