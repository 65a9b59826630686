#!/usr/bin/env bash
# Vesk as an installed desktop program: the .deb that CPack makes holds the
# installed layout with Debian's runtime packages as dependencies; installed
# with dpkg into a throwaway root, the bar starts from its menu entry,
# finds its program folder and the machine-wide tree, and starts for an
# ordinary user without a registry error. cmake --install lays out the
# same files for another prefix.
# Usage: package_test.sh BUILD-DIR CMAKE CPACK
source "$(dirname "$0")/lib.sh"
test_arguments BUILD CMAKE CPACK -- "$@"
test_session
unset VESK_REGISTRY_DIR
export XDG_CONFIG_HOME="$WORK/config"

# --- the package --------------------------------------------------------------
started=$(date +%s%N)
"$CPACK" --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; exit 1; }
echo "package made in $((($(date +%s%N) - started) / 1000000)) ms"
DEB=$(ls "$WORK"/pkg/vesk_2.10-1_*.deb 2>/dev/null | head -1)
[[ -f $DEB ]] || { fail "no vesk_2.10-1_*.deb"; exit 1; }

dpkg-deb -c "$DEB" | awk '{line = $1 " " $2 " " $6; if ($7 != "") line = line " " $7 " " $8; print line}' >"$WORK/contents"
for entry in \
  "lrwxrwxrwx root/root ./usr/bin/Vesk -> ../lib/vesk/Vesk" \
  "lrwxrwxrwx root/root ./usr/bin/vesk-reg -> ../lib/vesk/vesk-reg" \
  "lrwxrwxrwx root/root ./usr/bin/VeskMove -> ../lib/vesk/VeskMove" \
  "-rwxr-xr-x root/root ./usr/lib/vesk/VeskMove" \
  "-rwxr-xr-x root/root ./usr/lib/vesk/Vesk" \
  "-rwxr-xr-x root/root ./usr/lib/vesk/vesk-reg" \
  "-rw-r--r-- root/root ./usr/lib/vesk/libsysmeter32.so" \
  "-rw-r--r-- root/root ./usr/lib/vesk/libsysmeter16.so" \
  "-rw-r--r-- root/root ./usr/lib/vesk/ALARM.WAV" \
  "-rw-r--r-- root/root ./usr/lib/vesk/TIME.WAV" \
  "-rw-r--r-- root/root ./usr/lib/vesk/Vesk.qch" \
  "-rw-r--r-- root/root ./usr/share/applications/vesk.desktop" \
  "-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/vesk.svg" \
  "-rw-r--r-- root/root ./usr/share/man/man1/vesk-reg.1.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man1/Vesk.1.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man1/VeskMove.1.gz" \
  "-rw-r--r-- root/root ./usr/share/doc/vesk/copyright" \
  "-rw-r--r-- root/root ./usr/share/doc/vesk/changelog.Debian.gz" \
  "-rw-r--r-- root/root ./var/lib/vesk/registry.db"; do
  grep -qxF -- "$entry" "$WORK/contents" || fail "the package lacks: $entry"
done
grep -q -- "-dev\b" <<<"$(dpkg-deb -f "$DEB" Depends)" && fail "a build package among the dependencies"

# Every dependency names a Debian package that this machine has, at a version that meets it.
depends=$(dpkg-deb -f "$DEB" Depends)
grep -q "libqt6widgets6" <<<"$depends" || fail "the linked libraries are missing from Depends: $depends"
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  met=false
  IFS='|' read -ra alternatives <<<"$item"
  for alternative in "${alternatives[@]}"; do
    read -r name relation version < <(sed -E 's/^ *([^ (]+) *(\(([<>=]+) *([^)]+)\))? *$/\1 \3 \4/' <<<"$alternative")
    installed=$(dpkg-query -W -f='${Status}|${Version}' "$name" 2>/dev/null)
    [[ ${installed%%|*} == "install ok installed" ]] || continue
    [[ -z $relation ]] || dpkg --compare-versions "${installed#*|}" "$relation" "$version" || continue
    met=true
  done
  $met || fail "the dependency '$item' is not met here"
done

