#!/usr/bin/env bash
# The bar's command line without any display: --help and --version answer,
# and a start with no display to open says so in one line and fails,
# touching nothing.
# Usage: command_line_test.sh PATH-TO-Vesk
source "$(dirname "$0")/lib.sh"
test_arguments VESK -- "$@"
export VESK_REGISTRY_DIR="$WORK/store" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

"$VESK" --version >"$WORK/out" 2>"$WORK/err"
status=$?
[[ $status == 0 && $(cat "$WORK/out") == "Vesk Ver2.10" && ! -s "$WORK/err" ]] ||
  fail "--version: status $status, printed '$(cat "$WORK/out" "$WORK/err")'"

"$VESK" --help >"$WORK/out" 2>"$WORK/err"
status=$?
((status == 0)) || fail "--help ended with $status: $(cat "$WORK/err")"
for variable in VESK_REGISTRY_DIR XDG_CONFIG_HOME XDG_RUNTIME_DIR; do
  grep -q "^  $variable " "$WORK/out" || fail "--help does not explain $variable"
done
grep -q "machine-wide  $WORK/store/machine.db" "$WORK/out" || fail "--help does not show where the trees are now"

# no_display DESCRIPTION PATTERN ENV...: one line matching PATTERN, status 1.
no_display() {
  local what=$1 pattern=$2
  shift 2
  env "$@" "$VESK" >"$WORK/out" 2>"$WORK/err"
  local status=$?
  ((status == 1)) || fail "$what: status $status, not 1"
  [[ $(wc -l <"$WORK/err") == 1 ]] || fail "$what: not one line: $(cat "$WORK/err")"
  grep -q "^Vesk: .*$pattern" "$WORK/err" || fail "$what: '$(cat "$WORK/err")' does not say $pattern"
  [[ ! -s "$WORK/out" ]] || fail "$what: printed on standard output"
}
no_display "no DISPLAY" "DISPLAY is not set"
no_display "Wayland without XWayland" "XWayland" WAYLAND_DISPLAY=wayland-0
free=900
while [[ -e /tmp/.X11-unix/X$free ]]; do free=$((free + 1)); done
no_display "a display that is not there" "\":$free\"" DISPLAY=":$free"
[[ ! -e "$WORK/store" ]] || fail "a start without a display made the key tree"

finish "command line system test"
