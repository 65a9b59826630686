#!/usr/bin/env bash
# A kill at any disk sync loses or half-writes nothing. Each action that
# stores is run once under strace to count its syncs, then once for every
# one of them on a fresh copy of the same key tree, killed at that sync:
# VeskMove's Move, Copy, Exchange and Clear in icon and in page mode (up to
# its close), the bar's first start with no key tree and with only the
# machine-wide one, and OK in the settings dialog. After each kill the tree
# holds exactly the state before or after the action, and the next start of
# the bar shows no box and reads all 150 entries.
# Usage: kill_sweep_test.sh PATH-TO-Vesk PATH-TO-VeskMove PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
source "$SYSTEM_TESTS/move_lib.sh"
test_arguments VESK MOVE REG -- "$@"
test_session
private_registry
start_display 1280x1024 || exit 1
# VeskMove and the bar on a bus of their own: neither says it cannot reach the other.
private_bus || exit 1

STORE=$VESK_REGISTRY_DIR
MACHINE_KEY='HKLM\Software\BRINNA'"'"'S OFFICE\Vesk'

# traced N PROGRAM ARGUMENT...: PROGRAM in the work folder under strace,
# which writes each sync to $WORK/syncs as it happens (its own output is
# unbuffered; the program's goes to $WORK/traced.log) and, when N > 0,
# kills the program at its N-th sync. Sets TRACER, and TRACED to the
# program's own process.
traced() {
  local kill=()
  (($1 > 0)) && kill=(-e "inject=fdatasync:signal=KILL:when=$1")
  shift
  rm -f "$WORK/traced.pid" "$WORK/traced.status"
  # The shell around strace keeps its status, and the word that strace was
  # killed (it ends by the signal that ended the program) out of the log.
  (
    cd "$WORK" && strace -f -y -e trace=fdatasync "${kill[@]}" \
      sh -c 'echo $$ >"$0.pid"; exec "$@" >"$0.log" 2>&1' "$WORK/traced" "$@" 2>"$WORK/syncs"
    echo $? >"$WORK/traced.status"
  ) 2>/dev/null &
  TRACER=$!
  PIDS+=("$TRACER")
  TRACED=
  for _ in $(seq 200); do [[ -s $WORK/traced.pid ]] && break; sleep 0.05; done
  TRACED=$(cat "$WORK/traced.pid" 2>/dev/null)
  [[ -n $TRACED ]] && PIDS+=("$TRACED")
}
syncs() { grep -c 'fdatasync(' "$WORK/syncs"; }
# settled_syncs: the count of syncs once the bar has handled all it was sent
# (an action syncs what it stores before its handler returns).
settled_syncs() {
  settle "$BAR_WINDOW"
  syncs
}
# abandon: the traced program is ended, so that the next one can start.
abandon() {
  kill -9 "$TRACED" 2>/dev/null
  wait "$TRACER"
}
# ended N: the traced program ended by itself (N = 0) or was killed at its
# N-th sync and at no other.
ended() {
  local status
  if ! wait_until_gone "$TRACED"; then
    fail "the program still runs"
    kill -9 "$TRACED"
  fi
  wait "$TRACER"
  status=$(cat "$WORK/traced.status")
  if (($1 == 0)); then
    ((status == 0)) || fail "the program ended with status $status"
  elif ((status != 128 + 9)); then
    fail "the program was not killed at sync $1: it ended with status $status after $(syncs) syncs"
  elif (($(syncs) != $1)); then
    fail "the program was killed after $(syncs) syncs, not $1"
  fi
}

# fresh_store [FOLDER]: the key tree becomes a copy of FOLDER, or none.
fresh_store() {
  rm -rf "$STORE"
  if [[ -n ${1:-} ]]; then cp -a "$1" "$STORE"; else mkdir -m 700 "$STORE"; fi
}
# state KEY [FOLDER]: KEY and everything under it in the key tree (of
# FOLDER), as sorted lines "[key]" and "[key]<TAB>value", which compare
# whatever order the values were written in; "absent" when the key is not
# there. A tree that cannot be read prints what vesk-reg said and fails.
state() {
  local out rc
  out=$(VESK_REGISTRY_DIR=${2:-$STORE} "$REG" export "$1" 2>&1)
  rc=$?
  ((rc == 1)) && { echo absent; return 0; }
  ((rc == 0)) || { echo "unreadable ($rc): $out"; return 1; }
  awk 'NR > 1 && /^\[/ { key = $0; print key; next } NF && key { print key "\t" $0 }' <<<"$out" | LC_ALL=C sort
}
# The shape of a state: its keys and its values' names and types.
shape() { sed 's/^\(\[[^]]*\]\t"[^"]*"=\)\(dword:\|"\).*/\1\2/'; }

