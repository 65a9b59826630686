#!/usr/bin/env bash
# vesk-reg as a process: exit codes, outputs and files on private key trees.
# Usage: vesk_reg_test.sh PATH-TO-vesk-reg
source "$(dirname "$0")/lib.sh"
test_arguments REG -- "$@"
export LANG=C.UTF-8
private_registry

# run CMD...: leaves the exit code in $rc, the outputs in $out and $err.
run() {
  "$@" >"$WORK/out" 2>"$WORK/err"
  rc=$?
  out=$(cat "$WORK/out")
  err=$(cat "$WORK/err")
}

# expect CODE CMD...: runs CMD and checks its exit code.
expect() {
  local want=$1
  shift
  run "$@"
  [[ $rc == "$want" ]] || fail "'$*' exited $rc, expected $want (stderr: $err)"
}

same() {  # same WHAT ACTUAL EXPECTED
  [[ "$2" == "$3" ]] || fail "$1: got [$2], expected [$3]"
}

contains() {  # contains WHAT TEXT PART
  [[ "$2" == *"$3"* ]] || fail "$1: [$2] does not contain [$3]"
}

PAGE="HKCU\\Software\\BRINNA'S OFFICE\\Vesk\\Define\\Page"
TAB=$'\t'

# --- help and usage ---------------------------------------------------------
expect 0 "$REG" --help
for command in "query KEY" "set KEY VALUE" "delete KEY" "export [KEY]" "import"; do
  contains "help" "$out" "$command"
done
[[ $(grep -c '^      vesk-reg ' <<<"$out") == 5 ]] || fail "help shows one example per command"
expect 2 "$REG"
contains "no command" "$err" "command"
expect 2 "$REG" frobnicate
expect 2 "$REG" query "HKEY_USERS\\x"
contains "bad root" "$err" "not a key path"
expect 2 "$REG" set "$PAGE" ButtonNum
expect 2 "$REG" set "$PAGE" ButtonNum --sz a --dword 1
expect 2 "$REG" set "$PAGE" ButtonNum --sz a --sz=b
same "an option twice" "$err" $'vesk-reg: --sz given twice\nTry \'vesk-reg --help\'.'
expect 2 "$REG" set "$PAGE" ButtonNum --dword
same "an option without its value" "$err" $'vesk-reg: --dword needs a value\nTry \'vesk-reg --help\'.'
expect 2 "$REG" query "$PAGE" --frobnicate
same "an unknown option" "$err" $'vesk-reg: unknown option --frobnicate\nTry \'vesk-reg --help\'.'
expect 2 "$REG" set "$PAGE" ButtonNum --dword 4294967296
expect 2 "$REG" set "$PAGE" ButtonNum --dword 12abc
expect 2 "$REG" delete HKCU
expect 2 "$REG" import --codepage no-such-code-page x.reg
expect 2 "$REG" import --codepage SHIFT_JISX0213 x.reg
contains "a code page that breaks key paths" "$err" "use 932"
[[ -z $(ls "$VESK_REGISTRY_DIR") ]] || fail "usage errors created store files"
expect 0 "$REG" --version
same "version" "$out" "vesk-reg 2.10"

# --- reading an empty tree creates nothing ------------------------------------
expect 0 "$REG" export
same "empty export" "$out" $'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER]\n\n[HKEY_LOCAL_MACHINE]'
expect 1 "$REG" query "$PAGE"
[[ -z $(ls "$VESK_REGISTRY_DIR") ]] || fail "reading commands created store files"

# --- set, query, delete -----------------------------------------------------------
expect 0 "$REG" set "$PAGE" ButtonNum --dword 10
expect 0 "$REG" set "$PAGE" Mask --dword 0xFF
expect 0 "$REG" set "$PAGE" Left --dword -1
contains "a negative number" "$err" "two's complement, 4294967295 (0xffffffff)"
expect 0 "$REG" set "$PAGE" Caption --sz 'ページ "1" C:\Vesk'
expect 0 "$REG" set "$PAGE" "" --sz 'default text'
expect 0 "$REG" set "HKEY_LOCAL_MACHINE\\Software\\Vesk" Installed --dword 1

