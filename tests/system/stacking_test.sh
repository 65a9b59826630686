#!/usr/bin/env bash
# Always-on-top under a real window manager: with General.DisplayTop 1 the
# bar's window has _NET_WM_STATE_ABOVE, still a minute later (the main tick
# keeps it, whatever the tooltip timer does); with 0 it has not.
# Usage: stacking_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
set -u
VESK=$(readlink -f "${1:?usage: stacking_test.sh VESK VESK-REG}")
REG=$(readlink -f "${2:?usage: stacking_test.sh VESK VESK-REG}")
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
display_top() { "$REG" set 'HKCU\Software\BRINNA'"'"'S OFFICE\Vesk\Define\General' DisplayTop --dword "$1" >/dev/null; }
above() { xprop -id "$BAR_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
run_bar() {
  (cd "$WORK" && exec "$VESK" >"$WORK/bar.log" 2>&1) &
  BAR=$!
  PIDS+=("$BAR")
  BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; cat "$WORK/bar.log" >&2; exit 1; }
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

echo "stacking test: $failures failed"
((failures == 0))
