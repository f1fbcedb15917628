#!/usr/bin/env bash
# The game's screen in a frame of true aspect inside real windows of a tablet's, a phone's
# and a landscape shape, drawn by a renderer: the round play button measures within 7 % of
# its own proportions (as a headless shot of a 3:5 screen, where the game draws true, shows
# them); the bands are neither black nor garbage (smooth, as the scene's blurred edges are);
# a click in the frame reaches the same layer point as the same tap headless, and play leads
# to the level screen as there; a click in a band lands off the game's screen. With
# "resize", the window is also resized to 100000x100000 and 32767x32767: the game stays up
# with no X error, the window is held to 4096 on a side within bounded memory, and a resize
# back shows the game round again.
#
#   window_frame.sh WEDDING SHOT_MEASURE WORK_DIR RENDERER WxH [resize] [WxH [resize]]...
#
# Exits 77 (skipped) where there is no virtual X server or no X tools to drive it.
set -uo pipefail

wedding=$1
measure=$2
work=$3
renderer=$4
shift 4
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
start_display 1400x1400

# Layer points of the main screen: a plain place, and the play button's centre.
plain_x=300 plain_y=500
play_x=441 play_y=250

# Headless on a 3:5 screen: the play button's own proportions; the plain place logs its
# layer point and play leads to the level screen.
printf 'wait 2.5\nshot true.png\ntap %s %s\ntap %s %s\nwait 2\n' $plain_x $plain_y $play_x $play_y >taps.script
"$wedding" --headless --window 600x1000 --script taps.script --trace headless.trace >headless.log 2>&1 \
  || fail "the headless taps failed: $(tail -n 3 headless.log)"
pngtopnm true.png >true.ppm || fail "cannot read the headless shot"
own=$("$measure" round true.ppm 345 700) || fail "no round play button headless"
own=${own##* }
echo "headless 600x1000: the play button's own width/height $own"
headless_point=$(sed -n 's/^[0-9]* log pos\[0\]=Vec2(\([-0-9.]*\),\([-0-9.]*\));$/\1 \2/p' headless.trace)
grep -q ' scene LevelScreen ' headless.trace || fail "headless, play does not lead to the level screen"

# frame WIDTH HEIGHT: "x0 y0 x1 y1" of the game's screen in a window of that size: its
# aspect kept between 9:16 and 16:25, as large as that allows, centred.
frame() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    fw = w; fh = h
    if (w / h > 16 / 25) fw = int(h * 16 / 25)
    if (w / h < 9 / 16) fh = int(w * 16 / 9)
    x0 = int((w - fw) / 2); y0 = int((h - fh) / 2)
    print x0, y0, x0 + fw, y0 + fh }'
}
# to_window X Y: the window pixel of a layer point of the main screen (the tall-screen
# profile squeezes the layer by 0.8 about the design space's middle, 512).
to_window() {
  awk -v x="$1" -v y="$2" -v x0="$x0" -v y0="$y0" -v x1="$x1" -v y1="$y1" 'BEGIN {
    printf "%d %d\n", x0 + x * (x1 - x0) / 768 + 0.5, y0 + (1024 - (512 + (y - 512) * 0.8)) * (y1 - y0) / 1024 + 0.5 }'
}
# round_within NAME: the play button in screenshot NAME measures round within 7 %.
round_within() {
  local at measured
  at=$(to_window $play_x $play_y)
  # shellcheck disable=SC2086
  measured=$("$measure" round "$1.ppm" $at) || fail "$size: no round play button at $at in $1"
  echo "$size $renderer $1: the play button measures $measured (width height width/height)"
  awk -v r="${measured##* }" -v own="$own" 'BEGIN { exit !(r / own > 0.93 && r / own < 1.07) }' \
    || fail "$size: the play button is not round within 7 % ($measured)"
}
# band_sound X0 Y0 X1 Y1: no band pixel black, and the band smooth rather than noise.
band_sound() {
  local measured
  measured=$("$measure" band now.ppm "$@") || fail "$size: cannot measure the band $*"
  echo "$size $renderer: band $*: darkest $measured mean step"
  awk -v d="${measured% *}" -v s="${measured#* }" 'BEGIN { exit !(d > 8 && s < 3) }' \
    || fail "$size: the band $* is black or garbage (darkest, mean step: $measured)"
}
# logged_point N: the layer point of the window's N-th touch-end line, "X Y".
logged_point() {
  for _ in $(seq 50); do
    local p
    p=$(sed -n "s/^[0-9]* log pos\\[$1\\]=Vec2(\\([-0-9.]*\\),\\([-0-9.]*\\));\$/\\1 \\2/p" "window-$size.trace")
    [ -n "$p" ] && { echo "$p"; return 0; }
    sleep 0.2
  done
  return 1
}
# Clicks at a window pixel until the N-th touch-end line is logged (a scene ignores touches
# for its first seconds, and a slow machine reaches them late).
click_until_logged() {
  for _ in $(seq 10); do
    xdotool mousemove --window "$window" "$2" "$3" click 1
    logged_point "$1" >/dev/null && return 0
  done
  return 1
}