# fixture SLOT=SOURCE...: a registry file of all 150 entries in which each
# SLOT holds entry SOURCE of the fixture (0: an empty entry) and every other
# slot its own entry, every field telling its entry apart.
fixture() {
  local -A source=()
  local pair n s
  for pair in "$@"; do source[${pair%=*}]=${pair#*=}; done
  printf 'Windows Registry Editor Version 5.00\n\n'
  for n in $(seq 150); do
    s=${source[$n]:-$n}
    printf '[%s\\%03d]\n' "HKEY_CURRENT_USER${APP#HKCU}" "$n"
    if ((s)); then
      printf '"Title"="Entry %03d"\n"Command"="/bin/echo %d"\n"Path"="/tmp/folder-%03d"\n' "$s" "$s" "$s"
      printf '"IconFileName"="/tmp/icon-%03d.ico"\n"IconIndex"=dword:%08x\n\n' "$s" "$s"
    else
      printf '"Title"=""\n"Command"=""\n"Path"=""\n"IconFileName"=""\n"IconIndex"=dword:00000000\n\n'
    fi
  done
}
# entries SLOT=SOURCE...: the state of the entries that fixture describes.
entries() {
  local dir
  dir=$(mktemp -d "$WORK/expected.XXXXXX")
  fixture "$@" >"$dir/entries.reg"
  VESK_REGISTRY_DIR=$dir "$REG" import "$dir/entries.reg" >/dev/null || { echo "the fixture was refused"; return 1; }
  state "$APP" "$dir"
  rm -rf "$dir"
}
# pages FROM TO COUNT SOURCE: COUNT slot pairs from slot FROM and TO on,
# with SOURCE "from", "to" or 0 for each slot of TO.
pages() {
  local k
  for ((k = 0; k < $3; k++)); do
    case $4 in
      from) echo "$(($2 + k))=$(($1 + k))" ;;
      to) echo "$(($1 + k))=$(($2 + k))" ;;
      *) echo "$(($2 + k))=$4" ;;
    esac
  done
}

# killed_store WHAT READER NAME...: the killed tree, as READER FOLDER reads
# it, holds the state in one of the variables NAME, read from a copy so that
# the next start meets the tree as the kill left it. Sets KILLED to it.
killed_store() {
  local what=$1 reader=$2 name
  shift 2
  rm -rf "$WORK/copy"
  cp -a "$STORE" "$WORK/copy"
  KILLED=$("$reader" "$WORK/copy") || { fail "$what: $KILLED"; KILLED=; return 1; }
  for name in "$@"; do
    [[ $KILLED == "${!name}" ]] && { echo "$what: $name" >&2; return 0; }
  done
  fail "$what: the tree holds none of $*; against $1:"
  diff <(echo "${!1}") <(echo "$KILLED") | head -20 >&2
  return 1
}
# sync_files FIRST LAST: the files of those syncs of the last traced run.
sync_files() {
  grep 'fdatasync(' "$WORK/syncs" | sed -n "$1,$2{s/^[^<]*<\([^>]*\)>.*/\1/; s|.*/||; p}" | paste -sd' '
}
app_state() { state "$APP" "$1"; }
define_state() { state "$VESK_KEY\\Define" "$1"; }

