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
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in Xvfb xdotool xwd xwdtopnm pamcut pamdepth pamarith pamsumm; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
done

rm -rf "$work"
mkdir -p "$work"
cd "$work" || fail "cannot enter $work"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x1100x24 -nolisten tcp 3>display.txt 2>xvfb.log &
pids+=($!)
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || skip "Xvfb could not start: $(tail -n 3 xvfb.log)"
export DISPLAY=":$(head -n 1 display.txt)"
export SDL_AUDIODRIVER=dummy
# In the sanitizer build: the window's system libraries (D-Bus, drivers SDL loads and unloads)
# keep memory to the end, which the leak checker cannot tell from ours; the rest of the suite
# checks the game's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export XDG_CONFIG_HOME="$work/config"

"$wedding" --window 384x512 --record session.script --trace window.trace >game.log 2>&1 &
game=$!
pids+=($game)

# Polled rather than waited on with --sync, which can give up at once on a busy machine.
window=
for _ in $(seq 60); do
  window=$(xdotool search --onlyvisible --name '^Wedding$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.5
done
[ -n "$window" ] || fail "no game window appeared: $(tail -n 5 game.log)"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 384 ] && [ "$HEIGHT" = 512 ] || fail "window is ${WIDTH}x${HEIGHT}, not 384x512"

# What the X server shows inside the window, as a PPM file.
shot() {
  xwd -root -silent -out "$1.xwd" || fail "xwd could not read the screen"
  xwdtopnm "$1.xwd" 2>/dev/null | pamcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" \
    | pamdepth 255 >"$1.ppm" \
    || fail "cannot convert the screenshot $1"
}
# Mean difference of two pictures per channel, 0 to 255, as a whole number.
difference() { pamarith -difference "$1.ppm" "$2.ppm" | pamsumm -mean -brief | cut -d. -f1; }
brightness() { pamsumm -mean -brief "$1.ppm" | cut -d. -f1; }
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended early: $(tail -n 5 game.log)"; }

# Waits up to 60 s (a loaded machine draws slowly) for a shell condition to hold, taking a
# fresh screenshot "now" before each test of it.
until_shot() {
  for _ in $(seq 200); do
    alive
    shot now
    eval "$1" && return 0
    sleep 0.3
  done
  return 1
}
# True once two screenshots 0.5 s apart hardly differ: no fade or drop-in is under way.
settled() {
  cp now.ppm before.ppm
  sleep 0.5
  shot now
  [ "$(difference before now)" -lt 3 ]
}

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