expect 0 "$REG" query "$PAGE"
same "query key" "$out" "ButtonNum${TAB}REG_DWORD${TAB}10
Mask${TAB}REG_DWORD${TAB}255
Left${TAB}REG_DWORD${TAB}4294967295
Caption${TAB}REG_SZ${TAB}ページ \"1\" C:\\\\Vesk
(Default)${TAB}REG_SZ${TAB}default text"
expect 0 "$REG" query "hkcu\\software\\brinna's office\\vesk\\define\\page" buttonnum
same "query value, other case" "$out" "ButtonNum${TAB}REG_DWORD${TAB}10"
expect 0 "$REG" set "$PAGE" ButtonNum --dword 12
expect 0 "$REG" query "$PAGE" ButtonNum
same "overwritten value" "$out" "ButtonNum${TAB}REG_DWORD${TAB}12"

expect 1 "$REG" query "$PAGE" NoSuchValue
same "missing value stdout" "$out" ""
contains "missing value message" "$err" "not found"
expect 1 "$REG" query "HKCU\\Software\\NoSuchKey"
contains "missing key message" "$err" "not found"

# --- what the store refuses ----------------------------------------------------
expect 3 "$REG" set "$PAGE" $'bad\xffname' --sz x
contains "a name that is not UTF-8" "$err" 'refused: the value name "bad\xffname" is not valid UTF-8'
expect 3 "$REG" set "$PAGE" Text --sz $'bad\xfftext'
contains "a text that is not UTF-8" "$err" 'refused: the data of value "Text" is not valid UTF-8'
expect 3 "$REG" set "$PAGE" "$(printf 'n%.0s' $(seq 256))" --dword 1
contains "a name too long" "$err" "is longer than 255 characters"
expect 3 "$REG" set "HKCU$(printf '\\k%.0s' $(seq 513))" x --sz y
contains "a key too deep" "$err" "refused: the key path is deeper than 512 levels"
expect 1 "$REG" query "$PAGE" $'bad\xffname'

# --- a text on several lines stays on one line of query -----------------------------
expect 0 "$REG" set "$PAGE\\Memo" Memo --sz $'one\ntwo\tthree'
expect 0 "$REG" query "$PAGE\\Memo"
same "escaped text" "$out" "Memo${TAB}REG_SZ${TAB}one\\ntwo\\tthree"
expect 0 "$REG" delete "$PAGE\\Memo"

expect 0 "$REG" delete "$PAGE" Mask
expect 1 "$REG" query "$PAGE" Mask
expect 1 "$REG" delete "$PAGE" Mask
expect 0 "$REG" set "$PAGE\\Sub" x --sz y
expect 0 "$REG" delete "$PAGE\\Sub"
expect 1 "$REG" query "$PAGE\\Sub"
expect 1 "$REG" delete "$PAGE\\Sub"

# --- export ------------------------------------------------------------------------
expect 0 "$REG" export "HKCU\\software\\brinna's office" "$WORK/office.reg"
same "export to a file" "$(cat "$WORK/office.reg")" "Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE]

[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk]

[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk\\Define]