# --- installed with dpkg into a throwaway root -------------------------------
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$ROOT/var/lib/dpkg/triggers"
touch "$ROOT/var/lib/dpkg/status" "$ROOT/var/lib/dpkg/available"
# Its dependencies are this machine's packages, which the empty root does not list.
# The empty root has no shell to run the maintainer scripts in, so they run
# outside it; ldconfig, all they call, is a stand-in that leaves this
# machine's library cache alone.
mkdir -p "$WORK/stand-ins"
printf '#!/bin/sh\nexit 0\n' >"$WORK/stand-ins/ldconfig"
chmod +x "$WORK/stand-ins/ldconfig"
PATH="$WORK/stand-ins:$PATH" dpkg --root="$ROOT" --log=/dev/null --force-not-root --force-depends \
  --force-script-chrootless -i "$DEB" >"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log" >&2; fail "dpkg could not install the package"; exit 1; }
BIN="$ROOT/usr/bin"
TREE="$ROOT/var/lib/vesk/registry.db"
KEY='HKLM\Software\BRINNA'"'"'S OFFICE\Vesk'
cp "$TREE" "$WORK/tree.installed"

[[ $("$BIN/Vesk" --version) == "Vesk Ver2.10" ]] || fail "installed Vesk --version: $("$BIN/Vesk" --version)"
[[ $("$BIN/vesk-reg" query "$KEY" Version) == "Version	REG_SZ	2.10" ]] ||
  fail "the installed machine-wide tree holds: $("$BIN/vesk-reg" query "$KEY" 2>&1)"
desktop-file-validate "$ROOT/usr/share/applications/vesk.desktop" || fail "the desktop entry is not valid"
for page in vesk-reg Vesk VeskMove; do
  warnings=$(zcat "$ROOT/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [[ -z $warnings ]] || fail "the man page of $page: $warnings"
  zcat "$ROOT/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -P-cbou 2>/dev/null | grep -q "^NAME" ||
    fail "the man page of $page does not render"
done
# Debian's own checks: no error, and no warning but the two that do not
# apply here (an upload that closes no bug of Debian's, and the ldconfig
# call that CPack adds for libraries under /usr/lib).
lintian --no-tag-display-limit "$DEB" 2>/dev/null | grep -E '^[EW]:' |
  grep -vE 'initial-upload-closes-no-bugs|maintscript-calls-ldconfig' >"$WORK/lintian" &&
  fail "lintian: $(cat "$WORK/lintian")"
grep -qx "License: Expat" "$ROOT/usr/share/doc/vesk/copyright" || fail "the copyright file names no licence"
[[ $(dpkg-deb -f "$DEB" Maintainer) != *example.* ]] || fail "the maintainer is an example address"

# --- the installed bar ---------------------------------------------------------
start_display 1280x1024 || exit 1

# From the application menu: the menu starts the entry's Exec from PATH.
export PATH="$BIN:$PATH" XDG_DATA_DIRS="$ROOT/usr/share:/usr/share"
gio launch "$ROOT/usr/share/applications/vesk.desktop" >"$WORK/menu.log" 2>&1 || fail "gio could not launch the entry"
window=
for _ in $(seq 400); do
  window=$(xdotool search --onlyvisible --name '^Vesk$' 2>/dev/null | head -1)
  [[ -n $window ]] && break
  sleep 0.05
done
if [[ -z $window ]]; then
  fail "the menu entry started no bar"; cat "$WORK/menu.log" >&2
else
  BAR=$(xdotool getwindowpid "$window")
  PIDS+=("$BAR")
  BAR_WINDOW=$(bar_window_of "$BAR")
  [[ $(readlink "/proc/$BAR/exe") == "$ROOT/usr/lib/vesk/Vesk" ]] || fail "the menu started $(readlink "/proc/$BAR/exe")"
  [[ $(readlink "/proc/$BAR/cwd") == "$ROOT/usr/lib/vesk" ]] ||
    fail "the installed bar works in $(readlink "/proc/$BAR/cwd"), not in its program folder"
  settle "$BAR_WINDOW"
  [[ -z $(other_windows) ]] || fail "the installed bar showed a box at start"
  import -window "$BAR_WINDOW" "$WORK/installed.png" 2>/dev/null
  close_bar
  [[ -s "$XDG_CONFIG_HOME/vesk/registry.db" ]] || fail "the installed bar kept no per-user tree"
fi
cmp -s "$TREE" "$WORK/tree.installed" || fail "starting the bar rewrote the installed machine-wide tree"

# An ordinary user may read the machine-wide tree but not write it.
if (($(id -u) == 0)); then
  USERDIR="$WORK/user"
  mkdir -p "$USERDIR/config" "$USERDIR/runtime"
  chmod 700 "$USERDIR/runtime"
  chown -R nobody:nogroup "$USERDIR"
  chmod 755 "$WORK"
  AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups
           env HOME="$USERDIR" XDG_CONFIG_HOME="$USERDIR/config" XDG_RUNTIME_DIR="$USERDIR/runtime")
  [[ $("${AS_USER[@]}" "$BIN/vesk-reg" query "$KEY" Version 2>&1) == "Version	REG_SZ	2.10" ]] ||
    fail "an ordinary user cannot read the machine-wide tree: $("${AS_USER[@]}" "$BIN/vesk-reg" query "$KEY" 2>&1)"

  # start_as_user: the bar of the ordinary user; sets BAR, BAR_WINDOW and
  # BOXES, the boxes it showed on the way. The loading screens close by
  # themselves; a window that stays 5 s without the bar is a box, which is
  # answered with Return as a user does.
  start_as_user() {
    "${AS_USER[@]}" "$BIN/Vesk" >"$WORK/user.log" 2>&1 &
    BAR=$!
    PIDS+=("$BAR")
    BOXES=
    BAR_WINDOW=
    local -A firstSeen=()
    local w width now
    for _ in $(seq 600); do
      now=$(date +%s%N)
      for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
        width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
        [[ -n $width ]] || continue
        if ((width <= 150)); then BAR_WINDOW=$w; return 0; fi
        [[ -n ${firstSeen[$w]:-} ]] || firstSeen[$w]=$now
        if ((now - firstSeen[$w] > 5000000000)); then
          BOXES+="$w "
          import -window "$w" "$WORK/box.png" 2>/dev/null
          xdotool windowactivate --sync "$w" key Return
          firstSeen[$w]=$((now + 3600000000000))
        fi
      done
      sleep 0.05
    done
    fail "the ordinary user's bar showed no window"
    cat "$WORK/user.log" >&2
    return 1
  }

  start_as_user && {
    [[ -z $BOXES ]] || fail "an ordinary user's start showed a box"
    close_bar
  }
  cmp -s "$TREE" "$WORK/tree.installed" || fail "the ordinary user's start changed the machine-wide tree"

  # A stamp that is not the program's own must be written, which the user may not: the box.
  "$BIN/vesk-reg" set "$KEY" Version --sz 2.09
  start_as_user && {
    [[ -n $BOXES ]] || fail "a refused stamp showed no box"
    close_bar
  }
  [[ $("$BIN/vesk-reg" query "$KEY" Version) == "Version	REG_SZ	2.09" ]] || fail "the ordinary user wrote the machine-wide tree"
