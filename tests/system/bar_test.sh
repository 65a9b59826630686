#!/usr/bin/env bash
# The bar as a process on a private display with a window manager: one copy
# only, no stale lock after a crash, the stored position round-trips, a
# position on no screen is brought back, and a session end stores the state.
# Usage: bar_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
set -u
VESK=$(readlink -f "${1:?usage: bar_test.sh VESK VESK-REG}")
REG=$(readlink -f "${2:?usage: bar_test.sh VESK VESK-REG}")
source "$(dirname "$0")/../../scripts/lib/display.sh"

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  stop_display
  rm -rf "$WORK" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
private_session
export VESK_REGISTRY_DIR="$WORK/store"
mkdir -m 700 "$VESK_REGISTRY_DIR"
start_display 1280x1024 || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
resume() { "$REG" query 'HKCU\Software\BRINNA'"'"'S OFFICE\Vesk\Resume' "$1" | cut -f3; }
set_resume() { "$REG" set 'HKCU\Software\BRINNA'"'"'S OFFICE\Vesk\Resume' "$1" --dword "$2"; }
start_bar() {
  (cd "$WORK" && exec "$VESK" >"$WORK/bar.log" 2>&1) &
  BAR=$!
  PIDS+=("$BAR")
  BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; cat "$WORK/bar.log" >&2; return 1; }
}
close_bar() {  # through the window manager's close, as a user does
  xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers alt+F4
  for _ in $(seq 200); do kill -0 "$BAR" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$BAR" 2>/dev/null && fail "the bar did not end when closed"
  wait "$BAR" 2>/dev/null
}

# A first start ends at (0, 0); closing it stores that position.
start_bar || exit 1
# Started from elsewhere, the bar works in its own folder.
[[ $(readlink "/proc/$BAR/cwd") == "$(dirname "$VESK")" ]] ||
  fail "the bar works in $(readlink "/proc/$BAR/cwd"), not in its program folder"
[[ $(frame_position "$BAR_WINDOW") == "0 0" ]] || fail "first start placed the bar at $(frame_position "$BAR_WINDOW")"

# A second copy says so and ends; the first keeps running.
"$VESK" >"$WORK/second.log" 2>&1 &
SECOND=$!
PIDS+=("$SECOND")
if BOX=$(window_of "$SECOND"); then
  [[ $(xdotool getwindowname "$BOX") == "Vesk" ]] || fail "the second copy's box is titled $(xdotool getwindowname "$BOX")"
  import -window "$BOX" "$WORK/second.png" 2>/dev/null
  xdotool windowactivate --sync "$BOX" key Return
  for _ in $(seq 200); do kill -0 "$SECOND" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$SECOND" 2>/dev/null && fail "the second copy did not end"
else
  fail "the second copy showed no message"
fi
kill -0 "$BAR" 2>/dev/null || fail "the first copy ended"

close_bar
[[ $(resume X) == 0 && $(resume Y) == 0 ]] || fail "closing stored X=$(resume X) Y=$(resume Y)"

# A stored position round-trips exactly: 3000, 1200 twips are 200, 80 pixels.
set_resume X 3000 && set_resume Y 1200
start_bar || exit 1
[[ $(frame_position "$BAR_WINDOW") == "200 80" ]] || fail "stored 3000,1200 placed the bar at $(frame_position "$BAR_WINDOW")"
close_bar
[[ $(resume X) == 3000 && $(resume Y) == 1200 ]] || fail "round trip stored X=$(resume X) Y=$(resume Y)"

# A crashed copy leaves no lock behind.
start_bar || exit 1
kill -9 "$BAR"
wait "$BAR" 2>/dev/null
start_bar || fail "the bar did not start after a crash"

# The end of the session stores the state like the exit item: a move, then SIGTERM.
xdotool windowmove "$BAR_WINDOW" 300 150
sleep 0.3
moved=$(frame_position "$BAR_WINDOW")
kill -TERM "$BAR"
for _ in $(seq 200); do kill -0 "$BAR" 2>/dev/null || break; sleep 0.05; done
read -r mx my <<<"$moved"
[[ $(resume X) == $((mx * 15)) && $(resume Y) == $((my * 15)) ]] ||
  fail "session end stored X=$(resume X) Y=$(resume Y), window was at $moved"

# A position on no screen (a monitor that is gone) comes back onto the screen.
set_resume X 60000 && set_resume Y 45000
start_bar || exit 1
read -r fx fy < <(frame_position "$BAR_WINDOW")
((fx >= 0 && fx < 1280 && fy >= 0 && fy < 1024)) || fail "an off-screen position left the bar at $fx,$fy"
close_bar

echo "bar system test: $failures failed"
((failures == 0))
