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
test_arguments VESK MOVE REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
private_bus || exit 1

APP="$VESK_KEY\\Define\\App"
set_entry() { "$REG" set "$APP\\$1" "$2" --sz "$3"; }
title_of() { "$REG" query "$APP\\$1" Title | cut -f3; }

# The utility started by the bar is nobody's child here: it is found by its
# window on this private display, and its process by the window.
utility_windows() { xdotool search --onlyvisible --name '^ｱﾌﾟﾘｹｰｼｮﾝ登録移動$' 2>/dev/null; }
wait_for_utility() {
  for _ in $(seq 400); do
    UTILITY_WINDOW=$(utility_windows | head -1)
    if [[ -n $UTILITY_WINDOW ]]; then
      UTILITY=$(xdotool getwindowpid "$UTILITY_WINDOW")
      PIDS+=("$UTILITY")
      return 0
    fi
    sleep 0.05
  done
  return 1
}
# The bar as the tests below use it: settled a moment after its window shows.
open_bar() { start_bar && sleep 0.3; }
# The bar's pixels (default layout, 9 pages): Option, page button P, button I.
# Item 1: a click on Option, then the item's key "m" once the menu is open,
# again while it stays open.
choose_move_item() {
  local before w menu typed=0
  before=$(utility_windows | wc -l)
  xdotool mousemove --window "$BAR_WINDOW" 44 378 click 1
  for _ in $(seq 100); do
    menu=""
    for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && menu=$w  # a pop-up
    done
    if [[ -n $menu ]]; then
      sleep 0.2
      xdotool key m
      typed=1
    elif ((typed)); then
      return 0
    fi
    (($(utility_windows | wc -l) > before)) && return 0
    sleep 0.05
  done
}
click_bar_page() { xdotool mousemove --window "$BAR_WINDOW" $((29 * (($1 - 1) % 3) + 14)) $((219 + 16 * (($1 - 1) / 3) + 7)) click 1; }
bar_button_centre() {  # I: the middle of launcher button I
  local tops=(1 45 88 131 175)
  echo "$(($1 < 5 ? 21 : 64)) $((tops[$1 % 5] + 21))"
}
# The utility's pixels: cell K of the left (L) or right (R) view, page P of
# the left or right selector, its buttons by their middles.
click_cell() {
  local left=$([[ $1 == L ]] && echo 8 || echo 144) k=$2
  xdotool mousemove --window "$UTILITY_WINDOW" $((left + 44 * (k > 5) + 22)) $((8 + 44 * ((k - 1) % 5) + 22)) click 1
}
click_selector() {
  local left=$([[ $1 == L ]] && echo 8 || echo 144) p=$2 columns=(0 29 58)
  xdotool mousemove --window "$UTILITY_WINDOW" $((left + columns[(p - 1) % 3] + 14)) $((228 + 16 * ((p - 1) / 3) + 8)) click 1
}
click_utility() { xdotool mousemove --window "$UTILITY_WINDOW" "$1" "$2" click 1; }
PAGE_MODE="274 64"; MOVE_BUTTON="292 116"; EXCHANGE_BUTTON="292 180"; CLEAR_BUTTON="292 212"
CLOSE_BUTTON="292 292"
# question_box: the utility's question, waiting for it.
question_box() {
  local w
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --pid "$UTILITY" 2>/dev/null); do
      [[ $w != "$UTILITY_WINDOW" && $(xdotool getwindowname "$w") == VeskMove ]] && { echo "$w"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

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
sleep 1.5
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
sleep 2
[[ $(pixel "$BAR_WINDOW" "$BX" "$BY") == "255,0,0" ]] || fail "closing without operations reloaded the bar"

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
  sleep 0.3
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
