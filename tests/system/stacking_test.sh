#!/usr/bin/env bash
# Always-on-top under a real window manager: with General.DisplayTop 1 the
# bar's window has _NET_WM_STATE_ABOVE, still a minute later (the main tick
# keeps it, whatever the tooltip timer does); with 0 it has not. Unmapped by
# another program, the bar is shown again. Above the kept-on-top bar, the
# registry failure box and the loading screen stand above the settings
# dialog they come from, not under it.
# Usage: stacking_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1

display_top() { "$REG" set "$VESK_KEY\\Define\\General" DisplayTop --dword "$1" >/dev/null; }
above() { xprop -id "$BAR_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
run_bar() {
  start_bar || exit 1
  sleep 2  # a tick or two
}
end_bar() {
  kill -TERM "$BAR"
  wait "$BAR" 2>/dev/null
}

display_top 0
run_bar
above && fail "DisplayTop 0 keeps the bar above other windows"
end_bar

display_top 1
run_bar
above || fail "DisplayTop 1 did not put the bar above other windows"

step "unmapped from outside"
xdotool windowunmap "$BAR_WINDOW"
# Shown again, as a window of its own making, kept above the others.
mapped_again() { BAR_WINDOW=$(bar_window_of "$BAR") && xwininfo -id "$BAR_WINDOW" | grep -q 'Map State: IsViewable'; }
until_ok 5 mapped_again || fail "a bar unmapped by another program stayed hidden"
sleep 1.5  # a tick
above || fail "the bar shown again is not above other windows"

# stacked_above A B: A comes after B in the window manager's stacking list,
# which runs from the bottom up.
stacked_above() {
  local list a b
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  a=$(printf '0x%x' "$1")
  b=$(printf '0x%x' "$2")
  awk -v a="$a" -v b="$b" '{ for (i = 1; i <= NF; i++) { if ($i == a) pa = i; if ($i == b) pb = i } }
    END { exit !(pa > pb && pb > 0) }' <<<"$list"
}

step "a box over the settings dialog"
open_settings_dialog || exit 1
coproc HOLDER { exec /usr/bin/python3 "$SYSTEM_TESTS/hold_store.py" "$VESK_REGISTRY_DIR/user.db"; }
PIDS+=("$HOLDER_PID")
read -r -t 10 _ <&"${HOLDER[0]}" || fail "the store's lock could not be taken"
dialog_keys Escape  # Update, which the busy store refuses
box=""
for _ in $(seq 100); do
  box=$(other_windows | grep -vx "$DIALOG" | head -1)
  [[ -n $box ]] && break
  sleep 0.05
done
if [[ -z $box ]]; then
  fail "Update on a busy store showed no box"
else
  stacked_above "$box" "$DIALOG" || fail "the failure box stands under the settings dialog"
  timeout 10 xdotool windowactivate --sync "$box" key Return
  window_gone "$box" || fail "Return left the box open"
fi
kill "$HOLDER_PID"
wait "$HOLDER_PID" 2>/dev/null

step "a loading screen over the settings dialog"
dialog_keys ctrl+Tab ctrl+Tab  # tab "ﾍﾟｰｼﾞ"
click_tab $((2280 + 90)) $((3360 + 187))  # ﾍﾟｰｼﾞを高速に切りかえる
xdotool windowactivate --sync "$DIALOG" key --clearmodifiers Escape  # Update: the icons are rendered
screen=""
for _ in $(seq 100); do
  for w in $(other_windows); do [[ $(window_size "$w") == "270 105" ]] && screen=$w; done
  [[ -n $screen ]] && break
  sleep 0.02
done
if [[ -z $screen ]]; then
  fail "switching fast page switching on showed no loading screen"
else
  stacked_above "$screen" "$DIALOG" || fail "the loading screen stands under the settings dialog"
fi
window_gone "$screen"
dialog_keys Escape
click_dialog $((3840 + 667)) $((4200 + 187))  # ｷｬﾝｾﾙ
window_gone "$DIALOG" || fail "the settings dialog did not close"

sleep 60
above || fail "a minute later the bar is no longer above other windows"
end_bar

finish "stacking test"
