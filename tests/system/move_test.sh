#!/usr/bin/env bash
# The bar and the move utility as processes on a private display with a
# window manager and a private session bus, used as a user does: the bar's
# item 1 starts VeskMove; clicks select a cell on each side, Move in icon
# mode and Exchange in page mode are pressed and the window is closed; the
# running bar then shows the moved entry on its current page and the key
# tree holds the result. A second choice opens no second window, a run
# closed without operations causes no reload, and a wrong argument is told.
# Usage: move_test.sh PATH-TO-Vesk PATH-TO-VeskMove PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
source "$SYSTEM_TESTS/move_lib.sh"
test_arguments VESK MOVE REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
private_bus || exit 1

# utility_processes: the utility's processes on this display.
utility_processes() {
  local pid
  for pid in $(pgrep -x VeskMove); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "DISPLAY=$DISPLAY" && echo "$pid"
  done
}
# bar_match_rules: how many kinds of message the bar has asked its session
# bus for, as the bus counts them; a link to the utility adds to them.
bar_match_rules() {
  local name
  for name in $(bus ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    [[ $(bus GetConnectionUnixProcessID "string:$name" | awk '/uint32/ { print $2 }') == "$BAR" ]] || continue
    bus Debug.Stats.GetConnectionStats "string:$name" | awk '/"MatchRules"/ { getline; print $NF }'
  done | awk '{ n += $1 } END { print n + 0 }'
}
bus() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "org.freedesktop.DBus.$1" "${@:2}" 2>/dev/null; }

# Its version line needs no display.
[[ $(env -u DISPLAY "$MOVE" --version) == "VeskMove Ver2.10" ]] || fail "VeskMove --version printed $(env -u DISPLAY "$MOVE" --version)"

# The first start makes the key tree; entry 12 (page 2, cell 2) is red and
# entry 27 (page 3, cell 7) green.
convert -size 32x32 xc:red "$WORK/red.png"
convert -size 32x32 xc:lime "$WORK/green.png"
convert -size 32x32 xc:blue "$WORK/blue.png"
open_bar || exit 1
close_bar
set_entry 012 Title Red && set_entry 012 IconFileName "$WORK/red.png"
set_entry 027 Title Green && set_entry 027 IconFileName "$WORK/green.png"

open_bar || exit 1
UNLINKED_RULES=$(bar_match_rules)
click_bar_page 5
read -r BX BY < <(bar_button_centre 6)  # entry 47
[[ $(pixel "$BAR_WINDOW" "$BX" "$BY") != "255,0,0" ]] || fail "page 5 showed entry 47 red before anything moved"

# Item 1 starts the utility, activated.
step "item 1"
choose_move_item
wait_for_utility || { fail "item 1 showed no utility window"; exit 1; }
[[ $(xdotool getactivewindow 2>/dev/null) == "$UTILITY_WINDOW" ]] || fail "the utility's window is not the active one"
# A second choice while it runs opens no second window, and a second copy
# started by hand ends silently.
choose_move_item
settle "$BAR_WINDOW"  # the bar has started the second copy
only_the_first() { [[ $(utility_processes) == "$UTILITY" ]]; }
until_ok 10 only_the_first || fail "a second choice of item 1 left a second utility running"
(($(utility_windows | wc -l) == 1)) || fail "a second choice of item 1 showed $(utility_windows | wc -l) utility windows"
"$MOVE" DDE >"$WORK/second.log" 2>&1 &
SECOND=$!
if wait_until_gone "$SECOND"; then
  wait "$SECOND" || fail "a second utility ended with an error"
else
  fail "a second utility did not end"
fi
xdotool search --onlyvisible --pid "$SECOND" >/dev/null 2>&1 && fail "a second utility showed a window"
kill -0 "$UTILITY" 2>/dev/null || fail "the first utility did not keep running"

