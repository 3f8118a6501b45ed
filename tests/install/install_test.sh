#!/usr/bin/env bash
# The install as `make install` does it, below a DESTDIR in a temporary folder: every file
# in its place, desktop entries that pass desktop-file-validate, a manual page groff reads
# without a warning, programs that load only run-time libraries (slots-c nothing of editions
# A's and B's drawings), and a slots-c that finds its picture in the installed data folder.
# Usage: install_test.sh BUILD_FOLDER PREFIX
set -euo pipefail
build=$1
prefix=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix

expected=(bin/slots-a bin/slots-b bin/slots-c share/slots/SETCGA
  share/applications/slots-{a,b,c}.desktop
  share/man/man6/slots.6.gz share/man/man6/slots-{a,b,c}.6.gz
  share/doc/slots/copyright share/doc/slots/changelog.gz
  share/doc/slots/fonts/LICENSE share/doc/slots/fonts/README.md)
for size in 16 32 48 64 128 256; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/slots-{a,b,c}.png)
done
installed=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
  fail "the install differs from the expected files:"$'\n'"$(diff <(echo "$wanted") <(echo "$installed"))"
# Nothing outside the prefix.
outside=$(cd "$stage" && find . -mindepth 1 -type f -not -path ".$prefix/*")
[ -z "$outside" ] || fail "installed outside $prefix: $outside"

for edition in a b c; do
  [ -x "$root/bin/slots-$edition" ] || fail "slots-$edition is not executable"
  [ "$(readlink "$root/share/man/man6/slots-$edition.6.gz")" = slots.6.gz ] ||
    fail "slots-$edition.6.gz is not a link to slots.6.gz"
  # The programs load no library of the build or the tests.
  needed=$(readelf -d "$root/bin/slots-$edition" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  grep -q '^libSDL2-2.0.so.0$' <<<"$needed" || fail "slots-$edition does not load SDL2: $needed"
  if grep -Eq 'gtest|benchmark' <<<"$needed"; then
    fail "slots-$edition loads a library only the build needs: $needed"
  fi
done
# slots-c is built without editions A's and B's drawings; slots-a has them.
drawings='slots::DrawSymbol(slots::Game&, int)'
grep -qF "$drawings" <<<"$(nm -C "$root/bin/slots-a")" || fail "slots-a has no $drawings"
if grep -qF "$drawings" <<<"$(nm -C "$root/bin/slots-c")"; then
  fail "slots-c holds editions A's and B's drawings ($drawings)"
fi

# Not even a hint.
said=$(desktop-file-validate "$root"/share/applications/*.desktop 2>&1) ||
  fail "a desktop entry is not valid: $said"
[ -z "$said" ] || fail "desktop-file-validate has a remark: $said"
for edition in a b c; do
  grep -qx "Exec=slots-$edition" "$root/share/applications/slots-$edition.desktop" ||
    fail "slots-$edition.desktop does not start slots-$edition"
  grep -qx "Icon=slots-$edition" "$root/share/applications/slots-$edition.desktop" ||
    fail "slots-$edition.desktop does not show the slots-$edition icon"
done

warnings=$(zcat "$root/share/man/man6/slots.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
page=$(zcat "$root/share/man/man6/slots.6.gz" | groff -man -Tascii -P-cbou 2>/dev/null)
for part in slots-a slots-b slots-c --fullscreen --scale --mute --help --version SETCGA; do
  grep -qF -- "$part" <<<"$page" || fail "the manual page does not mention $part"
done

# Started from an empty folder with no display, the installed slots-c gets past its picture
# to the display: it found the picture in the installed data folder.
folder=$stage/play
mkdir "$folder"
status=0
errors=$(cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-video-driver \
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 20 "$root/bin/slots-c" 2>&1) ||
  status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "slots-c ended with status $status"
grep -q display <<<"$errors" || fail "slots-c did not reach the display: $errors"
if grep -q picture <<<"$errors"; then fail "slots-c did not find its picture: $errors"; fi
grep -qF "the data folder $root/share/slots" <<<"$("$root/bin/slots-c" --help)" ||
  fail "slots-c --help does not name the installed data folder"
echo "install_test: the install under $prefix is complete"
