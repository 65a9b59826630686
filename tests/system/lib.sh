# What every system test script shares: its arguments, a work folder,
# failures counted by fail, a private session, key tree and bus, the bar
# started and closed as a user does, and the exit status. Source it first;
# at exit it kills the processes in PIDS, stops the display and removes the
# work folder.

set -u
SYSTEM_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RIGS=$(cd "$SYSTEM_TESTS/../../scripts/lib" && pwd)  # display.sh, sound.sh, accessibility.sh
source "$RIGS/display.sh"

WORK=$(mktemp -d)
PIDS=()
EXIT_STEPS=()
failures=0
STEP=

# at_exit COMMAND [ARGUMENT...]: runs at exit, once the processes in PIDS are
# gone; the last one given runs first.
at_exit() { EXIT_STEPS+=("$(printf '%q ' "$@")"); }

end_test() {
  local pid i
  for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  stop_display
  for ((i = ${#EXIT_STEPS[@]} - 1; i >= 0; i--)); do eval "${EXIT_STEPS[i]}"; done
  rm -rf "$WORK"
}
trap end_test EXIT

# test_arguments NAME... -- ARGUMENT...: sets each NAME to the absolute path
# of the argument in its place; a missing one ends the test with its usage.
test_arguments() {
  local argumentNames=()
  while [[ $1 != -- ]]; do argumentNames+=("$1"); shift; done
  shift
  local name
  for name in "${argumentNames[@]}"; do
    [[ -n ${1:-} ]] || { echo "usage: $(basename "$0") ${argumentNames[*]}" >&2; exit 2; }
    printf -v "$name" %s "$(readlink -f "$1")"
    shift
  done
}

fail() { echo "FAIL${STEP:+ ($STEP)}: $*" >&2; failures=$((failures + 1)); }
# step NAME: names the part that follows in its failures, and in the log, so
# that a run that times out shows where it stopped.
step() { STEP=$*; echo "-- $*" >&2; }
# finish NAME: the count of failures, and the test's exit status.
finish() {
  echo "$1: $failures failed"
  ((failures == 0)) && exit 0
  exit 1
}

# until_ok SECONDS CMD...: retries CMD every 50 ms until it succeeds.
until_ok() {
  local tries=$(($1 * 20))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}
# settle WINDOW: returns once the program that owns the window has handled
# every click and key sent to it so far, and the window manager everything
# it was asked (see round_trip.cpp, which $VESK_ROUND_TRIP names; ctest
# sets it). What that input does is then done, so a check that it did
# nothing can come straight after.
settle() {
  "${VESK_ROUND_TRIP:?names no program: it is tests/system/round_trip.cpp, built as vesk_round_trip}" "$1" ||
    fail "the program of window $1 did not take in what it was sent"
}
# wait_until_gone PID: waits up to 10 s for the process to end.
wait_until_gone() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}

# test_session: private_session (display.sh), its runtime folder removed at exit.
test_session() {
  private_session
  at_exit rm -rf "$XDG_RUNTIME_DIR"
}
# private_registry: a key tree of the test's own, in $WORK/store.
private_registry() {
  export VESK_REGISTRY_DIR="$WORK/store"
  mkdir -m 700 "$VESK_REGISTRY_DIR"
}
# private_bus [VARIABLE]: a D-Bus daemon of the test's own, its address
# exported in VARIABLE (DBUS_SESSION_BUS_ADDRESS).
private_bus() {
  local out
  out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null) ||
    { echo "private_bus: dbus-daemon did not start" >&2; return 1; }
  PIDS+=("${out##*$'\n'}")
  export "${1:-DBUS_SESSION_BUS_ADDRESS}=${out%%$'\n'*}"
}

VESK_KEY='HKCU\Software\BRINNA'"'"'S OFFICE\Vesk'
# resume NAME: the bar's stored state NAME, read with $REG; empty when unset.
resume() { "$REG" query "$VESK_KEY\\Resume" "$1" 2>/dev/null | cut -f3; }
# setting SECTION NAME: the bar's setting Define\SECTION NAME, read with $REG;
# empty when unset.
setting() { "$REG" query "$VESK_KEY\\Define\\$1" "$2" 2>/dev/null | cut -f3; }

# start_bar [COMMAND-PREFIX...]: starts the bar ($BAR_PROGRAM, else $VESK) in
# the work folder, its output in bar.log, and waits for its window; sets BAR
# and BAR_WINDOW.
start_bar() {
  (cd "$WORK" && exec "$@" "${BAR_PROGRAM:-$VESK}" >"$WORK/bar.log" 2>&1) &
  BAR=$!
  PIDS+=("$BAR")
  BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; cat "$WORK/bar.log" >&2; return 1; }
}
# close_bar: Alt+F4 at the bar, as a user closes it, and the bar ends. On a
# loaded machine the first key can reach the window before it is active, so
# it is typed once more.
close_bar() {
  for _ in 1 2; do
    timeout 10 xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers alt+F4
    wait_until_gone "$BAR" && break
  done
  kill -0 "$BAR" 2>/dev/null && { fail "the bar did not end when closed"; kill -9 "$BAR"; }
  wait "$BAR" 2>/dev/null
}
# log_opens_at_bar WHEN: Shift+Ctrl+F12 typed at the focused bar opens the
# debug log, which Escape closes again.
log_opens_at_bar() {
  local log
  xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers shift+ctrl+F12
  if log=$(window_titled "$BAR" "ﾃﾞﾊﾞｯｸﾞ"); then
    xdotool windowactivate --sync "$log" key Escape
    window_gone "$log" || fail "Escape left the debug log open"
  else
    fail "Shift+Ctrl+F12 $1 opened no debug log"
  fi
}
# other_windows: the bar's visible windows besides its own (boxes, menus, tips).
other_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
    [[ $w == "$BAR_WINDOW" ]] || echo "$w"
  done
}
# bar_box: the first of the bar's other windows, waiting up to 10 s for one.
bar_box() {
  local box
  for _ in $(seq 200); do
    box=$(other_windows | head -1)
    [[ -n $box ]] && { echo "$box"; return 0; }
    sleep 0.05
  done
  return 1
}

