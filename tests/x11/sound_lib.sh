# A PulseAudio server of the test's own whose one sink is a null sink, and recordings of
# that sink's monitor: what the program plays, as the speakers would get it. Sourced
# after lib.sh (WORK, fail); TONE_LEVELS is the path of the tone_levels helper.
#   start_sound_server     starts the server in a fresh runtime folder, SOUND_RUNTIME: a
#                          program given XDG_RUNTIME_DIR="$SOUND_RUNTIME" plays into it
#   start_recording FILE   records the monitor into FILE (raw s16le, mono, 48 kHz) and
#                          returns once samples arrive
#   stop_recording         ends the recording, all samples written
#   tone_levels [--window MS] FILE FREQUENCY...   per window, each tone's amplitude
#                          (1 is full scale; ffmpeg's sine source plays at 0.125)
# Both end with the test. Where PipeWire's ALSA plugin is installed, PulseAudio cannot be
# (tools/setup-deps.sh), and the test is skipped: exit status 77.
: "${TONE_LEVELS:?path of the tone_levels helper}"
if ! command -v pulseaudio >/dev/null; then
  if dpkg-query -W -f='${Status}' pipewire-alsa 2>/dev/null | grep -q "install ok installed"; then
    echo "skipped: PulseAudio cannot be installed beside PipeWire's ALSA plugin"
    exit 77
  fi
  fail "pulseaudio is not installed (Debian's pulseaudio)"
fi
command -v parec >/dev/null || fail "parec is not installed (Debian's pulseaudio-utils)"

SOUND_RUNTIME="$WORK/sound-runtime"
SOUND_SERVER_PID=""
RECORDING_PID=""

stop_sound() {
  local pid
  for pid in $RECORDING_PID $SOUND_SERVER_PID; do
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
  done
  cleanup
}
trap stop_sound EXIT

# As in a session, the server's HOME, where it keeps its cookie, is the one start_vierro
# gives the program; its runtime folder is its own. It needs no session bus, no
# real-time scheduling and no sound device. (A command, not a function:
# what is started in the background is then the process itself, which kill reaches.)
SOUND_ENV=(env XDG_RUNTIME_DIR="$SOUND_RUNTIME" HOME="$WORK/home" DBUS_SESSION_BUS_ADDRESS=disabled:)

start_sound_server() {
  mkdir -p "$SOUND_RUNTIME" "$WORK/home"
  chmod 700 "$SOUND_RUNTIME"
  "${SOUND_ENV[@]}" pulseaudio --daemonize=no --exit-idle-time=-1 -n --realtime=no --high-priority=no \
    --log-target=stderr -L "module-native-protocol-unix auth-anonymous=1" \
    -L "module-null-sink sink_name=vierro_test rate=48000" >"$WORK/sound-server.log" 2>&1 &
  SOUND_SERVER_PID=$!
  for _ in $(seq 600); do
    "${SOUND_ENV[@]}" pactl info >/dev/null 2>&1 && return 0
    kill -0 "$SOUND_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the sound server did not start: $(tail -n 20 "$WORK/sound-server.log")"
}

start_recording() {
  local file=$1
  : >"$file"
  "${SOUND_ENV[@]}" parec --device=vierro_test.monitor --latency-msec=20 --format=s16le --rate=48000 --channels=1 \
    --raw >"$file" 2>"$WORK/recording.log" &
  RECORDING_PID=$!
  for _ in $(seq 600); do
    [[ -s "$file" ]] && return 0
    kill -0 "$RECORDING_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the recording did not start: $(cat "$WORK/recording.log")"
}

stop_recording() {
  kill "$RECORDING_PID" 2>/dev/null || true
  wait "$RECORDING_PID" 2>/dev/null || true
  RECORDING_PID=""
}

tone_levels() { "$TONE_LEVELS" "$@"; }
