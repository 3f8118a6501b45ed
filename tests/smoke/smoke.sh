#!/usr/bin/env bash
# Smoke test of a real program: starts it in a window on a virtual X display, types a few
# keys as a player would, and expects Q to end it with exit status 0. The program runs in an
# empty folder, so whatever it loads it finds beside itself.
# Usage: smoke.sh PROGRAM "WINDOW TITLE" [SECONDS THE OPENING BOX STANDS, 3.5]
set -euo pipefail
program=$(realpath "$1")
title=$2
opening=${3:-3.5}

if [ -z "${SMOKE_UNDER_XVFB:-}" ]; then
  export SMOKE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy
log=$(mktemp)
folder=$(mktemp -d)
trap 'rm -rf "$log" "$folder"' EXIT
# Settings of this run alone, never the player's.
(cd "$folder" && XDG_CONFIG_HOME="$folder/config" exec "$program") 2>"$log" &
pid=$!

# The program's window: the one of exactly that title that is still there (the window
# system may show a window briefly while the program starts).
find_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^${title}\$" | tail -n 1
}
window=$(find_window) || true
if [ -z "$window" ]; then
  cat "$log" >&2
  echo "smoke: $program opened no window titled \"$title\"" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
# Keys typed before the play loop starts, while the opening box stands, are dropped.
sleep "$opening" 1.5
# Each key goes to the window that has the title then: SDL may replace its first window
# with one its renderer can draw on, so a key that finds no window is tried again a few
# times, without waiting for one. Once the program has ended (Q may end it while its key is
# still being sent) there is nothing more to type.
shown_window() {
  xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | tail -n 1
}
for key in Return Return a s q; do
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$pid" 2>/dev/null || break 2
    window=$(shown_window) || true
    if [ -n "$window" ] && xdotool key --window "$window" "$key" 2>/dev/null; then break; fi
    sleep 0.2
  done
  sleep 0.3
done

status=0
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "smoke: $program did not end after Q" >&2
  kill "$pid"
  exit 1
fi
wait "$pid" || status=$?
cat "$log" >&2
if [ "$status" -ne 0 ]; then
  echo "smoke: $program ended with status $status" >&2
  exit 1
fi
echo "smoke: $program ended cleanly after Q"
