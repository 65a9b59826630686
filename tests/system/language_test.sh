#!/usr/bin/env bash
# The language as a user gets it, read from outside as a screen reader does:
# with LANG=en_US.UTF-8 the bar's Option menu lists its items in English;
# with LANG=C.UTF-8 (no locale chosen) VeskMove speaks Japanese, and the
# buttons Qt draws in its clear question are Qt's own Japanese ones.
# Usage: language_test.sh PATH-TO-Vesk PATH-TO-VeskMove
source "$(dirname "$0")/lib.sh"
source "$RIGS/accessibility.sh"
test_arguments VESK MOVE -- "$@"
test_session
private_registry
at_exit stop_accessibility
start_accessibility || exit 1
start_display 1280x1024 || exit 1
unset LANGUAGE LC_ALL LC_MESSAGES VESK_LANGUAGE

step "English locale: the Option menu"
export LANG=en_US.UTF-8
start_bar || exit 1
settle "$BAR_WINDOW"
read -r _ height < <(window_size "$BAR_WINDOW")
# The menu's items as a screen reader announces them while Down walks them.
/usr/bin/python3 "$SYSTEM_TESTS/atspi_focus.py" "$BAR" 8 >"$WORK/focus.txt" 2>/dev/null &
LISTENER=$!
PIDS+=("$LISTENER")
until_ok 5 grep -q listening "$WORK/focus.txt"
xdotool mousemove --window "$BAR_WINDOW" 44 $((height - 12)) click 1
sleep 0.5  # the menu takes the keys once it is up; the bus says nothing of that
for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.2; done
wait "$LISTENER"
for item in 'Settings\.\.\.' 'Move entries' 'Help contents' 'About Vesk\.\.\.' 'Exit Vesk'; do
  grep -qE "^menu item\|$item" "$WORK/focus.txt" || fail "the Option menu has no English item $item"
done
grep -qE 'ﾕｰｻﾞｰ設定|ｱﾌﾟﾘｹｰｼｮﾝ登録移動' "$WORK/focus.txt" && fail "the English bar still shows Japanese menu items"
cat "$WORK/focus.txt" >&2
xdotool key Escape
close_bar

step "No locale: VeskMove's clear question"
export LANG=C.UTF-8
(cd "$WORK" && exec "$MOVE" DDE >"$WORK/move.log" 2>&1) &
UTILITY=$!
PIDS+=("$UTILITY")
UTILITY_WINDOW=$(window_titled "$UTILITY" "ｱﾌﾟﾘｹｰｼｮﾝ登録移動") || { fail "VeskMove showed no window"; cat "$WORK/move.log" >&2; finish language_test; }
atspi_tree_has "$UTILITY" '\|ｸﾘｱ\(R\)' '\|ﾍﾟｰｼﾞ\|' || fail "VeskMove's own texts are not the Japanese ones"
# "Page" as the target, clicked where the screen reader sees it, then Clear
# (Alt+R): the question before a page is emptied.
read -r x y < <(/usr/bin/python3 - "$UTILITY" <<'PY'
import sys
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
def walk(node, depth=0):
    if node is None or depth > 20:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)
desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_process_id() == int(sys.argv[1]):
        for node in walk(app):
            if node.get_role_name() == "radio button" and node.get_name() == "ﾍﾟｰｼﾞ":
                box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
                print(box.x + 8, box.y + box.height // 2)
                sys.exit(0)
PY
)
[[ -n ${y:-} ]] || fail "VeskMove's Page option is not in its accessible tree"
xdotool mousemove "${x:-0}" "${y:-0}" click 1
settle "$UTILITY_WINDOW"
xdotool windowactivate --sync "$UTILITY_WINDOW" key --clearmodifiers alt+r
atspi_tree_has "$UTILITY" '^ *(alert|dialog)\|' '\|キャンセル' ||
  { fail "the clear question's Cancel button is not Qt's Japanese one"; grep -E 'alert|dialog|push button' "$WORK/tree.txt" >&2; }
cp "$WORK/tree.txt" "$WORK/question.txt"
grep -qE 'push button\|Cancel\|' "$WORK/question.txt" && fail "the clear question shows Qt's English Cancel"
xdotool key Escape
kill "$UTILITY" 2>/dev/null
wait_until_gone "$UTILITY"

finish language_test
