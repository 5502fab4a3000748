# Shared by the window tests that drive "quorvanta play --window" with real X input events
# (XTest, sent by xdotool) under a virtual X display. Source it, then call start_play.
# Positions come from the program's window map (--window-map): it is written each time the
# window comes to rest, so waiting for a newer map also waits until the input has acted.

work=$(mktemp -d)
xvfb_pid=""
play_pid=""
window=""
map_seen=0
cleanup() {
  [[ -n "$play_pid" ]] && kill "$play_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
fail() {
  echo "${test_name:-window test}: $*"
  echo "--- log"; tail -30 "$work/play.log" || true
  exit 1
}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

# Waits (up to $2 tenths of a second) until the log has a line matching $1.
wait_log() {
  for _ in $(seq "${2:-600}"); do
    grep -qF -- "$1" "$work/play.log" && return 0
    kill -0 "$play_pid" 2>/dev/null || fail "the play ended before: $1"
    sleep 0.1
  done
  fail "no log line: $1"
}

# The map's field $1 (a Python expression over `m`), or "" before the first map.
map_value() {
  python3 -c 'import json,sys; m=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' \
    "$work/map.json" "$1" 2>/dev/null || true
}
# Waits until the window has come to rest after the last input (a newer map of a still
# window is written).
settle() {
  local now
  for _ in $(seq 300); do
    now=$(map_value 'm["serial"] if m["still"] else 0')
    if [[ -n "$now" && $now -gt $map_seen ]]; then
      map_seen=$now
      return 0
    fi
    kill -0 "$play_pid" 2>/dev/null || fail "the play ended while waiting for the window to rest"
    sleep 0.1
  done
  fail "the window did not come to rest"
}
# Waits until the map says $1 (a Python expression over `m`).
wait_map() {
  for _ in $(seq 300); do
    [[ "$(map_value "$1")" == "True" ]] && return 0
    kill -0 "$play_pid" 2>/dev/null || fail "the play ended while waiting for: $1"
    sleep 0.1
  done
  fail "the window never showed: $1"
}
# Prints "X Y" (window pixels) of what the map lists: `control LABEL` (a control, by its
# label or object name, that a click at its centre reaches), `object PATH` (an
# interactable's snap point on screen), `rest` (a point with no control and no
# interactable near it, where the pointer can wait without hovering anything).
where() {
  python3 - "$work/map.json" "$@" <<'PY' || { echo "not on the screen: $*" >"$work/where-failed"; return 1; }
import json, sys
m = json.load(open(sys.argv[1]))
kind = sys.argv[2]
name = sys.argv[3] if len(sys.argv) > 3 else ""
if kind == "control":
    found = [c["at"] for c in m["controls"]
             if name in (c["label"], c["name"]) and c["reachable"]]
elif kind == "object":
    found = [i["at"] for i in m["interactables"] if i["path"] == name and i["at"]]
else:
    def free(x, y):
        for c in m["controls"]:
            if c["width"] >= m["width"] and c["height"] >= m["height"]:
                continue  # a full-screen sheet
            if not c["reachable"]:
                continue  # covered, or not a cast target (a window's veil at rest)
            if abs(x - c["at"]["x"]) * 2 <= c["width"] + 40 and abs(y - c["at"]["y"]) * 2 <= c["height"] + 40:
                return False
        return all((x - i["at"]["x"]) ** 2 + (y - i["at"]["y"]) ** 2 > 150 ** 2
                   for i in m["interactables"] if i["at"])
    found = [{"x": x, "y": y} for y in range(360, 40, -40) for x in range(20, 1280, 40) if free(x, y)]
if not found:
    sys.exit(1)
print(found[0]["x"], found[0]["y"])
PY
}
move() { xdotool mousemove --window "$window" --sync "$1" "$2"; }
# Moves the pointer where it hovers nothing, so that the window can come to rest.
rest() {
  local at
  at=$(where rest) || fail "no free place to rest the pointer"
  move $at
  settle
}
# A click on a control of the screen, by label or name.
click_control() {
  press_control "$1"
  rest
}
# The same without waiting afterwards (a click that ends the play closes the window).
press_control() {
  local at
  at=$(where control "$1") || fail "no control to click: $1"
  move $at
  settle
  xdotool click 1
}
# A click on an interactable of the scene: the pointer rests on its snap point until the
# pointer device has snapped to it, then the button goes down and up.
click_object() {
  local at
  at=$(where object "$1") || fail "not on the screen: $1"
  move $at
  wait_map "'$1' in m['pointer']['snapped'] and m['pointer']['state'] == 'snapped'"
  xdotool click 1
  rest
}
# The pointer rests on an interactable until the pointer device has snapped to it, and
# the window comes to rest while it stays there.
hover_object() {
  local at
  at=$(where object "$1") || fail "not on the screen: $1"
  move $at
  wait_map "'$1' in m['pointer']['snapped'] and m['pointer']['state'] == 'snapped'"
  settle
  [[ "$(map_value "'$1' in m['pointer']['snapped']")" == "True" ]] || fail "the pointer left $1"
}
# A drag from an interactable to another (a probe onto a measurement point): press on the
# first once the pointer device has snapped to it, move in steps as a hand does, rest on
# the second until the device offers it, release.
drag_object() {
  local from to i x y x1 y1 x2 y2
  from=$(where object "$1") || fail "not on the screen: $1"
  read -r x1 y1 <<<"$from"
  move $x1 $y1
  wait_map "'$1' in m['pointer']['snapped'] and m['pointer']['state'] == 'snapped'"
  xdotool mousedown 1
  # A grabbed probe leaves its tool for the pointer's hand: its path changes, its name stays.
  wait_map "(m['pointer']['holding'] or '').rsplit('/', 1)[-1] == '${1##*/}'"
  to=$(where object "$2") || fail "not on the screen: $2"
  read -r x2 y2 <<<"$to"
  for i in 1 2 3 4 5 6 7 8; do
    x=$((x1 + (x2 - x1) * i / 8))
    y=$((y1 + (y2 - y1) * i / 8))
    move "$x" "$y"
    sleep 0.03
  done
  wait_map "'$2' in m['pointer']['snapped']"
  xdotool mouseup 1
  rest
}

# Starts the virtual display and "quorvanta play --window" with the arguments given, and
# waits until the window shows the scenario and has come to rest.
start_play() {
  start_virtual_display
  "$program" play --window --window-map "$work/map.json" --report json "$@" \
    >"$work/report.json" 2>"$work/play.log" &
  play_pid=$!
  wait_log "The window shows the scenario"
  window=$(xdotool search --sync --name '^Quorvanta$' | head -n1)
  xdotool windowfocus --sync "$window"
  wait_map 'm["serial"] > 0'
  rest
}

# Waits for the play to end; its exit code must be $1.
expect_exit() {
  local status=0
  for _ in $(seq 300); do kill -0 "$play_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$play_pid" || status=$?
  play_pid=""
  [[ $status -eq $1 ]] || fail "the play ended with $status, not $1"
}

# Checks the report: each argument is a Python expression over `r`, the parsed report.
check_report() {
  python3 - "$work/report.json" "$@" <<'PY' || fail "the report does not show it"
import json, sys
r = json.load(open(sys.argv[1]))
bad = [e for e in sys.argv[2:] if not eval(e)]
for e in bad:
    print("not in the report:", e)
sys.exit(1 if bad else 0)
PY
}
