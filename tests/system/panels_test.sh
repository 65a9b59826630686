#!/usr/bin/env bash
# The status panels, the chime and the alarm as a user meets them, on the real
# bar under Xvfb: the captions read back as a screen reader reads them agree
# with /proc and the clock in two formats each; a probe without its companion
# is reported once and its panel goes; under faketime, the chime sounds at
# hh:59:57 and the alarm, set through its dialog with real clicks and keys,
# rings at its minute, both recorded on a PulseAudio null sink.
# Usage: panels_test.sh PATH-TO-Vesk PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
source "$RIGS/sound.sh"
source "$RIGS/accessibility.sh"
test_arguments VESK REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
at_exit stop_sound
at_exit stop_recording
at_exit stop_accessibility
start_sound || exit 1
start_accessibility || exit 1

define() { "$REG" set "$VESK_KEY\\Define\\$1" "$2" --dword "$3" >/dev/null; }
# The bar's panels as a screen reader reads them (the background panel is "Vesk").
panel_names() { atspi_tree --labels "$BAR" "$1"; }
meminfo() { awk -v k="$1:" '$1 == k { print $2 }' /proc/meminfo; }
# near A B TOLERANCE
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
# The free percentages of /proc, as the probe works them out.
files_free() { awk '{ printf "%.0f", ($3 - ($1 - $2)) * 100 / $3 }' /proc/sys/fs/file-nr; }
tasks_free() {
  local threads threadsMax pidMax
  threads=$(awk '{ split($4, t, "/"); print t[2] }' /proc/loadavg)
  threadsMax=$(cat /proc/sys/kernel/threads-max)
  pidMax=$(cat /proc/sys/kernel/pid_max)
  awk -v n="$threads" -v a="$threadsMax" -v b="$pidMax" \
    'BEGIN { x = (a - n) * 100 / a; y = (b - n) * 100 / b; printf "%.0f", (x < y ? x : y) }'
}
# expect_line NAMES PATTERN WHAT: the line of NAMES matching the extended regex.
expect_line() {
  local line
  line=$(grep -E -m1 "$2" <<<"$1") || { fail "no $3 among: $(tr '\n' '|' <<<"$1")"; return 1; }
  echo "$line"
}
WEEKDAYS=(日 月 火 水 木 金 土)

# 1. First format set: sizes, English weekday, 12-hour clock, one resource panel.
step "first formats"
define Resource Visible 1
start_bar || exit 1
before=$(LC_ALL=C date +'%-m/%-d %a|%-I:%M %P')
names=$(panel_names 5) || fail "no panels were read through the accessibility tree"
after=$(LC_ALL=C date +'%-m/%-d %a|%-I:%M %P')
available=$(meminfo MemAvailable)
grep -Fxq "${before%|*}" <<<"$names" || grep -Fxq "${after%|*}" <<<"$names" || fail "date: expected ${after%|*}"
grep -Fxq "${before#*|}" <<<"$names" || grep -Fxq "${after#*|}" <<<"$names" || fail "time: expected ${after#*|}"
if line=$(expect_line "$names" '^[0-9]+M$' "memory in M"); then
  # Other programs on the machine take and give back memory meanwhile: 2% of it either way.
  near "${line%M}" "$((available / 1024))" "$(($(meminfo MemTotal) / 1024 / 50))" ||
    fail "memory $line, /proc/meminfo says $((available / 1024))M"
