#!/usr/bin/env bash
# Installs the Debian packages Vierro needs, those that are missing only.
#   tools/setup-deps.sh            what building and running needs (tools/packages/run.txt)
#   tools/setup-deps.sh --package  also what building the Debian package needs (package.txt)
#   tools/setup-deps.sh --tests    also what the test suite needs (tests.txt), the package's included
# With --list after those, it prints the packages of that use instead, one a line.
# It prints one line when it installs something, and apt's own output only when that fails.
set -euo pipefail
lists="$(dirname "$0")/packages"

case "${1:-}" in
  "" | --list) uses=(run) ;;
  --package) uses=(run package) ;;
  --tests) uses=(run package tests) ;;
  *) echo "usage: tools/setup-deps.sh [--package | --tests] [--list]" >&2; exit 2 ;;
esac

packages=()
for use in "${uses[@]}"; do
  # One package a line; what follows a # says why.
  while read -r package _; do
    packages+=("$package")
  done < <(sed 's/#.*//' "$lists/$use.txt" | grep -v '^[[:space:]]*$')
done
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
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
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
