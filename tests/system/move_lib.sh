# The move utility as the system tests drive it: started from the bar's
# menu, found by its window, clicked at its cells, selectors and buttons.
# Source it after lib.sh; it uses BAR, BAR_WINDOW and PIDS, and sets UTILITY
# and UTILITY_WINDOW.

APP="$VESK_KEY\\Define\\App"
# set_entry N NAME TEXT, title_of N: a text of entry N (three digits).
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
# The bar as the tests use it: settled once its window shows, when it has
# placed itself where it stood.
open_bar() { start_bar && settle "$BAR_WINDOW"; }
# The bar's pixels (default layout, 9 pages): Option, page button P, button I.
# Item 1: a click on Option, then the item's key "m" once the menu is open,
# again while it stays open. The Option button is at 378 with the default
# panels; OPTION_Y moves it.
choose_move_item() {
  local before w menu typed=0
  before=$(utility_windows | wc -l)
  xdotool mousemove --window "$BAR_WINDOW" 44 "${OPTION_Y:-378}" click 1
  for _ in $(seq 100); do
    menu=""
    for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && menu=$w  # a pop-up
    done
    if [[ -n $menu ]]; then
      settle "$BAR_WINDOW"
      xdotool key m
      settle "$BAR_WINDOW"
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
PAGE_MODE="274 64"; MOVE_BUTTON="292 116"; COPY_BUTTON="292 148"; EXCHANGE_BUTTON="292 180"; CLEAR_BUTTON="292 212"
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

