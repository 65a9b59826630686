# A private X display with a window manager, for the system tests, the
# screenshots and for running the bar on a machine without a display.
# Source it; every process it starts is stopped by stop_display, by PID.

DISPLAY_PIDS=()

# start_display [WIDTHxHEIGHT]: starts Xvfb on a free display number and
# openbox on it, and exports DISPLAY once the window manager is up.
start_display() {
  local size=${1:-1280x1024}
  local numberFile i
  numberFile=$(mktemp)
  # Xvfb picks a free display itself, so parallel runs never share one.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  DISPLAY_PIDS+=($!)
  for i in $(seq 400); do  # up to 10 s on a busy machine
    [[ -s $numberFile ]] && break
    sleep 0.025
  done
  [[ -s $numberFile ]] || { echo "start_display: Xvfb did not start" >&2; rm -f "$numberFile"; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$numberFile")"
  rm -f "$numberFile"
  # openbox now and then dies of a segmentation fault while it starts when
  # several start at once; a new one is started in its place.
  local wm tries=0
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  DISPLAY_PIDS+=("$wm")
  # Up to 60 s: its first start on a machine is slow, and on a loaded one it
  # was seen to take longer than 20 s.
  for i in $(seq 1200); do
    # Up, and still alive a moment later: the crash comes early in its start.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      sleep 0.2
      kill -0 "$wm" 2>/dev/null && return 0
    fi
    if ! kill -0 "$wm" 2>/dev/null && ((++tries < 5)); then
      openbox --sm-disable >/dev/null 2>&1 &
      wm=$!
      DISPLAY_PIDS+=("$wm")
    fi
    sleep 0.05
  done
  echo "start_display: the window manager did not start" >&2
  return 1
}

# Safe under set -e: a process that has already ended is no failure.
stop_display() {
  local pid
  for pid in "${DISPLAY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${DISPLAY_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  DISPLAY_PIDS=()
}

# window_of PID [MAX-WIDTH]: the visible window of a process, waiting up to
# 20 s; with MAX-WIDTH only a window at most that wide (the narrow bar, not
# its loading screen).
window_of() {
  local i w width
  for i in $(seq 400); do
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      if [[ -n ${2:-} ]]; then
        width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
        [[ -n $width ]] && ((width <= $2)) || continue
      fi
      echo "$w"
      return 0
    done
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# bar_window_of PID: the bar's own window.
bar_window_of() { window_of "$1" 150; }

# window_titled PID TITLE: the visible window of a process with that title,
# waiting up to 60 s (a start was seen to take over 20 s on a busy machine).
window_titled() {
  local i w
  for i in $(seq 1200); do
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$2" ]] && { echo "$w"; return 0; }
    done
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# window_size WINDOW: "WIDTH HEIGHT" of the window's client area.
window_size() { xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }'; }

# frame_geometry WINDOW: "X Y WIDTH HEIGHT" of the window with the window
# manager's frame around it.
frame_geometry() {
  local info x y w h left right top bottom
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp')
  echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))"
}

# frame_position WINDOW: the window's outer top-left, as the window manager placed it.
frame_position() { frame_geometry "$1" | cut -d' ' -f1,2; }

# choose_menu_item BAR-WINDOW BAR-PID KEY: opens the bar's Option menu with a
# click on its Option button (the bottom row of the window) and chooses an
# item by its underlined letter once the menu is up (up to 5 s).
choose_menu_item() {
  local i w height
  read -r _ height < <(window_size "$1")
  xdotool mousemove --window "$1" 44 $((height - 12)) click 1
  for i in $(seq 100); do
    for w in $(xdotool search --onlyvisible --pid "$2" 2>/dev/null); do
      if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then  # the pop-up menu
        sleep 0.2
        xdotool key "$3"
        return 0
      fi
    done
    sleep 0.05
  done
  return 1
}

# window_gone WINDOW: waits up to 20 s for a window to be unmapped or destroyed.
window_gone() {
  local i
  for i in $(seq 400); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.05
  done
  return 1
}

# A clean environment for the programs: private runtime folder, no desktop
# settings that change what they show.
private_session() {
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR LANG=C.UTF-8
  unset QT_SCALE_FACTOR QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP
  export QT_QPA_PLATFORM=xcb
}
