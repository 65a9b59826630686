#!/usr/bin/env bash
# The programs' command lines without any display: --help and --version
# answer, and a start with no display to open says so in one line and
# fails, touching nothing.
# Usage: command_line_test.sh PATH-TO-Vesk PATH-TO-VeskMove
source "$(dirname "$0")/lib.sh"
test_arguments VESK MOVE -- "$@"
export VESK_REGISTRY_DIR="$WORK/store" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# check_program NAME PATH ARGUMENTS...: the ARGUMENTS start it for real.
check_program() {
  local name=$1 program=$2
  shift 2
  "$program" --version >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [[ $status == 0 && $(cat "$WORK/out") == "$name Ver2.10" && ! -s "$WORK/err" ]] ||
    fail "$name --version: status $status, printed '$(cat "$WORK/out" "$WORK/err")'"

  "$program" --help >"$WORK/out" 2>"$WORK/err"
  status=$?
  ((status == 0)) || fail "$name --help ended with $status: $(cat "$WORK/err")"
  local variable
  for variable in VESK_REGISTRY_DIR XDG_CONFIG_HOME XDG_RUNTIME_DIR; do
    grep -q "^  $variable " "$WORK/out" || fail "$name --help does not explain $variable"
  done
  grep -q "machine-wide  $WORK/store/machine.db" "$WORK/out" || fail "$name --help does not show where the trees are now"

  # no_display DESCRIPTION PATTERN ENV...: one line matching PATTERN, status 1.
  no_display() {
    local what="$name, $1" pattern=$2
    shift 2
    env "$@" "$program" "${arguments[@]}" >"$WORK/out" 2>"$WORK/err"
    local status=$?
    ((status == 1)) || fail "$what: status $status, not 1"
    [[ $(wc -l <"$WORK/err") == 1 ]] || fail "$what: not one line: $(cat "$WORK/err")"
    grep -q "^$name: .*$pattern" "$WORK/err" || fail "$what: '$(cat "$WORK/err")' does not say $pattern"
    [[ ! -s "$WORK/out" ]] || fail "$what: printed on standard output"
  }
  local arguments=("$@")
  no_display "no DISPLAY" "DISPLAY is not set"
  no_display "Wayland without XWayland" "XWayland" WAYLAND_DISPLAY=wayland-0
  local free=900
  while [[ -e /tmp/.X11-unix/X$free ]]; do free=$((free + 1)); done
  no_display "a display that is not there" "\":$free\"" DISPLAY=":$free"
  [[ ! -e "$WORK/store" ]] || fail "$name: a start without a display made the key tree"
}

# same_as_man NAME: the program's man page names every option and variable
# its --help names, and its ENVIRONMENT section no other variable.
same_as_man() {
  local name=$1 program=$2 page word
  page=$(groff -man -Tutf8 -P-cbou "$MAN_PAGES/$name.1" 2>/dev/null)
  "$program" --help >"$WORK/help"
  for word in $(grep -oE -- '--[a-z]+|^  [A-Z_]{4,}' "$WORK/help" | tr -d ' ' | sort -u); do
    grep -qF -- "$word" <<<"$page" || fail "$name --help names $word, its man page does not"
  done
  for word in $(sed -n '/^ENVIRONMENT/,/^[A-Z]/p' <<<"$page" | grep -oE '^ {7}[A-Z_]{4,}' | tr -d ' '); do
    grep -q "^  $word " "$WORK/help" || fail "$name's man page names $word, its --help does not"
  done
}
MAN_PAGES="$SYSTEM_TESTS/../../resources/man"

check_program Vesk "$VESK"
check_program VeskMove "$MOVE" DDE
same_as_man Vesk "$VESK"
same_as_man VeskMove "$MOVE"

finish "command line system test"
