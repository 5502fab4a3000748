#!/usr/bin/env bash
# In a window the play's own event system keeps the selection: a prompt opens with its first
# text field focused (lit underline), a press on the dialog's title takes the focus away (the
# underline fades) and a press on the field's label gives it back. A headless play cannot
# show this: its learner presses make an event system per press, and its removal deselects.
set -euo pipefail
program="$1"
test_name="play_window_focus"
source "$(dirname "${BASH_SOURCE[0]}")/window_input_lib.sh"

start_virtual_display

"$program" play --window --login scenarios/default/author.json --admin \
  --learner tests/data/window/prompt-focus.json --report json \
  >"$work/report.json" 2>"$work/play.log" &
play_pid=$!
# The file's last step cancels the prompt.
wait_log "pressed: Cancel" 1200
sleep 2
kill -TERM "$play_pid"
status=0
wait "$play_pid" || status=$?
play_pid=""
[[ $status -eq 143 ]] || fail "the play ended with $status, not 143"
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
