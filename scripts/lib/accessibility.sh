# A private session bus with the accessibility bus on it, so that a test reads
# a program's controls as a screen reader does. Source it after display.sh's
# private_session; stop_accessibility stops what start_accessibility started.

ACCESSIBILITY_PIDS=()

start_accessibility() {
  local i bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  ACCESSIBILITY_PIDS+=("${bus##*$'\n'}")
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  ACCESSIBILITY_PIDS+=($!)
  for i in $(seq 100); do
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "start_accessibility: the accessibility bus did not start" >&2
  return 1
}

# The launcher starts the accessibility bus's own dbus-daemon, which starts
# the registry daemon: each process is stopped with everything below it.
stop_process_tree() {
  local child
  for child in $(pgrep -P "$1"); do stop_process_tree "$child"; done
  kill "$1" 2>/dev/null
}

stop_accessibility() {
  local pid
  for pid in "${ACCESSIBILITY_PIDS[@]}"; do stop_process_tree "$pid"; done
  ACCESSIBILITY_PIDS=()
}
