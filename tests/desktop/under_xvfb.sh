#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: under_xvfb.sh COMMAND [ARGS...].
# Exits 77 (skipped) where Xvfb is missing or cannot start.
set -uo pipefail
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x1100x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "SKIPPED: Xvfb could not start: $(tail -n 3 "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_AUDIODRIVER=dummy
"$@"
