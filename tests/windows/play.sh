#!/usr/bin/env bash
# Each Windows program played under Wine as a player would, on a virtual X display of its
# own: it opens, shows its cabinet (the window's picture against the golden frame at the
# window's scale), takes a coin (Enter) and a spin (space), saves F12 as a PNG in the user's
# Pictures folder, keeps Alt+M's sound setting in %APPDATA%\slots\settings for its next run,
# and ends with status 0 on Q. slots-c with a broken cabinet picture shows its problem in a
# box as well as on standard error. The Wine user's profile folders have non-ASCII names,
# and so has the folder the programs are in.
#   tests/windows/play.sh slots-VERSION-windows-x64.zip GOLDEN_FOLDER
# Every step has a time limit and says where it stood when it fails. Runs as root on a
# machine with no display and no sound card: it starts Xvfb and a Wine prefix of its own.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: play.sh slots-VERSION-windows-x64.zip GOLDEN_FOLDER" >&2
  exit 2
fi
zip=$(realpath "$1")
golden=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

step=starting
# On a failure the screen as it stood is kept where PLAY_FAILURE_SCREEN names, if set.
fail() {
  echo "play: FAILED at \"$step\": $*" >&2
  if [ -n "${PLAY_FAILURE_SCREEN:-}" ] && [ -n "${DISPLAY:-}" ]; then
    import -window root "$PLAY_FAILURE_SCREEN" 2>/dev/null &&
      echo "play: the screen at the failure: $PLAY_FAILURE_SCREEN" >&2
  fi
  exit 1
}
say() { echo "play: $*"; }

# Waits up to $1 seconds for the command after it to succeed.
within() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$end" ]; then return 1; fi
    sleep 0.2
  done
}

# --- A display of its own: Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
step="starting Xvfb"
within 15 test -s "$work/display" || fail "no display number from Xvfb: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# --- A Wine prefix of its own, its user's home a folder of the test's.
export HOME=$work/home
mkdir -p "$HOME"
export WINEPREFIX=$work/wine
export WINEDEBUG=-all
# No .NET or HTML engine to offer; no sound driver (there is no sound card).
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv="
wine_run() { "$root/scripts/wine-run" --prefix "$WINEPREFIX" "$@"; }
step="making the Wine prefix"
start=$SECONDS
timeout 120 "$root/scripts/wine-run" --prefix "$WINEPREFIX" cmd /c exit 0 ||
  fail "wineboot did not finish"
say "Wine prefix made in $((SECONDS - start)) s"
# One Wine server for every program the test starts (scripts/wine-run).
wine_run --start-server

# The profile's folders under non-ASCII names: the settings and pictures go there.
profile='C:\users\Zoë Ñandú 名前'
profile_unix="$WINEPREFIX/drive_c/users/Zoë Ñandú 名前"
mkdir -p "$profile_unix/AppData/Roaming" "$profile_unix/Pictures"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
step="naming the profile's folders"
timeout 60 "$root/scripts/wine-run" --prefix "$WINEPREFIX" reg add "$shell_folders" /v AppData \
  /t REG_EXPAND_SZ /d "$profile\\AppData\\Roaming" /f >/dev/null || fail "reg add AppData"
timeout 60 "$root/scripts/wine-run" --prefix "$WINEPREFIX" reg add "$shell_folders" \
  /v "My Pictures" /t REG_EXPAND_SZ /d "$profile\\Pictures" /f >/dev/null ||
  fail "reg add My Pictures"
settings_file="$profile_unix/AppData/Roaming/slots/settings"
pictures="$profile_unix/Pictures"

# The programs as a player unpacks them, in a folder with a non-ASCII name; each runs in an
# empty folder of its own, so slots-c finds SETCGA beside itself.
step="unpacking $zip"
mkdir -p "$work/unpacked" "$work/empty"
unzip -q "$zip" -d "$work/unpacked" || fail "unzip"
folder="$work/Spiele – Ünïcode"
mv "$work/unpacked/$(basename "$zip" .zip)" "$folder" || fail "no folder $(basename "$zip" .zip)"

# The window of exactly that title (a regular expression), or nothing.
window_titled() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1; }
# Waits up to $1 s for a visible window whose title matches $2; its id goes in $found.
found=
window_within() {
  local seconds=$1 pattern=$2
  find_titled() { found=$(window_titled "$pattern") && [ -n "$found" ]; }
  within "$seconds" find_titled
}
# Starts the program $1 (slots-a, ...) in the empty folder, what it says going to $2; its
# process id goes in $pid.
start_program() {
  (cd "$work/empty" && exec "$root/scripts/wine-run" --prefix "$WINEPREFIX" \
    "$folder/$1.exe") >"$2" 2>&1 &
  pid=$!
}

# The window's picture scaled back to the golden frame's size (the centre of each of its
# pixels), as $work/$2.png.
capture() {
  local window=$1 name=$2 size=$3
  import -window "$window" "$work/$name-full.png" 2>/dev/null &&
    convert "$work/$name-full.png" -filter point -resize "$size!" "$work/$name.png"
}

# How many pixels of two pictures differ by more than the blend of a scaled edge.
differing() { compare -metric AE -fuzz 25% "$1" "$2" null: 2>&1 || true; }

# Looks at the window $window (captured at $size as $work/$1.png) for up to $2 s, until the
# pixels that differ from the picture $3 number $4 ("at-most" or "at-least") $5; false when
# they never did. $seen holds their number at the last look.
picture_within() {
  local name=$1 seconds=$2 against=$3 bound=$4 count=$5
  looked() {
    capture "$window" "$name" "$size" || return 1
    seen=$(differing "$work/$name.png" "$against")
    if [ "$bound" = at-most ]; then [ "$seen" -le "$count" ]; else [ "$seen" -ge "$count" ]; fi
  }
  within "$seconds" looked
}

