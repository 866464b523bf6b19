#!/usr/bin/env bash
# Installs the Debian packages Orbilume needs to build, test and run.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  # The threads a step shares its work among (oneTBB's task arenas).
  libtbb-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # The Diagnostics window's plots (Qt Charts needs the OpenGL module's CMake files).
  qt6-charts-dev libqt6opengl6-dev
  # Saving a plot as SVG.
  libqt6svg6-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick xdotool fonts-dejavu-core fonts-liberation2
  locales
  # Checking the desktop entry, metainfo and MIME type; building the Debian
  # package (dpkg-shlibdeps, and file, with which CPack finds the programs).
  desktop-file-utils appstream shared-mime-info libxml2-utils dpkg-dev file
  # Checking the manual pages, and the package as Debian checks it (lintian).
  man-db lintian
  # Movies of runs: FFmpeg's libraries (H.264 through libx264, VP9 through libvpx).
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  # The Python module, its tests and its example plot.
  pybind11-dev python3-dev python3-numpy python3-distributed python3-pytest python3-matplotlib
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The number-text tests check a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || echo "Note: could not generate the de_DE.UTF-8 locale"
fi
