#!/usr/bin/env bash
# The settings dialog in the real program, opened from its Option menu, on a
# private display with a window manager, used with the mouse and keys
# through xdotool: clicks on options and check boxes, Esc (which updates and
# keeps the dialog open), Enter (which presses nothing), the slider, a title
# typed and registered with its Alt key, and OK. The key tree and the bar's
# height show the result.
# Usage: setup_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1

dialog_open() { xdotool search --all --onlyvisible --pid "$BAR" --name 'ﾕｰｻﾞｰ設定' >/dev/null 2>&1; }
stored() { [[ $(setting "$1" "$2") == "$3" ]]; }  # SECTION NAME VALUE
# The picture of the page tab's title list (its place in the form's twips).
title_list() { import -window "$DIALOG" -crop 121x69+72+88 png:- 2>/dev/null | md5sum; }
titles_changed_from() { [[ $(title_list) != "$1" ]]; }

start_bar || exit 1
open_settings_dialog || exit 1
read -r _ height_before < <(window_size "$BAR_WINDOW")

# Its client area as laid out, and owned by the bar (so it has no task bar
# entry of its own).
read -r width height < <(window_size "$DIALOG")
((width == 449 && height == 319)) || fail "the dialog is ${width}x${height}"
xprop -id "$DIALOG" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$BAR_WINDOW")" ||
  fail "the dialog is not owned by the bar: $(xprop -id "$DIALOG" WM_TRANSIENT_FOR)"

# Tab "ｱｲｺﾝ": the option "3D" and "常に前面に表示する", then Esc.
step "icon tab"
dialog_keys ctrl+Tab
click_tab $((240 + 360 + 90)) $((480 + 720 + 127))
click_tab $((2280 + 90)) $((3360 + 187))
dialog_keys Escape
until_ok 5 stored Launch ButtonStyle 1 || fail "Esc stored Launch ButtonStyle=$(setting Launch ButtonStyle)"
until_ok 5 stored General DisplayTop 1 || fail "Esc stored General DisplayTop=$(setting General DisplayTop)"
settle "$BAR_WINDOW"
dialog_open || fail "Esc closed the dialog"

# Tab "ﾍﾟｰｼﾞ": 15 pages with the slider, a title for page 2; Enter stores nothing.
step "page tab"
dialog_keys ctrl+Tab
click_tab $((1440 + 120)) $((600 + 240))
dialog_keys End
click_tab $((960 + 300)) $((1200 + 375))  # the second line of the list
click_tab $((2880 + 300)) $((1200 + 187))
xdotool type --delay 20 "Tools"
settle "$DIALOG"
titles_before=$(title_list)
dialog_keys alt+r
# An access key clicks its button after showing it pressed for a moment.
until_ok 5 titles_changed_from "$titles_before" || fail "Alt+R registered no title in the list"
dialog_keys Return
settle "$BAR_WINDOW"
dialog_open || fail "Enter closed the dialog"
[[ $(setting Page ButtonNum) == 9 ]] || fail "Enter stored Page ButtonNum=$(setting Page ButtonNum)"
shot "$DIALOG" page-tab

# OK stores, closes and applies: two more rows of page buttons.
step "OK"
click_dialog $((2400 + 667)) $((4200 + 187))
window_gone "$DIALOG" || fail "OK left the dialog open"
until_ok 5 stored Page ButtonNum 15 || fail "OK stored Page ButtonNum=$(setting Page ButtonNum)"
until_ok 5 stored Page Title2 Tools || fail "OK stored Page Title2=$(setting Page Title2)"
# 480 twips more: 32 pixels.
grown() { read -r _ height_after < <(window_size "$BAR_WINDOW") && ((height_after - height_before == 32)); }
until_ok 5 grown || fail "the bar went from $height_before to $height_after pixels high"
kill -0 "$BAR" 2>/dev/null || fail "the bar ended with the dialog"

finish "settings dialog system test"
