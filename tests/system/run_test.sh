#!/usr/bin/env bash
# scripts/run without a display: the bar on a private display with a
# throwaway key tree; it exits 0 after its screenshot, leaves nothing running
# and neither reads nor writes the user's own key tree.
# Usage: run_test.sh PATH-TO-Vesk
source "$(dirname "$0")/lib.sh"
test_arguments VESK -- "$@"
RUN="$RIGS/run_headless.sh"
mkdir "$WORK/home" "$WORK/config"

# In a session of its own, so that anything it leaves running can be found.
env -u DISPLAY -u WAYLAND_DISPLAY -u VESK_REGISTRY_DIR HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" \
  setsid --wait bash -c 'echo $$ >"$1"; shift; exec "$@"' _ "$WORK/session" "$RUN" "$VESK" "$WORK/shot.png" \
  >"$WORK/out" 2>&1
rc=$?
[[ $rc == 0 ]] || fail "the headless run exited $rc"
grep -q "throwaway key tree" "$WORK/out" || fail "the headless run did not say it uses a throwaway key tree"
width=$(identify -format %w "$WORK/shot.png" 2>/dev/null)
[[ -n $width ]] && ((width <= 150)) || fail "no screenshot of the bar (width '$width')"
left=$(ps -s "$(cat "$WORK/session")" -o pid=,comm= 2>/dev/null)
[[ -z $left ]] || fail "left running: $left"
written=$(find "$WORK/home" "$WORK/config" -ipath '*vesk*')
[[ -z $written ]] || fail "the user's key tree was written: $written"
((failures == 0)) || cat "$WORK/out" >&2

finish "headless run test"