one_size() {
  size=$1
  local resize=$2 w=${1%x*} h=${1#*x}
  "$wedding" --window "$size" --renderer "$renderer" --trace "window-$size.trace" >game.log 2>&1 &
  game=$!
  pids+=("$game")
  find_window
  [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] || fail "window is ${WIDTH}x${HEIGHT}, not $size"
  read -r x0 y0 x1 y1 < <(frame "$w" "$h")

  sleep 3
  until_shot '[ "$(brightness now)" -gt 10 ] && settled' || fail "$size: the window shows no settled picture"
  cp now.ppm "main-$size.ppm"
  round_within "main-$size"
  if [ "$x0" -gt 0 ]; then
    band_sound 0 0 "$x0" "$h"
    band_sound "$x1" 0 "$w" "$h"
  fi
  if [ "$y0" -gt 0 ]; then
    band_sound 0 0 "$w" "$y0"
    band_sound 0 "$y1" "$w" "$h"
  fi

  # shellcheck disable=SC2046
  click_until_logged 0 $(to_window $plain_x $plain_y) || fail "$size: a click in the frame logged nothing"
  read -r px py < <(logged_point 0)
  echo "$size $renderer: a click at layer ($plain_x, $plain_y) logged ($px, $py); headless ($headless_point)"
  awk -v p="$px $py" -v q="$headless_point" 'BEGIN { split(p, a, " "); split(q, b, " ")
    exit !((a[1] - b[1]) ^ 2 < 9 && (a[2] - b[2]) ^ 2 < 9) }' \
    || fail "$size: the click reached ($px, $py), not near ($headless_point)"
  if [ "$x0" -gt 0 ] || [ "$y0" -gt 0 ]; then
    click_until_logged 1 $((x0 / 2)) $((y0 > 0 ? y0 / 2 : h / 2)) || fail "$size: a click in a band logged nothing"
    read -r bx by < <(logged_point 1)
    awk -v x="$bx" -v y="$by" 'BEGIN { exit !(x < 0 || x > 768 || y < 0 || y > 1024) }' \
      || fail "$size: a click in a band reached ($bx, $by), on the game's screen"
  fi
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(to_window $play_x $play_y) click 1
  for _ in $(seq 50); do grep -q ' scene LevelScreen ' "window-$size.trace" && break; sleep 0.2; done
  grep -q ' scene LevelScreen ' "window-$size.trace" || fail "$size: play did not lead to the level screen"

  if [ "$resize" = resize ]; then
    local huge
    for huge in 100000 32767; do
      xdotool windowsize "$window" "$huge" "$huge"
      sleep 1.5
      alive
      eval "$(xdotool getwindowgeometry --shell "$window")"
      [ "$WIDTH" -le 4096 ] && [ "$HEIGHT" -le 4096 ] \
        || fail "$size: resized to ${huge}x$huge, the window stays ${WIDTH}x${HEIGHT}"
      local kib
      kib=$(ps -o rss= -p "$game")
      echo "$size $renderer: resized to ${huge}x$huge: held to ${WIDTH}x${HEIGHT}, $((kib / 1024)) MiB resident"
      [ "$kib" -lt $((1024 * 1024)) ] || fail "$size: ${huge}x$huge takes $((kib / 1024)) MiB"
    done
    # Back to a window of true aspect, on the level screen: Escape brings the main screen.
    xdotool windowsize "$window" 600 1000
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 600 ] && [ "$HEIGHT" = 1000 ] || fail "the window did not come back to 600x1000"
    read -r x0 y0 x1 y1 < <(frame 600 1000)
    xdotool key Escape
    sleep 2
    until_shot '[ "$(brightness now)" -gt 10 ] && settled' || fail "no settled picture after the resizes"
    cp now.ppm "back-$size.ppm"
    size=600x1000 round_within "back-$size"
  fi
  grep -i 'X Error\|BadValue' game.log && fail "$size: X errors: $(grep -m 3 -i 'error' game.log)"
  kill "$game"
  wait "$game" 2>/dev/null
}

while [ $# -gt 0 ]; do
  if [ "${2:-}" = resize ]; then
    one_size "$1" resize
    shift 2
  else
    one_size "$1" ""
    shift
  fi
done
echo "PASSED: the game in frames of true aspect with sound bands ($renderer)"
