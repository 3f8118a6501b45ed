#!/usr/bin/env bash
# The Windows download as a player gets it: every file in its one folder, the licences of
# everything in it, programs that are GUI programs with their icon and version, that need
# no DLL but Windows' own and SDL2.dll (the C++ runtime linked in), and a stripped SDL2.dll.
#   tests/windows/zip_test.sh slots-VERSION-windows-x64.zip
set -euo pipefail

zip=$(realpath "$1")
name=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "zip_test: $*" >&2
  exit 1
}

unzip -q "$zip" -d "$work"
[ "$(ls "$work")" = "$name" ] || fail "the zip holds $(ls "$work"), not one folder $name"
folder=$work/$name
expected="LICENSE.txt README.txt SDL2.dll SETCGA licences/SDL2.txt licences/fonts.txt
licences/libpng.txt licences/mingw-w64.txt licences/zlib.txt slots-a.exe slots-b.exe slots-c.exe"
got=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$got" = "$(echo $expected | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')" ] ||
  fail "files: $got; expected: $expected"

grep -q "MIT License" "$folder/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q "the Slots authors" "$folder/LICENSE.txt" || fail "LICENSE.txt names no authors"
grep -q "Attribution-ShareAlike 4.0" "$folder/licences/fonts.txt" || fail "no fonts' licence"
grep -q "Sam Lantinga" "$folder/licences/SDL2.txt" || fail "no SDL2 licence"
grep -q "COPYRIGHT NOTICE, DISCLAIMER, and LICENSE" "$folder/licences/libpng.txt" ||
  fail "no libpng licence"
grep -qi "Jean-loup Gailly" "$folder/licences/zlib.txt" || fail "no zlib licence"
grep -q $'\r$' "$folder/README.txt" || fail "README.txt has no Windows line ends"
grep -qF '%APPDATA%\slots\settings' "$folder/README.txt" || fail "README.txt names no settings"

objdump=x86_64-w64-mingw32-objdump
# What Windows itself has (and SDL2.dll beside the programs).
allowed=" KERNEL32.dll msvcrt.dll ole32.dll SHELL32.dll USER32.dll SDL2.dll "
for edition in a b c; do
  exe=$folder/slots-$edition.exe
  headers=$($objdump -p "$exe")
  grep -q "Subsystem.*(Windows GUI)" <<<"$headers" || fail "slots-$edition.exe is no GUI program"
  while read -r dll; do
    [[ $allowed == *" $dll "* ]] || fail "slots-$edition.exe needs $dll"
  done < <(awk '/DLL Name:/ {print $3}' <<<"$headers")
  resources=$(wrestool --list "$exe")
  grep -q "type=14" <<<"$resources" || fail "slots-$edition.exe has no icon"
  grep -q "type=16" <<<"$resources" || fail "slots-$edition.exe has no version"
  wrestool --extract --type=16 --raw "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
    tr -d '\0' | grep -q "slots-$edition.exe" || fail "slots-$edition.exe's version names another"
  wrestool --extract --type=14 "$exe" >"$work/icon.ico"
  sizes=$(icotool --list "$work/icon.ico" | grep -o 'width=[0-9]*' | sort -u | tr '\n' ' ')
  for size in 16 32 48 256; do
    [[ $sizes == *"width=$size "* ]] || fail "slots-$edition.exe's icon has no $size pixels: $sizes"
  done
  if $objdump -h "$exe" | grep -q "\.debug"; then fail "slots-$edition.exe keeps its symbols"; fi
done
if $objdump -h "$folder/SDL2.dll" | grep -q "\.debug"; then fail "SDL2.dll is not stripped"; fi
symbols=$(x86_64-w64-mingw32-nm "$folder/SDL2.dll" 2>&1 || true)
[[ $symbols == *"no symbols"* ]] || fail "SDL2.dll keeps $(wc -l <<<"$symbols") symbols"
echo "zip_test: $(basename "$zip") holds the programs, SDL2.dll, SETCGA, README and licences"
