#!/usr/bin/env bash
# Makes the default sounds from nothing but sine tones:
#   ALARM.WAV  a bell struck twice, under a second, so that it can repeat
#              every second
#   TIME.WAV   a two-tone chime, high then low
# Usage: make_default_sounds.sh OUTPUT-FOLDER
set -euo pipefail
out=${1:?usage: make_default_sounds.sh OUTPUT-FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One struck note: a few inharmonic partials of a bell, dying away.
# -D: no dither, so the same build makes the same files.
times() { awk "BEGIN { print $1 * $2 }"; }
strike() {  # FILE FREQUENCY SECONDS
  local f=$2
  sox -D -n -r 44100 -b 16 -c 4 "$work/partials.wav" \
    synth "$3" sine "$f" sine "$(times "$f" 2.0)" sine "$(times "$f" 2.76)" sine "$(times "$f" 5.4)"
  sox -D "$work/partials.wav" -c 1 "$1" remix 1v0.55,2v0.25,3v0.14,4v0.06 \
    fade l 0.003 "$3" "$(awk "BEGIN { print $3 - 0.003 }")" gain -n -1
}

strike "$work/ding.wav" 1318.5 0.42
sox -D "$work/ding.wav" "$work/ding.wav" "$out/ALARM.WAV"

strike "$work/high.wav" 659.25 0.6
strike "$work/low.wav" 523.25 1.0
sox -D "$work/high.wav" "$work/low.wav" "$out/TIME.WAV"