[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk\\Define\\Page]
\"ButtonNum\"=dword:0000000c
\"Left\"=dword:ffffffff
\"Caption\"=\"ページ \\\"1\\\" C:\\\\Vesk\"
@=\"default text\""
expect 0 "$REG" export "HKCU\\Software\\BRINNA'S OFFICE"
same "export to stdout" "$out" "$(cat "$WORK/office.reg")"
expect 1 "$REG" export "HKCU\\Software\\NoSuchKey" "$WORK/none.reg"
[[ ! -e $WORK/none.reg ]] || fail "export of a missing key wrote a file"
expect 0 "$REG" export "$WORK/all.reg"
contains "export of both roots" "$(cat "$WORK/all.reg")" $'[HKEY_LOCAL_MACHINE\\Software\\Vesk]\n"Installed"=dword:00000001'
# The new backup replaces the old one whole: a second name of the old file
# keeps the old text, so nothing was written into it.
ln "$WORK/office.reg" "$WORK/office-old.reg"
expect 0 "$REG" set "$PAGE" ButtonNum --dword 13
expect 0 "$REG" export "HKCU\\Software\\BRINNA'S OFFICE" "$WORK/office.reg"
contains "the new backup" "$(cat "$WORK/office.reg")" '"ButtonNum"=dword:0000000d'
contains "the old backup, untouched" "$(cat "$WORK/office-old.reg")" '"ButtonNum"=dword:0000000c'
expect 3 "$REG" export "HKCU\\Software\\BRINNA'S OFFICE" "$WORK/no-such-folder/office.reg"
expect 0 "$REG" set "$PAGE" ButtonNum --dword 12

# --- a malformed file changes nothing ---------------------------------------------
"$REG" export >"$WORK/before.reg"
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
  "[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk\\Define\\Page]" \
  '"ButtonNum"=dword:00000063' '"Icon"=hex:01,02,' '[HKEY_CURRENT_USER\Software\New]' >"$WORK/bad.reg"
expect 2 "$REG" import "$WORK/bad.reg"
contains "malformed file message" "$err" "line 5"
contains "malformed file reason" "$err" "two hex digits"
"$REG" export >"$WORK/after.reg"
cmp -s "$WORK/before.reg" "$WORK/after.reg" || fail "a refused import changed the store"

expect 1 "$REG" import "$WORK/no-such-file.reg"
head -c 4096 "$REG" >"$WORK/binary.reg"
expect 2 "$REG" import "$WORK/binary.reg"
contains "a binary file" "$err" "not a registry file"
truncate -s 65M "$WORK/huge.reg"
expect 2 "$REG" import "$WORK/huge.reg"
contains "a file too large" "$err" "larger than 64 MiB"
{ printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Big]\r\n"v"="'
  head -c 1048577 /dev/zero | tr '\0' x; printf '"\r\n'; } >"$WORK/big-value.reg"
expect 3 "$REG" import "$WORK/big-value.reg"
contains "a value too large" "$err" "larger than 1 MiB"
"$REG" export >"$WORK/after.reg"
cmp -s "$WORK/before.reg" "$WORK/after.reg" || fail "a refused import changed the store"

# --- export | import into a fresh store --------------------------------------------
FRESH="$WORK/fresh"
mkdir -m 700 "$FRESH"
"$REG" export | VESK_REGISTRY_DIR="$FRESH" "$REG" import -
same "import from a pipe" "${PIPESTATUS[*]}" "0 0"
VESK_REGISTRY_DIR="$FRESH" "$REG" export >"$WORK/fresh.reg"
cmp -s "$WORK/after.reg" "$WORK/fresh.reg" || fail "export | import did not reproduce the tree"
VESK_REGISTRY_DIR="$FRESH" run "$REG" query "$PAGE" Caption
same "value in the fresh store" "$out" "Caption${TAB}REG_SZ${TAB}ページ \"1\" C:\\\\Vesk"
# A tree without the Software key comes back without it.
EMPTY="$WORK/empty"
mkdir -m 700 "$EMPTY"
VESK_REGISTRY_DIR="$EMPTY" "$REG" import - <<<$'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE]\n"At"="root"\n'
VESK_REGISTRY_DIR="$EMPTY" run "$REG" export
same "a tree holding only its root" "$out" $'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER]\n\n[HKEY_LOCAL_MACHINE]\n"At"="root"'


# --- files a Windows registry editor writes ------------------------------------------
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' '[HKEY_CURRENT_USER\Software\Imported]' \
  '"表示"="ユーザー設定 \\ 一覧"' '[-HKEY_CURRENT_USER\Software\BRINNA'"'"'S OFFICE\Vesk\Define]' |
  iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$WORK/utf16.reg"
expect 0 "$REG" import "$WORK/utf16.reg"
expect 0 "$REG" query "HKCU\\Software\\Imported"
same "UTF-16LE import" "$out" "表示${TAB}REG_SZ${TAB}ユーザー設定 \\\\ 一覧"
expect 1 "$REG" query "$PAGE"

printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Old]' '"ソフト"="表示"' |
  iconv -f UTF-8 -t CP932 >"$WORK/cp932.reg"
