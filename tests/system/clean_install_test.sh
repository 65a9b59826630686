#!/usr/bin/env bash
# The package on a clean Debian 12: a minimal root made with debootstrap, the
# .deb installed into it with apt and nothing but the dependencies it
# declares, and the installed bar started there on this machine's display.
# Every window opens once, as a user opens it, and none of them, nor the
# program's output, shows that something it needs is missing. Needs root
# and Debian's archive.
# Usage: clean_install_test.sh BUILD-DIR CPACK
source "$(dirname "$0")/lib.sh"
source "$SYSTEM_TESTS/move_lib.sh"
test_arguments BUILD CPACK -- "$@"
test_session
start_display 1280x1024 || exit 1
[[ $(id -u) == 0 ]] || { echo "clean install test: needs root for debootstrap and chroot"; exit 0; }

"$CPACK" --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; exit 1; }
DEB=$(ls "$WORK"/pkg/vesk_*.deb | head -1)

step "a clean root"
ROOT="$WORK/root"
made=false
for _ in 1 2; do  # the archive may fail once
  rm -rf "$ROOT"
  debootstrap --variant=minbase bookworm "$ROOT" http://deb.debian.org/debian >"$WORK/debootstrap.log" 2>&1 && made=true && break
done
$made || { tail -20 "$WORK/debootstrap.log" >&2; fail "debootstrap could not make a Debian 12 root"; exit 1; }

# in_root COMMAND...: COMMAND in the root, with /proc of its own in a mount
# namespace that ends with it (nothing stays mounted in the work folder), and
# the same process id throughout, so that its windows are found by it. A
# script, so that start_bar can run the bar through it.
IN_ROOT="$WORK/in-root"
cat >"$IN_ROOT" <<SCRIPT
#!/bin/sh
exec unshare --mount -- sh -c 'mount -t proc proc "\$0/proc" && exec chroot "\$0" "\$@"' "$ROOT" \\
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \\
  DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/run/user/0 QT_QPA_PLATFORM=xcb "\$@"
SCRIPT
chmod +x "$IN_ROOT"
in_root() { "$IN_ROOT" "$@"; }
cp "$DEB" "$ROOT/tmp/vesk.deb"
in_root sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/vesk.deb' \
  >"$WORK/apt.log" 2>&1 || { tail -20 "$WORK/apt.log" >&2; fail "apt could not install the package"; exit 1; }
mkdir -m 700 -p "$ROOT/run/user/0"
REG() { in_root /usr/bin/vesk-reg "$@"; }
# The alarm's buttons shown, and a titled entry for a tip.
REG set "$VESK_KEY\\Define\\Alarm" Visible --dword 1 >/dev/null || fail "the installed vesk-reg could not write"
REG set "$VESK_KEY\\Define\\App\\001" Title --sz Tip >/dev/null

step "the installed bar"
BAR_PROGRAM=/usr/bin/Vesk start_bar "$IN_ROOT" || exit 1
shot "$BAR_WINDOW" clean-bar
# opens KEYS... TITLE WHAT: the keys typed at the bar ("menu K": an item of
# its Option menu; "click X Y B": a click with button B) open a window other
# than the bar titled TITLE, which the window manager then closes; any other
# window that came with it is closed too.
opens() {
  local what=${*: -1} title=${*: -2:1} window w
  local keys=("${@:1:$#-2}")
  if [[ ${keys[0]} == menu ]]; then
    choose_menu_item "$BAR_WINDOW" "$BAR" "${keys[1]}" || fail "the Option menu did not open for $what"
  elif [[ ${keys[0]} == click ]]; then
    xdotool mousemove --window "$BAR_WINDOW" "${keys[1]}" "${keys[2]}" click "${keys[3]}"
  else
    xdotool windowactivate --sync "$BAR_WINDOW" key --clearmodifiers "${keys[@]}"
  fi
  window=""
  for _ in $(seq 400); do
    for w in $(other_windows); do [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$title" ]] && window=$w; done
    [[ -n $window ]] && break
    sleep 0.05
  done
  if [[ -n $window ]]; then
    settle "$BAR_WINDOW"
    shot "$window" "clean-$what"
    for w in $(other_windows); do wmctrl -i -c "$w"; done
    until_ok 10 bash -c "[[ -z \$(xdotool search --onlyvisible --pid $BAR 2>/dev/null | grep -vx $BAR_WINDOW) ]]" ||
      fail "$what did not close"
  else
    fail "$what did not open"
  fi
}
opens menu s 'ﾕｰｻﾞｰ設定' "the settings dialog"
opens click 21 22 3 'ｱﾌﾟﾘｹｰｼｮﾝ登録設定' "the registration dialog"
opens click 30 352 1 'ｱﾗｰﾑ設定' "the alarm dialog"
opens alt+e 'Windowsの終了' "the exit dialog"
opens menu a 'Vesk' "the about box"
opens F1 'Vesk ﾍﾙﾌﾟ' "the help window"
opens shift+ctrl+F12 'ﾃﾞﾊﾞｯｸﾞ' "the debug log"
# The tip over the titled entry.
xdotool mousemove --window "$BAR_WINDOW" 21 22 && settle "$BAR_WINDOW" && xdotool mousemove_relative 2 2
tip=""
for _ in $(seq 60); do
  for w in $(other_windows); do xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && tip=$w; done
  [[ -n $tip ]] && break
  sleep 0.05
done
[[ -n $tip ]] || fail "the tip did not show"
xdotool mousemove 600 600
# VeskMove, from the menu; off a session bus it says so in a box of its own.
choose_menu_item "$BAR_WINDOW" "$BAR" m || fail "the Option menu did not open for VeskMove"
if wait_for_utility; then
  shot "$UTILITY_WINDOW" clean-move
  # What it shows is closed, its box and then its window, until it ends.
  close_utility() {
    for w in $(xdotool search --onlyvisible --pid "$UTILITY" 2>/dev/null); do wmctrl -i -c "$w"; done
    ! kill -0 "$UTILITY" 2>/dev/null
  }
  until_ok 10 close_utility || fail "VeskMove did not end when closed"
else
  fail "VeskMove did not open"
fi
# Without a session bus the bar says once that VeskMove's changes show only
# after a restart.
for w in $(other_windows); do wmctrl -i -c "$w"; done
until_ok 10 bash -c "[[ -z \$(xdotool search --onlyvisible --pid $BAR 2>/dev/null | grep -vx $BAR_WINDOW) ]]"
close_bar

# Nothing it needed was missing: no plugin, driver, library or font it could
# not load (the help's index needs the SQLite driver, the pictures the image
# plugins).
if grep -iE "could not load|cannot load|not loaded|failed to load|cannot open shared|no such file|not found" \
  "$WORK/bar.log" >&2; then
  fail "the installed bar could not load what it needs"
fi

finish "clean install system test"
