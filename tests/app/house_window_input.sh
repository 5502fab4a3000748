#!/usr/bin/env bash
# The house builder in a window under a virtual X display, driven by real X input events
# (XTest, sent by xdotool) aimed where the program's window map says: a room built by a
# script opens in the window; the panel's "Move walls", a click on a corner, a drag of its
# handle and "Save" write the moved corner to the house file. SIGTERM then ends the
# builder (143). Skips (77) without Xvfb or xdotool.
#   house_window_input.sh PROGRAM SOURCE_DIR
set -euo pipefail
program="$1"
source_dir="$2"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid=""
house_pid=""
cleanup() {
  [[ -n "$house_pid" ]] && kill "$house_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
fail() {
  echo "house_window_input: $*"
  echo "--- log"; tail -30 "$work/house.log" || true
  echo "--- map"; cat "$work/map.json" 2>/dev/null | head -60 || true
  exit 1
}
# The map's value of $1 (a Python expression over `m`), or "" before the first map.
map_value() {
  python3 -c 'import json,sys; m=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' \
    "$work/map.json" "$1" 2>/dev/null || true
}
wait_map() {
  for _ in $(seq 300); do
    [[ "$(map_value "$1")" == "True" ]] && return 0
    kill -0 "$house_pid" 2>/dev/null || fail "the builder ended while waiting for: $1"
    sleep 0.1
  done
  fail "the window never showed: $1"
}
move() { xdotool mousemove --window "$window" --sync "$1" "$2"; }
button_at() { map_value "' '.join(str(b['at'][k]) for b in m['buttons'] if b['caption'] == '$1' for k in ('x', 'y'))"; }
click_button() {
  local at
  at=$(button_at "$1")
  [[ -n "$at" ]] || fail "no panel button $1"
  move $at
  xdotool click 1
}

"$program" house "$source_dir/scenarios/house/room.json" --out "$work/room.json" >/dev/null \
  || fail "the room was not built"

start_virtual_display
"$program" house --window --house "$work/room.json" --window-map "$work/map.json" \
  --out "$work/edited.json" >"$work/report.txt" 2>"$work/house.log" &
house_pid=$!
window=$(xdotool search --sync --name '^Quorvanta$' | head -n1)
xdotool windowfocus --sync "$window"
wait_map 'm["serial"] > 0 and len(m["buttons"]) > 0'

click_button "Move walls"
wait_map 'm["state"] == "Move walls"'
# The room's corner at (4, 0, 3), where the map puts it on the screen.
corner='[c for c in m["corners"] if abs(c["position"][0] - 4) < 0.01 and abs(c["position"][2] - 3) < 0.01][0]'
read -r x y <<<"$(map_value "' '.join(str($corner['at'][k]) for k in ('x', 'y'))")"
[[ -n "$x" ]] || fail "no corner at (4, 0, 3) in the map"
id=$(map_value "$corner['id']")
move "$x" "$y"
xdotool click 1
wait_map 'len(m["handles"]) == 1'
# Its handle, dragged 60 pixels right in steps, as a hand does.
read -r hx hy <<<"$(map_value "' '.join(str(m['handles'][0][k]) for k in ('x', 'y'))")"
move "$hx" "$hy"
xdotool mousedown 1
for i in 1 2 3 4 5 6; do
  move $((hx + 10 * i)) "$hy"
  sleep 0.05
done
xdotool mouseup 1
wait_map "[c for c in m['corners'] if c['id'] == $id][0]['position'][0] > 4.2"
click_button "Save"
wait_map 'm["status"] == "Saved"'
python3 - "$work/edited.json" <<'PY' || fail "the saved house does not hold the moved corner"
import json, sys
h = json.load(open(sys.argv[1]))
moved = [c for c in h["cornerList"].values()
         if c["position"]["x"] > 4.2 and abs(c["position"]["y"]) < 1e-3 and abs(c["position"]["z"] - 3) < 0.2]
sys.exit(0 if len(moved) == 1 else 1)
PY
kill -TERM "$house_pid"
status=0
wait "$house_pid" || status=$?
house_pid=""
[[ $status -eq 143 ]] || fail "the builder ended with $status, not 143"
echo "house_window_input: ok"
