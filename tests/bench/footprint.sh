#!/usr/bin/env bash
# The footprint of the bar against a plain Qt program (one Japanese label in
# IPAPGothic, a 1 s timer), all on one private display with a window
# manager and a session bus: the time to the first window mapped, the
# resident and proportional sizes SETTLE s after start, the threads then, and
# the CPU time and context switches over the IDLE s that follow, scaled to a
# minute. Three programs (the floor, the bar with defaults, the bar with
# every panel, 15 buttons a page and fast page switching) in 3 rotations of
# their order; prints the medians and the ratios to the floor. The three of a
# rotation run side by side (each started once the one before has mapped),
# which shares their common libraries' pages three ways in PSS; with ALONE=1
# each runs by itself, three times as long.
# Usage: [ALONE=1] footprint.sh BUILD-BIN-FOLDER [IDLE-SECONDS [SETTLE-SECONDS]]
set -euo pipefail
BIN=$(readlink -f "${1:?usage: footprint.sh BUILD-BIN-FOLDER [IDLE-SECONDS [SETTLE-SECONDS]]}")
IDLE=${2:-20}
SETTLE=${3:-5}
ROTATIONS=3
source "$(dirname "$0")/../../scripts/lib/display.sh"
source "$(dirname "$0")/bench_lib.sh"
private_session
WORK=$(mktemp -d)
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done; stop_display || true; rm -rf "$WORK" "$XDG_RUNTIME_DIR"' EXIT
start_display 1280x1024
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
PIDS+=("${bus##*$'\n'}")
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}

NAMES=(floor defaults all)
declare -A LABEL=([floor]="Qt floor: one Japanese label, 1 s timer" [defaults]="Vesk, defaults"
                  [all]="Vesk, every panel, fast page switching")
for name in "${NAMES[@]}"; do mkdir -m 700 "$WORK/$name" "$WORK/$name/run"; done
import_entries "$BIN/vesk-reg" "$WORK/defaults" 0
import_entries "$BIN/vesk-reg" "$WORK/all" 1
every_panel "$BIN/vesk-reg" "$WORK/all"

# run NAME ROTATION: starts the program in the background and returns once
# its window is mapped; its figures go to NAME.ROTATION.
run() {
  local program=$BIN/Vesk out=$WORK/$1.$2
  [[ $1 == floor ]] && program=$BIN/vesk_floor_label
  XDG_RUNTIME_DIR="$WORK/$1/run" VESK_REGISTRY_DIR="$WORK/$1" \
    "$BIN/vesk_footprint_probe" $((SETTLE * 1000)) $((IDLE * 1000)) "$program" >"$out" 2>"$WORK/$1.log" &
  PIDS+=($!)
  while ! grep -q map_ms "$out" 2>/dev/null; do kill -0 "${PIDS[-1]}" 2>/dev/null || break; sleep 0.02; done
}

for rotation in $(seq 0 $((ROTATIONS - 1))); do
  for i in 0 1 2; do
    run "${NAMES[$(((i + rotation) % 3))]}" "$rotation"
    if [[ -n ${ALONE:-} ]]; then wait "${PIDS[-1]}" || true; fi
  done
  for pid in "${PIDS[@]:1}"; do wait "$pid" 2>/dev/null || true; done
  PIDS=("${PIDS[0]}")
done

# figure NAME KEY: the median of KEY over the rotations.
figure() { cat "$WORK/$1".* | grep -o "$2=[0-9.-]*" | cut -d= -f2 | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b == 0) ? 0 : a / b }'; }
echo "$ROTATIONS rotations, ${ALONE:+each alone, }medians; sizes $SETTLE s after start, CPU and switches over $IDLE s idle scaled to a minute"
printf '%-40s %8s %8s %8s %12s %11s %8s\n' "" "map ms" "RSS MiB" "PSS MiB" "CPU ms/min" "switch/min" threads
for name in "${NAMES[@]}"; do
  printf '%-40s %8s %8s %8s %12s %11s %8s\n' "${LABEL[$name]}" "$(figure "$name" map_ms)" \
    "$(awk -v k="$(figure "$name" rss_kib)" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(awk -v k="$(figure "$name" pss_kib)" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(figure "$name" cpu_ms_per_min)" "$(figure "$name" switches_per_min)" "$(figure "$name" threads)"
done
for name in defaults all; do
  printf '%-40s %8s %8s %8s %12s %11s %8s\n' "  ÷ floor, ${name}" \
    "$(ratio "$(figure "$name" map_ms)" "$(figure floor map_ms)")" \
    "$(ratio "$(figure "$name" rss_kib)" "$(figure floor rss_kib)")" \
    "$(ratio "$(figure "$name" pss_kib)" "$(figure floor pss_kib)")" \
    "$(ratio "$(figure "$name" cpu_ms_per_min)" "$(figure floor cpu_ms_per_min)")" \
    "$(ratio "$(figure "$name" switches_per_min)" "$(figure floor switches_per_min)")" \
    "$(ratio "$(figure "$name" threads)" "$(figure floor threads)")"
done
