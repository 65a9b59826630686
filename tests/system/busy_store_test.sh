#!/usr/bin/env bash
# Another program holding the key tree's write lock, as a user meets it: the
# bar starts with what it can read and says nothing; the settings dialog's
# OK and a VeskMove operation each fail after a short wait with the registry
# box and store nothing; once the lock is gone, OK stores again.
# Usage: busy_store_test.sh PATH-TO-Vesk PATH-TO-VeskMove PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
source "$SYSTEM_TESTS/move_lib.sh"
test_arguments VESK MOVE REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
private_bus || exit 1

open_bar || exit 1
close_bar
convert -size 32x32 xc:red "$WORK/red.png"
set_entry 001 Title One && set_entry 001 IconFileName "$WORK/red.png"

# hold_store: the write lock taken by a process of its own, until it is killed.
hold_store() {
  coproc HOLDER { exec /usr/bin/python3 "$SYSTEM_TESTS/hold_store.py" "$VESK_REGISTRY_DIR/user.db"; }
  PIDS+=("$HOLDER_PID")
  local answer
  read -r -t 10 answer <&"${HOLDER[0]}"
  [[ $answer == held ]]
}
# box_of PID EXCEPT...: the first visible window of the process that is none
# of EXCEPT, waiting up to 10 s, and how long that took in ms (BOX, WAITED).
box_of() {
  local pid=$1 start w known
  shift
  start=$(date +%s%N)
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      known=0
      for except in "$@"; do [[ $w == "$except" ]] && known=1; done
      ((known)) && continue
      BOX=$w
      WAITED=$((($(date +%s%N) - start) / 1000000))
      return 0
    done
    sleep 0.05
  done
  return 1
}

step "start-up"
hold_store || { fail "the store's lock could not be taken"; exit 1; }
open_bar || exit 1
[[ $(pixel "$BAR_WINDOW" 21 22) == "255,0,0" ]] || fail "the bar did not read entry 1 past the lock"
[[ -z $(other_windows) ]] || fail "the bar showed a box at start-up: $(other_windows | xargs -r -n1 xdotool getwindowname)"

step "settings dialog"
open_settings_dialog || exit 1
dialog_keys ctrl+Tab
click_tab $((2280 + 90)) $((3360 + 187))  # 常に前面に表示する
xdotool mousemove --window "$DIALOG" $(((2400 + 667) / 15)) $(((4200 + 187) / 15)) click 1
if box_of "$BAR" "$BAR_WINDOW" "$DIALOG"; then
  echo "settings OK: the box came after $WAITED ms"
  ((WAITED < 5000)) || fail "the box came only after $WAITED ms: the window was frozen"
  [[ $(xdotool getwindowname "$BOX") == Vesk ]] || fail "the box is titled $(xdotool getwindowname "$BOX")"
  timeout 10 xdotool windowactivate --sync "$BOX" key Return
  window_gone "$BOX" || fail "Return left the box open"
else
  fail "OK on a busy store showed no box"
fi
window_gone "$DIALOG" || fail "OK left the dialog open"
[[ -z $(setting General DisplayTop) ]] || fail "OK stored DisplayTop $(setting General DisplayTop) past the lock"

step "VeskMove"
choose_move_item
wait_for_utility || { fail "item 1 showed no utility window"; exit 1; }
click_cell L 1
click_cell R 1
click_utility $MOVE_BUTTON
if box_of "$UTILITY" "$UTILITY_WINDOW"; then
  echo "VeskMove's Move: the box came after $WAITED ms"
  ((WAITED < 5000)) || fail "the box came only after $WAITED ms: the window was frozen"
  [[ $(xdotool getwindowname "$BOX") == VeskMove ]] || fail "the box is titled $(xdotool getwindowname "$BOX")"
  timeout 10 xdotool windowactivate --sync "$BOX" key Return
  window_gone "$BOX" || fail "Return left the box open"
else
  fail "a Move on a busy store showed no box"
fi
[[ $(title_of 001) == One && -z $(title_of 011) ]] || fail "the Move stored 1=\"$(title_of 001)\" 11=\"$(title_of 011)\""
click_utility $CLOSE_BUTTON
wait_until_gone "$UTILITY" || fail "the utility did not end when closed"

step "the lock gone"
kill "$HOLDER_PID"
wait "$HOLDER_PID" 2>/dev/null
open_settings_dialog || exit 1
dialog_keys ctrl+Tab
click_tab $((2280 + 90)) $((3360 + 187))
xdotool mousemove --window "$DIALOG" $(((2400 + 667) / 15)) $(((4200 + 187) / 15)) click 1
window_gone "$DIALOG" || fail "OK left the dialog open"
[[ $(setting General DisplayTop) == 1 ]] || fail "OK stored DisplayTop \"$(setting General DisplayTop)\" once the lock was gone"
settle "$BAR_WINDOW"
[[ -z $(other_windows) ]] || fail "OK showed a box once the lock was gone"
close_bar

finish "busy store system test"
