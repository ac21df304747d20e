#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, its icon at 16, 32 and 48 pixels
# (the icon group's own images) and its metainfo under the prefix; the desktop's
# validators accept the entry and the metainfo, which carry the id, name, comments,
# categories and version they should.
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

metainfo="$root/share/metainfo/$APP_ID.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$WORK/appstream" 2>&1 || fail "appstreamcli: $(cat "$WORK/appstream")"
for part in "<id>$APP_ID</id>" "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" \
            "<release version=\"$VERSION\"" "<project_license>" "<screenshot type=\"default\">"; do
  grep -qF "$part" "$metainfo" || fail "the metainfo has no $part"
done

# Each icon is the icon group's image of its size, pixel for pixel (as ImageMagick
# reads the group, transparency mask included).
for index in 0 1 2; do
  size=$(identify -format '%w' "$SOURCE/res/vierro.ico[$index]")
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon is not ${size}x${size}"
  differ=$(compare -metric AE "$SOURCE/res/vierro.ico[$index]" "$icon" null: 2>&1) || true
  [[ $differ == 0 ]] || fail "the ${size}-pixel icon differs from the icon group's image in $differ pixels"
done