else
  echo "not root: the ordinary-user part is left out"
fi

# --- cmake --install for another prefix, into a staging folder -------------
DEST="$WORK/dest"
DESTDIR="$DEST" "$CMAKE" --install "$BUILD" --prefix /usr/local >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
for path in usr/local/lib/vesk/Vesk usr/local/lib/vesk/vesk-reg usr/local/bin/Vesk usr/local/bin/vesk-reg \
            usr/local/lib/vesk/VeskMove usr/local/bin/VeskMove \
            usr/local/lib/vesk/libsysmeter32.so usr/local/lib/vesk/libsysmeter16.so \
            usr/local/lib/vesk/ALARM.WAV usr/local/lib/vesk/TIME.WAV usr/local/lib/vesk/Vesk.qch \
            usr/local/share/applications/vesk.desktop usr/local/share/icons/hicolor/scalable/apps/vesk.svg \
            usr/local/share/man/man1/vesk-reg.1.gz usr/local/share/man/man1/Vesk.1.gz \
            usr/local/share/man/man1/VeskMove.1.gz usr/local/share/doc/vesk/copyright \
            usr/local/var/lib/vesk/registry.db; do
  [[ -e "$DEST/$path" ]] || fail "cmake --install --prefix /usr/local made no $path"
done
[[ $(readlink "$DEST/usr/local/bin/Vesk") == "../lib/vesk/Vesk" ]] || fail "bin/Vesk is no link into the program folder"
grep -q "machine-wide  $DEST/usr/local/var/lib/vesk/registry.db" <("$DEST/usr/local/bin/Vesk" --help) ||
  fail "the /usr/local programs look for their tree elsewhere"

finish "package system test"
