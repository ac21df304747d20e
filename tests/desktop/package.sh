#!/usr/bin/env bash
# CPack makes a Debian package of the install rules: it holds the same files under
# /usr, and depends on the shared libraries the program links (found by dpkg-shlibdeps),
# the Japanese font of the dialog metrics and Qt's X11 platform plugin. Debian's checker,
# lintian, finds no error and no warning in it, with no tag overridden.
source "$(dirname "$0")/lib.sh"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK" >"$WORK/cpack.log" 2>&1 || fail "cpack: $(tail -n 20 "$WORK/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$WORK/vierro_${VERSION}_$arch.deb"
[[ -f $deb ]] || fail "no package $deb: $(ls "$WORK")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort)
[[ $files == "$(expected_files)" ]] || fail "packed files: $files"
[[ $(dpkg-deb -f "$deb" Package) == vierro && $(dpkg-deb -f "$deb" Version) == "$VERSION" &&
   $(dpkg-deb -f "$deb" Architecture) == "$arch" ]] || fail "control: $(dpkg-deb -f "$deb")"

# Each needed package, as a whole name in the comma-separated list. The sound libraries
# come with libmpv2, which loads them.
depends=",$(dpkg-deb -f "$deb" Depends | sed 's/ ([^)]*)//g; s/ //g'),"
for package in libmpv2 libqt6widgets6 libqt6gui6 libqt6core6 libglib2.0-0 libfontconfig1 libxcb-shm0 libxcb1 \
               libstdc++6 libc6 fonts-ipafont-gothic qt6-qpa-plugins; do
  [[ $depends == *",$package,"* ]] || fail "Depends lacks $package: $(dpkg-deb -f "$deb" Depends)"
done

# Anything lintian says at warning level or above fails; what it says below that (its
# informational tags) is shown when it does.
lintian --fail-on error,warning --display-info "$deb" >"$WORK/lintian" 2>&1 || fail "lintian: $(cat "$WORK/lintian")"
