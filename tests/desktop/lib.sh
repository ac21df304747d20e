# Shared steps of the desktop tests: BUILD (the build tree), SOURCE (the source tree),
# APP_ID, FORMER_APP_ID (the one it had before) and VERSION come from CTest.
set -euo pipefail

: "${BUILD:?the build tree}" "${SOURCE:?the source tree}" "${APP_ID:?the desktop id}" "${VERSION:?the version}"
: "${FORMER_APP_ID:?the former desktop id}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The sizes of the icon's images, as the hicolor theme has them.
ICON_SIZES=(16 32 48 64 128)

# The files an installation has, under its prefix, one a line, sorted.
expected_files() {
  local size
  {
    printf '%s\n' bin/vierro "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
      share/man/man1/vierro.1.gz share/doc/vierro/copyright share/doc/vierro/changelog.gz
    for size in "${ICON_SIZES[@]}"; do
      echo "share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
    done
  } | sort
}