# next_start WHAT [READER STATE]: the bar started on the killed tree shows
# no window besides its own, holds the 150 entries with their five values
# each and the machine-wide version, and (given a STATE) still the state
# that the kill left, as READER FOLDER reads it.
next_start() {
  local what=$1 others now w
  (cd "$WORK" && exec "$VESK" >"$WORK/bar.log" 2>&1) &
  BAR=$!
  PIDS+=("$BAR")
  if ! BAR_WINDOW=$(bar_window_of "$BAR"); then
    fail "$what: the next start showed no bar but $(for w in $(xdotool search --onlyvisible --pid "$BAR" 2>/dev/null); do
      printf '"%s" (%s) ' "$(xdotool getwindowname "$w")" "$(window_size "$w")"
    done)$(cat "$WORK/bar.log")"
    kill -9 "$BAR" 2>/dev/null
    wait "$BAR" 2>/dev/null
    return 1
  fi
  settle "$BAR_WINDOW"
  others=$(other_windows)
  if [[ -n $others ]]; then
    fail "$what: the next start showed $(for w in $others; do printf '"%s" ' "$(xdotool getwindowname "$w")"; done)"
    shot "$(head -1 <<<"$others")" "kill-sweep-box-$failures"
  fi
  now=$(state "$APP")
  [[ $(shape <<<"$now") == "$SHAPE" ]] || fail "$what: after the next start the entries are not 150 with five values each: $(head -3 <<<"$now")"
  [[ $("$REG" query "$MACHINE_KEY" Version 2>&1 | cut -f3) == 2.10 ]] ||
    fail "$what: after the next start the machine-wide tree holds $("$REG" query "$MACHINE_KEY" Version 2>&1)"
  if [[ -n ${3:-} ]]; then
    [[ $("$2" "$STORE") == "$3" ]] || fail "$what: the next start changed what the kill left"
  fi
  if [[ -n $others ]]; then kill -9 "$BAR"; wait "$BAR" 2>/dev/null; else close_bar; fi
}

# The prepared tree: made by a first start, then all 150 entries told apart.
step "prepare"
start_bar || exit 1
close_bar
fixture >"$WORK/fixture.reg"
"$REG" import "$WORK/fixture.reg" || { fail "the fixture was refused"; exit 1; }
cp -a "$STORE" "$WORK/prepared"
BEFORE=$(app_state "$STORE")
[[ $BEFORE == "$(entries)" ]] || { fail "the prepared tree does not hold the fixture"; exit 1; }
SHAPE=$(shape <<<"$BEFORE")

# VeskMove with page 1 on the left and page 2 on the right: in icon mode
# cell 2 and cell 7 are selected (entries 002 and 017), in page mode the
# pages are; then the button, the clear question answered OK, and Close.
move_run() {
  local n=$1 mode=$2 button=$3
  fresh_store "$WORK/prepared"
  traced "$n" "$MOVE" DDE
  UTILITY=$TRACED
  UTILITY_WINDOW=$(window_titled "$UTILITY" 'ｱﾌﾟﾘｹｰｼｮﾝ登録移動') || { fail "VeskMove showed no window"; abandon; return 1; }
  FIRST=$(($(syncs) + 1))
  if [[ $mode == page ]]; then
    click_utility $PAGE_MODE
  else
    click_cell L 2
    click_cell R 7
  fi
  click_utility ${!button}
  if [[ $mode == page && $button == CLEAR_BUTTON ]]; then
    if BOX=$(question_box); then
      timeout 10 xdotool windowactivate --sync "$BOX" key Return 2>/dev/null
      window_gone "$BOX"
    elif ((n == 0)); then
      fail "clearing the page asked nothing"
    fi
  fi
  # Killed already or not, the window is closed.
  click_utility $CLOSE_BUTTON 2>/dev/null
  ended "$n"
}
# moved MODE BUTTON: the entries after the action, as SLOT=SOURCE pairs.
moved() {
  case $1-$2 in
    icon-MOVE) echo 17=2 2=0 ;;
    icon-COPY) echo 17=2 ;;
    icon-EXCHANGE) echo 2=17 17=2 ;;
    icon-CLEAR) echo 17=0 ;;
    page-MOVE) pages 1 11 10 from && pages 11 1 10 0 ;;
    page-COPY) pages 1 11 10 from ;;
    page-EXCHANGE) pages 1 11 10 from && pages 1 11 10 to ;;
    page-CLEAR) pages 1 11 10 0 ;;
  esac
}
for mode in icon page; do
  for button in MOVE COPY EXCHANGE CLEAR; do
    action="VeskMove $mode $button"
    step "$action"
    AFTER=$(entries $(moved "$mode" "$button"))
    move_run 0 "$mode" "${button}_BUTTON" || continue
    last=$(syncs)
    [[ $(app_state "$STORE") == "$AFTER" ]] || { fail "the dry run did not store what it should"; continue; }
    ((last >= FIRST)) || { fail "no sync to kill at"; continue; }
    echo "$action: syncs $FIRST to $last: $(sync_files "$FIRST" "$last")" >&2
    for ((n = FIRST; n <= last; n++)); do
      move_run "$n" "$mode" "${button}_BUTTON" || continue
      killed_store "$action, sync $n" app_state BEFORE AFTER
      next_start "$action, sync $n" app_state "$KILLED"
    done
  done
