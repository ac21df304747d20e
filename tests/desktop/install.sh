#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, its icon at each size of the icon
# group (the group's own images), its metainfo, manual page, changelog and copyright under
# the prefix; the desktop's validators accept the entry and the metainfo, which carry the
# id, name, comments, categories and version they should.
source "$(dirname "$0")/lib.sh"

root="$WORK/root"
cmake --install "$BUILD" --prefix "$root" >/dev/null
files=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[[ $files == "$(expected_files)" ]] || fail "installed files: $files"
cmp -s "$root/bin/vierro" "$BUILD/vierro" || fail "the installed program is not the one built"

entry="$root/share/applications/$APP_ID.desktop"
report=$(desktop-file-validate "$entry" 2>&1) && [[ -z $report ]] || fail "desktop-file-validate: $report"
for line in "Name=Vierro" "Exec=vierro" "Icon=$APP_ID" "Categories=AudioVideo;Video;Player;" "Terminal=false"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
done
grep -q '^Comment=.' "$entry" && grep -q '^Comment\[ja\]=.' "$entry" || fail "the desktop entry lacks an English or a Japanese comment"

# Not one note, even a pedantic one.
metainfo="$root/share/metainfo/$APP_ID.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$WORK/appstream" 2>&1 || fail "appstreamcli: $(cat "$WORK/appstream")"
if grep -q '^[EWIP]: ' "$WORK/appstream"; then fail "appstreamcli: $(cat "$WORK/appstream")"; fi
for part in "<id>$APP_ID</id>" "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" \
            "<release version=\"$VERSION\"" "<project_license>" "<screenshot type=\"default\">" \
            "<provides>" "<id>$FORMER_APP_ID</id>"; do
  grep -qF "$part" "$metainfo" || fail "the metainfo has no $part"
done

# The copyright file says of the program what the metainfo says of it.
license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")
awk -v license="$license" '/^Files: \*$/ { files = 1 } files && /^License: / { exit !($2 == license) }' \
  "$root/share/doc/vierro/copyright" || fail "the copyright file's licence of the program is not $license"
[[ $(zcat "$root/share/doc/vierro/changelog.gz" | head -n1) == "vierro ($VERSION) "* ]] ||
  fail "the changelog's latest entry is not of $VERSION: $(zcat "$root/share/doc/vierro/changelog.gz" | head -n1)"

# Each icon is the icon group's image of its size, pixel for pixel (as ImageMagick
# reads the group, transparency mask included), and the group has an image of each size.
group=()
while read -r index size; do
  group+=("$size")
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon is not ${size}x${size}"
  differ=$(compare -metric AE "$SOURCE/res/vierro.ico[$index]" "$icon" null: 2>&1) || true
  [[ $differ == 0 ]] || fail "the ${size}-pixel icon differs from the icon group's image in $differ pixels"
done < <(identify -format '%p %w\n' "$SOURCE/res/vierro.ico")
[[ $(printf '%s\n' "${group[@]}" | sort -n) == "$(printf '%s\n' "${ICON_SIZES[@]}")" ]] ||
  fail "the icon group's sizes are ${group[*]}, the theme's ${ICON_SIZES[*]}"