# open_settings_dialog: ﾕｰｻﾞｰ設定(&S)... chosen from the bar's Option menu;
# sets DIALOG.
open_settings_dialog() {
  choose_menu_item "$BAR_WINDOW" "$BAR" s || { fail "the Option menu did not open"; return 1; }
  DIALOG=$(window_titled "$BAR" "ﾕｰｻﾞｰ設定") || { fail "the settings dialog did not open"; return 1; }
}
# click_dialog X Y: a click at a point of $DIALOG given in the form's twips
# (15 a pixel); click_tab X Y: one on a tab page, counted from the tab
# control's corner at 120, 120. dialog_keys KEY...: keys typed at $DIALOG.
# The dialog takes them in the order sent; a check of what they did waits
# for it with until_ok, or after settle.
click_dialog() { xdotool mousemove --window "$DIALOG" $(($1 / 15)) $(($2 / 15)) click 1; }
click_tab() { click_dialog $((120 + $1)) $((120 + $2)); }
dialog_keys() { xdotool windowactivate --sync "$DIALOG" key --clearmodifiers "$@"; }

# pixel WINDOW X Y: the colour of a point of a window, as "r,g,b".
pixel() {
  import -window "$1" png:- 2>/dev/null |
    convert png:- -crop "1x1+$2+$3" -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info: 2>/dev/null
}
# shot WINDOW NAME [IMPORT-OPTION...]: keeps a picture of the window as
# NAME.png in $VESK_SCREENSHOTS, when that is set.
shot() {
  [[ -z ${VESK_SCREENSHOTS:-} ]] || import -window "$1" "${@:3}" "$VESK_SCREENSHOTS/$2.png" 2>/dev/null
}

# atspi_tree ARGUMENT...: the program's accessible tree, see atspi_tree.py.
atspi_tree() { /usr/bin/python3 "$SYSTEM_TESTS/atspi_tree.py" "$@"; }

# atspi_tree_has PID PATTERN...: waits up to 10 s until the program's
# accessible tree has a line (role|name|states|text, indented) for every
# extended regex given.
atspi_tree_has() {
  local pid=$1 line missing
  shift
  for _ in $(seq 100); do
    atspi_tree "$pid" >"$WORK/tree.txt" 2>/dev/null
    missing=""
    for line in "$@"; do grep -qE -- "$line" "$WORK/tree.txt" || missing=$line; done
    [[ -z $missing ]] && return 0
    sleep 0.1
  done
  echo "accessible tree lacks: $missing" >&2
  return 1
}