# Types a key into the window (the X server's own input, as a player's keyboard), once the
# window has the focus.
press() {
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --delay 60 "$2"
}

# Plays slots-$1 once; $2 "first" or "second" run.
play_once() {
  local edition=$1 run=$2 letter title frame size log pid window status
  letter=$(echo "$edition" | tr a-z A-Z)
  title="Slots $letter"
  frame="$golden/${edition}_coin_entry.png"
  size=$(identify -format '%wx%h' "$frame")
  log=$work/slots-$edition-$run.log

  step="slots-$edition ($run run): opening its window"
  local launched=$SECONDS launched_ns
  launched_ns=$(date +%s%N)
  start_program "slots-$edition" "$log"
  window_within 60 "^$title( \\(sound off\\))?\$" || fail "no window titled \"$title\" in 60 s; it said: $(cat "$log")"
  window=$found
  say "slots-$edition opened its window in $((($(date +%s%N) - launched_ns) / 1000000)) ms"
  local name muted
  name=$(xdotool getwindowname "$window")
  [[ $name == *"(sound off)"* ]] && muted=yes || muted=no

  step="slots-$edition ($run run): showing its cabinet"
  local seen=
  picture_within "$edition-shown" 30 "$frame" at-most $(($(echo "$size" | tr x '*') / 1000)) ||
    fail "the window never showed the cabinet of $frame: $seen pixels differ at the last look"

  if [ "$run" = first ]; then
    step="slots-$edition: a coin (Enter)"
    press "$window" Return
    picture_within "$edition-coin" 10 "$frame" at-least 50 ||
      fail "the panel did not change after Enter ($seen pixels)"

    step="slots-$edition: a spin (space)"
    press "$window" space
    picture_within "$edition-spin" 15 "$work/$edition-coin.png" at-least 1000 ||
      fail "the reels did not change after space ($seen pixels)"

    step="slots-$edition: F12 saves the picture in the Pictures folder"
    sleep 3 # the spin's win presentation, if any, over
    press "$window" F12
    saved() { compgen -G "$pictures/slots-$edition-*.png" >/dev/null; }
    within 10 saved || fail "no slots-$edition-*.png in $pictures; it said: $(cat "$log")"
    local picture
    picture=$(compgen -G "$pictures/slots-$edition-*.png" | head -n 1)
    # The file is there as soon as it is made, and whole once written.
    whole() { identify "$picture" >/dev/null 2>&1; }
    within 10 whole || fail "$picture is not a picture"
    grep -q "saved the picture as" "$log" || fail "no line about the picture: $(cat "$log")"

    step="slots-$edition: Alt+M keeps the sound setting"
    local want title_now
    [ "$muted" = yes ] && want=no || want=yes
    press "$window" alt+m
    title_now() {
      local now
      now=$(xdotool getwindowname "$window" 2>/dev/null) || return 1
      if [ "$want" = yes ]; then [[ $now == *"(sound off)"* ]]; else [[ $now != *"(sound off)"* ]]; fi
    }
    within 10 title_now || fail "the title did not follow Alt+M: $(xdotool getwindowname "$window")"
    kept() { grep -qx "mute = $want" "$settings_file" 2>/dev/null; }
    within 10 kept || fail "no \"mute = $want\" in $settings_file: $(cat "$settings_file" 2>&1)"
    echo "$want" >"$work/$edition-muted"
  else
    step="slots-$edition (second run): the setting kept"
    [ "$muted" = "$(cat "$work/$edition-muted")" ] ||
      fail "the title \"$name\" does not show the sound as the first run left it"
  fi

  step="slots-$edition ($run run): Q ends it with status 0"
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  local presses=0
  quit() {
    presses=$((presses + 1))
    press "$window" q
    within 3 ended
  }
  # Q again if the first went astray: the program ends at the first it reads.
  within 15 quit || { kill "$pid" 2>/dev/null; fail "still running 15 s after Q"; }
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "ended with status $status; it said: $(cat "$log")"
  if [ "$presses" -gt 1 ]; then say "slots-$edition ended at the ${presses}th Q"; fi
  say "slots-$edition ($run run) played and ended with 0 in $((SECONDS - launched)) s"
}

for edition in a b c; do
  play_once "$edition" first
  play_once "$edition" second
done

# --- A problem that ends a program: one line on standard error and the same in a box.
step="slots-c with a broken SETCGA: its problem in a box"
head -c 100 "$folder/SETCGA" >"$work/empty/SETCGA"
log=$work/slots-c-problem.log
start_program slots-c "$log"
window_within 60 '^slots-c$' || fail "no box titled slots-c; it said: $(cat "$log")"
box=$found
grep -q "^slots-c: .*SETCGA.*cut short" "$log" || fail "no line on standard error: $(cat "$log")"
press "$box" Return
ended() { ! kill -0 "$pid" 2>/dev/null; }
within 15 ended || { kill "$pid" 2>/dev/null; fail "still running 15 s after the box was closed"; }
status=0
wait "$pid" || status=$?
[ "$status" -eq 2 ] || fail "ended with status $status, not 2"
rm "$work/empty/SETCGA"
say "slots-c's problem shown in a box and on standard error; status 2"

# --- The help names the real folders.
step="slots-a --help"
help=$(cd "$work/empty" && timeout 60 "$root/scripts/wine-run" --prefix "$WINEPREFIX" \
  "$folder/slots-a.exe" --help) || fail "--help failed"
grep -qF '%APPDATA%\slots' <<<"$help" || fail "--help names no %APPDATA%\\slots: $help"
grep -qi 'Pictures' <<<"$help" || fail "--help names no Pictures folder: $help"

say "every program played under Wine"