expect 2 "$REG" import "$WORK/cp932.reg"
contains "REGEDIT4 without a code page" "$err" "--codepage"
contains "REGEDIT4 without a code page, line" "$err" "line 4"
expect 0 "$REG" import --codepage 932 "$WORK/cp932.reg"
expect 0 "$REG" query "HKCU\\Software\\Old" "ソフト"
same "CP932 import" "$out" "ソフト${TAB}REG_SZ${TAB}表示"
printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Old\表]' '"パス"="C:\\表\\ソ"' |
  iconv -f UTF-8 -t CP932 >"$WORK/sjis.reg"
expect 0 "$REG" import --codepage shift_jis "$WORK/sjis.reg"
expect 0 "$REG" query "HKCU\\Software\\Old\\表" "パス"
same "Shift_JIS read as 932" "$out" "パス${TAB}REG_SZ${TAB}C:\\\\表\\\\ソ"

# --- a broken store is a store error ---------------------------------------------------
BROKEN="$WORK/broken"
mkdir -m 700 "$BROKEN"
head -c 8192 /dev/urandom >"$BROKEN/user.db"
VESK_REGISTRY_DIR="$BROKEN" expect 3 "$REG" query HKCU
VESK_REGISTRY_DIR="$BROKEN" expect 3 "$REG" set "HKCU\\Software\\X" a --sz b
VESK_REGISTRY_DIR="$BROKEN" expect 3 "$REG" import "$WORK/office.reg"
contains "store error message" "$err" "user.db"
contains "store error reason" "$err" "not a valid key tree"

# --- another user: the machine-wide tree reads, the writes are refused ----------------
if [[ $(id -u) == 0 ]]; then
  chmod 711 "$WORK"
  SHARED="$WORK/shared"
  mkdir -m 755 "$SHARED"
  VESK_REGISTRY_DIR="$SHARED" "$REG" set 'HKLM\Software\Vesk' Version --sz 2.10
  VESK_REGISTRY_DIR="$SHARED" "$REG" set 'HKCU\Software\Private' Secret --sz mine
  as_nobody() { VESK_REGISTRY_DIR="$SHARED" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  run as_nobody "$REG" query 'HKLM\Software\Vesk' Version
  [[ $rc == 0 ]] || fail "another user cannot read the machine-wide tree: $err"
  same "machine-wide value for another user" "$out" "Version${TAB}REG_SZ${TAB}2.10"
  run as_nobody "$REG" set 'HKLM\Software\Vesk' Version --sz 9.99
  same "a refused write exits" "$rc" 3
  contains "a refused write" "$err" "access denied"
  run as_nobody "$REG" query 'HKCU\Software\Private'
  same "an unreadable tree exits" "$rc" 3
  contains "an unreadable tree" "$err" "permission denied"
  [[ $err != *"not a valid key tree"* ]] || fail "an unreadable tree was called damaged: $err"
  # A user's own tree in a folder the user may no longer write: readable,
  # but not without the shared-memory file beside it, and that is what is said.
  OWN="$WORK/own"
  mkdir -m 755 "$OWN" && chown 65534:65534 "$OWN"
  own() { VESK_REGISTRY_DIR="$OWN" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  run own "$REG" set 'HKCU\Software\Mine' Name --sz mine
  same "a tree of one's own" "$rc" 0
  chmod 555 "$OWN"
  run own "$REG" query 'HKCU\Software\Mine'
  same "a tree in a folder one may not write exits" "$rc" 3
  contains "a tree in a folder one may not write" "$err" "shared-memory file"
  [[ $err != *"no permission to read"* ]] || fail "a readable tree was called unreadable: $err"
fi

finish "vesk-reg system test"
