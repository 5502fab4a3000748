#!/usr/bin/env bash
# In a window the play's own event system keeps the selection: a prompt opens with its first
# text field focused (lit underline), a press on the dialog's title takes the focus away (the
# underline fades) and a press on the field's label gives it back. A headless play cannot
# show this: its learner presses make an event system per press, and its removal deselects.
set -euo pipefail
program="$1"
command -v Xvfb >/dev/null || { echo "play_window_focus: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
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
  --learner tests/data/window/prompt-focus.json --report json \
  >"$work/report.json" 2>"$work/play.log" &
play_pid=$!
# The file's last step cancels the prompt.
for _ in $(seq 1200); do
  grep -q "pressed: Cancel" "$work/play.log" && break
  kill -0 "$play_pid" 2>/dev/null || break
  sleep 0.1
done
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
steps = json.load(open(sys.argv[1]))["learner"]
failed = [s for s in steps if not s["ok"]]
if failed or len(steps) != 11:
    print("the field's focus did not follow the presses:")
    print(json.dumps(steps, indent=1)[:3000])
    sys.exit(1)
print("focus lost on the title, regained on the label")
PY
