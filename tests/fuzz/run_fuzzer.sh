#!/bin/sh
# Makes a seed corpus of icon files and libraries, then runs the icon fuzzer
# over it for a few seconds.
# Usage: run_fuzzer.sh SEED_MAKER FUZZER CORPUS_DIR SECONDS
set -eu
seeds=$1 fuzzer=$2 corpus=$3 seconds=$4

tool() {
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return; fi
  done
  echo "missing tool: $*" >&2
  exit 1
}
rc=$(tool llvm-rc llvm-rc-14 /usr/lib/llvm-14/bin/llvm-rc)
link=$(tool lld-link lld-link-14 /usr/lib/llvm-14/bin/lld-link)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus"

convert -size 32x32 'gradient:#ff000080-#0000ffff' "$work/a32.png"
convert -size 16x16 -seed 1 plasma:fractal "$work/a16.png"
convert -size 48x48 'radial-gradient:yellow-#00800000' "$work/a48.png"
icotool -c -o "$work/a.ico" -b 32 "$work/a32.png" -b 4 "$work/a16.png" -b 24 "$work/a48.png"
icotool -c -o "$work/b.ico" -b 1 "$work/a16.png" -r "$work/a48.png"
cp "$work/a.ico" "$work/b.ico" "$corpus/"

printf '1 ICON "%s"\nNAMED ICON "%s"\n7 ICON "%s"\n' "$work/a.ico" "$work/b.ico" "$work/a.ico" > "$work/r.rc"
"$rc" /fo "$work/r.res" "$work/r.rc"
for machine in x64 x86; do
  "$link" /dll /noentry /machine:$machine /out:"$corpus/lib-$machine.dll" "$work/r.res" >/dev/null
done
"$seeds" "$corpus/lib.icl" "$work/a.ico" "$work/b.ico"

"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$(dirname "$corpus")/" "$corpus"
