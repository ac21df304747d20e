#!/usr/bin/env bash
# The window comes up without the media engine's library: the program does not link
# libmpv (with the ~230 libraries under it, loading it took half of the start-up), and
# opens it by itself once the window has been painted, before any file is dropped.
source "$(dirname "$0")/lib.sh"

readelf -d "$VIERRO" | grep -q 'NEEDED.*libmpv' && fail "the program links libmpv"
start_vierro
opened() { grep -q '/libmpv\.so' "/proc/$VIERRO_PID/maps"; }
wait_until opened || fail "the engine's library was not opened after the window showed"
