#!/usr/bin/env bash
# Times the bar's start-up on a private display with 150 entries that all
# name real icon files: with fast page switching off, on, and on with every
# panel and 15 page buttons; prints figures.
# The loading screen's own 500 ms wait before it starts work is taken off.
# Usage: startup.sh PATH-TO-vesk_startup_bench PATH-TO-vesk-reg [RUNS]
set -euo pipefail
BENCH=${1:?usage: startup.sh BENCH VESK-REG [RUNS]}
REG=${2:?usage: startup.sh BENCH VESK-REG [RUNS]}
RUNS=${3:-5}
source "$(dirname "$0")/../../scripts/lib/display.sh"
source "$(dirname "$0")/bench_lib.sh"
private_session
WORK=$(mktemp -d)
trap 'stop_display; rm -rf "$WORK" "$XDG_RUNTIME_DIR"' EXIT
start_display 1280x1024

for setting in 0 1 all; do
  accelerate=${setting/all/1}
  export VESK_REGISTRY_DIR="$WORK/store$setting"
  mkdir -m 700 "$VESK_REGISTRY_DIR"
  import_entries "$REG" "$VESK_REGISTRY_DIR" "$accelerate"
  if [[ $setting == all ]]; then every_panel "$REG" "$VESK_REGISTRY_DIR"; fi

  : >"$WORK/runs"
  for _ in $(seq "$RUNS"); do
    start=$(date +%s%N)
    "$BENCH" >"$WORK/out" 2>/dev/null
    shown=$(sed -n 's/^shown_ns=\([0-9]*\).*/\1/p' "$WORK/out")
    echo "$(((shown - start) / 1000000 - 500)) $(cat "$WORK/out" | tr '\n' ' ')" >>"$WORK/runs"
  done
  if [[ $setting == all ]]; then
    echo "PageChangeAccelerate=1, every panel, 15 page buttons, $RUNS runs:"
  else
    echo "PageChangeAccelerate=$accelerate, $RUNS runs:"
  fi
  echo "  start-up work (process start to window shown, less the 500 ms wait): median $(cut -d' ' -f1 "$WORK/runs" | median) ms" \
       "(runs: $(cut -d' ' -f1 "$WORK/runs" | tr '\n' ' '))"
  echo "  resident size when shown: median $(grep -o 'rss_kib=[0-9]*' "$WORK/runs" | cut -d= -f2 | median) KiB," \
       "after 1 s: $(grep -o 'rss_after_1s_kib=[0-9]*' "$WORK/runs" | cut -d= -f2 | median) KiB"
  echo "  ShowPage from files: median $(grep -o 'show_page_us=[0-9.]*' "$WORK/runs" | cut -d= -f2 | median) us per page"
  if ((accelerate == 1)); then
    echo "  ShowPageFromList: median $(grep -o 'show_page_from_list_us=[0-9.]*' "$WORK/runs" | cut -d= -f2 | median) us per page"
  fi
done

: >"$WORK/label"
for _ in $(seq "$RUNS"); do "$BENCH" label 2>/dev/null | grep -o 'rss_kib=[0-9]*' | cut -d= -f2 >>"$WORK/label"; done
echo "minimal Qt program showing one label: resident size median $(median <"$WORK/label") KiB"
