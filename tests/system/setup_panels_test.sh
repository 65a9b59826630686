#!/usr/bin/env bash
# The settings dialog's panel and sound tabs as a user meets them, on the real
# bar under Xvfb, with clicks and keys typed at the dialog: the threshold
# arrows, the memory panel unticked, the interval box typed and stored (Esc
# and 更新(&A)), the repeating alarm test recorded on a PulseAudio null sink
# (it plays at once and every 3 s and stops at its second press), and OK,
# after which the bar is shorter and the key tree holds the settings.
# Usage: setup_panels_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
set -u
VESK=$(readlink -f "${1:?usage: setup_panels_test.sh VESK VESK-REG}")
REG=$(readlink -f "${2:?usage: setup_panels_test.sh VESK VESK-REG}")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../scripts/lib/display.sh"
source "$HERE/../../scripts/lib/sound.sh"

WORK=$(mktemp -d)
BAR=
cleanup() {
  [[ -n $BAR ]] && kill -9 "$BAR" 2>/dev/null
  stop_recording
  stop_sound
  stop_display
  rm -rf "$WORK" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
private_session
export VESK_REGISTRY_DIR="$WORK/store"
mkdir -m 700 "$VESK_REGISTRY_DIR"
start_display 1280x1024 || exit 1
start_sound || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
KEY='HKCU\Software\BRINNA'"'"'S OFFICE\Vesk\Define'
stored() { "$REG" query "$KEY\\$1" "$2" | cut -f3; }
expect_stored() {  # SECTION VALUE EXPECTED WHEN
  local value
  value=$(stored "$1" "$2")
  [[ $value == "$3" ]] || fail "$4: $1.$2 is '$value', not $3"
}
height_of() { xwininfo -id "$1" | awk '/^  Height:/ { print $2 }'; }
# at X Y: a dialog point from design twips (the dialog's own or, inside the
# tab control, from its corner, 120 twips in).
at() { echo "$(($1 / 15)) $(($2 / 15))"; }
in_tab() { at $((120 + $1)) $((120 + $2)); }
click_at() { xdotool mousemove --window "$DIALOG" $1 $2 click 1; sleep 0.15; }
keys() { xdotool windowactivate --sync "$DIALOG" key --clearmodifiers "$@"; sleep 0.2; }
next_tab() {  # COUNT
  local i
  for ((i = 0; i < $1; i++)); do keys ctrl+Tab; done
}
shot() { [[ -n ${VESK_SHOTS:-} ]] && import -window "$DIALOG" "$VESK_SHOTS/$1.png"; }

sox -n -r 44100 -c 1 -b 16 "$WORK/beep.wav" synth 1.0 sine 660 vol 0.5
"$REG" set "$KEY\\Resource" Visible --dword 1 >/dev/null
"$REG" set "$KEY\\Alarm" Visible --dword 1 >/dev/null
"$REG" set "$KEY\\Alarm" AlarmWavFileName --sz "$WORK/beep.wav" >/dev/null

(cd "$WORK" && exec "$VESK" >"$WORK/bar.log" 2>&1) &
BAR=$!
BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; cat "$WORK/bar.log" >&2; exit 1; }
# ﾕｰｻﾞｰ設定(&S)... from the Option menu.
choose_menu_item "$BAR_WINDOW" "$BAR" s || { fail "the Option menu did not open"; exit 1; }
DIALOG=$(window_titled "$BAR" "ﾕｰｻﾞｰ設定") || { fail "the settings dialog did not open"; exit 1; }
sleep 0.5
height_before=$(height_of "$BAR_WINDOW")

# ﾘｿｰｽ: yellow up three times, red down once (the arrows' upper and lower
# halves, in the frame at 240, 960).
click_at 20 18  # the first tab, so that Ctrl+Tab moves along the row
next_tab 3
for _ in 1 2 3; do click_at $(in_tab $((240 + 1560 + 120)) $((960 + 720 + 90))); done
click_at $(in_tab $((240 + 1560 + 120)) $((960 + 1200 + 280)))
shot tab-resource

