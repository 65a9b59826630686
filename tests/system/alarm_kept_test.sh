#!/usr/bin/env bash
# The alarm set in its dialog stays set through everything that reads the
# settings again, as a user meets it on the real bar under faketime: in
# separate runs VeskMove is opened and closed without an operation (which
# sends no change notice at all), an entry is copied in VeskMove (which
# makes the bar reload), and the settings dialog's OK is pressed. After each
# the alarm rings at its minute, recorded on a null sink, and the bar stores
# it when it closes.
# Usage: alarm_kept_test.sh PATH-TO-Vesk PATH-TO-VeskMove PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
source "$SYSTEM_TESTS/move_lib.sh"
source "$RIGS/sound.sh"
test_arguments VESK MOVE REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
private_bus || exit 1
start_sound || exit 1
at_exit stop_sound

# A first start makes the tree; the alarm's buttons are shown, which puts
# the Option button at 5860 twips.
open_bar || exit 1
close_bar
"$REG" set "$VESK_KEY\\Define\\Alarm" Visible --dword 1 >/dev/null
set_entry 001 Title One
OPTION_Y=403
# libfaketime itself rather than the faketime wrapper, which would run the bar
# as its child under another process id. The bar's clock starts 25 s before
# the alarm minute; what the bar starts runs on a fake clock of its own.
libfaketime=$(dpkg -L libfaketime | grep -m1 '/libfaketime\.so\.1$')

# set_alarm: 10:59 typed into the alarm dialog, then OK (which also switches
# the alarm on). The alarm button is at 5110 twips.
set_alarm() {
  local dialog
  xdotool mousemove --window "$BAR_WINDOW" 30 352 click 1
  dialog=$(window_titled "$BAR" 'ｱﾗｰﾑ設定') || { fail "the alarm button opened no dialog"; return 1; }
  xdotool mousemove --window "$dialog" 84 28 click 1 key --clearmodifiers ctrl+a type 10
  xdotool mousemove --window "$dialog" 140 28 click 1 key --clearmodifiers ctrl+a type 59
  xdotool mousemove --window "$dialog" 52 76 click 1
  window_gone "$dialog" || fail "OK left the alarm dialog open"
}

for action in untouched copy settings; do
  step "$action"
  dbus-monitor --session "type='signal',member='PropertiesChanged'" >"$WORK/$action-notices.log" 2>&1 &
  MONITOR=$!
  PIDS+=("$MONITOR")
  start_recording "$WORK/$action.wav"
  recording_started=$(date +%s.%N)
  start_bar env LD_PRELOAD="$libfaketime" FAKETIME='@2024-05-03 10:58:35' FAKETIME_DONT_FAKE_MONOTONIC=1 || exit 1
  set_alarm
  case $action in
    untouched)
      choose_move_item
      wait_for_utility || fail "item 1 showed no utility window"
      click_utility $CLOSE_BUTTON
      wait_until_gone "$UTILITY" || fail "the utility did not end when closed"
      ;;
    copy)
      choose_move_item
      wait_for_utility || fail "item 1 showed no utility window"
      click_cell L 1
      click_cell R 1
      click_utility $COPY_BUTTON
      click_utility $CLOSE_BUTTON
      wait_until_gone "$UTILITY" || fail "the utility did not end when closed"
      [[ $(title_of 011) == One ]] || fail "the copy stored entry 11 as \"$(title_of 011)\""
      # The bar's reload: its loading screen comes and goes.
      until_ok 10 bash -c "[[ \$(xdotool search --onlyvisible --pid $BAR 2>/dev/null | wc -l) == 1 ]]"
      ;;
    settings)
      open_settings_dialog || exit 1
      click_dialog $((2400 + 667)) $((4200 + 187))
      window_gone "$DIALOG" || fail "OK left the settings dialog open"
      ;;
  esac
  # Until 10:59:03 on the bar's clock, which started about 0.3 s into the
  # recording: the alarm minute begins about 25.3 s in.
  while awk -v s="$recording_started" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s < 28.5) }'; do sleep 0.1; done
  stop_recording
  close_bar
  [[ $(resume AlarmTime) == "10:59" ]] || fail "the alarm time stored at close is \"$(resume AlarmTime)\""
  [[ $(resume AlarmEnabled) == 1 ]] || fail "the alarm stored at close is off"
  # The alarm's bell has a partial at 7120 Hz; nothing sounds before it.
  before=$(sound_peak "$WORK/$action.wav" 1 24.5)
  ringing=$(sound_level "$WORK/$action.wav" 26 28.2 6800-7400)
  echo "$action: peak before 10:59 $before, alarm at 10:59 RMS $ringing"
  above "$before" 0.001 && fail "something sounded before the alarm minute (peak $before)"
  above "$ringing" 0.001 || fail "the alarm did not ring at its minute (RMS $ringing)"
  # The link's change notices: none for a run without an operation, one for
  # a run with one.
  kill "$MONITOR" 2>/dev/null
  wait "$MONITOR" 2>/dev/null
  notices=$(grep -c 'path=/vesk/link/frmMove' "$WORK/$action-notices.log")
  case $action in
    untouched) ((notices == 0)) || fail "opening VeskMove without an operation sent $notices change notices" ;;
    copy) ((notices == 1)) || fail "a copy in VeskMove sent $notices change notices, not one" ;;
  esac
done

finish "alarm kept system test"
