# Helpers shared by the whole-process benchmarks. Source it after
# scripts/lib/display.sh.

BENCH_KEY='HKCU\Software\BRINNA'"'"'S OFFICE\Vesk'

# median: the median of the numbers on standard input, one a line.
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# import_entries VESK-REG STORE-FOLDER ACCELERATE: 150 entries that all name
# real icon files, and fast page switching off (0) or on (1), in the key
# tree of STORE-FOLDER.
import_entries() {
  local reg=$1 store=$2 accelerate=$3 file n icons define
  mapfile -t icons < <(find /usr/share/icons/Adwaita/32x32 /usr/share/icons/Adwaita/48x48 -name '*.png' \
                        ! -name '*symbolic*' | sort | head -n 150)
  define='HKEY_CURRENT_USER\Software\BRINNA'"'"'S OFFICE\Vesk\Define'
  file=$(mktemp)
  {
    echo "Windows Registry Editor Version 5.00"
    echo
    echo "[$define\\Page]"
    printf '"PageChangeAccelerate"=dword:%08x\n\n' "$accelerate"
    for n in $(seq 150); do
      echo "[$define\\App\\$(printf %03d "$n")]"
      echo "\"Title\"=\"Entry $n\""
      echo "\"Command\"=\"\""
      echo "\"Path\"=\"\""
      echo "\"IconFileName\"=\"${icons[$(((n - 1) % ${#icons[@]}))]}\""
      echo "\"IconIndex\"=dword:00000000"
      echo
    done
  } >"$file"
  VESK_REGISTRY_DIR=$store "$reg" import "$file"
  rm -f "$file"
}

# every_panel VESK-REG STORE-FOLDER: the resource and memory panels, the
# alarm (on, at a time that waits) and 15 buttons a page.
every_panel() {
  local reg=$1 store=$2
  set_one() { VESK_REGISTRY_DIR=$store "$reg" set "$BENCH_KEY\\$1" "$2" "$3" "$4" >/dev/null; }
  set_one 'Define\Resource' Visible --dword 1
  set_one 'Define\Resource' Mode --dword 1
  set_one 'Define\Memory' Type --dword 2
  set_one 'Define\Alarm' Visible --dword 1
  set_one 'Define\Page' ButtonNum --dword 15
  set_one Resume AlarmEnabled --dword 1
  set_one Resume AlarmTime --sz 04:44
}
