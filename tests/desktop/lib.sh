# Shared steps of the desktop tests: BUILD (the build tree), SOURCE (the source tree),
# APP_ID and VERSION come from CTest.
set -euo pipefail

: "${BUILD:?the build tree}" "${SOURCE:?the source tree}" "${APP_ID:?the desktop id}" "${VERSION:?the version}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files an installation has, under its prefix, one a line, sorted.
expected_files() {
  printf '%s\n' bin/vierro "share/applications/$APP_ID.desktop" \
    "share/icons/hicolor/16x16/apps/$APP_ID.png" "share/icons/hicolor/32x32/apps/$APP_ID.png" \
    "share/icons/hicolor/48x48/apps/$APP_ID.png" "share/metainfo/$APP_ID.metainfo.xml" | sort
}
