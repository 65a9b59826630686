#!/usr/bin/env bash
# The cost of the tooltip timer while the pointer rests on a launcher button
# with a tip: the bar's CPU time (and the display server's) over SECONDS (30
# by default) read from /proc, then its poll calls over 10 s counted by
# strace. On a private display with a window manager; prints figures.
# Usage: tip_rest.sh PATH-TO-Vesk PATH-TO-vesk-reg [SECONDS]
set -euo pipefail
VESK=$(readlink -f "${1:?usage: tip_rest.sh VESK VESK-REG [SECONDS]}")
REG=$(readlink -f "${2:?usage: tip_rest.sh VESK VESK-REG [SECONDS]}")
SECONDS_REST=${3:-30}
source "$(dirname "$0")/../../scripts/lib/display.sh"
private_session
WORK=$(mktemp -d)
BAR=""
trap '[[ -n $BAR ]] && kill "$BAR" 2>/dev/null; stop_display || true; rm -rf "$WORK" "$XDG_RUNTIME_DIR"' EXIT
start_display 1280x1024
XVFB=${DISPLAY_PIDS[0]}
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
export VESK_REGISTRY_DIR="$WORK/store"
mkdir -m 700 "$VESK_REGISTRY_DIR"
"$REG" set 'HKCU\Software\BRINNA'"'"'S OFFICE\Vesk\Define\App\001' Title --sz "Resting here" >/dev/null

"$VESK" >"$WORK/bar.log" 2>&1 &
BAR=$!
W=$(bar_window_of "$BAR")
sleep 2  # the loading screen gone, the bar placed
origin=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
read -r x y <<<"$origin"
# Onto the button and a pixel on, as a hand moves it: a jump alone was seen
# to give the bar no event.
xdotool mousemove $((x + 20)) $((y + 20))
sleep 0.1
xdotool mousemove $((x + 21)) $((y + 21))
tip=""
for _ in $(seq 100); do
  for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && tip=$w
  done
  [[ -n $tip ]] && break
  sleep 0.05
done
[[ -n $tip ]] || { echo "tip_rest.sh: no tip came up over launcher button 1" >&2; exit 1; }
sleep 1

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
bar0=$(cpu_ticks "$BAR") x0=$(cpu_ticks "$XVFB")
sleep "$SECONDS_REST"
bar1=$(cpu_ticks "$BAR") x1=$(cpu_ticks "$XVFB")
awk -v b=$((bar1 - bar0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$SECONDS_REST" 'BEGIN {
  printf "pointer resting on a button with its tip, %d s:\n", s
  printf "  bar CPU: %d ms (%.2f %% of a core)\n", b * 1000 / hz, b * 100 / hz / s
  printf "  display server CPU: %d ms (%.2f %% of a core)\n", x * 1000 / hz, x * 100 / hz / s
}'
timeout -s INT 10 strace -c -f -e trace=poll,ppoll -p "$BAR" -o "$WORK/strace" 2>/dev/null || true
calls=$(awk '$NF == "poll" || $NF == "ppoll" { n += $4 } END { print n + 0 }' "$WORK/strace")
echo "  poll calls over 10 s under strace: $calls ($((calls / 10)) a second)"
