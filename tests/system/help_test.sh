#!/usr/bin/env bash
# The options menu, help and the bar's keys as a user meets them: the real bar
# on a private display with a window manager, driven with xdotool, and read
# from outside as a screen reader does. A click on the options button and on
# the menu's help item opens help on its keyword index; F1 at the bar does the
# same, with one help window however often it is asked for; only
# Shift+Ctrl+F12 opens the debug log; the menu's last item ends the bar and
# its help.
# Usage: help_test.sh PATH-TO-Vesk (the help file Vesk.qch beside it)
source "$(dirname "$0")/lib.sh"
source "$RIGS/accessibility.sh"
test_arguments VESK -- "$@"
test_session
private_registry
export XDG_CACHE_HOME="$WORK/cache"
at_exit stop_accessibility
start_accessibility || exit 1
start_display 1280x1024 || exit 1

HELP_TITLE="Vesk ﾍﾙﾌﾟ"

# windows_titled PID TITLE: how many visible windows of the process have that title.
windows_titled() {
  local w count=0
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$2" ]] && count=$((count + 1))
  done
  echo "$count"
}
# accessible PATTERN...: the bar's accessible tree has these lines.
accessible() { atspi_tree_has "$BAR" "$@"; }
# The help window on its keyword index: that tab is the current one and the
# typing goes into its empty filter line.
on_keyword_index() {
  accessible '^ *page tab list\|ｷｰﾜｰﾄﾞ\(K\)\|' '^ *text\|調べたい言葉の最初の数文字を入力してください\(1\)\|focused\|$'
}
# open_menu: clicks the options button, the bar's lowest 25 pixels, and waits
# for the menu; sets MENU, MENU_HEIGHT.
open_menu() {
  local height w
  read -r _ height < <(window_size "$BAR_WINDOW")
  xdotool mousemove --window "$BAR_WINDOW" 44 $((height - 12)) click 1
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
      [[ $w == "$BAR_WINDOW" || $(xdotool getwindowname "$w") == "$HELP_TITLE" ]] && continue
      MENU=$w
      read -r _ MENU_HEIGHT < <(window_size "$w")
      return 0
    done
    sleep 0.05
  done
  return 1
}
# choose ITEM: clicks item 0..4 of the open menu; the five items share its height.
choose() {
  xdotool mousemove --window "$MENU" 40 $(((2 * $1 + 1) * MENU_HEIGHT / 10)) click 1
}

start_bar || exit 1

# The options button opens the menu; its help item opens help on the index.
if open_menu; then
  import -window "$MENU" "$WORK/menu.png" 2>/dev/null
  choose 2
  if HELP=$(window_titled "$BAR" "$HELP_TITLE"); then
    on_keyword_index || fail "the menu's help item opened help elsewhere than on its keyword index"
    # What the user types there picks a keyword; Return shows its page.
    xdotool windowactivate --sync "$HELP" type "vesk-reg"
    xdotool key Return
    accessible '^ *label\|ﾍﾟｰｼﾞ\|\|設定の保存場所とﾊﾞｯｸｱｯﾌﾟ' || fail "the keyword vesk-reg did not show its page"
    xdotool key Escape
    window_gone "$HELP" || fail "Escape left the help window open"
  else
    fail "the menu's help item opened no help window"
  fi
else
  fail "a click on the options button opened no menu"
fi

# F1 typed at the bar opens help on its index, again empty; a second F1
# brings the same window forward.
xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers F1
if HELP=$(window_titled "$BAR" "$HELP_TITLE"); then
  on_keyword_index || fail "F1 opened help elsewhere than on its empty keyword index"
  xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers F1
  settle "$BAR_WINDOW"
  [[ $(windows_titled "$BAR" "$HELP_TITLE") == 1 ]] || fail "a second F1 gave $(windows_titled "$BAR" "$HELP_TITLE") help windows"
else
  fail "F1 at the bar opened no help window"
fi

# Of the F12 keys only Shift+Ctrl+F12 opens the debug log.
for keys in ctrl+F12 shift+ctrl+alt+F12; do
  xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers "$keys"
  settle "$BAR_WINDOW"
  [[ $(windows_titled "$BAR" "ﾃﾞﾊﾞｯｸﾞ") == 0 ]] || fail "$keys opened the debug log"
done
log_opens_at_bar "at the bar"

# The menu's last item ends the bar, and its help window with it.
if open_menu; then
  choose 4
  if ! wait_until_gone "$BAR"; then
    fail "the menu's exit item did not end the bar"
  else
    wait "$BAR"
    status=$?
    ((status == 0)) || fail "the bar ended with status $status"
    [[ -z ${HELP:-} ]] || window_gone "$HELP" || fail "the help window outlived the bar"
  fi
else
  fail "the options button opened no menu for the exit item"
fi

finish "help system test"