fi
if line=$(expect_line "$names" '^S: [0-9]+%$' "system resources"); then
  value=${line#S: }
  files=$(files_free)
  tasks=$(tasks_free)
  near "${value%\%}" "$((files < tasks ? files : tasks))" 1 || fail "resources $line, /proc says files $files% tasks $tasks%"
fi
close_bar

# 2. Second set: percentages, Japanese weekday, 24-hour clock, GDI and USER panels.
step "second formats"
define Date Mode 1 && define Time Mode 1 && define Memory Mode 1 && define Resource Mode 1
start_bar || exit 1
expected_date() { echo "$(date +%-m/%-d)(${WEEKDAYS[$(date +%w)]})"; }
before="$(expected_date)|$(date +%-H.%M)"
names=$(panel_names 6) || fail "no panels were read through the accessibility tree"
after="$(expected_date)|$(date +%-H.%M)"
available=$(meminfo MemAvailable)
total=$(meminfo MemTotal)
grep -Fxq "${before%|*}" <<<"$names" || grep -Fxq "${after%|*}" <<<"$names" || fail "date: expected ${after%|*}"
grep -Fxq "${before#*|}" <<<"$names" || grep -Fxq "${after#*|}" <<<"$names" || fail "time: expected ${after#*|}"
if line=$(expect_line "$names" '^M: [0-9]+%$' "memory in percent"); then
  value=${line#M: }
  near "${value%\%}" "$((available * 100 / total))" 2 || fail "memory $line, /proc/meminfo says $((available * 100 / total))%"
fi
if line=$(expect_line "$names" '^G: [0-9]+%$' "GDI resources"); then
  value=${line#G: }
  near "${value%\%}" "$(files_free)" 1 || fail "file handles $line, /proc says $(files_free)%"
fi
if line=$(expect_line "$names" '^U: [0-9]+%$' "USER resources"); then
  value=${line#U: }
  near "${value%\%}" "$(tasks_free)" 1 || fail "tasks $line, /proc says $(tasks_free)%"
fi
close_bar

# 3. A program folder whose probe lacks its companion: one message, and the
# resource panel goes (the bar's client area shrinks to the default 5860
# twips). Under faketime from 10:59:50 with the chime on: while the box
# stands, the clock goes on to 11:00 as a screen reader reads it, the chime
# sounds at 10:59:57, and no panel shows a made-up reading.
step "missing companion"
define Date Mode 0 && define Time Mode 0 && define Memory Mode 0 && define Resource Mode 0 && define Time TimeSignal 1
mkdir "$WORK/app"
cp "$VESK" "$(dirname "$VESK")/libsysmeter32.so" "$(dirname "$VESK")/TIME.WAV" "$WORK/app/"
libfaketime=$(dpkg -L libfaketime | grep -m1 '/libfaketime\.so\.1$')
start_recording "$WORK/box.wav"
recording_started=$(date +%s.%N)
BAR_PROGRAM="$WORK/app/Vesk" start_bar env LD_PRELOAD="$libfaketime" FAKETIME='@2024-05-03 10:59:50' \
  FAKETIME_DONT_FAKE_MONOTONIC=1 || exit 1
if ! box=$(bar_box); then
  fail "a probe without libsysmeter16.so showed no message"
else
  panel_names 1 | grep -Fxq "この環境ではﾘｿｰｽﾊﾟﾈﾙは使用できません。" || fail "the message box said something else"
  # Until 11:00:02 on the bar's clock, the box standing.
  while awk -v s="$recording_started" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s < 12.5) }'; do sleep 0.1; done
  names=$(panel_names 5)
  grep -Fxq "11:00 am" <<<"$names" || fail "while the box stood the clock did not go on: $(tr '\n' '|' <<<"$names")"
  grep -Eq '^[GUS]: ' <<<"$names" && fail "a resource panel showed a reading: $(tr '\n' '|' <<<"$names")"
  boxes=$(other_windows | wc -l)
  ((boxes == 1)) || fail "$boxes message boxes for the missing probe"
  xdotool windowactivate --sync "$box" key Return
  sleep 2.5  # two ticks of the panels' one-second timer, either of which could bring it back
  boxes=$(other_windows | wc -l)
  ((boxes == 0)) || fail "another message came after the first was closed"
  read -r _ height < <(window_size "$BAR_WINDOW")
  ((height == 391)) || fail "the bar is $height px high, not 391, after the resource panel went"
fi
stop_recording
# The chime's low note is 523 Hz; the bar started about 0.3 s into the recording.
chime=$(sound_level "$WORK/box.wav" 7.2 10.2 450-600)
echo "chime at 10:59:57 while the box stood: RMS $chime"
above "$chime" 0.005 || fail "no chime at 10:59:57 while the box stood (RMS $chime)"
close_bar
[[ $(setting Resource Visible) == 1 ]] ||
  fail "the resource setting in the store was changed"
define Time TimeSignal 0
unset BAR_PROGRAM

# 4. Under faketime from 10:59:50: the chime at 10:59:57, and the alarm, set to
# 11:00 in its dialog as a user does, at 11:00:00 (ring once).
step "chime and alarm"
define Resource Visible 0 && define Time TimeSignal 1 && define Alarm Visible 1 && define Alarm Mode 0
start_recording "$WORK/faked.wav"
recording_started=$(date +%s.%N)
# libfaketime itself rather than the faketime wrapper, which would run the bar
# as its child under another process id.
libfaketime=$(dpkg -L libfaketime | grep -m1 '/libfaketime\.so\.1$')
start_bar env LD_PRELOAD="$libfaketime" FAKETIME='@2024-05-03 10:59:50' FAKETIME_DONT_FAKE_MONOTONIC=1 || exit 1
# The alarm button, at 5110 twips with these panels.
xdotool mousemove --window "$BAR_WINDOW" 30 352 click 1
dialog=$(xdotool search --sync --onlyvisible --name 'ｱﾗｰﾑ設定' | head -1)
if [[ -z $dialog ]]; then
  fail "the alarm button opened no dialog"
else
  shot "$dialog" alarm-dialog
  xdotool mousemove --window "$dialog" 84 28 click 1 key --clearmodifiers ctrl+a type 11
  xdotool mousemove --window "$dialog" 140 28 click 1 key --clearmodifiers ctrl+a type 99  # clamped to 59
  xdotool mousemove --window "$dialog" 160 21 click 1                                      # up from 59: 00
  xdotool mousemove --window "$dialog" 52 76 click 1                                       # OK
fi
# Until 4.5 s past 11:00 (the fake clock started with the bar).
while awk -v s="$recording_started" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s < 14.8) }'; do sleep 0.1; done
stop_recording
shot "$BAR_WINDOW" bar-alarm-on
[[ -n ${VESK_SCREENSHOTS:-} ]] && cp "$WORK/faked.wav" "$VESK_SCREENSHOTS/"
close_bar
[[ $(resume AlarmTime) == "11:00" ]] || fail "the dialog stored the alarm time $(resume AlarmTime)"
[[ $(resume AlarmEnabled) == 1 ]] || fail "OK did not switch the alarm on"
# The bar started about 0.5 s into the recording, so the chime comes at about
# 7.5 s and the alarm at about 10.5 s. Each is told by a partial of its own:
# the chime's low note is 523 Hz, the alarm's bell has one at 7120 Hz.
peak=$(sound_peak "$WORK/faked.wav" 1 6.6)
above "$peak" 0.001 && fail "something sounded before 10:59:57 (peak $peak)"
chime=$(sound_level "$WORK/faked.wav" 6.8 9.8 450-600)
alarm=$(sound_level "$WORK/faked.wav" 9.8 12.8 6800-7400)
echo "chime at 10:59:57: RMS $chime; alarm at 11:00:00: RMS $alarm"
above "$chime" 0.005 || fail "no chime at 10:59:57 (RMS $chime)"
above "$alarm" 0.001 || fail "no alarm at 11:00:00 (RMS $alarm)"
peak=$(sound_peak "$WORK/faked.wav" 12.8 14.6)
above "$peak" 0.001 && fail "the alarm set to ring once sounded again (peak $peak)"

# 5. The bell beside the alarm button switches the stored alarm off and on again.
step "alarm toggle"
for expected in 0 1; do
  start_bar || exit 1
  xdotool mousemove --window "$BAR_WINDOW" 76 352 click 1  # cm3Alarm(1), at 960 twips
  settle "$BAR_WINDOW"
  close_bar
  [[ $(resume AlarmEnabled) == "$expected" ]] || fail "a click on the bell left AlarmEnabled $(resume AlarmEnabled), not $expected"
done

finish "panels system test"
