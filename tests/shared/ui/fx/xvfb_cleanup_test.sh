#!/usr/bin/env bash
# The GPU tests' display: once a run ends, its Xvfb is gone (not even a zombie), whether the
# command passed, failed or was stopped.
set -u
wrapper=$1
pid_file=$(mktemp)
trap 'rm -f "$pid_file"' EXIT

gone() {
  local pid=$1
  [ -n "$pid" ] || return 1
  # A zombie still has a /proc entry: only a reaped process is gone.
  [ ! -e "/proc/$pid" ]
}

check() {
  local what=$1 pid
  pid=$(cat "$pid_file")
  if ! gone "$pid"; then
    echo "FAIL: $what: Xvfb $pid left behind ($(cat /proc/$pid/stat 2>/dev/null | cut -d' ' -f3))"
    exit 1
  fi
  echo "PASS: $what"
}

TORVA_XVFB_PID_FILE=$pid_file bash "$wrapper" sh -c 'test -n "$DISPLAY"' || { echo "FAIL: no display"; exit 1; }
check "a passing command"

TORVA_XVFB_PID_FILE=$pid_file bash "$wrapper" false && { echo "FAIL: the command's failure was lost"; exit 1; }
check "a failing command"

TORVA_XVFB_PID_FILE=$pid_file bash "$wrapper" sleep 30 &
runner=$!
for _ in $(seq 100); do [ -s "$pid_file" ] && break; sleep 0.05; done
sleep 0.3
kill -TERM "$runner"
wait "$runner" 2>/dev/null
check "a stopped command"
