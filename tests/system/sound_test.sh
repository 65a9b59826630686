#!/usr/bin/env bash
# Sound as a listener hears it, recorded on a PulseAudio null sink: a file
# plays, a new sound cuts off the old one, an empty name stops it, a missing
# or broken file plays the desktop's alert unless told not to, and wave
# formats the sound server cannot take play all the same.
# Usage: sound_test.sh PATH-TO-vesk_play_sound
source "$(dirname "$0")/lib.sh"
source "$RIGS/sound.sh"
test_arguments PLAY -- "$@"
test_session
at_exit stop_sound
at_exit stop_recording
start_sound || exit 1
cd "$WORK"

# record FILE STEPS...: plays the steps while recording them into FILE.wav;
# the recording starts 0.3 s before the first step. Prints what each play
# returned; a player that hangs is stopped after 20 s and prints "hung".
record() {
  local name=$1
  shift
  start_recording "$name.wav"
  timeout 20 "$PLAY" "$@" | tr '\n' ' '
  ((PIPESTATUS[0] == 124)) && echo hung
  stop_recording
}
tone() { sox -n -r 44100 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }
tone a440.wav 3 440
tone a1000.wav 1.5 1000

[[ $(record play play a440.wav wait 3.3) == "1 " ]] || fail "a wave file was not reported as playing"
level=$(sound_level play.wav 0.5 3)
above "$level" 0.1 || fail "a wave file played at RMS $level"

# 440 Hz for 0.7 s, then 1000 Hz: after the cut no 440 Hz is left.
record cut play a440.wav wait 0.7 play a1000.wav wait 2 >/dev/null
before=$(sound_level cut.wav 0.4 0.9 300-600)
after=$(sound_level cut.wav 1.5 2.4 300-600)
second=$(sound_level cut.wav 1.5 2.4 800-1200)
above "$before" 0.1 || fail "the first sound did not play before the cut (RMS $before)"
above "$after" 0.05 && fail "the first sound went on after a new one started (RMS $after)"
above "$second" 0.1 || fail "the second sound did not play (RMS $second)"

record stop play a440.wav wait 0.7 stop wait 2 >/dev/null
peak=$(sound_peak stop.wav 1.5 2.8)
above "$peak" 0.001 && fail "an empty name did not stop the sound (peak $peak)"

# A missing or broken file, or one that is no regular file (a pipe that never
# ends, a device, a folder), plays the quiet alert, or nothing when told so.
printf 'RIFF\377\377\377\177WAVEfmt \020\000\000\000\001\000\002\000' >broken.wav
mkfifo pipe.wav
mkdir folder.wav
for file in /nonexistent/sound.wav broken.wav pipe.wav /dev/zero folder.wav; do
  [[ $(record alert play "$file" wait 2) == "1 " ]] || fail "$file: the alert was not reported as playing"
  peak=$(sound_peak alert.wav 0 2.2)
  above "$peak" 0.01 || fail "$file: no alert played (peak $peak)"
  [[ $(record silent play-nodefault "$file" wait 2) == "0 " ]] || fail "$file: no-default was reported as playing"
  peak=$(sound_peak silent.wav 0 2.2)
  above "$peak" 0.001 && fail "$file: no-default still played something (peak $peak)"
done

# Formats the sound server cannot read are converted; each plays its tone.
for encoding in "-e u-law" "-e a-law" "-e ima-adpcm" "-e ms-adpcm" "-b 24" "-b 32" "-e floating-point" "-b 8"; do
  # shellcheck disable=SC2086
  sox -n -r 22050 -c 2 $encoding fixture.wav synth 1.5 sine 440 vol 0.5
  [[ $(record format play-nodefault fixture.wav wait 1.8) == "1 " ]] || fail "$encoding: not reported as playing"
  level=$(sound_level format.wav 0.4 1.4 300-600)
  above "$level" 0.1 || fail "$encoding: played at RMS $level"
done

finish "sound test"
