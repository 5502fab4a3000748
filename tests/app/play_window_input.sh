#!/usr/bin/env bash
# Plays the sample in a window under a virtual X display with real X input events (XTest,
# sent by xdotool): Start Simulation, one action of the table below, then the run ends
# (interrupted as Ctrl-C does, or through the program's own way out). The report written
# then must show what the action did, and the exit code must say how the run ended.
# Positions come from the program's window map, not from fixed pixels.
#   play_window_input.sh PROGRAM CASE
set -euo pipefail
program="$1"
case_name="$2"
test_name="play_window_input $case_name"

# case -> actions (lines of the helpers in window_input_lib.sh), the report's check (a
# Python expression over `r`, the parsed report) and the exit code.
declare -A actions checks codes
actions[bar_button]='click_control Manual'
checks[bar_button]='[w["open"] for w in r["ui"]["windows"] if w["label"] == "Manual"] == [True] and r["end"]["how"] == "interrupted"'
codes[bar_button]=130
actions[door_panel]='click_object "/Furnace/Door panel"'
checks[door_panel]='[i["state"] for i in r["interactables"] if i["path"] == "/Furnace/Door panel"] == ["Open"] and r["end"]["how"] == "interrupted"'
codes[door_panel]=130
actions[toolbox_tile]='click_control Tools; click_control Multimeter'
checks[toolbox_tile]='[t["open"] for t in r["instruments"] if t["tool"] == "Multimeter"] == [True] and r["end"]["how"] == "interrupted"'
codes[toolbox_tile]=130
actions[lead_drag]='click_object "/Furnace/Door panel"; click_control Tools; click_control Multimeter
  drag_object "/Inspector/Camera/Multimeter/Black lead" "/Furnace/Pressure switch link/Terminal 1"
  drag_object "/Inspector/Camera/Multimeter/Red lead" "/Furnace/Pressure switch link/Terminal 2"'
checks[lead_drag]='[(t["display"], [(p["name"], p["state"], p["point"]) for p in t["probes"][:2]]) for t in r["instruments"] if t["tool"] == "Multimeter"] == [("24V", [("Black lead", "Attached", "Terminal 1"), ("Red lead", "Attached", "Terminal 2")])] and r["end"]["how"] == "interrupted"'
codes[lead_drag]=130
actions[replace_switch]='click_object "/Furnace/Door panel"; click_object "/Furnace/Pressure switch link"'
checks[replace_switch]='[i["state"] for i in r["interactables"] if i["path"] == "/Furnace/Pressure switch link"] == ["Replace"] and r["end"]["how"] == "interrupted"'
codes[replace_switch]=130
# The guide's first question is answered on the top bar; the bar moves on to the next one.
actions[guide_answer]='click_control Yes'
checks[guide_answer]='[(c["label"], c["status"]) for c in r["guide"]["cards"]][:2] == [("Inducer motor", True), ("Pressure switch voltage", None)] and r["guide"]["top_bar"] == "shown" and r["end"]["how"] == "interrupted"'
codes[guide_answer]=130
actions[inspection_target]='click_control "Go To"; click_control Furnace'
checks[inspection_target]='r["navigation"]["current"] == "Furnace" and "InspectionStarted" in r["navigation"]["events"] and r["end"]["how"] == "interrupted"'
codes[inspection_target]=130
# A target listed under another: its parent's option flies there and keeps the menu open,
# which then lists the parent's own targets.
actions[inspection_child]='click_control "Go To"; click_control Furnace; click_control "Control board"'
checks[inspection_child]='r["navigation"]["current"] == "Control board" and "InspectionStarted" in r["navigation"]["events"] and r["end"]["how"] == "interrupted"'
codes[inspection_child]=130
# The pointer rests on the door panel: its highlight pulses, yet the window comes to rest.
actions[hover_rest]='hover_object "/Furnace/Door panel"'
checks[hover_rest]='[i["state"] for i in r["interactables"] if i["path"] == "/Furnace/Door panel"] == ["Closed"] and r["end"]["how"] == "interrupted"'
codes[hover_rest]=130
actions[home_end]='click_control Home; press_control End'
checks[home_end]='r["end"]["how"] == "end" and r["end"]["left"]'
codes[home_end]=0

[[ -n "${actions[$case_name]:-}" ]] || { echo "play_window_input: no case '$case_name'" >&2; exit 2; }
source "$(dirname "$0")/window_input_lib.sh"

start_play --pointer mouse
click_control "Start Simulation"
eval "${actions[$case_name]}"
[[ ${codes[$case_name]} -eq 130 ]] && kill -INT "$play_pid"
expect_exit "${codes[$case_name]}"
check_report "${checks[$case_name]}"
echo "$test_name: ok"