done

# The bar's first start, killed at sync N; not killed, it comes up, stores
# whatever it stores after, and is closed.
first_start_run() {
  traced "$1" "$VESK"
  BAR=$TRACED
  if (($1 == 0)); then
    BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the first start showed no bar"; abandon; return 1; }
    LAST=$(settled_syncs)
    close_bar
  fi
  ended "$1"
}
# Before it no entry is stored: no key at all, or the entries' key alone.
NO_KEY=absent
NO_ENTRIES="[HKEY_CURRENT_USER${APP#HKCU}]"
EMPTY=$(entries $(seq -f '%g=0' 150))
for tree in none machine-wide; do
  action="first start with $([[ $tree == none ]] && echo "no key tree" || echo "only the machine-wide tree")"
  step "$action"
  fresh_store
  [[ $tree == none ]] || "$REG" set "$MACHINE_KEY" Version --sz 2.10 || { fail "no machine-wide tree made"; continue; }
  rm -rf "$WORK/start"
  cp -a "$STORE" "$WORK/start"
  first_start_run 0 || continue
  [[ $(app_state "$STORE") == "$EMPTY" ]] || { fail "the first start did not store 150 empty entries"; continue; }
  echo "$action: syncs 1 to $LAST: $(sync_files 1 "$LAST")" >&2
  for ((n = 1; n <= LAST; n++)); do
    fresh_store "$WORK/start"
    first_start_run "$n" || continue
    killed_store "$action, sync $n" app_state NO_KEY NO_ENTRIES EMPTY
    next_start "$action, sync $n" app_state "$EMPTY"
  done
done

# OK in the settings dialog of the bar on the prepared tree, after a click
# on the option "3D" and one on the check box "常に前面に表示する" of the
# icon tab (two sections), killed at sync N; not killed, the dialog closes
# and the bar is closed after.
settings_run() {
  fresh_store "$WORK/prepared"
  traced "$1" "$VESK"
  BAR=$TRACED
  BAR_WINDOW=$(bar_window_of "$BAR") || { fail "the bar showed no window"; abandon; return 1; }
  (($1 == 0)) && FIRST=$(($(settled_syncs) + 1))
  open_settings_dialog || { abandon; return 1; }
  dialog_keys ctrl+Tab
  click_tab $((240 + 360 + 90)) $((480 + 720 + 127))
  click_tab $((2280 + 90)) $((3360 + 187))
  click_dialog $((2400 + 667)) $((4200 + 187))
  if (($1 == 0)); then
    window_gone "$DIALOG" || fail "OK left the dialog open"
    LAST=$(settled_syncs)
    close_bar
  fi
  ended "$1"
}
action="settings OK"
step "$action"
SETTINGS_BEFORE=$(define_state "$WORK/prepared")
if settings_run 0; then
  SETTINGS_AFTER=$(define_state "$STORE")
  if [[ $(setting Launch ButtonStyle) != 1 || $(setting General DisplayTop) != 1 ]]; then
    fail "the dry run stored Launch ButtonStyle=$(setting Launch ButtonStyle), General DisplayTop=$(setting General DisplayTop)"
  elif ((LAST < FIRST)); then
    fail "no sync to kill at"
  else
    echo "$action: syncs $FIRST to $LAST: $(sync_files "$FIRST" "$LAST")" >&2
    for ((n = FIRST; n <= LAST; n++)); do
      settings_run "$n" || continue
      killed_store "$action, sync $n" define_state SETTINGS_BEFORE SETTINGS_AFTER
      next_start "$action, sync $n" define_state "$KILLED"
    done
  fi
fi

finish "kill sweep system test"
