#!/usr/bin/env bash
# Times the real bar on a private display: a first start (process start to
# the bar's window shown), a later start, and its close (Alt+F4 typed at the
# window to the process's end); prints the store's files after the first
# start and its close. With SYNC_DELAY_MS set, every fsync and fdatasync of
# the bar is made that much slower (strace fault injection), as on a busy
# disk, which shows how many of them a step waits for.
# Usage: [SYNC_DELAY_MS=N] first_start_close.sh PATH-TO-Vesk [RUNS]
set -euo pipefail
VESK=$(readlink -f "${1:?usage: first_start_close.sh VESK [RUNS]}")
RUNS=${2:-5}
source "$(dirname "$0")/../../scripts/lib/display.sh"
private_session
WORK=$(mktemp -d)
BAR=
trap '[[ -n $BAR ]] && kill -9 "$BAR" 2>/dev/null; stop_display; rm -rf "$WORK" "$XDG_RUNTIME_DIR"' EXIT
start_display 1280x1024

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
files() { (cd "$VESK_REGISTRY_DIR" && stat -c '%n=%s' user.db* | tr '\n' ' '); }

# start_bar: starts the bar and leaves its start-up time in $started_ms.
start_bar() {
  local start program
  start=$(now_ms)
  if [[ -n ${SYNC_DELAY_MS:-} ]]; then
    strace -f -qq -o /dev/null -e trace=fsync,fdatasync \
      -e inject=fsync,fdatasync:delay_exit=$((SYNC_DELAY_MS * 1000)) "$VESK" >"$WORK/bar.log" 2>&1 &
    BAR=$!
    for _ in $(seq 200); do program=$(pgrep -P "$BAR") && break; sleep 0.01; done
  else
    "$VESK" >"$WORK/bar.log" 2>&1 &
    BAR=$!
    program=$BAR
  fi
  WINDOW=$(bar_window_of "$program") || { echo "the bar showed no window" >&2; cat "$WORK/bar.log" >&2; exit 1; }
  started_ms=$(($(now_ms) - start))
}

# close_bar: Alt+F4 at the bar; leaves the time to the process's end in $closed_ms.
close_bar() {
  local start
  xdotool windowactivate --sync "$WINDOW"
  sleep 0.3
  start=$(now_ms)
  xdotool key --clearmodifiers alt+F4
  while kill -0 "$BAR" 2>/dev/null && [[ $(ps -o stat= -p "$BAR") != Z* ]]; do sleep 0.005; done
  closed_ms=$(($(now_ms) - start))
  wait "$BAR" 2>/dev/null || true
  BAR=
}

: >"$WORK/first" && : >"$WORK/later" && : >"$WORK/close"
for run in $(seq "$RUNS"); do
  export VESK_REGISTRY_DIR="$WORK/store$run"
  mkdir -m 700 "$VESK_REGISTRY_DIR"
  start_bar
  echo "$started_ms" >>"$WORK/first"
  ((run == 1)) && echo "after the first start: $(files)"
  close_bar
  echo "$closed_ms" >>"$WORK/close"
  ((run == 1)) && echo "after its close:       $(files)"
  start_bar
  echo "$started_ms" >>"$WORK/later"
  close_bar
  echo "$closed_ms" >>"$WORK/close"
done
echo "$RUNS runs${SYNC_DELAY_MS:+, every sync delayed $SYNC_DELAY_MS ms} (each start includes the loading screens' 500 ms waits):"
echo "  first start to window shown: median $(median <"$WORK/first") ms (runs: $(tr '\n' ' ' <"$WORK/first"))"
echo "  later start to window shown: median $(median <"$WORK/later") ms (runs: $(tr '\n' ' ' <"$WORK/later"))"
echo "  Alt+F4 to process end:       median $(median <"$WORK/close") ms (runs: $(tr '\n' ' ' <"$WORK/close"))"
