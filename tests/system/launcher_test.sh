#!/usr/bin/env bash
# The launcher of the real bar, used as a user uses it, on a private display
# with a window manager: a file dragged from another program onto a launcher
# button, the tips under the pointer (also at the right screen edge), and
# the registration dialog opened with the right button and driven by keys.
# Results are read from the key tree and the screen.
# Usage: launcher_test.sh PATH-TO-Vesk PATH-TO-vesk-reg PATH-TO-drag-source
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG SOURCE -- "$@"
test_session
start_display 1280x1024 || exit 1
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
private_registry
mkdir -p "$WORK/files"

APP="$VESK_KEY\\Define\\App"
PAGE="$VESK_KEY\\Define\\Page"
entry() { "$REG" query "$APP\\$1" "$2" 2>/dev/null | cut -f3; }
title_is() { [[ $(entry "$1" Title) == "$2" ]]; }
# tip_window: the visible window of the bar that is neither the bar nor a dialog.
tip_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
    [[ $w == "$BAR_WINDOW" ]] && continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    ((HEIGHT < 40)) && { echo "$w"; return 0; }
  done
  return 1
}
no_tip() { [[ -z $(other_windows) ]]; }
# tip_here: a tip shows under the pointer where it is now; sets TIP, X,
# Y, WIDTH and HEIGHT.
tip_here() {
  local px py
  TIP=$(tip_window) || return 1
  read -r px py < <(pointer)
  eval "$(xdotool getwindowgeometry --shell "$TIP")"
  ((Y == py + 18))
}
tip_coloured() { tip_here && [[ $(pixel "$TIP" 1 1) == "$1" ]]; }  # COLOUR
tip_at_edge() { tip_here && ((X + WIDTH == 1280)); }
pointer() { eval "$(xdotool getmouselocation --shell)"; echo "$X $Y"; }

# A page title and a long title on button 7 (entry 8), as an earlier run left them.
"$REG" set "$PAGE" Title1 --sz "Office" >/dev/null
"$REG" set "$APP\\008" Title --sz "A title long enough for the edge" >/dev/null
convert -size 32x32 xc:red "$WORK/files/My Tool.png"

start_bar || exit 1
# The bar goes to the right edge of the screen. The window manager's frame shifts where a move puts it: the second move makes up for that.
eval "$(xdotool getwindowgeometry --shell "$BAR_WINDOW")"
target=$((1280 - WIDTH))
for _ in 1 2; do
  xdotool windowmove --sync "$BAR_WINDOW" "$target" 100 2>/dev/null
  settle "$BAR_WINDOW"  # placed by the window manager, and by the bar if it moves itself
  eval "$(xdotool getwindowgeometry --shell "$BAR_WINDOW")"
  target=$((target - (X + WIDTH - 1280)))
done
((X + WIDTH == 1280)) || fail "the bar is at $X..$((X + WIDTH)), not at the right edge"
# Launcher button i: 43 pixels square, columns at 0 and 43, rows 1 + 43.3 i.
button_x() { (($1 < 5)) && echo 21 || echo 64; }
button_y() { echo $((1 + ($1 % 5) * 650 / 15 + 21)); }

# --- a file dragged from another program ---------------------------------------
"$SOURCE" "$WORK/files/My Tool.png" "/etc/hostname" >"$WORK/source.out" 2>"$WORK/source.log" &
SOURCE_PID=$!
PIDS+=("$SOURCE_PID")
SOURCE_WINDOW=$(window_of "$SOURCE_PID") || fail "the drag source showed no window"
# Each step of the drag is taken in before the next: the source starts the
# drag and tells the bar where the pointer is, the bar answers whether it
# takes it, and the source needs that answer before the drop.
drag_step() {
  settle "$SOURCE_WINDOW"
  settle "$BAR_WINDOW"
  settle "$SOURCE_WINDOW"
}
xdotool mousemove --window "$SOURCE_WINDOW" 100 100 mousedown 1
for _ in 1 2 3 4; do xdotool mousemove_relative 15 10; settle "$SOURCE_WINDOW"; done
xdotool mousemove --window "$BAR_WINDOW" "$(button_x 2)" "$(button_y 2)"
drag_step
xdotool mousemove_relative 2 1
drag_step
xdotool mouseup 1
until_ok 5 test -s "$WORK/source.out" || fail "the drag did not end"
[[ $(cat "$WORK/source.out") == copy ]] || fail "the bar took the drop as '$(cat "$WORK/source.out")', not as a copy"
[[ -z $(entry 003 Title) ]] || fail "the drop alone wrote entry 3"
xdotool mousemove_relative 1 1  # the next movement over the button registers the file
until_ok 5 title_is 003 "My Tool" || fail "entry 3 is titled '$(entry 003 Title)' after the drop"
[[ $(entry 003 Command) == "$WORK/files/My Tool.png" ]] || fail "entry 3's command is '$(entry 003 Command)'"
[[ $(entry 003 Path) == "$WORK/files" ]] || fail "entry 3's folder is '$(entry 003 Path)'"
[[ $(entry 003 IconFileName) == "$WORK/files/My Tool.png" ]] || fail "entry 3's icon file is '$(entry 003 IconFileName)'"
[[ $(entry 003 IconIndex) == 0 ]] || fail "entry 3's icon is $(entry 003 IconIndex)"
[[ $(pixel "$BAR_WINDOW" "$(button_x 2)" "$(button_y 2)") == "255,0,0" ]] || fail "button 2 does not show the red icon"
shot "$BAR_WINDOW" bar-after-drop

