#!/usr/bin/env bash
# Launching from the real bar on a private display with a window manager,
# clicked with xdotool: a program with parameters and a folder, a document
# through the default application of a private desktop, a missing program
# with its message. A launch asks a stand-in systemd user manager on a
# private session bus for a scope, and the program outlives a SIGKILL of
# the bar, which then starts again beside it.
# Usage: launch_test.sh PATH-TO-Vesk PATH-TO-vesk-reg PATH-TO-vesk_fake_systemd
source "$(dirname "$0")/lib.sh"
test_arguments VESK REG FAKE -- "$@"
test_session
private_registry

# The window manager finds its own configuration before the private desktop is set.
start_display 1280x1024 || exit 1

# A session bus of our own with the stand-in user manager on it.
private_bus || exit 1
"$FAKE" "$WORK/scopes" >"$WORK/fake.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do grep -q ready "$WORK/fake.out" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$WORK/fake.out" || { echo "the stand-in user manager did not start" >&2; exit 1; }

# A program that records how it was started, then lingers; the default
# application for text.
mkdir -p "$WORK/My Tools" "$WORK/work folder" "$WORK/My Files" "$WORK/data/applications" "$WORK/config" \
  "$WORK/system"
ln -s /usr/share/mime "$WORK/system/mime"
REC="$WORK/My Tools/rec"
cat >"$REC" <<'SH'
#!/bin/sh
{ echo "pid=$$"; echo "cwd=$(pwd)"; for a in "$@"; do echo "arg=$a"; done; } > "$REC_OUT.part" && mv "$REC_OUT.part" "$REC_OUT"
exec sleep 60
SH
chmod 755 "$REC"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec="%s" %%F\n' "$REC" >"$WORK/data/applications/recorder.desktop"
printf '[Default Applications]\ntext/plain=recorder.desktop\n' >"$WORK/config/mimeapps.list"
echo "a note" >"$WORK/My Files/memo.txt"
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_DIRS="$WORK/system" \
  XDG_CONFIG_DIRS="$WORK/system" REC_OUT="$WORK/recording"

# click_button I: a left click at the middle of launcher button I (0..4, the left column).
click_button() {
  local tops=(1 45 88 131 175)
  xdotool mousemove --window "$BAR_WINDOW" 21 $((tops[$1] + 21)) click 1
}
# recording: waits for the launched program's record and prints it.
recording() {
  for _ in $(seq 200); do [[ -f $REC_OUT ]] && break; sleep 0.05; done
  cat "$REC_OUT" 2>/dev/null
}
entry() { "$REG" set "$VESK_KEY\\Define\\App\\$1" "$2" --sz "$3"; }

# The first start makes the key tree; the entries come as a user set them.
start_bar || exit 1
close_bar
entry 001 Command "\"$REC\" one \"two words\""
entry 001 Path "$WORK/work folder"
entry 002 Command "$WORK/missing-tool --x"
entry 003 Command "$WORK/My Files/memo.txt"

start_bar || exit 1
click_button 0
record=$(recording)
expected=$(printf 'cwd=%s\narg=one\narg=two words' "$WORK/work folder")
[[ $(grep -v '^pid=' <<<"$record") == "$expected" ]] || fail "the program was started as: $record"
PROGRAM=$(sed -n 's/^pid=//p' <<<"$record")
if [[ -n $PROGRAM ]]; then
  PIDS+=("$PROGRAM")
  for _ in $(seq 100); do [[ -s $WORK/scopes ]] && break; sleep 0.05; done
  [[ $(cat "$WORK/scopes" 2>/dev/null) == "app-vesk-rec-$PROGRAM.scope fail $PROGRAM" ]] ||
    fail "the user manager was asked for: $(cat "$WORK/scopes" 2>/dev/null)"
  [[ $(awk '{print $4}' "/proc/$PROGRAM/stat") != "$BAR" ]] || fail "the program is a child of the bar"
fi

# The bar dies; the program lives on, and the bar starts again beside it.
kill -9 "$BAR"
wait "$BAR" 2>/dev/null
sleep 0.3  # time for a program that dies with the bar to end: nothing answers that it will not
[[ -n $PROGRAM ]] && { kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended with the bar"; }
start_bar || exit 1

# A document whose path has spaces opens with the default application.
rm -f "$REC_OUT"
click_button 2
record=$(recording)
grep -qxF "arg=$WORK/My Files/memo.txt" <<<"$record" || fail "the document was opened as: $record"
DOCUMENT_APP=$(sed -n 's/^pid=//p' <<<"$record")
[[ -n $DOCUMENT_APP ]] && PIDS+=("$DOCUMENT_APP")

# A program that is not there: the bar says so in a box of its own.
click_button 1
if BOX=$(bar_box); then
  [[ $(xdotool getwindowname "$BOX") == "Vesk" ]] || fail "the failure box is titled $(xdotool getwindowname "$BOX")"
  shot "$BOX" launch-failure
  xdotool windowactivate --sync "$BOX" key Return
  window_gone "$BOX" || fail "Return did not close the failure box"
else
  fail "a missing program showed no message"
fi
close_bar

finish "launch system test"
