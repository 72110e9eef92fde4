#!/usr/bin/env bash
# with_xvfb.sh <command> [args...]: runs the command on a display of its own Xvfb, and ends
# that Xvfb, waiting for it, however the command ends (xvfb-run leaves it behind unreaped).
#   TORVA_XVFB_SCREEN  screen geometry (default 1280x1024x24)
#   TORVA_XVFB_PID_FILE  where to write the server's process id (for the test of this script)
set -u

screen=${TORVA_XVFB_SCREEN:-1280x1024x24}
display_file=$(mktemp)
xvfb_pid=""
child_pid=""

cleanup() {
  if [ -n "$child_pid" ]; then
    kill "$child_pid" 2>/dev/null
    wait "$child_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -f "$display_file"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Xvfb picks a free display and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
[ -n "${TORVA_XVFB_PID_FILE:-}" ] && echo "$xvfb_pid" >"$TORVA_XVFB_PID_FILE"
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "with_xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$display_file" ] || { echo "with_xvfb.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

# In the background, so a TERM from ctest reaches the trap at once.
"$@" &
child_pid=$!
wait "$child_pid"
rc=$?
child_pid=""
exit "$rc"
