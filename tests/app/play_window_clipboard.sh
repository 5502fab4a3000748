#!/usr/bin/env bash
# In a window the clipboard is the desktop's: under a virtual X display an author copies an
# element's id ("Copy ID") and pastes it with Ctrl+V into a prompt's field. The text goes
# through the X selection, which the play owns while it runs.
set -euo pipefail
program="$1"
command -v Xvfb >/dev/null || { echo "play_window_clipboard: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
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

"$program" play --window --login scenarios/default/author.json --admin \
  --learner scenarios/default/clipboard-learner.json --report json \
  >"$work/report.json" 2>"$work/play.log" &
play_pid=$!
# The learner's last step is the record check: its dialog is answered once it has run.
for _ in $(seq 1200); do
  grep -q "pressed: Add Action Object Button" "$work/play.log" && break
  kill -0 "$play_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "Copy and paste use the desktop's clipboard" "$work/play.log" ||
  { echo "the window did not put in the desktop's clipboard:"; tail -20 "$work/play.log"; exit 1; }
sleep 2
kill -TERM "$play_pid"
status=0
wait "$play_pid" || status=$?
play_pid=""
if [[ $status -ne 143 ]]; then
  echo "the play ended with $status:"; tail -20 "$work/play.log"; exit 1
fi
python3 - "$work/report.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
steps = report["learner"]
failed = [s for s in steps if not s["ok"]]
paste = [s for s in steps if s["kind"] == "paste"]
if failed or len(steps) != 12 or not paste or paste[0]["result"] != "notes-heading":
    print("the copy and paste did not go through the desktop's clipboard:")
    print(json.dumps(steps, indent=1)[:3000])
    sys.exit(1)
print("pasted from the desktop's clipboard:", paste[0]["result"])
PY
