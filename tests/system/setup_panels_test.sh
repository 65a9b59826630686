#!/usr/bin/env bash
# The settings dialog's panel and sound tabs as a user meets them, on the real
# bar under Xvfb, with clicks and keys typed at the dialog: the threshold
# arrows, the memory panel unticked, the interval box typed and stored (Esc
# and 更新(&A)), the repeating alarm test recorded on a PulseAudio null sink
# (it plays at once and every 3 s and stops at its second press), and OK,
# after which the bar is shorter and the key tree holds the settings.
# Usage: setup_panels_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
source "$RIGS/sound.sh"
test_arguments VESK REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
at_exit stop_sound
at_exit stop_recording
start_sound || exit 1

stored() { [[ $(setting "$1" "$2") == "$3" ]]; }  # SECTION NAME VALUE
# expect_stored SECTION NAME EXPECTED WHEN: waits up to 5 s for it.
expect_stored() {
  until_ok 5 stored "$1" "$2" "$3" || fail "$4: $1.$2 is '$(setting "$1" "$2")', not $3"
}
next_tab() {  # COUNT
  local i
  for ((i = 0; i < $1; i++)); do dialog_keys ctrl+Tab; done
}

sox -n -r 44100 -c 1 -b 16 "$WORK/beep.wav" synth 1.0 sine 660 vol 0.5
DEFINE="$VESK_KEY\\Define"
"$REG" set "$DEFINE\\Resource" Visible --dword 1 >/dev/null
"$REG" set "$DEFINE\\Alarm" Visible --dword 1 >/dev/null
"$REG" set "$DEFINE\\Alarm" AlarmWavFileName --sz "$WORK/beep.wav" >/dev/null

start_bar || exit 1
open_settings_dialog || exit 1
read -r _ height_before < <(window_size "$BAR_WINDOW")

# ﾘｿｰｽ: yellow up three times, red down once (the arrows' upper and lower
# halves, in the frame at 240, 960).
step "resource and memory tabs"
click_dialog 300 270  # the first tab, so that Ctrl+Tab moves along the row
next_tab 3
for _ in 1 2 3; do click_tab $((240 + 1560 + 120)) $((960 + 720 + 90)); done
click_tab $((240 + 1560 + 120)) $((960 + 1200 + 280))
shot "$DIALOG" tab-resource

# ﾒﾓﾘｰ: untick the panel (its box at 240, 480).
next_tab 1
click_tab $((240 + 90)) $((480 + 187))
shot "$DIALOG" tab-memory

# ｱﾗｰﾑ: 75 typed becomes 60; Esc stores it. Then 3, stored with 更新(&A).
step "alarm interval"
next_tab 3
dialog_keys alt+i ctrl+a
xdotool type --delay 80 75
dialog_keys Escape
expect_stored Alarm Interval 60 "75 typed, then Esc"
dialog_keys alt+i ctrl+a
xdotool type --delay 80 3
dialog_keys alt+a
expect_stored Alarm Interval 3 "3 typed, then Alt+A"
shot "$DIALOG" tab-alarm

# The test, ringing repeatedly every 3 s: pressed, and pressed again in the
# middle of the third sound, 6.5 s later.
step "alarm test"
start_recording "$WORK/test.wav"
press_test() {  # prints when the key went
  xdotool windowactivate --sync "$DIALOG" key --clearmodifiers alt+t
  date +%s.%N
}
started=$(press_test)
settle "$BAR_WINDOW"
shot "$DIALOG" tab-alarm-testing
while awk -v s="$started" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s < 6.5) }'; do sleep 0.02; done
stopped=$(press_test)
sleep 3.5  # the recording goes on past where a fourth sound would start
stop_recording
[[ -n ${VESK_SCREENSHOTS:-} ]] && cp "$WORK/test.wav" "$VESK_SCREENSHOTS/"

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
step "OK"
click_dialog $((2400 + 667)) $((4200 + 187))
window_gone "$DIALOG" || fail "OK did not close the dialog"
shorter() { read -r _ height_after < <(window_size "$BAR_WINDOW") && ((height_after < height_before)); }
until_ok 5 shorter || fail "the bar is $height_after px high, it was $height_before before OK"
expect_stored Memory Visible 0 "OK"
expect_stored Resource ResourceYellow 43 "OK"
expect_stored Resource ResourceRed 19 "OK"
expect_stored Alarm Interval 3 "OK"
expect_stored Alarm Mode 1 "OK"

close_bar

finish "setup panels system test"