# --- tips follow the pointer and take no focus ---------------------------------
ACTIVE=$(xdotool getactivewindow)
xdotool mousemove --window "$BAR_WINDOW" 10 $((3285 / 15 + 7))  # page button 1
TIP=$(until_ok 3 tip_window && tip_window) || fail "no tip over page button 1"
if [[ -n $TIP ]]; then
  eval "$(xdotool getwindowgeometry --shell "$TIP")"
  [[ $(pixel "$TIP" $((WIDTH - 1)) $((HEIGHT - 1))) == "192,255,192" ]] || fail "the page tip is not pale green"
  read -r px py < <(pointer)
  ((X == px - 2 && Y == py + 18)) || fail "the page tip is at $X,$Y, the pointer at $px,$py"
fi
xdotool mousemove --window "$BAR_WINDOW" "$(button_x 2)" "$(button_y 2)"
if until_ok 3 tip_coloured "255,255,192"; then shot "$TIP" tip; else fail "no pale yellow tip over launcher button 2"; fi
xdotool mousemove --window "$BAR_WINDOW" 84 "$(button_y 7)"  # near the screen's right edge
until_ok 3 tip_at_edge || fail "no tip over launcher button 7 that ends at the screen's right edge"
[[ $(xdotool getactivewindow) == "$ACTIVE" ]] || fail "a tip took the focus"
xdotool mousemove 600 600
until_ok 2 no_tip ||
  fail "the tip stayed after the pointer left the bar"

# --- the registration dialog, by the right button and keys ---------------------
xdotool mousemove --window "$BAR_WINDOW" "$(button_x 2)" "$(button_y 2)" click 3
DIALOG=$(until_ok 5 xdotool search --onlyvisible --name 'ｱﾌﾟﾘｹｰｼｮﾝ登録設定' >/dev/null &&
  xdotool search --onlyvisible --name 'ｱﾌﾟﾘｹｰｼｮﾝ登録設定' | head -1) || fail "the right button opened no dialog"
if [[ -n $DIALOG ]]; then
  settle "$DIALOG"
  shot "$DIALOG" app-set
  dialog_keys ctrl+a
  xdotool type --delay 20 "Renamed"
  xdotool key --clearmodifiers Escape  # Esc presses Update
  until_ok 3 title_is 003 "Renamed" || fail "Esc stored '$(entry 003 Title)'"
  settle "$BAR_WINDOW"
  xdotool search --onlyvisible --name 'ｱﾌﾟﾘｹｰｼｮﾝ登録設定' >/dev/null || fail "Esc closed the dialog"
  xdotool key --clearmodifiers ctrl+a type --delay 20 "Dropped"
  xdotool key --clearmodifiers alt+F4  # the close box drops the change
  until_ok 3 bash -c "! xdotool search --onlyvisible --name 'ｱﾌﾟﾘｹｰｼｮﾝ登録設定' >/dev/null" ||
    fail "the dialog did not close"
  settle "$BAR_WINDOW"
  [[ $(entry 003 Title) == "Renamed" ]] || fail "closing the dialog stored '$(entry 003 Title)'"
fi
kill -0 "$BAR" 2>/dev/null || fail "the bar ended"

finish "launcher system test"
