#!/usr/bin/env bash
# The loading screen and the about box under a window manager: the whole
# framed window sits in the middle of the screen once the frame is known.
# Usage: forms_test.sh PATH-TO-vesk_window_probe
set -u
PROBE=$(readlink -f "${1:?usage: forms_test.sh PROBE}")
source "$(dirname "$0")/../../scripts/lib/display.sh"

WORK=$(mktemp -d)
PROBE_PID=
cleanup() {
  [[ -n $PROBE_PID ]] && kill -9 "$PROBE_PID" 2>/dev/null
  stop_display
  rm -rf "$WORK" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
private_session
start_display 1280x1024 || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# centred W: the frame's centre is within a pixel of the screen's (640, 512).
centred() {
  local x y w h
  read -r x y w h < <(frame_geometry "$1")
  local dx=$((2 * x + w - 1280)) dy=$((2 * y + h - 1024))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

for form in loading about; do
  "$PROBE" "$form" >"$WORK/$form.log" 2>&1 &
  PROBE_PID=$!
  if window=$(window_titled "$PROBE_PID" Vesk); then
    for _ in $(seq 200); do centred "$window" && break; sleep 0.05; done
    centred "$window" || fail "the $form window's frame is at $(frame_geometry "$window"), not centred"
    [[ -n ${VESK_SHOTS:-} ]] && import -window root -crop 400x300+440+362 "$VESK_SHOTS/$form.png"
  else
    fail "the $form window did not appear"
    cat "$WORK/$form.log" >&2
  fi
  kill "$PROBE_PID"
  wait "$PROBE_PID" 2>/dev/null
  PROBE_PID=
done

echo "forms system test: $failures failed"
((failures == 0))
