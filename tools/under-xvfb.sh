#!/usr/bin/env bash
# Runs a command under an X server of its own: under-xvfb.sh WIDTHxHEIGHT COMMAND [ARG...]
# Xvfb takes a free display number itself (-displayfd) instead of being handed one that
# looked free a moment before (xvfb-run -a): runs side by side, and X servers of other
# work on the machine, cannot end up on the same display. The command starts once the
# server takes connections, and the server is gone when this script returns.
set -euo pipefail
size=$1
shift
tmp=$(mktemp -d)
xvfb_pid=""

stop_server() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

# -noreset: by itself Xvfb resets when its last client leaves and refuses connections
# meanwhile, so that a client that came just after one that asked something (xdpyinfo)
# could not connect.
: >"$tmp/display" # there before the server's shell opens it, for the reads below
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
# The number comes as one line once the server listens; a server that could not start
# says why in its log. Up to a minute on a busy machine.
display=""
for _ in $(seq 600); do
  if read -r display <"$tmp/display"; then break; fi
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "under-xvfb.sh: Xvfb did not start: $(tail -n 5 "$tmp/xvfb.log")" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z $display ]]; then
  echo "under-xvfb.sh: Xvfb gave no display within a minute: $(tail -n 5 "$tmp/xvfb.log")" >&2
  exit 1
fi

# No cookie: the server has no access control, and a client must not send another one's.
unset XAUTHORITY
export DISPLAY=":$display"
set +e
"$@"
status=$?
set -e
exit "$status"
