#!/usr/bin/env bash
# The loading screen and the about box under a window manager: the whole
# framed window sits in the middle of the screen once the frame is known.
# Usage: forms_test.sh PATH-TO-vesk_window_probe
source "$(dirname "$0")/lib.sh"
test_arguments PROBE -- "$@"
test_session
start_display 1280x1024 || exit 1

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
  PIDS+=("$PROBE_PID")
  if window=$(window_titled "$PROBE_PID" Vesk); then
    for _ in $(seq 200); do centred "$window" && break; sleep 0.05; done
    centred "$window" || fail "the $form window's frame is at $(frame_geometry "$window"), not centred"
    shot root "$form" -crop 400x300+440+362
  else
    fail "the $form window did not appear"
    cat "$WORK/$form.log" >&2
    # What there was instead, to tell a slow start from a lost window.
    for w in $(xdotool search --pid "$PROBE_PID" 2>/dev/null); do
      echo "window $w: $(xdotool getwindowname "$w" 2>&1); $(xwininfo -id "$w" | grep 'Map State')" >&2
    done
    pgrep -a openbox >&2 || echo "no window manager running" >&2
  fi
  kill "$PROBE_PID"
  wait "$PROBE_PID" 2>/dev/null
done

finish "forms system test"
