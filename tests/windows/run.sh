#!/usr/bin/env bash
# make test-windows: in the Windows build folder, the game's tests under Wine (ctest, through
# CMake's cross-compiling emulator) side by side with the download's checks and each program
# played under Wine (play.sh); each part's time, and its output when it fails.
#   tests/windows/run.sh BUILD_FOLDER ZIP [JOBS]
set -uo pipefail
build=$(realpath "$1")
zip=$(realpath "$2")
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

timed() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$logs/$name.status"
}

start=$SECONDS
(cd "$build" && timed ctest ctest --output-on-failure --timeout 300 -j "$jobs") &
ctest=$!
timed zip "$here/zip_test.sh" "$zip"
timed play "$here/play.sh" "$zip" "$here/../golden"
wait "$ctest"

failed=0
for part in ctest zip play; do
  read -r status seconds <"$logs/$part.status"
  if [ "$status" -ne 0 ]; then
    failed=1
    cat "$logs/$part.log"
    echo "test-windows: $part FAILED (status $status) in $seconds s"
  else
    tail -n 3 "$logs/$part.log"
    echo "test-windows: $part passed in $seconds s"
  fi
done
echo "test-windows: $((SECONDS - start)) s in all"
exit "$failed"
