#!/usr/bin/env bash
# The window under input and files meant to hurt it, on the X display that under_xvfb.sh
# makes (with the dummy sound device, which opens, so the music is really loaded):
#   - a burst of 1,000 real X clicks, then Escape: the game must quit soon after;
#   - a pipe, and then a huge MP3, where the music file should be: the window must appear
#     and answer Escape as usual;
#   - a trace and a recording on a full disk (/dev/full), and a settings folder that cannot
#     be made: each said on stderr, the cut files failing the session with status 1.
#
#   under_xvfb.sh window_bad_input.sh WEDDING_BINARY ASSETS_DIR WORK_DIR
# Exits 77 (skipped) where there is no X display or no xdotool to drive it.
set -uo pipefail

wedding=$1
assets=$2
work=$3
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/install-deps installs it)"
[ -n "${DISPLAY:-}" ] || skip "no X display (run under under_xvfb.sh)"
[ -f "$assets/indian.mp3" ] || skip "no art pack in $assets"

rm -rf "$work"
mkdir -p "$work"
cd "$work" || fail "cannot enter $work"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT
export XDG_CONFIG_HOME="$work/config"

# An art pack like the build's, with MUSIC (a path, or "pipe") as its music file.
pack() {
  local dir=$1 music=$2
  mkdir -p "$dir"
  for f in "$assets"/*; do ln -s "$f" "$dir/$(basename "$f")"; done
  rm "$dir/indian.mp3"
  if [ "$music" = pipe ]; then mkfifo "$dir/indian.mp3"; else ln -s "$music" "$dir/indian.mp3"; fi
}

now() { date +%s.%N; }
seconds_since() { echo "$(now) $1" | awk '{printf "%.2f", $1 - $2}'; }

# Starts the game (extra arguments passed on) into game.log and waits for its window.
start() {
  "$wedding" --window 384x512 "$@" >game.log 2>&1 &
  game=$!
  pids+=($game)
  window=
  for _ in $(seq 60); do
    window=$(xdotool search --onlyvisible --name '^Wedding$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$game" 2>/dev/null || break
    sleep 0.5
  done
  fail "no game window appeared ($*): $(tail -n 5 game.log)"
}

# Presses Escape on the main screen (which takes keys 2.0 s after it appears) every half
# second until the game ends, for 30 s at most (then the game is killed); leaves the seconds
# from the first press to the end in $took, the status in $status.
quit_by_escape() {
  local first presser
  first=$(now)
  (for _ in $(seq 60); do xdotool key Escape; sleep 0.5; done; kill -9 "$game") 2>/dev/null &
  presser=$!
  wait "$game"
  status=$?
  took=$(seconds_since "$first")
  kill "$presser" 2>/dev/null
  [ "$status" != 137 ] || fail "the game did not end on Escape: $(tail -n 5 game.log)"
}

# 1. A burst of clicks where nothing is (the top left corner), then Escape.
pack pack-plain "$assets/indian.mp3"
start --assets pack-plain
sleep 4
xdotool mousemove --window "$window" 8 8 click --repeat 1000 --delay 1 1
quit_by_escape
[ "$status" = 0 ] || fail "the game ended with status $status after the burst: $(tail -n 5 game.log)"
echo "1000 clicks, then Escape: the game ended ${took} s after the first Escape"
awk -v t="$took" 'BEGIN { exit !(t < 5) }' || fail "Escape took ${took} s after a burst of clicks"

# 2. A pipe, then a huge MP3 (the pack's music sixty times over, some 45 MB), as the music.
for _ in $(seq 60); do cat "$assets/indian.mp3"; done >huge.mp3
for music in pipe "$work/huge.mp3"; do
  rm -rf pack-music
  pack pack-music "$music"
  began=$(now)
  start --assets pack-music
  shown=$(seconds_since "$began")
  sleep 3
  quit_by_escape
  [ "$status" = 0 ] || fail "the game ended with status $status, music $music: $(tail -n 5 game.log)"
  echo "music $(basename "$music"): window shown after ${shown} s; the game ended ${took} s after Escape"
  awk -v t="$took" 'BEGIN { exit !(t < 5) }' || fail "Escape took ${took} s with music $music"
done

# 3. Outputs on a full disk, and settings with nowhere to go.
: >not-a-folder
for output in --trace --record; do
  XDG_CONFIG_HOME="$work/not-a-folder" start --assets pack-plain "$output" /dev/full
  sleep 3
  quit_by_escape
  [ "$status" = 1 ] || fail "$output /dev/full ended with status $status: $(tail -n 5 game.log)"
  grep -q "wedding: cannot write the .* to \"/dev/full\": it is cut short" game.log \
    || fail "$output /dev/full was not reported: $(tail -n 5 game.log)"
  [ "$(grep -c 'the settings cannot be kept' game.log)" = 1 ] \
    || fail "an unusable settings folder was not said once: $(tail -n 5 game.log)"
done
echo "PASSED: bursts, pipes, huge music, full disks and a settings folder that cannot be made"
