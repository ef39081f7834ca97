#!/usr/bin/env bash
# A worker's session on the real terminal under a virtual X display, driven by xdotool clicks on
# the keypad: title screen -> document selection -> the demo inspection sheet; fill a record
# (part number and lot with the keypad, today's date and the time from their keys, the
# inspector's name on the hardware keyboard, a list pick, two measurements, a check box), leave
# through Return, quit, start again, enter the record key once more and see the values read
# back. Screenshots go to docs/gallery/ (or $2).
#
# Usage: scripts/xvfb-session.sh [build-dir (build)] [picture-dir (docs/gallery)]
# Needs: Xvfb, xdotool, ImageMagick (import, convert); a built velmora in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/gallery}
display=${XVFB_DISPLAY:-:99}
work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program reads DatabaseInfo.Ini beside itself: a copy of it in a folder of its own, with
# the card on the demo packages and the local data in the same folder.
cp "$build/velmora" "$work/velmora"
cat > "$work/DatabaseInfo.Ini" <<INI
[FireDAC]
SDCARDPATH=D
DATAPATH=$work/data
TOUCHKEYBOARD=none
[Drives]
D=$root/demo
INI
mkdir -p "$out"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Landscape keypad keys, as screen points: the keypad lies along the bottom of the 739-pixel
# window, 170 pixels high.
declare -A keys=(
  [pb_1]="259 614" [pb_2]="347 614" [pb_3]="435 614" [pb_4]="523 614" [pb_5]="611 614"
  [pb_6]="259 694" [pb_7]="347 694" [pb_8]="435 694" [pb_9]="523 694" [pb_0]="611 694"
  [pb_sp1]="699 614" [pb_sp2]="699 694" [pb_sp3]="787 694" [pb_sp4]="875 694"
  [pb_bs]="787 614" [pb_clr]="875 614" [pb_ent]="1007 654" [pb_ret]="1183 694"
)
tap_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.2; }
tap() { for k in "$@"; do read -r x y <<<"${keys[$k]}"; tap_at "$x" "$y"; done; }
shot() { sleep 0.4; import -window root "$work/shot.png"; convert "$work/shot.png" -crop 1274x739+0+0 +repage "$out/$1"; }

start_terminal() {
  "$work/velmora" >>"$work/velmora.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 100); do xdotool search --name VELMORA >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
}

open_inspection_sheet() {
  tap_at 237 620 # title screen: 画面選択
  sleep 1
  tap_at 50 150 # group G001
  sleep 0.5
  tap_at 500 100 # its document, the inspection sheet
  sleep 2
}

# Part number BR701 on the alphanumeric pages, lot 241208 on the number keys; Enter after each.
enter_record_key() {
  tap pb_sp2 pb_2 pb_sp3 pb_8 pb_sp1 pb_8 pb_1 pb_2 pb_ent
  tap pb_2 pb_4 pb_1 pb_2 pb_0 pb_8 pb_ent
}

# First session: fill the record.
start_terminal
open_inspection_sheet
enter_record_key
tap pb_sp2 pb_ent                   # inspection date: the date key
xdotool type --delay 60 "Sato"      # inspector, on the hardware keyboard
xdotool key Return
tap_at 190 118                      # process list: open it ...
sleep 0.4
tap_at 150 175                      # ... and pick 工程内検査
tap pb_sp2 pb_ent                   # start time: the time key
tap_at 157 215                      # sample 1, dimension A: 25.02
tap pb_2 pb_5 pb_sp2 pb_0 pb_2 pb_ent
tap pb_1 pb_2 pb_sp2 pb_5 pb_1 pb_ent # dimension B: 12.51
tap_at 463 215                      # appearance check box
shot session-filled.png
tap pb_ret                          # Return: the leave question
sleep 0.6
shot session-leave.png
xdotool key alt+y
sleep 1
xdotool key Escape                  # selection screen back to the title screen
sleep 0.8
tap_at 1047 620                     # 終了
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
app_pid=

# Second session: the same key reads the record back.
start_terminal
open_inspection_sheet
enter_record_key
shot session-readback.png
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

if command -v sqlite3 >/dev/null; then
  echo "vmData after the session:"
  sqlite3 "$work/data/vm.db" "select Address, Dat, DataFmt from vmData order by RowNum, ColNum;"
fi
echo "pictures: $out/session-filled.png, session-leave.png, session-readback.png"
