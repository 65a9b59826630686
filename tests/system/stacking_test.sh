#!/usr/bin/env bash
# Always-on-top under a real window manager: with General.DisplayTop 1 the
# bar's window has _NET_WM_STATE_ABOVE, still a minute later (the main tick
# keeps it, whatever the tooltip timer does); with 0 it has not.
# Usage: stacking_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1

display_top() { "$REG" set "$VESK_KEY\\Define\\General" DisplayTop --dword "$1" >/dev/null; }
above() { xprop -id "$BAR_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
run_bar() {
  start_bar || exit 1
  sleep 2  # a tick or two
}
end_bar() {
  kill -TERM "$BAR"
  wait "$BAR" 2>/dev/null
}

display_top 0
run_bar
above && fail "DisplayTop 0 keeps the bar above other windows"
end_bar

display_top 1
run_bar
above || fail "DisplayTop 1 did not put the bar above other windows"
sleep 60
above || fail "a minute later the bar is no longer above other windows"
end_bar

finish "stacking test"
