#!/usr/bin/env bash
# The bar as a process on a private display with a window manager: --version
# without a display, one copy only, no stale lock after a crash, the program
# icon, the debug-log key typed at the bar, the stored position round-trips,
# a position on no screen brings the whole framed window back, a session end
# stores the state, and a tree restored from a file of only the roots starts.
# Usage: bar_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG -- "$@"
test_session
private_registry

# --version answers before the toolkit starts, so it needs no display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VESK" --version 2>"$WORK/version.err")
rc=$?
[[ $rc == 0 && $version == "Vesk Ver2.10" ]] ||
  fail "--version printed '$version' and exited $rc: $(cat "$WORK/version.err")"

start_display 1280x1024 || exit 1
set_resume() { "$REG" set "$VESK_KEY\\Resume" "$1" --dword "$2"; }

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
  wait_until_gone "$SECOND" || fail "the second copy did not end"
else
  fail "the second copy showed no message"
fi
kill -0 "$BAR" 2>/dev/null || fail "the first copy ended"

# The bar carries the program icon, which the program gives every window.
xprop -id "$BAR_WINDOW" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the bar's window has no program icon"

# The debug log opens from the keyboard, before and after a click on a page
# button (page 2 at 43, 226, whose marker then turns dark blue).
log_opens_at_bar "at the started bar"
xdotool mousemove --window "$BAR_WINDOW" 43 226 click 1
for _ in $(seq 200); do [[ $(pixel "$BAR_WINDOW" 43 226) == "0,0,132" ]] && break; sleep 0.05; done
[[ $(pixel "$BAR_WINDOW" 43 226) == "0,0,132" ]] || fail "the click on page button 2 did not switch the page"
log_opens_at_bar "after a click on a page button"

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
before=$(frame_position "$BAR_WINDOW")
xdotool windowmove "$BAR_WINDOW" 300 150
for _ in $(seq 200); do [[ $(frame_position "$BAR_WINDOW") != "$before" ]] && break; sleep 0.05; done
moved=$(frame_position "$BAR_WINDOW")
if [[ $moved == "$before" ]]; then
  fail "the window did not move from $before"
else
  # X delivers events in order: once the log has opened from a key typed now,
  # the bar has seen the move too.
  log_opens_at_bar "after the move"
  kill -TERM "$BAR"
  if ! wait_until_gone "$BAR"; then
    fail "the bar did not end on SIGTERM"
  else
    read -r mx my <<<"$moved"
    [[ $(resume X) == $((mx * 15)) && $(resume Y) == $((my * 15)) ]] ||
      fail "session end stored X=$(resume X) Y=$(resume Y), window was at $moved"
  fi
fi
wait "$BAR" 2>/dev/null

# A position on no screen (a monitor that is gone) comes back onto the screen.
set_resume X 60000 && set_resume Y 45000
start_bar || exit 1
# The window is pulled back once its frame is known; wait for that.
on_screen() {
  read -r fx fy fw fh < <(frame_geometry "$BAR_WINDOW")
  ((fx >= 0 && fy >= 0 && fx + fw <= 1280 && fy + fh <= 1024))
}
for _ in $(seq 200); do on_screen && break; sleep 0.05; done
on_screen || fail "an off-screen position left the framed bar at $(frame_geometry "$BAR_WINDOW")"
close_bar

# A tree restored from a backup that names only the roots starts as a first
# start, without a box, and gets the program's keys.
VESK_REGISTRY_DIR="$WORK/restored"
mkdir -m 700 "$VESK_REGISTRY_DIR"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER]\n\n[HKEY_LOCAL_MACHINE]\n\n' >"$WORK/roots.reg"
"$REG" import "$WORK/roots.reg" || fail "the roots-only file was not imported"
if start_bar; then
  [[ -z $(other_windows) ]] && "$REG" query "$VESK_KEY\\Define\\App\\001" >/dev/null ||
    fail "the bar on a restored tree showed a box or made no entries: $(cat "$WORK/bar.log")"
  close_bar
fi

finish "bar system test"
