#!/usr/bin/env bash
# Builds Vierro (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh
tools/build-release.sh vierro
exec build/release/vierro
