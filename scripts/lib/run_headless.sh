#!/usr/bin/env bash
# Starts the bar on a private display with a throwaway key tree, saves a
# screenshot of it and stops everything it started again; the user's own
# settings are neither read nor changed.
# Usage: run_headless.sh PATH-TO-Vesk SCREENSHOT.png [ARGUMENTS...]
set -euo pipefail
vesk=${1:?usage: run_headless.sh VESK SCREENSHOT [ARGUMENTS...]}
shot=${2:?usage: run_headless.sh VESK SCREENSHOT [ARGUMENTS...]}
shift 2

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): starting the bar on a private Xvfb" \
     "with a throwaway key tree; your own settings are not read or changed."
source "$(dirname "$0")/display.sh"
private_session
store=$(mktemp -d)
export VESK_REGISTRY_DIR=$store
bar=
stop_everything() {
  if [[ -n $bar ]]; then
    kill "$bar" 2>/dev/null || true
    wait "$bar" 2>/dev/null || true
  fi
  stop_display
  rm -rf "$store" "$XDG_RUNTIME_DIR"
}
trap stop_everything EXIT
start_display 1280x1024
"$vesk" "$@" &
bar=$!
window=$(bar_window_of "$bar") || { echo "The bar showed no window." >&2; exit 1; }
sleep 1.5  # past the first tick of the panels, so they show their figures
import -window "$window" "$shot"
echo "Screenshot of the bar: $shot"
