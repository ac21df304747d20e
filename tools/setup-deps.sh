#!/usr/bin/env bash
# Installs the Debian packages Vierro needs, those that are missing only.
#   tools/setup-deps.sh            what building and running needs
#   tools/setup-deps.sh --package  also what building the Debian package needs
#   tools/setup-deps.sh --tests    also what the test suite needs, the package's included
# With --list after those, it prints the packages of that use instead, one a line.
# The lists are below, one package a line with why; tests/setup checks them against
# what the build really finds.
# It prints one line when it installs something, and apt's own output only when that fails.
set -euo pipefail

# Building and running Vierro (tools/run.sh).
run_packages=(
  cmake
  g++
  make
  pkgconf
  qt6-base-dev
  libqt6opengl6-dev
  libmpv-dev
  libglib2.0-dev        # gio-2.0, gio-unix-2.0
  libfontconfig-dev     # the font configuration, read ahead at start
  libasound2-dev
  libpipewire-0.3-dev
  libxcb1-dev
  libxcb-shm0-dev
  libxcb-damage0-dev    # the benchmark's driver, configured with every build tree
  libx11-dev            # the benchmark's start-up probe (x11), configured with every build tree
  libxdamage-dev        # the benchmark's start-up probe (xdamage)
  fonts-ipafont-gothic  # the font the dialog metrics are made for
  qt6-wayland           # a Wayland desktop without XWayland
)

# Building the Debian package besides those (tools/package.sh).
package_packages=(
  dpkg-dev  # dpkg-shlibdeps: the package's dependencies
  file      # CPack's look at which installed files are programs
)

# The test suite besides those (tools/test.sh).
tests_packages=(
  clang-format-14     # the layout check
  git                 # the layout check's list of files
  googletest
  libgtest-dev
  ffmpeg              # the test clips
  mkvtoolnix          # the test clips: linked Matroska segments
  xvfb                # tools/under-xvfb.sh
  xdotool
  x11-utils           # xprop, xwininfo
  openbox             # a window manager for frames and closing
  wmctrl
  dbus-x11            # dbus-launch, which a session without a bus must not start
  pulseaudio          # a sound server installed but not running, and one of the tests' own with a null sink
  pulseaudio-utils    # parec, pactl: what that server plays, recorded
  imagemagick         # screenshots and their pixels
  locales             # the run under a Japanese locale
  weston
  xwayland
  desktop-file-utils  # desktop-file-validate
  appstream           # appstreamcli
  libavformat-dev     # the benchmark's floor of the pipeline (with libavcodec-dev)
  libswscale-dev      # the benchmark's floor of the pipeline
  jq                  # the set-up check: the suite's own commands
  shfmt               # the set-up check: the commands of the scripts
  lintian             # Debian's checker of the package
)

case "${1:-}" in
  "" | --list) uses=(run) ;;
  --package) uses=(run package) ;;
  --tests) uses=(run package tests) ;;
  *) echo "usage: tools/setup-deps.sh [--package | --tests] [--list]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

packages=()
for use in "${uses[@]}"; do
  list="${use}_packages[@]"
  packages+=("${!list}")
done
# PulseAudio conflicts with PipeWire's ALSA plugin, a desktop's sound, which apt would
# remove for it: where the plugin is installed, the tests find its ALSA configuration
# instead, and those that start a PulseAudio server of their own are skipped.
if installed pipewire-alsa; then
  for i in "${!packages[@]}"; do
    [[ ${packages[$i]} != pulseaudio ]] || unset 'packages[i]'
  done
fi
if [[ " $* " == *" --list "* ]]; then
  printf '%s\n' "${packages[@]}"
  exit
fi

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
# Runs a command with its output kept back; when it fails, shows what it said.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  ((status == 0)) || cat "$log" >&2
  rm -f "$log"
  return "$status"
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  quietly $sudo apt-get update -qq
  quietly $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run once under a Japanese locale, whose decimal comma trips libmpv up.
if [[ " ${uses[*]} " == *" tests "* ]] && ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  $sudo sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  quietly $sudo locale-gen
fi