# Icon mode: page 2 cell 2 moves to page 5 cell 7.
step "move and exchange"
click_selector L 2
click_cell L 2
click_selector R 5
click_cell R 7
shot "$UTILITY_WINDOW" move-selected
click_utility $MOVE_BUTTON
# Page mode: pages 3 and 4 change places.
click_selector L 3
click_selector R 4
click_utility $PAGE_MODE
click_utility $EXCHANGE_BUTTON
shot "$UTILITY_WINDOW" move-exchanged
click_utility $CLOSE_BUTTON
wait_until_gone "$UTILITY" || fail "the utility did not end when closed"

# The bar, still the same process, reloads and shows entry 47 on page 5.
step "reload"
shown=""
for _ in $(seq 100); do
  shown=$(pixel "$BAR_WINDOW" "$BX" "$BY")
  [[ $shown == "255,0,0" ]] && break
  sleep 0.1
done
[[ $shown == "255,0,0" ]] || fail "the bar's page 5 shows $shown where the moved entry 47 is"
kill -0 "$BAR" 2>/dev/null || fail "the bar ended"
shot "$BAR_WINDOW" move-bar-reloaded
[[ $(title_of 047) == Red && -z $(title_of 012) ]] || fail "the key tree holds 47=$(title_of 047), 12=$(title_of 012)"
[[ $(title_of 037) == Green && -z $(title_of 027) ]] || fail "the key tree holds 37=$(title_of 037), 27=$(title_of 027)"

# A second run closed without operations: no reload, so an entry changed by
# hand meanwhile does not show.
step "a run without operations"
choose_move_item
wait_for_utility || fail "item 1 showed no utility window the second time"
set_entry 047 IconFileName "$WORK/blue.png"
click_utility $CLOSE_BUTTON
wait_until_gone "$UTILITY" || fail "the second utility did not end when closed"
# The bus tells the bar that the utility went only after what the utility
# sent, and the bar takes both in that order: once it has let go of its link
# (its match rules are back), a notice would have reloaded it, or the reload
# would stand on the screen.
unlinked() { [[ $(bar_match_rules) == "$UNLINKED_RULES" ]]; }
until_ok 10 unlinked || fail "the bar kept its link to the utility that ended"
settle "$BAR_WINDOW"
[[ -z $(other_windows) && $(pixel "$BAR_WINDOW" "$BX" "$BY") == "255,0,0" ]] ||
  fail "closing without operations reloaded the bar"

# Clearing the right page asks first: Escape cancels, Return clears.
step "clear a page"
choose_move_item
wait_for_utility || fail "item 1 showed no utility window the third time"
click_selector R 4
click_utility $PAGE_MODE
for key in Escape Return; do
  click_utility $CLEAR_BUTTON
  if BOX=$(question_box); then
    shot "$BOX" move-clear-question
    timeout 10 xdotool windowactivate --sync "$BOX" key "$key"
  else
    fail "clearing a page asked nothing"
  fi
  settle "$UTILITY_WINDOW"
  expected=$([[ $key == Escape ]] && echo Green || echo "")
  [[ $(title_of 037) == "$expected" ]] || fail "after $key entry 37 is \"$(title_of 037)\""
done
click_utility $CLOSE_BUTTON
wait_until_gone "$UTILITY" || fail "the third utility did not end when closed"
close_bar

# A wrong argument, or none, is told in a box titled VeskMove.
step "wrong arguments"
for arguments in dde "" "DDE x" "DDE "; do
  words=()
  [[ -n $arguments ]] && words=("$arguments")
  "$MOVE" "${words[@]}" >"$WORK/wrong.log" 2>&1 &
  WRONG=$!
  PIDS+=("$WRONG")
  if BOX=$(window_of "$WRONG"); then
    [[ $(xdotool getwindowname "$BOX") == VeskMove ]] || fail "\"$arguments\": the box is titled $(xdotool getwindowname "$BOX")"
    shot "$BOX" move-wrong-argument
    timeout 10 xdotool windowactivate --sync "$BOX" key Return
    wait_until_gone "$WRONG" || fail "\"$arguments\": the utility did not end after the box"
  else
    fail "\"$arguments\": no message"
  fi
  [[ -z $(utility_windows) ]] || fail "\"$arguments\": the utility's window opened"
done

finish "move system test"
