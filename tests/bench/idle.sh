#!/usr/bin/env bash
# The idle cost of the bar: CPU time and context switches over SECONDS (60 by
# default) with the default panels (memory, date, time) and with every panel
# and the alarm on, against a minimal Qt program that updates one label every
# second; all three run at once on one private display. Prints figures.
# Usage: idle.sh PATH-TO-vesk_idle_bench PATH-TO-vesk-reg [SECONDS]
set -euo pipefail
BENCH=$(readlink -f "${1:?usage: idle.sh IDLE-BENCH VESK-REG [SECONDS]}")
REG=$(readlink -f "${2:?usage: idle.sh IDLE-BENCH VESK-REG [SECONDS]}")
SECONDS_IDLE=${3:-60}
source "$(dirname "$0")/../../scripts/lib/display.sh"
source "$(dirname "$0")/bench_lib.sh"
private_session
WORK=$(mktemp -d)
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done; stop_display || true; rm -rf "$WORK" "$XDG_RUNTIME_DIR"' EXIT
start_display 1280x1024

# Each program gets its own runtime folder (one bar per user otherwise) and key tree.
for name in floor defaults all; do mkdir -m 700 "$WORK/$name" "$WORK/$name/run"; done
every_panel "$REG" "$WORK/all"

run() {  # NAME KIND
  XDG_RUNTIME_DIR="$WORK/$1/run" VESK_REGISTRY_DIR="$WORK/$1" "$BENCH" "$2" "$SECONDS_IDLE" \
    >"$WORK/$1.out" 2>"$WORK/$1.log" &
  PIDS+=($!)
}
run floor label
run defaults bar
run all bar
for pid in "${PIDS[@]}"; do wait "$pid"; done
PIDS=()

read -r floor_ms _ <"$WORK/floor.out"
printf '%-40s %8s %22s %14s %12s\n' "over ${SECONDS_IDLE} s idle" "CPU ms" "voluntary switches" "involuntary" "CPU ÷ floor"
for name in floor defaults all; do
  read -r ms voluntary involuntary <"$WORK/$name.out"
  case $name in
    floor) label="minimal Qt program, one label a second" ;;
    defaults) label="bar: memory, date, time" ;;
    all) label="bar: every panel, alarm on" ;;
  esac
  printf '%-40s %8s %22s %14s %12s\n' "$label" "$ms" "$voluntary" "$involuntary" \
    "$(awk -v a="$ms" -v b="$floor_ms" 'BEGIN { printf "%.2f", a / b }')"
done
