# A private PulseAudio server with one null sink, recorded through its monitor,
# for the tests that check what the programs play. Source it; start_sound
# needs XDG_RUNTIME_DIR to be a private folder (private_session in display.sh
# makes one); stop_sound stops what start_sound started, by PID.

SOUND_PIDS=()

start_sound() {
  local i
  cat >"$XDG_RUNTIME_DIR/null-sink.pa" <<'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=nullsink rate=48000 channels=2
set-default-sink nullsink
set-default-source nullsink.monitor
PA
  pulseaudio --daemonize=yes --system=false --exit-idle-time=-1 -n -F "$XDG_RUNTIME_DIR/null-sink.pa" \
    --log-target="file:$XDG_RUNTIME_DIR/pulseaudio.log" >/dev/null 2>&1 || true
  for i in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "start_sound: the sound server did not start" >&2; return 1; }
  SOUND_PIDS+=("$(cat "$XDG_RUNTIME_DIR/pulse/pid")")
  # Without a steady reader the null sink renders 2-second blocks and
  # recordings show false delays.
  parecord --raw --latency-msec=10 -d nullsink.monitor >/dev/null 2>&1 &
  SOUND_PIDS+=($!)
  sleep 2.5
}

stop_sound() {
  local pid
  for pid in "${SOUND_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  SOUND_PIDS=()
}

# start_recording FILE: records the sink into FILE until stop_recording.
start_recording() {
  parecord --latency-msec=10 -d nullsink.monitor --file-format=wav "$1" >/dev/null 2>&1 &
  RECORDER=$!
  sleep 0.3
}

# Safe when nothing is being recorded (a test that failed before it began).
stop_recording() {
  [[ -n ${RECORDER:-} ]] || return 0
  kill "$RECORDER" 2>/dev/null
  wait "$RECORDER" 2>/dev/null
  RECORDER=
}

# sound_level FILE START END [LOW-HIGH]: the RMS amplitude of the first
# channel between START and END seconds, within the band LOW-HIGH Hz if given.
sound_level() {
  local band=()
  [[ -n ${4:-} ]] && band=(sinc "$4")
  sox "$1" -n trim "$2" "=$3" remix 1 "${band[@]}" stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'
}

# sound_peak FILE START END: the largest amplitude between START and END seconds.
sound_peak() {
  sox "$1" -n trim "$2" "=$3" remix 1 stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'
}

# above VALUE LIMIT: true when VALUE > LIMIT (decimal fractions).
above() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }
