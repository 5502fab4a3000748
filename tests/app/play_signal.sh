#!/usr/bin/env bash
# SIGTERM or SIGINT sent to a running play ends it cleanly: the report is written with how
# the play ended, the store copy goes, and the exit code is 128 plus the signal's number.
# Usage: play_signal.sh PROGRAM SOURCE_DIR (term|int) (learner|bot)
set -euo pipefail
program="$1"
source_dir="$2"
signal="$3"
kind="$4"
work=$(mktemp -d)
play_pid=""
cleanup() {
  [[ -n "$play_pid" ]] && kill -KILL "$play_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "play_signal ($signal, $kind): $*"
  echo "--- output"; tail -30 "$work/play.log" || true
  exit 1
}

case "$signal" in
  term) name=SIGTERM; code=143 ;;
  int) name=SIGINT; code=130 ;;
  *) fail "unknown signal $signal" ;;
esac
arguments=(play --store "$source_dir/scenarios/store")
case "$kind" in
  # A learner that waits ten minutes of play after the load.
  learner)
    echo '{"steps": [{"wait": 600}]}' >"$work/learner.json"
    arguments+=(--learner "$work/learner.json")
    ;;
  # A bot replay of thirty events, each waiting a minute of play first.
  bot)
    point='{"x": 5, "y": 5, "z": 0}'
    event='{"emType": 1, "timeBeforeEvent": 60, "clickPtSS1": '"$point"', "clickPtSS2": '"$point"
    event+=', "probeIndex": 0, "itID": "", "toolID": "", "topBarOffset": 0, "probeName": ""}'
    events="$event"
    for _ in $(seq 29); do events+=", $event"; done
    echo "[$events]" >"$work/botHandsRecording.json"
    arguments+=(--bot --level-mode challenge)
    ;;
  *) fail "unknown kind $kind" ;;
esac

cd "$work"
# The play runs in the background; a shell without job control would start it with
# SIGINT ignored, so the signals are set to their defaults first.
(trap - INT TERM; exec "$program" "${arguments[@]}") >"$work/play.log" 2>&1 &
play_pid=$!
for _ in $(seq 1200); do
  grep -q "^loading 100%" "$work/play.log" && break
  kill -0 "$play_pid" 2>/dev/null || fail "the play ended before its load finished"
  sleep 0.1
done
grep -q "^loading 100%" "$work/play.log" || fail "the load did not finish"
sleep 1
kill -0 "$play_pid" 2>/dev/null || fail "the play ended before the signal"
kill -s "$name" "$play_pid"
status=0
for _ in $(seq 300); do
  kill -0 "$play_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$play_pid" 2>/dev/null && fail "the play still runs 30 s after $name"
wait "$play_pid" || status=$?
play_pid=""
[[ $status -eq $code ]] || fail "the play ended with $status, not $code"
grep -q "Ended: interrupted by $name" "$work/play.log" || fail "the report does not say how it ended"
grep -q "the play was interrupted by $name" "$work/play.log" || fail "no closing line"
echo "$name ended the $kind play with $status"
