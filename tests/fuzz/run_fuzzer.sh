#!/bin/sh
# Makes a seed corpus for one kind of input, then runs a fuzz target from it
# for a fixed time. A crash, a leak or an input slower than 2 s fails.
# Usage: run_fuzzer.sh KIND FUZZER WORK_DIR SECONDS MAX_LEN [SEED_MAKER]
set -eu
kind=$1 fuzzer=$2 work=$3 seconds=$4 max_len=$5 maker=${6:-}

tool() {
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return; fi
  done
  echo "missing tool: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/tmp" "$work/make"
seeds=$work/seeds make=$work/make

case $kind in
icon_resources)
  rc=$(tool llvm-rc llvm-rc-14 /usr/lib/llvm-14/bin/llvm-rc)
  link=$(tool lld-link lld-link-14 /usr/lib/llvm-14/bin/lld-link)
  convert -size 32x32 'gradient:#ff000080-#0000ffff' "$make/a32.png"
  convert -size 16x16 -seed 1 plasma:fractal "$make/a16.png"
  convert -size 48x48 'radial-gradient:yellow-#00800000' "$make/a48.png"
  icotool -c -o "$make/a.ico" -b 32 "$make/a32.png" -b 4 "$make/a16.png" -b 24 "$make/a48.png"
  icotool -c -o "$make/b.ico" -b 1 "$make/a16.png" -r "$make/a48.png"
  cp "$make/a.ico" "$make/b.ico" "$seeds/"
  printf '1 ICON "%s"\nNAMED ICON "%s"\n7 ICON "%s"\n' "$make/a.ico" "$make/b.ico" "$make/a.ico" >"$make/r.rc"
  # Both tools take a path that starts with a slash and one of their option
  # letters (/c..., /d...) for an option, so they are given relative ones.
  (
    cd "$make"
    "$rc" /fo r.res r.rc
    for machine in x64 x86; do
      "$link" /dll /noentry /machine:$machine /out:lib-$machine.dll r.res >/dev/null
    done
  )
  mv "$make"/lib-*.dll "$seeds/"
  "$maker" "$seeds/lib.icl" "$make/a.ico" "$make/b.ico"
  ;;
desktop_entries)
  cat >"$seeds/app.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Tool
Name[ja]=道具
Exec="/bin/sh" -c "echo %F" %F
TryExec=sh
Icon=utilities-terminal
Icon[ja]=/usr/share/pixmaps/tool.png
ENTRY
  cat >"$seeds/link.desktop" <<'ENTRY'
[Desktop Entry]
Type=Link
Name=Home
URL=file:///
Icon=/usr/share/icons/hicolor/32x32/apps/home.png
ENTRY
  cat >"$seeds/hidden.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Hidden
Exec=sh %u
Hidden=true
Icon=hidden.svg

[Desktop Action New]
Name=New
Exec=sh --new
ENTRY
  cat >"$seeds/folder.desktop" <<'ENTRY'
# a comment
[Desktop Entry]
Version=1.0
Type=Directory
Name=Folder
Icon=folder.xpm
NoDisplay=true
ENTRY
  ;;
regfile)
  # As the registry editor writes them: CRLF, and REGEDIT4 in the code page.
  sed 's/$/\r/' >"$seeds/v5.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\BRINNA'S OFFICE\Vesk\Define\Page]
"ButtonNum"=dword:0000000f
"PageTitle1"="ページ \"1\""
@="default"
"Gone"=-
"Raw"=hex(2):41,00,00,00

[-HKEY_CURRENT_USER\Software\BRINNA'S OFFICE\Vesk\Define\Old]
REG
  sed 's/$/\r/' <<'REG' | iconv -f UTF-8 -t CP932 >"$seeds/regedit4.reg"
REGEDIT4

[HKEY_CURRENT_USER\Software\BRINNA'S OFFICE\Vesk\Define\App\001]
"Title"="ページ"
"IconIndex"=dword:00000002
"Multi"=hex(7):41,00,\
  00,00
REG
  ;;
*)
  echo "unknown kind: $kind" >&2
  exit 2
  ;;
esac

status=0
TMPDIR=$work/tmp "$fuzzer" -max_total_time="$seconds" -timeout=2 -max_len="$max_len" -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds" >"$work/log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
echo "fuzz $kind: ${runs:-0} runs in $seconds s" | tee "$work/summary"
if [ "$status" -ne 0 ]; then
  grep -v '^#[0-9]' "$work/log" >&2
  echo "fuzz $kind failed ($status); the input is in $work/" >&2
fi
exit "$status"
