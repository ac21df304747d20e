#!/usr/bin/env bash
# A sound server's ALSA plugin installed (PulseAudio's, whose ALSA configuration asks for
# a server as soon as a program reads it, or PipeWire's) and no server running, as in a
# session over ssh, a kiosk or root's: a clip with sound dropped and played, the program
# ended from its window or by SIGTERM, with and without a runtime folder. It starts no
# server and no other process that outlives it, writes nothing into HOME, the runtime
# folder or TMPDIR, and says its one line that there is no sound device. Run as a user
# other than root (libpulse starts no server for root), with PulseAudio's autospawn on,
# as Debian has it on a system without systemd.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

compgen -G '/etc/alsa/conf.d/99-pulse*.conf' >/dev/null || compgen -G '/etc/alsa/conf.d/99-pipewire*.conf' >/dev/null ||
  fail "no sound server's ALSA configuration is installed (Debian's pulseaudio)"
[[ -z "$(compgen -G '/dev/snd/pcm*')" ]] || echo "note: this machine has a sound device; the notice is not checked"

# The user the program runs as, and the prefix that starts it so.
as_user=()
clip="$CLIPS/long_red_320x240.mp4"
if (($(id -u) == 0)); then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 755 "$WORK"
  # The checkout may lie where no other user may go (root's home): the program, its clip
  # and the sanitizers' suppressions are copied where that user can read them.
  mkdir -p "$WORK/readable"
  cp "$VIERRO" "$clip" "$WORK/readable/"
  VIERRO="$WORK/readable/$(basename "$VIERRO")"
  clip="$WORK/readable/$(basename "$clip")"
  if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$WORK/readable/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$WORK/readable/lsan.supp}
  fi
  chmod -R a+rX "$WORK/readable"
fi
printf 'autospawn = yes\n' >"$WORK/client.conf"

# The processes of the run, found by its HOME: but for the test's own.
processes() {
  local proc
  for proc in /proc/[0-9]*; do
    [[ ${proc#/proc/} != $$ ]] || continue
    if tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "HOME=$WORK/home"; then
      echo "${proc#/proc/} $(cat "$proc/comm" 2>/dev/null)"
    fi
  done
}

problems=()
start_wm
for runtime in folder none; do
  for ending in window SIGTERM; do
    what="runtime folder: $runtime, ended by $ending"
    rm -rf "$WORK/home" "$WORK/runtime" "$WORK/tmp"
    mkdir -p "$WORK/home" "$WORK/runtime" "$WORK/tmp"
    chmod 700 "$WORK/runtime"
    ((${#as_user[@]} == 0)) || chown nobody:nogroup "$WORK/home" "$WORK/runtime" "$WORK/tmp"
    settings=(-u XDG_RUNTIME_DIR -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR
              TMPDIR="$WORK/tmp" PULSE_CLIENTCONFIG="$WORK/client.conf")
    [[ $runtime == none ]] || settings+=(XDG_RUNTIME_DIR="$WORK/runtime")
    start_vierro "${settings[@]}" "${as_user[@]}"
    drop_on_pane 0 "$clip" 320 240 red
    click_client 87 143 # 再生
    # The sound is opened once the file plays: the notice says it fell to no device.
    for _ in $(seq 300); do
      grep -q 'no sound device' "$WORK/vierro.log" && break
      sleep 0.1
    done
    if [[ $ending == window ]]; then
      wmctrl -i -c "$WINDOW"
    else
      kill -TERM "$VIERRO_PID"
    fi
    wait_exit
    # The drag source stays until the next drag: it is the test's, not the program's.
    end_drag_source
    [[ $ending == SIGTERM ]] || [[ $EXIT_STATUS -eq 0 ]] || problems+=("$what: exit status $EXIT_STATUS")
    written=$(find "$WORK/home" "$WORK/runtime" "$WORK/tmp" -mindepth 1 | sed "s|^$WORK/||")
    [[ -z "$written" ]] || problems+=("$what: the program wrote" "$written")
    left=$(processes)
    if [[ -n "$left" ]]; then
      problems+=("$what: processes outlived the program:" "$left")
      kill $(cut -d' ' -f1 <<<"$left") 2>/dev/null || true
    fi
    if [[ -z "$(compgen -G '/dev/snd/pcm*')" && $(cat "$WORK/vierro.log") != "vierro: no sound device; playing without sound" ]]; then
      problems+=("$what: stderr is not the one notice:" "$(head -n 20 "$WORK/vierro.log")")
    fi
  done
done
((${#problems[@]} == 0)) || fail "$(printf '%s\n' "${problems[@]}")"
