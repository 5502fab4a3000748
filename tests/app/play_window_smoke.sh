#!/usr/bin/env bash
# "quorvanta play --window" under a virtual X display: the window opens, shows frames and
# closes cleanly when the program is told to stop (a play ended by SIGTERM exits 143).
set -euo pipefail
program="$1"
command -v Xvfb >/dev/null || { echo "play_window_smoke: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=""
play_pid=""
cleanup() {
  [[ -n "$play_pid" ]] && kill "$play_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"

start_virtual_display

"$program" play --window >"$work/play.log" 2>&1 &
play_pid=$!
for _ in $(seq 600); do
  grep -q "The window shows the scenario" "$work/play.log" && break
  kill -0 "$play_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "The window shows the scenario" "$work/play.log"; then
  echo "the window showed no frame:"; cat "$work/play.log"; exit 1
fi
kill -TERM "$play_pid"
status=0
wait "$play_pid" || status=$?
play_pid=""
if [[ $status -ne 143 ]]; then
  echo "the play ended with $status:"; tail -20 "$work/play.log"; exit 1
fi
grep "Window of" "$work/play.log"
