#!/bin/bash
# Installs the Debian packages the game needs (with --package, what building the Debian
# packages needs; with --test, that and what the tests need; with --ci, also the
# sanitizer and fuzzing tools).
# Only missing packages are installed; nothing is downloaded outside apt.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  liballegro5-dev liballegro-image5-dev liballegro-audio5-dev liballegro-acodec5-dev
  liballegro-ttf5-dev liballegro-dialog5-dev libgl1-mesa-dri
  python3 python3-cairo python3-numpy python3-pil sox libsox-fmt-all vorbis-tools
  fonts-league-spartan fonts-dejavu-core fontconfig gettext
)
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--ci" ]; then
  packages+=(libgtest-dev xvfb xauth xdotool imagemagick python3-pil x11-utils pulseaudio pulseaudio-utils
    strace openbox locales)
fi
# Building and checking the Debian packages (scripts/package.sh, and the test suite):
# dpkg-buildpackage wants every Build-Depends of debian/control, GoogleTest and
# DejaVu for the unit tests among them.
if [ "${1:-}" = "--package" ] || [ "${1:-}" = "--test" ] || [ "${1:-}" = "--ci" ]; then
  packages+=(dpkg-dev debhelper libgtest-dev file lintian desktop-file-utils appstream man-db)
fi
# --ci adds clang for the sanitizer build and the fuzzers (scripts/sanitize.sh, scripts/fuzz.sh).
if [ "${1:-}" = "--ci" ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "All required packages are installed."
else
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The tests also play under a locale whose decimal separator is a comma.
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--ci" ]; then
  if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    echo "Generating the locale de_DE.UTF-8"
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