# ﾒﾓﾘｰ: untick the panel (its box at 240, 480).
next_tab 1
click_at $(in_tab $((240 + 90)) $((480 + 187)))
shot tab-memory

# ｱﾗｰﾑ: 75 typed becomes 60; Esc stores it. Then 3, stored with 更新(&A).
next_tab 3
keys alt+i ctrl+a
xdotool type --delay 80 75
sleep 0.2
keys Escape
expect_stored Alarm Interval 60 "75 typed, then Esc"
keys alt+i ctrl+a
xdotool type --delay 80 3
keys alt+a
expect_stored Alarm Interval 3 "3 typed, then Alt+A"
shot tab-alarm

# The test, ringing repeatedly every 3 s: pressed, and pressed again in the
# middle of the third sound, 6.5 s later.
start_recording "$WORK/test.wav"
press_test() {  # prints when the key went
  xdotool windowactivate --sync "$DIALOG" key --clearmodifiers alt+t
  date +%s.%N
}
started=$(press_test)
sleep 1
shot tab-alarm-testing
while awk -v s="$started" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s < 6.5) }'; do sleep 0.02; done
stopped=$(press_test)
sleep 3.5
stop_recording
[[ -n ${VESK_SHOTS:-} ]] && cp "$WORK/test.wav" "$VESK_SHOTS/"

# Where each sound starts: the first 10 ms block above 0.05 after 0.3 s
# below it.
onsets=$(sox "$WORK/test.wav" -r 8000 -c 1 -t dat - | awk '
  /^;/ { next }
  { block = int($1 * 100); v = $2 < 0 ? -$2 : $2; if (block != current) { flush(); current = block; peak = 0 } if (v > peak) peak = v }
  function flush() {
    if (current == "none") return
    if (peak > 0.05 && quiet >= 30) printf "%.2f ", current / 100
    quiet = peak < 0.05 ? quiet + 1 : 0
  }
  BEGIN { quiet = 30; current = "none" }
  END { flush() }')
echo "sounds started at: $onsets(s into the recording)"
read -r -a starts <<<"$onsets"
if ((${#starts[@]} != 3)); then
  fail "the test played ${#starts[@]} times, not 3"
else
  for i in 1 2; do
    awk -v a="${starts[i - 1]}" -v b="${starts[i]}" 'BEGIN { d = b - a - 3; exit !(d < 0.4 && d > -0.4) }' ||
      fail "sound $i and $((i + 1)) came ${starts[i - 1]} and ${starts[i]} s in, not 3 s apart"
  done
  # The second press cuts the third sound off; nothing follows it.
  cut=$(awk -v first="${starts[0]}" -v s="$started" -v t="$stopped" 'BEGIN { printf "%.2f", first + (t - s) + 0.3 }')
  peak=$(sound_peak "$WORK/test.wav" "$cut" 10.2)
  echo "after the stop, from $cut s: peak $peak"
  above "$peak" 0.001 && fail "the sound went on after the test was stopped (peak $peak from $cut s)"
fi

# OK: the dialog closes, the memory panel goes, and the key tree holds it all.
click_at $(at $((2400 + 667)) $((4200 + 187)))
window_gone "$DIALOG" || fail "OK did not close the dialog"
sleep 0.5
height_after=$(height_of "$BAR_WINDOW")
((height_after < height_before)) || fail "the bar is $height_after px high, it was $height_before before OK"
expect_stored Memory Visible 0 "OK"
expect_stored Resource ResourceYellow 43 "OK"
expect_stored Resource ResourceRed 19 "OK"
expect_stored Alarm Interval 3 "OK"
expect_stored Alarm Mode 1 "OK"

xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers alt+F4
for _ in $(seq 200); do kill -0 "$BAR" 2>/dev/null || break; sleep 0.05; done
kill -0 "$BAR" 2>/dev/null && fail "the bar did not end when closed"
wait "$BAR" 2>/dev/null
BAR=

echo "setup panels system test: $failures failed"
((failures == 0))
