#!/usr/bin/env bash
# The exit dialog of the real bar, driven as a user does (keys and clicks
# at its windows), against stand-in session services on private buses:
# Cancel asks nothing, the two buttons ask the running session manager or
# logind, after the bar has stored its place.
# Usage: exit_test.sh PATH-TO-Vesk PATH-TO-vesk-reg PATH-TO-vesk_fake_session
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG FAKE -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1

# Two buses of our own: nothing here may reach the machine's session or logind.
private_bus DBUS_SESSION_BUS_ADDRESS && private_bus DBUS_SYSTEM_BUS_ADDRESS || exit 1

# start_services NAME...: the stand-ins, recording into $WORK/calls.
start_services() {
  stop_services
  : >"$WORK/calls"
  "$FAKE" "$WORK/calls" "$@" >"$WORK/fake.out" &
  SERVICES=$!
  for _ in $(seq 200); do grep -q ready "$WORK/fake.out" 2>/dev/null && return 0; sleep 0.05; done
  fail "the stand-in services did not start"
  return 1
}
stop_services() {
  [[ -n ${SERVICES:-} ]] || return 0
  kill "$SERVICES" 2>/dev/null
  wait "$SERVICES" 2>/dev/null
  SERVICES=
}
at_exit stop_services

# open_dialog: the bar's exit button by its key, Alt+E; sets DIALOG.
open_dialog() {
  xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers alt+e
  DIALOG=
  for _ in $(seq 100); do
    DIALOG=$(xdotool search --onlyvisible --name 'Windowsの終了' 2>/dev/null | head -1)
    [[ -n $DIALOG ]] && return 0
    sleep 0.05
  done
  fail "Alt+E opened no exit dialog"
  return 1
}
dialog_closed() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name 'Windowsの終了' >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}
# calls_are TEXT: what the stand-ins received, once the request had time to arrive.
calls_are() {
  for _ in $(seq 100); do [[ $(cat "$WORK/calls") == "$1" ]] && return 0; sleep 0.05; done
  fail "expected the call '$1', the stand-ins got '$(cat "$WORK/calls")'"
}

start_services gnome logind || exit 1
start_bar || exit 1
xdotool windowmove --sync "$BAR_WINDOW" 300 150
settle "$BAR_WINDOW"
read -r bx by < <(frame_position "$BAR_WINDOW")

# The dialog as its form has it, centred on the screen.
open_dialog || exit 1
shot "$DIALOG" exit-dialog
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
[[ $WIDTH == 262 && $HEIGHT == 105 ]] || fail "the dialog is ${WIDTH}x${HEIGHT}, not 262x105"

# Cancel (Alt+C) closes it and asks nothing; the place is not stored.
xdotool key --clearmodifiers alt+c
dialog_closed || fail "Alt+C left the dialog open"
# A call goes out through the bus in its own time, and nothing the stand-ins
# can answer shows that none is on its way: they are given half a second.
sleep 0.5
[[ -z $(cat "$WORK/calls") ]] || fail "Cancel asked: $(cat "$WORK/calls")"
[[ -z $(resume X) ]] || fail "Cancel stored X=$(resume X)"
kill -0 "$BAR" 2>/dev/null || fail "the bar ended on Cancel"

# A click on the first button asks GNOME's session manager to shut down,
# not logind, after storing the bar's place of that moment.
open_dialog || exit 1
xdotool mousemove --window "$DIALOG" 130 20 click 1
dialog_closed || fail "shutting down left the dialog open"
calls_are "org.gnome.SessionManager org.gnome.SessionManager.Shutdown()"
[[ $(resume X) == $((bx * 15)) && $(resume Y) == $((by * 15)) ]] ||
  fail "shutting down stored X=$(resume X) Y=$(resume Y), the bar was at $bx,$by"
# The stand-in only records: like a refused request, the bar stays.
kill -0 "$BAR" 2>/dev/null || fail "the bar ended after the request"

# Without a desktop session manager, Alt+R asks logind to restart, allowing
# it to ask for authorisation.
start_services logind || exit 1
open_dialog || exit 1
xdotool key --clearmodifiers alt+r
dialog_closed || fail "restarting left the dialog open"
calls_are "org.freedesktop.login1 org.freedesktop.login1.Manager.Reboot(true) interactive"

# A refusal is not reported: no box, the bar goes on.
start_services --refuse logind || exit 1
open_dialog || exit 1
xdotool key --clearmodifiers alt+s
dialog_closed || fail "a refused request left the dialog open"
calls_are "org.freedesktop.login1 org.freedesktop.login1.Manager.PowerOff(true) interactive"
sleep 0.3  # the refusal reaches the bar through the bus, which says nothing of when it has
for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
  [[ $w == "$BAR_WINDOW" ]] || fail "a window appeared after the refusal: $(xdotool getwindowname "$w")"
done
kill -0 "$BAR" 2>/dev/null || fail "the bar ended after a refusal"

stop_services
finish "exit dialog system test"
