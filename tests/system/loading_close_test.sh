#!/usr/bin/env bash
# The loading screen cannot be closed before its work is done, tried as a
# user tries it: the window manager's close request (wmctrl -c) and Alt+F4
# at the screen, during start-up and during the reload after VeskMove. The
# bar loads all the same, shows what VeskMove changed, and when it closes it
# stores the place and the alarm it was given, not defaults over them.
# Usage: loading_close_test.sh PATH-TO-Vesk PATH-TO-VeskMove PATH-TO-vesk-reg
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
RESUME="$VESK_KEY\\Resume"
"$REG" set "$RESUME" X --dword 3000 && "$REG" set "$RESUME" Y --dword 1200
"$REG" set "$RESUME" AlarmEnabled --dword 1 && "$REG" set "$RESUME" AlarmTime --sz 07:30
stored() { "$REG" query "$RESUME"; }
before=$(stored)

# try_to_close_loading_screen: waits for the bar's loading screen (270×105,
# titled Vesk) and asks it to close both ways while it works.
try_to_close_loading_screen() {
  local w
  for _ in $(seq 400); do
    for w in $(xdotool search --onlyvisible --pid "$BAR" --name '^Vesk$' 2>/dev/null); do
      [[ $(window_size "$w") == "270 105" ]] || continue
      wmctrl -i -c "$w"
      xdotool windowactivate "$w" key --clearmodifiers alt+F4 2>/dev/null
      return 0
    done
    sleep 0.02
  done
  return 1
}
# The middle of launcher button 0, and whether it shows entry 1's red icon.
button_red() { [[ $(pixel "$BAR_WINDOW" 21 22) == "255,0,0" ]]; }
button_not_red() { ! button_red; }

step "during start-up"
(cd "$WORK" && exec "$VESK" >"$WORK/bar.log" 2>&1) &
BAR=$!
PIDS+=("$BAR")
try_to_close_loading_screen || fail "no loading screen came up at start-up"
BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; exit 1; }
settle "$BAR_WINDOW"  # placed where it stood
until_ok 5 button_red || fail "the bar started without entry 1 ($(pixel "$BAR_WINDOW" 21 22))"
read -r x y _ < <(frame_geometry "$BAR_WINDOW")
[[ "$x $y" == "200 80" ]] || fail "the bar opened at $x,$y, not at its stored place 200,80"

step "during the reload"
# Entry 1 moves away from page 1: the reload must show it gone.
button_red || fail "before the move, button 0 does not show entry 1"
choose_move_item
wait_for_utility || { fail "item 1 showed no utility window"; exit 1; }
click_cell L 1
click_cell R 1
click_utility $MOVE_BUTTON
click_utility $CLOSE_BUTTON
# The notice comes as the window closes, before the utility has ended.
try_to_close_loading_screen || fail "no loading screen came up for the reload"
wait_until_gone "$UTILITY" || fail "the utility did not end when closed"
until_ok 10 button_not_red ||
  fail "after the reload the bar still shows the entry that VeskMove moved away"

close_bar
[[ $(stored) == "$before" ]] || fail "the bar stored $(stored | tr '\n' ' ') over $(tr '\n' ' ' <<<"$before")"

finish "loading screen close system test"
