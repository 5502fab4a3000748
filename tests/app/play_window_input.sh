#!/usr/bin/env bash
# Plays the sample in a window under a virtual X display with real X input events (XTest,
# sent by xdotool): Start Simulation, one action of the table below, then the run is
# interrupted (as Ctrl-C does). The report written then must show what the action did, and
# the exit code must say that the run was interrupted (130).
#   play_window_input.sh PROGRAM CASE
# Points are window pixels of the sample's first view at 1280 x 720 (origin top left).
set -euo pipefail
program="$1"
case_name="$2"

# case -> actions (click X Y | drag X1 Y1 X2 Y2, separated by ";") and the report's check
# (a Python expression over `r`, the parsed report).
declare -A actions checks
actions[bar_button]="click 180 621"
checks[bar_button]='[w["open"] for w in r["ui"]["windows"] if w["label"] == "Manual"] == [True]'
actions[door_panel]="click 640 517"
checks[door_panel]='[i["state"] for i in r["interactables"] if i["path"] == "/Furnace/Door panel"] == ["Open"]'
start_point="640 359"

[[ -n "${actions[$case_name]:-}" ]] || { echo "play_window_input: no case '$case_name'" >&2; exit 2; }
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "play_window_input: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
play_pid=""
cleanup() {
  [[ -n "$play_pid" ]] && kill "$play_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "play_window_input $case_name: $*"
  echo "--- log"; tail -30 "$work/play.log" || true
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# Waits (up to $2 tenths of a second) until the log has a line matching $1.
wait_log() {
  for _ in $(seq "${2:-600}"); do
    grep -qF -- "$1" "$work/play.log" && return 0
    kill -0 "$play_pid" 2>/dev/null || fail "the play ended before: $1"
    sleep 0.1
  done
  fail "no log line: $1"
}
# Waits until the window's picture has stayed the same for half a second (a still window
# stops redrawing).
wait_still() {
  local last="" same=0 now
  for _ in $(seq 300); do
    now=$(xwd -silent -id "$window" | md5sum)
    if [[ "$now" == "$last" ]]; then
      same=$((same + 1))
      [[ $same -ge 5 ]] && return 0
    else
      same=0
      last="$now"
    fi
    sleep 0.1
  done
  fail "the window did not settle"
}
click() {
  xdotool mousemove --sync "$1" "$2"
  wait_still
  xdotool click 1
  wait_still
}
drag() {
  xdotool mousemove --sync "$1" "$2"
  wait_still
  xdotool mousedown 1
  # The pointer moves in steps, as a hand does, and rests on the target before the release.
  local i x y
  for i in 1 2 3 4 5 6 7 8; do
    x=$(($1 + ($3 - $1) * i / 8))
    y=$(($2 + ($4 - $2) * i / 8))
    xdotool mousemove --sync "$x" "$y"
  done
  wait_still
  xdotool mouseup 1
  wait_still
}

"$program" play --window --report json --pointer mouse >"$work/report.json" 2>"$work/play.log" &
play_pid=$!
wait_log "The window shows the scenario"
window=$(xdotool search --sync --name '^Quorvanta$' | head -n1)
xdotool windowfocus --sync "$window"
wait_still
click $start_point
IFS=';' read -ra steps <<<"${actions[$case_name]}"
for s in "${steps[@]}"; do
  eval "$s"
done
kill -INT "$play_pid"
status=0
for _ in $(seq 300); do kill -0 "$play_pid" 2>/dev/null || break; sleep 0.1; done
wait "$play_pid" || status=$?
play_pid=""
[[ $status -eq 130 ]] || fail "the play ended with $status, not 130"
python3 - "$work/report.json" "${checks[$case_name]}" <<'PY' || fail "the report does not show it: ${checks[$case_name]}"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["end"]["how"] == "interrupted", r["end"]
ok = eval(sys.argv[2])
if not ok:
    sys.exit(1)
PY
echo "play_window_input $case_name: ok"
