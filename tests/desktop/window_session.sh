#!/usr/bin/env bash
# A player's session in a real window on a virtual X display: start the game, click play
# with real X mouse events, watch the window's picture change to the level screen, press
# Escape to go back to the main screen and Escape again to quit with status 0. The session
# is recorded; the recording replayed headless must give the same scene and log lines.
#
#   window_session.sh WEDDING_BINARY WORK_DIR
#
# Exits 77 (skipped) where there is no virtual X server or no X tools to drive it.
set -uo pipefail

wedding=$1
work=$2
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
start_display 1024x1100

"$wedding" --window 384x512 --record session.script --trace window.trace >game.log 2>&1 &
game=$!
pids+=("$game")
find_window
[ "$WIDTH" = 384 ] && [ "$HEIGHT" = 512 ] || fail "window is ${WIDTH}x${HEIGHT}, not 384x512"

# The main screen takes touches 2.0 s after it appears; its play button has dropped in by then.
sleep 3.5
until_shot '[ "$(brightness now)" -gt 10 ] && settled' || fail "the window shows no settled picture"
cp now.ppm main1.ppm

# Does ACTION, then waits up to 8 s for the picture to differ from REFERENCE; does it again
# (up to ten times) while it does not, since a scene ignores touches and keys for its first
# seconds and a slow machine (the sanitizer build) takes long to reach them.
act_until_change() {
  local reference=$1 action=$2
  for _ in $(seq 10); do
    eval "$action"
    for _ in $(seq 25); do
      alive
      shot now
      [ "$(difference "$reference" now)" -gt 12 ] && return 0
      sleep 0.3
    done
  done
  return 1
}

# The play button rests at (441, 250) in the main screen's layer, which the tall-screen
# profile squeezes by 0.8 about the middle. The 384x512 window holds the game's screen as a
# frame of 327x512 from x 28 (bands at the sides): pixel (216, 361).
act_until_change main1 'xdotool mousemove --window "$window" 216 361 click 1' \
  || fail "the picture hardly changed after clicking play ($(difference main1 now))"
# 0.5 s, then a 1.0 s fade to the level screen.
until_shot '[ "$(difference main1 now)" -gt 12 ] && settled' || fail "the level screen did not settle"
change=$(difference main1 now)
cp now.ppm level.ppm
echo "main screen -> level screen: mean difference $change"

# Escape on the level screen: a 0.5 s fade back, then the main screen settles.
act_until_change level 'xdotool key Escape' || fail "Escape did not leave the level screen"
until_shot '[ "$(difference main1 now)" -lt $((change / 2)) ] && settled' \
  || fail "Escape did not bring the main screen back ($(difference main1 now) vs $change)"
echo "main screen, before and after the level screen: mean difference $(difference main1 now)"

# Escape on the main screen ends the game; the screen ignores keys for its first 2.0 s, so a
# slow machine may need the key again.
status=
for _ in $(seq 20); do
  xdotool key Escape
  for _ in $(seq 30); do
    if ! kill -0 "$game" 2>/dev/null; then
      wait "$game"
      status=$?
      break 2
    fi
    sleep 0.1
  done
done
[ -n "$status" ] || fail "the game did not end on Escape at the main screen"
[ "$status" = 0 ] || fail "the game ended with status $status: $(tail -n 5 game.log)"

# The window's stderr has no debug log without --verbose, and the recording starts without
# a pause: mapping the window is not going to the background.
grep -q '^\[' game.log && fail "debug lines on stderr without --verbose: $(grep -m 3 '^\[' game.log)"
grep -qx 'pause' session.script && fail "the recording pauses: $(head -n 4 session.script)"

# The recording, replayed headless, goes through the same scenes and logs the same lines.
# The recording names the game's screen it was made on.
screen=$(sed -n 's/.*replay with --window \([0-9]*x[0-9]*\).*/\1/p' session.script | head -n 1)
[ "$screen" = 327x512 ] || fail "the recording names the game's screen \"$screen\", not 327x512: $(head -n 1 session.script)"
"$wedding" --headless --window "$screen" --script session.script --trace replay.trace >replay.log 2>&1 \
  || fail "the replay failed: $(tail -n 5 replay.log)"
grep -E '^[0-9]+ (scene|log) ' window.trace >window.lines
grep -E '^[0-9]+ (scene|log) ' replay.trace >replay.lines
[ "$(grep -c ' scene ' window.lines)" -ge 3 ] || fail "the window's trace lacks the scene changes"
diff window.lines replay.lines >replay.diff || fail "the replay differs from the session: $(head -n 20 replay.diff)"
echo "PASSED: window session and its headless replay agree ($(wc -l <window.lines) scene and log lines)"
