#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
#   tools/deps.sh test   what building and testing needs
#   tools/deps.sh game   what building and running the game needs
#   tools/deps.sh fuzz   clang and its runtime, for the libFuzzer targets
set -euo pipefail

# lld links the programs (the build uses it where it is installed).
build=(build-essential cmake ninja-build pkg-config lld)
# The libraries every build links: pictures (JPEG, and PNG for the icons),
# fonts, the window, events and OpenGL (Mesa's software renderer draws when
# there is no graphics card), and sound: Ogg Vorbis (and its encoder, for the
# data builder and the tests), libsndfile for AIFF, FFmpeg for movie files.
libs=(libjpeg-dev libpng-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libsdl2-dev libgl-dev libegl-dev
      libgl1-mesa-dri libegl-mesa0 libvorbis-dev libogg-dev libsndfile1-dev libavformat-dev libavcodec-dev
      libavutil-dev libswresample-dev libswscale-dev)
# Clang with its sanitizer and libFuzzer runtimes: test.sh's sanitizer tree
# and the fuzz targets are built by Clang.
clang=(clang libclang-rt-14-dev)
case "${1:-test}" in
  game) packages=("${build[@]}" "${libs[@]}") ;;
  # imagemagick reads our pictures back; Xvfb, xdotool and Xlib run the
  # program in a real X window and close it as a user would; XFixes tells
  # whether its cursor shows.
  test) packages=("${build[@]}" "${libs[@]}" "${clang[@]}" libgtest-dev libgmock-dev libbenchmark-dev imagemagick
                  xvfb xauth xdotool libx11-dev libxfixes-dev) ;;
  fuzz) packages=("${build[@]}" "${libs[@]}" "${clang[@]}") ;;
  *) echo "usage: $0 [game|test|fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
