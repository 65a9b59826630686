#!/usr/bin/env bash
# The settings dialog in the real program, opened from its Option menu, on a
# private display with a window manager, used with the mouse and keys
# through xdotool: clicks on options and check boxes, Esc (which updates and
# keeps the dialog open), Enter (which presses nothing), the slider, a title
# typed and registered with its Alt key, and OK. The key tree and the bar's
# height show the result.
# Usage: setup_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
set -u
VESK=$(readlink -f "${1:?usage: setup_test.sh VESK VESK-REG}")
REG=$(readlink -f "${2:?usage: setup_test.sh VESK VESK-REG}")
source "$(dirname "$0")/../../scripts/lib/display.sh"

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  stop_display
  rm -rf "$WORK" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
private_session
export VESK_REGISTRY_DIR="$WORK/store"
mkdir -m 700 "$VESK_REGISTRY_DIR"
start_display 1280x1024 || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
define='HKCU\Software\BRINNA'"'"'S OFFICE\Vesk\Define'
stored() { "$REG" query "$define\\$1" "$2" 2>/dev/null | cut -f3; }
# A point of the dialog from the design's twips (15 per pixel); controls on a
# tab page count from the tab control's corner at 120, 120.
at() { echo "$(($1 / 15)) $(($2 / 15))"; }
on_tab() { at $((120 + $1)) $((120 + $2)); }
click() { xdotool mousemove --window "$DIALOG" $1 $2 click 1; sleep 0.3; }
keys() { xdotool windowactivate --sync "$DIALOG" key --clearmodifiers "$@"; sleep 0.3; }
dialog_open() { xdotool search --all --onlyvisible --pid "$BAR" --name 'ﾕｰｻﾞｰ設定' >/dev/null 2>&1; }

"$VESK" >"$WORK/bar.log" 2>&1 &
BAR=$!
PIDS+=("$BAR")
BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; cat "$WORK/bar.log" >&2; exit 1; }
# ﾕｰｻﾞｰ設定(&S)... from the Option menu.
choose_menu_item "$BAR_WINDOW" "$BAR" s || { fail "the Option menu did not open"; exit 1; }
for _ in $(seq 200); do
  DIALOG=$(xdotool search --all --onlyvisible --pid "$BAR" --name 'ﾕｰｻﾞｰ設定' 2>/dev/null | head -1)
  [[ -n $DIALOG ]] && break
  sleep 0.05
done
[[ -n ${DIALOG:-} ]] || { fail "the settings dialog did not open"; exit 1; }
height_before=$(xdotool getwindowgeometry --shell "$BAR_WINDOW" | sed -n 's/^HEIGHT=//p')
sleep 0.3

# Its client area as designed, and owned by the bar (so it has no task bar
# entry of its own).
width=$(xwininfo -id "$DIALOG" | sed -n 's/.*Width: *//p')
height=$(xwininfo -id "$DIALOG" | sed -n 's/.*Height: *//p')
((width == 449 && height == 319)) || fail "the dialog is ${width}x${height}"
xprop -id "$DIALOG" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$BAR_WINDOW")" ||
  fail "the dialog is not owned by the bar: $(xprop -id "$DIALOG" WM_TRANSIENT_FOR)"

# Tab "ｱｲｺﾝ": the option "3D" and "常に前面に表示する", then Esc.
keys ctrl+Tab
read -r x y < <(on_tab $((240 + 360 + 90)) $((480 + 720 + 127)))
click "$x" "$y"
read -r x y < <(on_tab $((2280 + 90)) $((3360 + 187)))
click "$x" "$y"
keys Escape
dialog_open || fail "Esc closed the dialog"
[[ $(stored Launch ButtonStyle) == 1 ]] || fail "Esc stored Launch ButtonStyle=$(stored Launch ButtonStyle)"
[[ $(stored General DisplayTop) == 1 ]] || fail "Esc stored General DisplayTop=$(stored General DisplayTop)"

# Tab "ﾍﾟｰｼﾞ": 15 pages with the slider, a title for page 2; Enter stores nothing.
keys ctrl+Tab
read -r x y < <(on_tab $((1440 + 120)) $((600 + 240)))
click "$x" "$y"
keys End
read -r x y < <(on_tab $((960 + 300)) $((1200 + 375)))  # the second line of the list
click "$x" "$y"
read -r x y < <(on_tab $((2880 + 300)) $((1200 + 187)))
click "$x" "$y"
xdotool type --delay 20 "Tools"
keys alt+r
keys Return
dialog_open || fail "Enter closed the dialog"
[[ $(stored Page ButtonNum) == 9 ]] || fail "Enter stored Page ButtonNum=$(stored Page ButtonNum)"
import -window "$DIALOG" "$WORK/page-tab.png" 2>/dev/null

# OK stores, closes and applies: two more rows of page buttons.
read -r x y < <(at $((2400 + 667)) $((4200 + 187)))
click "$x" "$y"
for _ in $(seq 40); do dialog_open || break; sleep 0.05; done
dialog_open && fail "OK left the dialog open"
[[ $(stored Page ButtonNum) == 15 ]] || fail "OK stored Page ButtonNum=$(stored Page ButtonNum)"
[[ $(stored Page Title2) == Tools ]] || fail "OK stored Page Title2=$(stored Page Title2)"
height_after=$(xdotool getwindowgeometry --shell "$BAR_WINDOW" | sed -n 's/^HEIGHT=//p')
# 480 twips more: 32 pixels.
((height_after - height_before == 32)) || fail "the bar went from $height_before to $height_after pixels high"
kill -0 "$BAR" 2>/dev/null || fail "the bar ended with the dialog"

[[ -n ${VESK_SHOTS:-} ]] && cp "$WORK"/*.png "$VESK_SHOTS"/ 2>/dev/null
echo "settings dialog system test: $failures failed"
((failures == 0))
