# Sourced by the window tests: a virtual X display of its own, the game's window on it, and
# screenshots of that window as PPM files. Makes $work anew and works in it.
# Exits 77 (skipped) where there is no virtual X server or no X tools to drive it.

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cd "$work" || fail "cannot enter $work"

for tool in Xvfb xdotool xwd xwdtopnm pngtopnm pamcut pamdepth pamarith pamsumm; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
done

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT

# start_display WxH: Xvfb picks a free display itself and writes its number to fd 3.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>display.txt 2>xvfb.log &
  pids+=("$!")
  for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
  [ -s display.txt ] || skip "Xvfb could not start: $(tail -n 3 xvfb.log)"
  export DISPLAY=":$(head -n 1 display.txt)"
  export SDL_AUDIODRIVER=dummy
  # In the sanitizer build: the window's system libraries (D-Bus, drivers SDL loads and
  # unloads) keep memory to the end, which the leak checker cannot tell from ours; the rest
  # of the suite checks the game's own memory.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  export XDG_CONFIG_HOME="$work/config"
}

# find_window: waits for the game's window ($game is its process) and sets $window and its
# geometry $X, $Y, $WIDTH, $HEIGHT. Polled rather than waited on with --sync, which can give
# up at once on a busy machine.
find_window() {
  window=
  for _ in $(seq 60); do
    window=$(xdotool search --onlyvisible --name '^Wedding$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.5
  done
  [ -n "$window" ] || fail "no game window appeared: $(tail -n 5 game.log)"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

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
