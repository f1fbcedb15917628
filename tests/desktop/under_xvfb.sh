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
# In the sanitizer build: D-Bus and the graphics drivers SDL and Mesa load keep memory to the
# end, which the leak checker cannot tell from ours (the rest of the suite checks ours).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$@"
