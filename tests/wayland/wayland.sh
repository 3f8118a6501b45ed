#!/usr/bin/env bash
# A program on Wayland alone, as a player on a Wayland desktop meets it: under Debian's
# weston, nested in a virtual X display (its x11 back end, where keys typed into weston's
# window reach the program), with no DISPLAY of its own. It opens, draws (F12 saves what it
# shows), takes a coin (the picture changes) and Q (status 0). Under a weston with no input
# seat (its headless back end) it ends with one line and status 2; when the compositor ends
# mid-game, with "the display closed" and status 4.
# Usage: wayland.sh PROGRAM [SECONDS THE OPENING BOX STANDS, 3.5]
# Ends with 77 (a skip) when weston is not installed or cannot run here, saying why.
set -uo pipefail
program=$(realpath "$1")
opening=${2:-3.5}

if ! command -v weston >/dev/null; then
  echo "wayland: skipped: weston is not installed (scripts/install-deps installs it)"
  exit 77
fi
if [ -z "${WAYLAND_UNDER_XVFB:-}" ]; then
  export WAYLAND_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

folder=$(mktemp -d)
export XDG_RUNTIME_DIR=$folder/run
mkdir -m 700 "$XDG_RUNTIME_DIR" "$folder/pictures" "$folder/config"
compositor=
game=
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
fail() {
  echo "wayland: $*" >&2
  for log in "$folder"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

# Starts weston with back end $1 on socket $2; waits for its socket.
start_weston() {
  weston --backend="$1" --shell=kiosk-shell.so --socket="$2" --width=1024 --height=768 \
    --idle-time=0 >"$folder/weston-$2.log" 2>&1 &
  compositor=$!
  for _ in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/$2" ] && return 0
    kill -0 "$compositor" 2>/dev/null || break
    sleep 0.1
  done
  echo "wayland: skipped: weston ($1) could not start here:"
  tail -n 5 "$folder/weston-$2.log"
  exit 77
}
stop_weston() {
  kill "$compositor" 2>/dev/null
  wait "$compositor" 2>/dev/null
  compositor=
}

# Starts the program on Wayland socket $1, its output in $folder/game.out and game.log.
start_game() {
  : >"$folder/game.out"
  (cd "$folder" && exec env -u DISPLAY WAYLAND_DISPLAY="$1" SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$folder/config" XDG_PICTURES_DIR="$folder/pictures" "$program" \
    >"$folder/game.out" 2>"$folder/game.log") &
  game=$!
}
# Waits up to $1 tenths of a second for the program to end; sets `status`.
wait_end() {
  for _ in $(seq 1 "$1"); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && return 1
  wait "$game"
  status=$?
  game=
  return 0
}
# F12, and the picture it saved (waits up to 10 s for the line saying where).
shoot() {
  local before
  before=$(grep -c 'saved the picture as' "$folder/game.out")
  xdotool key F12
  for _ in $(seq 1 100); do
    if [ "$(grep -c 'saved the picture as' "$folder/game.out")" -gt "$before" ]; then
      grep 'saved the picture as' "$folder/game.out" | tail -n 1 | sed 's/.*saved the picture as //'
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# --- play on weston ---------------------------------------------------------------------
start_weston x11-backend.so slots-play
start_game slots-play
sleep "$opening" 1.5
kill -0 "$game" 2>/dev/null || fail "the program ended before it could be played"
# Keys go to the window under the pointer: weston's, which gives them to the program.
xdotool mousemove 500 400
first=$(shoot) || fail "F12 saved no picture of the opening cabinet"
head -c 8 "$first" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
  fail "F12's file $first is not a PNG"
xdotool key Return
sleep 1
second=$(shoot) || fail "F12 saved no picture after the coin"
cmp -s "$first" "$second" && fail "the picture did not change after a coin (Enter)"
xdotool key q
wait_end 100 || fail "the program did not end within 10 s of Q"
[ "$status" -eq 0 ] || fail "the program ended with status $status after Q"
grep -v '^ALSA lib' "$folder/game.log" | grep -q . &&
  fail "the program wrote on standard error while it played well"
echo "wayland: played a coin on weston, F12 saved $(basename "$second"), Q ended it with 0"

# --- the compositor ends mid-game ---------------------------------------------------------
start_game slots-play
sleep 2
kill -0 "$game" 2>/dev/null || fail "the program ended before its compositor did"
stop_weston
wait_end 100 || fail "the program did not end within 10 s of its compositor"
[ "$status" -eq 4 ] || fail "a compositor that ended gave status $status, not 4"
grep -qx "$(basename "$program"): the display closed" "$folder/game.log" ||
  fail "a compositor that ended was not said as \"the display closed\""
echo "wayland: the compositor's end gave \"the display closed\" and status 4"

# --- a compositor without an input seat --------------------------------------------------
start_weston headless-backend.so slots-seatless
start_game slots-seatless
wait_end 100 || fail "the program did not end within 10 s on a compositor without a seat"
[ "$status" -eq 2 ] || fail "a compositor without a seat gave status $status, not 2"
lines=$(grep -vc '^ALSA lib' "$folder/game.log")
grep -q 'no input seat' "$folder/game.log" && [ "$lines" -eq 1 ] ||
  fail "a compositor without a seat was not said in one line"
echo "wayland: a compositor without a seat: $(cat "$folder/game.log")"
stop_weston
