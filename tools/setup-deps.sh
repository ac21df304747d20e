#!/usr/bin/env bash
# Installs the Debian packages Vierro needs, those that are missing only.
#   tools/setup-deps.sh            what building and running needs
#   tools/setup-deps.sh --package  also what building the Debian package needs
#   tools/setup-deps.sh --tests    also what the test suite needs (the package included)
set -euo pipefail

# qt6-wayland: a Wayland desktop without XWayland.
packages=(cmake g++ make pkgconf qt6-base-dev libqt6opengl6-dev libmpv-dev libglib2.0-dev
          libasound2-dev libpipewire-0.3-dev libxcb1-dev libxcb-shm0-dev fonts-ipafont-gothic qt6-wayland)
if [[ "${1:-}" == "--package" || "${1:-}" == "--tests" ]]; then
  packages+=(dpkg-dev file)
fi
# libxdamage-dev: the start-up benchmark's probe, which sees the window's first paint.
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(clang-format-14 git googletest libgtest-dev ffmpeg mkvtoolnix xvfb xdotool x11-utils openbox imagemagick
             locales wmctrl xauth weston xwayland desktop-file-utils appstream libxdamage-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests run once under a Japanese locale, whose decimal comma trips libmpv up.
if [[ "${1:-}" == "--tests" ]] && ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
